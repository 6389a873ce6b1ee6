/*
 * Keeps bytes in order as runs of one growing copy buffer plus shared pieces held by pointer; runs
 * are turned into views only in pieces(), so the buffer may still reallocate until then.
 */
#include "platform/GatheredBytes.h"

namespace platform {

void GatheredBytes::appendShared(QByteArrayView bytes)
{
    if (bytes.size() < shareFrom) {
        append(bytes);
        return;
    }
    // Closes the copied bytes added since the last shared piece, including any appended straight
    // to buffer(), as a run known only by its offset.
    if (m_copied.size() > m_copiedUntil)
        m_pieces.push_back({nullptr, m_copiedUntil, m_copied.size() - m_copiedUntil});
    m_copiedUntil = m_copied.size();
    m_pieces.push_back({bytes.data(), 0, bytes.size()});
    m_sharedSize += bytes.size();
}

QList<QByteArrayView> GatheredBytes::pieces() const
{
    QList<QByteArrayView> result;
    result.reserve(qsizetype(m_pieces.size()) + 1);
    for (const Piece &piece : m_pieces) {
        if (piece.data)
            result.append(QByteArrayView(piece.data, piece.size));
        else
            result.append(QByteArrayView(m_copied).sliced(piece.offset, piece.size));
    }
    // Copied bytes after the last shared piece form one final run.
    if (m_copied.size() > m_copiedUntil)
        result.append(QByteArrayView(m_copied).sliced(m_copiedUntil));
    return result;
}

QByteArray GatheredBytes::joined() const
{
    QByteArray bytes;
    bytes.reserve(size());
    for (const QByteArrayView piece : pieces())
        bytes.append(piece);
    return bytes;
}

} // namespace platform
