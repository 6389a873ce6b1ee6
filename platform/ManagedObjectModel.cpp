/*
 * Checks entities and attributes against a fixed map from entity name to attribute names, copied
 * in when the model is built.
 */
#include "platform/ManagedObjectModel.h"

namespace platform {

ManagedObjectModel::ManagedObjectModel(const QString &name,
                                       const QMap<QString, QStringList> &attributesByEntity)
    : m_name(name), m_attributesByEntity(attributesByEntity)
{
}

bool ManagedObjectModel::hasEntity(const QString &entity) const
{
    return m_attributesByEntity.contains(entity);
}

bool ManagedObjectModel::hasAttribute(const QString &entity, const QString &attribute) const
{
    // value() yields an empty list for an unknown entity, so every attribute of it reads as
    // absent.
    return m_attributesByEntity.value(entity).contains(attribute);
}

} // namespace platform
