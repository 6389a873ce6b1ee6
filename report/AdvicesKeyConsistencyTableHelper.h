#pragma once

#include "report/TextRowsTableHelper.h"

#include <QtGlobal>
#include <optional>

// Data source of the keyword consistency tables: a header row, then one row
// per keyword (keyword, count, and the four found-in flags title, keywords,
// description, headings), the most frequent keyword first. One instance,
// held by the report table's data source, serves every such table.
class AdvicesKeyConsistencyTableHelper : public TextRowsTableHelper
{
    Q_OBJECT
  public:
    explicit AdvicesKeyConsistencyTableHelper(QObject *parent = nullptr);

    // The rows sorted by count, under the header row.
    void setValues(QList<QStringList> rows);

    // True when row a goes before row b: a has a count and b has none or a
    // smaller one. Rows with equal counts, or with none, keep no set order.
    static bool countDescending(const QStringList &a, const QStringList &b);
    // A whole decimal number ("+" or "-", then digits 0 to 9 and nothing
    // else) within the 64-bit range; nothing for any other text.
    static std::optional<qint64> countOf(const QString &text);

    // Data rows show the four found-in columns as a pass or fail icon.
    QWidget *viewFor(platform::TableView *table, const QString &column, int row) override;

    // Column order of every row.
    enum Column { Keyword, Content, Title, Keywords, Description, Headings };

  private:
    static bool countBefore(const std::optional<qint64> &a, const std::optional<qint64> &b);
};
