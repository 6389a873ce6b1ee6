#include "platform/XmlStoreFormat.h"

#include "platform/ManagedObject.h"
#include "platform/ManagedObjectModel.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstring>

namespace platform::XmlStoreFormat {

namespace {

const QString base64Encoding = QStringLiteral("utf-16le-base64");
const QString storeElement = QStringLiteral("store");
const QString objectElement = QStringLiteral("object");
const QString attributeElement = QStringLiteral("attribute");

bool isXmlChar(char16_t c)
{
    // Carriage returns are valid XML but a reader turns "\r\n" into "\n", so
    // they would not come back as written.
    return c == 0x9 || c == 0xA || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD);
}

// Four UTF-16 code units that are all in U+0020..U+7FFF, which XML carries
// as they are; anything else needs a closer look.
bool plainCodeUnits(const char16_t *units)
{
    quint64 word;
    std::memcpy(&word, units, sizeof word);
    constexpr quint64 lanes = 0x0001000100010001ULL;
    const quint64 below20 = (word - 0x20 * lanes) & ~word & (0x8000 * lanes);
    return (below20 | (word & (0x8000 * lanes))) == 0;
}

bool canStoreAsText(QStringView text)
{
    const auto *units = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        while (i + 4 <= size && plainCodeUnits(units + i))
            i += 4;
        if (i >= size)
            break;
        const char16_t c = units[i];
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(units[i + 1]))
            i += 2;
        else if (!isXmlChar(c))
            return false;
        else
            ++i;
    }
    return true;
}

QByteArray toUtf16LittleEndian(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

std::optional<QString> fromUtf16LittleEndian(const QByteArray &bytes)
{
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(uchar(bytes[2 * i]) | uchar(bytes[2 * i + 1]) << 8));
    return text;
}

std::optional<QString> decodeText(const QString &encoding, const QString &text)
{
    if (encoding.isEmpty())
        return text;
    if (encoding != base64Encoding)
        return std::nullopt;
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return fromUtf16LittleEndian(*decoded);
}

// Where "]]>" first occurs in `bytes` from `from` on, or -1. Looks for "]"
// with memchr, much faster than a search for the three bytes.
qsizetype findSectionEnd(QByteArrayView bytes, qsizetype from)
{
    const char *begin = bytes.data();
    const char *end = begin + bytes.size();
    for (const char *at = begin + from; at < end;) {
        at = static_cast<const char *>(std::memchr(at, ']', size_t(end - at)));
        if (!at)
            break;
        if (end - at >= 3 && at[1] == ']' && at[2] == '>')
            return at - begin;
        ++at;
    }
    return -1;
}

// ---- Writing ----------------------------------------------------------------

// Appends to one buffer as it goes: the texts are encoded straight into it,
// with no copy of the whole document in between. Long texts kept as read from
// the file are not copied at all but written from where they are.
class Writer
{
public:
    explicit Writer(qsizetype expectedSize) { m_out.reserve(expectedSize); }

    void raw(const char *text) { m_out.append(QByteArrayView(text)); }
    void raw(QByteArrayView bytes) { m_out.append(bytes); }

    // A text in an attribute value: everything that could end or open markup is escaped.
    void escaped(const QString &text)
    {
        for (const QChar c : text) {
            switch (c.unicode()) {
            case '<': raw("&lt;"); break;
            case '>': raw("&gt;"); break;
            case '&': raw("&amp;"); break;
            case '"': raw("&quot;"); break;
            default: utf8(QStringView(&c, 1));
            }
        }
    }

    // A text as CDATA: nothing is escaped. A "]]>" in the text would end the
    // section, so the section is closed after its "]]" and a new one opened.
    void cdata(QStringView text)
    {
        raw("<![CDATA[");
        for (qsizetype from = 0;;) {
            const qsizetype at = sectionEnd(text, from);
            if (at < 0) {
                utf8(text.mid(from));
                break;
            }
            utf8(text.mid(from, at + 2 - from));
            raw("]]><![CDATA[");
            from = at + 2;
        }
        raw("]]>");
    }

    // The same for UTF-8 that CDATA carries as it is, as read from a file.
    void cdata(QByteArrayView bytes, bool mayHoldSectionEnd)
    {
        raw("<![CDATA[");
        for (qsizetype from = 0;;) {
            const qsizetype at = mayHoldSectionEnd ? findSectionEnd(bytes, from) : -1;
            if (at < 0) {
                m_out.appendShared(bytes.sliced(from));
                break;
            }
            m_out.appendShared(bytes.sliced(from, at + 2 - from));
            raw("]]><![CDATA[");
            from = at + 2;
        }
        raw("]]>");
    }

    // Where "]]>" first occurs from `from` on, or -1. Looks for "]" first,
    // which Qt finds quickly.
    static qsizetype sectionEnd(QStringView text, qsizetype from)
    {
        for (qsizetype at = text.indexOf(u']', from); at >= 0; at = text.indexOf(u']', at + 1)) {
            if (at + 2 < text.size() && text[at + 1] == u']' && text[at + 2] == u'>')
                return at;
        }
        return -1;
    }

    void utf8(QStringView text)
    {
        QByteArray &buffer = m_out.buffer();
        const qsizetype start = buffer.size();
        buffer.resize(start + m_encoder.requiredSpace(text.size()));
        char *end = m_encoder.appendToBuffer(buffer.data() + start, text);
        buffer.truncate(end - buffer.constData());
    }

    GatheredBytes take() { return std::move(m_out); }

private:
    GatheredBytes m_out;
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

// The attribute's text after its name: as CDATA, or as base64 when XML cannot
// carry it. Bytes read from the file go back byte for byte.
void writeText(Writer &xml, const StoredText &value)
{
    if (value.isEmpty()) {
        xml.raw("\">");
    } else if (value.hasUtf8()) {
        xml.raw("\">");
        xml.cdata(value.utf8(), value.mayHoldSectionEnd());
    } else if (canStoreAsText(value.text())) {
        xml.raw("\">");
        xml.cdata(value.text());
    } else {
        xml.raw("\" encoding=\"");
        xml.escaped(base64Encoding);
        xml.raw("\">");
        xml.utf8(QString::fromLatin1(toUtf16LittleEndian(value.text()).toBase64()));
    }
}

void writeAttribute(Writer &xml, const QString &name, const StoredText &value)
{
    xml.raw("    <attribute name=\"");
    xml.escaped(name);
    writeText(xml, value);
    xml.raw("</attribute>\n");
}

qsizetype expectedSize(const std::vector<const ManagedObject *> &objects)
{
    qsizetype size = 256;
    for (const ManagedObject *object : objects) {
        size += 64;
        for (const StoredText &value : object->values()) {
            const bool shared = value.hasUtf8() && value.utf8SizeHint() >= GatheredBytes::shareFrom;
            size += (shared ? 0 : value.utf8SizeHint()) + 64;
        }
    }
    return size;
}

// ---- Reading: the layout written here -------------------------------------

// Records the records one by one, holding them to the model. Shared by both
// readers so they cannot differ on what they accept.
class RecordCollector
{
public:
    explicit RecordCollector(const ManagedObjectModel &model) : m_model(model) {}

    bool beginObject(const QString &entity)
    {
        if (!m_model.hasEntity(entity))
            return fail(QStringLiteral("Unexpected record of entity \"%1\"").arg(entity));
        m_entity = entity;
        m_values.clear();
        return true;
    }

    bool addAttribute(const QString &name, const QString &encoding, const QString &text)
    {
        if (!checkAttribute(name))
            return false;
        const std::optional<QString> value = decodeText(encoding, text);
        if (!value)
            return fail(QStringLiteral("Attribute \"%1\" is not valid %2").arg(name, encoding));
        m_values.insert(name, *value);
        return true;
    }

    // A text that is kept as it was read.
    bool addAttribute(const QString &name, const StoredText &text)
    {
        if (!checkAttribute(name))
            return false;
        m_values.insert(name, text);
        return true;
    }

    void endObject() { m_objects.emplace_back(m_entity, m_values); }

    bool checkStore(QStringView model, QStringView version)
    {
        if (version != QString::number(1) && version != QString::number(XmlStoreFormat::version))
            return fail(QStringLiteral("Unsupported store version \"%1\"").arg(version));
        if (model != m_model.name())
            return fail(QStringLiteral("The store belongs to model \"%1\"").arg(model));
        return true;
    }

    const QString &error() const { return m_error; }
    std::vector<ManagedObject> takeObjects() { return std::move(m_objects); }

private:
    bool checkAttribute(const QString &name)
    {
        if (!m_model.hasAttribute(m_entity, name))
            return fail(QStringLiteral("Unexpected attribute \"%1\" of entity \"%2\"").arg(name, m_entity));
        if (m_values.contains(name))
            return fail(QStringLiteral("Attribute \"%1\" appears twice").arg(name));
        return true;
    }

    bool fail(const QString &error)
    {
        m_error = error;
        return false;
    }

    const ManagedObjectModel &m_model;
    std::vector<ManagedObject> m_objects;
    QString m_entity;
    ManagedObject::Values m_values;
    QString m_error;
};

// The pieces of one attribute's text in the file: most often one CDATA
// section, which the value keeps as a slice of the file's bytes.
class TextPieces
{
public:
    explicit TextPieces(const QByteArray &source) : m_source(source) {}

    void add(qsizetype offset, qsizetype size)
    {
        if (m_count == 0) {
            m_offset = offset;
            m_size = size;
        } else {
            if (m_count == 1)
                m_joined = m_source.sliced(m_offset, m_size);
            m_joined.append(m_source.constData() + offset, size);
        }
        ++m_count;
    }

    QByteArrayView bytes() const
    {
        return m_count > 1 ? QByteArrayView(m_joined) : QByteArrayView(m_source).sliced(m_offset, m_size);
    }

    // Joined pieces may hold "]]>", which is what split them.
    StoredText stored() const
    {
        if (m_count == 0)
            return StoredText(QString(QLatin1String("")));
        if (m_count == 1)
            return StoredText::fromUtf8(m_source, m_offset, m_size, false);
        return StoredText::fromUtf8(m_joined, 0, m_joined.size(), true);
    }

private:
    const QByteArray &m_source;
    qsizetype m_offset = 0;
    qsizetype m_size = 0;
    int m_count = 0;
    QByteArray m_joined;
};

// Reads exactly the layout that write() produces, much faster than a general
// XML reader can, as it never looks at a text byte by byte more than once.
// Texts are only checked, not decoded: the records keep slices of `bytes`.
// Anything else in the file, even valid XML that means the same, makes it give
// up, and the general reader takes over.
class LayoutReader
{
public:
    LayoutReader(const QByteArray &bytes, RecordCollector &records) : m_source(bytes), m_bytes(bytes), m_records(records)
    {
    }

    bool read()
    {
        QString model, version;
        if (!literal("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") || !(space(), literal("<store model=\"")) ||
            !value(model) || !literal("\" version=\"") || !value(version) || !literal("\">"))
            return false;
        if (!m_records.checkStore(model, version))
            return false;
        for (;;) {
            space();
            if (literal("</store>"))
                break;
            if (!readObject())
                return false;
        }
        space();
        return m_at == m_bytes.size();
    }

private:
    bool readObject()
    {
        QString entity;
        if (!literal("<object entity=\"") || !value(entity) || !literal("\">") || !m_records.beginObject(entity))
            return false;
        for (;;) {
            space();
            if (literal("</object>"))
                break;
            if (!readAttribute())
                return false;
        }
        m_records.endObject();
        return true;
    }

    bool readAttribute()
    {
        QString name, encoding;
        TextPieces text(m_source);
        if (!literal("<attribute name=\"") || !value(name) || !literal("\""))
            return false;
        if (literal(" encoding=\"") && (!value(encoding) || !literal("\"")))
            return false;
        if (!literal(">"))
            return false;
        while (!literal("</attribute>")) {
            if (!(literal("<![CDATA[") ? cdata(text) : plainText(text)))
                return false;
        }
        if (!encoding.isEmpty())
            return m_records.addAttribute(name, encoding, QString::fromUtf8(text.bytes()));
        return m_records.addAttribute(name, text.stored());
    }

    bool literal(const char *text)
    {
        const qsizetype length = qsizetype(std::strlen(text));
        if (m_bytes.size() - m_at < length || std::memcmp(m_bytes.data() + m_at, text, size_t(length)) != 0)
            return false;
        m_at += length;
        return true;
    }

    void space()
    {
        while (m_at < m_bytes.size() && (m_bytes[m_at] == ' ' || m_bytes[m_at] == '\n'))
            ++m_at;
    }

    // An attribute value up to its closing quote; one that holds a reference
    // is left to the general reader.
    bool value(QString &out)
    {
        const qsizetype end = m_bytes.indexOf('"', m_at);
        if (end < 0)
            return false;
        const QByteArrayView bytes = m_bytes.sliced(m_at, end - m_at);
        // A reader turns white space in a value into blanks.
        if (bytes.contains('&') || bytes.contains('<') || bytes.contains('\t') || bytes.contains('\n'))
            return false;
        m_at = end;
        return appendText(bytes, out);
    }

    bool cdata(TextPieces &text)
    {
        const qsizetype end = findSectionEnd(m_bytes, m_at);
        if (end < 0)
            return false;
        return addPiece(text, end, 3);
    }

    // Text outside CDATA, as the base64 of texts XML cannot carry is written.
    bool plainText(TextPieces &text)
    {
        const qsizetype end = m_bytes.indexOf('<', m_at);
        if (end <= m_at)
            return false;
        const QByteArrayView bytes = m_bytes.sliced(m_at, end - m_at);
        if (bytes.contains('&') || bytes.contains(']'))
            return false;
        return addPiece(text, end, 0);
    }

    // The bytes up to `end` as a piece of the text, when they are plain text;
    // then steps over them and the `closing` bytes after them.
    bool addPiece(TextPieces &text, qsizetype end, qsizetype closing)
    {
        const QByteArrayView bytes = m_bytes.sliced(m_at, end - m_at);
        if (!onlyPlainBytes(bytes) || !bytes.isValidUtf8())
            return false;
        text.add(m_at, end - m_at);
        m_at = end + closing;
        return true;
    }

    // Decodes UTF-8 that holds only characters XML carries as they are;
    // carriage returns, which XML reads differently, are left to the general reader.
    bool appendText(QByteArrayView bytes, QString &out)
    {
        if (!onlyPlainBytes(bytes))
            return false;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                         QStringDecoder::Flag::ConvertInitialBom);
        const qsizetype start = out.size();
        out.resize(start + decoder.requiredSpace(bytes.size()));
        QChar *end = decoder.appendToBuffer(out.data() + start, bytes);
        out.truncate(end - out.constData());
        return !decoder.hasError();
    }

    // No control character but tab and line feed, and neither of the
    // non-characters U+FFFE and U+FFFF (EF BF BE, EF BF BF in UTF-8).
    static bool onlyPlainBytes(QByteArrayView bytes)
    {
        const auto *p = reinterpret_cast<const uchar *>(bytes.data());
        const uchar *end = p + bytes.size();
        constexpr quint64 lanes = 0x0101010101010101ULL;
        for (const uchar *at = p; at < end;) {
            if (end - at >= 8) {
                quint64 word;
                std::memcpy(&word, at, sizeof word);
                if (((word - 0x20 * lanes) & ~word & (0x80 * lanes)) == 0) {
                    at += 8;
                    continue;
                }
            }
            if (*at < 0x20 && *at != '\t' && *at != '\n')
                return false;
            ++at;
        }
        for (const void *at = p; (at = std::memchr(at, 0xEF, size_t(end - static_cast<const uchar *>(at))));) {
            const auto *byte = static_cast<const uchar *>(at);
            if (end - byte >= 3 && byte[1] == 0xBF && (byte[2] == 0xBE || byte[2] == 0xBF))
                return false;
            at = byte + 1;
        }
        return true;
    }

    const QByteArray &m_source;
    QByteArrayView m_bytes;
    RecordCollector &m_records;
    qsizetype m_at = 0;
};

// ---- Reading: any XML -------------------------------------------------------

// The reader decodes a file as its declaration says, bytes that are UTF-8
// too: a store an editor saved under another declaration would read into
// other texts, and the next save would keep them. XML matches encoding names
// whatever their case.
bool declaresUtf8(QXmlStreamReader &xml)
{
    const QStringView encoding = xml.documentEncoding();
    if (encoding.isEmpty() || encoding.compare(u"UTF-8", Qt::CaseInsensitive) == 0)
        return true;
    xml.raiseError(QStringLiteral("The file declares the encoding \"%1\"; only UTF-8 is read").arg(encoding));
    return false;
}

// Steps to the next child element of the current element: true on it, false
// at the current element's end or on an error. Only white space, comments and
// processing instructions may come between elements. A document type is
// refused: the program never writes one, and its entities would turn into
// texts (an external one into an empty text that the next save would keep).
bool readNextChild(QXmlStreamReader &xml)
{
    for (;;) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            return true;
        case QXmlStreamReader::EndElement:
        case QXmlStreamReader::EndDocument:
        case QXmlStreamReader::Invalid:
            return false;
        case QXmlStreamReader::StartDocument:
            if (!declaresUtf8(xml))
                return false;
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            break;
        case QXmlStreamReader::Characters:
            if (!xml.isWhitespace() || xml.isCDATA()) {
                xml.raiseError(QStringLiteral("Unexpected text"));
                return false;
            }
            break;
        case QXmlStreamReader::DTD:
            xml.raiseError(QStringLiteral("Unexpected document type"));
            return false;
        default:
            xml.raiseError(QStringLiteral("Unexpected %1").arg(xml.tokenString()));
            return false;
        }
    }
}

void readAttributes(QXmlStreamReader &xml, RecordCollector &records)
{
    while (readNextChild(xml)) {
        const QString name = xml.attributes().value(QStringLiteral("name")).toString();
        const QString encoding = xml.attributes().value(QStringLiteral("encoding")).toString();
        if (xml.name() != attributeElement) {
            xml.raiseError(QStringLiteral("Unexpected element \"%1\"").arg(xml.name()));
            return;
        }
        const QString text = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (xml.hasError())
            return;
        if (!records.addAttribute(name, encoding, text)) {
            xml.raiseError(records.error());
            return;
        }
    }
}

void readObjects(QXmlStreamReader &xml, RecordCollector &records)
{
    while (readNextChild(xml)) {
        const QString entity = xml.attributes().value(QStringLiteral("entity")).toString();
        if (xml.name() != objectElement || !records.beginObject(entity)) {
            xml.raiseError(QStringLiteral("Unexpected record of entity \"%1\"").arg(entity));
            return;
        }
        readAttributes(xml, records);
        if (xml.hasError())
            return;
        records.endObject();
    }
}

void readStore(QXmlStreamReader &xml, RecordCollector &records)
{
    if (!readNextChild(xml) || xml.name() != storeElement) {
        // The reader's own reason, when it has one, says more.
        if (!xml.hasError())
            xml.raiseError(QStringLiteral("Not a store file"));
        return;
    }
    const auto attributes = xml.attributes();
    if (!records.checkStore(attributes.value(QStringLiteral("model")), attributes.value(QStringLiteral("version")))) {
        xml.raiseError(records.error());
        return;
    }
    readObjects(xml, records);
    // Anything after the root element is an error too.
    while (!xml.atEnd())
        xml.readNext();
}

// Where the first byte that is not part of valid UTF-8 is, as 1-based line
// and column (in characters), or nothing when all of `bytes` is valid.
// QXmlStreamReader decodes its input ahead and tells such an error at the
// place it had reached in the markup, not where the byte is.
std::optional<std::pair<qsizetype, qsizetype>> firstInvalidUtf8(QByteArrayView bytes)
{
    if (bytes.isValidUtf8())
        return std::nullopt;
    // The length its lead byte gives a sequence, or 0 for a byte that leads none.
    const auto sequenceLength = [](uchar lead) -> qsizetype {
        if (lead < 0x80)
            return 1;
        return (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    };
    qsizetype line = 1, column = 1;
    for (qsizetype at = 0; at < bytes.size(); ++column) {
        const qsizetype length = sequenceLength(uchar(bytes[at]));
        if (length == 0 || at + length > bytes.size() || !bytes.sliced(at, length).isValidUtf8())
            break;
        if (bytes[at] == '\n') {
            ++line;
            column = 0;
        }
        at += length;
    }
    return std::pair(line, column);
}

QString placed(const QString &reason, qsizetype line, qsizetype column)
{
    return QStringLiteral("%1 (line %2, column %3)").arg(reason).arg(line).arg(column);
}

// Why `bytes` are not the UTF-8 the store is written in, or nothing. The
// reader takes a file whose first character "<" is in UTF-16 or UTF-32 for
// one, byte-order mark or not; in UTF-8 only NUL, which XML never holds, has
// a zero byte.
std::optional<QString> notUtf8(QByteArrayView bytes)
{
    if (bytes.first(std::min(bytes.size(), qsizetype(4))).contains('\0'))
        return QStringLiteral("The text starts as UTF-16 or UTF-32 does, not as UTF-8");
    if (const auto invalid = firstInvalidUtf8(bytes))
        return placed(QStringLiteral("The text is not valid UTF-8"), invalid->first, invalid->second);
    return std::nullopt;
}

} // namespace

QByteArray write(const ManagedObjectModel &model, const std::vector<const ManagedObject *> &objects)
{
    return writePieces(model, objects).joined();
}

GatheredBytes writePieces(const ManagedObjectModel &model, const std::vector<const ManagedObject *> &objects)
{
    Writer xml(expectedSize(objects));
    xml.raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<store model=\"");
    xml.escaped(model.name());
    xml.raw("\" version=\"");
    xml.raw(QByteArray::number(version).constData());
    xml.raw("\">\n");
    for (const ManagedObject *object : objects) {
        xml.raw("  <object entity=\"");
        xml.escaped(object->entityName());
        xml.raw("\">\n");
        for (auto it = object->values().cbegin(); it != object->values().cend(); ++it)
            writeAttribute(xml, it.key(), it.value());
        xml.raw("  </object>\n");
    }
    xml.raw("</store>\n");
    return xml.take();
}

std::optional<std::vector<ManagedObject>> read(const ManagedObjectModel &model, const QByteArray &bytes,
                                               QString *error)
{
    {
        RecordCollector records(model);
        if (LayoutReader(bytes, records).read())
            return records.takeObjects();
    }
    if (const auto reason = notUtf8(bytes)) {
        if (error)
            *error = *reason;
        return std::nullopt;
    }
    RecordCollector records(model);
    QXmlStreamReader xml(bytes);
    readStore(xml, records);
    if (xml.hasError()) {
        if (error)
            *error = placed(xml.errorString(), xml.lineNumber(), xml.columnNumber());
        return std::nullopt;
    }
    return records.takeObjects();
}

} // namespace platform::XmlStoreFormat
