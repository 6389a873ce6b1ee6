#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct xcb_connection_t;

namespace platform {

// Qt's own connection to the X server, for the few requests of the desktop's
// conventions that Qt keeps to itself: asking the window manager to
// activate a window, and ending a launcher's startup notification. Off X11
// (Wayland, Qt's offscreen platform) there is none.
class X11Connection
{
public:
    // The connection of this program's windows, when they are on X11.
    static std::optional<X11Connection> ofThisProgram();

    std::uint32_t atom(const char *name) const;
    std::uint32_t rootWindow() const { return m_root; }
    // The hints that the running window manager says it supports; none when
    // no window manager runs. One that has ended leaves its list behind:
    // its check window tells.
    std::vector<std::uint32_t> windowManagerHints() const;
    // A property that holds one 32-bit value of that type (a window, a
    // number), when the window has it.
    std::optional<std::uint32_t> property32(std::uint32_t window, std::uint32_t property, std::uint32_t type) const;
    // The server's time now, as an event of this moment would carry it; 0
    // (the protocol's "current time") when it cannot be had.
    std::uint32_t serverTime() const;
    // Sends a client message about `window` to the root window, where the
    // listeners that select `eventMask` get it.
    void sendToRoot(std::uint32_t window, std::uint32_t type, int format, const void *data20Bytes,
                    std::uint32_t eventMask) const;

private:
    X11Connection(xcb_connection_t *connection, std::uint32_t root) : m_connection(connection), m_root(root) {}

    xcb_connection_t *m_connection;
    std::uint32_t m_root;
};

} // namespace platform
