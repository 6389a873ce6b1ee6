#include "report/AdvicesAnchorsTableHelper.h"

#include "platform/TableCellView.h"
#include "report/CellReading.h"
#include "report/OneLineCellView.h"
#include "ui/SharedColors.h"

#include <QApplication>
#include <QLabel>
#include <algorithm>

namespace {

const QString columnIdentifiers[] = {QStringLiteral("anchor"), QStringLiteral("type"), QStringLiteral("juice")};

} // namespace

AdvicesAnchorsTableHelper::AdvicesAnchorsTableHelper(QObject *parent) : QObject(parent), m_rows{headerRow()} {}

QStringList AdvicesAnchorsTableHelper::headerRow()
{
    return {QStringLiteral("Anchor"), QStringLiteral("Type"), QStringLiteral("Juice")};
}

void AdvicesAnchorsTableHelper::setValues(QList<QStringList> rows)
{
    std::sort(rows.begin(), rows.end(), &anchorTextAscending);
    rows.prepend(headerRow());
    m_rows = rows;
}

bool AdvicesAnchorsTableHelper::anchorTextAscending(const QStringList &a, const QStringList &b)
{
    // UTF-16 code units, independent of the locale: byte order for ASCII.
    return a.value(0) < b.value(0);
}

int AdvicesAnchorsTableHelper::numberOfRows(platform::TableView *)
{
    return int(m_rows.size());
}

QWidget *AdvicesAnchorsTableHelper::viewFor(platform::TableView *table, const QString &column, int row)
{
    platform::TableCellView *view = table->makeViewWithIdentifier(column, this);
    if (!view)
        return new platform::TableCellView;
    QLabel *label = view->textField;
    if (!label)
        return view;
    QFont font = QApplication::font();
    font.setBold(row == 0);
    label->setFont(font);
    cellreading::setTextColor(label, row == 0 ? QColor(Qt::black) : grayTextColor());
    cellreading::setText(label, m_rows.value(row).value(OneLineCellView::columnPosition(table, column)));
    return view;
}

bool AdvicesAnchorsTableHelper::shouldSelectRow(platform::TableView *, int)
{
    return false;
}

void AdvicesAnchorsTableHelper::setUpTable(platform::TableView *table)
{
    const int widths[] = {340, 130, 100};
    for (int i = 0; i < 3; ++i) {
        table->addColumn(columnIdentifiers[i], widths[i]);
        table->registerPrototype(columnIdentifiers[i], [] { return new OneLineCellView(Qt::AlignLeft, 8); });
    }
    table->setRowHeight(26);
    table->setGridLinesVisible(true);
    table->setGridColor(tableBorderColor());
}
