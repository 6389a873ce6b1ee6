/*
 * Serves the report table straight from AdvicesManager. The row count is the manager's count. Each
 * viewFor or heightOfRow call reads the entry at that row again and switches on its "type".
 * contentBranch picks the content cell's prototype and fill, and heightRule picks its height.
 * Views come from the table's registered prototypes through makeView, with an empty TableCellView
 * as the fallback. The constructor builds the data sources that embedded cells share and
 * subscribes to the insight details notification. The sheet actions forward to HeadingsSheet,
 * AnchorsSheet and InsightsDetailsSheet.
 */
#include "report/AdvicesTableHelper.h"

#include "platform/ImageView.h"
#include "platform/NotificationCenter.h"
#include "platform/TableCellView.h"
#include "report/AdvicesAnchorsTableHelper.h"
#include "report/AdvicesDeprecatedCell.h"
#include "report/AdvicesDeprecatedTableHelper.h"
#include "report/AdvicesHeadingsCell.h"
#include "report/AdvicesHeadingsTableHelper.h"
#include "report/AdvicesLinksCell.h"
#include "report/AdvicesImagesCell.h"
#include "report/AdvicesKeyCloudCell.h"
#include "report/AdvicesKeyConsistencyCell.h"
#include "report/AdvicesKeyConsistencyTableHelper.h"
#include "report/AdvicesMetaCellView.h"
#include "report/AdvicesMobileOptimizationCell.h"
#include "report/AdvicesOgCellView.h"
#include "report/AdvicesOptimizationCell.h"
#include "report/AdvicesPageSpeedCell.h"
#include "report/AdvicesSingleLine.h"
#include "report/AdvicesSpeedTipsCell.h"
#include "report/AdvicesSpeedTipsTableHelper.h"
#include "report/AnchorsSheet.h"
#include "report/CellReading.h"
#include "report/HeadingsSheet.h"
#include "report/InsightsDetailsSheet.h"
#include "report/InsightsTabsDelegate.h"
#include "report/MobileInsightsTableHelper.h"
#include "report/MobileOptimizationTableHelper.h"
#include "sites/AdvicesManager.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <optional>

using namespace cellreading;

namespace {

// These must match the column identifiers added in AdvicesPrototypes::setUpTable. titleColumn also
// serves as the prototype identifier for an entry without a type.
const QString titleColumn = QStringLiteral("title");
const QString contentColumn = QStringLiteral("content");

// A section row's content cell gets only the entry's title in its text field; the "header_cell"
// prototype wires nothing else.
void fillSection(AdvicesTableHelper &, platform::TableCellView *view, const QJsonObject &entry)
{
    setText(view->textField, textOf(entry, QStringLiteral("title")));
}

} // namespace

// Members are initialised in declaration order. m_textCells is the one list that both
// contentBranch and heightRule test for one-line cells, so a type added there gets the text cell
// and its 55-high row together.
AdvicesTableHelper::AdvicesTableHelper(QObject *parent)
    : QObject(parent),
      m_ds(std::make_unique<AdvicesHeadingsTableHelper>()),
      m_linksDs(std::make_unique<AdvicesAnchorsTableHelper>()),
      m_consistencyDs(std::make_unique<AdvicesKeyConsistencyTableHelper>()),
      m_deprecatedDs(std::make_unique<AdvicesDeprecatedTableHelper>()),
      m_speedTipsDs(std::make_unique<AdvicesSpeedTipsTableHelper>()),
      m_mobileOptimizationDs(std::make_unique<MobileOptimizationTableHelper>()),
      m_pageSpeedInsightsMobileDs(std::make_unique<MobileInsightsTableHelper>()),
      m_pageSpeedInsightsDesktopDs(std::make_unique<MobileInsightsTableHelper>()),
      m_speedTabsDelegate(std::make_unique<InsightsTabsDelegate>()),
      m_textCells{QStringLiteral("iframe"),
                  QStringLiteral("flash"),
                  QStringLiteral("url_rewrite"),
                  QStringLiteral("url_underscore"),
                  QStringLiteral("usability_favicon"),
                  QStringLiteral("usability_print"),
                  QStringLiteral("usability_language"),
                  QStringLiteral("usability_dublin_core"),
                  QStringLiteral("document_encoding"),
                  QStringLiteral("document_email_privacy"),
                  QStringLiteral("https"),
                  QStringLiteral("gzip_compression")}
{
    // Insight tables post this from their details buttons; the observation
    // lasts as long as the helper.
    platform::NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("show_details_notification"), this,
        [this](const platform::Notification &notification) { showInsightDetails(notification); });
}

// Defined here, where the included headers make the owned helper types complete, so the unique_ptr
// members can delete them.
AdvicesTableHelper::~AdvicesTableHelper() = default;

int AdvicesTableHelper::numberOfRows(platform::TableView *)
{
    // Read on every call; nothing is cached, so a changed list shows on the next reload.
    return AdvicesManager::shared().count();
}

QWidget *AdvicesTableHelper::viewFor(platform::TableView *table, const QString &column, int row)
{
    // If the row is out of range, or the column is neither "title" nor "content", the row gets an
    // empty cell instead of a failed lookup.
    const AdvicesManager &advices = AdvicesManager::shared();
    // The list may have changed without a reload: such rows stay empty.
    if (row < 0 || row >= advices.count())
        return new platform::TableCellView;
    // Under Qt's toObject, an entry that is not an object reads as an empty object: its title cell
    // uses the "title" prototype and its content cell is empty.
    const QJsonObject entry = advices.entry(row).toObject();
    if (column == titleColumn)
        return titleView(table, entry, advices.entryBytes(row));
    if (column == contentColumn)
        return contentView(table, entry, advices.entryBytes(row));
    return new platform::TableCellView;
}

QWidget *AdvicesTableHelper::titleView(platform::TableView *table, const QJsonObject &entry, QByteArrayView bytes)
{
    const std::optional<QString> type = textOf(entry, QStringLiteral("type"));
    // For example, {"type":"section","title":"Meta"} gives a "header" cell reading "Meta" with no
    // icon. {"type":"meta",...} gives an "entry" cell, and an entry with no type gives a "title"
    // cell.
    if (type && *type == QLatin1String("section")) {
        platform::TableCellView *view = makeView(table, QStringLiteral("header"), bytes);
        setText(view->textField, textOf(entry, QStringLiteral("title")));
        return view;
    }
    // An entry without a type takes the view named after the column.
    platform::TableCellView *view = makeView(table, type ? QStringLiteral("entry") : titleColumn, bytes);
    // Both outlets come from AdvicesTitleCellView, which wires textField and imageView.
    setTitleAndStatus(view->textField, view->imageView, entry);
    return view;
}

QWidget *AdvicesTableHelper::contentView(platform::TableView *table, const QJsonObject &entry, QByteArrayView bytes)
{
    const std::optional<QString> type = textOf(entry, QStringLiteral("type"));
    // An untyped entry has no content cell.
    if (!type)
        return new platform::TableCellView;
    const ContentBranch branch = contentBranch(*type, entry);
    // An empty identifier means contentBranch matched no type, so no prototype is asked for and
    // nothing is filled.
    if (branch.identifier.isEmpty())
        return new platform::TableCellView;
    // A cell made here for a missing prototype has no outlets, so filling it
    // changes nothing.
    platform::TableCellView *view = makeView(table, branch.identifier, bytes);
    // Every branch that names an identifier also names a fill; the check covers only the default
    // branch.
    if (branch.fill)
        branch.fill(*this, view, entry);
    return view;
}

// The types in the order they are tested; the first that matches decides.
// Each kind's cell class fills its own view.
AdvicesTableHelper::ContentBranch AdvicesTableHelper::contentBranch(const QString &type,
                                                                    const QJsonObject &entry) const
{
    // Each type string here is distinct, and none appears in m_textCells, so at most one test can
    // match; the order matters only for readability.
    if (type == QLatin1String("section"))
        return {QStringLiteral("header_cell"), &fillSection};
    if (type == QLatin1String("meta"))
        return {QStringLiteral("meta_cell"), &AdvicesMetaCellView::fill};
    if (type == QLatin1String("og_meta"))
        return {QStringLiteral("og_cell"), &AdvicesOgCellView::fill};
    if (type == QLatin1String("headings"))
        return {QStringLiteral("headings_cell"), &AdvicesHeadingsCell::fill};
    // The "images_cell" prototype serves four types (images, text_ratio, usability_url,
    // document_w3c), each with its own fill function on AdvicesImagesCell.
    if (type == QLatin1String("images"))
        return {QStringLiteral("images_cell"), &AdvicesImagesCell::fillImages};
    if (type == QLatin1String("text_ratio"))
        return {QStringLiteral("images_cell"), &AdvicesImagesCell::fillTextRatio};
    // Membership in the fixed list built in the constructor, for example "https" or
    // "gzip_compression".
    if (m_textCells.contains(type))
        return {QStringLiteral("text_cell"), &AdvicesSingleLine::fillOneLine};
    if (type == QLatin1String("in_page_links"))
        return {QStringLiteral("links_cell"), &AdvicesLinksCell::fill};
    if (type == QLatin1String("seo_keywords_cloud"))
        return {QStringLiteral("key_cloud_cell"), &AdvicesKeyCloudCell::fill};
    if (type == QLatin1String("seo_keywords_consistency"))
        return {QStringLiteral("key_consistency_cell"), &AdvicesKeyConsistencyCell::fill};
    if (type == QLatin1String("usability_url"))
        return {QStringLiteral("images_cell"), &AdvicesImagesCell::fillUsabilityUrl};
    if (type == QLatin1String("document_doctype"))
        return {QStringLiteral("text_cell"), &AdvicesSingleLine::fillDoctype};
    if (type == QLatin1String("document_w3c"))
        return {QStringLiteral("images_cell"), &AdvicesImagesCell::fillW3c};
    // Without a status a deprecated-tags entry matches none of the later tests.
    if (type == QLatin1String("document_deprecated") && entry.contains(QLatin1String("status"))) {
        // Trace: status "success" gives the one-line cell with the entry's "advice"; any other
        // status gives the deprecated-tags table; no status falls through to the empty cell, while
        // heightRule still gives this type AdvicesDeprecatedCell::height.
        if (textEquals(entry, QStringLiteral("status"), QStringLiteral("success")))
            return {QStringLiteral("text_cell"), &AdvicesSingleLine::fillOneLine};
        return {QStringLiteral("deprecated_cell"), &AdvicesDeprecatedCell::fill};
    }
    if (type == QLatin1String("speed_tips"))
        return {QStringLiteral("speed_tips_cell"), &AdvicesSpeedTipsCell::fill};
    if (type == QLatin1String("mobile_optimization"))
        return {QStringLiteral("mobile_optimization_cell"), &AdvicesMobileOptimizationCell::fill};
    if (type == QLatin1String("sitemap") || type == QLatin1String("robots") ||
        type == QLatin1String("analytics"))
        return {QStringLiteral("optimization_cell"), &AdvicesOptimizationCell::fill};
    if (type == QLatin1String("pagespeed_insights"))
        return {QStringLiteral("pagespeed_insights"), &AdvicesPageSpeedCell::fill};
    return {};
}

platform::TableCellView *AdvicesTableHelper::makeView(platform::TableView *table, const QString &identifier,
                                                      QByteArrayView bytes)
{
    // The table gets this helper and the entry's bytes; a null result means no prototype is
    // registered under that identifier.
    if (platform::TableCellView *view = table->makeViewWithIdentifier(identifier, this, bytes))
        return view;
    return new platform::TableCellView;
}

double AdvicesTableHelper::heightOfRow(platform::TableView *table, int row)
{
    // Trace: "speed_tips" returns 200 and "document_doctype" returns 55. "section" has no rule, so
    // it gets the table's row height, which is 60 after AdvicesPrototypes::setUpTable.
    const double rowHeight = table->rowHeight();
    const AdvicesManager &advices = AdvicesManager::shared();
    if (row < 0 || row >= advices.count())
        return rowHeight;
    const QJsonObject entry = advices.entry(row).toObject();
    const std::optional<QString> type = textOf(entry, QStringLiteral("type"));
    if (!type)
        return rowHeight;

    const HeightRule rule = heightRule(*type);
    // A rule may return no height, and so does a missing rule; either way the row keeps the
    // table's height.
    const std::optional<double> height = rule ? rule(entry, rowHeight) : std::nullopt;
    return height.value_or(rowHeight);
}

// The types in the order they are tested; a rule that gives no height, and a
// type with no rule, fall back to the table's own row height.
AdvicesTableHelper::HeightRule AdvicesTableHelper::heightRule(const QString &type) const
{
    // Like contentBranch, each type matches at most one test, so the order does not change the
    // result.
    if (type == QLatin1String("og_meta"))
        return &AdvicesOgCellView::height;
    if (type == QLatin1String("meta"))
        return &AdvicesMetaCellView::height;
    if (type == QLatin1String("headings"))
        return &AdvicesHeadingsCell::height;
    if (type == QLatin1String("images") || type == QLatin1String("usability_url") ||
        type == QLatin1String("document_w3c") || type == QLatin1String("text_ratio"))
        return &AdvicesImagesCell::height;
    if (m_textCells.contains(type))
        return &AdvicesSingleLine::height;
    if (type == QLatin1String("in_page_links"))
        return &AdvicesLinksCell::height;
    if (type == QLatin1String("seo_keywords_cloud"))
        return &AdvicesKeyCloudCell::height;
    if (type == QLatin1String("document_doctype"))
        return &AdvicesSingleLine::height;
    if (type == QLatin1String("seo_keywords_consistency"))
        return &AdvicesKeyConsistencyCell::height;
    if (type == QLatin1String("document_deprecated"))
        return &AdvicesDeprecatedCell::height;
    if (type == QLatin1String("speed_tips"))
        return &AdvicesSpeedTipsCell::height;
    if (type == QLatin1String("mobile_optimization"))
        return &AdvicesMobileOptimizationCell::height;
    if (type == QLatin1String("pagespeed_insights"))
        return &AdvicesPageSpeedCell::height;
    if (type == QLatin1String("sitemap") || type == QLatin1String("robots") || type == QLatin1String("analytics"))
        return &AdvicesOptimizationCell::height;
    return nullptr;
}

bool AdvicesTableHelper::shouldSelectRow(platform::TableView *, int)
{
    // Report rows are never selectable.
    return false;
}

// Each of these actions only forwards to its sheet class, passing this helper so the sheet can
// reach its outlets and data source.
void AdvicesTableHelper::showIndividualHeaders() { HeadingsSheet::show(*this); }
void AdvicesTableHelper::hideIndividualHeaders() { HeadingsSheet::hide(*this); }
void AdvicesTableHelper::showAnchorDetails() { AnchorsSheet::show(*this); }
void AdvicesTableHelper::hideAnchorsWindow() { AnchorsSheet::hide(*this); }

void AdvicesTableHelper::showInsightDetails(const platform::Notification &notification)
{
    // Reached through the observer registered in the constructor, for any poster of
    // "show_details_notification".
    InsightsDetailsSheet::show(*this, notification);
}

void AdvicesTableHelper::hideInsightsDetails()
{
    // Forwards to the sheet class, which ends the sheet on this helper's outlets.
    InsightsDetailsSheet::hide(*this);
}

void AdvicesTableHelper::clearInsightDetailsText()
{
    // Empties the sheet's text without closing it.
    InsightsDetailsSheet::clearText(*this);
}
