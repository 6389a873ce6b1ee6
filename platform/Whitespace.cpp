#include "platform/Whitespace.h"

#include <QStringView>

namespace platform {

bool isWhitespaceOrNewline(char32_t c)
{
    if (c == U'\t' || (c >= 0x0A && c <= 0x0D) || c == 0x85)
        return true;
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QString trimWhitespaceAndNewlines(const QString &text)
{
    // Every character of the set lies in the Basic Multilingual Plane, so
    // looking at single UTF-16 units is enough.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isWhitespaceOrNewline(text.at(start).unicode()))
        ++start;
    while (end > start && isWhitespaceOrNewline(text.at(end - 1).unicode()))
        --end;
    return text.mid(start, end - start);
}

} // namespace platform
