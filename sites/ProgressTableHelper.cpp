/*
 * Fills the progress sheet's two columns from ProgressManager's steps: "status" shows an image
 * named "status_" plus the step's status, and "label" shows its text. No row can be selected.
 * registerPrototypes must run first, so that each column has a cell to make.
 */
#include "sites/ProgressTableHelper.h"

#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/TableCellView.h"
#include "sites/ProgressManager.h"
#include "sites/ProgressTableLabelCellView.h"
#include "sites/ProgressTableStatusCellView.h"

#include <QLabel>

ProgressTableHelper::ProgressTableHelper(QObject *parent) : QObject(parent) {}

int ProgressTableHelper::numberOfRows(platform::TableView *)
{
    return ProgressManager::shared().countEntries();
}

QWidget *ProgressTableHelper::viewFor(platform::TableView *table, const QString &column, int row)
{
    const auto &steps = ProgressManager::shared().entries;
    // A row outside the list leaves the cell unfilled rather than indexing past the end.
    const bool inRange = row >= 0 && row < steps.size();
    platform::TableCellView *view = table->makeViewWithIdentifier(column, this);
    if (column == QLatin1String("status")) {
        auto *cell = qobject_cast<ProgressTableStatusCellView *>(view);
        if (cell && cell->statusImage && inRange)
            cell->statusImage->setImage(platform::imageNamed(QStringLiteral("status_") + steps[row].status));
    } else if (column == QLatin1String("label")) {
        auto *cell = qobject_cast<ProgressTableLabelCellView *>(view);
        if (cell && cell->statusLabel && inRange)
            cell->statusLabel->setText(steps[row].label);
    }
    // A column without a prototype still gets an empty cell, so the table never receives nullptr.
    return view ? view : new platform::TableCellView;
}

bool ProgressTableHelper::shouldSelectRow(platform::TableView *, int)
{
    return false;
}

void ProgressTableHelper::registerPrototypes(platform::TableView *table)
{
    table->addColumn(QStringLiteral("status"), 32);
    table->addColumn(QStringLiteral("label"), 240);
    table->registerPrototype(QStringLiteral("status"), [] { return new ProgressTableStatusCellView; });
    table->registerPrototype(QStringLiteral("label"), [] { return new ProgressTableLabelCellView; });
}
