/*
 * Feeds insight tables from one shared list of rows. setValues and beginReport replace the list
 * and reload every served table through ServedTables, and each reload makes the table tall enough
 * for all its rows. viewFor picks a cell prototype by the row's type string and fills it; a row
 * that is out of range, null or of an unknown type gets an empty cell. A rule row's details button
 * finds its row by the button's position and posts that row in a "show_details_notification".
 */
#include "report/MobileInsightsTableHelper.h"
#include "ui_InsightsHeaderCell.h"

#include "platform/ImageView.h"
#include "platform/IntegerText.h"
#include "platform/NotificationCenter.h"
#include "platform/TableCellView.h"
#include "report/CellReading.h"
#include "report/InsightsEntryCell.h"
#include "report/InsightsSuperHeaderCell.h"
#include "sites/Utils.h"
#include "ui/SharedColors.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPalette>
#include <algorithm>
#include <limits>

using namespace cellreading;

namespace {

// These strings serve both as prototype identifiers and as the values of a row's type field, so a
// row's type selects its cell.
const QString superHeaderType = QStringLiteral("super_header");
const QString headerType = QStringLiteral("header");
const QString entryType = QStringLiteral("entry");

// The score colour for a score text that is a whole decimal number (an
// optional sign and digits only); grey for any other text. Numbers beyond
// int's range count as the nearest int.
QColor scoreColorOf(const QString &text)
{
    if (!platform::isIntegerText(text))
        return grayTextColor();
    constexpr qlonglong lowest = std::numeric_limits<int>::min();
    constexpr qlonglong highest = std::numeric_limits<int>::max();
    bool ok = false;
    qlonglong value = text.toLongLong(&ok);
    // For example "99999999999999999999" fails toLongLong and becomes int's maximum, while
    // "-5000000000" parses and is then clamped to int's minimum.
    if (!ok) // too many digits for any integer type
        value = text.startsWith(QLatin1Char('-')) ? lowest : highest;
    return Utils::getScoreColor(int(std::clamp(value, lowest, highest)));
}

// The form object is discarded after setupUi, but the widgets it created belong to view, so the
// two pointers stay valid.
platform::TableCellView *headerCell()
{
    auto *view = new platform::TableCellView;
    Ui::InsightsHeaderCell form;
    form.setupUi(view);
    view->textField = form.textField;
    view->imageView = form.imageView;
    return view;
}

} // namespace

MobileInsightsTableHelper::MobileInsightsTableHelper(QObject *parent) : QObject(parent) {}

void MobileInsightsTableHelper::registerPrototypes(platform::TableView *table)
{
    table->registerPrototype(superHeaderType, [] { return new InsightsSuperHeaderCell; });
    table->registerPrototype(headerType, &headerCell);
    table->registerPrototype(entryType, [] { return new InsightsEntryCell; });
}

void MobileInsightsTableHelper::setValues(const QList<mobileInsightsEntry::Ptr> &rows)
{
    m_rows = rows;
    // reload is static and takes only the table, which matches ServedTables::Reload.
    m_tables.reloadAll(this, &MobileInsightsTableHelper::reload);
}

void MobileInsightsTableHelper::beginReport(quint64 report)
{
    // Calling again with the same report keeps the rows it was given.
    if (report == m_report)
        return;
    m_report = report;
    setValues({});
}

void MobileInsightsTableHelper::serve(platform::TableView *table)
{
    m_tables.serve(table, this);
}

void MobileInsightsTableHelper::reload(platform::TableView *table)
{
    table->reloadData();
    // An insight table shows all its rows; the scroll view around it clips.
    const int rows = table->numberOfRows();
    // For three rows the minimum height is the bottom edge of row 2, that is its y plus its
    // height; with no rows it is 0.
    const QRect last = table->rectOfRow(rows - 1);
    table->setMinimumHeight(rows > 0 ? last.y() + last.height() : 0);
}

int MobileInsightsTableHelper::numberOfRows(platform::TableView *)
{
    return int(m_rows.size());
}

QWidget *MobileInsightsTableHelper::viewFor(platform::TableView *table, const QString &, int row)
{
    // Covers a null entry in the list and a row beyond it, for example in a table that still
    // counts a longer earlier list.
    if (row < 0 || row >= m_rows.size() || !m_rows.at(row))
        return new platform::TableCellView;
    const mobileInsightsEntry &entry = *m_rows.at(row);
    QWidget *view = nullptr;
    if (entry.type == superHeaderType)
        view = superHeaderView(table, entry);
    else if (entry.type == headerType)
        view = headerView(table, entry);
    else if (entry.type == entryType)
        view = entryView(table, entry);
    // A type that matches none of the three strings, or a prototype that could not be made, still
    // gives the table a non-null empty cell.
    return view ? view : new platform::TableCellView;
}

QWidget *MobileInsightsTableHelper::superHeaderView(platform::TableView *table, const mobileInsightsEntry &row)
{
    auto *cell = qobject_cast<InsightsSuperHeaderCell *>(table->makeViewWithIdentifier(superHeaderType, this));
    if (!cell)
        return nullptr;
    if (QLabel *score = cell->scoreText) {
        // A text of "87" shows "87/100" in white on the score colour for 87.
        setText(score, row.text + QStringLiteral("/100"));
        setTextColor(score, Qt::white);
        QPalette palette = score->palette();
        palette.setColor(QPalette::Window, scoreColorOf(row.text));
        score->setPalette(palette);
        // Inside a table the label would take the viewport's Base role.
        score->setBackgroundRole(QPalette::Window);
        score->setAutoFillBackground(true);
    }
    setText(cell->titleText, row.title);
    return cell;
}

QWidget *MobileInsightsTableHelper::headerView(platform::TableView *table, const mobileInsightsEntry &row)
{
    platform::TableCellView *cell = table->makeViewWithIdentifier(headerType, this);
    if (!cell)
        return nullptr;
    if (cell->textField) {
        setText(cell->textField, row.title);
        setTextColor(cell->textField, Qt::black);
    }
    if (cell->imageView)
        cell->imageView->setImage(platform::imageNamed(row.icon));
    return cell;
}

QWidget *MobileInsightsTableHelper::entryView(platform::TableView *table, const mobileInsightsEntry &row)
{
    auto *cell = qobject_cast<InsightsEntryCell *>(table->makeViewWithIdentifier(entryType, this));
    if (!cell)
        return nullptr;
    if (cell->titleField) {
        setText(cell->titleField, row.title);
        setTextColor(cell->titleField, Qt::black);
    }
    setGrayText(cell->contentField, row.text);
    if (QAbstractButton *button = cell->detailsButton) {
        // Rules without URL blocks hide the button; heightOfRow also gives them the short height
        // of 55.
        button->setHidden(row.urlBlocks.isEmpty());
        // A reused cell may still talk to whichever helper filled it before.
        QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
        connect(button, &QAbstractButton::clicked, this, [this, button] { showInsightDetails(button); });
    }
    return cell;
}

double MobileInsightsTableHelper::heightOfRow(platform::TableView *, int row)
{
    // Out-of-range, null and unknown rows fall back to 94, the height of a rule with URL blocks.
    if (row < 0 || row >= m_rows.size() || !m_rows.at(row))
        return 94.0;
    const mobileInsightsEntry &entry = *m_rows.at(row);
    if (entry.type == superHeaderType || entry.type == headerType)
        return 55.0;
    if (entry.type == entryType)
        return entry.urlBlocks.isEmpty() ? 55.0 : 94.0;
    return 94.0;
}

bool MobileInsightsTableHelper::shouldSelectRow(platform::TableView *, int)
{
    return false;
}

void MobileInsightsTableHelper::showInsightDetails(QObject *sender)
{
    auto *button = qobject_cast<QAbstractButton *>(sender);
    if (!button)
        return;
    // The button sits somewhere inside a cell of the table; the row is the
    // one under the button.
    platform::TableView *table = nullptr;
    for (QWidget *ancestor = button->parentWidget(); ancestor && !table; ancestor = ancestor->parentWidget())
        table = qobject_cast<platform::TableView *>(ancestor);
    // A pooled (put away) cell lies outside the table's viewport: no row.
    if (!table || !table->viewport()->isAncestorOf(button))
        return;
    // The button's centre is mapped into the viewport's coordinates before it is given to the row
    // lookup.
    const int row = table->rowAtPoint(button->mapTo(table->viewport(), button->rect().center()));
    // The row is checked against the current list, because the list may have changed since the
    // cell was filled.
    if (row < 0 || row >= m_rows.size() || !m_rows.at(row) || m_rows.at(row)->urlBlocks.isEmpty())
        return;
    // The sender is this helper, and the row goes under "user_data", the key that
    // InsightsDetailsSheet::show reads.
    platform::NotificationCenter::defaultCenter().post(
        QStringLiteral("show_details_notification"), QVariant::fromValue(static_cast<QObject *>(this)),
        {{QStringLiteral("user_data"), QVariant::fromValue(m_rows.at(row))}});
}
