#pragma once

#include "platform/JsonSpans.h"
#include "platform/StoredText.h"

#include <QJsonArray>
#include <QList>
#include <utility>

// The advice entries of the report on screen, as the answer's "advices" array
// held them. The report header parser replaces the list; the report table
// reads it afresh on every callback and keeps no copy of its own.
//
// Entries that came with an answer are kept as the answer's UTF-8 bytes and
// where each entry lies in them: a long report's parsed tree would take
// several times the answer's size for as long as it is on screen. An entry is
// read when asked for; the last few read are kept.
class AdvicesManager
{
  public:
    static AdvicesManager &shared();

    // An answer read with its "data" -> "advices" array left empty, and where
    // that array's elements lie in the answer's bytes.
    struct SplitAnswer
    {
        QJsonValue document;
        QList<platform::JsonSpan> advices;
    };
    // Reads an answer apart when it has an advice array, reading each entry
    // once on the way so that an answer that is not JSON anywhere is refused.
    // Gives nothing when it has no such array or is not JSON: the caller then
    // reads it whole, and learns why.
    static std::optional<SplitAnswer> readAnswerApart(const QByteArray &utf8);

    int count() const;
    // The entry at `index`; an undefined value past the ends.
    QJsonValue entry(int index) const;
    // The bytes of the entry at `index` as the answer held them; empty for
    // entries that came without an answer, or past the ends.
    QByteArrayView entryBytes(int index) const;
    // All entries in one array, read afresh.
    QJsonArray entries() const;

    void setEntries(const QJsonArray &entries);
    // Entries read apart from an answer: `utf8` holds the answer's bytes (it
    // may point into `answer`'s own buffer, which is kept for as long as the
    // entries are), `advices` where each entry lies in them.
    void setEntriesFromAnswer(const platform::StoredText &answer, const QByteArray &utf8,
                              const QList<platform::JsonSpan> &advices);
    // Lets go of the entries read so far, so that reading the next answer
    // never holds two reports' parsed entries at once. They are read again
    // from the answer when asked for.
    void releaseParsed();
    // Goes up with every list set: views that share state across the entries
    // of one list tell a new report from further rows of the same one by it.
    quint64 generation() const { return m_generation; }

  private:
    AdvicesManager() = default;
    AdvicesManager(const AdvicesManager &) = delete;
    AdvicesManager &operator=(const AdvicesManager &) = delete;

    QJsonArray m_entries;
    platform::StoredText m_answer;
    QByteArray m_utf8;
    QList<platform::JsonSpan> m_spans;
    bool m_fromAnswer = false;
    quint64 m_generation = 0;
    mutable QList<std::pair<int, QJsonValue>> m_recent;
};
