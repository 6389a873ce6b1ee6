#include "ui/NSTableRowViewRightBorder.h"

#include "ui/RightBorder.h"
#include "ui/SharedColors.h"

#include <QPainter>

NSTableRowViewRightBorder::NSTableRowViewRightBorder(QWidget *parent) : platform::TableRowView(parent) {}

void NSTableRowViewRightBorder::drawRect(QPainter &painter, const QRectF &rect)
{
    platform::TableRowView::drawRect(painter, rect);
    drawBorder(painter, rect);
    // A selected row is one flat area of the border colour, border included.
    if (isSelected())
        painter.fillRect(rect, tableBorderColor());
}

void NSTableRowViewRightBorder::drawBorder(QPainter &painter, const QRectF &rect)
{
    RightBorder::stroke(painter, rect);
}
