/*
 * Shows the page's link shares. fill sets the heading, status and advice, and only when "pie_data"
 * holds all three shares as numbers does showShares write three percentage labels and build the
 * pie chart from the same values. The label swatches and the chart slices both take Utils::colors
 * for three entries, so each swatch matches its slice, in the order noFollow, passing juice,
 * internal. prepareForReuse empties the chart so a reused cell shows no old slices.
 */
#include "report/AdvicesLinksCell.h"
#include "ui_AdvicesLinksCell.h"

#include "platform/PieChartView.h"
#include "report/AdvicesTableHelper.h"
#include "report/CellReading.h"
#include "sites/Utils.h"

#include <QPushButton>
#include <array>
#include <cmath>

namespace {

const QString nofollowKey = QStringLiteral("external_nofollow");
const QString dofollowKey = QStringLiteral("external_dofollow");
const QString internalKey = QStringLiteral("internal");

// "pie_data" as its three numbers, or nothing unless it is an object of
// numbers holding all three.
std::optional<std::array<double, 3>> pieData(const QJsonObject &entry)
{
    const std::optional<QJsonObject> pie = cellreading::objectOf(entry, QStringLiteral("pie_data"));
    if (!pie)
        return std::nullopt;
    // Any non-number member rejects the whole object, even one beside the three keys that are
    // read.
    for (auto it = pie->begin(); it != pie->end(); ++it) {
        if (!it.value().isDouble())
            return std::nullopt;
    }
    if (!pie->contains(nofollowKey) || !pie->contains(dofollowKey) || !pie->contains(internalKey))
        return std::nullopt;
    return std::array<double, 3>{pie->value(nofollowKey).toDouble(), pie->value(dofollowKey).toDouble(),
                                 pie->value(internalKey).toDouble()};
}

} // namespace

AdvicesLinksCell::AdvicesLinksCell(QWidget *parent)
    : platform::TableCellView(parent), ui(std::make_unique<Ui::AdvicesLinksCell>())
{
    ui->setupUi(this);
    adviceText = ui->adviceText;
    pieChart = ui->pieChart;
    externalNofollowLabel = ui->externalNofollowLabel;
    externalDofollowLabel = ui->externalDofollowLabel;
    internalLabel = ui->internalLabel;
    sectionIcon = ui->sectionIcon;
    sectionHeading = ui->sectionHeading;
    showAnchorsBtn = ui->showAnchorsBtn;
    // The swatches beside the labels wear the chart's slice colours.
    const QList<QColor> palette = Utils::colors(3);
    QWidget *swatches[] = {ui->externalNofollowSwatch, ui->externalDofollowSwatch, ui->internalSwatch};
    // The loop stops early if the palette holds fewer than three colours, leaving the remaining
    // swatches unstyled.
    for (int i = 0; i < 3 && i < palette.size(); ++i)
        swatches[i]->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(palette.at(i).name()));
    // The button talks to the cell's owner, the report's data source.
    connect(ui->showAnchorsBtn, &QPushButton::clicked, this, [this] {
        // The owner is read from the "owner" property at click time; when that property is unset
        // or not an AdvicesTableHelper, the click does nothing.
        if (auto *owner = qobject_cast<AdvicesTableHelper *>(property("owner").value<QObject *>()))
            owner->showAnchorDetails();
    });
}

AdvicesLinksCell::~AdvicesLinksCell() = default;

void AdvicesLinksCell::prepareForReuse()
{
    platform::TableCellView::prepareForReuse();
    if (pieChart)
        pieChart->setData({});
}

QString AdvicesLinksCell::shareText(double share)
{
    // Example: 2.25 becomes 22.5, rounds to 23 and prints "2.3"; 12 prints "12" under %.15g and
    // gets ".0" appended. Texts with an exponent, nan and the infinities get no suffix.
    const double rounded = std::round(share * 10) / 10; // std::round: halves away from zero
    QString text = QString::asprintf("%.15g", rounded);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && text != QLatin1String("nan") &&
        text != QLatin1String("inf") && text != QLatin1String("-inf"))
        text += QStringLiteral(".0");
    return text;
}

void AdvicesLinksCell::fill(AdvicesTableHelper &, platform::TableCellView *view, const QJsonObject &entry)
{
    auto *cell = qobject_cast<AdvicesLinksCell *>(view);
    if (!cell)
        return;
    cellreading::setTitleAndStatus(cell->sectionHeading, cell->sectionIcon, entry);
    cellreading::setGrayText(cell->adviceText, cellreading::textOf(entry, QStringLiteral("advice")));
    // Without valid pie data, this fill leaves the three share labels and the chart untouched.
    if (const auto shares = pieData(entry))
        cell->showShares((*shares)[0], (*shares)[1], (*shares)[2]);
}

void AdvicesLinksCell::showShares(double nofollow, double dofollow, double internal)
{
    const QString labels[] = {
        QStringLiteral("External Links : noFollow ") + shareText(nofollow) + QLatin1Char('%'),
        QStringLiteral("External Links : Passing Juice ") + shareText(dofollow) + QLatin1Char('%'),
        QStringLiteral("Internal Links ") + shareText(internal) + QLatin1Char('%'),
    };
    cellreading::setGrayText(externalNofollowLabel, labels[0]);
    cellreading::setGrayText(externalDofollowLabel, labels[1]);
    cellreading::setGrayText(internalLabel, labels[2]);
    if (!pieChart)
        return;
    // The slices take the values as sent, not the rounded ones.
    platform::PieChartDataSet dataSet;
    // Each slice carries its label text, and the colour list is sized to the entries so it lines
    // up with the swatches set in the constructor.
    dataSet.entries = {{nofollow, labels[0]}, {dofollow, labels[1]}, {internal, labels[2]}};
    dataSet.label = QStringLiteral("Links");
    dataSet.colors = Utils::colors(int(dataSet.entries.size()));
    pieChart->setData(platform::PieChartData{dataSet});
    // The chart's description, entry labels, percentage mode, markers and legend are all turned
    // off, since the labels beside it already show the shares.
    pieChart->setDescriptionText(QString());
    pieChart->setDrawEntryLabels(false);
    pieChart->setUsePercentValues(false);
    pieChart->setDrawMarkers(false);
    pieChart->setLegendEnabled(false);
    pieChart->setNeedsDisplay(true);
}

std::optional<double> AdvicesLinksCell::height(const QJsonObject &, double)
{
    return 255.0;
}
