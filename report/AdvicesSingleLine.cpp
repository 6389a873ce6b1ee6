#include "report/AdvicesSingleLine.h"
#include "ui_AdvicesSingleLine.h"

AdvicesSingleLine::AdvicesSingleLine(QWidget *parent)
    : platform::TableCellView(parent), ui(std::make_unique<Ui::AdvicesSingleLine>())
{
    ui->setupUi(this);
    sectionIcon = ui->sectionIcon;
    sectionHeading = ui->sectionHeading;
    textField = ui->textField;
}

AdvicesSingleLine::~AdvicesSingleLine() = default;
