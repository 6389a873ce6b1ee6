#include "platform/Image.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QPixmap>
#include <QSvgRenderer>

namespace platform {

Image Image::fromData(const QByteArray &data)
{
    if (data.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        return {};
    return Image(QIcon(QPixmap::fromImage(picture)), QString(), picture.size());
}

QSize Image::naturalSize() const
{
    if (m_icon.isNull())
        return {};
    if (m_naturalSize.isValid())
        return m_naturalSize;
    const QList<QSize> sizes = m_icon.availableSizes();
    if (!sizes.isEmpty())
        return sizes.constFirst();
    // Scalable artwork of unknown size; ask for a generous one.
    return m_icon.actualSize(QSize(512, 512));
}

namespace {

// An SVG's own size (its width and height), read without drawing it.
QSize fileNaturalSize(const QString &path)
{
    if (path.endsWith(QLatin1String(".svg")))
        return QSvgRenderer(path).defaultSize();
    return QImageReader(path).size();
}

} // namespace

Image imageNamed(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    static QMutex mutex;
    static QHash<QString, Image> images;
    const QMutexLocker lock(&mutex);
    if (const auto known = images.constFind(name); known != images.constEnd())
        return *known;
    // A missing name is looked for again next time: images may be added later.
    for (const char *suffix : {".svg", ".png"}) {
        const QString path = QStringLiteral(":/images/") + name + QLatin1String(suffix);
        if (QFile::exists(path))
            return *images.insert(name, Image(QIcon(path), name, fileNaturalSize(path)));
    }
    return {};
}

} // namespace platform
