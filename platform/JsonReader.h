#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace platform {

// Reads one JSON value, also a bare text, number, true/false or null at the
// top level. Gives nothing and sets `error` when the bytes are not JSON.
std::optional<QJsonValue> readJsonFragment(const QByteArray &bytes, QString *error = nullptr);

} // namespace platform
