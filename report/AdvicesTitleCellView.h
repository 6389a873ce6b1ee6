#pragma once

#include "platform/TableCellView.h"

#include <memory>

namespace Ui {
class AdvicesTitleCellView;
}

// Title column cell of an advice entry: the base class's imageView shows the
// status icon and its textField the title. No outlets of its own.
class AdvicesTitleCellView : public platform::TableCellView
{
    Q_OBJECT
  public:
    explicit AdvicesTitleCellView(QWidget *parent = nullptr);
    ~AdvicesTitleCellView() override;

  private:
    std::unique_ptr<Ui::AdvicesTitleCellView> ui;
};
