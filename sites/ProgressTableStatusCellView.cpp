/*
 * Builds the status cell from its form and points both statusImage and the shared imageView at the
 * one form image view, so either name sets the image.
 */
#include "sites/ProgressTableStatusCellView.h"

#include "ui_ProgressTableStatusCellView.h"

ProgressTableStatusCellView::ProgressTableStatusCellView(QWidget *parent)
    : platform::TableCellView(parent), ui(std::make_unique<Ui::ProgressTableStatusCellView>())
{
    ui->setupUi(this);
    statusImage = ui->statusImage;
    imageView = ui->statusImage;
}

ProgressTableStatusCellView::~ProgressTableStatusCellView() = default;
