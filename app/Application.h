#pragma once

namespace platform {
class SingleInstance;
}

// The program's entry: sets up the application object and the main window,
// then runs the event loop.
class Application
{
public:
    // Settles whether this launch owns the store. False when it may not: the
    // running instance has come forward, or the user has been told why not.
    // Nothing is opened or shown before this, so its wait freezes no window.
    static bool becomePrimary(platform::SingleInstance &instance);
    static int run(int argc, char *argv[]);
};
