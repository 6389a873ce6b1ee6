/*
 * Builds the rule row from its form and exposes the form's widgets through the cell's public
 * pointers.
 */
#include "report/InsightsEntryCell.h"
#include "ui_InsightsEntryCell.h"

InsightsEntryCell::InsightsEntryCell(QWidget *parent)
    : platform::TableCellView(parent), ui(std::make_unique<Ui::InsightsEntryCell>())
{
    ui->setupUi(this);
    // The pointers can only be set after setupUi has created the widgets they name.
    titleField = ui->titleField;
    contentField = ui->contentField;
    detailsButton = ui->detailsButton;
}

InsightsEntryCell::~InsightsEntryCell() = default;
