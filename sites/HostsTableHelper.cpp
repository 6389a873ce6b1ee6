/*
 * Feeds the domain table from HostsManager's sorted records. The row count also shows or hides the
 * empty-list box, and each cell gets its record's domain. A selection change enables or disables
 * the delete button, posts "loadSiteData" with the selected row, and queues the data box to show
 * after that post. registerPrototypes must run before the table asks for views, since viewFor
 * builds cells from the "domain" prototype.
 */
#include "sites/HostsTableHelper.h"

#include "platform/MainThread.h"
#include "platform/ManagedObject.h"
#include "platform/NotificationCenter.h"
#include "platform/TableCellView.h"
#include "sites/HostsManager.h"
#include "ui/MainMenuCellView.h"
#include "ui/ElidedLabel.h"
#include "ui/NSTableRowViewRightBorder.h"
#include "ui_DomainCellView.h"

#include <QAbstractButton>
#include <QLabel>

HostsTableHelper::HostsTableHelper(QObject *parent) : QObject(parent) {}

int HostsTableHelper::numberOfRows(platform::TableView *)
{
    // This runs on every reload, so the empty-list box follows adds and deletes; with no store the
    // count is zero and the box shows.
    const int count = HostsManager::shared().countEntries();
    if (noDomainBox)
        noDomainBox->setHidden(count > 0);
    return count;
}

QWidget *HostsTableHelper::viewFor(platform::TableView *table, const QString &column, int row)
{
    // A row past the records gives nullptr, and the cell then shows empty text.
    platform::ManagedObject *site = HostsManager::shared().getEntry(row);
    platform::TableCellView *view = table->makeViewWithIdentifier(column, this);
    if (!view)
        return new platform::TableCellView;
    ElidedLabel::setPlainText(view->textField,
                              site ? site->value(QStringLiteral("domain")).value_or(QString()) : QString());
    return view;
}

platform::TableRowView *HostsTableHelper::rowViewForRow(platform::TableView *, int)
{
    return new NSTableRowViewRightBorder;
}

void HostsTableHelper::selectionDidChange(platform::TableView *table)
{
    // selectedRow is -1 when nothing is selected: the button is disabled and "-1" is posted as the
    // server.
    const int row = table->selectedRow();
    if (domainDeleteButton)
        domainDeleteButton->setEnabled(row >= 0);
    const QVariantMap object{{QStringLiteral("server"), QString::number(row)}};
    // Runs after every observer of the notification has returned.
    QPointer<HostsTableHelper> self(this);
    QPointer<platform::TableView> guardedTable(table);
    // The guards skip the call if the helper or the table is destroyed before it runs.
    platform::runOnMainAsync([self, guardedTable] {
        if (self && guardedTable)
            self->showDataBox(guardedTable);
    });
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("loadSiteData"), object);
}

void HostsTableHelper::showDataBox(platform::TableView *table)
{
    if (table->selectedRow() >= 0 && noDataBox)
        noDataBox->setHidden(false);
}

void HostsTableHelper::registerPrototypes(platform::TableView *table)
{
    table->addColumn(QStringLiteral("domain"), 220);
    table->setRowHeight(34);
    table->registerPrototype(QStringLiteral("domain"), [] {
        auto *cell = new MainMenuCellView;
        Ui::DomainCellView form;
        form.setupUi(cell);
        cell->textField = form.domainLabel;
        return cell;
    });
}
