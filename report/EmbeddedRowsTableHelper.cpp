/*
 * Keeps the header plus data rows in m_rows and weak pointers to each served table. serve
 * registers and reloads one table; setDataRows replaces the rows and reloads every registered
 * table still using this source. Subclasses build cells with textView, which finds the column's
 * position by identifier.
 */
#include "report/EmbeddedRowsTableHelper.h"

#include "report/EmbeddedTableCellView.h"

EmbeddedRowsTableHelper::EmbeddedRowsTableHelper(const QStringList &header, QObject *parent)
    : QObject(parent), m_header(header), m_rows{header}
{
}

void EmbeddedRowsTableHelper::serve(platform::TableView *table)
{
    if (!table)
        return;
    // Destroyed tables leave null pointers, dropped here so the list does not grow; contains keeps
    // each table listed once.
    m_tables.removeAll(nullptr);
    if (!m_tables.contains(table))
        m_tables.append(table);
    if (table->dataSource() != this)
        table->setDataSource(this);
    table->reloadData();
}

void EmbeddedRowsTableHelper::setDataRows(const QList<QStringList> &dataRows)
{
    m_rows = dataRows;
    m_rows.prepend(m_header);
    m_tables.removeAll(nullptr);
    for (const QPointer<platform::TableView> &table : std::as_const(m_tables)) {
        // A table given another data source since is no longer ours to reload.
        if (table->dataSource() == this)
            table->reloadData();
    }
}

int EmbeddedRowsTableHelper::numberOfRows(platform::TableView *)
{
    // The count includes the header row, so an empty data list still gives 1.
    return int(m_rows.size());
}

bool EmbeddedRowsTableHelper::shouldSelectRow(platform::TableView *, int)
{
    return false;
}

QString EmbeddedRowsTableHelper::textAt(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        return QString();
    // value gives an empty text for a column past the row's end or for -1 from columnPosition.
    return m_rows.at(row).value(column);
}

int EmbeddedRowsTableHelper::columnPosition(platform::TableView *table, const QString &column)
{
    const QList<platform::TableColumn> &columns = table->columns();
    for (int position = 0; position < columns.size(); ++position) {
        if (columns.at(position).identifier == column)
            return position;
    }
    return -1;
}

EmbeddedTableCellView *EmbeddedRowsTableHelper::textView(platform::TableView *table, const QString &column,
                                                         int row)
{
    auto *view = qobject_cast<EmbeddedTableCellView *>(table->makeViewWithIdentifier(column, this));
    if (!view)
        return nullptr;
    // Row 0 is the header row, so it alone gets the bold header style.
    view->setCellText(textAt(row, columnPosition(table, column)), row == 0);
    view->showText();
    return view;
}
