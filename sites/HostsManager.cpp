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

void HostsManager::save(platform::ManagedObjectContext *context)
{
    // A failed save keeps the change pending in the context, to go out with
    // the next save that works; the delegate tells the user.
    QString error;
    const bool saved = context->save(&error);
    if (AppDelegate *delegate = AppDelegate::shared())
        delegate->changesSaved(saved, error);
}

QList<platform::ManagedObject *> HostsManager::getEntries()
{
    platform::ManagedObjectContext *ctx = context();
    if (!ctx)
        return {};
    QList<platform::ManagedObject *> entries = ctx->fetch(hostEntity);
    std::sort(entries.begin(), entries.end(), domainLess);
    return entries;
}

int HostsManager::countEntries()
{
    platform::ManagedObjectContext *ctx = context();
    return ctx ? ctx->count(hostEntity) : 0;
}

platform::ManagedObject *HostsManager::getEntry(int index)
{
    const QList<platform::ManagedObject *> entries = getEntries();
    return index >= 0 && index < entries.size() ? entries.at(index) : nullptr;
}

int HostsManager::getEntryByName(const QString &domain)
{
    const QList<platform::ManagedObject *> entries = getEntries();
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i)->value(domainKey) == domain)
            return i;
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
    save(ctx);
}

void HostsManager::setCache(int index, const QString &response)
{
    platform::ManagedObject *host = getEntry(index);
    if (!host)
        return;
    host->setValue(cacheKey, response);
    save(host->managedObjectContext());
}

void HostsManager::deleteEntry(int index)
{
    platform::ManagedObject *host = getEntry(index);
    if (!host)
        return;
    platform::ManagedObjectContext *ctx = host->managedObjectContext();
    ctx->deleteObject(host);
    save(ctx);
}
