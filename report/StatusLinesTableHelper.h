#pragma once

#include "platform/Image.h"
#include "platform/TableView.h"
#include "report/ServedTables.h"

#include <QList>
#include <QObject>
#include <QString>

// Data source and delegate of a table embedded in a report cell that lists
// checks, one line each: a pass or fail icon and the check's text. The
// report's data source keeps one per kind of list, shared by every cell of
// that kind, so within a report the rows stay until the next fill replaces
// them; each report starts with none. Every table it serves shows its latest
// lines: a new list reloads them all.
class StatusLinesTableHelper : public QObject, public platform::TableDataSource
{
    Q_OBJECT
  public:
    // One line of the list; `title` is kept but never shown.
    struct entry {
        QString title;
        QString text;
        QString status;
    };

    explicit StatusLinesTableHelper(QObject *parent = nullptr);

    const QList<entry> &rows() const { return m_rows; }
    // The lines as given: no header, no sorting. The tables served are reloaded.
    void setValues(const QList<entry> &rows);
    // Drops every line when `report` (AdvicesManager's generation) is not the
    // report the lines were given for, so that no table shows an earlier
    // report's lines, a reused cell's included.
    void beginReport(quint64 report);

    int numberOfRows(platform::TableView *table) override;
    QWidget *viewFor(platform::TableView *table, const QString &column, int row) override;
    // No line can be selected.
    bool shouldSelectRow(platform::TableView *table, int row) override;

    // Gives an embedded table its one column, row height and line prototype.
    static void setUpTable(platform::TableView *table);
    // Serves `table` from this data source, reloads it and makes it as tall as
    // its rows, so that the scroll view around it scrolls, not the table.
    void show(platform::TableView *table);

  private:
    // Reloads a table and makes it as tall as its rows.
    static void reload(platform::TableView *table);

    QList<entry> m_rows;
    quint64 m_report = 0;
    ServedTables m_tables;
    // Loaded once: each loaded copy of an icon is drawn afresh the first time
    // it is painted, which would cost every line of every fill.
    const platform::Image m_passed;
    const platform::Image m_failed;
};
