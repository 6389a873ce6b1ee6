#include "report/AdvicesSpeedTipsCell.h"
#include "ui_AdvicesSpeedTipsCell.h"

#include "report/AdvicesSpeedTipsTableHelper.h"
#include "report/AdvicesTableHelper.h"
#include "report/CellReading.h"
#include "sites/AdvicesManager.h"

#include <QJsonArray>

using namespace cellreading;

AdvicesSpeedTipsCell::AdvicesSpeedTipsCell(QWidget *parent)
    : platform::TableCellView(parent), ui(std::make_unique<Ui::AdvicesSpeedTipsCell>())
{
    ui->setupUi(this);
    tipsTable = ui->tipsTable;
    sectionIcon = ui->sectionIcon;
    sectionHeading = ui->sectionHeading;
    StatusLinesTableHelper::setUpTable(tipsTable);
}

AdvicesSpeedTipsCell::~AdvicesSpeedTipsCell() = default;

namespace {

// One line per tip, in the service's order; anything but a list of objects
// gives no lines. A tip's missing or non-text field reads as empty text (a
// missing status counts as not passed).
QList<StatusLinesTableHelper::entry> tipLines(const QJsonValue &tips)
{
    QList<StatusLinesTableHelper::entry> lines;
    if (!tips.isArray())
        return lines;
    const QJsonArray list = tips.toArray();
    for (const QJsonValue &tip : list) {
        if (!tip.isObject())
            return {};
    }
    for (const QJsonValue &tip : list) {
        const QJsonObject object = tip.toObject();
        lines.append({textOf(object, QStringLiteral("title")).value_or(QString()),
                      textOf(object, QStringLiteral("advice")).value_or(QString()),
                      textOf(object, QStringLiteral("status")).value_or(QString())});
    }
    return lines;
}

} // namespace

void AdvicesSpeedTipsCell::fill(AdvicesTableHelper &helper, platform::TableCellView *view, const QJsonObject &entry)
{
    auto *cell = qobject_cast<AdvicesSpeedTipsCell *>(view);
    if (!cell)
        return;
    setTitleAndStatus(cell->sectionHeading, cell->sectionIcon, entry);
    // The tips last for one report: without tips the table shows none, or
    // those an earlier entry of this report gave.
    helper.speedTipsDs()->beginReport(AdvicesManager::shared().generation());
    if (!entry.contains(QLatin1String("tips")))
        return;
    helper.speedTipsDs()->setValues(tipLines(entry.value(QLatin1String("tips"))));
    helper.speedTipsDs()->show(cell->tipsTable);
}

std::optional<double> AdvicesSpeedTipsCell::height(const QJsonObject &, double)
{
    return 200.0;
}
