#pragma once

#include "platform/StoredText.h"

#include <QJsonArray>

// The advice entries of the report on screen, as the answer's "advices" array
// held them. The report header parser replaces the list; the report table
// reads it afresh on every callback and keeps no copy of its own.
class AdvicesManager
{
  public:
    static AdvicesManager &shared();

    const QJsonArray &entries() const;
    void setEntries(const QJsonArray &entries);
    // Entries read from an answer's data: the answer is kept (as the stored
    // UTF-8 bytes it shares with the store, when it came from there) so the
    // entries can be read from it again.
    void setEntriesFromAnswer(const QJsonArray &entries, const platform::StoredText &answer);
    // Lets go of the parsed entries of entries set from an answer, so that
    // reading the next answer never holds two parsed reports at once. They
    // are read again from the answer when asked for.
    void releaseParsed();

  private:
    AdvicesManager() = default;
    AdvicesManager(const AdvicesManager &) = delete;
    AdvicesManager &operator=(const AdvicesManager &) = delete;

    mutable QJsonArray m_entries;
    platform::StoredText m_answer;
    bool m_fromAnswer = false;
    mutable bool m_released = false;
};
