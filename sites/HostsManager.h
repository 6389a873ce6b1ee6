#pragma once

#include <QList>
#include <QPointer>
#include <QString>

namespace platform {
class ManagedObject;
class ManagedObjectContext;
} // namespace platform

// The user's sites, kept in the store as "Host" records with the attributes
// "domain", "key" and "cache". An index is a position in the list of records
// sorted by domain (the row of the domain table). The sorted list is kept
// between calls, as the domain table asks for every row it shows, and made
// anew after any insert, delete or domain change of the store (undo and redo
// included). Main thread only.
class HostsManager
{
public:
    static HostsManager &shared();

    // Stores the text of an analysis answer in the record at that position;
    // not an undoable change.
    void setCache(int index, const QString &response);
    QList<platform::ManagedObject *> getEntries();
    // Adds a record with a fresh key; does not look for duplicates.
    void addEntry(const QString &domain);
    // The record at that position, or nullptr when there is none.
    platform::ManagedObject *getEntry(int index);
    // The first position whose domain equals the text exactly, or -1.
    int getEntryByName(const QString &domain);
    int countEntries();
    void deleteEntry(int index);

private:
    // The records sorted by domain, made anew when the store has changed.
    const QList<platform::ManagedObject *> &sortedEntries();
    static platform::ManagedObjectContext *context();
    static void save();

    QPointer<platform::ManagedObjectContext> m_sortedContext;
    quint64 m_sortedGeneration = 0;
    QList<platform::ManagedObject *> m_sorted;
};
