#include "report/AdvicesKeyConsistencyCell.h"
#include "ui_AdvicesKeyConsistencyCell.h"

#include "platform/ImageView.h"
#include "platform/PrintedText.h"
#include "platform/TableView.h"
#include "report/AdvicesKeyConsistencyTableHelper.h"
#include "report/AdvicesTableHelper.h"
#include "report/CellReading.h"
#include "report/OneLineCellView.h"
#include "sites/AdvicesManager.h"

#include <QLabel>

namespace {

// Column identifiers and widths; the table is no wider than its columns, so
// the last one is not stretched away from the others.
const int keywordWidth = 220;
const int flagWidth = 96;
const int tableWidth = keywordWidth + 5 * flagWidth;

// The values of a keyword's row after the keyword, in column order.
const char *const valueKeys[] = {"count", "title", "keywords", "description", "headings"};

} // namespace

AdvicesKeyConsistencyCell::AdvicesKeyConsistencyCell(QWidget *parent)
    : platform::TableCellView(parent), ui(std::make_unique<Ui::AdvicesKeyConsistencyCell>())
{
    ui->setupUi(this);
    keywordsTable = ui->keywordsTable;
    sectionIcon = ui->sectionIcon;
    sectionHeading = ui->sectionHeading;

    TextRowsTableHelper::setUpEmbeddedTable(keywordsTable, 25);
    OneLineCellView::addColumn(keywordsTable, QStringLiteral("keyword"), keywordWidth);
    for (const char *key : valueKeys)
        OneLineCellView::addColumn(keywordsTable, QString::fromLatin1(key), flagWidth, Qt::AlignHCenter);
    keywordsTable->setMaximumWidth(tableWidth);
    // In a narrow window the columns run past the cell: the table scrolls
    // sideways to them. The row is tall enough for the bar below the rows.
    keywordsTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    keywordsTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

AdvicesKeyConsistencyCell::~AdvicesKeyConsistencyCell() = default;

void AdvicesKeyConsistencyCell::fill(AdvicesTableHelper &helper, platform::TableCellView *view,
                                     const QJsonObject &entry)
{
    auto *cell = qobject_cast<AdvicesKeyConsistencyCell *>(view);
    if (!cell)
        return;
    cellreading::setTitleAndStatus(cell->sectionHeading, cell->sectionIcon, entry);
    // The keywords last for one report: without usable keywords the table
    // shows the header row alone, or the rows an earlier entry of this report
    // gave.
    helper.consistencyDs()->beginReport(AdvicesManager::shared().generation());
    if (const auto rows = matrixRows(entry.value(QLatin1String("keywords_matrix"))))
        helper.consistencyDs()->setValues(*rows);
    helper.consistencyDs()->serve(cell->keywordsTable);
}

std::optional<QList<QStringList>> AdvicesKeyConsistencyCell::matrixRows(const QJsonValue &matrix)
{
    if (!matrix.isObject() || matrix.toObject().isEmpty())
        return std::nullopt;
    const QJsonObject keywords = matrix.toObject();
    QList<QStringList> rows;
    rows.reserve(keywords.size());
    for (auto it = keywords.begin(); it != keywords.end(); ++it) {
        if (!it.value().isObject())
            return std::nullopt;
        const QJsonObject data = it.value().toObject();
        QStringList row{it.key()};
        for (const char *key : valueKeys) {
            const QJsonValue value = data.value(QLatin1String(key));
            if (value.isUndefined())
                return std::nullopt;
            row.append(platform::printedText(value));
        }
        rows.append(row);
    }
    return rows;
}

std::optional<double> AdvicesKeyConsistencyCell::height(const QJsonObject &entry, double)
{
    // Only the members are counted: the rule is asked for every row on every
    // reload.
    const std::optional<QJsonObject> matrix = cellreading::objectOf(entry, QStringLiteral("keywords_matrix"));
    qsizetype keywords = 0;
    if (matrix) {
        for (auto it = matrix->begin(); it != matrix->end(); ++it) {
            if (!it.value().isObject())
                return 100.0;
        }
        keywords = matrix->size();
    }
    return keywords > 0 ? 25.0 * double(keywords) + 100.0 : 100.0;
}
