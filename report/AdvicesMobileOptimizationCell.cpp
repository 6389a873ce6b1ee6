#include "report/AdvicesMobileOptimizationCell.h"
#include "ui_AdvicesMobileOptimizationCell.h"

#include "report/AdvicesTableHelper.h"
#include "report/CellReading.h"
#include "report/MobileOptimizationTableHelper.h"
#include "sites/AdvicesManager.h"

using namespace cellreading;

AdvicesMobileOptimizationCell::AdvicesMobileOptimizationCell(QWidget *parent)
    : platform::TableCellView(parent), ui(std::make_unique<Ui::AdvicesMobileOptimizationCell>())
{
    ui->setupUi(this);
    infoTable = ui->infoTable;
    sectionIcon = ui->sectionIcon;
    sectionHeading = ui->sectionHeading;
    StatusLinesTableHelper::setUpTable(infoTable);
}

AdvicesMobileOptimizationCell::~AdvicesMobileOptimizationCell() = default;

namespace {

// The three checks, always in this order, each with the status word the
// service sent for it (anything but text counts as not passed). Anything but
// an object gives no lines.
QList<StatusLinesTableHelper::entry> checkLines(const QJsonValue &advice)
{
    if (!advice.isObject())
        return {};
    const QJsonObject results = advice.toObject();
    const std::pair<QString, QString> checks[] = {
        {QStringLiteral("Apple Icon"), QStringLiteral("apple_icon")},
        {QStringLiteral("Meta Viewport Tag"), QStringLiteral("meta_viewport_tag")},
        {QStringLiteral("Flash Content"), QStringLiteral("flash")},
    };
    QList<StatusLinesTableHelper::entry> lines;
    for (const auto &[label, key] : checks)
        lines.append({label, label, textOf(results, key).value_or(QString())});
    return lines;
}

} // namespace

void AdvicesMobileOptimizationCell::fill(AdvicesTableHelper &helper, platform::TableCellView *view,
                                         const QJsonObject &entry)
{
    auto *cell = qobject_cast<AdvicesMobileOptimizationCell *>(view);
    if (!cell)
        return;
    setTitleAndStatus(cell->sectionHeading, cell->sectionIcon, entry);
    // The checks last for one report: without results the table shows none,
    // or those an earlier entry of this report gave.
    helper.mobileOptimizationDs()->beginReport(AdvicesManager::shared().generation());
    if (!entry.contains(QLatin1String("advice")))
        return;
    helper.mobileOptimizationDs()->setValues(checkLines(entry.value(QLatin1String("advice"))));
    helper.mobileOptimizationDs()->show(cell->infoTable);
}

std::optional<double> AdvicesMobileOptimizationCell::height(const QJsonObject &, double)
{
    return 131.0;
}
