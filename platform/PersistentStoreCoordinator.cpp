#include "platform/PersistentStoreCoordinator.h"

#include "platform/AtomicFile.h"

#include "platform/XmlStoreFormat.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// The whole of the store file, or nothing with `reason` set. Only a regular
// file is read: opening a named pipe would wait for a writer for ever, and a
// device may never end. The file is opened without waiting and checked before
// anything is read.
std::optional<QByteArray> readRegularFile(const QString &path, QString *reason)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *reason = qt_error_string(errno);
        return std::nullopt;
    }
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        *reason = QStringLiteral("It is not a regular file");
        return std::nullopt;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *reason = file.errorString();
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *reason = file.errorString();
        return std::nullopt;
    }
    return bytes;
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
        QString reason;
        const std::optional<QByteArray> bytes = readRegularFile(filePath, &reason);
        auto read = bytes ? XmlStoreFormat::read(m_model, *bytes, &reason) : std::nullopt;
        if (!read) {
            setError(error, QStringLiteral("Could not read %1: %2").arg(filePath, reason));
            return false;
        }
        objects = std::move(*read);
    }
    // The store is known good and this process its only writer (a second
    // launch hands over to the first): what earlier saves left is no save's
    // work in progress.
    removeLeftoverTemporaryFiles(filePath);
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
