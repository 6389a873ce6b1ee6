/*
 * Holds a record's attributes in a map from name to stored text; reads come straight from the map,
 * while writes go through the owning context when there is one and straight into the map
 * otherwise.
 */
#include "platform/ManagedObject.h"

#include "platform/ManagedObjectContext.h"

namespace platform {

ManagedObject::ManagedObject(const QString &entityName, const Values &values)
    : m_entityName(entityName), m_values(values)
{
}

std::optional<QString> ManagedObject::value(const QString &attribute) const
{
    const auto it = m_values.constFind(attribute);
    if (it == m_values.constEnd())
        return std::nullopt;
    return it->text();
}

std::optional<StoredText> ManagedObject::storedValue(const QString &attribute) const
{
    const auto it = m_values.constFind(attribute);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

void ManagedObject::setValue(const QString &attribute, const std::optional<QString> &value)
{
    if (m_context)
        m_context->changeValue(this, attribute, value);
    else
        setPrimitiveValue(attribute, value);
}

void ManagedObject::setPrimitiveValue(const QString &attribute, const std::optional<StoredText> &value)
{
    // Nothing removes the entry, so the attribute then reads as absent rather than empty.
    if (value)
        m_values.insert(attribute, *value);
    else
        m_values.remove(attribute);
}

} // namespace platform
