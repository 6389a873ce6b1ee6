#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <vector>

namespace platform {

// Bytes to be written in order without first copying them all into one
// buffer: small pieces are copied into a buffer of their own, large ones are
// referred to where they already are. A file of long texts can then be written
// straight from the texts, with no second copy of it in memory.
class GatheredBytes
{
public:
    // Pieces at least this long are referred to rather than copied.
    static constexpr qsizetype shareFrom = 4096;

    // Room for the bytes that will be copied.
    void reserve(qsizetype size) { m_copied.reserve(size); }

    void append(QByteArrayView bytes) { m_copied.append(bytes); }
    // `bytes` must stay alive and unchanged until the pieces are written.
    void appendShared(QByteArrayView bytes);

    // The buffer of copied bytes, to append to directly; call grew() after.
    QByteArray &buffer() { return m_copied; }

    qsizetype size() const { return m_copied.size() + m_sharedSize; }
    // The bytes in order, as few pieces as there can be.
    QList<QByteArrayView> pieces() const;
    QByteArray joined() const;

private:
    // A run of the copied buffer (`data` null, since the buffer may still
    // move) or a shared piece.
    struct Piece
    {
        const char *data;
        qsizetype offset;
        qsizetype size;
    };

    QByteArray m_copied;
    std::vector<Piece> m_pieces;
    qsizetype m_copiedUntil = 0;
    qsizetype m_sharedSize = 0;
};

} // namespace platform
