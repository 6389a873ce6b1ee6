#pragma once

#include "platform/TableView.h"

#include <QObject>
#include <QPointer>

class QAbstractButton;
class ScoreProgressBar;

// Data source and delegate of the domain list. It keeps no data: every count
// and every row's text come from the site store, in its sorted order.
class HostsTableHelper : public QObject, public platform::TableDataSource
{
    Q_OBJECT
public:
    explicit HostsTableHelper(QObject *parent = nullptr);

    // Outlets, connected by the main interface.
    QPointer<QAbstractButton> domainDeleteButton;
    QPointer<ScoreProgressBar> reportScoreIndicator;
    QPointer<QWidget> noDataBox;
    QPointer<QWidget> noDomainBox;

    int numberOfRows(platform::TableView *table) override;
    QWidget *viewFor(platform::TableView *table, const QString &column, int row) override;
    platform::TableRowView *rowViewForRow(platform::TableView *table, int row) override;
    void selectionDidChange(platform::TableView *table) override;

    // The domain list's column and cell prototype.
    static void registerPrototypes(platform::TableView *table);

private:
    void showDataBox(platform::TableView *table);
};
