/*
 * Uses a mutex-guarded list of name, observer and handler entries in one process-wide instance.
 * post copies the matching entries under the lock and then calls each handler outside it.
 */
#include "platform/NotificationCenter.h"

namespace platform {

NotificationCenter &NotificationCenter::defaultCenter()
{
    // A function-local static is built once, on first use, even when threads race to reach it.
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const QString &name, QObject *observer, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_observers.append(Observer{name, observer, std::move(handler)});
}

void NotificationCenter::removeObserver(QObject *observer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Drops every entry for that observer, whatever name it was registered under.
    m_observers.removeIf([observer](const Observer &entry) { return entry.observer == observer; });
}

void NotificationCenter::post(const QString &name, const QVariant &object, const QVariantMap &userInfo)
{
    // Handlers run without the lock held, so they may post or observe in turn.
    QList<Observer> targets;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Entries whose observer has been destroyed are pruned here, since their QPointer has
        // become null.
        m_observers.removeIf([](const Observer &entry) { return entry.observer.isNull(); });
        for (const Observer &entry : m_observers) {
            if (entry.name == name)
                targets.append(entry);
        }
    }
    const Notification notification{name, object, userInfo};
    for (const Observer &entry : targets) {
        // Checked again because an earlier handler in the same post may have destroyed this
        // observer.
        if (!entry.observer.isNull())
            entry.handler(notification);
    }
}

} // namespace platform
