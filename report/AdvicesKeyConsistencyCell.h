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
class AdvicesKeyConsistencyCell;
}

// Content cell of the keyword consistency check ("key_consistency_cell"): a
// table of the page's main keywords, how often each occurs and whether it is
// found in the title, the meta keywords, the meta description and the
// headings. The table's rows come from the report's one shared data source.
// The outlets are filled from the cell's form; each may be absent.
class AdvicesKeyConsistencyCell : public platform::TableCellView
{
    Q_OBJECT
  public:
    explicit AdvicesKeyConsistencyCell(QWidget *parent = nullptr);
    ~AdvicesKeyConsistencyCell() override;

    QPointer<platform::TableView> keywordsTable;
    QPointer<platform::ImageView> sectionIcon;
    QPointer<QLabel> sectionHeading;

    static void fill(AdvicesTableHelper &helper, platform::TableCellView *view, const QJsonObject &entry);
    static std::optional<double> height(const QJsonObject &entry, double rowHeight);

    // One row of texts per keyword of a "keywords_matrix" value, in the
    // object's order; nothing when the value is not an object of keywords
    // that each carry all five values, or holds no keyword.
    static std::optional<QList<QStringList>> matrixRows(const QJsonValue &matrix);

  private:
    std::unique_ptr<Ui::AdvicesKeyConsistencyCell> ui;
};
