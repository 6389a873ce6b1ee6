#include "platform/TableCellView.h"
#include "platform/TableRowView.h"
#include "platform/TableView.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>
#include <functional>

using namespace platform;

namespace {

// A cell with a label that remembers whether its row view was selected when
// the table last wrote its background style (that is what a cell that
// colours its text by its row's selection looks at).
class LabelCell : public TableCellView
{
public:
    LabelCell()
    {
        auto *label = new QLabel(this);
        label->setObjectName("textField");
        label->setTextFormat(Qt::PlainText);
        textField = label;
    }

    // No layout: the large table measures the table, not label size hints.
    void resizeEvent(QResizeEvent *) override { textField->setGeometry(rect()); }

    void setBackgroundStyle(BackgroundStyle style) override
    {
        TableCellView::setBackgroundStyle(style);
        auto *rowView = qobject_cast<TableRowView *>(parentWidget());
        inRowView = rowView != nullptr;
        rowSelectedWhenStyled = rowView && rowView->isSelected();
    }

    bool inRowView = false;
    bool rowSelectedWhenStyled = false;
};

class MarkedRowView : public TableRowView
{
    Q_OBJECT
};

class Source : public QObject, public TableDataSource
{
public:
    int numberOfRows(TableView *) override { return rows; }

    QWidget *viewFor(TableView *table, const QString &column, int row) override
    {
        ++viewRequests;
        // Odd rows may take their views from the other column's pool.
        const QString identifier = swapOnOddRows && row % 2 ? (column == "name" ? "value" : "name") : column;
        TableCellView *view = table->makeViewWithIdentifier(identifier, this);
        if (!view) {
            // Made by code, as data sources do for columns without a prototype.
            view = new TableCellView;
            new QLabel(QStringLiteral("plain"), view);
            return view;
        }
        if (fillText)
            view->textField->setText(QStringLiteral("%1 %2").arg(column).arg(row));
        return view;
    }

    double heightOfRow(TableView *table, int row) override
    {
        ++heightRequests;
        return height ? height(row) : TableDataSource::heightOfRow(table, row);
    }

    TableRowView *rowViewForRow(TableView *, int) override
    {
        return customRowViews ? new MarkedRowView : nullptr;
    }

    bool shouldSelectRow(TableView *, int row) override { return !unselectable.contains(row); }

    void selectionDidChange(TableView *table) override
    {
        ++selectionChanges;
        if (reloadOnSelect)
            table->reloadData();
    }

    int rows = 0;
    bool fillText = true;
    bool customRowViews = false;
    bool reloadOnSelect = false;
    bool swapOnOddRows = false;
    std::function<double(int)> height;
    QSet<int> unselectable;
    int viewRequests = 0;
    int heightRequests = 0;
    int selectionChanges = 0;
};

// A table with the columns "name" and "value" (prototypes) and, unless
// left out, "plain" (no prototype) over a Source.
struct Fixture {
    explicit Fixture(int rows, bool plainColumn = true)
    {
        source.rows = rows;
        table.registerPrototype("name", [] { return new LabelCell; });
        table.registerPrototype("value", [] { return new LabelCell; });
        table.addColumn("name", 120);
        table.addColumn("value", 100);
        if (plainColumn)
            table.addColumn("plain", 60);
        table.setDataSource(&source);
        table.resize(400, 250);
    }

    bool show()
    {
        table.show();
        return QTest::qWaitForWindowExposed(&table);
    }

    LabelCell *cell(int column, int row) const
    {
        return dynamic_cast<LabelCell *>(table.viewAtColumn(column, row));
    }

    QString text(int column, int row) const
    {
        LabelCell *view = cell(column, row);
        return view ? view->textField->text() : QString();
    }

    // Cell views that sit in rows (pooled ones live elsewhere).
    int cellsInRows() const
    {
        int count = 0;
        for (TableCellView *view : table.viewport()->findChildren<TableCellView *>())
            count += view->isVisibleTo(&table) ? 1 : 0;
        return count;
    }

    // Cell views on screen that belong to no row (left behind by recycling).
    int strayCells() const
    {
        QSet<QWidget *> live;
        for (int row = 0; row < table.numberOfRows(); ++row) {
            for (int column = 0; column < table.columns().size(); ++column)
                live.insert(table.viewAtColumn(column, row));
        }
        int count = 0;
        for (TableCellView *view : table.viewport()->findChildren<TableCellView *>())
            count += view->isVisibleTo(&table) && !live.contains(view) ? 1 : 0;
        return count;
    }

    QPoint centreOfRow(int row) const
    {
        return table.rectOfRow(row).center() - QPoint(0, table.verticalScrollBar()->value());
    }

    Source source;
    TableView table;
};

} // namespace

class TestTableView : public QObject
{
    Q_OBJECT

private slots:
    void largeTableHoldsOnlyVisibleRows();
    void reloadReusesViewsAsTheyWere();
    void scrollingLeavesNoStrayViews();
    void rowGeometry();
    void selectionByMouse_data();
    void selectionByMouse();
    void selectionByKeyboard();
    void selectionStateAndReload();
    void gridLines();
    void wheelOverCellScrollsTable();
};

void TestTableView::largeTableHoldsOnlyVisibleRows()
{
    Fixture f(10000, false);
    // Nothing is asked before the table is shown, so a data source may be
    // connected before its own outlets are.
    QCOMPARE(f.table.numberOfRows(), 0);
    QCOMPARE(f.source.viewRequests, 0);
    QVERIFY(f.show());
    QCOMPARE(f.table.numberOfRows(), 10000);
    const int visibleRows = f.table.viewport()->height() / int(f.table.rowHeight()) + 2;
    const int columns = f.table.columns().size();
    QVERIFY(f.cellsInRows() <= visibleRows * columns);
    QCOMPARE(f.text(0, 0), QStringLiteral("name 0"));

    QScrollBar *bar = f.table.verticalScrollBar();
    bar->setValue(bar->maximum());
    QCOMPARE(f.text(0, 9999), QStringLiteral("name 9999"));
    QCOMPARE(f.text(1, 9999), QStringLiteral("value 9999"));
    QVERIFY(!f.table.rowViewAtRow(0));
    QVERIFY(f.cellsInRows() <= visibleRows * columns);

    // Scrolling by one row builds one row.
    bar->setValue(0);
    const int requests = f.source.viewRequests;
    bar->setValue(int(f.table.rowHeight()));
    QCOMPARE(f.source.viewRequests - requests, columns);

    // A reload and a scroll through every row, a page at a time, ask for each
    // row's height once and build views only for the pages shown: their
    // work does not grow with the rows out of sight.
    const int viewsBefore = f.source.viewRequests;
    f.source.heightRequests = 0;
    f.table.reloadData();
    int pages = 0;
    for (int value = 0; value <= bar->maximum(); value += bar->pageStep(), ++pages) {
        bar->setValue(value);
        QCoreApplication::processEvents(); // as between the steps of a real scroll
    }
    QVERIFY2(f.source.heightRequests <= 10000, qPrintable(QString::number(f.source.heightRequests)));
    QVERIFY(f.source.viewRequests - viewsBefore <= (pages + 1) * visibleRows * columns);
    // Scrolling recycles: the pools never grow beyond a screenful.
    QVERIFY(f.table.pooledViewCount("name") <= visibleRows);
}

void TestTableView::reloadReusesViewsAsTheyWere()
{
    Fixture f(3);
    QVERIFY(f.show());
    LabelCell *before = f.cell(0, 1);
    QVERIFY(before);
    QCOMPARE(before->property("owner").value<QObject *>(), &f.source);
    QCOMPARE(before->identifier(), QStringLiteral("name"));

    f.source.fillText = false;
    f.table.reloadData();
    // The same view again, put back to how it was built: a fill that writes
    // nothing shows nothing of the row the view showed before.
    QCOMPARE(f.cell(0, 1), before);
    QCOMPARE(f.text(0, 1), QString());
    QCOMPARE(f.table.pooledViewCount("name"), 0);

    f.source.rows = 1;
    f.table.reloadData();
    QCOMPARE(f.table.pooledViewCount("name"), 2);
    QCOMPARE(f.table.pooledViewCount("plain"), 0); // views made by code are not reused
    QVERIFY(!f.table.makeViewWithIdentifier("unknown", nullptr));
    QObject owner;
    TableCellView *pooled = f.table.makeViewWithIdentifier("value", &owner);
    QVERIFY(pooled);
    QCOMPARE(f.table.pooledViewCount("value"), 1);
    TableCellView *fresh = f.table.makeViewWithIdentifier("other", &owner);
    QVERIFY(!fresh);
    f.table.registerPrototype("other", [] { return new LabelCell; });
    fresh = f.table.makeViewWithIdentifier("other", &owner);
    QVERIFY(fresh);
    QCOMPARE(fresh->identifier(), QStringLiteral("other"));
    QCOMPARE(fresh->property("owner").value<QObject *>(), &owner);
}

void TestTableView::scrollingLeavesNoStrayViews()
{
    Fixture f(100);
    f.source.swapOnOddRows = true;
    QVERIFY(f.show());
    QScrollBar *bar = f.table.verticalScrollBar();
    for (int value : {24, 5 * 24 + 7, bar->maximum(), 0}) {
        bar->setValue(value);
        QCOMPARE(f.strayCells(), 0);
        const int top = f.table.rowAtPoint(QPoint(5, 0));
        QCOMPARE(f.text(1, top), QStringLiteral("value %1").arg(top));
    }
    f.table.reloadData();
    QCOMPARE(f.strayCells(), 0);
}

void TestTableView::rowGeometry()
{
    Fixture f(50);
    f.source.height = [](int row) { return 10.4 + 10 * (row % 3) + (row == 4 ? 0.2 : 0); };
    QVERIFY(f.show());
    QTRY_VERIFY(f.table.verticalScrollBar()->isVisible());

    int top = 0;
    for (int row = 0; row < 6; ++row) {
        const int height = qRound(f.source.height(row));
        QCOMPARE(f.table.rectOfRow(row), QRect(0, top, f.table.viewport()->width(), height));
        QCOMPARE(f.table.rowViewAtRow(row)->geometry(), f.table.rectOfRow(row));
        QCOMPARE(f.table.rowAtPoint(QPoint(5, top)), row);
        QCOMPARE(f.table.rowAtPoint(QPoint(5, top + height - 1)), row);
        top += height;
    }
    QCOMPARE(f.table.rowAtPoint(QPoint(5, -1)), -1);
    // Named columns left to right; the last one takes the remaining width.
    QCOMPARE(f.table.viewAtColumn(1, 2)->geometry(), QRect(120, 0, 100, 30));
    QCOMPARE(f.table.viewAtColumn(2, 2)->geometry().right(), f.table.viewport()->width() - 1);

    f.table.verticalScrollBar()->setValue(f.table.verticalScrollBar()->maximum());
    const int last = f.table.numberOfRows() - 1;
    QCOMPARE(f.table.rectOfRow(last).bottom() - f.table.verticalScrollBar()->value(),
             f.table.viewport()->height() - 1);
    QCOMPARE(f.table.rowAtPoint(QPoint(5, f.table.viewport()->height() - 1)), last);
}

void TestTableView::selectionByMouse_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("onLabel");
    QTest::addColumn<QSet<int>>("unselectable");
    QTest::addColumn<int>("selected");

    QTest::newRow("row") << 2 << false << QSet<int>{} << 2;
    // Clicks on a cell's label reach the table; the data source reloads the
    // table from its selection callback while the click is being handled.
    QTest::newRow("label of a cell") << 2 << true << QSet<int>{} << 2;
    QTest::newRow("refused by the data source") << 2 << false << QSet<int>{2} << -1;
    QTest::newRow("below the rows") << 5 << false << QSet<int>{} << -1;
}

void TestTableView::selectionByMouse()
{
    QFETCH(int, row);
    QFETCH(bool, onLabel);
    QFETCH(QSet<int>, unselectable);
    QFETCH(int, selected);

    Fixture f(5);
    f.source.unselectable = unselectable;
    f.source.reloadOnSelect = onLabel;
    QVERIFY(f.show());
    QSignalSpy spy(&f.table, &TableView::selectionChanged);
    const auto click = [&] {
        if (onLabel) {
            QLabel *label = f.table.viewAtColumn(2, row)->findChild<QLabel *>();
            QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(2, 2));
        } else {
            const QPoint point = row < f.table.numberOfRows() ? f.centreOfRow(row) : QPoint(5, 5 * 24 + 3);
            QTest::mouseClick(f.table.viewport(), Qt::LeftButton, {}, point);
        }
    };
    click();
    QCOMPARE(f.table.selectedRow(), selected);
    const int changes = selected >= 0 ? 1 : 0;
    QCOMPARE(f.source.selectionChanges, changes);
    QCOMPARE(spy.count(), changes);
    if (selected >= 0) {
        QCOMPARE(spy.first().first().toInt(), selected);
        QVERIFY(f.table.rowViewAtRow(selected)->isSelected());
    }

    // The same click again changes nothing.
    click();
    QCOMPARE(f.table.selectedRow(), selected);
    QCOMPARE(f.source.selectionChanges, changes);
}

void TestTableView::selectionByKeyboard()
{
    Fixture f(40);
    f.source.unselectable = {2};
    QVERIFY(f.show());

    const QList<QPair<Qt::Key, int>> steps = {
        {Qt::Key_Down, 0}, {Qt::Key_Down, 1}, {Qt::Key_Down, 3},
        {Qt::Key_Up, 1},   {Qt::Key_Up, 0},   {Qt::Key_Up, 0},
    };
    int expectedChanges = 0;
    int previous = -1;
    for (const auto &[key, row] : steps) {
        QTest::keyClick(&f.table, key);
        QCOMPARE(f.table.selectedRow(), row);
        expectedChanges += row != previous ? 1 : 0;
        previous = row;
        QCOMPARE(f.source.selectionChanges, expectedChanges);
    }

    // Moving past the bottom of the view scrolls the new row into view.
    const int belowView = f.table.rowAtPoint(QPoint(5, f.table.viewport()->height() - 1));
    f.table.selectRowIndexes(belowView);
    QTest::keyClick(&f.table, Qt::Key_Down);
    QCOMPARE(f.table.selectedRow(), belowView + 1);
    TableRowView *rowView = f.table.rowViewAtRow(belowView + 1);
    QVERIFY(rowView);
    QVERIFY(f.table.viewport()->rect().contains(rowView->geometry()));
    QVERIFY(rowView->isSelected());
}

void TestTableView::selectionStateAndReload()
{
    Fixture f(10);
    f.source.customRowViews = true;
    QVERIFY(f.show());
    QVERIFY(qobject_cast<MarkedRowView *>(f.table.rowViewAtRow(0)));

    const auto verifyRows = [&f](int selected) {
        for (int row = 0; row < 8; ++row) {
            const bool isSelected = row == selected;
            QCOMPARE(f.table.rowViewAtRow(row)->isSelected(), isSelected);
            LabelCell *cell = f.cell(1, row);
            QCOMPARE(cell->backgroundStyle(), isSelected ? TableCellView::Emphasized : TableCellView::Normal);
            QVERIFY(cell->inRowView);
            QCOMPARE(cell->rowSelectedWhenStyled, isSelected);
        }
    };

    f.table.selectRowIndexes(5);
    QCOMPARE(f.source.selectionChanges, 1);
    verifyRows(5);
    f.table.selectRowIndexes(3);
    verifyRows(3);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(f.source.selectionChanges, 2);
    f.table.selectRowIndexes(3);
    f.table.selectRowIndexes(10); // no such row
    QCOMPARE(f.table.selectedRow(), 3);
    QCOMPARE(f.source.selectionChanges, 2);

    // A reload keeps a row that still exists, on freshly made row views.
    f.table.reloadData();
    QCOMPARE(f.table.selectedRow(), 3);
    QCOMPARE(f.source.selectionChanges, 2);
    verifyRows(3);
    if (QTest::currentTestFailed())
        return;

    f.source.rows = 3;
    f.table.reloadData();
    QCOMPARE(f.table.selectedRow(), -1);
    QCOMPARE(f.source.selectionChanges, 3);
    f.table.deselectAll();
    QCOMPARE(f.source.selectionChanges, 3);
}

void TestTableView::gridLines()
{
    Fixture f(3);
    const QColor red(255, 0, 0);
    f.table.setGridColor(red);
    QVERIFY(f.show());
    const QPoint horizontal(60, 24 - 1); // below row 0, across the "name" column
    const QPoint vertical(120 - 1, 12);  // between "name" and "value" in row 0
    QCOMPARE(f.table.viewport()->grab().toImage().pixelColor(horizontal) == red, false);

    f.table.setGridLinesVisible(true);
    const QImage image = f.table.viewport()->grab().toImage();
    QCOMPARE(image.pixelColor(horizontal), red);
    QCOMPARE(image.pixelColor(vertical), red);
    QCOMPARE(image.pixelColor(QPoint(60, 12)) == red, false);
}

void TestTableView::wheelOverCellScrollsTable()
{
    Fixture f(200);
    QVERIFY(f.show());
    QLabel *label = f.cell(0, 1)->textField;
    const QPointF position(2, 2);
    QWheelEvent wheel(position, label->mapToGlobal(position), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Only events from the window system travel up to the parents.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(label, &wheel); // as delivered by the window: sendEvent() would clear the flag
    QVERIFY(f.table.verticalScrollBar()->value() > 0);
}

QTEST_MAIN(TestTableView)
#include "tst_tableview.moc"
