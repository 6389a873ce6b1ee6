#pragma once

#include "platform/ManagedObject.h"
#include "platform/ManagedObjectModel.h"

#include <QString>
#include <vector>

namespace platform {

// Ties the model to the one XML store file (format: XmlStoreFormat.h). It
// keeps the records as last read from or written to the file; contexts start
// from them and save through it.
class PersistentStoreCoordinator
{
public:
    explicit PersistentStoreCoordinator(const ManagedObjectModel &model);

    const ManagedObjectModel &managedObjectModel() const { return m_model; }

    // Reads the store file; when there is none yet, writes an empty store
    // there. A file that cannot be read, or anything but a regular file, is
    // an error and is left untouched. Once the store is read, temporary files
    // that a killed save left beside it are removed.
    bool addXmlStore(const QString &filePath, QString *error);
    // Empty until a store has been added.
    const QString &storeFilePath() const { return m_filePath; }

    const std::vector<ManagedObject> &objects() const { return m_objects; }

    // Replaces the file with these records, atomically: on any failure the
    // previous file stays as it was and `error` says why.
    bool save(const std::vector<const ManagedObject *> &objects, QString *error);

private:
    bool writeFile(const QString &filePath, const std::vector<const ManagedObject *> &objects,
                   QString *error) const;

    ManagedObjectModel m_model;
    QString m_filePath;
    std::vector<ManagedObject> m_objects;
};

} // namespace platform
