#pragma once

#include "platform/TableCellView.h"

#include <memory>

namespace Ui {
class AdvicesSingleLine;
}

// Content cell of the one-line checks ("text_cell"); the advice goes in the
// base class's textField.
// The outlets are filled from the cell's form; each may be absent.
class AdvicesSingleLine : public platform::TableCellView
{
    Q_OBJECT
  public:
    explicit AdvicesSingleLine(QWidget *parent = nullptr);
    ~AdvicesSingleLine() override;

    QPointer<platform::ImageView> sectionIcon;
    QPointer<QLabel> sectionHeading;

  private:
    std::unique_ptr<Ui::AdvicesSingleLine> ui;
};
