#pragma once

#include "platform/TableView.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class EmbeddedTableCellView;

// What the data sources of the tables embedded in report cells share: rows
// of texts under a fixed header row, no selectable row, and one instance
// serving the table of every cell of its kind.
//
// Every table it serves shows its latest rows: when the rows change, each
// table wired to it is reloaded, so two cells of one kind show the same rows
// and no table keeps a row count that the rows no longer have.
class EmbeddedRowsTableHelper : public QObject, public platform::TableDataSource
{
    Q_OBJECT
  public:
    // Row 0 of `rows` is always the header row.
    const QList<QStringList> &rows() const { return m_rows; }
    const QStringList &headerRow() const { return m_header; }

    // Makes this the data source of the table, and reloads it.
    void serve(platform::TableView *table);

    int numberOfRows(platform::TableView *table) override;
    bool shouldSelectRow(platform::TableView *table, int row) override;

  protected:
    EmbeddedRowsTableHelper(const QStringList &header, QObject *parent);

    // The header row followed by the data rows given; the served tables are
    // reloaded.
    void setDataRows(const QList<QStringList> &dataRows);
    // The text at (row, column); an empty text where a row is short.
    QString textAt(int row, int column) const;
    // The table's view for that column, styled and given its text; nullptr
    // when the table has no prototype for the column.
    EmbeddedTableCellView *textView(platform::TableView *table, const QString &column, int row);
    static int columnPosition(platform::TableView *table, const QString &column);

  private:
    const QStringList m_header;
    QList<QStringList> m_rows;
    QList<QPointer<platform::TableView>> m_tables;
};
