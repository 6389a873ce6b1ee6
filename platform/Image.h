#pragma once

#include <QByteArray>
#include <QIcon>
#include <QString>

namespace platform {

// An image as the program passes it around: a scalable icon plus the resource
// name it was loaded by (empty for images made from downloaded bytes).
class Image
{
public:
    Image() = default;
    Image(const QIcon &icon, const QString &name) : m_icon(icon), m_name(name) {}

    // Bytes of a picture (PNG, JPEG, SVG, ...); a null image when they are not one.
    static Image fromData(const QByteArray &data);

    bool isNull() const { return m_icon.isNull(); }
    const QIcon &icon() const { return m_icon; }
    const QString &name() const { return m_name; }
    QSize naturalSize() const;

private:
    QIcon m_icon;
    QString m_name;
};

// The built-in image of that name (resource ":/images/<name>.svg" or ".png");
// a null image when there is none.
Image imageNamed(const QString &name);

} // namespace platform
