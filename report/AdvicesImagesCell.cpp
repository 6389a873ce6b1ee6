#include "report/AdvicesImagesCell.h"
#include "ui_AdvicesImagesCell.h"

AdvicesImagesCell::AdvicesImagesCell(QWidget *parent)
    : platform::TableCellView(parent), ui(std::make_unique<Ui::AdvicesImagesCell>())
{
    ui->setupUi(this);
    countLabel = ui->countLabel;
    adviceLabel = ui->adviceLabel;
    sectionIcon = ui->sectionIcon;
    sectionHeading = ui->sectionHeading;
}

AdvicesImagesCell::~AdvicesImagesCell() = default;
