/*
 * Tests the two keyword cells of the report: the cloud cell, which shows graded keywords as sized
 * grey text, and the consistency cell, whose embedded table reads its rows from a data source
 * owned by AdvicesTableHelper. Some tests fill a cell directly with a helper. Others feed entries
 * through ReportTableFixture or AdvicesManager::shared() and then read back the built cell, the
 * row heights and the data source rows. The helpers in the anonymous namespace turn what is shown
 * into string lists, so a failed QCOMPARE prints the difference. Entries must be shown before a
 * cell is looked up, and lazily created table views are awaited with QTRY_VERIFY before shownRow
 * reads them.
 */
#include "support/AppHarness.h"
#include "support/ReportTableFixture.h"

#include "ui_MainWindowForm.h"

#include "app/MainInterface.h"
#include "platform/ImageView.h"
#include "platform/TableView.h"
#include "report/AdvicesKeyCloudCell.h"
#include "report/AdvicesKeyConsistencyCell.h"
#include "report/AdvicesKeyConsistencyTableHelper.h"
#include "report/OneLineCellView.h"
#include "sites/AdvicesManager.h"
#include "ui/ElidedLabel.h"
#include "ui/MainWindow.h"
#include "ui/SharedColors.h"

#include <QGuiApplication>
#include <QJsonObject>
#include <QLabel>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>
#include <limits>

using platform::TableCellView;

namespace {

// Wraps one JSON object, given as text, in a one-element array, the form that showEntries and
// setEntries take.
QJsonArray oneEntry(const QByteArray &json)
{
    return QJsonArray{jsonObject(json)};
}

// The cloud as "word:size" per run of text, with the colour checked on the
// way: every run is grey.
QStringList cloudRuns(QTextEdit *view)
{
    // Walks every block and every fragment in it. A run that is not grey or not in the system font
    // returns a one-item marker at once, so the failure names the offending text instead of
    // showing a long list mismatch.
    QStringList runs;
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.foreground().color() != grayTextColor())
                return {QStringLiteral("not grey: ") + fragment.text()};
            if (format.font().family() != QGuiApplication::font().family())
                return {QStringLiteral("not the system font: ") + fragment.text()};
            // Each run reads as text, colon, pixel size; for example "shop " at grade 3 gives
            // "shop :18". This relies on the cell setting font sizes in pixels, because
            // QFont::pixelSize is -1 for a font sized in points.
            runs << fragment.text() + QLatin1Char(':') + QString::number(format.font().pixelSize());
        }
    }
    return runs;
}

// A keyword matrix entry with one keyword per count (JSON text), all else found.
QByteArray matrixEntry(const QList<QPair<QByteArray, QByteArray>> &counts)
{
    // The count is pasted in unquoted, so callers pass a JSON literal: "3", "2.5", "true", or
    // "\"+6\"" for a string. Keywords are not escaped, so callers use plain text without quotes or
    // backslashes.
    QByteArrayList members;
    for (const auto &[keyword, count] : counts)
        members << "\"" + keyword + "\": {\"count\": " + count +
                       ", \"title\": 1, \"keywords\": 1, \"description\": 1, \"headings\": 1}";
    return "{\"type\": \"seo_keywords_consistency\", \"title\": \"Keywords consistency\", "
           "\"status\": \"error\", \"keywords_matrix\": {" +
           members.join(", ") + "}}";
}

// Takes the first cell of each row; value(0) yields an empty string for an empty row instead of
// asserting.
QStringList keywordColumn(const QList<QStringList> &rows)
{
    QStringList keywords;
    for (const QStringList &row : rows)
        keywords << row.value(0);
    return keywords;
}

// What the embedded table shows in one row: the text, or "icon:name".
QStringList shownRow(platform::TableView *table, int row)
{
    QStringList shown;
    for (int column = 0; column < table->columns().size(); ++column) {
        auto *view = qobject_cast<OneLineCellView *>(table->viewAtColumn(column, row));
        if (!view)
            shown << QStringLiteral("<none>");
        else if (view->textField->isVisible())
            shown << view->textField->text();
        else
            shown << QStringLiteral("icon:") + view->imageView->image().name();
    }
    return shown;
}

} // namespace

// Each slot named with a _data suffix supplies rows to the slot of the same name without it, as
// QtTest pairs them.
class TestKeywordCells : public QObject
{
    Q_OBJECT

  private slots:
    void cloud_data();
    void cloud();
    void cloudLeftAsItWas_data();
    void cloudLeftAsItWas();
    void cloudInReport();
    void countOf_data();
    void countOf();
    void countOrder_data();
    void countOrder();
    void consistencyTable();
    void consistencyHeight_data();
    void consistencyHeight();
    void rowsKeptWithoutUsableMatrix_data();
    void rowsKeptWithoutUsableMatrix();
    void oneDataSourceForEveryCellAndReport();
    void wheelScrollsReportAndNoRowSelects();
    void longKeywordElides();
    void cellsReusedOverLongReport();
    void screenshot();
};

// The grade table maps the grade to a pixel size: 1→13, 2→15, 3→18, 4→20 and 5→25. Grades above 5
// stay at 25 and grades below 1 stay at 13. Fractions take the size of their whole part (2.7→15,
// 4.99→20), and ±1e300 clamp like any other out-of-range grade. The blank before the colon is the
// separator each keyword carries.
void TestKeywordCells::cloud_data()
{
    QTest::addColumn<QByteArray>("keywords");
    QTest::addColumn<QStringList>("runs");

    const struct {
        const char *grade;
        int size;
    } grades[] = {{"1", 13}, {"2", 15}, {"3", 18}, {"4", 20}, {"5", 25},   {"9", 25},
                  {"0", 13}, {"-3", 13}, {"2.7", 15}, {"4.99", 20}, {"1e300", 25}, {"-1e300", 13}};
    for (const auto &grade : grades)
        QTest::newRow(qPrintable(QStringLiteral("grade ") + grade.grade))
            << QByteArray(R"({"shop": {"grade": )") + grade.grade + "}}"
            << QStringList{QStringLiteral("shop :%1").arg(grade.size)};
    // Members come in the parsed object's order, each with its own blank.
    QTest::newRow("three keywords")
        << QByteArray(R"({"tea": {"grade": 1}, "cups": {"grade": 5}, "pots": {"grade": 3}})")
        << QStringList{"cups :25", "pots :18", "tea :13"};
    // The key must appear as literal characters, so the view must not interpret it as rich text.
    QTest::newRow("markup stays text")
        << QByteArray(R"({"<b>x</b>": {"grade": 2}})") << QStringList{"<b>x</b> :15"};
    // cloud() writes "old cloud" first, so an empty list here proves the view is cleared, not just
    // left untouched.
    QTest::newRow("empty object empties the view") << QByteArray("{}") << QStringList{};

    // Bounded, so that no keyword and no number of them stalls the window.
    const QString ellipsis(QChar(0x2026));
    // A keyword of 200,000 characters is cut to 199 characters plus "…", 200 in all.
    QTest::newRow("a very long keyword is cut")
        << QByteArray(R"({")" + QByteArray(200000, 'w') + R"(": {"grade": 3}})")
        << QStringList{QString(199, QLatin1Char('w')) + ellipsis + " :18"};
    // 198 letters plus a surrogate pair fill 200 UTF-16 units. Keeping the high surrogate would
    // split the emoji, so the whole pair is dropped and only the 198 letters stay before "…".
    QTest::newRow("a cut never halves a character")
        << QByteArray(R"({")" + QByteArray(198, 'w') + "\\ud83d\\ude00" + QByteArray(10, 'x') +
                      R"(": {"grade": 2}})")
        << QStringList{QString(198, QLatin1Char('w')) + ellipsis + " :15"};
    // Builds the keys "k0000" to "k3999", each 6 characters with its blank. Zero padding makes
    // QJsonObject's sorted key order match the loop order, so the expected prefix is what the cell
    // shows.
    QByteArrayList many;
    QString shown;
    // The prefix stops at the first length of 20,000 or more: 3,333 keywords make 19,998
    // characters and one more makes 20,004. The result is 3,334 keywords and then "…" at grade 1
    // size, with no blank before the colon.
    for (int i = 0; i < 4000; ++i) {
        const QString keyword = QStringLiteral("k%1").arg(i, 4, 10, QLatin1Char('0'));
        many << "\"" + keyword.toLatin1() + R"(": {"grade": 1})";
        // Keywords go in until the cloud holds 20,000 characters.
        if (shown.size() < 20000)
            shown += keyword + QLatin1Char(' ');
    }
    QTest::newRow("a cloud of very many keywords ends in an ellipsis")
        << "{" + many.join(',') + "}" << QStringList{shown + ellipsis + ":13"};
}

// fill is static: it takes the helper and the cell, so this test needs no table or fixture.
void TestKeywordCells::cloud()
{
    QFETCH(QByteArray, keywords);
    QFETCH(QStringList, runs);

    AdvicesTableHelper helper;
    AdvicesKeyCloudCell cell;
    cell.textView->setPlainText(QStringLiteral("old cloud"));
    // The entry is wrapped as a seo_keywords_cloud object with the row's keywords as its
    // "keywords" member.
    AdvicesKeyCloudCell::fill(helper, &cell,
                              jsonObject(R"({"type": "seo_keywords_cloud", "keywords": )" + keywords + "}"));
    QCOMPARE(cloudRuns(cell.textView), runs);
}

// Each row has a keywords member that cannot be read: missing, an array, a member without a grade,
// a grade given as text, or a member that is not an object. Rows with one valid member next to a
// bad one expect the whole cloud left alone, not partly drawn.
void TestKeywordCells::cloudLeftAsItWas_data()
{
    QTest::addColumn<QByteArray>("entry");

    QTest::newRow("no keywords") << QByteArray(R"({"type": "seo_keywords_cloud"})");
    QTest::newRow("keywords an array")
        << QByteArray(R"({"type": "seo_keywords_cloud", "keywords": [{"grade": 3}]})");
    QTest::newRow("a keyword without grade") << QByteArray(
        R"({"type": "seo_keywords_cloud", "keywords": {"a": {"grade": 2}, "b": {"weight": 2}}})");
    QTest::newRow("a grade as text")
        << QByteArray(R"({"type": "seo_keywords_cloud", "keywords": {"a": {"grade": "3"}}})");
    QTest::newRow("a keyword not an object")
        << QByteArray(R"({"type": "seo_keywords_cloud", "keywords": {"a": {"grade": 2}, "b": 4}})");
}

// A cloud that cannot be read leaves the reused view's cloud, heading and
// icon as they were (the entries carry no title or status either).
void TestKeywordCells::cloudLeftAsItWas()
{
    QFETCH(QByteArray, entry);

    AdvicesTableHelper helper;
    AdvicesKeyCloudCell cell;
    // The first fill sets a readable cloud with title and status; grade 4 shows as size 20.
    AdvicesKeyCloudCell::fill(helper, &cell,
                              jsonObject(R"({"title": "Cloud", "status": "success",
                                             "keywords": {"old": {"grade": 4}}})"));
    AdvicesKeyCloudCell::fill(helper, &cell, jsonObject(entry));
    QCOMPARE(cloudRuns(cell.textView), QStringList{"old :20"});
    QCOMPARE(cell.sectionHeading->text(), QStringLiteral("Cloud"));
    // The expected icon name is "status_" plus the entry's status, as with "error" in
    // cloudInReport.
    QCOMPARE(cell.sectionIcon->image().name(), QStringLiteral("status_success"));
}

// The first row carries title, status and one keyword. The second has 60 keywords whose grades
// cycle from 1 to 5 (i % 5 + 1), and the comma is added only before later members so the JSON
// stays valid.
void TestKeywordCells::cloudInReport()
{
    ReportTableFixture fixture;
    QByteArray keywords;
    for (int i = 0; i < 60; ++i)
        keywords += QStringLiteral(R"(%1"keyword%2": {"grade": %3})").arg(i ? "," : "").arg(i).arg(i % 5 + 1).toUtf8();
    fixture.showEntries(QJsonArray{
        jsonObject(R"({"type": "seo_keywords_cloud", "title": "Keywords cloud", "status": "error",
                       "keywords": {"shop": {"grade": 3}}})"),
        jsonObject(R"({"type": "seo_keywords_cloud", "keywords": {)" + keywords + "}}")});
    auto *cell = qobject_cast<AdvicesKeyCloudCell *>(fixture.cell(ReportTableFixture::contentColumn, 0));
    QVERIFY(cell);
    // The identifier is the name under which the report table reuses cells of this kind.
    QCOMPARE(cell->identifier(), QStringLiteral("key_cloud_cell"));
    QCOMPARE(cell->sectionHeading->text(), QStringLiteral("Keywords cloud"));
    QCOMPARE(cell->sectionIcon->image().name(), QStringLiteral("status_error"));
    QCOMPARE(cell->textView->toPlainText(), QStringLiteral("shop "));
    QVERIFY(cell->textView->isReadOnly());
    // The same height whatever the cloud holds.
    QCOMPARE(fixture.helper.heightOfRow(&fixture.table, 0), 55.0);
    QCOMPARE(fixture.helper.heightOfRow(&fixture.table, 1), 55.0);
}

// Only an optional single sign followed by ASCII digits is a count, and only within qint64. One
// past either limit is rejected rather than wrapped or clamped, as are blanks, fractions,
// exponents and non-ASCII digits.
void TestKeywordCells::countOf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<qint64>("value");

    const qint64 max = std::numeric_limits<qint64>::max();
    const qint64 min = std::numeric_limits<qint64>::min();
    QTest::newRow("digits") << "12" << true << qint64(12);
    QTest::newRow("zero") << "0" << true << qint64(0);
    QTest::newRow("leading zeros") << "007" << true << qint64(7);
    QTest::newRow("plus") << "+5" << true << qint64(5);
    QTest::newRow("minus") << "-3" << true << qint64(-3);
    QTest::newRow("largest") << "9223372036854775807" << true << max;
    QTest::newRow("smallest") << "-9223372036854775808" << true << min;
    QTest::newRow("one past the largest") << "9223372036854775808" << false << qint64(0);
    QTest::newRow("one past the smallest") << "-9223372036854775809" << false << qint64(0);
    QTest::newRow("far too large") << "123456789012345678901234567890" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("sign alone") << "-" << false << qint64(0);
    QTest::newRow("two signs") << "+-1" << false << qint64(0);
    QTest::newRow("fraction") << "2.5" << false << qint64(0);
    QTest::newRow("exponent") << "1e+20" << false << qint64(0);
    QTest::newRow("leading blank") << " 4" << false << qint64(0);
    QTest::newRow("trailing blank") << "4 " << false << qint64(0);
    QTest::newRow("word") << "many" << false << qint64(0);
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0661\u0662") << false << qint64(0);
    QTest::newRow("fullwidth digit") << QString::fromUtf8("\uff11") << false << qint64(0);
}

// countOf returns std::optional, and the value is compared only when one is expected, so the 0 in
// rejected rows is never read.
void TestKeywordCells::countOf()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(qint64, value);

    // Called statically, apart from any table, so the parsing is tested alone.
    const std::optional<qint64> count = AdvicesKeyConsistencyTableHelper::countOf(text);
    QCOMPARE(count.has_value(), isNumber);
    if (isNumber)
        QCOMPARE(*count, value);
}

// Rows are sorted by count, largest first. Counts that are no whole number (2.5, " 4", "x", "")
// come after every number, even -4. The string "+6" counts as 6, true as 1 and false as 0.
void TestKeywordCells::countOrder_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QStringList>("order"); // keywords under the header row

    QTest::newRow("3, 12, 7, then 2.5")
        << matrixEntry({{"a", "3"}, {"b", "2.5"}, {"c", "12"}, {"d", "7"}}) << QStringList{"c", "d", "a", "b"};
    QTest::newRow("12 before 9, as numbers") << matrixEntry({{"nine", "9"}, {"twelve", "12"}})
                                             << QStringList{"twelve", "nine"};
    QTest::newRow("2.5 after every number, negatives too")
        << matrixEntry({{"a", "2.5"}, {"b", "-4"}, {"c", "0"}, {"d", "\"+6\""}})
        << QStringList{"d", "c", "b", "a"};
    QTest::newRow("texts that are no number go last")
        << matrixEntry({{"a", "\" 4\""}, {"b", "1"}, {"c", "\"x\""}, {"d", "\"\""}})
        << QStringList{"b", "a", "c", "d"};
    // The largest qint64 comes first and the smallest second. One past the largest is no number,
    // so it comes last.
    QTest::newRow("64-bit limits")
        << matrixEntry({{"a", "\"9223372036854775808\""}, {"b", "\"9223372036854775807\""},
                        {"c", "\"-9223372036854775808\""}})
        << QStringList{"b", "c", "a"};
    // Whole numbers print as their digits, however many trailing zeros.
    QTest::newRow("100000 and a million as numbers")
        << matrixEntry({{"a", "7"}, {"b", "100000"}, {"c", "1000000"}, {"d", "2.5"}})
        << QStringList{"c", "b", "a", "d"};
    QTest::newRow("true counts as 1, false as 0")
        << matrixEntry({{"a", "false"}, {"b", "true"}, {"c", "2.5"}}) << QStringList{"b", "a", "c"};
}

// The rows of a report's matrix, as the shared data source keeps them after
// the cell was built.
void TestKeywordCells::countOrder()
{
    QFETCH(QByteArray, entry);
    QFETCH(QStringList, order);

    ReportTableFixture fixture;
    fixture.showEntries(oneEntry(entry));
    QVERIFY(fixture.cell(ReportTableFixture::contentColumn, 0));
    const QList<QStringList> &rows = fixture.helper.consistencyDs()->rows();
    QCOMPARE(keywordColumn(rows), QStringList{"Keyword"} + order);
    // The comparison itself agrees with the order it gave.
    for (int i = 2; i < rows.size(); ++i)
        QVERIFY(!AdvicesKeyConsistencyTableHelper::countDescending(rows.at(i), rows.at(i - 1)));
}

// The four flag columns show small_ok only for 1, true or "1". 0, 2, 1.5, "", "yes", null and
// false all show small_error, as the three rows below check.
void TestKeywordCells::consistencyTable()
{
    ReportTableFixture fixture;
    fixture.showEntries(oneEntry(R"({"type": "seo_keywords_consistency", "title": "Keywords consistency",
        "status": "error", "keywords_matrix": {
          "cups": {"count": 3, "title": 0, "keywords": 2, "description": "", "headings": 1},
          "tea": {"count": 12, "title": 1, "keywords": true, "description": "1", "headings": 0},
          "pots": {"count": 7, "title": false, "keywords": null, "description": 1.5, "headings": "yes"}}})"));
    auto *cell = qobject_cast<AdvicesKeyConsistencyCell *>(fixture.cell(ReportTableFixture::contentColumn, 0));
    QVERIFY(cell);
    QCOMPARE(cell->identifier(), QStringLiteral("key_consistency_cell"));
    QCOMPARE(cell->sectionHeading->text(), QStringLiteral("Keywords consistency"));
    QCOMPARE(cell->sectionIcon->image().name(), QStringLiteral("status_error"));
    // Three keywords give 175, which fits the 100 plus 25 per keyword seen in consistencyHeight.
    QCOMPARE(fixture.helper.heightOfRow(&fixture.table, 0), 175.0);

    platform::TableView *table = cell->keywordsTable;
    // The embedded table uses the helper's data source itself, not a copy of its rows.
    QCOMPARE(table->dataSource(), fixture.helper.consistencyDs());
    // One header row plus three keywords, sorted by count: tea 12, pots 7, cups 3.
    QCOMPARE(table->numberOfRows(), 4);
    // The last cell, column 5 of row 3, may not exist right after showEntries; QTRY_VERIFY retries
    // while processing events until it does.
    QTRY_VERIFY(table->viewAtColumn(5, 3));
    QCOMPARE(shownRow(table, 0),
             QStringList({"Keyword", "Content", "Title", "Keywords", "Description", "Headings"}));
    const QString ok = QStringLiteral("icon:small_ok");
    const QString error = QStringLiteral("icon:small_error");
    QCOMPARE(shownRow(table, 1), QStringList({"tea", "12", ok, ok, ok, error}));
    QCOMPARE(shownRow(table, 2), QStringList({"pots", "7", error, error, error, error}));
    QCOMPARE(shownRow(table, 3), QStringList({"cups", "3", error, error, error, ok}));

    // Header cells are bold and black with the image hidden. In data rows, the keyword and count
    // cells are plain, in the system point size and grey.
    for (int column = 0; column < 6; ++column) {
        auto *header = qobject_cast<OneLineCellView *>(table->viewAtColumn(column, 0));
        QVERIFY(header->textField->font().bold());
        QCOMPARE(header->textField->palette().color(QPalette::WindowText), QColor(Qt::black));
        QVERIFY(header->imageView->isHidden());
    }
    for (int column = 0; column < 2; ++column) {
        auto *data = qobject_cast<OneLineCellView *>(table->viewAtColumn(column, 1));
        QVERIFY(!data->textField->font().bold());
        QCOMPARE(data->textField->font().pointSizeF(), QGuiApplication::font().pointSizeF());
        QCOMPARE(data->textField->palette().color(QPalette::WindowText), grayTextColor());
    }
}

// The expected heights fit 100 plus 25 per keyword when every member of the matrix is an object:
// one keyword gives 125, four give 200, and two empty or partial objects give 150. A single
// non-object member, or a matrix that is an array, gives 100, the same as no matrix.
void TestKeywordCells::consistencyHeight_data()
{
    QTest::addColumn<QByteArray>("matrix");
    QTest::addColumn<double>("height");

    const QByteArray k = R"({"count": 1, "title": 1, "keywords": 1, "description": 1, "headings": 1})";
    QTest::newRow("no matrix") << QByteArray() << 100.0;
    QTest::newRow("empty matrix") << QByteArray("{}") << 100.0;
    QTest::newRow("one keyword") << R"({"a": )" + k + "}" << 125.0;
    QTest::newRow("four keywords") << R"({"a": )" + k + R"(, "b": )" + k + R"(, "c": )" + k + R"(, "d": )" + k + "}"
                                   << 200.0;
    // Counted as keywords although the table cannot use them.
    QTest::newRow("keywords lacking values") << QByteArray(R"({"a": {}, "b": {"count": 2}})") << 150.0;
    QTest::newRow("a keyword not an object") << QByteArray(R"({"a": {}, "b": 3})") << 100.0;
    QTest::newRow("matrix an array") << QByteArray(R"([{"count": 1}])") << 100.0;
}

void TestKeywordCells::consistencyHeight()
{
    QFETCH(QByteArray, matrix);
    QFETCH(double, height);

    // No fixture is used. The helper reads row 0 from the shared manager, so setEntries must come
    // before heightOfRow.
    AdvicesTableview table;
    AdvicesTableHelper helper;
    // An empty matrix argument means leaving the key out entirely, which differs from the "{}"
    // row.
    const QByteArray entry = matrix.isEmpty() ? QByteArray(R"({"type": "seo_keywords_consistency"})")
                                              : R"({"type": "seo_keywords_consistency", "keywords_matrix": )" +
                                                    matrix + "}";
    AdvicesManager::shared().setEntries(oneEntry(entry));
    QCOMPARE(helper.heightOfRow(&table, 0), height);
}

// These matrices cannot fill the table: missing, empty, a keyword lacking one of its five fields,
// a member that is not an object, or an array.
void TestKeywordCells::rowsKeptWithoutUsableMatrix_data()
{
    QTest::addColumn<QByteArray>("entry");

    QTest::newRow("no matrix") << QByteArray(R"({"type": "seo_keywords_consistency"})");
    QTest::newRow("empty matrix") << QByteArray(R"({"type": "seo_keywords_consistency", "keywords_matrix": {}})");
    QTest::newRow("a keyword without headings") << QByteArray(R"({"type": "seo_keywords_consistency",
        "keywords_matrix": {"a": {"count": 4, "title": 1, "keywords": 1, "description": 1}}})");
    QTest::newRow("a keyword not an object") << QByteArray(
        R"({"type": "seo_keywords_consistency", "keywords_matrix": {"a": 4}})");
    QTest::newRow("matrix an array") << QByteArray(
        R"({"type": "seo_keywords_consistency", "keywords_matrix": [{"count": 4}]})");
}

// A later entry of the report whose matrix cannot be used shows the rows of
// the last one that could.
void TestKeywordCells::rowsKeptWithoutUsableMatrix()
{
    QFETCH(QByteArray, entry);

    ReportTableFixture fixture;
    // The first entry fills the data source with "kept" at count 5; the cell under test is built
    // for the second entry at row 1.
    fixture.showEntries(QJsonArray{jsonObject(matrixEntry({{"kept", "5"}})), jsonObject(entry)});
    auto *cell = qobject_cast<AdvicesKeyConsistencyCell *>(fixture.cell(ReportTableFixture::contentColumn, 1));
    QVERIFY(cell);
    QCOMPARE(cell->keywordsTable->dataSource(), fixture.helper.consistencyDs());
    QTRY_VERIFY(cell->keywordsTable->viewAtColumn(1, 1));
    // Only the keyword and count are compared; the flag columns are not checked here.
    QCOMPARE(shownRow(cell->keywordsTable, 1).mid(0, 2), QStringList({"kept", "5"}));
}

// One data source serves every consistency table: two cells of one report
// show the rows of the cell built last; a cell of the next report without
// keywords shows the header row alone, whatever cell view it is given.
void TestKeywordCells::oneDataSourceForEveryCellAndReport()
{
    // Each helper owns a separate data source, and a fresh one holds the header row alone.
    AdvicesTableHelper first;
    AdvicesTableHelper second;
    QVERIFY(first.consistencyDs() != second.consistencyDs());
    QCOMPARE(keywordColumn(first.consistencyDs()->rows()), QStringList{"Keyword"});

    ReportTableFixture fixture;
    fixture.showEntries(QJsonArray{jsonObject(matrixEntry({{"early", "1"}})),
                                   jsonObject(matrixEntry({{"late", "2"}, {"later", "3"}}))});
    auto *top = qobject_cast<AdvicesKeyConsistencyCell *>(fixture.cell(ReportTableFixture::contentColumn, 0));
    auto *bottom = qobject_cast<AdvicesKeyConsistencyCell *>(fixture.cell(ReportTableFixture::contentColumn, 1));
    QVERIFY(top && bottom && top != bottom);
    // Both cells show "later" (3) above "late" (2), taken from the second entry. The top cell's
    // own "early" is gone.
    for (auto *cell : {top, bottom}) {
        QCOMPARE(cell->keywordsTable->numberOfRows(), 3);
        QTRY_VERIFY(cell->keywordsTable->viewAtColumn(0, 2));
        QCOMPARE(shownRow(cell->keywordsTable, 1).value(0), QStringLiteral("later"));
        QCOMPARE(shownRow(cell->keywordsTable, 2).value(0), QStringLiteral("late"));
    }

    // A fresh cell (none to reuse) in a report without keywords.
    fixture.showEntries(QJsonArray{jsonObject(R"({"type": "section"})"),
                                   jsonObject(R"({"type": "section"})"),
                                   jsonObject(R"({"type": "seo_keywords_consistency"})")});
    auto *later = qobject_cast<AdvicesKeyConsistencyCell *>(fixture.cell(ReportTableFixture::contentColumn, 2));
    QVERIFY(later);
    QCOMPARE(fixture.helper.heightOfRow(&fixture.table, 2), 100.0);
    QCOMPARE(later->keywordsTable->numberOfRows(), 1);
    QTRY_VERIFY(later->keywordsTable->viewAtColumn(0, 0));
    QCOMPARE(shownRow(later->keywordsTable, 0).value(0), QStringLiteral("Keyword"));
}

// The window is 900×400. 300 grade-5 keywords make the cloud scroll inside its own view, and 20
// more rows make the report scrollable.
void TestKeywordCells::wheelScrollsReportAndNoRowSelects()
{
    ReportTableFixture fixture(900, 400);
    QJsonArray entries;
    // A cloud long enough to scroll in its view.
    QJsonObject keywords;
    for (int i = 0; i < 300; ++i)
        keywords.insert(QStringLiteral("keyword%1").arg(i), QJsonObject{{"grade", 5}});
    entries.append(QJsonObject{{"type", "seo_keywords_cloud"}, {"keywords", keywords}});
    entries.append(jsonObject(matrixEntry({{"a", "1"}, {"b", "2"}})));
    for (int i = 0; i < 20; ++i)
        entries.append(jsonObject(R"({"type": "https"})"));
    fixture.showEntries(entries);
    auto *cloud = qobject_cast<AdvicesKeyCloudCell *>(fixture.cell(ReportTableFixture::contentColumn, 0));
    auto *cell = qobject_cast<AdvicesKeyConsistencyCell *>(fixture.cell(ReportTableFixture::contentColumn, 1));
    QVERIFY(cloud && cell);
    QTRY_VERIFY(cell->keywordsTable->viewAtColumn(0, 2));

    QScrollBar *reportBar = fixture.table.verticalScrollBar();
    QCOMPARE(reportBar->value(), 0);
    // A wheel turn over the embedded table must move the report.
    turnWheel(cell->keywordsTable->viewport());
    QVERIFY(reportBar->value() > 0);
    const int afterTable = reportBar->value();
    // The report goes back to 0, so the turn over the cloud starts where the first turn did. The
    // equal result then shows the cloud passes the same step on to the report while its own bar
    // stays at 0.
    reportBar->setValue(0);
    QVERIFY(cloud->textView->verticalScrollBar()->maximum() > 0);
    turnWheel(cloud->textView->viewport());
    QCOMPARE(reportBar->value(), afterTable);
    QCOMPARE(cloud->textView->verticalScrollBar()->value(), 0);

    // Back at the top, the test waits for the row 1 view again, since scrolling may have recycled
    // it.
    reportBar->setValue(0);
    QTRY_VERIFY(cell->keywordsTable->viewAtColumn(0, 1));
    // Clicks a data row and then the header row. Neither the embedded table nor the report may end
    // up with a selected row.
    QTest::mouseClick(cell->keywordsTable->viewport(), Qt::LeftButton, {},
                      cell->keywordsTable->rectOfRow(1).center());
    QTest::mouseClick(cell->keywordsTable->viewport(), Qt::LeftButton, {},
                      cell->keywordsTable->rectOfRow(0).center());
    QCOMPARE(cell->keywordsTable->selectedRow(), -1);
    QCOMPARE(fixture.table.selectedRow(), -1);
}

// A keyword longer than its column ends in "…" within the column; what is
// kept of it is bounded however long the service's text.
void TestKeywordCells::longKeywordElides()
{
    ReportTableFixture fixture;
    const QByteArray keyword(200000, 'w');
    fixture.showEntries(oneEntry(matrixEntry({{keyword, "3"}})));
    auto *cell = qobject_cast<AdvicesKeyConsistencyCell *>(fixture.cell(ReportTableFixture::contentColumn, 0));
    QVERIFY(cell);
    QTRY_VERIFY(cell->keywordsTable->viewAtColumn(1, 1));
    auto *view = qobject_cast<OneLineCellView *>(cell->keywordsTable->viewAtColumn(0, 1));
    QVERIFY(ElidedLabel::shownLines(view->textField).constLast().endsWith(QChar(0x2026)));
    QVERIFY(view->textField->geometry().right() < view->width());
    QVERIFY(view->textField->text().size() <= 1000);
    QCOMPARE(shownRow(cell->keywordsTable, 1).value(1), QStringLiteral("3"));
}

// Scrolling through a long report of these kinds builds a handful of cells
// and reuses them; no row keeps a cell of another kind.
void TestKeywordCells::cellsReusedOverLongReport()
{
    ReportTableFixture fixture(900, 700);
    QJsonArray entries;
    // Entries cycle by index: cloud when i % 3 is 0, consistency when it is 1, and a
    // deprecated-tags row when it is 2.
    for (int i = 0; i < 400; ++i) {
        if (i % 3 == 0)
            entries.append(jsonObject(R"({"type": "seo_keywords_cloud", "keywords": {"k": {"grade": 2}}})"));
        else if (i % 3 == 1)
            entries.append(jsonObject(matrixEntry({{"k" + QByteArray::number(i), QByteArray::number(i)}})));
        else
            entries.append(jsonObject(R"({"type": "document_deprecated", "status": "error", "tags": {"font": 2}})"));
    }
    fixture.showEntries(entries);
    QScrollBar *bar = fixture.table.verticalScrollBar();
    // Scrolls in steps of 150 and then to the maximum, which the loop may not reach exactly.
    for (int value = 0; value <= bar->maximum(); value += 150)
        bar->setValue(value);
    bar->setValue(bar->maximum());
    // The caps bound how many cells of each kind and how many one-line views exist after passing
    // all 400 rows.
    QVERIFY(fixture.table.findChildren<AdvicesKeyConsistencyCell *>().size() <= 8);
    QVERIFY(fixture.table.findChildren<AdvicesKeyCloudCell *>().size() <= 8);
    QVERIFY(fixture.table.findChildren<OneLineCellView *>().size() <= 200);
    // The last keyword table shows its own keyword.
    const int last = 397;
    auto *cell = qobject_cast<AdvicesKeyConsistencyCell *>(fixture.cell(ReportTableFixture::contentColumn, last));
    QVERIFY(cell);
    QCOMPARE(fixture.helper.consistencyDs()->rows().value(1).value(0), QStringLiteral("k%1").arg(last));
}

// The sample report in the real main window, scrolled to the keyword rows
// and then to the deprecated tags, as the window shows them on screen.
void TestKeywordCells::screenshot()
{
    AppHarness harness;
    QVERIFY(harness.showFixtureReport());
    QWidget *window = harness.app().mainWindow();
    QCOMPARE(window->size(), QSize(1280, 800));
    const std::pair<QString, QString> shots[] = {
        {QStringLiteral("seo_keywords_cloud"), QStringLiteral("cells7b")},
        {QStringLiteral("document_deprecated"), QStringLiteral("cells7b_deprecated")}};
    for (const auto &[type, name] : shots) {
        // The row before stays in view, to show how the rows line up.
        QVERIFY(harness.scrollReportTo(type) > 0);
        QVERIFY(AppHarness::saveScreenshot(window, name));
    }
}

// QTEST_MAIN supplies main and runs the slots in order. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestKeywordCells)
#include "tst_keywordcells.moc"
