#pragma once

#include "platform/TableRowView.h"

// A row of the domain list: a border line along its right side, and filled
// whole with the border colour while selected.
class NSTableRowViewRightBorder : public platform::TableRowView
{
    Q_OBJECT
public:
    explicit NSTableRowViewRightBorder(QWidget *parent = nullptr);

protected:
    void drawRect(QPainter &painter, const QRectF &rect) override;
    // Draws the right border for the redrawn area `rect`; replaceable.
    virtual void drawBorder(QPainter &painter, const QRectF &rect);
};
