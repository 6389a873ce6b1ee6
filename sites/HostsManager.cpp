#include "sites/HostsManager.h"

#include "app/AppDelegate.h"
#include "platform/ManagedObject.h"
#include "platform/ManagedObjectContext.h"

#include <QUuid>
#include <algorithm>

namespace {

const QString hostEntity = QStringLiteral("Host");
const QString domainKey = QStringLiteral("domain");
const QString keyKey = QStringLiteral("key");
const QString cacheKey = QStringLiteral("cache");

// Compares UTF-16 code units, independent of the locale: for the lower-case
// ASCII of a normal domain that is byte order, a prefix sorting first.
bool domainLess(const platform::ManagedObject *a, const platform::ManagedObject *b)
{
    return a->value(domainKey).value_or(QString()) < b->value(domainKey).value_or(QString());
}

} // namespace

HostsManager &HostsManager::shared()
{
    static HostsManager instance;
    return instance;
}

platform::ManagedObjectContext *HostsManager::context()
{
    AppDelegate *delegate = AppDelegate::shared();
    return delegate ? delegate->managedObjectContext() : nullptr;
}

void HostsManager::save()
{
    // A failed save keeps the change pending in the context, to go out with
    // the next save that works; the delegate tells the user. Without a
    // delegate there is no context, and so no change to save.
    if (AppDelegate *delegate = AppDelegate::shared())
        delegate->saveChanges();
}

const QList<platform::ManagedObject *> &HostsManager::sortedEntries()
{
    platform::ManagedObjectContext *ctx = context();
    if (!ctx) {
        m_sortedContext.clear();
        m_sorted.clear();
        return m_sorted;
    }
    const quint64 generation = ctx->generation(domainKey);
    if (ctx != m_sortedContext || generation != m_sortedGeneration) {
        m_sorted = ctx->fetch(hostEntity);
        // Stable, so that sites of the same domain keep one order.
        std::stable_sort(m_sorted.begin(), m_sorted.end(), domainLess);
        m_sortedContext = ctx;
        m_sortedGeneration = generation;
    }
    return m_sorted;
}

QList<platform::ManagedObject *> HostsManager::getEntries()
{
    return sortedEntries();
}

int HostsManager::countEntries()
{
    return int(sortedEntries().size());
}

platform::ManagedObject *HostsManager::getEntry(int index)
{
    const QList<platform::ManagedObject *> &entries = sortedEntries();
    return index >= 0 && index < entries.size() ? entries.at(index) : nullptr;
}

int HostsManager::getEntryByName(const QString &domain)
{
    const QList<platform::ManagedObject *> &entries = sortedEntries();
    const auto first = std::partition_point(entries.begin(), entries.end(), [&domain](platform::ManagedObject *entry) {
        return entry->value(domainKey).value_or(QString()) < domain;
    });
    // An absent domain sorts as the empty text but equals no text.
    for (auto it = first; it != entries.end() && (*it)->value(domainKey).value_or(QString()) == domain; ++it) {
        if ((*it)->value(domainKey) == domain)
            return int(it - entries.begin());
    }
    return -1;
}

void HostsManager::addEntry(const QString &domain)
{
    platform::ManagedObjectContext *ctx = context();
    if (!ctx)
        return;
    platform::ManagedObject *host = ctx->insertNewObject(hostEntity);
    host->setValue(keyKey, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    host->setValue(domainKey, domain);
    save();
}

void HostsManager::setCache(int index, const QString &response)
{
    platform::ManagedObject *host = getEntry(index);
    if (!host)
        return;
    // The answer is the service's, not an edit of the user's: Undo is for
    // adding and deleting sites, and must never take a stored report away.
    host->managedObjectContext()->performWithoutUndo([host, &response] { host->setValue(cacheKey, response); });
    save();
}

void HostsManager::deleteEntry(int index)
{
    platform::ManagedObject *host = getEntry(index);
    if (!host)
        return;
    host->managedObjectContext()->deleteObject(host);
    save();
}
