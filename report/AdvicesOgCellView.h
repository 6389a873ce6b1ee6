#pragma once

#include "platform/TableCellView.h"

#include <memory>

namespace Ui {
class AdvicesOgCellView;
}

// Content cell of the Open Graph check ("og_cell").
// The outlets are filled from the cell's form; each may be absent.
class AdvicesOgCellView : public platform::TableCellView
{
    Q_OBJECT
  public:
    explicit AdvicesOgCellView(QWidget *parent = nullptr);
    ~AdvicesOgCellView() override;

    QPointer<QLabel> textAdvice;
    QPointer<QLabel> propertiesLabel;
    QPointer<platform::ImageView> sectionIcon;
    QPointer<QLabel> sectionHeading;

  private:
    std::unique_ptr<Ui::AdvicesOgCellView> ui;
};
