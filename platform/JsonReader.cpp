#include "platform/JsonReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace platform {

namespace {

// An object or an array, which Qt reads as it is; nothing for anything else
// or on any error, which the general path then reports.
std::optional<QJsonValue> readContainer(const QByteArray &bytes)
{
    qsizetype start = 0;
    while (start < bytes.size() && (bytes[start] == ' ' || bytes[start] == '\t' || bytes[start] == '\n' || bytes[start] == '\r'))
        ++start;
    if (start == bytes.size() || (bytes[start] != '{' && bytes[start] != '['))
        return std::nullopt;
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return std::nullopt;
    if (document.isObject())
        return document.object();
    return document.array();
}

} // namespace

std::optional<QJsonValue> readJsonFragment(const QByteArray &bytes, QString *error)
{
    // Most texts are objects: read them without the copy the wrapping takes.
    if (std::optional<QJsonValue> container = readContainer(bytes))
        return container;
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
