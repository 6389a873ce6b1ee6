#include "report/AdvicesMetaCellView.h"
#include "ui_AdvicesMetaCellView.h"

AdvicesMetaCellView::AdvicesMetaCellView(QWidget *parent)
    : platform::TableCellView(parent), ui(std::make_unique<Ui::AdvicesMetaCellView>())
{
    ui->setupUi(this);
    siteText = ui->siteText;
    textLength = ui->textLength;
    textAdvice = ui->textAdvice;
    sectionIcon = ui->sectionIcon;
    sectionHeading = ui->sectionHeading;
}

AdvicesMetaCellView::~AdvicesMetaCellView() = default;
