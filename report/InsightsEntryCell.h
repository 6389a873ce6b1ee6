#pragma once

#include "platform/TableCellView.h"

#include <QPointer>
#include <memory>

class QAbstractButton;
class QLabel;

namespace Ui {
class InsightsEntryCell;
}

// Rule row of an insight table: the rule's name and summary, and a button
// that opens the rule's URL blocks.
class InsightsEntryCell : public platform::TableCellView
{
    Q_OBJECT
  public:
    explicit InsightsEntryCell(QWidget *parent = nullptr);
    ~InsightsEntryCell() override;

    QPointer<QLabel> titleField;
    QPointer<QLabel> contentField;
    QPointer<QAbstractButton> detailsButton;

  private:
    std::unique_ptr<Ui::InsightsEntryCell> ui;
};
