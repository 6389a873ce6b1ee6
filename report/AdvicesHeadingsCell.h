#pragma once

#include "platform/TableCellView.h"

#include <QJsonObject>
#include <QPointer>
#include <memory>
#include <optional>

class AdvicesHeadingsTableHelper;
class AdvicesTableHelper;
class QPushButton;

namespace platform {
class ImageView;
class TableView;
} // namespace platform

namespace Ui {
class AdvicesHeadingsCell;
}

// Content cell of the heading counts ("headings_cell"): heading, status icon,
// a small table of tag over count, and the button that opens the sheet of
// every heading. The outlets are filled from the cell's form.
class AdvicesHeadingsCell : public platform::TableCellView
{
    Q_OBJECT
  public:
    explicit AdvicesHeadingsCell(QWidget *parent = nullptr);
    ~AdvicesHeadingsCell() override;

    QPointer<platform::TableView> headingsTable;
    QPointer<platform::ImageView> sectionIcon;
    QPointer<QLabel> sectionHeading;
    QPointer<QPushButton> showHeadersBtn;

    // Heading and icon at once; the counts in a separate work item on the
    // main queue, after the table has taken the cell.
    static void fill(AdvicesTableHelper &helper, platform::TableCellView *view, const QJsonObject &entry);
    static std::optional<double> height(const QJsonObject &entry, double rowHeight);

    // Puts the entry's "count" into the shared data source, which starts
    // afresh for each report (`report`: AdvicesManager's generation), and
    // shows it in the cell's table; without a usable "count" the table is
    // not wired to it.
    static void fillHeadingsTable(AdvicesHeadingsTableHelper &ds, const QJsonObject &entry,
                                  AdvicesHeadingsCell *cell, quint64 report);

  private:
    std::unique_ptr<Ui::AdvicesHeadingsCell> ui;
};
