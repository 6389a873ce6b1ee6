/*
 * Qt Test cases for the report's in-page links cell and the anchors sheet it opens. They cover how
 * `shareText` formats a share, and how a reused cell is refilled from JSON entries. They also
 * cover the pie chart's setup, reuse and size, the row height, and the cut-off of very long texts.
 * `ReportTableFixture` shows a report table on its own, and calling `showEntries` twice makes the
 * second report reuse the first one's views. `AppHarness` runs the whole main window, where
 * entries go in through `AdvicesManager::shared()` before `showAnchorDetails` fills and opens the
 * sheet and `hideAnchorsWindow` closes it.
 */
#include "ui_MainWindowForm.h"

#include "app/MainInterface.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/PieChartView.h"
#include "platform/Sheet.h"
#include "report/AdvicesAnchorsTableHelper.h"
#include "report/AdvicesHeadingsCell.h"
#include "report/AdvicesLinksCell.h"
#include "report/AnchorsSheet.h"
#include "ui/ElidedLabel.h"
#include "sites/AdvicesManager.h"
#include "support/AppHarness.h"
#include "support/ReportTableFixture.h"
#include "ui/MainWindow.h"
#include "ui/SharedColors.h"

#include <QChart>
#include <QDialog>
#include <QLabel>
#include <QLegend>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

using platform::TableView;

namespace {

// A reused view's text before a fill, and what a field the fill leaves
// alone shows instead: the form's own, empty.
const QString untouched = QStringLiteral("old");
// Default-constructed, so comparing with it checks that a field is empty: a label still showing
// "old" or the first report's text fails.
const QString formText;

// Takes the content-column view of row 0; `qobject_cast` gives null when that view is not a links
// cell, so callers check it with `QVERIFY` before use.
AdvicesLinksCell *linksCell(const ReportTableFixture &fixture)
{
    return qobject_cast<AdvicesLinksCell *>(fixture.cell(ReportTableFixture::contentColumn, 0));
}

// Fixed order of external nofollow, external dofollow, then internal, which is the order of the
// expected label lists in `fill_data`.
QStringList shareLabels(const AdvicesLinksCell *cell)
{
    return {cell->externalNofollowLabel->text(), cell->externalDofollowLabel->text(), cell->internalLabel->text()};
}

// Values in series order, compared against lists ordered like `shareLabels`; a chart with no
// slices gives an empty list.
QList<double> sliceValues(const platform::PieChartView *chart)
{
    QList<double> values;
    for (const QPieSlice *slice : chart->series()->slices())
        values << slice->value();
    return values;
}

// Splices `anchors` into the entry as raw JSON without escaping, so callers must pass valid JSON;
// `linksEntry("[]")` gives an entry whose anchors are an empty array.
QString linksEntry(const char *anchors)
{
    return QStringLiteral(R"({"type": "in_page_links", "anchors": %1})").arg(QLatin1String(anchors));
}

} // namespace

// Each private slot is one test; a slot ending in `_data` supplies the rows that the slot of the
// same name without the suffix runs once per row.
class TestLinksCell : public QObject
{
    Q_OBJECT

  private slots:
    void shareText_data();
    void shareText();
    void fill_data();
    void fill();
    void reusedCellKeepsItsChart();
    void pieFillsItsPlace();
    void longReportMakesFewCharts();
    void height();
    void anchors_data();
    void anchors();
    void anchorsSheetOnTheMainWindow();
    void anchorsWithoutMainWindow();
    void longAnchorElides();
    void longCellTextsElide();
};

void TestLinksCell::shareText_data()
{
    QTest::addColumn<double>("share");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole number") << 12.0 << "12.0";
    QTest::newRow("rounded down") << 12.34 << "12.3";
    QTest::newRow("rounded up") << 40.06 << "40.1";
    QTest::newRow("one decimal kept") << 47.6 << "47.6";
    QTest::newRow("quarter") << 25.0 << "25.0";
    QTest::newRow("half up") << 33.25 << "33.3";
    QTest::newRow("0.05 half away from zero") << 0.05 << "0.1";
    QTest::newRow("0.04") << 0.04 << "0.0";
    QTest::newRow("negative half away from zero") << -2.25 << "-2.3";
    QTest::newRow("hundred") << 100.0 << "100.0";
    QTest::newRow("zero") << 0.0 << "0.0";
    // A value this large is expected in exponent form, not written out in fixed point.
    QTest::newRow("exponent form left alone") << 1e20 << "1e+20";
    QTest::newRow("tiny") << 1e-7 << "0.0";
    QTest::newRow("overflow") << 1.7e308 << "inf";
}

void TestLinksCell::shareText()
{
    QFETCH(double, share);
    QFETCH(QString, text);
    QCOMPARE(AdvicesLinksCell::shareText(share), text);
}

void TestLinksCell::fill_data()
{
    QTest::addColumn<QByteArray>("entry");
    // Both list columns use empty to mean the fill left the view alone, which the test turns into
    // the expected form state.
    QTest::addColumn<QStringList>("labels"); // empty: the three labels show the form's text
    QTest::addColumn<QList<double>>("slices"); // empty: the form's empty chart
    QTest::addColumn<QString>("advice");

    // Labels show the rounded share (12.34 as 12.3) while the slices keep the value exactly as
    // sent.
    QTest::newRow("shares rounded, slices as sent")
        << QByteArray(R"({"type": "in_page_links", "advice": "Fine.",
                          "pie_data": {"external_nofollow": 12.34, "external_dofollow": 40.06, "internal": 47.6}})")
        << QStringList{"External Links : noFollow 12.3%", "External Links : Passing Juice 40.1%",
                       "Internal Links 47.6%"}
        << QList<double>{12.34, 40.06, 47.6} << "Fine.";
    // An extra numeric key such as "all" is ignored; with no advice key the advice reads empty, so
    // the "old" text set before the fill must be cleared.
    QTest::newRow("whole shares, another key besides")
        << QByteArray(R"({"type": "in_page_links",
                          "pie_data": {"external_nofollow": 0, "external_dofollow": 75, "internal": 25, "all": 9}})")
        << QStringList{"External Links : noFollow 0.0%", "External Links : Passing Juice 75.0%",
                       "Internal Links 25.0%"}
        << QList<double>{0, 75, 25} << formText;
    // All-zero shares still fill the labels and make three zero slices, not an empty chart.
    QTest::newRow("no links at all: every share 0")
        << QByteArray(R"({"type": "in_page_links",
                          "pie_data": {"external_nofollow": 0, "external_dofollow": 0, "internal": 0}})")
        << QStringList{"External Links : noFollow 0.0%", "External Links : Passing Juice 0.0%",
                       "Internal Links 0.0%"}
        << QList<double>{0, 0, 0} << formText;
    // Without pie_data the labels and chart stay empty, but the advice is still shown.
    QTest::newRow("no pie_data") << QByteArray(R"({"type": "in_page_links", "advice": "Fine."})") << QStringList{}
                                 << QList<double>{} << "Fine.";
    // A missing share leaves every label and the whole chart empty rather than filling the other
    // two.
    QTest::newRow("a share missing")
        << QByteArray(R"({"type": "in_page_links", "pie_data": {"external_nofollow": 1, "internal": 2}})")
        << QStringList{} << QList<double>{} << formText;
    // A share given as the string "2" counts as not a number, so nothing is filled.
    QTest::newRow("a share as text")
        << QByteArray(R"({"type": "in_page_links",
                          "pie_data": {"external_nofollow": 1, "external_dofollow": "2", "internal": 3}})")
        << QStringList{} << QList<double>{} << formText;
    // Any key in pie_data that is not a number, even one outside the three shares, blocks the
    // fill.
    QTest::newRow("another key not a number")
        << QByteArray(R"({"type": "in_page_links",
                          "pie_data": {"external_nofollow": 5, "external_dofollow": 5, "internal": 90, "x": null}})")
        << QStringList{} << QList<double>{} << formText;
    // An array in place of pie_data leaves the pie empty, and a numeric advice leaves the advice
    // empty.
    QTest::newRow("pie_data not an object")
        << QByteArray(R"({"type": "in_page_links", "advice": 4, "pie_data": [1, 2, 3]})") << QStringList{}
        << QList<double>{} << formText;
}

void TestLinksCell::fill()
{
    QFETCH(QByteArray, entry);
    QFETCH(QStringList, labels);
    QFETCH(QList<double>, slices);
    QFETCH(QString, advice);

    // The first report uses shares 1, 2 and 3 so that any label or slice left over from it differs
    // from every expected value.
    ReportTableFixture fixture;
    // A first report puts known shares on the view the second one reuses.
    fixture.showEntries(jsonArray(R"([{"type": "in_page_links", "title": "Links", "status": "success",
        "pie_data": {"external_nofollow": 1, "external_dofollow": 2, "internal": 3}}])"));
    AdvicesLinksCell *cell = linksCell(fixture);
    QVERIFY(cell);
    // Puts stale text on the advice label; the rows that expect empty advice then prove the second
    // fill clears it.
    cell->adviceText->setText(untouched);
    fixture.showEntries(jsonArray("[" + entry + "]"));
    // The same cell pointer means the view was reused, which is the case these checks are about.
    QCOMPARE(linksCell(fixture), cell);

    // Turns an empty expected list into three empty labels.
    QCOMPARE(shareLabels(cell), (labels.isEmpty() ? QStringList{formText, formText, formText} : labels));
    QCOMPARE(sliceValues(cell->pieChart), slices);
    QCOMPARE(cell->adviceText->text(), advice);
    for (const QLabel *label : {cell->externalNofollowLabel.data(), cell->externalDofollowLabel.data(),
                                cell->internalLabel.data(), cell->adviceText.data()}) {
        // Empty labels are skipped, so only shown text has its colour checked.
        if (!label->text().isEmpty())
            QCOMPARE(label->palette().color(label->foregroundRole()), grayTextColor());
    }
    // Nothing stays from the first report: this entry has no heading or icon.
    QCOMPARE(cell->sectionHeading->text(), formText);
    QVERIFY(cell->sectionIcon->image().isNull());
}

// Checks the chart's fixed styling, then shows that a second report keeps the same chart view and
// series object and only changes the slice values.
void TestLinksCell::reusedCellKeepsItsChart()
{
    ReportTableFixture fixture;
    fixture.showEntries(jsonArray(R"([{"type": "in_page_links",
        "pie_data": {"external_nofollow": 10, "external_dofollow": 20, "internal": 70}}])"));
    AdvicesLinksCell *cell = linksCell(fixture);
    QVERIFY(cell);
    platform::PieChartView *chart = cell->pieChart;
    QPieSeries *series = chart->series();

    // The three slices in the chart palette, labelled as the labels are; no
    // legend, no slice labels, no title.
    const QList<QPieSlice *> slices = series->slices();
    QCOMPARE(slices.size(), 3);
    // Slice colours are given in the order nofollow, dofollow, internal.
    const QStringList colours = {"#fc9b3b", "#46afba", "#3ed692"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(slices.at(i)->color().name(), colours.at(i));
        QVERIFY(!slices.at(i)->isLabelVisible());
    }
    QCOMPARE(slices.at(0)->label(), QStringLiteral("External Links : noFollow 10.0%"));
    // The series is named "Links" even though this entry has no title.
    QCOMPARE(series->name(), QStringLiteral("Links"));
    QVERIFY(!chart->legendEnabled());
    // Checks both the view's own flag and the legend of the underlying `QChart`.
    QVERIFY(!series->chart()->legend()->isVisible());
    QCOMPARE(chart->descriptionText(), QString());

    fixture.showEntries(jsonArray(R"([{"type": "in_page_links",
        "pie_data": {"external_nofollow": 50, "external_dofollow": 25, "internal": 25}}])"));
    QCOMPARE(linksCell(fixture), cell);
    QCOMPARE(cell->pieChart.data(), chart);
    QCOMPARE(chart->series(), series);
    QCOMPARE(sliceValues(chart), (QList<double>{50, 25, 25}));
}

// With the legend off and no description, a 160 by 160 chart must give its plot area at least 150
// pixels each way and draw the pie at full size (factor 1.0).
void TestLinksCell::pieFillsItsPlace()
{
    platform::PieChartView chart;
    chart.resize(160, 160);
    platform::PieChartDataSet set;
    set.entries = {{1, QStringLiteral("a")}, {1, QStringLiteral("b")}};
    chart.setData({set});
    chart.setLegendEnabled(false);
    chart.setDescriptionText(QString());
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // Retried because the plot area is laid out only after the window is exposed and events run.
    QTRY_VERIFY(chart.series()->chart()->plotArea().width() >= 150);
    QVERIFY(chart.series()->chart()->plotArea().height() >= 150);
    QCOMPARE(chart.series()->pieSize(), 1.0);
}

// 200 links entries alternate with 200 headings entries, giving 400 rows; scrolling in 300-pixel
// steps with events processed lets each row in view get its cell.
void TestLinksCell::longReportMakesFewCharts()
{
    QJsonArray entries;
    const QJsonObject links = jsonArray(R"([{"type": "in_page_links",
        "pie_data": {"external_nofollow": 10, "external_dofollow": 20, "internal": 70}}])").first().toObject();
    const QJsonObject headings = jsonArray(R"([{"type": "headings", "count": {"h1": 2}}])").first().toObject();
    for (int i = 0; i < 200; ++i)
        entries << links << headings;
    ReportTableFixture fixture(900, 700);
    fixture.showEntries(entries);
    QScrollBar *bar = fixture.table.verticalScrollBar();
    for (int value = 0; value <= bar->maximum(); value += 300) {
        bar->setValue(value);
        QCoreApplication::processEvents();
    }
    // The loop can stop short of the maximum, so the last step goes to the very bottom.
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    // Row 399, the last headings entry, having a cell proves the bottom of the report was reached.
    QVERIFY(fixture.cell(ReportTableFixture::contentColumn, 399));
    // Cells and their charts are made for the rows in view and then reused.
    const int charts = int(fixture.table.findChildren<platform::PieChartView *>().size());
    // The limit of 8 is far below the 200 links rows, so charts must be reused and not made one
    // per entry.
    QVERIFY2(charts > 0 && charts <= 8, qPrintable(QString::number(charts)));
    QVERIFY(fixture.table.findChildren<AdvicesHeadingsCell *>().size() <= 8);
}

void TestLinksCell::height()
{
    ReportTableFixture fixture;
    // Neither a bare entry nor an error entry with empty anchors changes the row height, which
    // stays 255 in both.
    for (const QByteArray &entry : {QByteArray(R"({"type": "in_page_links"})"),
                                    QByteArray(R"({"type": "in_page_links", "status": "error", "anchors": []})")}) {
        fixture.showEntries(jsonArray("[" + entry + "]"));
        QCOMPARE(fixture.helper.heightOfRow(&fixture.table, 0), 255.0);
    }
}

void TestLinksCell::anchors_data()
{
    // Each report is a JSON array given to `AdvicesManager`; each expected row joins its columns
    // with "|", and the header row always comes first.
    QTest::addColumn<QStringList>("reports"); // advice lists, each followed by opening the sheet
    QTest::addColumn<QStringList>("rows");

    const QString header = QStringLiteral("Anchor|Type|Juice");
    const QString abc = "[" + linksEntry(R"([{"title": "b", "type": "internal", "juice": "passing"},
                                              {"title": "ab", "type": "external", "juice": "nofollow"},
                                              {"title": "a", "type": "internal", "juice": "passing"}])") + "]";
    // Sorted by anchor title: "a" before "ab" before "b", whatever order the entry sent.
    const QStringList sorted = {header, "a|internal|passing", "ab|external|nofollow", "b|internal|passing"};

    QTest::newRow("before any report") << QStringList{} << QStringList{header};
    QTest::newRow("sorted by anchor text") << QStringList{abc} << sorted;
    QTest::newRow("empty anchors") << QStringList{abc, "[" + linksEntry("[]") + "]"} << QStringList{header};
    // A later report shows none of an earlier report's anchors.
    QTest::newRow("a later entry without anchors")
        << QStringList{abc, R"([{"type": "in_page_links"}])"} << QStringList{header};
    // The lone anchor "z" lacks juice and is not shown.
    QTest::newRow("an anchor without juice")
        << QStringList{abc, "[" + linksEntry(R"([{"title": "z", "type": "internal"}])") + "]"}
        << QStringList{header};
    QTest::newRow("a juice that is not text")
        << QStringList{abc, "[" + linksEntry(R"([{"title": "z", "type": "internal", "juice": 1}])") + "]"}
        << QStringList{header};
    QTest::newRow("anchors not an array")
        << QStringList{abc, "[" + linksEntry(R"({"title": "z"})") + "]"} << QStringList{header};
    QTest::newRow("two links entries")
        << QStringList{abc, "[" + linksEntry("[]") + ", " + linksEntry("[]") + "]"} << QStringList{header};
    QTest::newRow("no links entry") << QStringList{abc, R"([{"type": "meta"}])"} << QStringList{header};
}

void TestLinksCell::anchors()
{
    QFETCH(QStringList, reports);
    QFETCH(QStringList, rows);

    AppHarness harness;
    auto *helper = dynamic_cast<AdvicesTableHelper *>(harness.form().advicesTable->dataSource());
    QVERIFY(helper && helper->anchorsWindow && helper->anchorsTable);
    // Opens and closes the sheet after each report, checking the shown state both times, before
    // the final open that is compared.
    for (const QString &report : reports) {
        AdvicesManager::shared().setEntries(jsonArray(report.toUtf8()));
        helper->showAnchorDetails();
        QVERIFY(platform::isSheetShown(helper->anchorsWindow));
        helper->hideAnchorsWindow();
        QVERIFY(!platform::isSheetShown(helper->anchorsWindow));
    }
    helper->showAnchorDetails();
    // Casts to the base type so the two pointers can be compared.
    QCOMPARE(helper->anchorsTable->dataSource(), static_cast<platform::TableDataSource *>(helper->linksDs()));
    // Retried because the table views fill only after events run.
    QTRY_COMPARE(shownTableRows(helper->anchorsTable), rows);
    helper->hideAnchorsWindow();
}

void TestLinksCell::anchorsSheetOnTheMainWindow()
{
    AppHarness harness;
    AdvicesManager::shared().setEntries(jsonArray(("[" + linksEntry(R"([
        {"title": "Shop", "type": "internal", "juice": "passing"},
        {"title": "Blog", "type": "external", "juice": "nofollow"}])") + "]").toUtf8()));
    TableView *report = harness.form().advicesTable;
    report->reloadData();
    AdvicesLinksCell *cell = nullptr;
    // Assignment inside the retried condition; the double parentheses mark it as intended.
    QTRY_VERIFY((cell = qobject_cast<AdvicesLinksCell *>(report->viewAtColumn(1, 0))));
    auto *helper = dynamic_cast<AdvicesTableHelper *>(report->dataSource());
    QVERIFY(helper);

    cell->showAnchorsBtn->click();
    QVERIFY(platform::isSheetShown(helper->anchorsWindow));
    QVERIFY(helper->anchorsWindow->isVisible());
    // The sheet belongs to the main window and blocks only that window.
    QCOMPARE(helper->anchorsWindow->parentWidget(), harness.app().mainWindow());
    QCOMPARE(helper->anchorsWindow->windowModality(), Qt::WindowModal);
    TableView *table = helper->anchorsTable;
    // "Blog" sorts before "Shop", so the rows come out in a different order from the one sent.
    QTRY_COMPARE(shownTableRows(table),
                 (QStringList{"Anchor|Type|Juice", "Blog|external|nofollow", "Shop|internal|passing"}));
    // A bold black header row over grey rows; no row can be selected.
    for (int column = 0; column < 3; ++column) {
        QLabel *header = qobject_cast<platform::TableCellView *>(table->viewAtColumn(column, 0))->textField;
        QLabel *text = qobject_cast<platform::TableCellView *>(table->viewAtColumn(column, 1))->textField;
        QVERIFY(header->font().bold());
        QCOMPARE(header->palette().color(header->foregroundRole()), QColor(Qt::black));
        QVERIFY(!text->font().bold());
        QCOMPARE(text->palette().color(text->foregroundRole()), grayTextColor());
    }
    // A click on the first data row must leave the selection at -1.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->rectOfRow(1).center());
    QCOMPARE(table->selectedRow(), -1);

    // The sheet's own button, found by its object name, closes it.
    helper->anchorsWindow->findChild<QPushButton *>(QStringLiteral("hideAnchorsButton"))->click();
    QVERIFY(!platform::isSheetShown(helper->anchorsWindow));
    QVERIFY(!helper->anchorsWindow->isVisible());
}

void TestLinksCell::anchorsWithoutMainWindow()
{
    AppHarness harness;
    auto *helper = dynamic_cast<AdvicesTableHelper *>(harness.form().advicesTable->dataSource());
    QVERIFY(helper);
    // Hiding the main window makes `platform::mainWindow()` return null, which the next check
    // confirms.
    harness.app().mainWindow()->hide();
    QVERIFY(!platform::mainWindow());
    AdvicesManager::shared().setEntries(
        jsonArray(("[" + linksEntry(R"([{"title": "x", "type": "internal", "juice": "passing"}])") + "]").toUtf8()));

    // The table is filled, but nothing is shown.
    helper->showAnchorDetails();
    QVERIFY(!platform::isSheetShown(helper->anchorsWindow));
    QVERIFY(!helper->anchorsWindow->isVisible());
    // The data source is filled even though no sheet appears, so the rows can be checked directly.
    QCOMPARE(helper->linksDs()->rows(),
             (QList<QStringList>{{"Anchor", "Type", "Juice"}, {"x", "internal", "passing"}}));
    helper->hideAnchorsWindow();
    QVERIFY(!helper->anchorsWindow->isVisible());
}

void TestLinksCell::longAnchorElides()
{
    AppHarness harness;
    // A 2,000,000-character title checks that the anchor cell holds cut text and not the whole
    // string.
    const QString huge = QString(2000000, QLatin1Char('w'));
    AdvicesManager::shared().setEntries(jsonArray(
        ("[" + linksEntry(qPrintable(QStringLiteral(R"([{"title": "%1", "type": "internal", "juice": "passing"}])")
                                         .arg(huge))) +
         "]")
            .toUtf8()));
    auto *helper = dynamic_cast<AdvicesTableHelper *>(harness.form().advicesTable->dataSource());
    QVERIFY(helper);
    helper->showAnchorDetails();
    // This first lookup may be null, so the retried check below assigns it again until the view
    // exists.
    auto *view = qobject_cast<platform::TableCellView *>(helper->anchorsTable->viewAtColumn(0, 1));
    QTRY_VERIFY((view = qobject_cast<platform::TableCellView *>(helper->anchorsTable->viewAtColumn(0, 1))));
    auto *label = qobject_cast<ElidedLabel *>(view->textField);
    QVERIFY(label);
    // The label's own text is already shorter than the source, not just drawn cut.
    QVERIFY(label->text().size() < huge.size());
    // One line, cut with "…" inside the column.
    const QStringList lines = ElidedLabel::shownLines(label);
    QCOMPARE(lines.size(), 1);
    // U+2026 is the single-character ellipsis that ends a cut line.
    QVERIFY(lines.constFirst().endsWith(QChar(0x2026)));
    QVERIFY(label->fontMetrics().horizontalAdvance(lines.constFirst()) <= label->contentsRect().width());
    // The label ends inside its cell view.
    QVERIFY(label->geometry().right() < view->width());
    helper->hideAnchorsWindow();
}

void TestLinksCell::longCellTextsElide()
{
    // "word " repeated 400,000 times gives 2,000,000 characters with spaces, so the advice can
    // wrap over lines before it is cut.
    const QString huge = QStringLiteral("word ").repeated(400000);
    QJsonObject entry{{QStringLiteral("type"), QStringLiteral("in_page_links")},
                      {QStringLiteral("title"), huge},
                      {QStringLiteral("advice"), huge}};
    ReportTableFixture fixture(900, 400);
    fixture.showEntries(QJsonArray{entry});
    AdvicesLinksCell *cell = linksCell(fixture);
    QVERIFY(cell);
    QVERIFY(cell->adviceText->text().size() < huge.size());
    // The heading on one line, the advice on the lines its place holds, each
    // cut with "…" and inside the cell.
    for (const auto &[label, maxLines] : {std::pair<QLabel *, int>{cell->sectionHeading, 1}, {cell->adviceText, 2}}) {
        auto *elided = qobject_cast<ElidedLabel *>(label);
        QVERIFY(elided);
        const QStringList lines = ElidedLabel::shownLines(elided);
        QVERIFY(!lines.isEmpty() && lines.size() <= maxLines);
        QVERIFY(lines.constLast().endsWith(QChar(0x2026)));
        QVERIFY(elided->geometry().right() < cell->width());
        QVERIFY(elided->geometry().bottom() < cell->pieChart->geometry().top());
    }
}

// Makes the test program's `main`, which runs every private slot; the moc include is needed
// because the `Q_OBJECT` class is declared in this source file.
QTEST_MAIN(TestLinksCell)
#include "tst_linkscell.moc"
