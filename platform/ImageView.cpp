/*
 * Paints one image into the widget's rectangle, scaled to fit and centred.
 */
#include "platform/ImageView.h"

#include <QPainter>

namespace platform {

ImageView::ImageView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void ImageView::setImage(const Image &image)
{
    m_image = image;
    update();
}

QSize ImageView::sizeHint() const
{
    return QSize(32, 32);
}

void ImageView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QSize natural = m_image.naturalSize();
    // With no known size the image is stretched to the widget's shape; otherwise a 100x50 image in
    // a 40x40 view is drawn 40x20 at (0, 10).
    if (natural.isEmpty())
        natural = size();
    const QSize fitted = natural.scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_image.icon().paint(&painter, target);
}

} // namespace platform
