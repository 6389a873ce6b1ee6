/*
 * Feeds the deprecated tags tables: rows pass unchanged to the base under the two-column header.
 */
#include "report/AdvicesDeprecatedTableHelper.h"

AdvicesDeprecatedTableHelper::AdvicesDeprecatedTableHelper(QObject *parent)
    : TextRowsTableHelper({QStringLiteral("Deprecated Tag"), QStringLiteral("Occurences")}, parent)
{
}

void AdvicesDeprecatedTableHelper::setValues(const QList<QStringList> &rows)
{
    setDataRows(rows);
}
