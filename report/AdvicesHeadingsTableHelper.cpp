/*
 * Serves the two-row tables of every headings cell from one tag-to-count map: the tag row over the
 * count row, one column per key in key order. beginReport resets the map once per report number,
 * setValues adds or replaces counts, and serve registers a table and reloads every registered one,
 * so all cells show the latest map.
 */
#include "report/AdvicesHeadingsTableHelper.h"

#include "report/OneLineCellView.h"

namespace {

constexpr int kColumns = 6;
constexpr int kColumnWidth = 64;

QString columnIdentifier(int column)
{
    // Zero-based column 0 becomes "heading_1".
    return QStringLiteral("heading_%1").arg(column + 1);
}

} // namespace

AdvicesHeadingsTableHelper::AdvicesHeadingsTableHelper(QObject *parent) : QObject(parent), m_rows(sixTagsAtZero()) {}

QMap<QString, QString> AdvicesHeadingsTableHelper::sixTagsAtZero()
{
    return {{QStringLiteral("h1"), QStringLiteral("0")}, {QStringLiteral("h2"), QStringLiteral("0")},
            {QStringLiteral("h3"), QStringLiteral("0")}, {QStringLiteral("h4"), QStringLiteral("0")},
            {QStringLiteral("h5"), QStringLiteral("0")}, {QStringLiteral("h6"), QStringLiteral("0")}};
}

void AdvicesHeadingsTableHelper::beginReport(quint64 report)
{
    // Within one report the counts of several cells accumulate; a first report numbered 0 keeps
    // the initial map, which is already all "0".
    if (report == m_report)
        return;
    m_report = report;
    m_rows = sixTagsAtZero();
    // A reused cell's table shows the earlier report's counts until reloaded.
    m_tables.reloadAll(this, [](platform::TableView *served) { served->reloadData(); });
}

void AdvicesHeadingsTableHelper::setValues(const QString &tag, const QString &count)
{
    m_rows.insert(tag, count);
}

void AdvicesHeadingsTableHelper::serve(platform::TableView *table)
{
    m_tables.serve(table, this);
    m_tables.reloadAll(this, [](platform::TableView *served) { served->reloadData(); });
}

int AdvicesHeadingsTableHelper::numberOfRows(platform::TableView *)
{
    // Always two rows: tags, then counts.
    return 2;
}

QWidget *AdvicesHeadingsTableHelper::viewFor(platform::TableView *table, const QString &column, int row)
{
    auto *view = qobject_cast<OneLineCellView *>(table->makeViewWithIdentifier(column, this));
    if (!view)
        return new platform::TableCellView;
    // More columns than tags: the columns past the last tag stay empty.
    const QString tag = m_rows.keys().value(OneLineCellView::columnPosition(table, column));
    // The tag row reads as the table's header.
    view->setCellText(row == 0 ? tag.toUpper() : m_rows.value(tag), row == 0);
    return view;
}

bool AdvicesHeadingsTableHelper::shouldSelectRow(platform::TableView *, int)
{
    // Rows of these tables are never selectable.
    return false;
}

void AdvicesHeadingsTableHelper::setUpTable(platform::TableView *table)
{
    for (int column = 0; column < kColumns; ++column)
        OneLineCellView::addColumn(table, columnIdentifier(column), kColumnWidth, Qt::AlignHCenter);
}
