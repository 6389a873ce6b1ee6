#pragma once

#include "platform/TableView.h"

#include <QObject>

// Data source of the progress sheet's table: one row per progress step, read
// from ProgressManager on every request.
class ProgressTableHelper : public QObject, public platform::TableDataSource
{
    Q_OBJECT
public:
    explicit ProgressTableHelper(QObject *parent = nullptr);

    int numberOfRows(platform::TableView *table) override;
    QWidget *viewFor(platform::TableView *table, const QString &column, int row) override;
    bool shouldSelectRow(platform::TableView *table, int row) override;

    // The column identifiers and prototypes of the progress table.
    static void registerPrototypes(platform::TableView *table);
};
