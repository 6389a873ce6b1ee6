#pragma once

#include <QJsonArray>

// The advice entries of the report on screen, as the answer's "advices" array
// held them. The report header parser replaces the list; the report table
// reads it afresh on every callback and keeps no copy of its own.
class AdvicesManager
{
  public:
    static AdvicesManager &shared();

    const QJsonArray &entries() const { return m_entries; }
    void setEntries(const QJsonArray &entries) { m_entries = entries; }

  private:
    AdvicesManager() = default;
    AdvicesManager(const AdvicesManager &) = delete;
    AdvicesManager &operator=(const AdvicesManager &) = delete;

    QJsonArray m_entries;
};
