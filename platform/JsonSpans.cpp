/*
 * Locates values in a JSON text by byte position without building its tree, checks whether a
 * stretch of text is plain JSON, and reads single spans through Qt's reader. Scanner only delimits
 * values: it matches quotes and balances brackets, and is strict only about the punctuation of the
 * objects on the path and of the array found. PlainChecker walks a value completely, counting
 * container depth, and answers false for anything it cannot vouch for. readJsonSpan wraps a span
 * in as many brackets as it sat deep, so that Qt's nesting limit applies as in the whole text;
 * keyEquals also uses it to decode escaped keys.
 */
#include "platform/JsonSpans.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <cctype>
#include <cstring>

namespace platform {

namespace {

// The four whitespace bytes JSON allows between tokens; both walkers use this one test.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Walks the structure of a JSON text: strings, brackets and the punctuation
// between members and elements. Positions past the end read as '\0', which
// no rule accepts.
class Scanner
{
  public:
    explicit Scanner(QByteArrayView bytes) : m_bytes(bytes) {}

    char at(qsizetype pos) const { return pos < m_bytes.size() ? m_bytes[pos] : '\0'; }

    qsizetype skipSpace(qsizetype pos) const
    {
        while (pos < m_bytes.size() && isSpace(m_bytes[pos]))
            ++pos;
        return pos;
    }

    // Just past the closing quote of the string opening at `pos`; -1 when it
    // never closes. A quote ends the string unless an odd run of
    // backslashes stands before it.
    qsizetype stringEnd(qsizetype pos) const
    {
        const char *data = m_bytes.data();
        qsizetype from = pos + 1;
        for (;;) {
            // When the opening quote is the last byte, the length searched is zero and the string
            // reads as unclosed.
            const void *found = std::memchr(data + from, '"', size_t(m_bytes.size() - from));
            if (!found)
                return -1;
            const qsizetype quote = static_cast<const char *>(found) - data;
            qsizetype backslashes = 0;
            // The count never steps back past the opening quote. For "a\\" two backslashes stand
            // before the second quote, an even count, so the string ends there; for "a\"b" one
            // does, and the search goes on from just past it.
            while (quote - backslashes - 1 > pos && data[quote - backslashes - 1] == '\\')
                ++backslashes;
            if (backslashes % 2 == 0)
                return quote + 1;
            from = quote + 1;
        }
    }

    // Just past the value starting at `pos`; -1 when there is none or it
    // never ends. Containers end at the bracket that balances the first.
    qsizetype valueEnd(qsizetype pos) const
    {
        const char first = at(pos);
        if (first == '"')
            return stringEnd(pos);
        if (first == '{' || first == '[')
            return containerEnd(pos);
        // Anything else is taken as a scalar and runs, unchecked, to the next space, comma or
        // closing bracket; at one of those or at the end its length is zero and there is no value.
        qsizetype end = pos;
        while (end < m_bytes.size() && !isSpace(m_bytes[end]) && !endsScalar(m_bytes[end]))
            ++end;
        return end > pos ? end : -1;
    }

    // The members of the object opening at `open`: where it ends (-1 when
    // its punctuation does not hold up) and the value of the last member
    // named `key`, if any.
    struct Members
    {
        qsizetype end = -1;
        std::optional<JsonSpan> last;
    };
    Members members(qsizetype open, const QString &key) const
    {
        Members members;
        qsizetype pos = skipSpace(open + 1);
        if (at(pos) == '}') {
            members.end = pos + 1;
            return members;
        }
        for (;;) {
            // Every return before a closing brace leaves end at -1, which the caller takes as a
            // text not well formed.
            if (at(pos) != '"')
                return members;
            const qsizetype keyEnd = stringEnd(pos);
            if (keyEnd < 0)
                return members;
            // Matched before moving on, since pos is reused for the value; a later member of the
            // same name overwrites last.
            const bool matches = keyEquals(JsonSpan{pos, keyEnd - pos}, key);
            pos = skipSpace(keyEnd);
            if (at(pos) != ':')
                return members;
            pos = skipSpace(pos + 1);
            const qsizetype valueStop = valueEnd(pos);
            if (valueStop < 0)
                return members;
            if (matches)
                members.last = JsonSpan{pos, valueStop - pos};
            pos = skipSpace(valueStop);
            if (at(pos) == '}') {
                members.end = pos + 1;
                return members;
            }
            if (at(pos) != ',')
                return members;
            pos = skipSpace(pos + 1);
        }
    }

    // The elements of the array at `array`, with strict punctuation between
    // them; nothing when it is not well formed.
    std::optional<QList<JsonSpan>> elements(JsonSpan array) const
    {
        const qsizetype end = array.offset + array.size;
        QList<JsonSpan> spans;
        // A closing bracket must be the span's last byte, so "[]" gives an empty list and the
        // elements fill the span exactly.
        qsizetype pos = skipSpace(array.offset + 1);
        if (at(pos) == ']')
            return pos + 1 == end ? std::optional(spans) : std::nullopt;
        for (;;) {
            const qsizetype valueStop = valueEnd(pos);
            if (valueStop < 0)
                return std::nullopt;
            // Element spans start and end on the value itself, without the space around it.
            spans.append(JsonSpan{pos, valueStop - pos});
            pos = skipSpace(valueStop);
            if (at(pos) == ']')
                return pos + 1 == end ? std::optional(spans) : std::nullopt;
            if (at(pos) != ',')
                return std::nullopt;
            pos = skipSpace(pos + 1);
        }
    }

  private:
    static bool endsScalar(char c) { return c == ',' || c == ']' || c == '}'; }

    qsizetype containerEnd(qsizetype pos) const
    {
        // Both bracket kinds count towards one depth without being paired, and strings are skipped
        // whole, so in {"a":"}"} the quoted brace is passed over and the object ends at the last
        // byte.
        qsizetype depth = 0;
        for (qsizetype i = pos; i < m_bytes.size(); ++i) {
            const char c = m_bytes[i];
            if (c == '"') {
                i = stringEnd(i);
                if (i < 0)
                    return -1;
                // stringEnd lands just past the closing quote; stepping back one lets the loop's
                // increment arrive there.
                --i;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if ((c == '}' || c == ']') && --depth == 0) {
                return i + 1;
            }
        }
        return -1;
    }

    // Compares the key text; one written with escapes is decoded first.
    bool keyEquals(JsonSpan quoted, const QString &key) const
    {
        // The slice drops the two quotes. Without a backslash the bytes are compared with the
        // key's UTF-8 form; with one, the quoted key is read as a one-element array so escapes
        // decode before comparing.
        const QByteArrayView inner = m_bytes.sliced(quoted.offset + 1, quoted.size - 2);
        if (!inner.contains('\\'))
            return inner == key.toUtf8();
        // A key the reader refuses matches nothing.
        const std::optional<QJsonValue> decoded = readJsonSpan(m_bytes, quoted);
        return decoded && decoded->toString() == key;
    }

    QByteArrayView m_bytes;
};

// Checks the plain JSON that any reader takes, and calls anything else in
// doubt: numbers with exponents or very many digits (which may not fit a
// double), control characters, byte sequences that are not well-formed UTF-8
// and nesting near the reader's limit.
class PlainChecker
{
  public:
    explicit PlainChecker(QByteArrayView bytes) : m_pos(bytes.data()), m_end(bytes.data() + bytes.size()) {}

    bool value(int depth)
    {
        // Containers add one to the depth they are checked at; any other first character falls to
        // number(), which refuses what cannot start a number.
        switch (peek()) {
        case '{':
            return object(depth + 1);
        case '[':
            return array(depth + 1);
        case '"':
            return string();
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        default:
            return number();
        }
    }

    bool atEnd() const { return m_pos == m_end; }

  private:
    // Deeper containers count as in doubt: with depth 511 passed in, an object is checked at 512
    // and passes, one nested inside it at 513 fails.
    static constexpr int MaxDepth = 512;
    static constexpr qsizetype MaxNumberLength = 100;

    char peek() const { return m_pos < m_end ? *m_pos : '\0'; }
    void skipSpace()
    {
        while (m_pos < m_end && isSpace(*m_pos))
            ++m_pos;
    }
    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }

    bool object(int depth)
    {
        // Steps over the opening brace that value() has already seen.
        ++m_pos;
        skipSpace();
        if (take('}'))
            return depth <= MaxDepth;
        if (depth > MaxDepth)
            return false;
        for (;;) {
            // Keys are checked as strings, escapes and UTF-8 included.
            if (peek() != '"' || !string())
                return false;
            skipSpace();
            if (!take(':'))
                return false;
            skipSpace();
            if (!value(depth))
                return false;
            skipSpace();
            if (take('}'))
                return true;
            if (!take(','))
                return false;
            skipSpace();
        }
    }

    bool array(int depth)
    {
        ++m_pos;
        skipSpace();
        if (take(']'))
            return depth <= MaxDepth;
        if (depth > MaxDepth)
            return false;
        for (;;) {
            if (!value(depth))
                return false;
            skipSpace();
            if (take(']'))
                return true;
            if (!take(','))
                return false;
            skipSpace();
        }
    }

    bool string()
    {
        ++m_pos;
        while (m_pos < m_end) {
            const auto c = static_cast<unsigned char>(*m_pos);
            if (c == '"') {
                ++m_pos;
                return true;
            }
            if (c == '\\') {
                if (!escape())
                    return false;
            } else if (c < 0x20) {
                return false;
            } else if (c < 0x80) {
                ++m_pos;
            } else if (!utf8Character()) {
                return false;
            }
        }
        return false;
    }

    bool escape()
    {
        ++m_pos;
        if (m_pos == m_end)
            return false;
        const char c = *m_pos++;
        if (c == '"' || c == '\\' || c == '/' || c == 'b' || c == 'f' || c == 'n' || c == 'r' || c == 't')
            return true;
        // The length test keeps the hex loop inside the text.
        if (c != 'u' || m_end - m_pos < 4)
            return false;
        for (int i = 0; i < 4; ++i, ++m_pos) {
            if (!std::isxdigit(static_cast<unsigned char>(*m_pos)))
                return false;
        }
        return true;
    }

    // One well-formed UTF-8 sequence of two to four bytes: no overlong
    // forms, no surrogates, nothing past U+10FFFF.
    bool utf8Character()
    {
        const auto lead = static_cast<unsigned char>(*m_pos);
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // E2 82 AC passes: the lead lies in E0..EF, giving three bytes, and both following bytes
        // lie in 80..BF; only the second byte's range narrows for the edge leads.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (m_end - m_pos < length)
            return false;
        for (int i = 1; i < length; ++i) {
            const auto c = static_cast<unsigned char>(m_pos[i]);
            if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF))
                return false;
        }
        m_pos += length;
        return true;
    }

    bool literal(const char *word)
    {
        const qsizetype length = qsizetype(std::strlen(word));
        // Only the word is compared; trailing letters, as in truex, are left for the following
        // punctuation or end check to refuse.
        if (m_end - m_pos < length || std::memcmp(m_pos, word, size_t(length)) != 0)
            return false;
        m_pos += length;
        return true;
    }

    bool number()
    {
        const char *start = m_pos;
        take('-');
        // A leading zero takes no more digits, so in "01" the 1 is left over and the next
        // punctuation check fails.
        if (!take('0')) {
            if (!digits())
                return false;
        }
        if (take('.') && !digits())
            return false;
        // "-0.5" is four characters and passes; an exponent or more than 100 characters makes the
        // number in doubt.
        return m_pos - start <= MaxNumberLength && peek() != 'e' && peek() != 'E';
    }

    bool digits()
    {
        const char *start = m_pos;
        while (m_pos < m_end && *m_pos >= '0' && *m_pos <= '9')
            ++m_pos;
        return m_pos > start;
    }

    const char *m_pos;
    const char *m_end;
};

} // namespace

bool isPlainJsonValue(QByteArrayView bytes, int depth)
{
    PlainChecker checker(bytes);
    // No space is skipped before or after the value, so text with space around it counts as in
    // doubt.
    return checker.value(depth) && checker.atEnd();
}

std::optional<JsonArraySpans> findJsonArray(QByteArrayView bytes, const QStringList &path)
{
    const Scanner scanner(bytes);
    JsonSpan value;
    // Leading space is skipped; the first path step must find an object here.
    value.offset = scanner.skipSpace(0);
    bool topLevel = true;
    for (const QString &key : path) {
        if (scanner.at(value.offset) != '{')
            return std::nullopt;
        const Scanner::Members members = scanner.members(value.offset, key);
        // The whole text is one object; a member's object ends where its
        // value did.
        const bool ends = topLevel ? members.end >= 0 && scanner.skipSpace(members.end) == bytes.size()
                                   : members.end == value.offset + value.size;
        // A missing member or broken punctuation ends the search with nothing.
        if (!ends || !members.last)
            return std::nullopt;
        value = *members.last;
        topLevel = false;
    }
    // An empty path gives nothing: the array must be a member's value, never the whole text.
    if (topLevel || scanner.at(value.offset) != '[')
        return std::nullopt;
    std::optional<QList<JsonSpan>> elements = scanner.elements(value);
    if (!elements)
        return std::nullopt;
    // For path {"data", "items"} the top object, the data object and the array hold each element,
    // so depth is 3.
    return JsonArraySpans{value, std::move(*elements), int(path.size()) + 1};
}

std::optional<QJsonValue> readJsonSpan(QByteArrayView bytes, JsonSpan span, int depth, QString *error)
{
    QByteArray wrapped;
    wrapped.reserve(span.size + 2 * depth);
    // At depth 2 the span 5 becomes [[5]], which the reader takes; the span 1,2 becomes [[1,2]]
    // and is refused below.
    wrapped.append(QByteArray(depth, '['));
    wrapped.append(bytes.sliced(span.offset, span.size));
    wrapped.append(QByteArray(depth, ']'));
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(wrapped, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = parseError.errorString();
        return std::nullopt;
    }
    QJsonValue value = document.array();
    // Each level must hold exactly one value; unwrapping [[5]] gives [5] and then 5.
    for (int level = 0; level < depth; ++level) {
        const QJsonArray holder = value.toArray();
        if (holder.size() != 1) {
            if (error)
                *error = QStringLiteral("the text holds no JSON value or more than one");
            return std::nullopt;
        }
        value = holder.at(0);
    }
    return value;
}

} // namespace platform
