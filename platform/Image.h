#pragma once

#include <QByteArray>
#include <QIcon>
#include <QSize>
#include <QString>

namespace platform {

// An image as the program passes it around: a scalable icon plus the resource
// name it was loaded by (empty for images made from downloaded bytes) and its
// natural size, known from the start when the image is made from a file or
// bytes.
class Image
{
public:
    Image() = default;
    Image(const QIcon &icon, const QString &name, const QSize &naturalSize = QSize())
        : m_icon(icon), m_name(name), m_naturalSize(naturalSize)
    {
    }

    // Bytes of a picture (PNG, JPEG, SVG, ...); a null image when they are not one.
    static Image fromData(const QByteArray &data);

    bool isNull() const { return m_icon.isNull(); }
    const QIcon &icon() const { return m_icon; }
    const QString &name() const { return m_name; }
    QSize naturalSize() const;

private:
    QIcon m_icon;
    QString m_name;
    QSize m_naturalSize;
};

// The built-in image of that name (resource ":/images/<name>.svg" or ".png");
// a null image when there is none. Every call for a name gives the same
// image, so that what its icon has drawn once is drawn from Qt's cache after.
Image imageNamed(const QString &name);

} // namespace platform
