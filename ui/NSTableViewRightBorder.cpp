/*
 * Paints the table as its base class does, then strokes the shared right border on top through a
 * virtual hook that subclasses may replace.
 */
#include "ui/NSTableViewRightBorder.h"

#include "ui/RightBorder.h"

#include <QPaintEvent>
#include <QPainter>

NSTableViewRightBorder::NSTableViewRightBorder(QWidget *parent) : platform::TableView(parent) {}

void NSTableViewRightBorder::paintEvent(QPaintEvent *event)
{
    platform::TableView::paintEvent(event);
    // The rows are drawn on the viewport, so the border's painter goes there too.
    QPainter painter(viewport());
    drawBorder(painter, QRectF(event->rect()));
}

void NSTableViewRightBorder::drawBorder(QPainter &painter, const QRectF &rect)
{
    RightBorder::stroke(painter, rect);
}
