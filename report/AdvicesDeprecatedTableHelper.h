#pragma once

#include "report/TextRowsTableHelper.h"

// Data source of the deprecated tags tables: a header row, then one row per
// tag (tag, occurrences) in the order given. One instance, held by the
// report table's data source, serves every such table.
class AdvicesDeprecatedTableHelper : public TextRowsTableHelper
{
    Q_OBJECT
  public:
    explicit AdvicesDeprecatedTableHelper(QObject *parent = nullptr);

    // The rows as given (no sorting), under the header row.
    void setValues(const QList<QStringList> &rows);
};
