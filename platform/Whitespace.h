#pragma once

#include <QString>

namespace platform {

// The whitespace-and-newline set: Unicode general category Z, tab,
// U+000A to U+000D and U+0085.
bool isWhitespaceOrNewline(char32_t c);

// `text` without whitespace and newlines at either end.
QString trimWhitespaceAndNewlines(const QString &text);

} // namespace platform
