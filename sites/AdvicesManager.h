#pragma once

#include <QJsonArray>
#include <QString>

// The advice entries of the report on screen, as the answer's "advices" array
// held them. The report header parser replaces the list; the report table
// reads it afresh on every callback and keeps no copy of its own.
class AdvicesManager
{
  public:
    static AdvicesManager &shared();

    const QJsonArray &entries() const;
    void setEntries(const QJsonArray &entries);
    // Entries read from an answer's data: the answer's text is kept (it is
    // shared with the stored copy) so the entries can be read from it again.
    void setEntriesFromAnswer(const QJsonArray &entries, const QString &answer);
    // Lets go of the parsed entries of entries set from an answer, so that
    // reading the next answer never holds two parsed reports at once. They
    // are read again from the answer when asked for.
    void releaseParsed();

  private:
    AdvicesManager() = default;
    AdvicesManager(const AdvicesManager &) = delete;
    AdvicesManager &operator=(const AdvicesManager &) = delete;

    mutable QJsonArray m_entries;
    QString m_answer;
    mutable bool m_released = false;
};
