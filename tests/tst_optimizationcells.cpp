/*
 * Tests the report rows for speed tips and mobile checks (each holding an embedded table of status
 * lines) and the optimisation cell that shows a sitemap list, a robots file or analytics scripts.
 * Small builders turn counts into JSON entries, and ReportTableFixture shows them in a report
 * table. Tests then read back row heights from the fixture's helper, the status lines of the
 * embedded tables, and the texts, icons, colours and geometry of the cell's labels. Several tests
 * fill a view twice to prove that a reused view shows only the new entry. That covers both the
 * data sources shared by all embedded tables of a kind and the labels a fill leaves alone, which
 * fall back to the form's state. The last tests scroll long reports to check view reuse and save
 * main window screenshots.
 */
#include "support/AppHarness.h"
#include "support/ReportTableFixture.h"

#include "ui_MainWindowForm.h"

#include "app/MainInterface.h"
#include "platform/ImageView.h"
#include "platform/TableCellView.h"
#include "report/AdvicesMobileOptimizationCell.h"
#include "report/AdvicesOptimizationCell.h"
#include "report/AdvicesSpeedTipsCell.h"
#include "report/AdvicesSpeedTipsTableHelper.h"
#include "report/CellReading.h"
#include "report/MobileOptimizationTableHelper.h"
#include "report/StatusLineCellView.h"
#include "sites/AdvicesManager.h"
#include "ui/ElidedLabel.h"
#include "ui/MainWindow.h"
#include "ui/SharedColors.h"

#include <QJsonObject>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using platform::TableCellView;
using platform::TableView;

namespace {

// What a reused view showed before, and what a field its fill leaves alone
// shows instead: the form's own text (empty; null where a test tells the
// fields a fill wrote from those it left).
const QString stale = QStringLiteral("old");
// QCOMPARE treats a null and an empty QString as equal. Only the isNull check in optimizationFill
// tells a label the fill left alone (null expected) from one it wrote empty.
const QString formText;

// The lines an embedded table shows: "icon name|text" each.
QStringList shownLines(TableView *table)
{
    QStringList lines;
    for (int row = 0; row < table->numberOfRows(); ++row) {
        auto *line = qobject_cast<StatusLineCellView *>(table->viewAtColumn(0, row));
        // A row whose view is not a status line yields a one-item list naming that row, so the
        // comparison fails with a readable message instead of crashing.
        if (!line)
            return {QStringLiteral("no live line %1").arg(row)};
        // Image name, a bar, then the label text. For example, a passed tip "Cache files" reads
        // "small_ok|Cache files".
        lines << line->imageView->image().name() + QLatin1Char('|') + line->textField->text();
    }
    return lines;
}

bool allGrey(TableView *table)
{
    for (int row = 0; row < table->numberOfRows(); ++row) {
        const QLabel *text = qobject_cast<TableCellView *>(table->viewAtColumn(0, row))->textField;
        // Compares each line's text colour, taken in its foreground role, with the shared grey.
        // One line of another colour fails the whole table.
        if (text->palette().color(text->foregroundRole()) != grayTextColor())
            return false;
    }
    return true;
}

// The embedded table of a speed tips or mobile cell.
TableView *embeddedTable(TableCellView *view)
{
    // Any other cell kind yields null, which callers check with QVERIFY.
    if (auto *tips = qobject_cast<AdvicesSpeedTipsCell *>(view))
        return tips->tipsTable;
    if (auto *mobile = qobject_cast<AdvicesMobileOptimizationCell *>(view))
        return mobile->infoTable;
    return nullptr;
}

QByteArray tips(int count)
{
    QByteArray list;
    // Tips are numbered from 1, each failed with advice "Tip i", so a count of 0 gives an empty
    // "tips" array.
    for (int i = 1; i <= count; ++i)
        list += (i > 1 ? "," : "") + QStringLiteral(R"({"title": "t%1", "advice": "Tip %1", "status": "error"})")
                                         .arg(i)
                                         .toUtf8();
    return R"({"type": "speed_tips", "title": "Speed Tips", "status": "error", "tips": [)" + list + "]}";
}

QByteArray scripts(const char *status, int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QStringLiteral(R"({"name": "Script %1"})").arg(i);
    // Each script has only a name. The entry's advice is always "Found.", which headingAlwaysShows
    // reads back.
    return QStringLiteral(R"({"type": "analytics", "title": "Analytics", "status": "%1", "advice": "Found.",
                              "scripts": [%2]})")
        .arg(QLatin1String(status), list.join(QLatin1Char(',')))
        .toUtf8();
}

QByteArray sitemaps(const char *status, int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QStringLiteral("\"https://a.test/s%1.xml\"").arg(i);
    // Sitemap URLs run s1.xml, s2.xml and so on. hugeListStaysBounded expects the first one as the
    // list's first line.
    return QStringLiteral(R"({"type": "sitemap", "status": "%1", "sitemaps": [%2]})")
        .arg(QLatin1String(status), list.join(QLatin1Char(',')))
        .toUtf8();
}

} // namespace

// The speed tips and mobile checks tables, and the sitemap, robots file and
// analytics cell, in the report table.
class TestOptimizationCells : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void heights_data();
    void heights();
    void checkLines_data();
    void checkLines();
    void absentListShowsNoEarlierLines();
    void sharedDataSources();
    void embeddedTablesLeaveTheWheelToTheReport();
    void longTextsAreCutShort();
    void optimizationFill_data();
    void optimizationFill();
    void hugeListStaysBounded();
    void headingAlwaysShows_data();
    void headingAlwaysShows();
    void listTakesTheRowsRoom_data();
    void listTakesTheRowsRoom();
    void longReportReusesCells();
    void mainWindowScreenshot();
};

void TestOptimizationCells::initTestCase()
{
    // Icons the application has no artwork for, so that the name asked for shows.
    QVERIFY(addTestImages({QStringLiteral("status_Success"), QStringLiteral("status_3")}));
}

void TestOptimizationCells::heights_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<double>("height");
    const double rowHeight = 60; // the report table's own

    // Speed tips rows are 200 high and mobile rows 131, whatever their contents.
    QTest::newRow("tips") << tips(3) << 200.0;
    QTest::newRow("no tips") << QByteArray(R"({"type": "speed_tips", "tips": []})") << 200.0;
    QTest::newRow("mobile") << QByteArray(R"({"type": "mobile_optimization", "advice": "x"})") << 131.0;

    // A passed list of three or more items fits 50 + 15 per item: 3 → 95, 5 → 125, 10 → 200. Lists
    // of two or none keep the table's 60.
    QTest::newRow("3 sitemaps") << sitemaps("success", 3) << 95.0;
    QTest::newRow("4 sitemaps") << sitemaps("success", 4) << 110.0;
    QTest::newRow("5 sitemaps") << sitemaps("success", 5) << 125.0;
    QTest::newRow("10 sitemaps") << sitemaps("success", 10) << 200.0;
    QTest::newRow("2 sitemaps") << sitemaps("success", 2) << rowHeight;
    QTest::newRow("no sitemaps") << sitemaps("success", 0) << rowHeight;
    // A failed check, a status other than the exact lowercase "success", or a status that is not
    // text all give 55. A missing status counts as passed.
    QTest::newRow("failed, 3 sitemaps") << sitemaps("error", 3) << 55.0;
    QTest::newRow("status Success") << sitemaps("Success", 3) << 55.0;
    QTest::newRow("status not text") << QByteArray(R"({"type": "sitemap", "status": 1, "file": "x"})") << 55.0;
    QTest::newRow("no status, 3 sitemaps")
        << QByteArray(R"({"type": "sitemap", "sitemaps": ["a", "b", "c"]})") << 95.0;
    // When the sitemaps are not all texts, the row takes the 80 of the robots rows that have a
    // file.
    QTest::newRow("sitemaps not all texts")
        << QByteArray(R"({"type": "sitemap", "status": "success", "sitemaps": ["a", 2, "c"], "file": "f"})") << 80.0;

    QTest::newRow("robots file") << QByteArray(R"({"type": "robots", "status": "success", "file": "x"})") << 80.0;
    QTest::newRow("robots file not text") << QByteArray(R"({"type": "robots", "file": null})") << 80.0;
    // A robots entry with three scripts takes 95, the height of a three-item list.
    QTest::newRow("robots measured by scripts")
        << QByteArray(R"({"type": "robots", "status": "success", "file": "x", "scripts": [{}, {}, {}]})") << 95.0;

    QTest::newRow("4 scripts")
        << QByteArray(R"({"type": "analytics", "status": "success", "scripts": [{}, {}, {}, {}]})") << 110.0;
    // Two scripts alone would keep 60, yet the entry's three sitemaps give it 95.
    QTest::newRow("2 scripts, then 3 sitemaps")
        << QByteArray(R"({"type": "analytics", "scripts": [{}, {}], "sitemaps": ["a", "b", "c"]})") << 95.0;
    // Scripts that are not all objects keep the table's height.
    QTest::newRow("scripts not all objects")
        << QByteArray(R"({"type": "analytics", "scripts": [{}, {}, "c"]})") << rowHeight;
}

void TestOptimizationCells::heights()
{
    QFETCH(QByteArray, entry);
    QFETCH(double, height);
    ReportTableFixture fixture;
    // Sets the entries on the shared AdvicesManager and asks the helper for the height directly,
    // without showing the table.
    AdvicesManager::shared().setEntries(jsonArray("[" + entry + "]"));
    QCOMPARE(fixture.helper.heightOfRow(&fixture.table, 0), height);
}

void TestOptimizationCells::checkLines_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QStringList>("lines"); // "icon|text"

    // The entry's own advice never shows. Each tip becomes one line from its status and advice,
    // and only status "success" gives small_ok, so "warning" shows small_error just as "error"
    // does.
    QTest::newRow("three tips") << QByteArray(R"({"type": "speed_tips", "title": "Speed", "status": "error",
        "advice": "not shown", "tips": [
            {"title": "a", "advice": "Compress images", "status": "success"},
            {"title": "b", "advice": "Cache files", "status": "error"},
            {"title": "c", "advice": "Minify CSS", "status": "warning"}]})")
                                << "speed_tips_cell"
                                << QStringList{"small_ok|Compress images", "small_error|Cache files",
                                               "small_error|Minify CSS"};
    // A capitalised "Success" is not a pass.
    QTest::newRow("capital Success") << QByteArray(R"({"type": "speed_tips",
        "tips": [{"title": "a", "advice": "A", "status": "Success"}]})")
                                     << "speed_tips_cell" << QStringList{"small_error|A"};
    // A tip lacking advice shows an empty text, and one lacking a status shows small_error.
    QTest::newRow("tip without status or advice")
        << QByteArray(R"({"type": "speed_tips", "tips": [{"title": "a", "status": "success"}, {"advice": "B"}]})")
        << "speed_tips_cell" << QStringList{"small_ok|", "small_error|B"};
    QTest::newRow("no tips") << QByteArray(R"({"type": "speed_tips", "tips": []})") << "speed_tips_cell"
                             << QStringList();
    // Tips given as text, or a list holding any non-object, show no lines at all.
    QTest::newRow("tips as text") << QByteArray(R"({"type": "speed_tips", "tips": "fast"})") << "speed_tips_cell"
                                  << QStringList();
    QTest::newRow("tips not all objects")
        << QByteArray(R"({"type": "speed_tips", "tips": [{"advice": "A", "status": "success"}, 3]})")
        << "speed_tips_cell" << QStringList();

    // The mobile advice object always gives these three lines in this order, each key shown under
    // its display name.
    QTest::newRow("mobile") << QByteArray(R"({"type": "mobile_optimization", "title": "Mobile", "status": "error",
        "advice": {"apple_icon": "success", "meta_viewport_tag": "error", "flash": "success"}})")
                            << "mobile_optimization_cell"
                            << QStringList{"small_ok|Apple Icon", "small_error|Meta Viewport Tag",
                                           "small_ok|Flash Content"};
    // A missing result, or one that is not text, shows small_error, yet its line is still listed.
    QTest::newRow("mobile, result missing or not text")
        << QByteArray(R"({"type": "mobile_optimization", "advice": {"apple_icon": true, "flash": "success"}})")
        << "mobile_optimization_cell"
        << QStringList{"small_error|Apple Icon", "small_error|Meta Viewport Tag", "small_ok|Flash Content"};
    // Advice given as text instead of an object shows no lines.
    QTest::newRow("mobile advice as text")
        << QByteArray(R"({"type": "mobile_optimization", "advice": "fine"})") << "mobile_optimization_cell"
        << QStringList();
}

void TestOptimizationCells::checkLines()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, identifier);
    QFETCH(QStringList, lines);

    ReportTableFixture fixture;
    // Lines left by an earlier fill, which this one must replace.
    fixture.showEntries(jsonArray("[" + tips(4) + R"(, {"type": "mobile_optimization", "advice": {}}])"));
    fixture.showEntries(jsonArray("[" + entry + "]"));
    TableCellView *view = fixture.cell(ReportTableFixture::contentColumn, 0);
    QVERIFY(view);
    QCOMPARE(view->identifier(), identifier);
    TableView *table = embeddedTable(view);
    QVERIFY(table);
    const bool tipsCell = identifier == QLatin1String("speed_tips_cell");
    // The cast gives both branches one pointer type. The embedded table must use the fixture
    // helper's shared source for its kind.
    QCOMPARE(table->dataSource(), tipsCell ? static_cast<platform::TableDataSource *>(fixture.helper.speedTipsDs())
                                           : fixture.helper.mobileOptimizationDs());
    // The row count is right at once, but the line views may come later, hence QTRY_COMPARE.
    QCOMPARE(table->numberOfRows(), lines.size());
    QTRY_COMPARE(shownLines(table), lines);
    QVERIFY(allGrey(table));
    const QJsonObject object = jsonArray("[" + entry + "]").at(0).toObject();
    auto *heading = view->findChild<QLabel *>(QStringLiteral("sectionHeading"));
    if (object.contains(QLatin1String("title")))
        QCOMPARE(heading->text(), object.value(QLatin1String("title")).toString());
    // Every row with a status in this data has status "error", and the section icon must show
    // status_error for it.
    if (object.contains(QLatin1String("status")))
        QCOMPARE(view->findChild<platform::ImageView *>(QStringLiteral("sectionIcon"))->image().name(),
                 QStringLiteral("status_error"));
    // The heading shows nothing of the entry's own "advice".
    QCOMPARE(view->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
}

// Without "tips" (or the mobile "advice") the cell of the next report, reused,
// shows none of the earlier report's lines; a missing heading shows the
// form's, empty.
void TestOptimizationCells::absentListShowsNoEarlierLines()
{
    ReportTableFixture fixture;
    fixture.showEntries(jsonArray("[" + tips(2) + R"(, {"type": "mobile_optimization", "title": "Mobile",
        "advice": {"apple_icon": "success", "meta_viewport_tag": "success", "flash": "success"}}])"));
    TableCellView *tipsView = fixture.cell(ReportTableFixture::contentColumn, 0);
    TableCellView *mobileView = fixture.cell(ReportTableFixture::contentColumn, 1);
    // The second report lists the same two kinds with no tips, advice or titles.
    fixture.showEntries(jsonArray(R"([{"type": "speed_tips"}, {"type": "mobile_optimization"}])"));
    // These are the same view objects, so any line or heading the fill failed to clear would still
    // show.
    QCOMPARE(fixture.cell(ReportTableFixture::contentColumn, 0), tipsView);
    QCOMPARE(fixture.cell(ReportTableFixture::contentColumn, 1), mobileView);
    QCOMPARE(shownLines(embeddedTable(tipsView)), QStringList());
    QCOMPARE(shownLines(embeddedTable(mobileView)), QStringList());
    // A missing title falls back to the form's heading text, which is empty.
    QCOMPARE(tipsView->findChild<QLabel *>(QStringLiteral("sectionHeading"))->text(), formText);
    QCOMPARE(mobileView->findChild<QLabel *>(QStringLiteral("sectionHeading"))->text(), formText);
}

// One data source per kind serves every cell of that kind: two tip cells (or
// two mobile cells) both show the lines of the last one filled, and a later
// report without tips starts with none. A row asked for beyond the latest
// list gets an empty cell, not a crash.
void TestOptimizationCells::sharedDataSources()
{
    // The 900 × 900 size lets all four rows get views at once.
    ReportTableFixture fixture(900, 900);
    fixture.showEntries(jsonArray("[" + tips(3) + "," + tips(1) + R"(,
        {"type": "mobile_optimization", "advice": {"apple_icon": "success"}},
        {"type": "mobile_optimization", "advice": "none"}])"));
    // Rows 0 and 1 are two different tip cells, each with an embedded table of its own.
    TableView *first = embeddedTable(fixture.cell(ReportTableFixture::contentColumn, 0));
    TableView *second = embeddedTable(fixture.cell(ReportTableFixture::contentColumn, 1));
    QVERIFY(first && second && first != second);
    AdvicesSpeedTipsTableHelper *ds = fixture.helper.speedTipsDs();
    QCOMPARE(first->dataSource(), ds);
    QCOMPARE(second->dataSource(), ds);
    // After tips(3) and then tips(1), the shared source holds only the last list: one row, shown
    // in both tables at the same height.
    QCOMPARE(ds->rows().size(), 1);
    QCOMPARE(first->numberOfRows(), 1);
    QTRY_COMPARE(shownLines(first), QStringList{"small_error|Tip 1"});
    QCOMPARE(first->height(), second->height());
    // Asking for row 2, past the one-row list, returns a widget that is not a status line; the
    // test deletes it itself.
    QWidget *gone = ds->viewFor(first, QStringLiteral("line"), 2);
    QVERIFY(!qobject_cast<StatusLineCellView *>(gone));
    delete gone;
    TableView *firstMobile = embeddedTable(fixture.cell(ReportTableFixture::contentColumn, 2));
    QVERIFY(firstMobile);
    // The last mobile fill gave its advice as text, so the shared mobile source, and with it the
    // first mobile cell, has no rows.
    QCOMPARE(firstMobile->numberOfRows(), 0);

    fixture.showEntries(jsonArray(R"([{"type": "speed_tips", "title": "Again"}])"));
    // A report whose tip cell has no tips empties the same source object instead of making a new
    // one.
    QVERIFY(ds->rows().isEmpty());
    QCOMPARE(fixture.helper.speedTipsDs(), ds);
    // The mobile source is also one object across calls, and it is distinct from the tips source.
    QCOMPARE(fixture.helper.mobileOptimizationDs(), fixture.helper.mobileOptimizationDs());
    QVERIFY(static_cast<StatusLinesTableHelper *>(fixture.helper.mobileOptimizationDs()) !=
            static_cast<StatusLinesTableHelper *>(ds));
}

// A click never selects a line, and the wheel over an embedded table or the
// list of a passed check scrolls the report, not the cell.
void TestOptimizationCells::embeddedTablesLeaveTheWheelToTheReport()
{
    // Twelve tips, a mobile row, a three-sitemap list and twenty more rows make the report taller
    // than 500 pixels, so it can scroll.
    QByteArray entries = "[" + tips(12) + R"(, {"type": "mobile_optimization", "advice": {}},)" +
                         sitemaps("success", 3);
    for (int i = 0; i < 20; ++i)
        entries += R"(, {"type": "https", "title": "More"})";
    ReportTableFixture fixture(900, 500);
    fixture.showEntries(jsonArray(entries + "]"));
    auto *tipsView = fixture.cell(ReportTableFixture::contentColumn, 0);
    TableView *table = embeddedTable(tipsView);
    // Waits for the embedded table's second line view before clicking on it.
    QTRY_VERIFY(table->viewAtColumn(0, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->rectOfRow(1).center());
    QCOMPARE(table->selectedRow(), -1);
    // The mobile source refuses selection as well.
    QVERIFY(!fixture.helper.mobileOptimizationDs()->shouldSelectRow(table, 0));

    auto *sitemapView = qobject_cast<AdvicesOptimizationCell *>(fixture.cell(ReportTableFixture::contentColumn, 2));
    QVERIFY(sitemapView);
    QWidget *overList = sitemapView->listLabel;
    // Three targets: the embedded table's viewport, a line view inside it, and the list label of
    // the passed sitemap check.
    for (QWidget *over : {table->viewport(), static_cast<QWidget *>(table->viewAtColumn(0, 1)), overList}) {
        QScrollBar *report = fixture.table.verticalScrollBar();
        // Each turn starts from the top, so a value above 0 shows that this wheel turn moved the
        // report.
        report->setValue(0);
        turnWheel(over);
        QVERIFY2(report->value() > 0, qPrintable(over->objectName()));
    }
}

// Texts of any length stay on one line of a tip, or one line of the list,
// ending in "…" where they do not fit.
void TestOptimizationCells::longTextsAreCutShort()
{
    // 5000 characters with no space, so no line break can help the text fit.
    const QString longText = QString(5000, QLatin1Char('w'));
    ReportTableFixture fixture(700, 600);
    // The tip advice also holds a line break, and one sitemap URL carries the long text beside a
    // short one.
    fixture.showEntries(jsonArray(QStringLiteral(R"([{"type": "speed_tips", "tips": [
        {"title": "", "advice": "%1\nsecond line", "status": "success"}]},
        {"type": "sitemap", "status": "success", "sitemaps": ["https://a.test/%1", "short"]}])")
                                      .arg(longText)
                                      .toUtf8()));
    TableView *table = embeddedTable(fixture.cell(ReportTableFixture::contentColumn, 0));
    QLabel *tip = nullptr;
    // Waits until the tip's line view exists, then reads its text label.
    QTRY_VERIFY((tip = qobject_cast<TableCellView *>(table->viewAtColumn(0, 0))->textField) != nullptr);
    const QStringList shown = ElidedLabel::shownLines(tip);
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.constFirst().endsWith(QStringLiteral("\u2026")));
    // The line break is taken out of the text, leaving one line to elide.
    QVERIFY(!tip->text().contains(QLatin1Char('\n')));
    // The shown line, ellipsis included, fits the label's width.
    QVERIFY(tip->fontMetrics().horizontalAdvance(shown.constFirst()) <= tip->width());

    auto *cell = qobject_cast<AdvicesOptimizationCell *>(fixture.cell(ReportTableFixture::contentColumn, 1));
    // Each sitemap is one bulleted line of the list label's text; the short one is kept whole.
    const QStringList lines = cell->listLabel->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).startsWith(QStringLiteral("\u2022 https://a.test/ww")));
    QVERIFY(lines.at(0).endsWith(QStringLiteral("\u2026")));
    QVERIFY(cell->listLabel->fontMetrics().horizontalAdvance(lines.at(0)) <= cell->listLabel->width());
    QCOMPARE(lines.at(1), QStringLiteral("\u2022 short"));
}

void TestOptimizationCells::optimizationFill_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("wasVisible"); // the list when the view last showed
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("advice");
    QTest::addColumn<QString>("icon");

    const QString bullet = QStringLiteral("\u2022 ");
    // A passed sitemap list: bulleted lines each ending in a line break, the entry's advice, and
    // an icon named after the status.
    QTest::newRow("sitemaps") << QByteArray(R"({"type": "sitemap", "title": "Sitemap", "status": "success",
        "advice": "Found.", "sitemaps": ["https://a.test/a.xml", "https://a.test/b.xml", "https://a.test/c.xml"]})")
                              << false << true
                              << bullet + "https://a.test/a.xml\n" + bullet + "https://a.test/b.xml\n" + bullet +
                                     "https://a.test/c.xml\n"
                              << "Found." << "status_success";
    // A failed list is still filled but hidden, and its advice label is not written.
    QTest::newRow("failed sitemaps still filled")
        << QByteArray(R"({"type": "sitemap", "status": "error", "sitemaps": ["a"]})") << true << false
        << bullet + "a\n" << formText << "status_error";
    // "Success" hides the list, and its empty array writes an empty but non-null text.
    QTest::newRow("status Success hides")
        << QByteArray(R"({"type": "sitemap", "status": "Success", "sitemaps": []})") << true << false
        << QStringLiteral("") << formText << "status_Success";
    // A non-text status also hides the list, and its icon name is built from the value: status_3.
    QTest::newRow("status not text hides")
        << QByteArray(R"({"type": "sitemap", "status": 3, "sitemaps": ["a"]})") << true << false << bullet + "a\n"
        << formText << "status_3";
    // With no status the list shows, and the icon name is empty.
    QTest::newRow("no status shows the form's list")
        << QByteArray(R"({"type": "sitemap", "sitemaps": ["a", "b"]})") << false << true
        << bullet + "a\n" + bullet + "b\n" << formText << "";
    // Sitemaps that are not all texts leave the list unwritten.
    QTest::newRow("sitemaps not all texts")
        << QByteArray(R"({"type": "sitemap", "status": "success", "sitemaps": ["a", 2], "file": "f"})") << false
        << true << formText << formText << "status_success";
    // A robots file is shown as it is, without bullets. Its sitemaps are ignored, and a non-text
    // advice is not written.
    QTest::newRow("robots file unchanged")
        << QByteArray(R"({"type": "robots", "status": "success", "advice": 5,
            "file": "User-agent: *\nDisallow: /private/", "sitemaps": ["x"]})")
        << false << true << "User-agent: *\nDisallow: /private/" << formText << "status_success";
    QTest::newRow("robots file not text")
        << QByteArray(R"({"type": "robots", "status": "success", "file": ["x"]})") << false << true << formText
        << formText << "status_success";
    // Names show as text; a numeric name shows as its digits and a missing name as an empty bullet
    // line.
    QTest::newRow("scripts") << QByteArray(R"({"type": "analytics", "status": "success", "scripts": [
            {"name": "Google Analytics"}, {"name": 7}, {"name": "Matomo", "id": 2}, {"id": 4}]})")
                             << false << true
                             << bullet + "Google Analytics\n" + bullet + "7\n" + bullet + "Matomo\n" + bullet + "\n"
                             << formText << "status_success";
    // One non-object script leaves the list unwritten, and a sitemap entry ignores scripts
    // entirely.
    QTest::newRow("scripts not all objects")
        << QByteArray(R"({"type": "analytics", "status": "success", "scripts": [{"name": "a"}, "b"]})") << false
        << true << formText << formText << "status_success";
    QTest::newRow("sitemap ignores scripts")
        << QByteArray(R"({"type": "sitemap", "status": "success", "scripts": [{"name": "a"}]})") << false << true
        << formText << formText << "status_success";
}

void TestOptimizationCells::optimizationFill()
{
    QFETCH(QByteArray, entry);
    QFETCH(bool, wasVisible);
    QFETCH(bool, visible);
    QFETCH(QString, list);
    QFETCH(QString, advice);
    QFETCH(QString, icon);

    ReportTableFixture fixture;
    const QJsonArray entries = jsonArray("[" + entry + "]");
    fixture.showEntries(entries);
    auto *cell = qobject_cast<AdvicesOptimizationCell *>(fixture.cell(ReportTableFixture::contentColumn, 0));
    QVERIFY(cell);
    QCOMPARE(cell->identifier(), QStringLiteral("optimization_cell"));

    // Marks the reused view, so that what the fill leaves alone shows.
    for (QLabel *label : {cell->listLabel.data(), cell->adviceLabel.data(), cell->sectionHeading.data()}) {
        label->setText(stale);
        cellreading::setTextColor(label, Qt::black);
    }
    cell->sectionIcon->setImage(platform::imageNamed(QStringLiteral("status_pending")));
    // Every row sets the opposite of its expected visibility, so the refill must change it.
    cell->listScrollView->setVisible(wasVisible);
    cell->listLabel->setVisible(wasVisible);

    // The same entries go into the same view again, so the fill has to set every field afresh.
    fixture.showEntries(entries);
    QCOMPARE(fixture.cell(ReportTableFixture::contentColumn, 0), cell);
    // isHidden reads each widget's own flag, whether or not its ancestors are shown.
    QCOMPARE(!cell->listScrollView->isHidden(), visible);
    QCOMPARE(!cell->listLabel->isHidden(), visible);
    // Shown without the list's closing line break.
    QCOMPARE(cell->listLabel->text(), list.endsWith(QLatin1Char('\n')) ? list.chopped(1) : list);
    // The advice label shows the entry's text when it is text, and otherwise the form's empty
    // text.
    QCOMPARE(cell->adviceLabel->text(), advice);
    QCOMPARE(cell->sectionIcon->image().name(), icon);
    const QJsonObject object = entries.at(0).toObject();
    // An absent title falls back to the form's empty heading.
    QCOMPARE(cell->sectionHeading->text(), object.value(QLatin1String("title")).toString(formText));
    // Grey where the fill wrote, else the form's own colours.
    const std::pair<QLabel *, QString> written[] = {{cell->listLabel, list}, {cell->adviceLabel, advice}};
    for (const auto &[label, text] : written) {
        const bool grey = label->palette().color(label->foregroundRole()) == grayTextColor();
        // A null expected text means the fill left the label alone. Its palette must then be the
        // form's, with no WA_SetPalette left from the black set above; a written label must be
        // grey.
        QVERIFY2(text.isNull() ? !label->testAttribute(Qt::WA_SetPalette) : grey, qPrintable(label->objectName()));
    }
}

// However many sitemaps the service lists, the label gets a bounded text,
// ending in "…", while the row keeps the height of the whole list.
void TestOptimizationCells::hugeListStaysBounded()
{
    const int count = 100000;
    ReportTableFixture fixture;
    fixture.showEntries(jsonArray("[" + sitemaps("success", count) + "]"));
    // The height counts every item: (100000 − 1) × 15 + 65 = 1 500 050, the same 50 + 15 per item
    // rule as in heights.
    QCOMPARE(fixture.helper.heightOfRow(&fixture.table, 0), (count - 1) * 15.0 + 65.0);
    auto *cell = qobject_cast<AdvicesOptimizationCell *>(fixture.cell(ReportTableFixture::contentColumn, 0));
    QVERIFY(cell);
    const QStringList lines = cell->listLabel->text().split(QLatin1Char('\n'));
    // The label text is cut to under a thousand lines. It starts with the first sitemap and ends
    // with a line holding only the ellipsis.
    QVERIFY(lines.size() < 1000);
    QCOMPARE(lines.constFirst(), QStringLiteral("\u2022 https://a.test/s1.xml"));
    QCOMPARE(lines.constLast(), QStringLiteral("\u2026"));
}

// In a row of any height its rule gives, the table's own included, the
// heading shows whole, at least a line high.
void TestOptimizationCells::headingAlwaysShows_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<double>("height"); // of the row, as a check on the case

    // The heights check which rule each case meets: the table's 60 for up to two scripts, 55 when
    // failed, 95 for three, 80 for a robots file, 500 for thirty.
    QTest::newRow("passed, two scripts") << scripts("success", 2) << 60.0;
    QTest::newRow("passed, one script") << scripts("success", 1) << 60.0;
    QTest::newRow("failed") << scripts("error", 2) << 55.0;
    QTest::newRow("passed, three scripts") << scripts("success", 3) << 95.0;
    QTest::newRow("passed, robots file")
        << QByteArray(R"({"type": "robots", "title": "Robots", "status": "success", "advice": "Found.",
                          "file": "User-agent: *\nDisallow: /a/\nDisallow: /b/\nDisallow: /c/"})")
        << 80.0;
    QTest::newRow("passed, 30 scripts") << scripts("success", 30) << 500.0;
}

void TestOptimizationCells::headingAlwaysShows()
{
    QFETCH(QByteArray, entry);
    QFETCH(double, height);
    ReportTableFixture fixture(900, 800);
    fixture.showEntries(jsonArray("[" + entry + "]"));
    QCOMPARE(fixture.helper.heightOfRow(&fixture.table, 0), height);
    auto *cell = qobject_cast<AdvicesOptimizationCell *>(fixture.cell(ReportTableFixture::contentColumn, 0));
    QVERIFY(cell);
    // Lets pending layout run before geometry and visibility are read.
    QCoreApplication::processEvents();
    const QString title = jsonObject(entry).value(QLatin1String("title")).toString();
    for (QLabel *label : {cell->sectionHeading.data(), cell->adviceLabel.data()}) {
        QVERIFY2(label->isVisible(), qPrintable(label->objectName()));
        // At least one font height, so a whole line of the label fits.
        QVERIFY2(label->height() >= label->fontMetrics().height(), qPrintable(label->objectName()));
    }
    // The heading shows its title whole, and the advice shows "Found." on one line.
    QCOMPARE(ElidedLabel::shownLines(cell->sectionHeading), QStringList{title});
    QCOMPARE(ElidedLabel::shownLines(cell->adviceLabel), QStringList{QStringLiteral("Found.")});
}

// A passed check's list takes all the height its row leaves below heading
// and advice, down to the cell's bottom margin, also in a view that showed
// another row before.
void TestOptimizationCells::listTakesTheRowsRoom_data()
{
    QTest::addColumn<QByteArray>("before"); // shown first in the same view, if any
    QTest::addColumn<QByteArray>("entry");

    QTest::newRow("30 scripts") << QByteArray() << scripts("success", 30);
    QTest::newRow("3 scripts") << QByteArray() << scripts("success", 3);
    // These rows refill a view that showed two scripts, a failed check or thirty scripts, so the
    // list's earlier geometry must not persist.
    QTest::newRow("20 scripts after two") << scripts("success", 2) << scripts("success", 20);
    QTest::newRow("20 scripts after a failed check") << scripts("error", 5) << scripts("success", 20);
    QTest::newRow("20 scripts after 30") << scripts("success", 30) << scripts("success", 20);
    QTest::newRow("robots file after 30 scripts")
        << scripts("success", 30)
        << QByteArray(R"({"type": "robots", "title": "Robots", "status": "success", "advice": "Found.",
                          "file": "User-agent: *\nDisallow: /a/"})");
}

void TestOptimizationCells::listTakesTheRowsRoom()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, entry);
    ReportTableFixture fixture(900, 800);
    // QPointer turns null if the earlier view is deleted, and the reuse check below is then
    // skipped.
    QPointer<TableCellView> earlier;
    if (!before.isEmpty()) {
        fixture.showEntries(jsonArray("[" + before + "]"));
        earlier = fixture.cell(ReportTableFixture::contentColumn, 0);
        QCoreApplication::processEvents();
    }
    fixture.showEntries(jsonArray("[" + entry + "]"));
    auto *cell = qobject_cast<AdvicesOptimizationCell *>(fixture.cell(ReportTableFixture::contentColumn, 0));
    QVERIFY(cell);
    if (earlier)
        QCOMPARE(cell, earlier.data());
    QCoreApplication::processEvents();

    const QRect list = cell->listScrollView->geometry();
    QVERIFY(cell->listScrollView->isVisible());
    const int cellHeight = cell->rect().height();
    // The cell may be one pixel shorter than the row, for the grid line.
    QVERIFY(cellHeight >= fixture.helper.heightOfRow(&fixture.table, 0) - 1); // less the grid line at most
    // QRect::bottom is top + height − 1, so the list's last pixel row sits just above the cell's
    // bottom margin.
    QCOMPARE(list.bottom(), cellHeight - cell->layout()->contentsMargins().bottom() - 1);
    QVERIFY(list.top() > cell->adviceLabel->geometry().bottom());
    // Lines that fit the list all show, without a scroll bar.
    const int lines = cell->listLabel->text().count(QLatin1Char('\n')) + 1;
    const int lineSpacing = cell->listLabel->fontMetrics().lineSpacing();
    // Only when every line fits the list's height must the scroll bar stay hidden and all lines
    // show.
    if (lines * lineSpacing <= list.height()) {
        QVERIFY(!cell->listScrollView->verticalScrollBar()->isVisible());
        QCOMPARE(ElidedLabel::shownLines(cell->listLabel).size(), lines);
    }
}

// Scrolling through a long report of these kinds reuses the cells and their
// embedded tables instead of building new ones for every row.
void TestOptimizationCells::longReportReusesCells()
{
    QByteArray entries = "[";
    // Each round adds five rows: tips, mobile, a four-sitemap list, a failed robots check and
    // analytics. 80 rounds give 400 rows.
    for (int i = 0; i < 80; ++i) {
        entries += (i ? "," : "") + tips(3) + R"(, {"type": "mobile_optimization", "advice": {}},)" +
                   sitemaps("success", 4) + R"(, {"type": "robots", "status": "error", "file": "x"},
                   {"type": "analytics", "status": "success", "scripts": [{"name": "a"}]})";
    }
    ReportTableFixture fixture(900, 600);
    fixture.showEntries(jsonArray(entries + "]"));
    QCOMPARE(fixture.table.numberOfRows(), 400);
    QScrollBar *bar = fixture.table.verticalScrollBar();
    // Scrolls in steps of 150 pixels down to the maximum, processing events after each step so the
    // table lays out the newly shown rows.
    for (int value = 0; value <= bar->maximum(); value += 150) {
        bar->setValue(value);
        QCoreApplication::processEvents();
    }
    // Row 395 = 79 × 5 is the tips row of the last round, with its three tips.
    TableView *last = embeddedTable(fixture.cell(ReportTableFixture::contentColumn, 395));
    QVERIFY(last);
    QTRY_COMPARE(shownLines(last).size(), 3);
    // A window's worth of cells of each kind, not one per row.
    QVERIFY(fixture.table.findChildren<AdvicesSpeedTipsCell *>().size() < 10);
    QVERIFY(fixture.table.findChildren<AdvicesOptimizationCell *>().size() < 20);
    QVERIFY(fixture.table.findChildren<StatusLineCellView *>().size() < 60);
}

// The report kept with the tests, in the real main window, scrolled to the
// speed, mobile and optimisation rows, grabbed for a look.
void TestOptimizationCells::mainWindowScreenshot()
{
    AppHarness harness;
    QVERIFY(harness.showFixtureReport());

    // The rows do not fit in one window: one picture from the optimisation
    // section on, one from the speed section on.
    const std::pair<QString, QString> shots[] = {{QStringLiteral("sitemap"), QStringLiteral("cells8a")},
                                                 {QStringLiteral("speed_tips"), QStringLiteral("cells8a_speed")}};
    TableView *report = harness.form().advicesTable;
    for (const auto &[type, name] : shots) {
        const int row = harness.scrollReportTo(type);
        QVERIFY2(row > 0, qPrintable(type));
        const auto *view = qobject_cast<TableCellView *>(report->viewAtColumn(ReportTableFixture::contentColumn, row));
        // A sitemap row is shown by the optimisation cell, and a speed tips row by the tips cell.
        QCOMPARE(view->identifier(), type == QLatin1String("sitemap") ? QStringLiteral("optimization_cell")
                                                                      : QStringLiteral("speed_tips_cell"));
        // embeddedTable takes a non-const view, hence the cast. Only the tips cell has a table,
        // and the wait lasts until its last line view exists.
        if (TableView *table = embeddedTable(const_cast<TableCellView *>(view)))
            QTRY_VERIFY(table->numberOfRows() > 0 && table->viewAtColumn(0, table->numberOfRows() - 1));
        // Scroll areas show or hide their bars through queued calls.
        QCoreApplication::processEvents();
        QVERIFY(AppHarness::saveScreenshot(harness.app().mainWindow(), name));
    }
}

QTEST_MAIN(TestOptimizationCells)
#include "tst_optimizationcells.moc"
