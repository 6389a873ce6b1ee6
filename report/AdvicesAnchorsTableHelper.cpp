/*
 * Feeds the anchors sheet's table: setValues sorts the given rows by their first cell and hands
 * them to the text-rows base under the fixed header, and setUpTable lays out the three
 * left-aligned columns, row height and grid.
 */
#include "report/AdvicesAnchorsTableHelper.h"

#include "report/OneLineCellView.h"
#include "ui/SharedColors.h"

#include <algorithm>

AdvicesAnchorsTableHelper::AdvicesAnchorsTableHelper(QObject *parent)
    : TextRowsTableHelper({QStringLiteral("Anchor"), QStringLiteral("Type"), QStringLiteral("Juice")}, parent)
{
}

void AdvicesAnchorsTableHelper::setValues(QList<QStringList> rows)
{
    // The sort works on the caller's copy; std::sort is not stable, so rows with equal anchor text
    // keep no set order.
    std::sort(rows.begin(), rows.end(), &anchorTextAscending);
    setDataRows(rows);
}

bool AdvicesAnchorsTableHelper::anchorTextAscending(const QStringList &a, const QStringList &b)
{
    // UTF-16 code units, independent of the locale: byte order for ASCII.
    return a.value(0) < b.value(0);
}

void AdvicesAnchorsTableHelper::setUpTable(platform::TableView *table)
{
    const std::pair<QString, int> columns[] = {
        {QStringLiteral("anchor"), 340}, {QStringLiteral("type"), 130}, {QStringLiteral("juice"), 100}};
    for (const auto &[identifier, width] : columns)
        OneLineCellView::addColumn(table, identifier, width, Qt::AlignLeft, 8);
    table->setRowHeight(26);
    table->setGridLinesVisible(true);
    table->setGridColor(tableBorderColor());
}
