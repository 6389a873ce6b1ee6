/*
 * Turns an arc continuously: a looping animation runs the angle from 0 to 360 every 900 ms, each
 * step stores it and asks for a repaint, and paintEvent draws the arc at that angle.
 */
#include "platform/SpinnerView.h"

#include <QPainter>
#include <QVariantAnimation>

namespace platform {

namespace {
constexpr int turnMilliseconds = 900;
constexpr int arcSpanDegrees = 270;
} // namespace

SpinnerView::SpinnerView(QWidget *parent) : QWidget(parent), m_rotation(new QVariantAnimation(this))
{
    m_rotation->setStartValue(0.0);
    m_rotation->setEndValue(360.0);
    m_rotation->setDuration(turnMilliseconds);
    // A loop count of -1 repeats until stopAnimation.
    m_rotation->setLoopCount(-1);
    connect(m_rotation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angle = value.toDouble();
        update();
    });
}

void SpinnerView::startAnimation()
{
    if (!isAnimating())
        m_rotation->start();
}

void SpinnerView::stopAnimation()
{
    m_rotation->stop();
}

bool SpinnerView::isAnimating() const
{
    return m_rotation->state() == QAbstractAnimation::Running;
}

QSize SpinnerView::sizeHint() const
{
    return {32, 32};
}

void SpinnerView::paintEvent(QPaintEvent *)
{
    const double side = qMin(width(), height());
    const double penWidth = qMax(1.5, side / 10);
    // The pen is a tenth of the side, at least 1.5; a side no larger than the pen leaves no room
    // for a ring, so nothing is drawn.
    if (side <= penWidth)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(palette().color(QPalette::WindowText), penWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const double inset = penWidth / 2;
    // Centred, and inset by half the pen so the stroke stays inside the widget: a 32 side gives
    // pen 3.2 and a 28.8 square at 1.6, 1.6.
    QRectF square((width() - side) / 2 + inset, (height() - side) / 2 + inset, side - penWidth, side - penWidth);
    // Angles in sixteenths of a degree, counter-clockwise; the arc turns clockwise.
    painter.drawArc(square, int(-m_angle * 16), arcSpanDegrees * 16);
}

} // namespace platform
