#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class ManagedObject;
class PersistentStoreCoordinator;

// The in-memory working copy of the store, for the main thread only. It starts
// with the coordinator's records; inserts, deletes and attribute changes stay
// here, recorded for undo, until save() writes every record through the
// coordinator.
class ManagedObjectContext : public QObject
{
    Q_OBJECT
public:
    explicit ManagedObjectContext(PersistentStoreCoordinator *coordinator, QObject *parent = nullptr);
    ~ManagedObjectContext() override;

    PersistentStoreCoordinator *persistentStoreCoordinator() const { return m_coordinator; }

    // A new record of that entity with no attributes; nullptr when the model
    // has no such entity.
    ManagedObject *insertNewObject(const QString &entityName);
    // Removes a record of this context; it stays readable for undo.
    void deleteObject(ManagedObject *object);

    // Every record of the entity, in no particular order.
    QList<ManagedObject *> fetch(const QString &entityName) const;
    int count(const QString &entityName) const;

    // Grows with every change that could alter which records there are or
    // the value of that attribute in any of them (undo and redo included),
    // so that a caller can tell when something it derived from them is stale.
    quint64 generation(const QString &attribute) const
    {
        return m_membershipGeneration + m_attributeGenerations.value(attribute);
    }

    bool hasChanges() const { return m_hasChanges; }
    // Nothing edits records outside the context, so there is never anything
    // to finish; kept so that callers ask before saving, as they must.
    bool commitEditing() { return true; }
    // Writes every record. On failure the changes stay pending and `error`
    // says why.
    bool save(QString *error);

    // Changes are grouped into one undo step per turn of the event loop;
    // processPendingChanges() closes the current group at once.
    QUndoStack *undoManager() { return &m_undoManager; }
    void processPendingChanges();
    // Runs changes that the program makes on its own, not the user's edits:
    // they are kept and saved like any other change, but never enter the
    // undo stack, so an undo neither takes them back nor loses its redo
    // steps to them.
    void performWithoutUndo(const std::function<void()> &changes);

private:
    friend class ManagedObject;
    void changeValue(ManagedObject *object, const QString &attribute, const std::optional<QString> &value);
    void setDeleted(ManagedObject *object, bool deleted);
    void record(QUndoCommand *command);

    PersistentStoreCoordinator *m_coordinator;
    std::vector<std::unique_ptr<ManagedObject>> m_objects;
    QUndoStack m_undoManager;
    QHash<QString, quint64> m_attributeGenerations;
    quint64 m_membershipGeneration = 0;
    bool m_hasChanges = false;
    bool m_groupOpen = false;
    int m_undoDisabled = 0;
};

} // namespace platform
