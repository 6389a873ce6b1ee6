#include "report/AdvicesPageSpeedCell.h"
#include "ui_AdvicesPageSpeedCell.h"

#include "platform/Console.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/PrintedText.h"
#include "platform/TableView.h"
#include "report/AdvicesTableHelper.h"
#include "report/CellReading.h"
#include "report/InsightsTabsDelegate.h"
#include "report/LinksScrollView.h"
#include "report/MobileInsightsTableHelper.h"
#include "sites/AdvicesManager.h"

#include <QButtonGroup>
#include <QJsonArray>
#include <QTabBar>
#include <algorithm>
#include <cfloat>

using cellreading::objectOf;
using cellreading::textOf;

namespace {

const QString resultsKey = QStringLiteral("pagespeed_insights");
const QString mobileKey = QStringLiteral("mobile");
const QString desktopKey = QStringLiteral("desktop");
constexpr double baseHeight = 500.0;

void setState(QAbstractButton *button, bool on)
{
    if (button)
        button->setChecked(on);
}

// The elements of a list whose every element is an object; nothing for
// anything else.
std::optional<QJsonArray> listOfObjects(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray list = value.toArray();
    const bool allObjects = std::all_of(list.begin(), list.end(), [](const QJsonValue &v) { return v.isObject(); });
    return allObjects ? std::optional<QJsonArray>(list) : std::nullopt;
}

QString joinedTexts(const QJsonValue &value)
{
    QStringList lines;
    for (const QJsonValue &line : value.toArray()) {
        if (line.isString())
            lines << line.toString();
    }
    return lines.join(QLatin1Char('\n'));
}

QList<mobileInsightsEntry::Ptr> urlBlocksOf(const QJsonObject &rule)
{
    QList<mobileInsightsEntry::Ptr> blocks;
    const std::optional<QJsonArray> list = listOfObjects(rule.value(QLatin1String("url_blocks")));
    if (!list)
        return blocks;
    for (const QJsonValue &element : *list) {
        const QJsonObject block = element.toObject();
        blocks << std::make_shared<mobileInsightsEntry>(
            QStringLiteral("• ") + textOf(block, QStringLiteral("summary")).value_or(QString()),
            joinedTexts(block.value(QLatin1String("urls"))), QStringLiteral("url_block"), QString());
    }
    return blocks;
}

// A group heading and its rules, for each non-empty group in a fixed order.
void appendGroups(QList<mobileInsightsEntry::Ptr> &rows, const QJsonObject &groups)
{
    struct Group {
        const char *key;
        const char *title; // nullptr: the count of rules passed
        const char *icon;
    };
    static const Group order[] = {{"important", "Should Fix", "insight_error"},
                                  {"warning", "Consider Fixing", "insight_warning"},
                                  {"success", nullptr, "insight_success"}};
    for (const Group &group : order) {
        const std::optional<QJsonArray> rules = listOfObjects(groups.value(QLatin1String(group.key)));
        if (!rules || rules->isEmpty())
            continue;
        const QString title = group.title ? QString::fromUtf8(group.title)
                                          : QString::number(rules->size()) + QStringLiteral(" Passed Rules");
        rows << std::make_shared<mobileInsightsEntry>(title, QString(), QStringLiteral("header"),
                                                      QString::fromUtf8(group.icon));
        for (const QJsonValue &element : *rules) {
            const QJsonObject rule = element.toObject();
            rows << std::make_shared<mobileInsightsEntry>(textOf(rule, QStringLiteral("name")).value_or(QString()),
                                                          textOf(rule, QStringLiteral("summary")).value_or(QString()),
                                                          QStringLiteral("entry"), QString(), urlBlocksOf(rule));
        }
    }
}

// A score row, then the groups of that score's details.
void appendScore(QList<mobileInsightsEntry::Ptr> &rows, const QJsonObject &results, const QString &key,
                 const QString &title)
{
    const QJsonValue score = results.value(key);
    if (score.isDouble())
        rows << std::make_shared<mobileInsightsEntry>(title, platform::printedText(score),
                                                      QStringLiteral("super_header"), QString());
    const std::optional<QJsonObject> details = objectOf(results, QStringLiteral("details"));
    if (const std::optional<QJsonObject> groups = details ? objectOf(*details, key) : std::nullopt)
        appendGroups(rows, *groups);
}

// What a count of insights adds to the height: nothing up to 5, then 60
// points for each one more. The count is taken in single precision; a count
// beyond its range is taken as its largest value rather than as infinity.
double countTerm(const QJsonObject &results, const QString &key)
{
    const QJsonValue value = results.value(key);
    if (!value.isDouble() || value.toDouble() < 6.0)
        return 0.0;
    const float count = float(std::min(value.toDouble(), double(FLT_MAX)));
    return (double(count) - 5.0) * 60.0;
}

double platformHeight(const QJsonValue &value)
{
    const QJsonObject results = value.toObject();
    if (!cellreading::textEquals(results, QStringLiteral("status"), QStringLiteral("success")))
        return baseHeight;
    return baseHeight + countTerm(results, QStringLiteral("count_speed_insights")) +
           countTerm(results, QStringLiteral("count_usability_insights"));
}

} // namespace

AdvicesPageSpeedCell::AdvicesPageSpeedCell(QWidget *parent)
    : platform::TableCellView(parent), ui(std::make_unique<Ui::AdvicesPageSpeedCell>())
{
    ui->setupUi(this);
    speedTabs = ui->speedTabs;
    mobilePreview = ui->mobilePreview;
    mobileInsightsTable = ui->mobileInsightsTable;
    mobileSpeedScrollView = ui->mobileSpeedScrollView;
    desktopPreview = ui->desktopPreview;
    desktopInsightsTable = ui->desktopInsightsTable;
    tabSelectMobile = ui->tabSelectMobile;
    tabSelectDesktop = ui->tabSelectDesktop;

    // The two buttons stand in for the tab bar: each shows its tab, and the
    // one whose tab is up stays pressed.
    ui->speedTabs->tabBar()->hide();
    auto *buttons = new QButtonGroup(this);
    buttons->addButton(ui->tabSelectMobile);
    buttons->addButton(ui->tabSelectDesktop);
    connect(ui->tabSelectMobile, &QAbstractButton::clicked, ui->speedTabs,
            [tabs = ui->speedTabs] { tabs->setCurrentIndex(0); });
    connect(ui->tabSelectDesktop, &QAbstractButton::clicked, ui->speedTabs,
            [tabs = ui->speedTabs] { tabs->setCurrentIndex(1); });

    for (platform::TableView *table : {ui->mobileInsightsTable, ui->desktopInsightsTable}) {
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->setFrameShape(QFrame::NoFrame);
        table->addColumn(QStringLiteral("insight"), 100);
        table->setRowHeight(55);
        table->setGridLinesVisible(true);
        MobileInsightsTableHelper::registerPrototypes(table);
    }
}

AdvicesPageSpeedCell::~AdvicesPageSpeedCell() = default;

void AdvicesPageSpeedCell::showTabButtons(bool mobile)
{
    setState(tabSelectDesktop, !mobile);
    setState(tabSelectMobile, mobile);
}

void AdvicesPageSpeedCell::fill(AdvicesTableHelper &helper, platform::TableCellView *view, const QJsonObject &entry)
{
    auto *cell = qobject_cast<AdvicesPageSpeedCell *>(view);
    if (!cell)
        return;
    // Every fill starts on the mobile results, whichever tab a reused cell showed.
    if (cell->speedTabs)
        cell->speedTabs->setCurrentIndex(0);
    cell->showTabButtons(true);
    if (cell->speedTabs)
        helper.speedTabsDelegate()->becomeDelegateOf(cell->speedTabs);
    cell->beginReport(helper);

    const QJsonValue results = entry.value(resultsKey);
    if (entry.contains(resultsKey) && !results.isObject())
        platform::consoleLog(QStringLiteral("not ok"));
    // A platform the results lack keeps what an earlier entry of this report
    // showed, and shows nothing in a new report.
    const QJsonObject platforms = results.toObject();
    if (platforms.contains(mobileKey))
        cell->fillPlatform(platforms.value(mobileKey), cell->mobilePreview, cell->mobileInsightsTable,
                           helper.pageSpeedInsightsMobileDs(), true);
    if (platforms.contains(desktopKey))
        cell->fillPlatform(platforms.value(desktopKey), cell->desktopPreview, cell->desktopInsightsTable,
                           helper.pageSpeedInsightsDesktopDs(), false);
    if (cell->desktopInsightsTable)
        cell->desktopInsightsTable->viewport()->update();
}

void AdvicesPageSpeedCell::beginReport(AdvicesTableHelper &helper)
{
    const quint64 report = AdvicesManager::shared().generation();
    // The shared rows and a reused cell's previews start empty for each
    // report, so that nothing of an earlier report shows in this one.
    helper.pageSpeedInsightsMobileDs()->beginReport(report);
    helper.pageSpeedInsightsDesktopDs()->beginReport(report);
    if (report == m_report)
        return;
    m_report = report;
    for (platform::ImageView *preview : {mobilePreview.data(), desktopPreview.data()}) {
        if (preview)
            preview->setImage(platform::Image());
    }
}

void AdvicesPageSpeedCell::fillPlatform(const QJsonValue &platformResults, platform::ImageView *preview,
                                        platform::TableView *table, MobileInsightsTableHelper *dataSource,
                                        bool withUsability)
{
    const QJsonObject results = platformResults.toObject();
    const std::optional<QJsonObject> screenshot = objectOf(results, QStringLiteral("screenshot"));
    const std::optional<QString> data = screenshot ? textOf(*screenshot, QStringLiteral("data")) : std::nullopt;
    if (preview && data) {
        if (const std::optional<QByteArray> bytes = screenshotBytes(*data))
            preview->setImage(platform::Image::fromData(*bytes));
    }

    // Wired before the rows change, so that the new rows reload this table
    // together with every other table the shared data source serves.
    dataSource->serve(table);
    dataSource->setValues(insightRows(platformResults, withUsability));
}

QList<mobileInsightsEntry::Ptr> AdvicesPageSpeedCell::insightRows(const QJsonValue &platformResults,
                                                                   bool withUsability)
{
    QList<mobileInsightsEntry::Ptr> rows;
    const QJsonObject results = platformResults.toObject();
    appendScore(rows, results, QStringLiteral("speed"), QStringLiteral("Speed"));
    if (withUsability)
        appendScore(rows, results, QStringLiteral("usability"), QStringLiteral("User Experience"));
    return rows;
}

std::optional<QByteArray> AdvicesPageSpeedCell::screenshotBytes(const QString &base64)
{
    // The service sends the URL-safe alphabet; line breaks and anything else
    // outside the alphabet (padding included) are dropped.
    QByteArray clean;
    clean.reserve(base64.size());
    for (const QChar c : base64) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' || u == '/')
            clean.append(char(u));
        else if (u == '-')
            clean.append('+');
        else if (u == '_')
            clean.append('/');
    }
    // One character left over after the last group of four cannot be a byte.
    // Nothing left at all decodes to no bytes, which are no picture either.
    if (clean.size() % 4 == 1)
        return std::nullopt;
    return QByteArray::fromBase64(clean);
}

std::optional<double> AdvicesPageSpeedCell::height(const QJsonObject &entry, double)
{
    const QJsonValue results = entry.value(resultsKey);
    if (!results.isObject())
        return baseHeight;
    const QJsonObject platforms = results.toObject();
    double height = baseHeight;
    for (const QString &key : {mobileKey, desktopKey}) {
        if (platforms.contains(key))
            height = std::max(height, platformHeight(platforms.value(key)));
    }
    return height;
}
