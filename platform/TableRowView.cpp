/*
 * Paints a selected row in the palette's highlight colour and leaves an unselected one unpainted;
 * setSelected repaints only when the state actually changes.
 */
#include "platform/TableRowView.h"

#include <QPaintEvent>
#include <QPainter>

namespace platform {

TableRowView::TableRowView(QWidget *parent) : QWidget(parent) {}

void TableRowView::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void TableRowView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Only the exposed part is handed on, so drawRect and its overrides paint just that rect.
    drawRect(painter, QRectF(event->rect()));
}

// Unselected rows are transparent, so the table's grid shows through.
void TableRowView::drawRect(QPainter &painter, const QRectF &rect)
{
    if (m_selected)
        painter.fillRect(rect, palette().color(QPalette::Highlight));
}

} // namespace platform
