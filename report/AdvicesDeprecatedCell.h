#pragma once

#include "platform/TableCellView.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <memory>
#include <optional>

class AdvicesTableHelper;

namespace platform {
class TableView;
}

namespace Ui {
class AdvicesDeprecatedCell;
}

// Content cell of a failed deprecated tags check ("deprecated_cell"): the
// advice and a table of the deprecated tags found with their occurrences.
// The table's rows come from the report's one shared data source. (A passed
// check is a one-line cell.)
// The outlets are filled from the cell's form; each may be absent.
class AdvicesDeprecatedCell : public platform::TableCellView
{
    Q_OBJECT
  public:
    explicit AdvicesDeprecatedCell(QWidget *parent = nullptr);
    ~AdvicesDeprecatedCell() override;

    QPointer<QLabel> adviceLabel;
    QPointer<platform::TableView> tagsTable;
    QPointer<platform::ImageView> sectionIcon;
    QPointer<QLabel> sectionHeading;

    static void fill(AdvicesTableHelper &helper, platform::TableCellView *view, const QJsonObject &entry);
    static std::optional<double> height(const QJsonObject &entry, double rowHeight);

    // One row (tag, occurrences) per member of a "tags" value, in the
    // object's order; nothing when the value is not an object whose every
    // value is a whole number.
    static std::optional<QList<QStringList>> tagRows(const QJsonValue &tags);

  private:
    std::unique_ptr<Ui::AdvicesDeprecatedCell> ui;
};
