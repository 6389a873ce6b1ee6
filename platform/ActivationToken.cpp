#include "platform/ActivationToken.h"

#include <QtGlobal>
#include <algorithm>

namespace platform {

namespace {

const char variable[] = "XDG_ACTIVATION_TOKEN";
// Tokens are short identifiers; anything far longer is not one.
constexpr qsizetype longestToken = 512;

} // namespace

ActivationToken::ActivationToken(const QByteArray &token)
{
    if (!isUsable(token))
        return;
    m_hadOwn = qEnvironmentVariableIsSet(variable);
    m_own = qgetenv(variable);
    m_set = qputenv(variable, token);
}

ActivationToken::~ActivationToken()
{
    if (!m_set)
        return;
    // A token is good for one activation: the programs this one starts
    // later (a browser, a PDF viewer) must not be handed it.
    if (m_hadOwn)
        qputenv(variable, m_own);
    else
        qunsetenv(variable);
}

QByteArray ActivationToken::ofThisLaunch()
{
    return usable(qgetenv(variable));
}

QByteArray ActivationToken::usable(const QByteArray &token)
{
    return isUsable(token) ? token : QByteArray();
}

bool ActivationToken::isUsable(const QByteArray &token)
{
    return !token.isEmpty() && token.size() <= longestToken &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

} // namespace platform
