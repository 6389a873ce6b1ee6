#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace platform {

// The shape of the stored data: named entities, each with a set of optional
// text attributes. The store refuses files and changes that do not fit it.
class ManagedObjectModel
{
public:
    ManagedObjectModel(const QString &name, const QMap<QString, QStringList> &attributesByEntity);

    const QString &name() const { return m_name; }
    bool hasEntity(const QString &entity) const;
    bool hasAttribute(const QString &entity, const QString &attribute) const;

private:
    QString m_name;
    QMap<QString, QStringList> m_attributesByEntity;
};

} // namespace platform
