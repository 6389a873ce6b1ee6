#pragma once

#include <QList>
#include <QString>

namespace platform {
class ManagedObject;
class ManagedObjectContext;
} // namespace platform

// The user's sites, kept in the store as "Host" records with the attributes
// "domain", "key" and "cache". Holds nothing itself: every call fetches all
// records afresh and sorts them by domain, and an index is a position in that
// sorted list (the row of the domain table). Main thread only.
class HostsManager
{
public:
    static HostsManager &shared();

    // Stores the text of an analysis answer in the record at that position.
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
    static platform::ManagedObjectContext *context();
    static void save(platform::ManagedObjectContext *context);
};
