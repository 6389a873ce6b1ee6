/*
 * Base of the text-table data sources: m_rows always begins with the fixed header, and setDataRows
 * adds the header back ahead of each new list before reloading every served table. Each cell is a
 * OneLineCellView filled with the text found at its row and its column's position, and row 0 is
 * drawn as the header.
 */
#include "report/TextRowsTableHelper.h"

#include "report/OneLineCellView.h"
#include "report/WheelPassThrough.h"

TextRowsTableHelper::TextRowsTableHelper(const QStringList &header, QObject *parent)
    : QObject(parent), m_header(header), m_rows{header}
{
}

void TextRowsTableHelper::serve(platform::TableView *table)
{
    if (!table)
        return;
    m_tables.serve(table, this);
    table->reloadData();
}

void TextRowsTableHelper::beginReport(quint64 report)
{
    if (report == m_report)
        return;
    m_report = report;
    // An empty list leaves only the header row.
    setDataRows({});
}

void TextRowsTableHelper::setDataRows(const QList<QStringList> &dataRows)
{
    m_rows = dataRows;
    m_rows.prepend(m_header);
    m_tables.reloadAll(this, [](platform::TableView *table) { table->reloadData(); });
}

int TextRowsTableHelper::numberOfRows(platform::TableView *)
{
    return int(m_rows.size());
}

QWidget *TextRowsTableHelper::viewFor(platform::TableView *table, const QString &column, int row)
{
    return textView(table, column, row);
}

bool TextRowsTableHelper::shouldSelectRow(platform::TableView *, int)
{
    return false;
}

QString TextRowsTableHelper::textAt(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        return QString();
    // value() gives an empty string for a column past the end of the row, and for a column
    // position of -1.
    return m_rows.at(row).value(column);
}

OneLineCellView *TextRowsTableHelper::textView(platform::TableView *table, const QString &column, int row)
{
    auto *view = qobject_cast<OneLineCellView *>(table->makeViewWithIdentifier(column, this));
    if (!view)
        return nullptr;
    // The column identifier is turned into its position so that the right text is taken from the
    // row; only row 0 gets the bold header style.
    view->setCellText(textAt(row, OneLineCellView::columnPosition(table, column)), row == 0);
    return view;
}

void TextRowsTableHelper::setUpEmbeddedTable(platform::TableView *table, double rowHeight)
{
    table->setFrameShape(QFrame::NoFrame);
    table->setRowHeight(rowHeight);
    // No row can be selected, so there is nothing for the keyboard to do.
    table->setFocusPolicy(Qt::NoFocus);
    WheelPassThrough::install(table);
}
