/*
 * Builds the in-page anchors sheet and stores its table and window on the helper. show and hide
 * work only through those stored outlets, so they depend on build having run. On show, the shared
 * links data source starts a new report, is refilled from the report's single in-page-links entry,
 * and the window opens as a sheet on the main window. Anchor rows are parsed all-or-nothing.
 */
#include "report/AnchorsSheet.h"
#include "ui_AnchorsSheet.h"

#include "platform/Sheet.h"
#include "report/AdvicesAnchorsTableHelper.h"
#include "report/AdvicesTableHelper.h"
#include "report/CellReading.h"
#include "sites/AdvicesManager.h"
#include "ui/DetailsWindow.h"

#include <QJsonObject>
#include <QPushButton>

namespace {

// An anchor's title, type and juice; nothing unless all three are texts.
std::optional<QStringList> anchorRow(const QJsonValue &anchor)
{
    if (!anchor.isObject())
        return std::nullopt;
    QStringList row;
    // Trace: {"title":"Home","type":"internal","juice":"passing"} gives
    // ["Home","internal","passing"]. A missing or numeric "juice" rejects the whole anchor.
    for (const char *key : {"title", "type", "juice"}) {
        const QJsonValue value = anchor.toObject().value(QLatin1String(key));
        if (!value.isString())
            return std::nullopt;
        row << value.toString();
    }
    return row;
}

} // namespace

QDialog *AnchorsSheet::build(QWidget *parent, AdvicesTableHelper &helper)
{
    auto *window = new DetailsWindow(parent);
    Ui::AnchorsSheet form;
    form.setupUi(window);
    window->awakeFromNib();
    window->hide();
    AdvicesAnchorsTableHelper::setUpTable(form.anchorsTable);
    // Served from the start, so the header row shows before any report.
    form.anchorsTable->setDataSource(helper.linksDs());
    helper.anchorsTable = form.anchorsTable;
    helper.anchorsWindow = window;
    // The close button acts through the helper, whose hide reads the same stored window.
    QObject::connect(form.hideAnchorsButton, &QPushButton::clicked, &helper, &AdvicesTableHelper::hideAnchorsWindow);
    return window;
}

bool AnchorsSheet::isInPageLinksEntry(const QJsonValue &entry)
{
    return cellreading::textEquals(entry.toObject(), QStringLiteral("type"), QStringLiteral("in_page_links"));
}

std::optional<QList<QStringList>> AnchorsSheet::anchorRows(const QJsonValue &anchors)
{
    // Anything but an array is rejected. An empty array gives an empty list, which is still a
    // usable result.
    if (!anchors.isArray())
        return std::nullopt;
    QList<QStringList> rows;
    for (const QJsonValue &anchor : anchors.toArray()) {
        const std::optional<QStringList> row = anchorRow(anchor);
        // One bad anchor rejects the entire list, so the table never shows a partial set.
        if (!row)
            return std::nullopt;
        rows << *row;
    }
    return rows;
}

void AnchorsSheet::show(AdvicesTableHelper &helper)
{
    const AdvicesManager &advices = AdvicesManager::shared();
    // Another site's report, or none, never lists this one's anchors.
    helper.linksDs()->beginReport(advices.generation());
    const std::optional<QJsonObject> entry = cellreading::onlyEntryOfType(
        advices.count(), [&advices](int index) { return advices.entry(index); }, QStringLiteral("in_page_links"));
    // One links entry with "anchors": its usable rows replace the table's,
    // and the table is shown afresh either way.
    if (entry && entry->contains(QLatin1String("anchors"))) {
        // If the anchors are unusable, the values left by beginReport stay in place, but the table
        // is served either way.
        if (const auto rows = anchorRows(entry->value(QLatin1String("anchors"))))
            helper.linksDs()->setValues(*rows);
        helper.linksDs()->serve(helper.anchorsTable);
    }
    // Without a main window the sheet is not shown, although the data source has already been
    // refilled.
    if (QWidget *window = platform::mainWindow())
        platform::beginSheet(window, helper.anchorsWindow);
}

void AnchorsSheet::hide(AdvicesTableHelper &helper)
{
    if (QWidget *window = platform::mainWindow())
        platform::endSheet(window, helper.anchorsWindow);
}
