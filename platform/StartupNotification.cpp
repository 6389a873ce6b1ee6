#include "platform/StartupNotification.h"

#include "platform/ActivationToken.h"
#include "platform/X11Connection.h"

#include <QWidget>
#include <algorithm>
#include <xcb/xcb.h>

namespace platform {

namespace {

const char variable[] = "DESKTOP_STARTUP_ID";
// A message travels in pieces of 20 bytes, the first under its own type.
constexpr int pieceSize = 20;

// "remove: ID=" and the identifier, with the characters that the message's
// syntax gives a meaning escaped.
QByteArray removeMessage(const QByteArray &startupId)
{
    QByteArray escaped;
    for (const char c : startupId) {
        if (c == '"' || c == '\\' || c == ' ')
            escaped += '\\';
        escaped += c;
    }
    return "remove: ID=" + escaped;
}

} // namespace

QByteArray StartupNotification::ofThisLaunch()
{
    // Identifiers are short printable words, as activation tokens are.
    return ActivationToken::usable(qgetenv(variable));
}

void StartupNotification::end(const QByteArray &startupId, QWidget *window)
{
    if (startupId.isEmpty() || !window)
        return;
    const std::optional<X11Connection> x11 = X11Connection::ofThisProgram();
    if (!x11)
        return;
    // The message ends with its NUL; every piece carries the sender's window,
    // which tells listeners which pieces belong together.
    const QByteArray message = removeMessage(startupId) + '\0';
    const std::uint32_t sender = std::uint32_t(window->window()->winId());
    const std::uint32_t begin = x11->atom("_NET_STARTUP_INFO_BEGIN");
    const std::uint32_t more = x11->atom("_NET_STARTUP_INFO");
    for (qsizetype sent = 0; sent < message.size(); sent += pieceSize) {
        char piece[pieceSize] = {};
        std::copy_n(message.constData() + sent, std::min<qsizetype>(pieceSize, message.size() - sent), piece);
        x11->sendToRoot(sender, sent == 0 ? begin : more, 8, piece, XCB_EVENT_MASK_PROPERTY_CHANGE);
    }
}

} // namespace platform
