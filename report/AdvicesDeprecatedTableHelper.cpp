#include "report/AdvicesDeprecatedTableHelper.h"

#include "report/EmbeddedTableCellView.h"

AdvicesDeprecatedTableHelper::AdvicesDeprecatedTableHelper(QObject *parent)
    : EmbeddedRowsTableHelper({QStringLiteral("Deprecated Tag"), QStringLiteral("Occurences")}, parent)
{
}

void AdvicesDeprecatedTableHelper::setValues(const QList<QStringList> &rows)
{
    setDataRows(rows);
}

QWidget *AdvicesDeprecatedTableHelper::viewFor(platform::TableView *table, const QString &column, int row)
{
    return textView(table, column, row);
}
