/*
 * Builds the title column's cell: it sets up its form and points the base class's textField and
 * imageView at the form's widgets.
 */
#include "report/AdvicesTitleCellView.h"
#include "ui_AdvicesTitleCellView.h"

AdvicesTitleCellView::AdvicesTitleCellView(QWidget *parent)
    : platform::TableCellView(parent), ui(std::make_unique<Ui::AdvicesTitleCellView>())
{
    ui->setupUi(this);
    textField = ui->textField;
    imageView = ui->imageView;
}

AdvicesTitleCellView::~AdvicesTitleCellView() = default;
