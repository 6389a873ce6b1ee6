#pragma once

#include <QByteArray>

namespace platform {

// A launcher's leave for a window to take the focus (the XDG activation
// token of Wayland). A later launch passes its own to the running instance,
// whose window comes forward in its place; without it, a compositor that
// prevents focus stealing may only flag the window. While an object lives,
// the token is where Qt's Wayland plugin looks for one when a window asks
// for the focus (newer Qt versions use it; older ones ignore it).
class ActivationToken
{
public:
    explicit ActivationToken(const QByteArray &token);
    ~ActivationToken();
    ActivationToken(const ActivationToken &) = delete;
    ActivationToken &operator=(const ActivationToken &) = delete;

    // The token this process was launched with; empty when there is none.
    // Read it before the application object exists, which may use it up.
    static QByteArray ofThisLaunch();
    // Printable ASCII without blanks, of a bounded length: what a compositor
    // hands out, and nothing that could break the line it travels on.
    static bool isUsable(const QByteArray &token);
    // The token when it is usable, else empty.
    static QByteArray usable(const QByteArray &token);

private:
    bool m_set = false;
    bool m_hadOwn = false;
    QByteArray m_own;
};

} // namespace platform
