#include "platform/DesktopOpener.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// Where the watcher of an opener reports the opener's exit status.
constexpr int reportFd = 3;
// The watcher: a shell, so that no copy of this program's memory stays
// behind while the opener runs. It runs the opener ($0) on the argument
// ($1), without the report, and reports its status.
const char watcherScript[] = "\"$0\" \"$1\" 3>&-; echo $? >&3";

// Qt has a desktop to open addresses with only on these platforms, and
// inside a sandbox (Qt's own test) only Qt reaches the desktop's portal.
bool qtOpensItself()
{
    const QString platform = QGuiApplication::platformName();
    const bool desktop = platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
    const bool sandboxed =
        QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP");
    return !desktop || sandboxed;
}

// A local file goes by its absolute path, which starts with "/" and so can
// never be taken for an option of the opener.
QString argumentFor(const QUrl &url)
{
    return url.isLocalFile() ? QFileInfo(url.toLocalFile()).absoluteFilePath() : url.toString(QUrl::FullyEncoded);
}

// What follows runs in forked copies of this threaded program, so it keeps
// to system calls that are safe there: no allocation, no lock, no Qt.

void closeFrom(int first)
{
    if (::close_range(unsigned(first), ~0U, 0) != 0) {
        for (int fd = first; fd < 4096; ++fd)
            ::close(fd);
    }
}

void defaultDisposition(int signalNumber)
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    ::sigaction(signalNumber, &action, nullptr);
}

[[noreturn]] void runWatcher(char *const argv[])
{
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execv("/bin/sh", argv);
    ::_exit(127);
}

// The starter, a child of this program: it leaves the watcher behind and
// ends at once, so that the watcher and the opener belong to init and never
// to this program.
[[noreturn]] void startApart(char *const argv[], int report)
{
    // A session of its own: a closed terminal or Ctrl+C there does not
    // reach the viewer.
    ::setsid();
    // This program's handlers mean nothing there, and the opener gets the
    // usual ones.
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGPIPE})
        defaultDisposition(signalNumber);
    // Only the report and the standard streams go on: a copy of the store's
    // lock or of the instance's socket must not outlive this program.
    // dup2() leaves the copy open across exec; the report may already
    // stand at its place, closed on exec.
    if (report == reportFd ? ::fcntl(reportFd, F_SETFD, 0) != 0 : ::dup2(report, reportFd) != reportFd)
        ::_exit(1);
    closeFrom(reportFd + 1);
    if (::fork() == 0)
        runWatcher(argv);
    ::_exit(0);
}

} // namespace

DesktopOpener::DesktopOpener(QObject *context, Done done) : QObject(context), m_done(std::move(done)) {}

DesktopOpener::~DesktopOpener()
{
    // A watcher that reports later finds the pipe closed and ends; the
    // opener goes on.
    if (m_outcome >= 0)
        ::close(m_outcome);
}

void DesktopOpener::open(const QUrl &url, QObject *context, Done done)
{
    if (qtOpensItself()) {
        done(QDesktopServices::openUrl(url));
        return;
    }
    run(QStandardPaths::findExecutable(QStringLiteral("xdg-open")), argumentFor(url), context, std::move(done));
}

void DesktopOpener::run(const QString &program, const QString &argument, QObject *context, Done done)
{
    auto *opener = new DesktopOpener(context, std::move(done));
    if (program.isEmpty() || !opener->start(QFile::encodeName(program), QFile::encodeName(argument))) {
        // Told from the event loop, as the end of an opener that ran is.
        QMetaObject::invokeMethod(opener, [opener] { opener->finish(false); }, Qt::QueuedConnection);
    }
}

bool DesktopOpener::start(const QByteArray &program, const QByteArray &argument)
{
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    // Made before the fork: the children only make system calls.
    char *const argv[] = {const_cast<char *>("sh"), const_cast<char *>("-c"), const_cast<char *>(watcherScript),
                          const_cast<char *>(program.constData()), const_cast<char *>(argument.constData()),
                          nullptr};
    const pid_t starter = ::fork();
    if (starter == 0)
        startApart(argv, report[1]);
    ::close(report[1]);
    if (starter < 0) {
        ::close(report[0]);
        return false;
    }
    // The starter ends as soon as the watcher is on its own.
    while (::waitpid(starter, nullptr, 0) < 0 && errno == EINTR) {
    }
    m_outcome = report[0];
    ::fcntl(m_outcome, F_SETFL, O_NONBLOCK);
    m_notifier = new QSocketNotifier(m_outcome, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &DesktopOpener::readOutcome);
    QTimer::singleShot(workingAfterMs, this, [this] { finish(true); });
    return true;
}

void DesktopOpener::readOutcome()
{
    // The status in decimal: only a success starts with "0".
    char first = 0;
    const ssize_t got = ::read(m_outcome, &first, 1);
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    // Without a word the watcher ended early, and nothing was opened.
    finish(got == 1 && first == '0');
}

void DesktopOpener::finish(bool opened)
{
    if (!m_done)
        return;
    const Done done = std::exchange(m_done, nullptr);
    if (m_notifier)
        m_notifier->setEnabled(false);
    deleteLater();
    done(opened);
}

} // namespace platform
