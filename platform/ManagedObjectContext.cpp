/*
 * Keeps the working copy as owned ManagedObject instances and sends every insert, delete and
 * attribute change through a ChangeCommand, so doing, undoing and redoing share one code path.
 * record() runs a command at once while performWithoutUndo is active; otherwise it pushes it into
 * a QUndoStack macro that stays open until the event loop next runs processPendingChanges.
 * Deleting only sets a flag, so fetch, count and save skip flagged records. save hands the live
 * records to the coordinator and clears m_hasChanges only when that write succeeds.
 */
#include "platform/ManagedObjectContext.h"

#include "platform/ManagedObject.h"
#include "platform/ManagedObjectModel.h"
#include "platform/PersistentStoreCoordinator.h"

#include <QMetaObject>
#include <QUndoCommand>
#include <functional>

namespace platform {

namespace {

// One reversible change; both directions are given as functions.
class ChangeCommand : public QUndoCommand
{
public:
    // Each direction is kept as a closure that captures what it needs, so the command holds no
    // further state of its own.
    ChangeCommand(std::function<void()> redo, std::function<void()> undo)
        : m_redo(std::move(redo)), m_undo(std::move(undo))
    {
    }
    void redo() override { m_redo(); }
    void undo() override { m_undo(); }

private:
    // Both closures must work in any order and any number of times, since the stack may undo and
    // redo the same command repeatedly.
    std::function<void()> m_redo;
    std::function<void()> m_undo;
};

} // namespace

ManagedObjectContext::ManagedObjectContext(PersistentStoreCoordinator *coordinator, QObject *parent)
    : QObject(parent), m_coordinator(coordinator)
{
    // Each stored record is copied into a fresh object that this context owns; the coordinator's
    // own list is never edited here.
    for (const ManagedObject &stored : m_coordinator->objects()) {
        m_objects.push_back(std::make_unique<ManagedObject>(stored.entityName(), stored.values()));
        // Marks the copy as belonging to this context, which deleteObject checks before it acts.
        m_objects.back()->m_context = this;
    }
}

ManagedObjectContext::~ManagedObjectContext() = default;

ManagedObject *ManagedObjectContext::insertNewObject(const QString &entityName)
{
    // An unknown entity creates nothing and records no undo step.
    if (!m_coordinator->managedObjectModel().hasEntity(entityName))
        return nullptr;
    m_objects.push_back(std::make_unique<ManagedObject>(entityName));
    ManagedObject *object = m_objects.back().get();
    object->m_context = this;
    // Born deleted so that the recorded insert is what brings it in.
    object->m_deleted = true;
    // Recording the change from deleted to live lets an undo hide the new object again and a redo
    // bring it back. The object stays in m_objects either way.
    setDeleted(object, false);
    return object;
}

void ManagedObjectContext::deleteObject(ManagedObject *object)
{
    // A null object, one from another context, or one already deleted records nothing, so a second
    // delete adds no extra undo step.
    if (object && object->m_context == this && !object->m_deleted)
        setDeleted(object, true);
}

QList<ManagedObject *> ManagedObjectContext::fetch(const QString &entityName) const
{
    QList<ManagedObject *> result;
    for (const auto &object : m_objects) {
        // Records are scanned in m_objects order, so fetch costs time in proportion to every
        // record ever held, deleted ones included.
        if (!object->m_deleted && object->entityName() == entityName)
            result.append(object.get());
    }
    return result;
}

int ManagedObjectContext::count(const QString &entityName) const
{
    // Builds the whole list only to take its size.
    return int(fetch(entityName).size());
}

bool ManagedObjectContext::save(QString *error)
{
    // With nothing pending, nothing is written.
    if (!m_hasChanges)
        return true;
    std::vector<const ManagedObject *> live;
    for (const auto &object : m_objects) {
        if (!object->m_deleted)
            live.push_back(object.get());
    }
    // On failure m_hasChanges stays true, so the next save tries again with the same records.
    if (!m_coordinator->save(live, error))
        return false;
    m_hasChanges = false;
    return true;
}

void ManagedObjectContext::processPendingChanges()
{
    // A queued call that arrives after an explicit close finds no open group and returns.
    if (!m_groupOpen)
        return;
    m_groupOpen = false;
    m_undoManager.endMacro();
}

void ManagedObjectContext::performWithoutUndo(const std::function<void()> &changes)
{
    // A counter rather than a flag, so nested calls only re-enable undo when the outermost one
    // ends.
    ++m_undoDisabled;
    changes();
    --m_undoDisabled;
}

void ManagedObjectContext::changeValue(ManagedObject *object, const QString &attribute,
                                       const std::optional<QString> &value)
{
    // An unknown attribute is refused before anything is recorded, so no undo step is created for
    // it.
    if (!m_coordinator->managedObjectModel().hasAttribute(object->entityName(), attribute)) {
        qWarning("ManagedObjectContext: entity %s has no attribute %s", qPrintable(object->entityName()),
                 qPrintable(attribute));
        return;
    }
    // Kept as stored, so that an undo puts back the very bytes read from the file.
    const std::optional<StoredText> old = object->storedValue(attribute);
    // An empty optional clears the attribute, and undoing puts back the old value, which may
    // itself be empty.
    const std::optional<StoredText> now = value ? std::optional<StoredText>(*value) : std::nullopt;
    // Captures the raw object pointer. Nothing here ever erases from m_objects, so the pointer
    // still holds when the command is undone long after a delete.
    auto apply = [this, object, attribute](const std::optional<StoredText> &v) {
        object->setPrimitiveValue(attribute, v);
        // Applying, undoing and redoing each bump the counter. For example, setting "name" and
        // then undoing raises generation("name") by 2.
        ++m_attributeGenerations[attribute];
        m_hasChanges = true;
    };
    record(new ChangeCommand([apply, now] { apply(now); }, [apply, old] { apply(old); }));
}

void ManagedObjectContext::setDeleted(ManagedObject *object, bool deleted)
{
    auto apply = [this, object](bool d) {
        object->m_deleted = d;
        ++m_membershipGeneration;
        m_hasChanges = true;
    };
    // Undo applies the opposite flag. Every call bumps m_membershipGeneration, which every
    // attribute's generation() includes.
    record(new ChangeCommand([apply, deleted] { apply(deleted); }, [apply, deleted] { apply(!deleted); }));
}

void ManagedObjectContext::record(QUndoCommand *command)
{
    // The command runs once and is discarded, but its apply step still sets m_hasChanges, so the
    // change is saved.
    if (m_undoDisabled > 0) {
        command->redo();
        delete command;
        return;
    }
    // The first change in a turn of the event loop opens a macro. The queued call to
    // processPendingChanges closes it when control returns to the loop, so every change made
    // before then becomes one undo step.
    if (!m_groupOpen) {
        m_groupOpen = true;
        m_undoManager.beginMacro(QString());
        QMetaObject::invokeMethod(this, &ManagedObjectContext::processPendingChanges, Qt::QueuedConnection);
    }
    // push() applies the change by running the command's redo().
    m_undoManager.push(command);
}

} // namespace platform
