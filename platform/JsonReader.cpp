#include "platform/JsonReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace platform {

std::optional<QJsonValue> readJsonFragment(const QByteArray &bytes, QString *error)
{
    // Qt's reader refuses scalars at the top level, so read the text as the
    // only element of an array. The line break keeps a trailing line comment
    // or stray text from swallowing the closing bracket unnoticed.
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson("[" + bytes + "\n]", &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1) {
        if (error) {
            *error = parseError.error != QJsonParseError::NoError
                         ? parseError.errorString()
                         : QStringLiteral("the text holds no JSON value or more than one");
        }
        return std::nullopt;
    }
    return document.array().at(0);
}

} // namespace platform
