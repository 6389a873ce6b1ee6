#pragma once

#include "platform/TableCellView.h"

#include <QPointer>
#include <memory>

class QLabel;

namespace Ui {
class InsightsSuperHeaderCell;
}

// Score row of an insight table: the score out of 100 on its score colour,
// and the score's name.
class InsightsSuperHeaderCell : public platform::TableCellView
{
    Q_OBJECT
  public:
    explicit InsightsSuperHeaderCell(QWidget *parent = nullptr);
    ~InsightsSuperHeaderCell() override;

    QPointer<QLabel> scoreText;
    QPointer<QLabel> titleText;

  private:
    std::unique_ptr<Ui::InsightsSuperHeaderCell> ui;
};
