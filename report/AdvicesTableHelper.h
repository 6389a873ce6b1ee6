#pragma once

#include "platform/TableView.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>

class AdvicesDeprecatedTableHelper;
class AdvicesKeyConsistencyTableHelper;
class QJsonObject;

namespace platform {
class TableCellView;
struct Notification;
} // namespace platform

// Data source and delegate of the report table: one row per advice entry of
// AdvicesManager, a "title" column filled here and a "content" column whose
// cell is chosen and filled by the entry's "type". It keeps no copy of the
// entries; every callback reads the list afresh.
class AdvicesTableHelper : public QObject, public platform::TableDataSource
{
    Q_OBJECT
  public:
    explicit AdvicesTableHelper(QObject *parent = nullptr);
    ~AdvicesTableHelper() override;

    // The advice types drawn as one-line cells.
    const QStringList &textCells() const { return m_textCells; }

    // The data sources of the tables embedded in advice cells, one of each
    // kind, serving every cell of that kind for the helper's life.
    AdvicesKeyConsistencyTableHelper *consistencyDs() const { return m_consistencyDs.get(); }
    AdvicesDeprecatedTableHelper *deprecatedDs() const { return m_deprecatedDs.get(); }

    int numberOfRows(platform::TableView *table) override;
    QWidget *viewFor(platform::TableView *table, const QString &column, int row) override;
    double heightOfRow(platform::TableView *table, int row) override;
    bool shouldSelectRow(platform::TableView *table, int row) override;

    // Observer of "show_details_notification" from any sender: shows the
    // carried insight row's URL blocks in the insight details sheet.
    void showInsightDetails(const platform::Notification &notification);

  private:
  public:
    // A cell kind's filling of its view, and its row-height rule (nothing:
    // the table's own row height).
    using Fill = void (*)(AdvicesTableHelper &helper, platform::TableCellView *view, const QJsonObject &entry);
    using HeightRule = std::optional<double> (*)(const QJsonObject &entry, double rowHeight);

  private:
    struct ContentBranch {
        QString identifier; // empty: no branch, the row gets an empty cell
        Fill fill = nullptr;
    };

    QWidget *titleView(platform::TableView *table, const QJsonObject &entry);
    QWidget *contentView(platform::TableView *table, const QJsonObject &entry);
    ContentBranch contentBranch(const QString &type, const QJsonObject &entry) const;
    HeightRule heightRule(const QString &type) const;
    // A view of that identifier from the table, or an empty cell made here
    // when the table has no prototype for it.
    platform::TableCellView *makeView(platform::TableView *table, const QString &identifier);

    // Made in the constructor in this order.
    const std::unique_ptr<AdvicesKeyConsistencyTableHelper> m_consistencyDs;
    const std::unique_ptr<AdvicesDeprecatedTableHelper> m_deprecatedDs;
    const QStringList m_textCells;
};
