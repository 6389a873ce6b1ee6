/*
 * Tests the report cell for deprecated-tag advices: which cell a document_deprecated entry gets,
 * its row height, and the two-column tag table inside it. Entries go through
 * ReportTableFixture::showEntries. The checks read the resulting cell and the data source the
 * helper shares with every tag table. A cell that fills a tag table replaces the shared rows, so a
 * later cell or report changes what earlier tables show.
 */
#include "support/ReportTableFixture.h"

#include "platform/ImageView.h"
#include "platform/TableView.h"
#include "report/AdvicesDeprecatedCell.h"
#include "report/AdvicesDeprecatedTableHelper.h"
#include "report/AdvicesPrototypes.h"
#include "report/AdvicesSingleLine.h"
#include "report/OneLineCellView.h"
#include "sites/AdvicesManager.h"
#include "ui/SharedColors.h"

#include <QJsonObject>
#include <QLabel>
#include <QScrollBar>
#include <QtTest>

using platform::TableCellView;

namespace {

// Rows placed in the shared data source before a fill, so a test can tell whether the fill
// replaced them or left them.
const QList<QStringList> preset = {{"preset", "9"}};

// An entry of `count` tags named tag00, tag01, ... each found once.
QJsonObject entryWithTags(int count, const QString &status = QStringLiteral("error"))
{
    QJsonObject tags;
    // Names are padded to two digits, so the key order QJsonObject keeps, which is sorted, matches
    // number order.
    for (int i = 0; i < count; ++i)
        tags.insert(QStringLiteral("tag%1").arg(i, 2, 10, QLatin1Char('0')), 1);
    return {{"type", "document_deprecated"}, {"status", status}, {"tags", tags}};
}

// What a tag table shows, row by row ("tag|count").
QStringList shownRows(platform::TableView *table)
{
    QStringList shown;
    for (int row = 0; row < table->numberOfRows(); ++row) {
        auto *tag = qobject_cast<OneLineCellView *>(table->viewAtColumn(0, row));
        auto *count = qobject_cast<OneLineCellView *>(table->viewAtColumn(1, row));
        // A row whose views are not laid out, or are not one-line cells, shows as "<not in view>",
        // so a comparison fails instead of dereferencing null.
        shown << (tag && count ? tag->textField->text() + QLatin1Char('|') + count->textField->text()
                               : QStringLiteral("<not in view>"));
    }
    return shown;
}

QStringList joined(const QList<QStringList> &rows)
{
    // Joins each row's columns with '|', the same form shownRows gives.
    QStringList texts;
    for (const QStringList &row : rows)
        texts << row.join(QLatin1Char('|'));
    return texts;
}

} // namespace

class TestDeprecatedCell : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void branch_data();
    void branch();
    void heightByTagCount_data();
    void heightByTagCount();
    void tagTable();
    void oneDataSourceForEveryCellAndReport();
    void tagTableScrollsNeitherByWheelNorSelects();
};

void TestDeprecatedCell::initTestCase()
{
    // Adds a test image named status_3, which the row whose status is the number 3 expects as its
    // icon.
    QVERIFY(addTestImages({"status_3"}));
}

void TestDeprecatedCell::branch_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("wired");      // the tag table was given the shared rows
    QTest::addColumn<QStringList>("rows"); // the shared rows after the fill, header left out

    // The rows of an earlier report: kept by a one-line row, which has no
    // tag table, and dropped by the report's first tag table.
    const QStringList kept = joined(preset);
    const QStringList none;
    auto row = [](const char *name, const char *entry, const char *identifier, double height, const char *icon,
                  bool wired, const QStringList &rows) {
        QTest::newRow(name) << QByteArray(entry) << QString(identifier) << height << QString(icon) << wired
                            << rows;
    };
    // Success rows get a one-line cell of height 55 and leave the shared rows untouched, whether
    // tags are present or not.
    row("success: one line, tags left alone",
        R"({"type": "document_deprecated", "status": "success", "title": "Deprecated HTML",
            "advice": "No deprecated tags.", "tags": {"font": 2}})",
        "text_cell", 55, "status_success", false, kept);
    row("success without tags", R"({"type": "document_deprecated", "status": "success"})", "text_cell", 55,
        "status_success", false, kept);
    // QJsonObject keeps its keys sorted, so center comes before font, whatever their order in the
    // text.
    row("error, two tags in the object's order",
        R"({"type": "document_deprecated", "status": "error", "title": "Deprecated HTML",
            "advice": "Replace them.", "tags": {"font": 3, "center": 1}})",
        "deprecated_cell", 157.6, "status_error", true, {"center|1", "font|3"});
    // An empty tags object still wires the table, which then holds only the header.
    row("error, no tags found", R"({"type": "document_deprecated", "status": "error", "tags": {}})",
        "deprecated_cell", 127, "status_error", true, {});
    // Whole numbers of any form are accepted: 3.0 shows as 3, negatives pass, and 2^53 shows in
    // full. Three tags give 183.9, which is 26.3 more than two.
    row("error, counts of any whole size",
        R"({"type": "document_deprecated", "status": "error", "tags": {"a": 3.0, "b": -2, "c": 9007199254740992}})",
        "deprecated_cell", 183.9, "status_error", true, {"a|3", "b|-2", "c|9007199254740992"});
    // Missing, non-object, text, fractional or out-of-range tags all give the no-tag height of 127
    // and leave the table unwired. They still clear the shared rows down to the header.
    row("error without tags", R"({"type": "document_deprecated", "status": "error"})", "deprecated_cell", 127,
        "status_error", false, none);
    row("error, a count sent as text",
        R"({"type": "document_deprecated", "status": "error", "tags": {"a": 1, "font": "3"}})", "deprecated_cell",
        127, "status_error", false, none);
    row("error, a fractional count",
        R"({"type": "document_deprecated", "status": "error", "tags": {"font": 2.5}})", "deprecated_cell", 127,
        "status_error", false, none);
    // 1e19 is above the largest signed 64-bit value.
    row("error, a count beyond 64 bits",
        R"({"type": "document_deprecated", "status": "error", "tags": {"font": 1e19}})", "deprecated_cell", 127,
        "status_error", false, none);
    row("error, tags an array", R"({"type": "document_deprecated", "status": "error", "tags": ["font"]})",
        "deprecated_cell", 127, "status_error", false, none);
    // A status that is not text is never treated as success: the tag cell is built, and its
    // expected icon is status_3.
    row("status not text: never success",
        R"({"type": "document_deprecated", "status": 3, "tags": {"font": 1}})", "deprecated_cell", 131.3,
        "status_3", true, {"font|1"});
    // The success match is case-sensitive: "Success" gets the tag cell, with an empty icon name
    // expected.
    row("status Success, capitalised",
        R"({"type": "document_deprecated", "status": "Success", "tags": {"font": 1}})", "deprecated_cell",
        131.3, "", true, {"font|1"});
    // Without a status the cell has no identifier and no children; the icon column is not checked
    // on this path and holds "-".
    row("no status: an empty cell", R"({"type": "document_deprecated", "tags": {"font": 1}})", "",
        AdvicesPrototypes::rowHeight, "-", false, kept);
}

void TestDeprecatedCell::branch()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, identifier);
    QFETCH(double, height);
    QFETCH(QString, icon);
    QFETCH(bool, wired);
    QFETCH(QStringList, rows);

    ReportTableFixture fixture;
    // Seeds the shared rows, so kept and cleared outcomes can be told apart.
    fixture.helper.deprecatedDs()->setValues(preset);
    const QJsonObject object = jsonObject(entry);
    fixture.showEntries(QJsonArray{object});
    TableCellView *cell = fixture.cell(ReportTableFixture::contentColumn, 0);
    QVERIFY(cell);
    QCOMPARE(cell->identifier(), identifier);
    QCOMPARE(fixture.helper.heightOfRow(&fixture.table, 0), height);
    // The header row leads the shared rows, and the expected data rows follow it.
    QCOMPARE(joined(fixture.helper.deprecatedDs()->rows()), QStringList{"Deprecated Tag|Occurences"} + rows);

    // Three kinds of cell are possible: a one-line cell, an empty cell, or the tag cell. Each
    // branch checks its own widgets and returns.
    if (auto *oneLine = qobject_cast<AdvicesSingleLine *>(cell)) {
        QCOMPARE(oneLine->sectionIcon->image().name(), icon);
        QCOMPARE(oneLine->sectionHeading->text(), object.value("title").toString());
        QCOMPARE(oneLine->textField->text(), object.value("advice").toString());
        QVERIFY(!wired);
        return;
    }
    auto *tags = qobject_cast<AdvicesDeprecatedCell *>(cell);
    if (!tags) {
        QVERIFY(cell->children().isEmpty());
        return;
    }
    QCOMPARE(tags->sectionIcon->image().name(), icon);
    QCOMPARE(tags->sectionHeading->text(), object.value("title").toString());
    QCOMPARE(tags->adviceLabel->text(), object.value("advice").toString());
    // The advice's grey is only checked when the entry has an advice text.
    if (object.contains("advice"))
        QCOMPARE(tags->adviceLabel->palette().color(QPalette::WindowText), grayTextColor());
    QCOMPARE(tags->tagsTable->dataSource() != nullptr, wired);
    // A wired table's row count is the number of tags plus the header.
    if (wired)
        QCOMPARE(tags->tagsTable->numberOfRows(), rows.size() + 1);
}

void TestDeprecatedCell::heightByTagCount_data()
{
    QTest::addColumn<int>("tags");
    QTest::addColumn<double>("height");

    // The height grows by 26.3 for each tag after the first (131.3, 157.6, up to 394.3 at 11
    // tags). From 12 tags on it stops at 400, where 12 tags would otherwise give 420.6.
    QTest::newRow("1") << 1 << 131.3;
    QTest::newRow("2") << 2 << 157.6;
    QTest::newRow("5") << 5 << 236.5;
    QTest::newRow("10") << 10 << 368.0;
    QTest::newRow("11") << 11 << 394.3;
    QTest::newRow("12") << 12 << 400.0;
    QTest::newRow("40") << 40 << 400.0;
}

void TestDeprecatedCell::heightByTagCount()
{
    QFETCH(int, tags);
    QFETCH(double, height);

    AdvicesTableview table;
    AdvicesTableHelper helper;
    // Heights are asked of a fresh table and helper after the shared entries are set directly,
    // without building a cell. Only the error row grows with the tags, while the success row stays
    // at 55.
    AdvicesManager::shared().setEntries(QJsonArray{entryWithTags(tags), entryWithTags(tags, "success")});
    QCOMPARE(helper.heightOfRow(&table, 0), height);
    QCOMPARE(helper.heightOfRow(&table, 1), 55.0);
}

// The header line in bold black, the tags in grey, each in its column.
void TestDeprecatedCell::tagTable()
{
    ReportTableFixture fixture;
    fixture.showEntries(QJsonArray{jsonObject(
        R"({"type": "document_deprecated", "status": "error", "tags": {"marquee": 1, "font": 11}})")});
    auto *cell = qobject_cast<AdvicesDeprecatedCell *>(fixture.cell(ReportTableFixture::contentColumn, 0));
    QVERIFY(cell);
    platform::TableView *table = cell->tagsTable;
    // QTRY_VERIFY polls while processing events, until the count column of the last data row is
    // laid out.
    QTRY_VERIFY(table->viewAtColumn(1, 2));
    // Keys come sorted, so font precedes marquee.
    QCOMPARE(shownRows(table), QStringList({"Deprecated Tag|Occurences", "font|11", "marquee|1"}));
    for (int column = 0; column < 2; ++column) {
        auto *header = qobject_cast<OneLineCellView *>(table->viewAtColumn(column, 0));
        auto *data = qobject_cast<OneLineCellView *>(table->viewAtColumn(column, 1));
        QVERIFY(header->textField->font().bold());
        QCOMPARE(header->textField->palette().color(QPalette::WindowText), QColor(Qt::black));
        QVERIFY(!data->textField->font().bold());
        QCOMPARE(data->textField->palette().color(QPalette::WindowText), grayTextColor());
        // Text cells in the tag table keep their image view hidden.
        QVERIFY(data->imageView->isHidden());
    }
    // Side by side, not on top of each other.
    QVERIFY(table->viewAtColumn(0, 1)->geometry().right() < table->viewAtColumn(1, 1)->geometry().left());
}

// One data source serves every tag table: two cells of one report show the
// tags of the cell built last, and the next report starts from no tags.
void TestDeprecatedCell::oneDataSourceForEveryCellAndReport()
{
    ReportTableFixture fixture;
    fixture.showEntries(QJsonArray{
        jsonObject(R"({"type": "document_deprecated", "status": "error", "tags": {"font": 1}})"),
        jsonObject(R"({"type": "document_deprecated", "status": "error", "tags": {"big": 2, "tt": 5}})")});
    auto *top = qobject_cast<AdvicesDeprecatedCell *>(fixture.cell(ReportTableFixture::contentColumn, 0));
    auto *bottom = qobject_cast<AdvicesDeprecatedCell *>(fixture.cell(ReportTableFixture::contentColumn, 1));
    // Two rows of one report must get two distinct cells.
    QVERIFY(top && bottom && top != bottom);
    // Both tables show the second entry's tags, because its fill replaced the rows the first entry
    // put there.
    const QStringList latest = {"Deprecated Tag|Occurences", "big|2", "tt|5"};
    for (auto *cell : {top, bottom}) {
        QTRY_VERIFY(cell->tagsTable->viewAtColumn(1, 2));
        QCOMPARE(shownRows(cell->tagsTable), latest);
    }

    // The next report: its cell, reused, shows none of those tags when its
    // entry brings none it can read.
    fixture.showEntries(QJsonArray{
        jsonObject(R"({"type": "document_deprecated", "status": "error", "tags": {"font": "x"}})")});
    auto *reused = qobject_cast<AdvicesDeprecatedCell *>(fixture.cell(ReportTableFixture::contentColumn, 0));
    // The new report's only cell is one of the two built before, so the test covers a reused cell
    // that must not keep old tags.
    QVERIFY(reused == top || reused == bottom);
    // The text count makes the tags unreadable, and the fill clears the shared rows, so the reused
    // table shows the header alone.
    QCOMPARE(shownRows(reused->tagsTable), QStringList{"Deprecated Tag|Occurences"});

    fixture.showEntries(QJsonArray{
        jsonObject(R"({"type": "document_deprecated", "status": "error", "tags": {}})")});
    // An empty tags object gives the same header-only table.
    QCOMPARE(shownRows(reused->tagsTable), QStringList{"Deprecated Tag|Occurences"});
}

void TestDeprecatedCell::tagTableScrollsNeitherByWheelNorSelects()
{
    ReportTableFixture fixture(900, 500);
    // Thirty tags overflow the cell, and twenty https rows below give the report itself room to
    // scroll.
    QJsonArray entries{entryWithTags(30)};
    for (int i = 0; i < 20; ++i)
        entries.append(QJsonObject{{"type", "https"}});
    fixture.showEntries(entries);
    auto *cell = qobject_cast<AdvicesDeprecatedCell *>(fixture.cell(ReportTableFixture::contentColumn, 0));
    QVERIFY(cell);
    platform::TableView *table = cell->tagsTable;
    QTRY_VERIFY(table->viewAtColumn(0, 1));
    // More tags than the row holds: the table has its own scroll range.
    QVERIFY(table->verticalScrollBar()->maximum() > 0);

    // Turning the wheel over the tag table must scroll the report, while the table itself stays at
    // the top.
    turnWheel(table->viewport());
    QVERIFY(fixture.table.verticalScrollBar()->value() > 0);
    QCOMPARE(table->verticalScrollBar()->value(), 0);

    // Scrolling back and waiting for row 1 to be laid out brings the tag rows into view before
    // clicking.
    fixture.table.verticalScrollBar()->setValue(0);
    QTRY_VERIFY(table->viewAtColumn(0, 1));
    // Clicks on the header and the first two tag rows must select nothing, either in the tag table
    // or in the report.
    for (int row : {0, 1, 2})
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->rectOfRow(row).center());
    QCOMPARE(table->selectedRow(), -1);
    QCOMPARE(fixture.table.selectedRow(), -1);
}

QTEST_MAIN(TestDeprecatedCell)
#include "tst_deprecatedcell.moc"
