#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <vector>

namespace platform {

class TableView;
class TableCellView;
class TableRowView;

// Data source and delegate of a TableView in one interface. The table keeps
// no data: it asks again after every reloadData().
class TableDataSource
{
public:
    virtual ~TableDataSource() = default;
    virtual int numberOfRows(TableView *table) = 0;
    // The cell of `column` (its identifier; empty for no column) at `row`,
    // usually from table->makeViewWithIdentifier(). The table takes ownership.
    virtual QWidget *viewFor(TableView *table, const QString &column, int row) = 0;
    // Height in points; the default is the table's rowHeight().
    virtual double heightOfRow(TableView *table, int row);
    // A row view for `row`, or nullptr for the table's plain row view. The
    // table takes ownership.
    virtual TableRowView *rowViewForRow(TableView *table, int row);
    virtual bool shouldSelectRow(TableView *table, int row);
    virtual void selectionDidChange(TableView *table);
};

struct TableColumn {
    QString identifier;
    int width = 100;
};

// A view-based table: named columns, rows of variable height, only the rows in
// view hold widgets, single selection, and reuse of cell views by identifier.
//
// "In view" also counts what the widgets around the table hide: a table
// embedded in a cell of another table, or in a scroll area, may be far taller
// than the part of it on screen, and only the rows of that part get widgets.
// The table follows its ancestors as they move, resize or change, so the
// rows come as the part on screen changes.
class TableView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    using Prototype = std::function<TableCellView *()>;

    explicit TableView(QWidget *parent = nullptr);
    ~TableView() override;

    // The data is first asked for when the table is shown (at once when it
    // already is), so whatever the data source reads may be connected after
    // this call. reloadData() always asks at once.
    void setDataSource(TableDataSource *dataSource);
    TableDataSource *dataSource() const { return m_dataSource; }

    // Columns lie left to right; the last one takes any width left over.
    void addColumn(const QString &identifier, int width);
    const QList<TableColumn> &columns() const { return m_columns; }

    void setRowHeight(double height);
    double rowHeight() const { return m_rowHeight; }

    void setGridLinesVisible(bool visible);
    bool gridLinesVisible() const { return m_gridVisible; }
    virtual void setGridColor(const QColor &color);
    QColor gridColor() const { return m_gridColor; }

    // Registers the prototype that makeViewWithIdentifier() builds views from.
    void registerPrototype(const QString &identifier, Prototype prototype);
    // A pooled view of that identifier, or a new one from the registered
    // prototype, or nullptr when none is registered. `owner` is the object
    // the view's actions talk to (recorded as the view's "owner" property).
    TableCellView *makeViewWithIdentifier(const QString &identifier, QObject *owner);
    // The same for a fill that depends on `content` alone: a pooled view
    // that was last filled from the same bytes is preferred and handed out
    // as it is, since the fill will write exactly what it shows; any other
    // view is put back to its form first. Content longer than
    // MaxRememberedContent is not remembered.
    TableCellView *makeViewWithIdentifier(const QString &identifier, QObject *owner, QByteArrayView content);
    static constexpr qsizetype MaxRememberedContent = 64 * 1024;

    // Recycles every live view into the pool and asks the data source again.
    // The selection is kept while its row still exists; otherwise it is
    // cleared and the data source told. Called from inside one of the data
    // source's callbacks while rows are being built, the reload runs once
    // control is back in the event loop.
    void reloadData();
    // Scrolls every cell view the table holds, in its rows or its reuse pool,
    // back to the start of its lists and texts: for other content than the
    // table showed, also in views handed out again for the same bytes.
    void restoreScrollPlacesOfViews();
    int numberOfRows() const { return int(m_rowTops.size()) - 1; }

    int selectedRow() const { return m_selectedRow; }
    // Selects exactly `row` (or clears the selection for -1) and tells the
    // data source when the selection changed. A row that does not exist is
    // ignored; shouldSelectRow() is only asked about the user's selections.
    void selectRowIndexes(int row);
    void deselectAll() { selectRowIndexes(-1); }
    void scrollRowToVisible(int row);

    // Geometry of a row in content coordinates, and the live views (tests
    // and the report cells use these).
    QRect rectOfRow(int row) const;
    int rowAtPoint(const QPoint &viewportPoint) const;
    QWidget *viewAtColumn(int column, int row) const;
    TableRowView *rowViewAtRow(int row) const;
    int pooledViewCount(const QString &identifier) const;
    // The part of the viewport that the widgets around the table leave on
    // screen, in viewport coordinates (the whole viewport for a table that
    // nothing clips); empty when none is.
    QRect exposedViewportRect() const;

signals:
    void selectionChanged(int row);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct LiveRow {
        QPointer<TableRowView> rowView;
        std::vector<QPointer<QWidget>> cells; // one per column, null where the data source gave none
        bool plainRowView = false;            // ours, not the data source's
    };

    void watchAncestors();
    void recomputeGeometry();
    void layoutVisibleRows();
    void syncLiveRows();
    std::pair<int, int> visibleRange() const;
    LiveRow makeRow(int row);
    void placeRow(int row, LiveRow &live, const QList<int> &widths);
    void placeLiveRows();
    void recycleAllRows();
    void recycleRow(LiveRow &live);
    bool recycleCell(QWidget *cell);
    void putAwayUnusedViews();
    void dispose(QWidget *widget);
    TableRowView *takePlainRowView();
    TableCellView *takePooledView(const QString &identifier, QByteArrayView content = {});
    TableCellView *makeNewView(const QString &identifier, QObject *owner);
    void scheduleReload();
    void updateScrollBars();
    QList<int> columnWidths() const;
    int contentWidth() const;
    void setSelection(int row);
    void notifySelectionChanged(int row);
    void showSelectionState(int row);
    void applySelectionState(LiveRow &live, bool selected);
    bool trySelect(int row);
    void moveSelection(int step);

    TableDataSource *m_dataSource = nullptr;
    QList<TableColumn> m_columns;
    double m_rowHeight = 24;
    bool m_gridVisible = false;
    QColor m_gridColor = QColor(0xc0, 0xc0, 0xc0);
    int m_selectedRow = -1;
    std::vector<int> m_rowTops{0}; // prefix sums: top of row i, last entry = total height
    std::map<int, LiveRow> m_live; // ordered, so a reload hands views back in a stable order
    QHash<QString, Prototype> m_prototypes;
    QHash<QString, QList<QPointer<TableCellView>>> m_pool;
    QWidget *m_poolHolder = nullptr;               // hidden parent of pooled views
    QList<QPointer<QWidget>> m_watchedAncestors;   // up to the window, whose moves clip the rows in view
    QList<QPointer<TableRowView>> m_plainRowViews; // hidden, for reuse
    bool m_inLayout = false;
    bool m_layoutAgain = false;
    bool m_reloadPending = false;
    bool m_loadPending = false;
    int m_inputDepth = 0; // > 0 while a mouse, wheel or key event is being handled
};

} // namespace platform
