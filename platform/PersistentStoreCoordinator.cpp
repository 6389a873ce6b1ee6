#include "platform/PersistentStoreCoordinator.h"

#include "platform/AtomicFile.h"

#include "platform/XmlStoreFormat.h"

#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

PersistentStoreCoordinator::PersistentStoreCoordinator(const ManagedObjectModel &model) : m_model(model) {}

bool PersistentStoreCoordinator::addXmlStore(const QString &filePath, QString *error)
{
    std::vector<ManagedObject> objects;
    if (!QFileInfo::exists(filePath)) {
        if (!writeFile(filePath, {}, error))
            return false;
    } else {
        QFile file(filePath);
        if (!file.open(QIODevice::ReadOnly)) {
            setError(error, QStringLiteral("Could not read %1: %2").arg(filePath, file.errorString()));
            return false;
        }
        QString formatError;
        auto read = XmlStoreFormat::read(m_model, file.readAll(), &formatError);
        if (!read) {
            setError(error, QStringLiteral("Could not read %1: %2").arg(filePath, formatError));
            return false;
        }
        objects = std::move(*read);
    }
    m_filePath = filePath;
    m_objects = std::move(objects);
    return true;
}

bool PersistentStoreCoordinator::save(const std::vector<const ManagedObject *> &objects, QString *error)
{
    if (m_filePath.isEmpty()) {
        setError(error, QStringLiteral("No store has been added"));
        return false;
    }
    if (!writeFile(m_filePath, objects, error))
        return false;
    m_objects.clear();
    for (const ManagedObject *object : objects)
        m_objects.emplace_back(object->entityName(), object->values());
    return true;
}

bool PersistentStoreCoordinator::writeFile(const QString &filePath,
                                           const std::vector<const ManagedObject *> &objects,
                                           QString *error) const
{
    const GatheredBytes bytes = XmlStoreFormat::writePieces(m_model, objects);
    return writeFileAtomically(filePath, bytes.pieces(), error);
}

} // namespace platform
