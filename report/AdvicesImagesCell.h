#pragma once

#include "platform/TableCellView.h"

#include <memory>

namespace Ui {
class AdvicesImagesCell;
}

// Content cell of the counted checks ("images_cell"): images, text ratio, URL
// length and W3C validation.
// The outlets are filled from the cell's form; each may be absent.
class AdvicesImagesCell : public platform::TableCellView
{
    Q_OBJECT
  public:
    explicit AdvicesImagesCell(QWidget *parent = nullptr);
    ~AdvicesImagesCell() override;

    QPointer<QLabel> countLabel;
    QPointer<QLabel> adviceLabel;
    QPointer<platform::ImageView> sectionIcon;
    QPointer<QLabel> sectionHeading;

  private:
    std::unique_ptr<Ui::AdvicesImagesCell> ui;
};
