#include "report/AdvicesHeadingsCell.h"
#include "ui_AdvicesHeadingsCell.h"

#include "platform/MainThread.h"
#include "report/AdvicesHeadingsTableHelper.h"
#include "report/AdvicesTableHelper.h"
#include "report/CellReading.h"
#include "report/WheelPassThrough.h"
#include "sites/AdvicesManager.h"
#include "ui/SharedColors.h"

#include <QJsonArray>
#include <QPushButton>
#include <cmath>
#include <vector>

namespace {

// The count as decimal digits, a minus sign before a negative one.
QString countText(double count)
{
    return QString::number(count + 0.0, 'f', 0); // + 0.0: no "-0"
}

// "count" as tag -> count text, or nothing unless every value is a whole
// number.
std::optional<std::vector<std::pair<QString, QString>>> headingCounts(const QJsonObject &entry)
{
    const std::optional<QJsonObject> counts = cellreading::objectOf(entry, QStringLiteral("count"));
    if (!counts)
        return std::nullopt;
    std::vector<std::pair<QString, QString>> result;
    for (auto it = counts->begin(); it != counts->end(); ++it) {
        const double value = it.value().toDouble(NAN);
        if (!it.value().isDouble() || !std::isfinite(value) || std::trunc(value) != value)
            return std::nullopt;
        result.emplace_back(it.key(), countText(value));
    }
    return result;
}

} // namespace

AdvicesHeadingsCell::AdvicesHeadingsCell(QWidget *parent)
    : platform::TableCellView(parent), ui(std::make_unique<Ui::AdvicesHeadingsCell>())
{
    ui->setupUi(this);
    headingsTable = ui->headingsTable;
    sectionIcon = ui->sectionIcon;
    sectionHeading = ui->sectionHeading;
    showHeadersBtn = ui->showHeadersBtn;
    AdvicesHeadingsTableHelper::setUpTable(ui->headingsTable);
    ui->headingsTable->setRowHeight(24);
    ui->headingsTable->setGridLinesVisible(true);
    ui->headingsTable->setGridColor(tableBorderColor());
    WheelPassThrough::install(ui->headingsTable);
    // The frame drawn in the grid's colour (a plain frame uses WindowText;
    // every cell label sets its own colour).
    QPalette framePalette = ui->headingsTable->palette();
    framePalette.setColor(QPalette::WindowText, tableBorderColor().darker(110));
    framePalette.setColor(QPalette::Text, tableBorderColor().darker(110));
    ui->headingsTable->setPalette(framePalette);
    // The button talks to the cell's owner, the report's data source.
    connect(ui->showHeadersBtn, &QPushButton::clicked, this, [this] {
        if (auto *owner = qobject_cast<AdvicesTableHelper *>(property("owner").value<QObject *>()))
            owner->showIndividualHeaders();
    });
}

AdvicesHeadingsCell::~AdvicesHeadingsCell() = default;

void AdvicesHeadingsCell::fill(AdvicesTableHelper &helper, platform::TableCellView *view, const QJsonObject &entry)
{
    auto *cell = qobject_cast<AdvicesHeadingsCell *>(view);
    if (!cell)
        return;
    cellreading::setTitleAndStatus(cell->sectionHeading, cell->sectionIcon, entry);
    // The work item skips a helper or cell that went away before it ran.
    QPointer<AdvicesTableHelper> owner(&helper);
    QPointer<AdvicesHeadingsCell> target(cell);
    // The report the cell is filled for, which a new one may follow before
    // the work item runs.
    const quint64 report = AdvicesManager::shared().generation();
    platform::runOnMainAsync([owner, target, entry, report] {
        if (owner && target)
            fillHeadingsTable(*owner->ds(), entry, target, report);
    });
}

void AdvicesHeadingsCell::fillHeadingsTable(AdvicesHeadingsTableHelper &ds, const QJsonObject &entry,
                                            AdvicesHeadingsCell *cell, quint64 report)
{
    ds.beginReport(report);
    const auto counts = headingCounts(entry);
    if (!counts)
        return;
    for (const auto &[tag, count] : *counts)
        ds.setValues(tag, count);
    ds.serve(cell->headingsTable);
}

std::optional<double> AdvicesHeadingsCell::height(const QJsonObject &, double)
{
    return 127.0;
}
