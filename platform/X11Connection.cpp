#include "platform/X11Connection.h"

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace platform {

namespace {

// Replies of xcb are malloc'ed and freed by their reader.
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> ReplyPtr<Reply> owned(Reply *reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

xcb_window_t firstRoot(xcb_connection_t *connection)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const xcb_screen_iterator_t screens = setup ? xcb_setup_roots_iterator(setup) : xcb_screen_iterator_t{};
    return screens.rem > 0 ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

} // namespace

std::optional<X11Connection> X11Connection::ofThisProgram()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection || xcb_connection_has_error(connection))
        return std::nullopt;
    return X11Connection(connection, firstRoot(connection));
}

std::uint32_t X11Connection::atom(const char *name) const
{
    const auto reply = owned(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::optional<std::uint32_t> X11Connection::property32(std::uint32_t window, std::uint32_t property,
                                                      std::uint32_t type) const
{
    const auto reply = owned(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, property, type, 0, 1), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4)
        return std::nullopt;
    return *static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
}

std::vector<std::uint32_t> X11Connection::windowManagerHints() const
{
    // A running window manager keeps a window whose check property names
    // itself; the root's property alone may be a leftover.
    const std::uint32_t check = atom("_NET_SUPPORTING_WM_CHECK");
    const std::optional<std::uint32_t> checkWindow = property32(m_root, check, XCB_ATOM_WINDOW);
    if (!checkWindow || property32(*checkWindow, check, XCB_ATOM_WINDOW) != checkWindow)
        return {};
    const auto supported = owned(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, m_root, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!supported || supported->format != 32)
        return {};
    const auto *hints = static_cast<const std::uint32_t *>(xcb_get_property_value(supported.get()));
    return std::vector<std::uint32_t>(hints, hints + xcb_get_property_value_length(supported.get()) / 4);
}

std::uint32_t X11Connection::serverTime() const
{
    // The server tells its time only in events, and Qt reads every event of
    // its own connection; so a connection of our own changes a property of a
    // window of its own and reads the time from the notice of that change.
    // It goes to $DISPLAY, the display Qt opens unless told another.
    xcb_connection_t *own = xcb_connect(nullptr, nullptr);
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    const xcb_window_t root = xcb_connection_has_error(own) ? xcb_window_t(XCB_WINDOW_NONE) : firstRoot(own);
    if (root != XCB_WINDOW_NONE) {
        const xcb_window_t window = xcb_generate_id(own);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(own, XCB_COPY_FROM_PARENT, window, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        xcb_change_property(own, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(own);
        // Ends with the notice, or with the connection when the server fails.
        while (xcb_generic_event_t *event = xcb_wait_for_event(own)) {
            const bool notice = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
            if (notice)
                time = reinterpret_cast<xcb_property_notify_event_t *>(event)->time;
            std::free(event);
            if (notice)
                break;
        }
    }
    // The window goes with the connection.
    xcb_disconnect(own);
    return time;
}

void X11Connection::sendToRoot(std::uint32_t window, std::uint32_t type, int format, const void *data20Bytes,
                               std::uint32_t eventMask) const
{
    // A client message is the 32 bytes that xcb sends of any event.
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = std::uint8_t(format);
    event.window = window;
    event.type = type;
    std::memcpy(event.data.data8, data20Bytes, 20);
    xcb_send_event(m_connection, 0, m_root, eventMask, reinterpret_cast<const char *>(&event));
    xcb_flush(m_connection);
}

} // namespace platform
