#pragma once

#include "report/TextRowsTableHelper.h"

// Data source of the anchors sheet's table: a header row "Anchor", "Type",
// "Juice", then one row per anchor in text order of the anchor texts, those
// of the report shown.
class AdvicesAnchorsTableHelper : public TextRowsTableHelper
{
    Q_OBJECT
  public:
    explicit AdvicesAnchorsTableHelper(QObject *parent = nullptr);

    // The given rows sorted by anchor text, after the header row.
    void setValues(QList<QStringList> rows);
    static bool anchorTextAscending(const QStringList &a, const QStringList &b);

    // The sheet table's three columns and their cell prototype.
    static void setUpTable(platform::TableView *table);
};
