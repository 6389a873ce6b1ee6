#include "platform/TableCellView.h"

namespace platform {

TableCellView::TableCellView(QWidget *parent) : QWidget(parent) {}

} // namespace platform
