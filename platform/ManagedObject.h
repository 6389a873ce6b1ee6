#pragma once

#include "platform/StoredText.h"

#include <QMap>
#include <QString>
#include <optional>

namespace platform {

class ManagedObjectContext;

// One record of the store: an entity name and its text attributes. An
// attribute that was never set is absent, which is not the same as empty.
// Objects belong to their context, which keeps them alive until it is
// destroyed (also after a delete, so that the delete can be undone).
class ManagedObject
{
public:
    using Values = QMap<QString, StoredText>;

    explicit ManagedObject(const QString &entityName, const Values &values = {});

    const QString &entityName() const { return m_entityName; }
    const Values &values() const { return m_values; }

    // The attribute's text, or nothing when it is absent.
    std::optional<QString> value(const QString &attribute) const;

    // Sets the attribute, or makes it absent when given nothing. Through the
    // owning context, which marks itself changed and records the change for undo.
    void setValue(const QString &attribute, const std::optional<QString> &value);

    // The attribute as kept, without decoding it; nothing when it is absent.
    std::optional<StoredText> storedValue(const QString &attribute) const;

    ManagedObjectContext *managedObjectContext() const { return m_context; }
    bool isDeleted() const { return m_deleted; }

private:
    friend class ManagedObjectContext;
    void setPrimitiveValue(const QString &attribute, const std::optional<StoredText> &value);

    QString m_entityName;
    Values m_values;
    ManagedObjectContext *m_context = nullptr;
    bool m_deleted = false;
};

} // namespace platform
