/*
 * Resets a reused cell view to the form state recorded when it was made.
 */
#include "platform/TableCellView.h"

namespace platform {

TableCellView::TableCellView(QWidget *parent) : QWidget(parent) {}

void TableCellView::prepareForReuse()
{
    m_formDefaults.restore();
}

} // namespace platform
