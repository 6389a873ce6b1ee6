#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The temporary file is the target's name, this marker and this many letters
// or digits. A user may well keep "<file>.backup" beside the file; no one
// names a file of their own with the marker, so only the program's own
// leftovers are taken for such.
const QString temporaryMarker = QStringLiteral(".vantrel-save-");
constexpr int suffixLength = 6;
constexpr char suffixCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

// Writing through a link replaces the file it points to, not the link.
QString resolvedTarget(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

QString temporaryName(const QString &target)
{
    constexpr int choices = int(sizeof suffixCharacters) - 1;
    QString name = target + temporaryMarker;
    for (int i = 0; i < suffixLength; ++i)
        name += QLatin1Char(suffixCharacters[QRandomGenerator::global()->bounded(choices)]);
    return name;
}

// A new, empty temporary file beside `target`, or -1 with errno set. A file
// that replaces another keeps the other's permissions; until it has them no
// one else may read it.
int createTemporaryFile(const QString &target, QString *name)
{
    struct stat existing;
    const bool replaces = ::stat(nativePath(target).constData(), &existing) == 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = temporaryName(target);
        const int fd = ::open(nativePath(*name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              replaces ? 0600 : 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd >= 0 && replaces)
            ::fchmod(fd, existing.st_mode & 0777);
        return fd;
    }
    return -1;
}

bool writeFully(int fd, QByteArrayView bytes)
{
    const char *at = bytes.data();
    for (qsizetype left = bytes.size(); left > 0;) {
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        at += n;
        left -= n;
    }
    return true;
}

// Writes and flushes the file: only bytes that reached the disk may replace
// the good file. A failure leaves errno set.
bool writeAndFlush(int fd, const QList<QByteArrayView> &pieces)
{
    for (const QByteArrayView piece : pieces) {
        if (!writeFully(fd, piece))
            return false;
    }
    return ::fdatasync(fd) == 0;
}

// Writes, flushes and closes the temporary file, then gives it the target's
// name: 0, or the errno of the step that failed.
int writeAndPlace(int fd, const QList<QByteArrayView> &pieces, const QString &temporary, const QString &target)
{
    const bool flushed = writeAndFlush(fd, pieces);
    const int flushError = errno;
    if (::close(fd) != 0 && flushed && errno != EINTR)
        return errno;
    if (!flushed)
        return flushError;
    if (::rename(nativePath(temporary).constData(), nativePath(target).constData()) != 0)
        return errno;
    return 0;
}

// A rename is only durable once the folder that holds the name is synced.
// A folder that cannot be opened for this, or a file system that cannot sync
// folders at all, gives no other way to make it durable and is let be.
bool syncFolder(const QString &folderPath)
{
    const int fd = ::open(nativePath(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const int syncError = errno;
    ::close(fd);
    errno = syncError;
    return synced;
}

} // namespace

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    return writeFileAtomically(path, QList<QByteArrayView>{bytes}, error);
}

// QSaveFile is not used: it ignores a failed flush and renames the unflushed
// file over the good one, and it tells a failed link as "Unknown error".
bool writeFileAtomically(const QString &path, const QList<QByteArrayView> &pieces, QString *error)
{
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = QStringLiteral("Could not write %1: %2").arg(path, reason);
        return false;
    };
    const QString target = resolvedTarget(path);
    if (QFileInfo::exists(target) && !QFileInfo(target).isWritable())
        return fail(QStringLiteral("The file is not writable"));

    QString temporary;
    const int fd = createTemporaryFile(target, &temporary);
    if (fd < 0)
        return fail(qt_error_string(errno));
    if (const int failure = writeAndPlace(fd, pieces, temporary, target)) {
        ::unlink(nativePath(temporary).constData());
        return fail(qt_error_string(failure));
    }
    if (!syncFolder(QFileInfo(target).absolutePath()))
        return fail(qt_error_string(errno));
    return true;
}

void removeLeftoverTemporaryFiles(const QString &path)
{
    const QFileInfo target(resolvedTarget(path));
    QDir folder = target.absoluteDir();
    const QString prefix = target.fileName() + temporaryMarker;
    const auto isSuffixCharacter = [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x80; };
    const QStringList candidates =
        folder.entryList({prefix + QString(suffixLength, QLatin1Char('?'))},
                         QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::CaseSensitive);
    for (const QString &name : candidates) {
        const QStringView suffix = QStringView(name).mid(prefix.size());
        if (name.startsWith(prefix) && std::all_of(suffix.begin(), suffix.end(), isSuffixCharacter))
            folder.remove(name);
    }
}

} // namespace platform
