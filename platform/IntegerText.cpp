/*
 * Recognises signed decimal integer text one character at a time.
 */
#include "platform/IntegerText.h"

namespace platform {

bool isIntegerText(QStringView text)
{
    // Only one sign is stripped, so "+-1" fails, and a lone sign leaves nothing and fails.
    if (text.startsWith(u'+') || text.startsWith(u'-'))
        text = text.mid(1);
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace platform
