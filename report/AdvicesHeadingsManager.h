#pragma once

#include <QList>
#include <QStringList>

// A process-wide list of heading-tag rows; it starts with the one row of the
// six tag names.
class AdvicesHeadingsManager
{
  public:
    static AdvicesHeadingsManager &shared();

    const QList<QStringList> &entries() const { return m_entries; }
    void setEntries(const QList<QStringList> &entries) { m_entries = entries; }

  private:
    AdvicesHeadingsManager();
    AdvicesHeadingsManager(const AdvicesHeadingsManager &) = delete;
    AdvicesHeadingsManager &operator=(const AdvicesHeadingsManager &) = delete;

    QList<QStringList> m_entries;
};
