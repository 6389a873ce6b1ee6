#include "report/WhiteTabView.h"

#include "ui/SharedColors.h"

#include <QColor>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

WhiteTabView::WhiteTabView(QWidget *parent) : QTabWidget(parent) {}

void WhiteTabView::paintEvent(QPaintEvent *event)
{
    QTabWidget::paintEvent(event);
    QPainter painter(this);
    drawBorder(painter, event->rect());
}

void WhiteTabView::drawBorder(QPainter &painter, const QRect &rect)
{
    // The outline follows the repainted area, one point short at the bottom;
    // a 1-point line centred on it is antialiased on both sides of each edge.
    QPainterPath path;
    path.addRect(QRectF(rect.x(), rect.y(), rect.width(), rect.height() - 1));
    QPen pen(grayTextColor(), 1.0);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(path, pen);
}
