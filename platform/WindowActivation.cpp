#include "platform/WindowActivation.h"

#include "platform/X11Connection.h"

#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <xcb/xcb.h>

namespace platform {

namespace {

// The sender of a request, as the window manager weighs it: a pager or task
// bar acts for the user, so no focus-stealing rule holds it back.
constexpr std::uint32_t sourcePager = 2;
// The desktop of a window that shows on all of them.
constexpr std::uint32_t allDesktops = 0xffffffff;
// Requests to the window manager go to the root window with these.
constexpr std::uint32_t requestMask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;

bool supports(const std::vector<std::uint32_t> &hints, std::uint32_t hint)
{
    return std::find(hints.begin(), hints.end(), hint) != hints.end();
}

// A window manager may refuse to activate a window on another desktop
// (Openbox only marks it as wanting attention): the window comes to the
// desktop the user is on, where the later launch was made.
void bringToCurrentDesktop(const X11Connection &x11, const std::vector<std::uint32_t> &hints,
                           std::uint32_t window)
{
    const std::uint32_t windowDesktop = x11.atom("_NET_WM_DESKTOP");
    const std::uint32_t currentDesktop = x11.atom("_NET_CURRENT_DESKTOP");
    if (!supports(hints, windowDesktop) || !supports(hints, currentDesktop))
        return;
    const std::optional<std::uint32_t> current = x11.property32(x11.rootWindow(), currentDesktop, XCB_ATOM_CARDINAL);
    const std::optional<std::uint32_t> own = x11.property32(window, windowDesktop, XCB_ATOM_CARDINAL);
    if (!current || !own || *own == *current || *own == allDesktops)
        return;
    const std::uint32_t move[5] = {*current, sourcePager, 0, 0, 0};
    x11.sendToRoot(window, windowDesktop, 32, move, requestMask);
}

} // namespace

void WindowActivation::bringForward(QWidget *window)
{
    if (!window)
        return;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    // Qt's X11 activation of a window that is not mapped, as one on another
    // desktop is not, waits for a map that never comes.
    askWindowManager(window);
}

void WindowActivation::askWindowManager(QWidget *window)
{
    const std::optional<X11Connection> x11 = X11Connection::ofThisProgram();
    if (!x11)
        return;
    const std::vector<std::uint32_t> hints = x11->windowManagerHints();
    const std::uint32_t activeWindow = x11->atom("_NET_ACTIVE_WINDOW");
    if (!supports(hints, activeWindow))
        return;
    const std::uint32_t id = std::uint32_t(window->window()->winId());
    bringToCurrentDesktop(*x11, hints, id);
    const std::uint32_t activate[5] = {sourcePager, x11->serverTime(), XCB_WINDOW_NONE, 0, 0};
    x11->sendToRoot(id, activeWindow, 32, activate, requestMask);
}

} // namespace platform
