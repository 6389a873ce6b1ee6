/*
 * Keeps the sheet's steps as one shared list of label and status pairs; an index is a position in
 * it, so setEntries renumbers every step from zero.
 */
#include "sites/ProgressManager.h"

ProgressManager &ProgressManager::shared()
{
    static ProgressManager instance;
    return instance;
}

int ProgressManager::addEntry(const QString &label)
{
    entries.append(entry{QStringLiteral("pending"), label});
    return countEntries() - 1;
}

void ProgressManager::setStatus(int index, const QString &status)
{
    if (index < 0 || index >= countEntries())
        return;
    entries[index].status = status;
}

void ProgressManager::setEntries(const QStringList &labels)
{
    clearEntries();
    for (const QString &label : labels)
        addEntry(label);
}
