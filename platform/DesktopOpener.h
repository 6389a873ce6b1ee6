#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;
class QUrl;

namespace platform {

// Opens an address or a file with the desktop's opener (xdg-open, which
// picks the user's browser or viewer) and tells whether that worked: an
// opener that is missing, cannot start or ends with a failure status has
// failed. The opener runs apart from this program: the window never waits
// for it, quitting never ends it or what it started, and no process of it
// is left for this one to reap. One that still runs after a few seconds
// (xdg-open waits for the viewer on some desktops) counts as working.
//
// Qt opens the address itself where it has no desktop (its offscreen and
// minimal platforms) and inside a sandbox, whose portal only Qt reaches;
// its own answer counts there.
class DesktopOpener : public QObject
{
    Q_OBJECT
public:
    // Runs once with the outcome, on this thread, unless `context` ends
    // first. It runs before open() returns when Qt opens the address.
    using Done = std::function<void(bool opened)>;

    static void open(const QUrl &url, QObject *context, Done done);
    // Runs `program` with the one argument as the desktop's opener is run.
    static void run(const QString &program, const QString &argument, QObject *context, Done done);

    // How long an opener may run before it counts as working.
    static constexpr int workingAfterMs = 4000;

    ~DesktopOpener() override;

private:
    DesktopOpener(QObject *context, Done done);
    bool start(const QByteArray &program, const QByteArray &argument);
    void readOutcome();
    void finish(bool opened);

    Done m_done;
    int m_outcome = -1;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace platform
