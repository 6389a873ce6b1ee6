#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform {

// The text of one attribute. A text read from the store file stays as the
// file's own UTF-8 bytes, shared with the file's buffer rather than copied,
// and is decoded only when someone reads it (once; the result is kept). A save
// writes those bytes back as they came, so a store of long answers opens and
// saves without turning each one into UTF-16 and back. A text the program
// sets is kept as it was given.
//
// Objects live on the main thread only; the decoded text is cached without
// locking.
class StoredText
{
public:
    StoredText() = default;
    StoredText(const QString &text); // NOLINT: a text is a stored text

    // `size` bytes of `source` from `offset` on, which must be valid UTF-8 and
    // hold only characters that a CDATA section carries as they are. When
    // `mayHoldSectionEnd` is false they are known not to hold "]]>".
    static StoredText fromUtf8(const QByteArray &source, qsizetype offset, qsizetype size, bool mayHoldSectionEnd);

    const QString &text() const;
    // The text as UTF-8. A text read from the file gives the file's own bytes
    // without copying them, valid only as long as this object is.
    QByteArray utf8Text() const;

    // The bytes as read from the file, when the text came from there.
    bool hasUtf8() const { return m_hasUtf8; }
    QByteArrayView utf8() const { return QByteArrayView(m_source).sliced(m_offset, m_size); }
    bool mayHoldSectionEnd() const { return m_mayHoldSectionEnd; }

    bool isEmpty() const { return m_hasUtf8 ? m_size == 0 : m_text.isEmpty(); }
    // About how many bytes the text takes in the file (UTF-16 code units for a set text).
    qsizetype utf8SizeHint() const { return m_hasUtf8 ? m_size : m_text.size(); }

private:
    QByteArray m_source;
    qsizetype m_offset = 0;
    qsizetype m_size = 0;
    bool m_hasUtf8 = false;
    bool m_mayHoldSectionEnd = false;
    mutable bool m_decoded = true;
    mutable QString m_text;
};

} // namespace platform
