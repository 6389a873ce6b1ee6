#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace platform {

// Writes `bytes` to `path` whole or not at all: a temporary file beside the
// target is written, flushed and renamed over it, and the folder is synced so
// the rename survives a power loss. On any failure (a full disk, a file size
// limit, no permission, a flush that fails) the previous file stays as it was
// and `error` says why. Only a failed sync of the folder comes after the new
// file has replaced the old one; it fails the write all the same, since the
// new name may not survive a crash.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);
// The same for bytes given in pieces, written one after the other.
bool writeFileAtomically(const QString &path, const QList<QByteArrayView> &pieces, QString *error = nullptr);

// Removes the temporary files that writes to `path` left behind when the
// process was killed before the rename: only regular files named as those are
// named, beside it. Call it only while no write to `path` can be under way.
void removeLeftoverTemporaryFiles(const QString &path);

} // namespace platform
