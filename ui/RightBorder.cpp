#include "ui/RightBorder.h"

#include "ui/SharedColors.h"

#include <QPainter>
#include <QPainterPath>

QRectF RightBorder::rectFor(const QRectF &area)
{
    return QRectF(area.width() - 1.0, area.y(), 1.0, area.height());
}

void RightBorder::stroke(QPainter &painter, const QRectF &area)
{
    QPainterPath path;
    path.addRect(rectFor(area));
    painter.save();
    // Antialiased, the 2-wide line around a 1-wide rectangle on whole
    // coordinates covers exactly two pixel columns.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(path, QPen(tableBorderColor(), 2.0));
    painter.restore();
}
