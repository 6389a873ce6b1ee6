#pragma once

#include <QStringView>

namespace platform {

// True for an optional "+" or "-" followed by one or more ASCII digits, and
// nothing else. Checked by hand: a regular expression here loaded and
// compiled PCRE for every report shown.
bool isIntegerText(QStringView text);

} // namespace platform
