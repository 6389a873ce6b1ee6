#pragma once

#include "platform/TableView.h"
#include "report/ServedTables.h"

#include <QList>
#include <QObject>
#include <QStringList>

class OneLineCellView;

// What the data sources of the small tables of texts share (the tables
// inside report cells, and the anchors sheet's): rows of texts under a
// fixed header row, one line per cell, no selectable row, and one instance
// serving the table of every cell of its kind.
//
// Every table served through serve() shows its latest rows: when the rows
// change, each such table is reloaded, so two cells of one kind show the
// same rows and no table keeps a row count that the rows no longer have.
// The rows last for one report: the next report starts from the header row
// alone.
class TextRowsTableHelper : public QObject, public platform::TableDataSource
{
    Q_OBJECT
  public:
    // Row 0 of `rows` is always the header row.
    const QList<QStringList> &rows() const { return m_rows; }
    const QStringList &headerRow() const { return m_header; }

    // Makes this the data source of the table, and reloads it.
    void serve(platform::TableView *table);
    // Goes back to the header row alone when `report` (AdvicesManager's
    // generation) is not the report the rows were given for, so that no
    // table shows an earlier report's rows, a reused cell's included.
    void beginReport(quint64 report);

    int numberOfRows(platform::TableView *table) override;
    // The row's text in a OneLineCellView of the column's prototype.
    QWidget *viewFor(platform::TableView *table, const QString &column, int row) override;
    bool shouldSelectRow(platform::TableView *table, int row) override;

    // A table inside a report cell as every such cell has it: frameless,
    // rows of one height, the wheel left to the report.
    static void setUpEmbeddedTable(platform::TableView *table, double rowHeight);

  protected:
    TextRowsTableHelper(const QStringList &header, QObject *parent);

    // The header row followed by the data rows given; the served tables are
    // reloaded.
    void setDataRows(const QList<QStringList> &dataRows);
    // The text at (row, column); an empty text where a row is short.
    QString textAt(int row, int column) const;
    // The table's view for that column, given its text; nullptr when the
    // table has no OneLineCellView prototype for the column.
    OneLineCellView *textView(platform::TableView *table, const QString &column, int row);

  private:
    const QStringList m_header;
    QList<QStringList> m_rows;
    quint64 m_report = 0;
    ServedTables m_tables;
};
