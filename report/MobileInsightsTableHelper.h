#pragma once

#include "platform/TableView.h"
#include "report/ServedTables.h"
#include "report/mobileInsightsEntry.h"

#include <QList>
#include <QObject>

class QAbstractButton;

// Data source and delegate of one PageSpeed insight table (there is one for
// the mobile and one for the desktop results). The rows are handed over
// whole by the PageSpeed cell; a rule's details button posts
// "show_details_notification" with the rule row.
class MobileInsightsTableHelper : public QObject, public platform::TableDataSource
{
    Q_OBJECT
  public:
    explicit MobileInsightsTableHelper(QObject *parent = nullptr);

    const QList<mobileInsightsEntry::Ptr> &rows() const { return m_rows; }
    // The tables served are reloaded and sized to show all their rows.
    void setValues(const QList<mobileInsightsEntry::Ptr> &rows);
    // Wires a cell's insight table to this data source and remembers it.
    void serve(platform::TableView *table);
    // Drops the rows when `report` (AdvicesManager's generation) is not the
    // report they were given for, so that no table shows an earlier
    // report's; within one report the rows stay until an entry gives others.
    void beginReport(quint64 report);

    int numberOfRows(platform::TableView *table) override;
    QWidget *viewFor(platform::TableView *table, const QString &column, int row) override;
    double heightOfRow(platform::TableView *table, int row) override;
    bool shouldSelectRow(platform::TableView *table, int row) override;

    // The action of every rule row's details button.
    void showInsightDetails(QObject *sender);

    // The three row prototypes ("super_header", "header", "entry") of an
    // insight table.
    static void registerPrototypes(platform::TableView *table);

  private:
    QWidget *superHeaderView(platform::TableView *table, const mobileInsightsEntry &row);
    QWidget *headerView(platform::TableView *table, const mobileInsightsEntry &row);
    QWidget *entryView(platform::TableView *table, const mobileInsightsEntry &row);

    static void reload(platform::TableView *table);

    QList<mobileInsightsEntry::Ptr> m_rows;
    quint64 m_report = 0;
    ServedTables m_tables;
};
