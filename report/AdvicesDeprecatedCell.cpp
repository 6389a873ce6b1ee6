/*
 * Builds and fills the content cell of a failed deprecated tags check. The constructor takes the
 * form's widgets as outlets and lays out the embedded two-column tags table; fill writes title,
 * status and advice, then passes the "tags" rows to the report's shared deprecated data source and
 * wires the cell's table to it. height picks the row height from the same entry, and both tagRows
 * and height accept a tag count only through wholeNumber.
 */
#include "report/AdvicesDeprecatedCell.h"
#include "ui_AdvicesDeprecatedCell.h"

#include "platform/ImageView.h"
#include "platform/TableView.h"
#include "report/AdvicesDeprecatedTableHelper.h"
#include "report/AdvicesTableHelper.h"
#include "report/CellReading.h"
#include "report/OneLineCellView.h"
#include "sites/AdvicesManager.h"

#include <QLabel>
#include <cmath>

namespace {

const int tagWidth = 220;
const int countWidth = 110;

// A whole number that a 64-bit integer holds (2^63 itself does not).
std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    // Only JSON numbers count; a text such as "3" is rejected, not converted.
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // NaN fails the trunc test and infinities fail the bounds; e.g. 3.5 is rejected, -2^63
    // accepted, 1e19 rejected.
    if (number != std::trunc(number) || number < -9223372036854775808.0 || number >= 9223372036854775808.0)
        return std::nullopt;
    return qint64(number);
}

} // namespace

AdvicesDeprecatedCell::AdvicesDeprecatedCell(QWidget *parent)
    : platform::TableCellView(parent), ui(std::make_unique<Ui::AdvicesDeprecatedCell>())
{
    ui->setupUi(this);
    adviceLabel = ui->adviceLabel;
    tagsTable = ui->tagsTable;
    sectionIcon = ui->sectionIcon;
    sectionHeading = ui->sectionHeading;

    TextRowsTableHelper::setUpEmbeddedTable(tagsTable, 26);
    OneLineCellView::addColumn(tagsTable, QStringLiteral("tag"), tagWidth);
    OneLineCellView::addColumn(tagsTable, QStringLiteral("count"), countWidth);
    // The table is no wider than its two columns together, 330.
    tagsTable->setMaximumWidth(tagWidth + countWidth);
}

AdvicesDeprecatedCell::~AdvicesDeprecatedCell() = default;

void AdvicesDeprecatedCell::fill(AdvicesTableHelper &helper, platform::TableCellView *view,
                                 const QJsonObject &entry)
{
    // A view of another class leaves the cell untouched.
    auto *cell = qobject_cast<AdvicesDeprecatedCell *>(view);
    if (!cell)
        return;
    cellreading::setTitleAndStatus(cell->sectionHeading, cell->sectionIcon, entry);
    cellreading::setGrayText(cell->adviceLabel, cellreading::textOf(entry, QStringLiteral("advice")));
    // The tags last for one report: tags that cannot be read leave the table
    // alone, showing none, or those an earlier entry of this report gave.
    helper.deprecatedDs()->beginReport(AdvicesManager::shared().generation());
    const std::optional<QList<QStringList>> rows = tagRows(entry.value(QLatin1String("tags")));
    if (!rows)
        return;
    // Only a fully readable "tags" value reaches the shared source, and only then is the table
    // wired to it.
    helper.deprecatedDs()->setValues(*rows);
    helper.deprecatedDs()->serve(cell->tagsTable);
}

std::optional<QList<QStringList>> AdvicesDeprecatedCell::tagRows(const QJsonValue &tags)
{
    if (!tags.isObject())
        return std::nullopt;
    const QJsonObject object = tags.toObject();
    QList<QStringList> rows;
    rows.reserve(object.size());
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::optional<qint64> count = wholeNumber(it.value());
        if (!count)
            return std::nullopt;
        // The count is written as decimal text, e.g. 12.0 becomes "12".
        rows.append({it.key(), QString::number(*count)});
    }
    return rows;
}

std::optional<double> AdvicesDeprecatedCell::height(const QJsonObject &entry, double)
{
    // Without a "status" no height is given.
    if (!entry.contains(QLatin1String("status")))
        return std::nullopt;
    if (cellreading::textEquals(entry, QStringLiteral("status"), QStringLiteral("success")))
        return 55.0;
    const std::optional<QJsonObject> tags = cellreading::objectOf(entry, QStringLiteral("tags"));
    // Tags that tagRows could not show get the fixed height of an empty table.
    if (!tags || tags->isEmpty())
        return 127.0;
    for (auto it = tags->begin(); it != tags->end(); ++it) {
        if (!wholeNumber(it.value()))
            return 127.0;
    }
    // One 26.3 step per tag on a 105 base, e.g. 3 tags give 183.9; from 12 tags (420.6) the 400
    // cap holds.
    return std::min(26.3 * double(tags->size()) + 105.0, 400.0);
}
