/*
 * Holds an attribute's text either as a QString or as a slice of a shared UTF-8 buffer; fromUtf8
 * records the slice and marks it undecoded, text() decodes it on first call and caches the
 * QString, and utf8Text() hands back the slice without copying.
 */
#include "platform/StoredText.h"

#include <QStringDecoder>

namespace platform {

StoredText::StoredText(const QString &text) : m_text(text) {}

StoredText StoredText::fromUtf8(const QByteArray &source, qsizetype offset, qsizetype size, bool mayHoldSectionEnd)
{
    StoredText stored;
    stored.m_source = source;
    stored.m_offset = offset;
    stored.m_size = size;
    stored.m_hasUtf8 = true;
    stored.m_mayHoldSectionEnd = mayHoldSectionEnd;
    stored.m_decoded = false;
    return stored;
}

const QString &StoredText::text() const
{
    if (!m_decoded) {
        // A byte order mark at the start is part of the text, not a marker.
        QStringDecoder decoder(QStringDecoder::Utf8,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        const QByteArrayView bytes = utf8();
        QString text(decoder.requiredSpace(bytes.size()), Qt::Uninitialized);
        const QChar *end = decoder.appendToBuffer(text.data(), bytes);
        text.truncate(end - text.constData());
        // An empty decode becomes an empty but non-null string, so a text read from the file never
        // comes back null.
        m_text = text.isEmpty() ? QString(QLatin1String("")) : text;
        m_decoded = true;
    }
    return m_text;
}

QByteArray StoredText::utf8Text() const
{
    if (!m_hasUtf8)
        return m_text.toUtf8();
    return QByteArray::fromRawData(m_source.constData() + m_offset, m_size);
}

} // namespace platform
