#pragma once

#include "platform/TableCellView.h"

#include <QJsonObject>
#include <memory>
#include <optional>

class AdvicesTableHelper;

namespace platform {
class TableView;
}

namespace Ui {
class AdvicesMobileOptimizationCell;
}

// Content cell of the mobile checks ("mobile_optimization_cell"): heading,
// status icon and a table of the three checks, served by the report's one
// mobile data source.
// The outlets are filled from the cell's form; each may be absent.
class AdvicesMobileOptimizationCell : public platform::TableCellView
{
    Q_OBJECT
  public:
    explicit AdvicesMobileOptimizationCell(QWidget *parent = nullptr);
    ~AdvicesMobileOptimizationCell() override;

    static void fill(AdvicesTableHelper &helper, platform::TableCellView *view, const QJsonObject &entry);
    static std::optional<double> height(const QJsonObject &entry, double rowHeight);

    QPointer<platform::TableView> infoTable;
    QPointer<platform::ImageView> sectionIcon;
    QPointer<QLabel> sectionHeading;

  private:
    std::unique_ptr<Ui::AdvicesMobileOptimizationCell> ui;
};
