/*
 * Holds the colours, corner radius and progress of a layer-drawn progress view, and paints nothing
 * until configureLayers() turns layer backing on. Each colour or radius setter goes through
 * notifyViewRedesigned(), which copies the background and radius into the view's own layer and
 * asks for a repaint. setProgress() only stores the value and calls the subclass's
 * updateProgress().
 */
#include "platform/DeterminateProgressView.h"

#include <QPainter>
#include <QResizeEvent>

namespace platform {

DeterminateProgressView::DeterminateProgressView(QWidget *parent)
    : QWidget(parent),
      m_background(QColor::fromRgbF(0.344921875f, 0.4078125f, 0.462890625f)),
      m_foreground(QColor::fromRgbF(0.258984375f, 0.678515625f, 0.415625f))
{
}

void DeterminateProgressView::setBackground(const QColor &color)
{
    m_background = color;
    notifyViewRedesigned();
}

// The base layer takes no foreground; only an override of notifyViewRedesigned() can apply it.
void DeterminateProgressView::setForeground(const QColor &color)
{
    m_foreground = color;
    notifyViewRedesigned();
}

void DeterminateProgressView::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    notifyViewRedesigned();
}

void DeterminateProgressView::setProgress(double progress)
{
    m_progress = progress;
    updateProgress();
}

void DeterminateProgressView::configureLayers()
{
    m_layerBacked = true;
    m_layer.frame = QRectF(rect());
    notifyViewRedesigned();
}

void DeterminateProgressView::notifyViewRedesigned()
{
    // Before backing is on, only a repaint is asked for; configureLayers() copies the values into
    // the layer later.
    if (m_layerBacked) {
        m_layer.backgroundColor = m_background;
        m_layer.cornerRadius = m_cornerRadius;
    }
    update();
}

void DeterminateProgressView::paintSublayers(QPainter &) {}

void DeterminateProgressView::paintEvent(QPaintEvent *)
{
    // Without a configured layer there is nothing to draw, so the widget stays blank.
    if (!m_layerBacked)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The order matters: subclass layers sit above the background and below the border.
    m_layer.paintBackground(painter);
    paintSublayers(painter);
    m_layer.paintBorder(painter);
}

void DeterminateProgressView::resizeEvent(QResizeEvent *event)
{
    // The view's own layer always covers the view.
    m_layer.frame = QRectF(QPointF(0, 0), QSizeF(event->size()));
    QWidget::resizeEvent(event);
}

} // namespace platform
