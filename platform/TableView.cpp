#include "platform/TableView.h"

#include "platform/TableCellView.h"
#include "platform/TableRowView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVariant>
#include <QtMath>
#include <algorithm>
#include <climits>
#include <numeric>

namespace platform {

namespace {

// Heights beyond this come from a broken data source; capping them (and the
// running total) keeps the prefix sums and the scroll bar's int range sound.
constexpr int kMaxRowHeight = 100000;
constexpr qint64 kMaxExtent = INT_MAX / 2;

int pixelHeight(double points)
{
    if (!qIsFinite(points) || points < 1)
        return 1;
    return points > kMaxRowHeight ? kMaxRowHeight : qRound(points);
}

// Counts the input events being handled, during which widgets that may be
// the event's receiver (or its parents) must outlive the handler.
class InputScope
{
public:
    explicit InputScope(int &depth) : m_depth(depth) { ++m_depth; }
    ~InputScope() { --m_depth; }
    InputScope(const InputScope &) = delete;
    InputScope &operator=(const InputScope &) = delete;

private:
    int &m_depth;
};

bool isInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

} // namespace

double TableDataSource::heightOfRow(TableView *table, int)
{
    return table->rowHeight();
}

TableRowView *TableDataSource::rowViewForRow(TableView *, int)
{
    return nullptr;
}

bool TableDataSource::shouldSelectRow(TableView *, int)
{
    return true;
}

void TableDataSource::selectionDidChange(TableView *) {}

TableView::TableView(QWidget *parent) : QAbstractScrollArea(parent), m_poolHolder(new QWidget(this))
{
    m_poolHolder->hide();
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    watchAncestors();
}

TableView::~TableView() = default;

void TableView::setDataSource(TableDataSource *dataSource)
{
    m_dataSource = dataSource;
    if (isVisible())
        reloadData();
    else
        m_loadPending = true;
}

void TableView::addColumn(const QString &identifier, int width)
{
    m_columns.append({identifier, width});
    if (m_inLayout) {
        scheduleReload();
        return;
    }
    // The rows in view need a cell for the new column.
    recycleAllRows();
    updateScrollBars();
    layoutVisibleRows();
}

void TableView::setRowHeight(double height)
{
    if (height == m_rowHeight)
        return;
    m_rowHeight = height;
    if (m_dataSource && !m_loadPending)
        reloadData();
}

void TableView::setGridLinesVisible(bool visible)
{
    if (visible == m_gridVisible)
        return;
    m_gridVisible = visible;
    placeLiveRows();
    viewport()->update();
}

void TableView::setGridColor(const QColor &color)
{
    if (color == m_gridColor)
        return;
    m_gridColor = color;
    viewport()->update();
}

void TableView::registerPrototype(const QString &identifier, Prototype prototype)
{
    m_prototypes.insert(identifier, std::move(prototype));
}

TableCellView *TableView::makeViewWithIdentifier(const QString &identifier, QObject *owner)
{
    return makeViewWithIdentifier(identifier, owner, {});
}

TableCellView *TableView::makeViewWithIdentifier(const QString &identifier, QObject *owner, QByteArrayView content)
{
    // A fill writes only what differs from what a view shows, so a view reset
    // to its form and filled again with the same row lays out anew; one that
    // showed these very bytes is spared both (a report shown again).
    if (content.size() > MaxRememberedContent)
        content = {};
    if (TableCellView *pooled = takePooledView(identifier, content)) {
        if (content.isEmpty() || pooled->shownContent() != content)
            pooled->prepareForReuse();
        pooled->setShownContent(content);
        return pooled;
    }
    TableCellView *view = makeNewView(identifier, owner);
    if (view)
        view->setShownContent(content);
    return view;
}

TableCellView *TableView::makeNewView(const QString &identifier, QObject *owner)
{
    const auto prototype = m_prototypes.constFind(identifier);
    if (prototype == m_prototypes.constEnd() || !*prototype)
        return nullptr;
    TableCellView *view = (*prototype)();
    if (!view)
        return nullptr;
    view->setIdentifier(identifier);
    view->rememberFormDefaults();
    view->setProperty("owner", QVariant::fromValue(owner));
    // Owned by the table from the start, even if the data source drops it.
    view->setParent(m_poolHolder);
    return view;
}

TableCellView *TableView::takePooledView(const QString &identifier, QByteArrayView content)
{
    const auto pool = m_pool.find(identifier);
    if (pool == m_pool.end())
        return nullptr;
    if (!content.isEmpty()) {
        for (qsizetype i = pool->size() - 1; i >= 0; --i) {
            if (pool->at(i) && pool->at(i)->shownContent() == content)
                return pool->takeAt(i);
        }
    }
    while (!pool->isEmpty()) {
        if (TableCellView *view = pool->takeLast())
            return view;
    }
    return nullptr;
}

int TableView::pooledViewCount(const QString &identifier) const
{
    const QList<QPointer<TableCellView>> pool = m_pool.value(identifier);
    return int(std::count_if(pool.cbegin(), pool.cend(), [](const auto &view) { return !view.isNull(); }));
}

void TableView::reloadData()
{
    if (m_inLayout) {
        scheduleReload();
        return;
    }
    m_reloadPending = false;
    m_loadPending = false;
    recycleAllRows();
    m_inLayout = true;
    recomputeGeometry();
    m_inLayout = false;
    const bool selectionLost = m_selectedRow >= numberOfRows();
    if (selectionLost)
        m_selectedRow = -1;
    updateScrollBars();
    layoutVisibleRows();
    // Told last, so that a data source may reload again from its callback.
    if (selectionLost)
        notifySelectionChanged(-1);
}

void TableView::restoreScrollPlacesOfViews()
{
    for (const auto &[row, live] : m_live) {
        for (const QPointer<QWidget> &cell : live.cells) {
            if (auto *view = qobject_cast<TableCellView *>(cell.data()))
                view->restoreScrollPlaces();
        }
    }
    for (const QList<QPointer<TableCellView>> &pool : std::as_const(m_pool)) {
        for (const QPointer<TableCellView> &view : pool) {
            if (view)
                view->restoreScrollPlaces();
        }
    }
}

void TableView::scheduleReload()
{
    if (m_reloadPending)
        return;
    m_reloadPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_reloadPending)
                reloadData();
        },
        Qt::QueuedConnection);
}

void TableView::recomputeGeometry()
{
    const int count = m_dataSource ? std::max(0, m_dataSource->numberOfRows(this)) : 0;
    std::vector<int> tops;
    tops.reserve(size_t(count) + 1);
    qint64 top = 0;
    for (int row = 0; row < count; ++row) {
        tops.push_back(int(top));
        top = std::min(kMaxExtent, top + pixelHeight(m_dataSource->heightOfRow(this, row)));
    }
    tops.push_back(int(top));
    m_rowTops = std::move(tops);
}

QList<int> TableView::columnWidths() const
{
    QList<int> widths;
    int used = 0;
    for (const TableColumn &column : m_columns) {
        widths.append(std::max(0, column.width));
        used += widths.last();
    }
    const int spare = viewport()->width() - used;
    if (!widths.isEmpty() && spare > 0)
        widths.last() += spare;
    return widths;
}

int TableView::contentWidth() const
{
    const QList<int> widths = columnWidths();
    return std::max(viewport()->width(), int(std::accumulate(widths.cbegin(), widths.cend(), 0)));
}

QRect TableView::rectOfRow(int row) const
{
    if (row < 0 || row >= numberOfRows())
        return {};
    return QRect(0, m_rowTops[size_t(row)], contentWidth(),
                 m_rowTops[size_t(row) + 1] - m_rowTops[size_t(row)]);
}

int TableView::rowAtPoint(const QPoint &viewportPoint) const
{
    const int y = viewportPoint.y() + verticalScrollBar()->value();
    if (y < 0 || y >= m_rowTops.back())
        return -1;
    const auto end = m_rowTops.cend() - 1;
    return int(std::upper_bound(m_rowTops.cbegin(), end, y) - m_rowTops.cbegin()) - 1;
}

QRect TableView::exposedViewportRect() const
{
    // Geometry alone decides, not visibility: a cell being made or reused is
    // laid out before it is shown, and must then already have the rows it
    // will show.
    const QWidget *widget = viewport();
    QRect exposed = widget->rect();
    QPoint offset; // of the viewport in `widget`
    while (!exposed.isEmpty() && !widget->isWindow() && widget->parentWidget()) {
        offset += widget->pos();
        widget = widget->parentWidget();
        exposed &= widget->rect().translated(-offset);
    }
    return exposed;
}

// Rows [first, last) that overlap the part of the viewport on screen.
std::pair<int, int> TableView::visibleRange() const
{
    const QRect exposed = exposedViewportRect();
    if (exposed.isEmpty())
        return {0, 0};
    const int top = verticalScrollBar()->value() + exposed.top();
    const int bottom = top + exposed.height();
    const auto begin = m_rowTops.cbegin();
    const auto end = m_rowTops.cend() - 1;
    const int first = std::max(0, int(std::upper_bound(begin, end, top) - begin) - 1);
    const int last = int(std::lower_bound(begin, end, bottom) - begin);
    return {first, std::max(first, last)};
}

QWidget *TableView::viewAtColumn(int column, int row) const
{
    const auto live = m_live.find(row);
    if (live == m_live.end() || column < 0 || size_t(column) >= live->second.cells.size())
        return nullptr;
    return live->second.cells[size_t(column)];
}

TableRowView *TableView::rowViewAtRow(int row) const
{
    const auto live = m_live.find(row);
    return live == m_live.end() ? nullptr : live->second.rowView.data();
}

void TableView::layoutVisibleRows()
{
    if (m_inLayout) {
        m_layoutAgain = true;
        return;
    }
    m_inLayout = true;
    // A data source that scrolls from a callback moves the visible range
    // under our feet; one more pass catches up with it.
    for (int pass = 0; pass < 3; ++pass) {
        m_layoutAgain = false;
        syncLiveRows();
        if (!m_layoutAgain)
            break;
    }
    putAwayUnusedViews();
    m_inLayout = false;
}

void TableView::syncLiveRows()
{
    const auto [first, last] = visibleRange();
    for (auto live = m_live.begin(); live != m_live.end();) {
        if (live->first < first || live->first >= last) {
            recycleRow(live->second);
            live = m_live.erase(live);
        } else {
            ++live;
        }
    }
    for (int row = first; row < last && row < numberOfRows(); ++row) {
        if (m_live.find(row) == m_live.end())
            m_live.emplace(row, makeRow(row));
    }
    placeLiveRows();
}

TableView::LiveRow TableView::makeRow(int row)
{
    LiveRow live;
    TableRowView *rowView = m_dataSource ? m_dataSource->rowViewForRow(this, row) : nullptr;
    live.plainRowView = !rowView;
    if (rowView)
        rowView->setParent(viewport());
    else
        rowView = takePlainRowView();
    live.rowView = rowView;
    const QList<TableColumn> columns = m_columns; // a callback may add a column
    live.cells.reserve(size_t(columns.size()));
    for (const TableColumn &column : columns) {
        QWidget *cell = m_dataSource ? m_dataSource->viewFor(this, column.identifier, row) : nullptr;
        if (cell && live.rowView) {
            // Usually the view comes back to the row view it just left.
            if (cell->parentWidget() != live.rowView)
                cell->setParent(live.rowView);
            if (cell->isHidden())
                cell->show();
        }
        live.cells.emplace_back(cell);
    }
    if (!live.rowView)
        return live;
    placeRow(row, live, columnWidths());
    if (live.rowView->isHidden())
        live.rowView->show();
    applySelectionState(live, row == m_selectedRow);
    return live;
}

void TableView::placeRow(int row, LiveRow &live, const QList<int> &widths)
{
    if (!live.rowView || row >= numberOfRows())
        return;
    const QRect rect =
        rectOfRow(row).translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    live.rowView->setGeometry(rect);
    // With grid lines, cells leave the last pixel row and the pixel column
    // between columns free so the lines drawn beneath them stay visible.
    const int gap = m_gridVisible ? 1 : 0;
    int x = 0;
    for (size_t column = 0; column < live.cells.size() && column < size_t(widths.size()); ++column) {
        const int width = widths[int(column)];
        const bool lastColumn = column + 1 == size_t(widths.size());
        if (QWidget *cell = live.cells[column])
            cell->setGeometry(x, 0, std::max(0, width - (lastColumn ? 0 : gap)),
                              std::max(0, rect.height() - gap));
        x += width;
    }
}

void TableView::placeLiveRows()
{
    const QList<int> widths = columnWidths();
    for (auto &[row, live] : m_live)
        placeRow(row, live, widths);
}

void TableView::recycleAllRows()
{
    // Last row first: the pools are stacks, so rebuilding from the top hands
    // every row its previous views again when nothing else changed.
    for (auto live = m_live.rbegin(); live != m_live.rend(); ++live)
        recycleRow(live->second);
    m_live.clear();
}

// A recycled row keeps its place and its pooled views until the layout pass
// ends: a row scrolled out then becomes the row scrolled in with the same
// widgets, with no hiding, reparenting and showing in between.
void TableView::recycleRow(LiveRow &live)
{
    const bool rowViewGoes = live.rowView && !live.plainRowView;
    for (auto cell = live.cells.rbegin(); cell != live.cells.rend(); ++cell) {
        if (recycleCell(*cell) && rowViewGoes)
            (*cell)->setParent(m_poolHolder); // must not go down with the data source's row view
    }
    live.cells.clear();
    if (!live.rowView)
        return;
    if (live.plainRowView)
        m_plainRowViews.append(live.rowView);
    else
        dispose(live.rowView);
}

// The end of a layout pass: what no row took up again leaves the view.
void TableView::putAwayUnusedViews()
{
    for (const QPointer<TableRowView> &rowView : std::as_const(m_plainRowViews)) {
        if (rowView && !rowView->isHidden())
            rowView->hide();
    }
    for (const QList<QPointer<TableCellView>> &pool : std::as_const(m_pool)) {
        for (const QPointer<TableCellView> &view : pool) {
            if (view && view->parentWidget() != m_poolHolder)
                view->setParent(m_poolHolder); // also hides it
        }
    }
}

// Our own row views are nobody else's business, so they are kept for the
// next rows instead of being made anew for every row scrolled into view.
TableRowView *TableView::takePlainRowView()
{
    while (!m_plainRowViews.isEmpty()) {
        if (TableRowView *rowView = m_plainRowViews.takeLast())
            return rowView;
    }
    return new TableRowView(viewport());
}

// Pools a view that has an identifier (true) and disposes of any other.
bool TableView::recycleCell(QWidget *cell)
{
    if (!cell)
        return false;
    auto *view = qobject_cast<TableCellView *>(cell);
    if (!view || view->identifier().isEmpty()) {
        dispose(cell);
        return false;
    }
    m_pool[view->identifier()].append(view);
    return true;
}

void TableView::dispose(QWidget *widget)
{
    if (m_inputDepth > 0) {
        // The event being handled may have been sent to this widget or one
        // of its children; it has to outlive the handler.
        widget->hide();
        widget->deleteLater();
    } else {
        delete widget;
    }
}

void TableView::updateScrollBars()
{
    const int height = viewport()->height();
    QScrollBar *vertical = verticalScrollBar();
    vertical->setPageStep(height);
    vertical->setSingleStep(pixelHeight(m_rowHeight));
    vertical->setRange(0, std::max(0, m_rowTops.back() - height));
    const int width = viewport()->width();
    QScrollBar *horizontal = horizontalScrollBar();
    horizontal->setPageStep(width);
    const bool scrollsSideways = horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    horizontal->setRange(0, scrollsSideways ? std::max(0, contentWidth() - width) : 0);
}

void TableView::selectRowIndexes(int row)
{
    if (row < -1 || row >= numberOfRows())
        return;
    setSelection(row);
}

void TableView::setSelection(int row)
{
    if (row == m_selectedRow)
        return;
    const int previous = m_selectedRow;
    m_selectedRow = row;
    showSelectionState(previous);
    showSelectionState(row);
    notifySelectionChanged(row);
}

void TableView::notifySelectionChanged(int row)
{
    if (m_dataSource)
        m_dataSource->selectionDidChange(this);
    emit selectionChanged(row);
}

void TableView::showSelectionState(int row)
{
    const auto live = m_live.find(row);
    if (live != m_live.end())
        applySelectionState(live->second, row == m_selectedRow);
}

void TableView::applySelectionState(LiveRow &live, bool selected)
{
    // The row first: a cell may look at its row view when its style is set.
    if (live.rowView)
        live.rowView->setSelected(selected);
    for (const QPointer<QWidget> &cell : live.cells) {
        if (auto *view = qobject_cast<TableCellView *>(cell.data()))
            view->setBackgroundStyle(selected ? TableCellView::Emphasized : TableCellView::Normal);
    }
}

bool TableView::trySelect(int row)
{
    if (row < 0 || row >= numberOfRows())
        return false;
    if (row != m_selectedRow && m_dataSource && !m_dataSource->shouldSelectRow(this, row))
        return false;
    setSelection(row);
    return true;
}

// Moves the selection to the nearest selectable row in the direction of
// `step`; with nothing selected, Down starts at the top and Up at the bottom.
void TableView::moveSelection(int step)
{
    const int count = numberOfRows();
    int row = m_selectedRow < 0 ? (step > 0 ? 0 : count - 1) : m_selectedRow + step;
    for (; row >= 0 && row < count; row += step) {
        if (trySelect(row)) {
            scrollRowToVisible(row);
            return;
        }
    }
}

void TableView::scrollRowToVisible(int row)
{
    if (row < 0 || row >= numberOfRows())
        return;
    QScrollBar *bar = verticalScrollBar();
    const int top = m_rowTops[size_t(row)];
    const int bottom = m_rowTops[size_t(row) + 1];
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + viewport()->height())
        bar->setValue(std::min(top, bottom - viewport()->height()));
}

// Every ancestor up to the window: moving or resizing any of them may bring
// other rows on screen.
void TableView::watchAncestors()
{
    for (const QPointer<QWidget> &ancestor : std::as_const(m_watchedAncestors)) {
        if (ancestor)
            ancestor->removeEventFilter(this);
    }
    m_watchedAncestors.clear();
    for (QWidget *ancestor = isWindow() ? nullptr : parentWidget(); ancestor;
         ancestor = ancestor->isWindow() ? nullptr : ancestor->parentWidget()) {
        ancestor->installEventFilter(this);
        m_watchedAncestors.append(ancestor);
    }
}

bool TableView::event(QEvent *event)
{
    const bool handled = QAbstractScrollArea::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
        watchAncestors();
        layoutVisibleRows();
        break;
    case QEvent::Move: // inside a scroll area, that is how it scrolls
        layoutVisibleRows();
        break;
    default:
        break;
    }
    return handled;
}

bool TableView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        // The scroll area filters its own scroll bars through this function too.
        if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isAncestorOf(this)) {
            if (event->type() == QEvent::ParentChange)
                watchAncestors();
            layoutVisibleRows();
        }
        break;
    default:
        break;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void TableView::resizeEvent(QResizeEvent *)
{
    updateScrollBars();
    layoutVisibleRows();
}

void TableView::scrollContentsBy(int, int)
{
    // Rows are widgets placed from the scroll position, so there are no
    // pixels to move, only rows to place; the grid lines are painted anew.
    layoutVisibleRows();
    if (m_gridVisible)
        viewport()->update();
}

void TableView::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    if (m_loadPending)
        reloadData();
}

void TableView::paintEvent(QPaintEvent *event)
{
    if (!m_gridVisible)
        return;
    QPainter painter(viewport());
    const QRect area = event->rect();
    const int dy = verticalScrollBar()->value();
    const int dx = horizontalScrollBar()->value();
    const auto [first, last] = visibleRange();
    for (int row = first; row < last; ++row)
        painter.fillRect(QRect(area.left(), m_rowTops[size_t(row) + 1] - 1 - dy, area.width(), 1),
                         m_gridColor);
    const QList<int> widths = columnWidths();
    int x = -dx;
    for (int column = 0; column + 1 < widths.size(); ++column) {
        x += widths[column];
        painter.fillRect(QRect(x - 1, area.top(), 1, area.height()), m_gridColor);
    }
}

void TableView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    trySelect(rowAtPoint(event->position().toPoint()));
    event->accept();
}

// The click that selects is the table's whole: its release is not passed on.
void TableView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QAbstractScrollArea::mouseReleaseEvent(event);
}

void TableView::keyPressEvent(QKeyEvent *event)
{
    const int step = event->key() == Qt::Key_Down ? 1 : event->key() == Qt::Key_Up ? -1 : 0;
    if (step == 0 || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    InputScope scope(m_inputDepth);
    moveSelection(step);
    event->accept();
}

bool TableView::viewportEvent(QEvent *event)
{
    if (!isInputEvent(event->type()))
        return QAbstractScrollArea::viewportEvent(event);
    InputScope scope(m_inputDepth);
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace platform
