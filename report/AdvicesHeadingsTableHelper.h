#pragma once

#include "platform/TableView.h"
#include "report/ServedTables.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

// Data source of the small table in every headings cell: one column per
// heading tag in text order, the upper-cased tag over its count. One instance
// serves every headings cell; each report's counts start from the six tags
// h1 to h6 at "0", whatever an earlier report counted.
class AdvicesHeadingsTableHelper : public QObject, public platform::TableDataSource
{
    Q_OBJECT
  public:
    explicit AdvicesHeadingsTableHelper(QObject *parent = nullptr);

    // Tag -> count text; a QMap keeps its keys in text order.
    QMap<QString, QString> rows() const { return m_rows; }
    void setRows(const QMap<QString, QString> &rows) { m_rows = rows; }

    // Puts the counts back to the six tags at "0" when `report` (a number
    // that tells reports apart) is not the report they were counted for, and
    // shows that in every table served.
    void beginReport(quint64 report);
    // Adds the tag or replaces its count; within a report no tag is removed.
    void setValues(const QString &tag, const QString &count);

    // Makes this the table's data source and reloads it, together with every
    // other table it serves, so each headings cell shows the latest counts.
    void serve(platform::TableView *table);

    int numberOfRows(platform::TableView *table) override;
    QWidget *viewFor(platform::TableView *table, const QString &column, int row) override;
    bool shouldSelectRow(platform::TableView *table, int row) override;

    // The embedded table's columns, left to right, and its cell prototypes.
    static void setUpTable(platform::TableView *table);

  private:
    static QMap<QString, QString> sixTagsAtZero();

    QMap<QString, QString> m_rows;
    quint64 m_report = 0;
    ServedTables m_tables;
};
