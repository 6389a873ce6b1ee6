/*
 * Lets the widget paint as usual, then strokes the shared right border over the redrawn rectangle
 * through a hook that subclasses may replace.
 */
#include "ui/NSViewRightBorder.h"

#include "ui/RightBorder.h"

#include <QPaintEvent>
#include <QPainter>

NSViewRightBorder::NSViewRightBorder(QWidget *parent) : QWidget(parent) {}

void NSViewRightBorder::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    drawBorder(painter, QRectF(event->rect()));
}

void NSViewRightBorder::drawBorder(QPainter &painter, const QRectF &rect)
{
    RightBorder::stroke(painter, rect);
}
