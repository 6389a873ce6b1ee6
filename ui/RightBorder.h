#pragma once

#include <QRectF>

class QPainter;

// The line the bordered views draw along their right side.
class RightBorder
{
public:
    // The rectangle stroked for a redraw of `area`: 1 wide at x = the area's
    // width - 1, over the area's height. It is measured from the width of the
    // redrawn area, not from the view's right edge; a whole-view redraw puts
    // it inside the right edge.
    static QRectF rectFor(const QRectF &area);
    // Strokes that rectangle with a 2-wide line in the table border colour;
    // whatever falls outside the view is clipped.
    static void stroke(QPainter &painter, const QRectF &area);
};
