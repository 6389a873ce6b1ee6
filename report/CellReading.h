#pragma once

#include "platform/Image.h"

#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>

class QColor;
class QLabel;

namespace platform {
class ImageView;
}

// Reading an advice entry and putting its texts on a cell: the small helpers
// every report cell kind shares.
//
// A key that is absent and a value of another kind are treated alike, so each
// reader gives nothing for both, and every setter given nothing leaves the
// (possibly reused) view as it was.
namespace cellreading {

// The text under key, or nothing for any other kind of value.
std::optional<QString> textOf(const QJsonObject &object, const QString &key);

// The object under key, or nothing for any other kind of value.
std::optional<QJsonObject> objectOf(const QJsonObject &object, const QString &key);

// prefix + the printed text of any value present under key + suffix.
std::optional<QString> printedField(const QString &prefix, const QJsonObject &object, const QString &key,
                                    const QString &suffix = QString());

// True when the value under key is the text expected (exact, case-sensitive).
bool textEquals(const QJsonObject &object, const QString &key, const QString &expected);

// An object whose every value is a text; nothing for anything else.
std::optional<QJsonObject> objectOfTexts(const QJsonValue &value);

// The built-in image "status_" + the printed text of the status value.
platform::Image statusIcon(const QJsonValue &status);

// Colours a label's text (both palette roles a label may draw with).
void setTextColor(QLabel *label, const QColor &color);

// Shows text as plain text, bounded and elided to what fits the label (see
// ElidedLabel; forms should make such labels ElidedLabels); a missing label
// is skipped.
void setText(QLabel *label, const QString &text);
void setText(QLabel *label, const std::optional<QString> &text);

// The same in the shared grey of secondary text.
void setGrayText(QLabel *label, const QString &text);
void setGrayText(QLabel *label, const std::optional<QString> &text);

// Title text and status icon, as the title column and the cells' headings
// show them: a missing title or status leaves that outlet as it was.
void setTitleAndStatus(QLabel *title, platform::ImageView *icon, const QJsonObject &entry);

// Reads the entry at an index of a list of `count` entries.
using EntryAt = std::function<QJsonValue(int)>;

// The entry of the list whose "type" is that text, when the list holds
// exactly one such entry; nothing for none or several.
std::optional<QJsonObject> onlyEntryOfType(int count, const EntryAt &entryAt, const QString &type);

} // namespace cellreading
