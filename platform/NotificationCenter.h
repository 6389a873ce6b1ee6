#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <mutex>

namespace platform {

struct Notification
{
    QString name;
    QVariant object;   // what the poster passed as the object
    QVariantMap userInfo;
};

// Post and observe by name. Delivery is synchronous, on the posting thread,
// to every observer in registration order; an observer that has been
// destroyed is skipped and forgotten.
class NotificationCenter
{
public:
    using Handler = std::function<void(const Notification &)>;

    static NotificationCenter &defaultCenter();

    void addObserver(const QString &name, QObject *observer, Handler handler);
    void removeObserver(QObject *observer);
    void post(const QString &name, const QVariant &object = {}, const QVariantMap &userInfo = {});

private:
    struct Observer
    {
        QString name;
        QPointer<QObject> observer;
        Handler handler;
    };

    std::mutex m_mutex;
    QList<Observer> m_observers;
};

} // namespace platform
