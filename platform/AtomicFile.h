#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace platform {

// Writes `bytes` to `path` whole or not at all: a temporary file beside the
// target is written, synced and renamed over it, and the folder is synced so
// the rename survives a power loss. On any failure (a full disk, a file size
// limit, no permission) the previous file stays as it was and `error` says
// why.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);
// The same for bytes given in pieces, written one after the other.
bool writeFileAtomically(const QString &path, const QList<QByteArrayView> &pieces, QString *error = nullptr);

} // namespace platform
