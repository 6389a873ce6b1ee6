/*
 * Keeps the rows of the keyword consistency table. setValues sorts the keyword rows by their
 * parsed count, most frequent first, and hands them to the base's row store. viewFor adds a pass
 * or fail icon to the four found-in columns of data rows. countOf is the strict integer parser
 * behind both sorts.
 */
#include "report/AdvicesKeyConsistencyTableHelper.h"

#include "report/OneLineCellView.h"

#include <algorithm>
#include <limits>

AdvicesKeyConsistencyTableHelper::AdvicesKeyConsistencyTableHelper(QObject *parent)
    : TextRowsTableHelper({QStringLiteral("Keyword"), QStringLiteral("Content"), QStringLiteral("Title"),
                               QStringLiteral("Keywords"), QStringLiteral("Description"),
                           QStringLiteral("Headings")},
                          parent)
{
}

void AdvicesKeyConsistencyTableHelper::setValues(QList<QStringList> rows)
{
    // Each count is read once, not at every comparison.
    std::vector<std::pair<std::optional<qint64>, QStringList>> keyed;
    // Each row is paired with its count, parsed once, and moved out of the by-value list, so no
    // row text is copied.
    keyed.reserve(size_t(rows.size()));
    for (QStringList &row : rows)
        keyed.emplace_back(countOf(row.value(Content)), std::move(row));
    std::sort(keyed.begin(), keyed.end(),
              [](const auto &a, const auto &b) { return countBefore(a.first, b.first); });
    QList<QStringList> sorted;
    sorted.reserve(qsizetype(keyed.size()));
    for (auto &row : keyed)
        sorted.append(std::move(row.second));
    setDataRows(sorted);
}

bool AdvicesKeyConsistencyTableHelper::countDescending(const QStringList &a, const QStringList &b)
{
    return countBefore(countOf(a.value(Content)), countOf(b.value(Content)));
}

bool AdvicesKeyConsistencyTableHelper::countBefore(const std::optional<qint64> &a, const std::optional<qint64> &b)
{
    // Rows without a count sort after every row with one, and two rows without a count compare
    // equal, which keeps the ordering valid for std::sort.
    return a && (!b || *a > *b);
}

std::optional<qint64> AdvicesKeyConsistencyTableHelper::countOf(const QString &text)
{
    const bool negative = text.startsWith(QLatin1Char('-'));
    const qsizetype first = negative || text.startsWith(QLatin1Char('+')) ? 1 : 0;
    // An empty text, or a sign alone, holds no digit.
    if (first >= text.size())
        return std::nullopt;
    // Summed as a magnitude: the negative range is one larger than the positive.
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    quint64 magnitude = 0;
    for (qsizetype i = first; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const unsigned digit = unsigned(c.unicode() - u'0');
        if (magnitude > (limit - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    if (!negative)
        return qint64(magnitude);
    return magnitude == limit ? std::numeric_limits<qint64>::min() : -qint64(magnitude);
}

QWidget *AdvicesKeyConsistencyTableHelper::viewFor(platform::TableView *table, const QString &column, int row)
{
    OneLineCellView *view = textView(table, column, row);
    const int position = OneLineCellView::columnPosition(table, column);
    // Row 0 is the header. Only data rows in the Title to Headings columns get an icon, with "1"
    // meaning found and any other text not found.
    if (view && row != 0 && position >= Title)
        view->showIcon(textAt(row, position) == QLatin1String("1") ? QStringLiteral("small_ok")
                                                                   : QStringLiteral("small_error"));
    return view;
}
