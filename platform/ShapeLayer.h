#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace platform {

// A drawing layer as plain data: a rectangle with an optional fill and an
// optional border line, both following the corner radius. The view that owns
// it paints it, background first; the border goes above whatever the view
// draws inside the layer. An invalid colour draws nothing.
struct ShapeLayer
{
    QRectF frame;
    double cornerRadius = 0;
    double borderWidth = 0;
    QColor borderColor;
    QColor backgroundColor;

    void paintBackground(QPainter &painter) const
    {
        if (!backgroundColor.isValid() || backgroundColor.alpha() == 0 || frame.isEmpty())
            return;
        QPainterPath path;
        path.addRoundedRect(frame, cornerRadius, cornerRadius);
        painter.fillPath(path, backgroundColor);
    }

    // The line lies inside the frame, its outer edge on the frame's edge.
    void paintBorder(QPainter &painter) const
    {
        if (borderWidth <= 0 || !borderColor.isValid() || borderColor.alpha() == 0 || frame.isEmpty())
            return;
        const double half = borderWidth / 2;
        const double radius = qMax(0.0, cornerRadius - half);
        QPainterPath path;
        path.addRoundedRect(frame.adjusted(half, half, -half, -half), radius, radius);
        painter.strokePath(path, QPen(borderColor, borderWidth));
    }
};

} // namespace platform
