#include "platform/Image.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPixmap>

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
    return Image(QIcon(QPixmap::fromImage(picture)), QString());
}

QSize Image::naturalSize() const
{
    if (m_icon.isNull())
        return {};
    const QList<QSize> sizes = m_icon.availableSizes();
    if (!sizes.isEmpty())
        return sizes.constFirst();
    // Scalable artwork has no natural size; ask for a generous one.
    return m_icon.actualSize(QSize(512, 512));
}

Image imageNamed(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    for (const char *suffix : {".svg", ".png"}) {
        const QString path = QStringLiteral(":/images/") + name + QLatin1String(suffix);
        if (QFile::exists(path))
            return Image(QIcon(path), name);
    }
    return {};
}

} // namespace platform
