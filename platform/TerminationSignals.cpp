#include "platform/TerminationSignals.h"

#include "platform/Console.h"

#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

const int caught[] = {SIGTERM, SIGINT, SIGHUP};

// Written by the handler, which may run on any thread and can do little more
// than write(2).
volatile sig_atomic_t writeEnd = -1;
volatile sig_atomic_t endStatus = 1;
// Set by the handler, cleared once the event loop has read the signals: a
// signal that came while the loop did not run (the store was being read)
// has not been acted on.
volatile sig_atomic_t unread = 0;

// Sends the three signals to handler, keeping the former handlers in
// `previous` when it is given.
void catchSignals(void (*handler)(int), struct sigaction *previous = nullptr)
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls of other threads go on as if nothing happened.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i)
        ::sigaction(caught[i], &action, previous ? &previous[i] : nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        consoleLog(QStringLiteral("TerminationSignals: no pipe: ") + qt_error_string(errno));
        return;
    }
    writeEnd = m_pipe[1];
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPending);
    catchSignals(&TerminationSignals::handle, m_previous);
}

TerminationSignals::~TerminationSignals()
{
    if (m_pipe[0] < 0)
        return;
    for (int i = 0; i < 3; ++i)
        ::sigaction(caught[i], &m_previous[i], nullptr);
    writeEnd = -1;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void TerminationSignals::handle(int signalNumber)
{
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    unread = 1;
    // A full pipe already holds a request to quit: one more changes nothing.
    if (writeEnd >= 0) {
        const ssize_t written = ::write(writeEnd, &number, 1);
        (void)written;
    }
    errno = savedErrno;
}

void TerminationSignals::endProcessOnSignal(int status)
{
    endStatus = status;
    catchSignals(&TerminationSignals::endProcess);
    // One that came before is this same end, only earlier; one that comes
    // from now on meets the new handler.
    if (unread)
        ::_exit(status);
}

void TerminationSignals::endProcess(int)
{
    ::_exit(endStatus);
}

void TerminationSignals::readPending()
{
    unread = 0;
    unsigned char numbers[64];
    ssize_t count;
    while ((count = ::read(m_pipe[0], numbers, sizeof numbers)) > 0) {
        for (ssize_t i = 0; i < count; ++i)
            emit received(numbers[i]);
    }
}

} // namespace platform
