#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariant>

namespace platform {

// The text a value prints as on the console: a text is itself, a number its
// shortest decimal form (87, 87.5), true and false 1 and 0. Objects, arrays
// and null print as compact JSON.
QString printedText(const QJsonValue &value);
QString printedText(const QVariant &value);

} // namespace platform
