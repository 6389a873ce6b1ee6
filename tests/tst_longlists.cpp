#include "support/AppHarness.h"
#include "support/ReportTableFixture.h"

#include "ui_MainWindowForm.h"

#include "app/MainInterface.h"
#include "platform/NotificationCenter.h"
#include "platform/TableCellView.h"
#include "platform/TableView.h"
#include "report/AdvicesKeyConsistencyCell.h"
#include "report/AdvicesKeyConsistencyTableHelper.h"
#include "report/OneLineCellView.h"
#include "report/mobileInsightsEntry.h"
#include "ui/MainWindow.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest>

using platform::TableCellView;
using platform::TableView;
using InsightRow = mobileInsightsEntry::Ptr;

namespace {

constexpr int reportWidth = 900;
constexpr int reportHeight = 700;

QJsonObject speedTips(int count)
{
    QJsonArray tips;
    for (int i = 0; i < count; ++i)
        tips.append(QJsonObject{{"title", QStringLiteral("Tip %1").arg(i)},
                                {"advice", QStringLiteral("Advice %1").arg(i)},
                                {"status", i % 2 ? "success" : "error"}});
    return {{"type", "speed_tips"}, {"title", "Speed tips"}, {"status", "error"}, {"tips", tips}};
}

QJsonObject pageSpeedRules(int count)
{
    QJsonArray rules;
    for (int i = 0; i < count; ++i)
        rules.append(QJsonObject{{"name", QStringLiteral("Rule %1").arg(i)},
                                 {"summary", QStringLiteral("Summary %1").arg(i)}});
    const QJsonObject mobile{{"speed", 41}, {"details", QJsonObject{{"speed", QJsonObject{{"warning", rules}}}}}};
    return {{"type", "pagespeed_insights"}, {"title", "PageSpeed"}, {"pagespeed_insights", QJsonObject{{"mobile", mobile}}}};
}

QJsonObject consistencyKeywords(int count)
{
    QJsonObject matrix;
    for (int i = 0; i < count; ++i)
        matrix.insert(QStringLiteral("keyword%1").arg(i, 5, 10, QLatin1Char('0')),
                      QJsonObject{{"count", count - i}, {"title", 1}, {"keywords", 0}, {"description", 1}, {"headings", 0}});
    return {{"type", "seo_keywords_consistency"}, {"title", "Keywords"}, {"keywords_matrix", matrix}};
}

QJsonObject headingsOf(const QJsonArray &h1)
{
    return {{"type", "headings"}, {"total_headings", h1.size()}, {"count", QJsonObject{{"h1", h1.size()}}},
            {"headings", QJsonObject{{"h1", h1}}}};
}

InsightRow urlBlock(const QString &title, const QString &urls)
{
    return std::make_shared<mobileInsightsEntry>(title, urls, QStringLiteral("url_block"), QString());
}

// An address of 2,000,000 characters, and what the insight details sheet
// shows of it.
QString longAddress()
{
    return QStringLiteral("https://long.test/") + QStringLiteral("path").repeated(500000);
}

QString cutLongAddress()
{
    return longAddress().left(2000) + QChar(0x2026);
}

// Every cell view a table holds, on screen or kept for reuse.
int viewsHeld(const QWidget *widget)
{
    return int(widget->findChildren<TableCellView *>().size());
}

// Rows of a table that have views.
QList<int> liveRows(const TableView *table)
{
    QList<int> rows;
    for (int row = 0; row < table->numberOfRows(); ++row) {
        if (table->viewAtColumn(0, row))
            rows << row;
    }
    return rows;
}

// The scroll area around an embedded table inside its cell, if any.
QAbstractScrollArea *scrollAreaAround(TableView *table)
{
    for (QWidget *ancestor = table->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(ancestor))
            return area;
    }
    return nullptr;
}

} // namespace

class TestLongLists : public QObject
{
    Q_OBJECT

  private slots:
    void embeddedTablesHoldOnlyRowsOnScreen_data();
    void embeddedTablesHoldOnlyRowsOnScreen();
    void viewsAreNotKeptAfterALongReport();
    void consistencyColumnsReachableInSmallestWindow();
    void headingsSheetIsBounded_data();
    void headingsSheetIsBounded();
    void insightDetailsSheetIsBounded_data();
    void insightDetailsSheetIsBounded();
};

void TestLongLists::embeddedTablesHoldOnlyRowsOnScreen_data()
{
    QTest::addColumn<QJsonObject>("entry");
    QTest::addColumn<QString>("tableName");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("rowHeight"); // the smallest

    QTest::newRow("16,000 speed tips") << speedTips(16000) << "tipsTable" << 16000 << 26;
    QTest::newRow("16,000 PageSpeed rules") << pageSpeedRules(16000) << "mobileInsightsTable" << 16002 << 55;
    QTest::newRow("4,000 consistency keywords") << consistencyKeywords(4000) << "keywordsTable" << 4001 << 25;
}

// An embedded table as tall as thousands of rows gets views only for the
// rows on screen, and as the report (or the scroll view in the cell) moves,
// the rows that come on screen get theirs.
void TestLongLists::embeddedTablesHoldOnlyRowsOnScreen()
{
    QFETCH(QJsonObject, entry);
    QFETCH(QString, tableName);
    QFETCH(int, rows);
    QFETCH(int, rowHeight);

    ReportTableFixture f(reportWidth, reportHeight);
    f.showEntries(QJsonArray{QJsonObject{{"type", "section"}, {"title", "Long lists"}}, entry});
    QTRY_VERIFY(f.cell(ReportTableFixture::contentColumn, 1));
    auto *table = f.cell(ReportTableFixture::contentColumn, 1)->findChild<TableView *>(tableName);
    QVERIFY(table);
    QTRY_COMPARE(table->numberOfRows(), rows);
    QCoreApplication::processEvents();

    const int columns = int(table->columns().size());
    const int rowsOnScreen = reportHeight / rowHeight + 2;
    QVERIFY2(viewsHeld(table) <= 2 * columns * rowsOnScreen, qPrintable(QString::number(viewsHeld(table))));
    QVERIFY(liveRows(table).contains(0));

    // Bring the middle of the list on screen: the tall cell moves in the
    // report, or the table in the scroll view inside the cell.
    const int middle = rows / 2;
    QAbstractScrollArea *area = scrollAreaAround(table);
    QScrollBar *bar = area->verticalScrollBar();
    const int rowTopInArea = table->viewport()->mapTo(area->viewport(), table->rectOfRow(middle).topLeft()).y();
    bar->setValue(bar->value() + rowTopInArea);
    QCoreApplication::processEvents();

    AppHarness::saveScreenshot(&f.table, QStringLiteral("long_list_") + tableName);
    const QList<int> live = liveRows(table);
    QVERIFY(live.contains(middle));
    QVERIFY(!live.contains(0));
    QVERIFY2(live.size() <= rowsOnScreen, qPrintable(QString::number(live.size())));
    QVERIFY2(live.first() >= middle - rowsOnScreen && live.last() <= middle + rowsOnScreen,
             qPrintable(QStringLiteral("%1 to %2").arg(live.first()).arg(live.last())));
    QVERIFY(viewsHeld(table) <= 2 * columns * rowsOnScreen);
    if (auto *keyword = qobject_cast<OneLineCellView *>(table->viewAtColumn(0, middle)))
        QCOMPARE(keyword->textField->text(), f.helper.consistencyDs()->rows().at(middle).at(0));
}

namespace {

// The widgets the report holds once a report of long lists of that many
// rows has been shown, followed by an ordinary report.
int widgetsKeptAfterLongLists(int rows)
{
    ReportTableFixture f(reportWidth, reportHeight);
    f.showEntries(QJsonArray{speedTips(rows), pageSpeedRules(rows), consistencyKeywords(rows / 4)});
    for (int row = 0; row < 3; ++row) {
        f.table.verticalScrollBar()->setValue(f.table.rectOfRow(row).top());
        QCoreApplication::processEvents();
    }
    f.table.verticalScrollBar()->setValue(0);
    f.showEntries(fixtureAdvices(QStringLiteral("report_full.json")));
    QCoreApplication::processEvents();
    return int(f.table.findChildren<QWidget *>().size());
}

} // namespace

// What a report of long lists leaves behind for the reports after it does
// not grow with the lists: views are reused, not piled up.
void TestLongLists::viewsAreNotKeptAfterALongReport()
{
    const int afterShortLists = widgetsKeptAfterLongLists(1600);
    const int afterLongLists = widgetsKeptAfterLongLists(16000);
    QVERIFY2(afterLongLists <= afterShortLists + 20,
             qPrintable(QStringLiteral("%1 against %2").arg(afterLongLists).arg(afterShortLists)));
}

// In the smallest main window every column of the keyword consistency table
// can be seen: it fits the cell, or the table scrolls sideways to it.
void TestLongLists::consistencyColumnsReachableInSmallestWindow()
{
    AppHarness harness;
    QVERIFY(harness.showFixtureReport(harness.app().mainWindow()->minimumSize()));
    QCOMPARE(harness.app().mainWindow()->size(), QSize(1000, 620));
    const int row = harness.scrollReportTo(QStringLiteral("seo_keywords_consistency"));
    QVERIFY(row >= 0);
    auto *cell = qobject_cast<AdvicesKeyConsistencyCell *>(
        harness.form().advicesTable->viewAtColumn(ReportTableFixture::contentColumn, row));
    QVERIFY(cell);
    TableView *table = cell->keywordsTable;
    QTRY_VERIFY(table->viewAtColumn(0, 0));
    AppHarness::saveScreenshot(cell, QStringLiteral("consistency_smallest_window"));

    // The table itself lies within the report's viewport, so what its
    // viewport shows is on screen.
    QWidget *report = harness.form().advicesTable->viewport();
    const QRect tableInReport(table->mapTo(report, QPoint(0, 0)), table->size());
    QVERIFY(report->rect().contains(QRect(tableInReport.left(), 0, tableInReport.width(), 1)));

    // The last keyword is not hidden under a scroll bar.
    const QRect lastRow = table->rectOfRow(table->numberOfRows() - 1);
    QVERIFY(lastRow.bottom() - table->verticalScrollBar()->value() < table->viewport()->height());

    const QStringList headers{"Keyword", "Content", "Title", "Keywords", "Description", "Headings"};
    QScrollBar *sideways = table->horizontalScrollBar();
    for (int column = 0; column < headers.size(); ++column) {
        auto header = [&] { return qobject_cast<OneLineCellView *>(table->viewAtColumn(column, 0)); };
        QVERIFY(header());
        QCOMPARE(header()->textField->text(), headers.at(column));
        const auto shownWhole = [&] {
            const QRect rect(header()->mapTo(table->viewport(), QPoint(0, 0)), header()->size());
            return table->viewport()->rect().contains(rect);
        };
        if (!shownWhole()) {
            QVERIFY2(sideways->isVisible() && sideways->maximum() > 0, qPrintable(headers.at(column)));
            sideways->setValue(header()->mapTo(table->viewport(), QPoint(0, 0)).x() + sideways->value());
            QCoreApplication::processEvents();
        }
        QVERIFY2(shownWhole(), qPrintable(headers.at(column)));
        // Its text fits whole: the header is readable.
        QVERIFY2(header()->textField->fontMetrics().horizontalAdvance(headers.at(column)) <=
                     header()->textField->contentsRect().width(),
                 qPrintable(headers.at(column)));
    }
}

void TestLongLists::headingsSheetIsBounded_data()
{
    QTest::addColumn<QJsonArray>("headings");
    QTest::addColumn<int>("lines");

    QTest::newRow("a heading of a million characters")
        << QJsonArray{QStringLiteral("Heading").repeated(150000), QStringLiteral("News")} << 2;
    QJsonArray many;
    for (int i = 0; i < 40000; ++i)
        many.append(QStringLiteral("Heading number %1").arg(i));
    QTest::newRow("40,000 headings") << many << -1;
}

// The headings sheet lists every heading, but no heading, and no number of
// them, can make it hold megabytes: a cut heading and a cut list end in "…".
void TestLongLists::headingsSheetIsBounded()
{
    QFETCH(QJsonArray, headings);
    QFETCH(int, lines);

    ReportTableFixture f(reportWidth, reportHeight);
    f.showEntries(QJsonArray{headingsOf(headings)});
    f.helper.showIndividualHeaders();
    QTextEdit *text = f.helper.textWindowContent;
    QVERIFY(text);
    const QString shown = text->toPlainText();
    QVERIFY2(shown.size() < 100000, qPrintable(QString::number(shown.size())));
    const QStringList shownLines = shown.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines > 0) {
        AppHarness::saveScreenshot(f.helper.textWindow.data(), QStringLiteral("headings_sheet_long"));
        QCOMPARE(shownLines.size(), lines);
        QVERIFY(shownLines.at(0).startsWith(QStringLiteral("\u2022 [H1] HeadingHeading")));
        QVERIFY(shownLines.at(0).endsWith(QChar(0x2026)));
        QCOMPARE(shownLines.at(1), QStringLiteral("\u2022 [H1] News"));
    } else {
        QVERIFY(shownLines.size() > 1000);
        QCOMPARE(shownLines.last(), QString(QChar(0x2026)));
    }
}

void TestLongLists::insightDetailsSheetIsBounded_data()
{
    QTest::addColumn<QList<InsightRow>>("blocks");
    QTest::addColumn<int>("lines"); // -1: more than the sheet holds
    QTest::addColumn<QString>("lastLine");

    const QString address = longAddress();
    QTest::newRow("an address of 2,000,000 characters")
        << QList<InsightRow>{urlBlock(QStringLiteral("\u2022 Block 0"), address)} << 2 << cutLongAddress();
    QTest::newRow("an address of 5,000 characters, then another")
        << QList<InsightRow>{urlBlock(QStringLiteral("\u2022 Block 0"),
                                      address.left(5000) + QStringLiteral("\nhttps://long.test/b"))}
        << 3 << QStringLiteral("https://long.test/b");
    QList<InsightRow> many;
    for (int b = 0; b < 10000; ++b) {
        QStringList addresses;
        for (int i = 0; i < 10; ++i)
            addresses << QStringLiteral("https://many.test/%1/%2.js").arg(b).arg(i);
        many << urlBlock(QStringLiteral("\u2022 Block %1").arg(b), addresses.join(QLatin1Char('\n')));
    }
    QTest::newRow("10,000 blocks of 10 addresses") << many << -1 << QString(QChar(0x2026));
    QList<InsightRow> sharing;
    for (int b = 0; b < 20; ++b)
        sharing << urlBlock(QStringLiteral("\u2022 Block %1").arg(b), address);
    QTest::newRow("20 blocks sharing a text of 2,000,000 characters")
        << sharing << -1 << QString(QChar(0x2026));
}

// The insight details sheet shows the blocks in order, but no address, and
// no number of them, can make it hold megabytes: a cut address and a cut list
// end in "…", and the addresses after a cut one still show.
void TestLongLists::insightDetailsSheetIsBounded()
{
    QFETCH(QList<InsightRow>, blocks);
    QFETCH(int, lines);
    QFETCH(QString, lastLine);

    ReportTableFixture f(reportWidth, reportHeight);
    const auto rule = std::make_shared<mobileInsightsEntry>(QStringLiteral("Rule"), QStringLiteral("Summary"),
                                                            QStringLiteral("entry"), QString(), blocks);
    platform::NotificationCenter::defaultCenter().post(
        QStringLiteral("show_details_notification"), {},
        {{QStringLiteral("user_data"), QVariant::fromValue(rule)}});
    QPlainTextEdit *text = f.helper.insightsDetailsText;
    QVERIFY(text);
    const QString shown = text->toPlainText();
    QVERIFY2(shown.size() < 10000, qPrintable(QString::number(shown.size())));
    const QStringList shownLines = shown.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(shownLines.size() >= 2);
    QCOMPARE(shownLines.first(), QStringLiteral("\u2022 Block 0"));
    for (const QString &line : shownLines) {
        if (line.startsWith(QLatin1String("https://long.test/path")))
            QCOMPARE(line, cutLongAddress());
    }
    if (lines > 0)
        QCOMPARE(shownLines.size(), lines);
    QCOMPARE(shownLines.last(), lastLine);
}

QTEST_MAIN(TestLongLists)
#include "tst_longlists.moc"
