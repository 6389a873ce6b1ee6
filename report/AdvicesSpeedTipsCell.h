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
class AdvicesSpeedTipsCell;
}

// Content cell of the page-speed tips ("speed_tips_cell"): heading, status
// icon and a table of the tips, served by the report's one tips data source.
// The outlets are filled from the cell's form; each may be absent.
class AdvicesSpeedTipsCell : public platform::TableCellView
{
    Q_OBJECT
  public:
    explicit AdvicesSpeedTipsCell(QWidget *parent = nullptr);
    ~AdvicesSpeedTipsCell() override;

    static void fill(AdvicesTableHelper &helper, platform::TableCellView *view, const QJsonObject &entry);
    static std::optional<double> height(const QJsonObject &entry, double rowHeight);

    QPointer<platform::TableView> tipsTable;
    QPointer<platform::ImageView> sectionIcon;
    QPointer<QLabel> sectionHeading;

  private:
    std::unique_ptr<Ui::AdvicesSpeedTipsCell> ui;
};
