#pragma once

#include <QByteArray>

class MainInterface;
namespace platform {
class SingleInstance;
class TerminationSignals;
} // namespace platform

// The program's entry: sets up the application object and the main window,
// then runs the event loop.
class Application
{
public:
    // Settles whether this launch owns the store. False when it may not: the
    // running instance has come forward, or the user has been told why not.
    // Nothing is opened or shown before this, so its wait freezes no window.
    // The launcher's activation token and X11 startup identifier go to the
    // running instance.
    static bool becomePrimary(platform::SingleInstance &instance, const QByteArray &activationToken = {},
                              const QByteArray &startupId = {});
    // A later launch brings the main window to the front with the focus,
    // whether it was hidden, minimised, covered by other windows or on
    // another desktop; while a box holds the whole program, that box comes
    // forward instead. The launch's startup notification ends.
    static void bringForwardOnReopen(platform::SingleInstance &instance, MainInterface &interface);
    // A logout, a shutdown, Ctrl+C or a closed terminal ends the program as
    // its Quit item does, and the end of the desktop session saves: nothing
    // pending is lost and the store's lock is let go.
    static void quitWithTheSession(MainInterface &interface, platform::TerminationSignals &termination);
    static int run(int argc, char *argv[]);
};
