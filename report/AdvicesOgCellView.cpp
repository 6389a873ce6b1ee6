#include "report/AdvicesOgCellView.h"
#include "ui_AdvicesOgCellView.h"

AdvicesOgCellView::AdvicesOgCellView(QWidget *parent)
    : platform::TableCellView(parent), ui(std::make_unique<Ui::AdvicesOgCellView>())
{
    ui->setupUi(this);
    textAdvice = ui->textAdvice;
    propertiesLabel = ui->propertiesLabel;
    sectionIcon = ui->sectionIcon;
    sectionHeading = ui->sectionHeading;
}

AdvicesOgCellView::~AdvicesOgCellView() = default;
