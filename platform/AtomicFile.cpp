#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// A rename is only durable once the folder that holds the name is synced.
void syncFolder(const QString &folderPath)
{
    const int fd = ::open(QFile::encodeName(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// QSaveFile commits whatever reached the disk, and a buffered write reports
// success before the bytes are written, so a short write (a full disk, a
// file size limit) would slip through and a truncated file replace the good
// one. The file is therefore unbuffered and every byte is accounted for.
bool writeFully(QSaveFile &file, QByteArrayView bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

bool writeFully(QSaveFile &file, const QList<QByteArrayView> &pieces)
{
    for (const QByteArrayView piece : pieces) {
        if (!writeFully(file, piece))
            return false;
    }
    return true;
}

} // namespace

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    return writeFileAtomically(path, QList<QByteArrayView>{bytes}, error);
}

bool writeFileAtomically(const QString &path, const QList<QByteArrayView> &pieces, QString *error)
{
    QSaveFile file(path);
    const auto fail = [&] {
        if (error)
            *error = QStringLiteral("Could not write %1: %2").arg(path, file.errorString());
        return false;
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail();
    if (!writeFully(file, pieces)) {
        fail();
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return fail();
    syncFolder(QFileInfo(path).absolutePath());
    return true;
}

} // namespace platform
