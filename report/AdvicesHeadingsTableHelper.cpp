#include "report/AdvicesHeadingsTableHelper.h"

#include "platform/TableCellView.h"
#include "report/CellReading.h"
#include "report/OneLineCellView.h"
#include "ui/SharedColors.h"

#include <QLabel>

namespace {

constexpr int kColumns = 6;
constexpr int kColumnWidth = 64;

QString columnIdentifier(int column)
{
    return QStringLiteral("heading_%1").arg(column + 1);
}

} // namespace

AdvicesHeadingsTableHelper::AdvicesHeadingsTableHelper(QObject *parent)
    : QObject(parent), m_rows{{QStringLiteral("h1"), QStringLiteral("0")}, {QStringLiteral("h2"), QStringLiteral("0")},
                              {QStringLiteral("h3"), QStringLiteral("0")}, {QStringLiteral("h4"), QStringLiteral("0")},
                              {QStringLiteral("h5"), QStringLiteral("0")}, {QStringLiteral("h6"), QStringLiteral("0")}}
{
}

void AdvicesHeadingsTableHelper::setValues(const QString &tag, const QString &count)
{
    m_rows.insert(tag, count);
}

int AdvicesHeadingsTableHelper::numberOfRows(platform::TableView *)
{
    return 2;
}

QWidget *AdvicesHeadingsTableHelper::viewFor(platform::TableView *table, const QString &column, int row)
{
    platform::TableCellView *view = table->makeViewWithIdentifier(column, this);
    if (!view)
        return new platform::TableCellView;
    const int position = OneLineCellView::columnPosition(table, column);
    const QStringList tags = m_rows.keys();
    // More columns than tags: the columns past the last tag stay empty.
    if (position < 0 || position >= tags.size()) {
        cellreading::setText(view->textField, QString());
        return view;
    }
    const QString &tag = tags.at(position);
    if (row == 0) {
        cellreading::setText(view->textField, tag.toUpper());
        if (view->textField)
            cellreading::setTextColor(view->textField, Qt::black);
    } else {
        cellreading::setGrayText(view->textField, m_rows.value(tag));
    }
    // The tag row reads as the table's header; a reused view may have been
    // either row before.
    if (view->textField) {
        QFont font = view->textField->font();
        font.setBold(row == 0);
        view->textField->setFont(font);
    }
    return view;
}

bool AdvicesHeadingsTableHelper::shouldSelectRow(platform::TableView *, int)
{
    return false;
}

void AdvicesHeadingsTableHelper::setUpTable(platform::TableView *table)
{
    for (int column = 0; column < kColumns; ++column) {
        table->addColumn(columnIdentifier(column), kColumnWidth);
        table->registerPrototype(columnIdentifier(column), [] { return new OneLineCellView(Qt::AlignHCenter, 4); });
    }
}
