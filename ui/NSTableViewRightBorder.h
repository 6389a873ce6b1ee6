#pragma once

#include "platform/TableView.h"

// A table with a border line along the right side of its rows' area.
class NSTableViewRightBorder : public platform::TableView
{
    Q_OBJECT
public:
    explicit NSTableViewRightBorder(QWidget *parent = nullptr);

protected:
    // Paints the viewport: the table, then the border.
    void paintEvent(QPaintEvent *event) override;
    // Draws the right border for the redrawn area `rect`; replaceable.
    virtual void drawBorder(QPainter &painter, const QRectF &rect);
};
