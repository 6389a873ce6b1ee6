#pragma once

#include <QByteArray>

class QWidget;

namespace platform {

// A launcher's startup notification on X11 (DESKTOP_STARTUP_ID): the launcher
// shows that a program is starting, with a busy cursor or a button in a task
// bar, until the program's window says it is up. A later launch shows no
// window, so the running instance that comes forward in its place ends the
// notification for it.
class StartupNotification
{
public:
    // The identifier this process was launched with; empty when there is
    // none or it is unusable. Read it before the application object exists,
    // which takes it for the program's own first window.
    static QByteArray ofThisLaunch();
    // Tells the launcher that the program started with `startupId` is up;
    // `window` is the sender's. Does nothing off X11 or without an id.
    static void end(const QByteArray &startupId, QWidget *window);
};

} // namespace platform
