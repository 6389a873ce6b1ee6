/*
 * Readers pull texts, objects and printed values out of an advice entry as optionals. Setters put
 * texts on labels through ElidedLabel and colour them, and setTitleAndStatus combines the two for
 * a heading. onlyEntryOfType scans a list through an EntryAt callback, so a caller can hand it a
 * JSON array or any other indexed store.
 */
#include "report/CellReading.h"

#include "platform/ImageView.h"
#include "platform/PrintedText.h"
#include "ui/ElidedLabel.h"
#include "ui/SharedColors.h"

#include <QColor>
#include <QLabel>
#include <QPalette>

namespace cellreading {

std::optional<QString> textOf(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<QJsonObject> objectOf(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

// Only an undefined value, an absent key, gives nothing; null, numbers and arrays are all printed,
// unlike textOf. For example, prefix "Size: ", a value 12 and suffix " KB" give "Size: " + the
// printed text of 12 + " KB".
std::optional<QString> printedField(const QString &prefix, const QJsonObject &object, const QString &key,
                                    const QString &suffix)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return std::nullopt;
    return prefix + platform::printedText(value) + suffix;
}

bool textEquals(const QJsonObject &object, const QString &key, const QString &expected)
{
    const std::optional<QString> text = textOf(object, key);
    // An absent key and a value that is not text both compare false, so a "type" of the number 5
    // never equals "5".
    return text && *text == expected;
}

std::optional<QJsonObject> objectOfTexts(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    // One value that is not text rejects the whole object; an empty object passes and is returned
    // as it is.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
    }
    return object;
}

platform::Image statusIcon(const QJsonValue &status)
{
    return platform::imageNamed(QStringLiteral("status_") + platform::printedText(status));
}

void setTextColor(QLabel *label, const QColor &color)
{
    // A label draws with WindowText, or with Text where it inherits a Base
    // background (as inside the table's viewport): colour both.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    label->setPalette(palette);
}

void setText(QLabel *label, const QString &text)
{
    ElidedLabel::setPlainText(label, text);
}

void setText(QLabel *label, const std::optional<QString> &text)
{
    if (text)
        setText(label, *text);
}

void setGrayText(QLabel *label, const QString &text)
{
    // The check matters here, since setTextColor reads the label's palette and would dereference a
    // missing label.
    if (!label)
        return;
    setText(label, text);
    setTextColor(label, grayTextColor());
}

void setGrayText(QLabel *label, const std::optional<QString> &text)
{
    if (text)
        setGrayText(label, *text);
}

void setTitleAndStatus(QLabel *title, platform::ImageView *icon, const QJsonObject &entry)
{
    setText(title, textOf(entry, QStringLiteral("title")));
    // The icon is set only when the key exists, but a status of any kind, even null, is printed
    // into the image name.
    if (icon && entry.contains(QLatin1String("status")))
        icon->setImage(statusIcon(entry.value(QLatin1String("status"))));
}

std::optional<QJsonObject> onlyEntryOfType(int count, const EntryAt &entryAt, const QString &type)
{
    std::optional<QJsonObject> found;
    // Entries that are not objects become empty objects and never match. With types links,
    // headings, headings and type "headings", the second match returns nothing at once; with only
    // links, the loop ends and gives an empty optional.
    for (int index = 0; index < count; ++index) {
        const QJsonObject entry = entryAt(index).toObject();
        if (!textEquals(entry, QStringLiteral("type"), type))
            continue;
        if (found)
            return std::nullopt;
        found = entry;
    }
    return found;
}

} // namespace cellreading
