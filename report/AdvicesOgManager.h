/*
 * Only shared() can reach the store, and copying is deleted, so every caller works on the one
 * list. Callers read it by reference, and replaceEntries, clearEntries and addEntry change it in
 * place.
 */
#pragma once

#include <QList>
#include <QString>

// A process-wide list of Open Graph property/value pairs, in the order added.
class AdvicesOgManager
{
  public:
    struct entry {
        entry() = default;
        entry(const QString &property, const QString &value) : property(property), value(value) {}

        QString property;
        QString value;
    };

    static AdvicesOgManager &shared();

    // A reference held from here sees every later change made through the other methods.
    const QList<entry> &entries() const { return m_entries; }
    void replaceEntries(const QList<entry> &entries) { m_entries = entries; }
    void clearEntries() { m_entries.clear(); }
    void addEntry(const QString &property, const QString &value);

  private:
    AdvicesOgManager() = default;
    AdvicesOgManager(const AdvicesOgManager &) = delete;
    AdvicesOgManager &operator=(const AdvicesOgManager &) = delete;

    QList<entry> m_entries;
};
