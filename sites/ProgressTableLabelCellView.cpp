/*
 * Builds the text cell from its form and points both statusLabel and the shared textField at the
 * one form label, so either name sets the step's text.
 */
#include "sites/ProgressTableLabelCellView.h"

#include "ui_ProgressTableLabelCellView.h"

ProgressTableLabelCellView::ProgressTableLabelCellView(QWidget *parent)
    : platform::TableCellView(parent), ui(std::make_unique<Ui::ProgressTableLabelCellView>())
{
    ui->setupUi(this);
    statusLabel = ui->statusLabel;
    textField = ui->statusLabel;
}

ProgressTableLabelCellView::~ProgressTableLabelCellView() = default;
