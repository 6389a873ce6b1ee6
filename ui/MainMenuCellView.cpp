/*
 * Recolours the cell's text field from its parent row's selection each time a background style is
 * set: black on a selected row, the shared grey otherwise.
 */
#include "ui/MainMenuCellView.h"

#include "platform/TableRowView.h"
#include "ui/SharedColors.h"

#include <QLabel>

MainMenuCellView::MainMenuCellView(QWidget *parent) : platform::TableCellView(parent) {}

void MainMenuCellView::setBackgroundStyle(BackgroundStyle)
{
    const auto *row = qobject_cast<const platform::TableRowView *>(parentWidget());
    if (!row || !textField)
        return;
    QPalette colours = textField->palette();
    colours.setColor(QPalette::WindowText, row->isSelected() ? QColor(Qt::black) : grayTextColor());
    textField->setPalette(colours);
}
