#pragma once

#include <QString>

namespace platform {

// An error as the application presents it: a one-line description, the reason
// behind it, and the lower-level error that caused it when there is one.
struct Error
{
    QString domain;
    int code = 0;
    QString localizedDescription;
    QString localizedFailureReason;
    QString underlyingError;
};

} // namespace platform
