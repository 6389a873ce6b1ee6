#pragma once

#include <QByteArrayView>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// Where one value lies in a JSON text: `size` bytes from `offset` on.
struct JsonSpan
{
    qsizetype offset = 0;
    qsizetype size = 0;

    bool operator==(const JsonSpan &other) const { return offset == other.offset && size == other.size; }
};

// An array inside a JSON text and each of its elements, found without
// building the text's tree.
struct JsonArraySpans
{
    JsonSpan array;
    QList<JsonSpan> elements;
    // How many objects and arrays hold each element, the array included.
    int depth = 0;
};

// Finds the array reached from the top-level object through the members named
// in `path`; as for the reader, the last member of a name is the one that
// counts. Gives nothing when there is no such array or when the text is not
// well formed around it: the caller then reads the text whole and learns why.
// The array's own punctuation is checked strictly; the elements and the rest
// of the text are only delimited, and must be read to be known valid.
std::optional<JsonArraySpans> findJsonArray(QByteArrayView bytes, const QStringList &path);

// True when `bytes` are one JSON value of the plain kind every reader
// takes, `depth` containers deep; false when they may not be, in which case
// only a reader can tell. Checks without building anything.
bool isPlainJsonValue(QByteArrayView bytes, int depth);

// Reads the one value at `span`, nested in `depth` arrays so that the reader's
// nesting limit applies to it as it does in the whole text.
std::optional<QJsonValue> readJsonSpan(QByteArrayView bytes, JsonSpan span, int depth = 1, QString *error = nullptr);

} // namespace platform
