/*
 * Converts JSON values and variants to the text printed on the console. Both overloads send
 * numbers through printedNumber and print booleans as 1 or 0. A variant that holds a QJsonValue is
 * passed on to the JSON overload.
 */
#include "platform/PrintedText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <cmath>

namespace platform {

static QString printedNumber(double number)
{
    // A whole number prints as its digits: the shortest 'g' form would give
    // 100000 as "1e+05". Up to 2^53 every whole double is exact.
    if (number == std::trunc(number) && std::fabs(number) <= 9007199254740992.0)
        return QString::number(qint64(number));
    // Beyond 2^53, or with a fraction, the shortest round-trip form is used: 87.5 gives "87.5" and
    // 1e20 gives "1e+20".
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

QString printedText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return printedNumber(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Undefined:
        // An undefined value prints as empty text.
        break;
    }
    return QString();
}

QString printedText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    // A float is widened to double first, so the shortest form is that of the double: 0.1f prints
    // as "0.10000000149011612".
    case QMetaType::Float:
        return printedNumber(value.toDouble());
    case QMetaType::QJsonValue:
        return printedText(value.toJsonValue());
    default:
        // Every other type falls back to QVariant::toString, which gives empty text for types it
        // cannot convert.
        return value.toString();
    }
}

} // namespace platform
