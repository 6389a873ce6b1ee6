/*
 * Tests the headings report entry: a cell with an embedded table of heading counts per tag, its
 * row height, and a sheet that lists every heading's text. ReportTableFixture shows entries in a
 * table backed by the advices helper, and that helper's single data source feeds the table of
 * every headings cell. Counts are filled by a queued work item after the cell is returned, so the
 * tests let events run before reading. HeadingsSheet::headersText is checked on its own, then
 * through the helper's show and hide calls on the harness's main window, including Escape and a
 * hidden main window.
 */
#include "ui_MainWindowForm.h"

#include "app/MainInterface.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Sheet.h"
#include "report/AdvicesHeadingsCell.h"
#include "report/AdvicesHeadingsTableHelper.h"
#include "report/HeadingsSheet.h"
#include "sites/AdvicesManager.h"
#include "support/AppHarness.h"
#include "support/ReportTableFixture.h"
#include "ui/MainWindow.h"
#include "ui/SharedColors.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QtTest>

using platform::TableView;

namespace {

// Null when the row's content cell is not a headings cell.
AdvicesHeadingsCell *headingsCell(const ReportTableFixture &fixture, int row = 0)
{
    return qobject_cast<AdvicesHeadingsCell *>(fixture.cell(ReportTableFixture::contentColumn, row));
}

// Null when the table has no cell view at that column and row.
QLabel *tableLabel(TableView *table, int column, int row)
{
    auto *view = qobject_cast<platform::TableCellView *>(table->viewAtColumn(column, row));
    return view ? view->textField.data() : nullptr;
}

// What a row of the embedded table shows, column by column.
QStringList tableRow(TableView *table, int row)
{
    QStringList texts;
    for (int column = 0; column < table->columns().size(); ++column) {
        QLabel *label = tableLabel(table, column, row);
        texts << (label ? label->text() : QStringLiteral("<none>"));
    }
    return texts;
}

// Shows a report and lets the queued fills run.
void showReport(ReportTableFixture &fixture, const QByteArray &entries)
{
    fixture.showEntries(jsonArray(entries));
    // Runs the queued fills, so counts can be read right after this returns.
    QCoreApplication::processEvents();
}

// The total is inserted as raw JSON, so callers can pass fractions or quoted text to test
// refusals.
QString headingsEntry(const char *headings, const char *total = "3")
{
    return QStringLiteral(R"({"type": "headings", "total_headings": %1, "headings": %2})")
        .arg(QLatin1String(total), QLatin1String(headings));
}

} // namespace

class TestHeadingsCell : public QObject
{
    Q_OBJECT

  private slots:
    void counts_data();
    void counts();
    void fillRunsAfterTheCellIsReturned();
    void headingAndIcon();
    void oneDataSourceServesEveryCell();
    void wheelScrollsTheReport();
    void height();
    void sheetText_data();
    void sheetText();
    void sheetOnTheMainWindow();
    void sheetEndedByEscapeIsEmptied();
    void nothingShownWithoutMainWindow();
};

void TestHeadingsCell::counts_data()
{
    QTest::addColumn<QList<QByteArray>>("reports"); // each a "count" value (or "-" for none), shown in turn
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QStringList>("counts");

    const QStringList sixTags = {"H1", "H2", "H3", "H4", "H5", "H6"};
    // The table always has six tag columns; tags without a count show 0.
    QTest::newRow("only h1 in a first report") << QList<QByteArray>{R"({"h1": 2})"} << sixTags
                                               << QStringList{"2", "0", "0", "0", "0", "0"};
    // A later report replaces the earlier counts: h2's 3 from the first report shows as 0.
    QTest::newRow("a later report shows only its own counts")
        << QList<QByteArray>{R"({"h1": 1, "h2": 3, "h3": 0, "h4": 0, "h5": 2, "h6": 0})", R"({"h1": 5})"} << sixTags
        << QStringList{"5", "0", "0", "0", "0", "0"};
    // Tags sort by text, so A1 comes before H1 and H6 drops out of the six columns.
    QTest::newRow("another tag takes its place in text order")
        << QList<QByteArray>{R"({"a1": 1})"} << QStringList{"A1", "H1", "H2", "H3", "H4", "H5"}
        << QStringList{"1", "0", "0", "0", "0", "0"};
    QTest::newRow("another tag of an earlier report goes")
        << QList<QByteArray>{R"({"a1": 1})", R"({"h2": 2})"} << sixTags << QStringList{"0", "2", "0", "0", "0", "0"};
    // Text order puts H10 between H1 and H2.
    QTest::newRow("h10 sorts before h2") << QList<QByteArray>{R"({"h10": 4})"}
                                         << QStringList{"H1", "H10", "H2", "H3", "H4", "H5"}
                                         << QStringList{"0", "4", "0", "0", "0", "0"};
    QTest::newRow("negative and zero counts") << QList<QByteArray>{R"({"h1": -4, "h2": 0, "h3": 12})"} << sixTags
                                              << QStringList{"-4", "0", "12", "0", "0", "0"};
    // A count above the 32-bit range is shown in full.
    QTest::newRow("large count") << QList<QByteArray>{R"({"h1": 10000000000})"} << sixTags
                                 << QStringList{"10000000000", "0", "0", "0", "0", "0"};
    // A later report without usable counts shows none of the earlier ones.
    const QStringList zeros{"0", "0", "0", "0", "0", "0"};
    QTest::newRow("count missing") << QList<QByteArray>{R"({"h1": 7})", "-"} << sixTags << zeros;
    // One bad value discards the whole count, so even h1's valid 1 shows as 0.
    QTest::newRow("a fraction spoils the whole count")
        << QList<QByteArray>{R"({"h1": 7})", R"({"h1": 1, "h2": 2.5})"} << sixTags << zeros;
    QTest::newRow("a text count spoils the whole count")
        << QList<QByteArray>{R"({"h1": 7})", R"({"h1": 1, "h2": "3"})"} << sixTags << zeros;
    QTest::newRow("count not an object") << QList<QByteArray>{R"({"h1": 7})", R"([1, 2])"} << sixTags << zeros;
}

void TestHeadingsCell::counts()
{
    QFETCH(QList<QByteArray>, reports);
    QFETCH(QStringList, tags);
    QFETCH(QStringList, counts);

    ReportTableFixture fixture;
    for (const QByteArray &count : reports) {
        // "-" stands for a headings entry with no count key at all.
        const QByteArray entry =
            count == "-" ? QByteArray(R"({"type": "headings"})") : R"({"type": "headings", "count": )" + count + "}";
        showReport(fixture, "[" + entry + "]");
    }
    AdvicesHeadingsCell *cell = headingsCell(fixture);
    QVERIFY(cell);
    TableView *table = cell->headingsTable;
    QCOMPARE(table->dataSource(), static_cast<platform::TableDataSource *>(fixture.helper.ds()));
    // Two rows: the tags, then the counts.
    QCOMPARE(table->numberOfRows(), 2);
    QCOMPARE(tableRow(table, 0), tags);
    QCOMPARE(tableRow(table, 1), counts);
    // Tags in black and bold, counts in grey.
    for (int column = 0; column < table->columns().size(); ++column) {
        QLabel *tag = tableLabel(table, column, 0);
        QLabel *count = tableLabel(table, column, 1);
        QCOMPARE(tag->palette().color(tag->foregroundRole()), QColor(Qt::black));
        QVERIFY(tag->font().bold());
        // Counts use the shared grey text colour.
        QCOMPARE(count->palette().color(count->foregroundRole()), grayTextColor());
        QVERIFY(!count->font().bold());
    }
}

void TestHeadingsCell::fillRunsAfterTheCellIsReturned()
{
    ReportTableFixture fixture;
    fixture.showEntries({}); // on screen first, so that only the reload builds the cell
    fixture.showEntries(jsonArray(R"([{"type": "headings", "count": {"h1": 3}}])"));
    AdvicesHeadingsCell *cell = headingsCell(fixture);
    QVERIFY(cell);
    // The table has the cell, but the counts wait for their own work item.
    QCOMPARE(fixture.helper.ds()->rows().value(QStringLiteral("h1")), QStringLiteral("0"));
    QVERIFY(!cell->headingsTable->dataSource());
    // Retried until the queued fill has set the count.
    QTRY_COMPARE(fixture.helper.ds()->rows().value(QStringLiteral("h1")), QStringLiteral("3"));
    QCOMPARE(tableRow(cell->headingsTable, 1).constFirst(), QStringLiteral("3"));

    // A count missing from the start: the table is neither connected nor
    // reloaded.
    ReportTableFixture untouched;
    showReport(untouched, R"([{"type": "headings", "title": "Headings"}])");
    QVERIFY(headingsCell(untouched));
    QVERIFY(!headingsCell(untouched)->headingsTable->dataSource());
}

void TestHeadingsCell::headingAndIcon()
{
    ReportTableFixture fixture;
    showReport(fixture, R"([{"type": "headings", "title": "Headings", "status": "success"}])");
    AdvicesHeadingsCell *cell = headingsCell(fixture);
    QVERIFY(cell);
    // Status "success" is expected to give the image named "status_success".
    QCOMPARE(cell->identifier(), QStringLiteral("headings_cell"));
    QCOMPARE(cell->sectionHeading->text(), QStringLiteral("Headings"));
    QCOMPARE(cell->sectionIcon->image().name(), QStringLiteral("status_success"));

    // A title that is not text and no status show the form's, not the
    // reused view's.
    showReport(fixture, R"([{"type": "headings", "title": ["x"]}])");
    // The same cell is reused, and its heading and icon are reset, not left over from the last
    // report.
    QCOMPARE(headingsCell(fixture), cell);
    QCOMPARE(cell->sectionHeading->text(), QString());
    QVERIFY(cell->sectionIcon->image().isNull());
}

void TestHeadingsCell::oneDataSourceServesEveryCell()
{
    ReportTableFixture fixture;
    showReport(fixture, R"([{"type": "headings", "count": {"h1": 1, "h2": 3}},
                            {"type": "headings", "count": {"h1": 5}}])");
    AdvicesHeadingsCell *first = headingsCell(fixture, 0);
    AdvicesHeadingsCell *second = headingsCell(fixture, 1);
    QVERIFY(first && second && first != second);
    // Both cells' tables must share this one data source.
    auto *ds = static_cast<platform::TableDataSource *>(fixture.helper.ds());
    QCOMPARE(first->headingsTable->dataSource(), ds);
    QCOMPARE(second->headingsTable->dataSource(), ds);
    // The fills ran in the order the cells were built; the last one decides.
    QCOMPARE(fixture.helper.ds()->rows().value(QStringLiteral("h1")), QStringLiteral("5"));
    // h1 shows 5 from the second entry, while h2 still shows the first entry's 3.
    QCOMPARE(tableRow(second->headingsTable, 1).mid(0, 2), (QStringList{"5", "3"}));
    // Both tables show them, the first one too.
    QCOMPARE(tableRow(first->headingsTable, 1), tableRow(second->headingsTable, 1));
    // No embedded row can be selected.
    QVERIFY(!fixture.helper.ds()->shouldSelectRow(second->headingsTable, 0));
    QVERIFY(!fixture.helper.ds()->shouldSelectRow(second->headingsTable, 1));
}

void TestHeadingsCell::wheelScrollsTheReport()
{
    // The fixture is only 300 high, so twenty more section rows make the report scroll.
    ReportTableFixture fixture(900, 300);
    QByteArray entries = R"([{"type": "headings", "count": {"h1": 1}})";
    for (int i = 0; i < 20; ++i)
        entries += R"(, {"type": "section", "title": "More"})";
    showReport(fixture, entries + "]");
    AdvicesHeadingsCell *cell = headingsCell(fixture);
    QVERIFY(cell);
    QCOMPARE(fixture.table.verticalScrollBar()->value(), 0);
    // A wheel turn over the embedded table must scroll the outer report.
    turnWheel(cell->headingsTable->viewport());
    QVERIFY(fixture.table.verticalScrollBar()->value() > 0);
}

void TestHeadingsCell::height()
{
    ReportTableFixture fixture;
    for (const QByteArray &entry : {QByteArray(R"({"type": "headings"})"),
                                    QByteArray(R"({"type": "headings", "count": {"h1": 1}, "status": "error"})")}) {
        fixture.showEntries(jsonArray("[" + entry + "]"));
        // Headings rows are 127 high with or without a count or status.
        QCOMPARE(fixture.helper.heightOfRow(&fixture.table, 0), 127.0);
    }
    // "Headings" in capitals is not the headings type, so it gets the table's default row height.
    fixture.showEntries(jsonArray(R"([{"type": "Headings"}])"));
    QCOMPARE(fixture.helper.heightOfRow(&fixture.table, 0), fixture.table.rowHeight());
}

void TestHeadingsCell::sheetText_data()
{
    QTest::addColumn<QString>("entries");
    QTest::addColumn<QString>("text");

    // Tags in text order, each heading trimmed, one line each with a bullet and the upper-case tag
    // in brackets.
    QTest::newRow("tags in order, texts trimmed")
        << "[" + headingsEntry(R"({"h2": ["  Our team "], "h1": ["Welcome", "News"]})") + "]"
        << QStringLiteral("\u2022 [H1] Welcome\n\u2022 [H1] News\n\u2022 [H2] Our team\n");
    QTest::newRow("line ends and tabs trimmed, inner blanks kept")
        << "[" + headingsEntry(R"({"h3": ["\n  Visit  us\t"]})") + "]" << QStringLiteral("\u2022 [H3] Visit  us\n");
    // An empty tag array adds no line.
    QTest::newRow("h10 before h2, empty tag adds nothing")
        << "[" + headingsEntry(R"({"h2": ["b"], "h10": ["a"], "h1": []})") + "]"
        << QStringLiteral("\u2022 [H10] a\n\u2022 [H2] b\n");
    // A total of 1.9 is cut to 1, which is still enough to produce text.
    QTest::newRow("fraction of the total dropped") << "[" + headingsEntry(R"({"h1": ["a"]})", "1.9") + "]"
                                                   << QStringLiteral("\u2022 [H1] a\n");
    QTest::newRow("other entries are passed over")
        << R"([{"type": "section"}, )" + headingsEntry(R"({"h1": ["a"]})") + R"(, {"type": "meta"}])"
        << QStringLiteral("\u2022 [H1] a\n");
    // A total of 0, below 1, or given as text makes the whole text empty.
    QTest::newRow("total 0") << "[" + headingsEntry(R"({"h1": ["a"]})", "0") + "]" << QString();
    QTest::newRow("total below 1") << "[" + headingsEntry(R"({"h1": ["a"]})", "0.9") + "]" << QString();
    QTest::newRow("total as text") << "[" + headingsEntry(R"({"h1": ["a"]})", R"("3")") + "]" << QString();
    QTest::newRow("total missing") << R"([{"type": "headings", "headings": {"h1": ["a"]}}])" << QString();
    QTest::newRow("headings not an object") << "[" + headingsEntry(R"([["a"]])") + "]" << QString();
    // One heading that is not text, or one tag without an array, empties the whole text.
    QTest::newRow("a heading that is not text") << "[" + headingsEntry(R"({"h1": ["a", 2]})") + "]" << QString();
    QTest::newRow("a tag without an array") << "[" + headingsEntry(R"({"h1": ["a"], "h2": "b"})") + "]"
                                            << QString();
    // Two headings entries give no text at all.
    QTest::newRow("two headings entries")
        << "[" + headingsEntry(R"({"h1": ["a"]})") + ", " + headingsEntry(R"({"h1": ["b"]})") + "]" << QString();
    QTest::newRow("no headings entry") << R"([{"type": "meta"}])" << QString();
    QTest::newRow("type not text") << R"([{"type": ["headings"], "total_headings": 1, "headings": {"h1": ["a"]}}])"
                                   << QString();
}

void TestHeadingsCell::sheetText()
{
    QFETCH(QString, entries);
    QFETCH(QString, text);
    QCOMPARE(HeadingsSheet::headersText(jsonArray(entries.toUtf8())), text);
}

void TestHeadingsCell::sheetOnTheMainWindow()
{
    AppHarness harness;
    AdvicesManager::shared().setEntries(
        jsonArray(("[" + headingsEntry(R"({"h2": ["  Our team "], "h1": ["Welcome", "News"]})") + "]").toUtf8()));
    TableView *report = harness.form().advicesTable;
    report->reloadData();
    AdvicesHeadingsCell *cell = nullptr;
    // The headings cell is column 1 of row 0, retried until the reload has built it.
    QTRY_VERIFY((cell = qobject_cast<AdvicesHeadingsCell *>(report->viewAtColumn(1, 0))));
    auto *helper = dynamic_cast<AdvicesTableHelper *>(report->dataSource());
    QVERIFY(helper);

    cell->showHeadersBtn->click();
    // Both the sheet and its text widget exist once the button has been clicked.
    QVERIFY(helper->textWindow && helper->textWindowContent);
    QVERIFY(platform::isSheetShown(helper->textWindow));
    QVERIFY(helper->textWindow->isVisible());
    // The sheet is window-modal on the main window.
    QCOMPARE(helper->textWindow->parentWidget(), harness.app().mainWindow());
    QCOMPARE(helper->textWindow->windowModality(), Qt::WindowModal);
    QCOMPARE(helper->textWindowContent->toPlainText(),
             QStringLiteral("\u2022 [H1] Welcome\n\u2022 [H1] News\n\u2022 [H2] Our team\n"));
    QCOMPARE(helper->textWindowContent->palette().color(QPalette::Text), grayTextColor());

    helper->textWindow->findChild<QPushButton *>(QStringLiteral("hideHeadersButton"))->click();
    QVERIFY(!platform::isSheetShown(helper->textWindow));
    QVERIFY(!helper->textWindow->isVisible());
    // Hiding the sheet empties its text.
    QCOMPARE(helper->textWindowContent->toPlainText(), QString());

    // Opened again, the text is built anew; with no headings entry it is empty.
    AdvicesManager::shared().setEntries(jsonArray(R"([{"type": "meta"}])"));
    helper->showIndividualHeaders();
    QVERIFY(platform::isSheetShown(helper->textWindow));
    QCOMPARE(helper->textWindowContent->toPlainText(), QString());
    helper->hideIndividualHeaders();
    QVERIFY(!platform::isSheetShown(helper->textWindow));
}

void TestHeadingsCell::sheetEndedByEscapeIsEmptied()
{
    AppHarness harness;
    AdvicesManager::shared().setEntries(jsonArray(("[" + headingsEntry(R"({"h1": ["a"]})") + "]").toUtf8()));
    auto *helper = dynamic_cast<AdvicesTableHelper *>(harness.form().advicesTable->dataSource());
    QVERIFY(helper);
    helper->showIndividualHeaders();
    QCOMPARE(helper->textWindowContent->toPlainText(), QStringLiteral("\u2022 [H1] a\n"));
    // Ending the sheet with Escape empties its text, just as the hide button does.
    QTest::keyClick(helper->textWindow, Qt::Key_Escape);
    QVERIFY(!platform::isSheetShown(helper->textWindow));
    QCOMPARE(helper->textWindowContent->toPlainText(), QString());
}

void TestHeadingsCell::nothingShownWithoutMainWindow()
{
    AppHarness harness;
    AdvicesManager::shared().setEntries(jsonArray(("[" + headingsEntry(R"({"h1": ["a"]})") + "]").toUtf8()));
    auto *helper = dynamic_cast<AdvicesTableHelper *>(harness.form().advicesTable->dataSource());
    QVERIFY(helper);
    harness.app().mainWindow()->hide();
    // With the main window hidden, platform::mainWindow returns null, and the sheet has nowhere to
    // show.
    QVERIFY(!platform::mainWindow());

    helper->showIndividualHeaders();
    QVERIFY(!platform::isSheetShown(helper->textWindow));
    QVERIFY(!helper->textWindow->isVisible());
    // The text is set all the same, and hiding does nothing to it.
    QCOMPARE(helper->textWindowContent->toPlainText(), QStringLiteral("\u2022 [H1] a\n"));
    helper->hideIndividualHeaders();
    QCOMPARE(helper->textWindowContent->toPlainText(), QStringLiteral("\u2022 [H1] a\n"));
}

QTEST_MAIN(TestHeadingsCell)
#include "tst_headingscell.moc"
