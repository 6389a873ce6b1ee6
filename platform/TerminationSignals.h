#pragma once

#include <QObject>
#include <csignal>

class QSocketNotifier;

namespace platform {

// Turns SIGTERM, SIGINT and SIGHUP (a logout or shutdown, Ctrl+C, a closed
// terminal) into a Qt signal on the thread that made it, instead of the end
// of the process: the program can then quit as its Quit item does, saving
// what is pending. One per process; the former handlers come back when it
// ends.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

    // From now on each of the three signals ends the process at once with
    // `status`, saving nothing and asking nothing: for a program that is
    // already on its way out and waits only for the user to read why. A
    // signal that came before and was not yet read ends it now.
    static void endProcessOnSignal(int status);

signals:
    // Emitted from the event loop, once for each signal that arrived.
    void received(int signalNumber);

private:
    static void handle(int signalNumber);
    static void endProcess(int signalNumber);
    void readPending();

    int m_pipe[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
    struct sigaction m_previous[3];
};

} // namespace platform
