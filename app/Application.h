#pragma once

// The program's entry: sets up the application object and the main window,
// then runs the event loop.
class Application
{
public:
    static int run(int argc, char *argv[]);
};
