/*
 * Serves status-line tables from one shared list of check results. setValues and beginReport
 * replace the list and reload every table registered through show, and each reload makes the table
 * exactly as tall as its rows. Each row becomes a StatusLineCellView whose icon is one of two
 * images loaded at construction.
 */
#include "report/StatusLinesTableHelper.h"

#include "platform/ImageView.h"
#include "platform/TableCellView.h"
#include "report/StatusLineCellView.h"

#include <QScrollBar>

namespace {

const QString lineColumn = QStringLiteral("line");
constexpr double lineHeight = 26.0;

platform::TableCellView *makeLine()
{
    return new StatusLineCellView;
}

} // namespace

StatusLinesTableHelper::StatusLinesTableHelper(QObject *parent)
    : QObject(parent), m_passed(platform::imageNamed(QStringLiteral("small_ok"))),
      m_failed(platform::imageNamed(QStringLiteral("small_error")))
{
}

void StatusLinesTableHelper::setValues(const QList<entry> &rows)
{
    m_rows = rows;
    m_tables.reloadAll(this, &StatusLinesTableHelper::reload);
}

void StatusLinesTableHelper::beginReport(quint64 report)
{
    if (report == m_report)
        return;
    m_report = report;
    setValues({});
}

int StatusLinesTableHelper::numberOfRows(platform::TableView *)
{
    return int(m_rows.size());
}

QWidget *StatusLinesTableHelper::viewFor(platform::TableView *table, const QString &column, int row)
{
    // A second table served by this data source may still count the rows of
    // an earlier, longer list until it is reloaded.
    if (row < 0 || row >= m_rows.size())
        return new platform::TableCellView;
    // A column whose prototype is not a StatusLineCellView gets an empty cell instead.
    auto *view = qobject_cast<StatusLineCellView *>(table->makeViewWithIdentifier(column, this));
    if (!view)
        return new platform::TableCellView;
    const entry &line = m_rows.at(row);
    view->setLine(line.text);
    // Only the exact status "success" shows the pass icon; any other value, an empty one included,
    // shows the fail icon.
    view->imageView->setImage(line.status == QLatin1String("success") ? m_passed : m_failed);
    return view;
}

bool StatusLinesTableHelper::shouldSelectRow(platform::TableView *, int)
{
    return false;
}

void StatusLinesTableHelper::setUpTable(platform::TableView *table)
{
    table->addColumn(lineColumn, 100);
    table->setRowHeight(lineHeight);
    table->setFrameShape(QFrame::NoFrame);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both scroll bars are off because reload makes the table as tall as its rows, so it never has
    // to scroll itself.
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->registerPrototype(lineColumn, &makeLine);
}

void StatusLinesTableHelper::show(platform::TableView *table)
{
    if (!table)
        return;
    m_tables.serve(table, this);
    reload(table);
}

void StatusLinesTableHelper::reload(platform::TableView *table)
{
    table->reloadData();
    const int rows = table->numberOfRows();
    // bottom() is one less than the row's end, hence the +1: with rows of 26 starting at y 0, the
    // third row's bottom is 77 and the height becomes 78.
    table->setFixedHeight(rows > 0 ? table->rectOfRow(rows - 1).bottom() + 1 : 0);
}
