#include "report/AdvicesTableHelper.h"

#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/NotificationCenter.h"
#include "platform/PrintedText.h"
#include "platform/TableCellView.h"
#include "report/AdvicesImagesCell.h"
#include "report/AdvicesMetaCellView.h"
#include "report/AdvicesOgCellView.h"
#include "report/AdvicesSingleLine.h"
#include "sites/AdvicesManager.h"
#include "ui/SharedColors.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLabel>
#include <QPalette>
#include <cmath>
#include <optional>

namespace {

const QString titleColumn = QStringLiteral("title");
const QString contentColumn = QStringLiteral("content");

// Reading an entry: a key that is absent and a value of another kind are
// treated alike, so every step below only acts on a value of the kind it
// expects and otherwise leaves the (possibly reused) view as it was.

std::optional<QString> textOf(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// An object value, or nothing for any other kind.
std::optional<QJsonObject> objectOf(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

// prefix + the printed text of any value present under key + suffix.
std::optional<QString> printedField(const QString &prefix, const QJsonObject &object, const QString &key,
                                    const QString &suffix = QString())
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return std::nullopt;
    return prefix + platform::printedText(value) + suffix;
}

bool textEquals(const QJsonObject &object, const QString &key, const QString &expected)
{
    const std::optional<QString> text = textOf(object, key);
    return text && *text == expected;
}

// An object whose every value is a text; nothing for anything else.
std::optional<QJsonObject> objectOfTexts(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
    }
    return object;
}

platform::Image statusIcon(const QJsonValue &status)
{
    return platform::imageNamed(QStringLiteral("status_") + platform::printedText(status));
}

void setTextColor(QLabel *label, const QColor &color)
{
    // A label draws with WindowText, or with Text where it inherits a Base
    // background (as inside the table's viewport): colour both.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    label->setPalette(palette);
}

void setText(QLabel *label, const QString &text)
{
    if (label)
        label->setText(text);
}

void setGrayText(QLabel *label, const QString &text)
{
    if (!label)
        return;
    label->setText(text);
    setTextColor(label, grayTextColor());
}

void setText(QLabel *label, const std::optional<QString> &text)
{
    if (text)
        setText(label, *text);
}

void setGrayText(QLabel *label, const std::optional<QString> &text)
{
    if (text)
        setGrayText(label, *text);
}

// Title text and status icon, the way the title column and the content
// cells' headings show them.
void setTitleAndStatus(QLabel *title, platform::ImageView *icon, const QJsonObject &entry)
{
    setText(title, textOf(entry, QStringLiteral("title")));
    if (icon && entry.contains(QLatin1String("status")))
        icon->setImage(statusIcon(entry.value(QLatin1String("status"))));
}

template <typename Cell> Cell *fillHeading(platform::TableCellView *view, const QJsonObject &entry)
{
    auto *cell = qobject_cast<Cell *>(view);
    if (cell)
        setTitleAndStatus(cell->sectionHeading, cell->sectionIcon, entry);
    return cell;
}

// --- content cells ---------------------------------------------------------

void fillSection(platform::TableCellView *view, const QJsonObject &entry)
{
    setText(view->textField, textOf(entry, QStringLiteral("title")));
}

void fillMeta(platform::TableCellView *view, const QJsonObject &entry)
{
    auto *cell = fillHeading<AdvicesMetaCellView>(view, entry);
    if (!cell)
        return;
    setGrayText(cell->siteText, textOf(entry, QStringLiteral("text")));
    setText(cell->textLength, printedField(QStringLiteral("Length: "), entry, QStringLiteral("length")));
    setGrayText(cell->textAdvice, textOf(entry, QStringLiteral("advice")));
}

QString propertyLines(const QJsonObject &properties)
{
    // QJsonObject hands its pairs out ordered by key; that is the order shown.
    QString lines;
    for (auto it = properties.begin(); it != properties.end(); ++it)
        lines += QStringLiteral("\u2022 ") + it.key() + QStringLiteral(": ") + it.value().toString() + u'\n';
    return lines;
}

void fillOgMeta(platform::TableCellView *view, const QJsonObject &entry)
{
    auto *cell = fillHeading<AdvicesOgCellView>(view, entry);
    if (!cell)
        return;
    setGrayText(cell->textAdvice, textOf(entry, QStringLiteral("advice")));
    if (const std::optional<QJsonObject> properties = objectOfTexts(entry.value(QLatin1String("properties"))))
        setGrayText(cell->propertiesLabel, propertyLines(*properties));
}

QString imageCountText(double total)
{
    // The integer part of the count; kept as a double so that no count, however
    // large, overflows an integer type.
    const double count = std::trunc(total);
    if (count == 0)
        return QStringLiteral("We did not find any images on this web page.");
    const QString found =
        count == 1 ? QStringLiteral("one image") : QString::number(count, 'f', 0) + QStringLiteral(" images");
    return QStringLiteral("We found ") + found + QStringLiteral("  on this web page.");
}

void fillImages(platform::TableCellView *view, const QJsonObject &entry)
{
    auto *cell = fillHeading<AdvicesImagesCell>(view, entry);
    if (!cell)
        return;
    const QJsonValue total = entry.value(QLatin1String("total"));
    if (total.isDouble())
        setGrayText(cell->countLabel, imageCountText(total.toDouble()));
    setGrayText(cell->adviceLabel, textOf(entry, QStringLiteral("advice")));
}

// The ratio's status may carry a comparison word ("less_than error"); the
// icon is named after the status word alone.
QString ratioStatusWord(const QJsonValue &status)
{
    QString word = platform::printedText(status);
    word.remove(QStringLiteral("less_than"));
    word.remove(QStringLiteral("more_than"));
    return word.trimmed();
}

void fillTextRatio(platform::TableCellView *view, const QJsonObject &entry)
{
    auto *cell = qobject_cast<AdvicesImagesCell *>(view);
    if (!cell)
        return;
    setText(cell->sectionHeading, textOf(entry, QStringLiteral("title")));
    if (entry.contains(QLatin1String("status")) && cell->sectionIcon) {
        const QString word = ratioStatusWord(entry.value(QLatin1String("status")));
        cell->sectionIcon->setImage(platform::imageNamed(QStringLiteral("status_") + word));
    }
    setGrayText(cell->countLabel,
                printedField(QStringLiteral("Ratio: "), entry, QStringLiteral("value"), QStringLiteral("%")));
    setGrayText(cell->adviceLabel, textOf(entry, QStringLiteral("advice")));
}

// Heading, icon and the one line of text under `key`.
void fillSingleLine(platform::TableCellView *view, const QJsonObject &entry, const QString &key)
{
    if (fillHeading<AdvicesSingleLine>(view, entry))
        setGrayText(view->textField, textOf(entry, key));
}

void fillOneLine(platform::TableCellView *view, const QJsonObject &entry)
{
    fillSingleLine(view, entry, QStringLiteral("advice"));
}

void fillDoctype(platform::TableCellView *view, const QJsonObject &entry)
{
    fillSingleLine(view, entry, QStringLiteral("doctype"));
}

void fillUsabilityUrl(platform::TableCellView *view, const QJsonObject &entry)
{
    auto *cell = fillHeading<AdvicesImagesCell>(view, entry);
    const std::optional<QJsonObject> url = objectOf(entry, QStringLiteral("data"));
    if (!cell || !url)
        return;
    const std::optional<QString> length =
        printedField(QStringLiteral("Length: "), *url, QStringLiteral("length"));
    if (length && cell->countLabel) {
        cell->countLabel->setText(*length);
        QFont bold = QGuiApplication::font();
        bold.setBold(true);
        bold.setPointSize(13);
        cell->countLabel->setFont(bold);
    }
    setGrayText(cell->adviceLabel, textOf(*url, QStringLiteral("domain")));
}

void fillW3c(platform::TableCellView *view, const QJsonObject &entry)
{
    auto *cell = fillHeading<AdvicesImagesCell>(view, entry);
    const std::optional<QJsonObject> counts = objectOf(entry, QStringLiteral("data"));
    if (!cell || !counts)
        return;
    setGrayText(cell->countLabel,
                printedField(QStringLiteral("Errors: "), *counts, QStringLiteral("errors")));
    setGrayText(cell->adviceLabel,
                printedField(QStringLiteral("Warnings: "), *counts, QStringLiteral("warnings")));
}

// --- row heights -----------------------------------------------------------

std::optional<double> ogMetaHeight(const QJsonObject &entry, double rowHeight)
{
    const std::optional<QJsonObject> properties = objectOfTexts(entry.value(QLatin1String("properties")));
    if (properties && properties->size() > 3)
        return rowHeight + 10.0 * properties->size();
    if (textEquals(entry, QStringLiteral("status"), QStringLiteral("error")))
        return 55.0;
    return std::nullopt;
}

std::optional<double> metaHeight(const QJsonObject &entry)
{
    if (textEquals(entry, QStringLiteral("status"), QStringLiteral("error")))
        return 80.0;
    return std::nullopt;
}

} // namespace

AdvicesTableHelper::AdvicesTableHelper(QObject *parent)
    : QObject(parent), m_textCells{QStringLiteral("iframe"),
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

AdvicesTableHelper::~AdvicesTableHelper() = default;

int AdvicesTableHelper::numberOfRows(platform::TableView *)
{
    return int(AdvicesManager::shared().entries().size());
}

QWidget *AdvicesTableHelper::viewFor(platform::TableView *table, const QString &column, int row)
{
    const QJsonArray &entries = AdvicesManager::shared().entries();
    // The list may have changed without a reload: such rows stay empty.
    if (row < 0 || row >= entries.size())
        return new platform::TableCellView;
    const QJsonObject entry = entries.at(row).toObject();
    if (column == titleColumn)
        return titleView(table, entry);
    if (column == contentColumn)
        return contentView(table, entry);
    return new platform::TableCellView;
}

QWidget *AdvicesTableHelper::titleView(platform::TableView *table, const QJsonObject &entry)
{
    const std::optional<QString> type = textOf(entry, QStringLiteral("type"));
    if (type && *type == QLatin1String("section")) {
        platform::TableCellView *view = makeView(table, QStringLiteral("header"));
        setText(view->textField, textOf(entry, QStringLiteral("title")));
        return view;
    }
    // An entry without a type takes the view named after the column.
    platform::TableCellView *view = makeView(table, type ? QStringLiteral("entry") : titleColumn);
    setTitleAndStatus(view->textField, view->imageView, entry);
    return view;
}

QWidget *AdvicesTableHelper::contentView(platform::TableView *table, const QJsonObject &entry)
{
    const std::optional<QString> type = textOf(entry, QStringLiteral("type"));
    if (!type)
        return new platform::TableCellView;
    const ContentBranch branch = contentBranch(*type, entry);
    if (branch.identifier.isEmpty())
        return new platform::TableCellView;
    // A cell made here for a missing prototype has no outlets, so filling it
    // changes nothing.
    platform::TableCellView *view = makeView(table, branch.identifier);
    if (branch.fill)
        branch.fill(view, entry);
    return view;
}

// The types in the order they are tested; the first that matches decides.
// Cells without a filler here are filled by their own cell kinds.
AdvicesTableHelper::ContentBranch AdvicesTableHelper::contentBranch(const QString &type,
                                                                    const QJsonObject &entry) const
{
    if (type == QLatin1String("section"))
        return {QStringLiteral("header_cell"), &fillSection};
    if (type == QLatin1String("meta"))
        return {QStringLiteral("meta_cell"), &fillMeta};
    if (type == QLatin1String("og_meta"))
        return {QStringLiteral("og_cell"), &fillOgMeta};
    if (type == QLatin1String("headings"))
        return {QStringLiteral("headings_cell")};
    if (type == QLatin1String("images"))
        return {QStringLiteral("images_cell"), &fillImages};
    if (type == QLatin1String("text_ratio"))
        return {QStringLiteral("images_cell"), &fillTextRatio};
    if (m_textCells.contains(type))
        return {QStringLiteral("text_cell"), &fillOneLine};
    if (type == QLatin1String("in_page_links"))
        return {QStringLiteral("links_cell")};
    if (type == QLatin1String("seo_keywords_cloud"))
        return {QStringLiteral("key_cloud_cell")};
    if (type == QLatin1String("seo_keywords_consistency"))
        return {QStringLiteral("key_consistency_cell")};
    if (type == QLatin1String("usability_url"))
        return {QStringLiteral("images_cell"), &fillUsabilityUrl};
    if (type == QLatin1String("document_doctype"))
        return {QStringLiteral("text_cell"), &fillDoctype};
    if (type == QLatin1String("document_w3c"))
        return {QStringLiteral("images_cell"), &fillW3c};
    // Without a status a deprecated-tags entry matches none of the later tests.
    if (type == QLatin1String("document_deprecated") && entry.contains(QLatin1String("status"))) {
        if (textEquals(entry, QStringLiteral("status"), QStringLiteral("success")))
            return {QStringLiteral("text_cell"), &fillOneLine};
        return {QStringLiteral("deprecated_cell")};
    }
    if (type == QLatin1String("speed_tips"))
        return {QStringLiteral("speed_tips_cell")};
    if (type == QLatin1String("mobile_optimization"))
        return {QStringLiteral("mobile_optimization_cell")};
    if (type == QLatin1String("sitemap") || type == QLatin1String("robots") ||
        type == QLatin1String("analytics"))
        return {QStringLiteral("optimization_cell")};
    if (type == QLatin1String("pagespeed_insights"))
        return {QStringLiteral("pagespeed_insights")};
    return {};
}

platform::TableCellView *AdvicesTableHelper::makeView(platform::TableView *table, const QString &identifier)
{
    if (platform::TableCellView *view = table->makeViewWithIdentifier(identifier, this))
        return view;
    return new platform::TableCellView;
}

double AdvicesTableHelper::heightOfRow(platform::TableView *table, int row)
{
    const double rowHeight = table->rowHeight();
    const QJsonArray &entries = AdvicesManager::shared().entries();
    if (row < 0 || row >= entries.size())
        return rowHeight;
    const QJsonObject entry = entries.at(row).toObject();
    const std::optional<QString> type = textOf(entry, QStringLiteral("type"));
    if (!type)
        return rowHeight;

    // Tested in this order; a rule that gives no height falls back to the
    // table's own row height. The types of cells still to come have none yet.
    std::optional<double> height;
    if (*type == QLatin1String("og_meta"))
        height = ogMetaHeight(entry, rowHeight);
    else if (*type == QLatin1String("meta"))
        height = metaHeight(entry);
    else if (*type == QLatin1String("images") || *type == QLatin1String("usability_url") ||
             *type == QLatin1String("document_w3c") || *type == QLatin1String("text_ratio"))
        height = 85.0;
    else if (m_textCells.contains(*type) || *type == QLatin1String("document_doctype"))
        height = 55.0;
    return height.value_or(rowHeight);
}

bool AdvicesTableHelper::shouldSelectRow(platform::TableView *, int)
{
    return false;
}

void AdvicesTableHelper::showInsightDetails(const platform::Notification &)
{
    // The insight details sheet does not exist yet; until it does, the
    // notification has nothing to show.
}
