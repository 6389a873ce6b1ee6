#pragma once

class QWidget;

namespace platform {

// Brings a window to the user: out of the minimised state, shown, above the
// others and with the focus, wherever it is.
class WindowActivation
{
public:
    static void bringForward(QWidget *window);

private:
    // On X11 the window manager is asked as a pager asks it: it brings the
    // window to the user's desktop, or the user to the window's.
    static void askWindowManager(QWidget *window);
};

} // namespace platform
