#pragma once

#include <QWidget>

// A plain view with a border line along its right side.
class NSViewRightBorder : public QWidget
{
    Q_OBJECT
public:
    explicit NSViewRightBorder(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Draws the right border for the redrawn area `rect`; replaceable.
    virtual void drawBorder(QPainter &painter, const QRectF &rect);
};
