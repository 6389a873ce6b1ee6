#include "platform/XmlStoreFormat.h"

#include "platform/ManagedObject.h"
#include "platform/ManagedObjectModel.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace platform::XmlStoreFormat {

namespace {

const QString base64Encoding = QStringLiteral("utf-16le-base64");

bool isXmlChar(char16_t c)
{
    // Carriage returns are valid XML but a reader turns "\r\n" into "\n", so
    // they would not come back as written.
    return c == 0x9 || c == 0xA || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD);
}

bool canStoreAsText(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (!isXmlChar(c.unicode()))
            return false;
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

void writeAttribute(QXmlStreamWriter &xml, const QString &name, const QString &text)
{
    xml.writeStartElement(QStringLiteral("attribute"));
    xml.writeAttribute(QStringLiteral("name"), name);
    if (canStoreAsText(text)) {
        xml.writeCharacters(text);
    } else {
        xml.writeAttribute(QStringLiteral("encoding"), base64Encoding);
        xml.writeCharacters(QString::fromLatin1(toUtf16LittleEndian(text).toBase64()));
    }
    xml.writeEndElement();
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

// Reads the <attribute> elements of the current <object> into `values`.
void readAttributes(QXmlStreamReader &xml, const ManagedObjectModel &model, const QString &entity,
                    ManagedObject::Values &values)
{
    while (xml.readNextStartElement()) {
        const QString name = xml.attributes().value(QStringLiteral("name")).toString();
        const QString encoding = xml.attributes().value(QStringLiteral("encoding")).toString();
        if (xml.name() != QStringLiteral("attribute") || !model.hasAttribute(entity, name)) {
            xml.raiseError(QStringLiteral("Unexpected attribute \"%1\" of entity \"%2\"").arg(name, entity));
            return;
        }
        if (values.contains(name)) {
            xml.raiseError(QStringLiteral("Attribute \"%1\" appears twice").arg(name));
            return;
        }
        const QString text = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        const std::optional<QString> value = decodeText(encoding, text);
        if (!value) {
            xml.raiseError(QStringLiteral("Attribute \"%1\" is not valid %2").arg(name, encoding));
            return;
        }
        values.insert(name, *value);
    }
}

void readObjects(QXmlStreamReader &xml, const ManagedObjectModel &model, std::vector<ManagedObject> &objects)
{
    while (xml.readNextStartElement()) {
        const QString entity = xml.attributes().value(QStringLiteral("entity")).toString();
        if (xml.name() != QStringLiteral("object") || !model.hasEntity(entity)) {
            xml.raiseError(QStringLiteral("Unexpected record of entity \"%1\"").arg(entity));
            return;
        }
        ManagedObject::Values values;
        readAttributes(xml, model, entity, values);
        objects.emplace_back(entity, values);
    }
}

void readStore(QXmlStreamReader &xml, const ManagedObjectModel &model, std::vector<ManagedObject> &objects)
{
    if (!xml.readNextStartElement() || xml.name() != QStringLiteral("store")) {
        xml.raiseError(QStringLiteral("Not a store file"));
        return;
    }
    const auto attributes = xml.attributes();
    if (attributes.value(QStringLiteral("version")) != QString::number(version)) {
        xml.raiseError(QStringLiteral("Unsupported store version \"%1\"")
                           .arg(attributes.value(QStringLiteral("version"))));
        return;
    }
    if (attributes.value(QStringLiteral("model")) != model.name()) {
        xml.raiseError(
            QStringLiteral("The store belongs to model \"%1\"").arg(attributes.value(QStringLiteral("model"))));
        return;
    }
    readObjects(xml, model, objects);
    // Anything after the root element is an error too.
    while (!xml.atEnd())
        xml.readNext();
}

} // namespace

QByteArray write(const ManagedObjectModel &model, const std::vector<const ManagedObject *> &objects)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("store"));
    xml.writeAttribute(QStringLiteral("model"), model.name());
    xml.writeAttribute(QStringLiteral("version"), QString::number(version));
    for (const ManagedObject *object : objects) {
        xml.writeStartElement(QStringLiteral("object"));
        xml.writeAttribute(QStringLiteral("entity"), object->entityName());
        for (auto it = object->values().cbegin(); it != object->values().cend(); ++it)
            writeAttribute(xml, it.key(), it.value());
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

std::optional<std::vector<ManagedObject>> read(const ManagedObjectModel &model, const QByteArray &bytes,
                                               QString *error)
{
    QXmlStreamReader xml(bytes);
    std::vector<ManagedObject> objects;
    readStore(xml, model, objects);
    if (xml.hasError()) {
        if (error) {
            *error = QStringLiteral("%1 (line %2, column %3)")
                         .arg(xml.errorString())
                         .arg(xml.lineNumber())
                         .arg(xml.columnNumber());
        }
        return std::nullopt;
    }
    return objects;
}

} // namespace platform::XmlStoreFormat
