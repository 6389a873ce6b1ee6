/*
 * Tests the PageSpeed cell of the advices report. It covers the row height the helper derives from
 * insight counts, how one platform's results become insight rows, and how screenshot text decodes
 * to bytes. It also covers how filling a new or reused cell sets previews, tabs and the two
 * per-platform data sources. The anonymous-namespace helpers build entries shaped like the
 * service's, with PNG screenshots as URL-safe base64 split into lines. Most tests show entries
 * through ReportTableFixture and take the cell from its content column. Because the data sources
 * are shared between cells, the order in which entries are filled decides what every cell shows.
 */
#include "ui_MainWindowForm.h"

#include "app/MainInterface.h"
#include "platform/Console.h"
#include "platform/Sheet.h"
#include "platform/ImageView.h"
#include "platform/TableView.h"
#include "report/AdvicesPageSpeedCell.h"
#include "report/LinksScrollView.h"
#include "report/MobileInsightsTableHelper.h"
#include "report/AdvicesTableHelper.h"
#include "report/InsightsEntryCell.h"
#include "support/AppHarness.h"
#include "support/ReportTableFixture.h"
#include "ui/MainWindow.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>
#include <cfloat>

namespace {

// n rules named prefix1, prefix2, ... with summaries "about prefix1", ...
QJsonArray rules(const QString &prefix, int n)
{
    // With n of 0 the array stays empty; rules("fix", 2) gives {name "fix1", summary "about fix1"}
    // and {name "fix2", summary "about fix2"}.
    QJsonArray list;
    for (int i = 1; i <= n; ++i) {
        const QString name = prefix + QString::number(i);
        list.append(QJsonObject{{"name", name}, {"summary", "about " + name}});
    }
    return list;
}

// The rows describe() is expected to give for rules(prefix, n): an entry whose title is the name,
// text the summary, no icon and no URL blocks, e.g. ruleRows("ok", 1) is "entry|ok1|about ok1||0".
QStringList ruleRows(const QString &prefix, int n)
{
    QStringList rows;
    for (int i = 1; i <= n; ++i)
        rows << QStringLiteral("entry|%1%2|about %1%2||0").arg(prefix).arg(i);
    return rows;
}

// type|title|text|icon|number of URL blocks, each row followed by its URL
// blocks described the same way, indented
QStringList describe(const QList<mobileInsightsEntry::Ptr> &rows, const QString &indent = QString())
{
    QStringList lines;
    // Recursive: a row's URL blocks follow it directly, two spaces deeper, so nesting shows in the
    // indent alone.
    for (const auto &row : rows) {
        lines << indent + QStringList{row->type, row->title, row->text, row->icon,
                                      QString::number(row->urlBlocks.size())}
                              .join(QLatin1Char('|'));
        lines << describe(row->urlBlocks, indent + QStringLiteral("  "));
    }
    return lines;
}

// A solid image of the given size saved as PNG in memory; tests check the preview's naturalSize
// against this size.
QByteArray png(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The URL-safe alphabet, broken into lines, as the service sends it.
QString urlSafeLines(const QByteArray &bytes)
{
    // The URL-safe alphabet writes "-" and "_" where the standard one writes "+" and "/"; the
    // padding is kept.
    const QString text = QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding));
    QStringList lines;
    // Chunks of 60 characters with a shorter last one, e.g. 188 characters give lines of 60, 60,
    // 60 and 8.
    for (int at = 0; at < text.size(); at += 60)
        lines << text.mid(at, 60);
    return lines.join(QLatin1Char('\n'));
}

// One platform's results: a screenshot, a speed score and speed groups under details; no usability
// score, which callers insert where they need it.
QJsonObject platformResults(const QSize &shot, double speed, const QJsonObject &speedGroups)
{
    return QJsonObject{{"screenshot", QJsonObject{{"data", urlSafeLines(png(shot))}}},
                       {"speed", speed},
                       {"details", QJsonObject{{"speed", speedGroups}}}};
}

QJsonObject pageSpeedEntry(const QJsonObject &results)
{
    return QJsonObject{{"type", "pagespeed_insights"}, {"title", "PageSpeed"}, {"pagespeed_insights", results}};
}

// An entry whose results may be anything, or missing (undefined).
QJsonObject pageSpeedEntryWith(const QJsonValue &results)
{
    // Starting from an entry with empty results and then removing or replacing them lets an
    // undefined value mean that the key is absent altogether.
    QJsonObject entry = pageSpeedEntry(QJsonObject());
    if (results.isUndefined())
        entry.remove("pagespeed_insights");
    else
        entry.insert("pagespeed_insights", results);
    return entry;
}

} // namespace

// QtTest class: each private slot runs as a test, and a slot ending in _data supplies the rows for
// the slot of the same name without that suffix.
class TestPageSpeedCell : public QObject
{
    Q_OBJECT

  private slots:
    void height_data();
    void height();
    void insightRows_data();
    void insightRows();
    void screenshotBytes_data();
    void screenshotBytes();
    void fillShowsBothPlatforms();
    void platformTheResultsLackShowsNothing_data();
    void platformTheResultsLackShowsNothing();
    void twoEntriesShowTheLatestRows();
    void laterEntryOfTheReportKeepsWhatItLacks_data();
    void laterEntryOfTheReportKeepsWhatItLacks();
    void screenshotThatDoesNotDecode_data();
    void screenshotThatDoesNotDecode();
    void valueNotAnObject();
    void tabButtonsFollowTheTab();
    void wheelOverInsightsScrollsReport();
    void fixtureReportInMainWindow();

  private:
    AdvicesPageSpeedCell *showCell(ReportTableFixture &fixture, const QJsonObject &entry);
};

// Shows a report of the single entry and returns the cell in its content column at row 0, or null
// if that cell is not a PageSpeed cell; callers check for null.
AdvicesPageSpeedCell *TestPageSpeedCell::showCell(ReportTableFixture &fixture, const QJsonObject &entry)
{
    fixture.showEntries(QJsonArray{entry});
    return qobject_cast<AdvicesPageSpeedCell *>(fixture.cell(ReportTableFixture::contentColumn, 0));
}

void TestPageSpeedCell::height_data()
{
    QTest::addColumn<QByteArray>("value"); // the entry's "pagespeed_insights", or nothing
    QTest::addColumn<double>("height");

    // A missing or non-object value, or one with neither platform, keeps the base height of 500.
    QTest::newRow("no value") << QByteArray() << 500.0;
    QTest::newRow("not an object") << QByteArray("[1]") << 500.0;
    QTest::newRow("neither platform") << QByteArray("{}") << 500.0;
    // The expected values fit 500 plus 60 per unit a count exceeds 5: here 500 + (8−5)·60 +
    // (7−5)·60 = 800, and the desktop without counts adds nothing.
    QTest::newRow("8 and 7, desktop without counts")
        << QByteArray(R"({"mobile": {"status": "success", "count_speed_insights": 8, "count_usability_insights": 7},
                          "desktop": {"status": "success"}})")
        << 800.0;
    QTest::newRow("5 adds nothing") << QByteArray(R"({"mobile": {"status": "success", "count_speed_insights": 5}})")
                                    << 500.0;
    QTest::newRow("6 adds 60") << QByteArray(R"({"mobile": {"status": "success", "count_speed_insights": 6}})")
                               << 560.0;
    QTest::newRow("5.9 counts as 5")
        << QByteArray(R"({"mobile": {"status": "success", "count_usability_insights": 5.9}})") << 500.0;
    // The count is taken in single precision: 6.1 is not quite 6.1.
    QTest::newRow("single precision")
        << QByteArray(R"({"mobile": {"status": "success", "count_speed_insights": 6.1}})")
        << 500.0 + (double(6.1f) - 5.0) * 60.0;
    // Counts are used only when status is the text "success"; counts given as text and platforms
    // given as text are ignored as well.
    QTest::newRow("error status ignores counts")
        << QByteArray(R"({"mobile": {"status": "error", "count_speed_insights": 20}})") << 500.0;
    QTest::newRow("status not a text")
        << QByteArray(R"({"mobile": {"status": 1, "count_speed_insights": 20}})") << 500.0;
    QTest::newRow("count as text") << QByteArray(R"({"mobile": {"status": "success", "count_speed_insights": "9"}})")
                                   << 500.0;
    QTest::newRow("platform not an object") << QByteArray(R"({"mobile": "success"})") << 500.0;
    QTest::newRow("only desktop")
        << QByteArray(R"({"desktop": {"status": "success", "count_speed_insights": 7}})") << 620.0;
    // With both platforms only the taller one counts: 9 gives 500 + 4·60 = 740, while the mobile 7
    // alone would give 620.
    QTest::newRow("the taller platform")
        << QByteArray(R"({"mobile": {"status": "success", "count_speed_insights": 7},
                          "desktop": {"status": "success", "count_speed_insights": 9}})")
        << 740.0;
}

void TestPageSpeedCell::height()
{
    QFETCH(QByteArray, value);
    QFETCH(double, height);
    QJsonObject entry{{"type", "pagespeed_insights"}};
    // Wrapping the bytes in brackets lets any JSON value, array or object alike, parse as element
    // 0 of an array document; a null value leaves the key out.
    if (!value.isNull())
        entry.insert("pagespeed_insights", QJsonDocument::fromJson("[" + value + "]").array().at(0));
    ReportTableFixture fixture;
    fixture.showEntries(QJsonArray{entry});
    // The height is asked of the helper for row 0 of the fixture's table, not read from a widget.
    const double actual = fixture.helper.heightOfRow(&fixture.table, 0);
    // Exact: the single-precision term differs from the double one in the last digits.
    QVERIFY2(actual == height, qPrintable(QString::number(actual, 'g', 17)));
}

void TestPageSpeedCell::insightRows_data()
{
    QTest::addColumn<QJsonObject>("results");
    QTest::addColumn<bool>("withUsability");
    QTest::addColumn<QStringList>("rows");

    // Rows read type|title|text|icon|URL block count; "important" becomes "Should Fix" with
    // insight_error and "success" becomes "N Passed Rules" with insight_success, where N is the
    // rule count.
    const QJsonObject example{
        {"speed", 72},
        {"usability", 95},
        {"details", QJsonObject{{"speed", QJsonObject{{"important", rules("fix", 2)}, {"success", rules("ok", 5)}}},
                                {"usability", QJsonObject{{"success", rules("ux", 3)}}}}}};
    // The rows listed one by one add up to 15.
    QTest::newRow("the 14-row example")
        << example << true
        << (QStringList{"super_header|Speed|72||0", "header|Should Fix||insight_error|0"} + ruleRows("fix", 2) +
            QStringList{"header|5 Passed Rules||insight_success|0"} + ruleRows("ok", 5) +
            QStringList{"super_header|User Experience|95||0", "header|3 Passed Rules||insight_success|0"} +
            ruleRows("ux", 3));
    // Without usability the User Experience super header and its groups are left out, as for the
    // desktop table.
    QTest::newRow("desktop shows no usability")
        << example << false
        << (QStringList{"super_header|Speed|72||0", "header|Should Fix||insight_error|0"} + ruleRows("fix", 2) +
            QStringList{"header|5 Passed Rules||insight_success|0"} + ruleRows("ok", 5));

    // QJsonObject keeps its keys sorted, so success would come before warning; the expected
    // warning-first order shows that a fixed group order is used. The empty important group and
    // the unknown group give no rows, and 87.5 is written as is.
    QTest::newRow("groups in fixed order, empty and odd groups skipped")
        << QJsonObject{{"speed", 87.5},
                       {"details", QJsonObject{{"speed", QJsonObject{{"success", rules("ok", 12)},
                                                                     {"warning", rules("w", 1)},
                                                                     {"important", QJsonArray{}},
                                                                     {"unknown", rules("x", 1)}}}}}}
        << true
        << (QStringList{"super_header|Speed|87.5||0", "header|Consider Fixing||insight_warning|0"} +
            ruleRows("w", 1) + QStringList{"header|12 Passed Rules||insight_success|0"} + ruleRows("ok", 12));
    // A score that is not a number drops the super header but not the groups; no usability key
    // means no User Experience row, even with usability on.
    QTest::newRow("speed as text gives no score row")
        << QJsonObject{{"speed", "72"}, {"details", QJsonObject{{"speed", QJsonObject{{"important", rules("f", 1)}}}}}}
        << true << (QStringList{"header|Should Fix||insight_error|0"} + ruleRows("f", 1));
    // A group that is not an array, or an array without objects, gives no header either, so the
    // list is empty.
    QTest::newRow("group not a list of rules")
        << QJsonObject{{"details", QJsonObject{{"speed", QJsonObject{{"important", "many"},
                                                                     {"warning", QJsonArray{1, 2}}}}}}}
        << true << QStringList();
    QTest::newRow("details not an object") << QJsonObject{{"speed", 50}, {"details", "none"}} << true
                                           << QStringList{"super_header|Speed|50||0"};
    // Puts one rule alone in one speed group, with no score, so no super header comes first.
    const auto speedDetails = [](const QString &group, const QJsonObject &rule) {
        return QJsonObject{{"details", QJsonObject{{"speed", QJsonObject{{group, QJsonArray{rule}}}}}}};
    };
    const QJsonArray twoBlocks{
        QJsonObject{{"summary", "Scripts:"}, {"urls", QJsonArray{"https://a/1.js", "https://a/2.js"}}},
        QJsonObject{{"summary", "Styles:"}, {"urls", QJsonArray{"https://a/s.css"}}}};
    // Each block becomes an indented url_block row titled "• " plus its summary, with its URLs
    // joined by newlines as text; the entry counts 2 blocks.
    QTest::newRow("URL blocks, one line per URL")
        << speedDetails("important", {{"name", "Minify"}, {"summary", "Save 3KiB"}, {"url_blocks", twoBlocks}})
        << true
        << QStringList{"header|Should Fix||insight_error|0", "entry|Minify|Save 3KiB||2",
                       "  url_block|• Scripts:|https://a/1.js\nhttps://a/2.js||0",
                       "  url_block|• Styles:|https://a/s.css||0"};
    // A url_blocks value that is not an array gives zero blocks, and the rule is still listed.
    QTest::newRow("url_blocks not a list of objects")
        << speedDetails("warning", {{"name", "n"}, {"summary", "s"}, {"url_blocks", "none"}}) << true
        << QStringList{"header|Consider Fixing||insight_warning|0", "entry|n|s||0"};
    // A rule object with neither name nor summary still gives an entry row, with empty title and
    // text.
    QTest::newRow("rule without texts")
        << QJsonObject{{"details", QJsonObject{{"speed", QJsonObject{{"success", QJsonArray{QJsonObject{}}}}}}}}
        << true << QStringList{"header|1 Passed Rules||insight_success|0", "entry||||0"};
}

void TestPageSpeedCell::insightRows()
{
    QFETCH(QJsonObject, results);
    QFETCH(bool, withUsability);
    QFETCH(QStringList, rows);
    // insightRows is static, so it is tested without any cell or table.
    QCOMPARE(describe(AdvicesPageSpeedCell::insightRows(results, withUsability)), rows);
}

void TestPageSpeedCell::screenshotBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes"); // null: does not decode; empty: decodes to no bytes

    // Bytes whose standard encoding holds both "+" and "/".
    const QByteArray binary = QByteArray::fromHex("fbff3e7fbfe0fa");
    // Guards the first two rows: they only test the alphabet swap if the standard encoding really
    // holds both characters.
    QVERIFY(binary.toBase64().contains('+') && binary.toBase64().contains('/'));
    // 140 bytes encode to 188 characters with one "=", split over four lines by urlSafeLines.
    QTest::newRow("URL-safe with line breaks") << urlSafeLines(binary.repeated(20)) << binary.repeated(20);
    QTest::newRow("standard alphabet") << QString::fromLatin1(binary.toBase64()) << binary;
    // Only the carriage return, line feed, space, tab and "*" are dropped; what is left must
    // decode to the expected text.
    QTest::newRow("stray characters skipped") << QStringLiteral("aGVs*bG8g\r\nd2 9y\tbGQ=") << QByteArray("hello world");
    // A lone trailing character holds only 6 bits, too few for a byte, so no value is expected.
    QTest::newRow("one character left over") << QStringLiteral("aGVsbG8g=x") << QByteArray();
    // Here the result is an empty but non-null array, unlike the null array that means "does not
    // decode".
    QTest::newRow("nothing in the alphabet") << QStringLiteral("*** !") << QByteArray("");
    QTest::newRow("empty") << QString() << QByteArray("");
}

void TestPageSpeedCell::screenshotBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    const std::optional<QByteArray> decoded = AdvicesPageSpeedCell::screenshotBytes(text);
    // A null expected array must match an empty optional, so failure and an empty decode stay
    // distinct.
    QCOMPARE(decoded.has_value(), !bytes.isNull());
    if (decoded)
        QCOMPARE(*decoded, bytes);
}

void TestPageSpeedCell::fillShowsBothPlatforms()
{
    // Mobile gets 11 rows: Speed, Should Fix with 2 rules, 5 Passed Rules with 5, and the User
    // Experience header, as usability is 95 but has no groups. Desktop gets 3: Speed, Consider
    // Fixing and 1 rule.
    ReportTableFixture fixture(1000, 900);
    const QJsonObject speed{{"important", rules("fix", 2)}, {"success", rules("ok", 5)}};
    QJsonObject mobile = platformResults(QSize(90, 160), 72, speed);
    mobile.insert("usability", 95);
    QJsonObject desktop = platformResults(QSize(160, 100), 91, QJsonObject{{"warning", rules("w", 1)}});
    desktop.insert("usability", 80); // not shown for the desktop
    AdvicesPageSpeedCell *cell = showCell(fixture, pageSpeedEntry({{"mobile", mobile}, {"desktop", desktop}}));
    QVERIFY(cell);

    QCOMPARE(cell->mobilePreview->image().naturalSize(), QSize(90, 160));
    QCOMPARE(cell->desktopPreview->image().naturalSize(), QSize(160, 100));
    // Each table is bound to the helper's data source for its platform, not to one of its own.
    QCOMPARE(cell->mobileInsightsTable->dataSource(), fixture.helper.pageSpeedInsightsMobileDs());
    QCOMPARE(cell->desktopInsightsTable->dataSource(), fixture.helper.pageSpeedInsightsDesktopDs());
    QCOMPARE(cell->mobileInsightsTable->numberOfRows(), 11);
    QCOMPARE(cell->desktopInsightsTable->numberOfRows(), 3);
    // The cell starts on the Mobile tab, with the Mobile button checked and the Desktop one not.
    QCOMPARE(cell->speedTabs->count(), 2);
    QCOMPARE(cell->speedTabs->tabText(0), QStringLiteral("Mobile"));
    QCOMPARE(cell->speedTabs->tabText(1), QStringLiteral("Desktop"));
    QCOMPARE(cell->speedTabs->currentIndex(), 0);
    QVERIFY(cell->tabSelectMobile->isChecked());
    QVERIFY(!cell->tabSelectDesktop->isChecked());
    // The rows in view are real cells of their kinds.
    QTRY_VERIFY(cell->mobileInsightsTable->viewAtColumn(0, 1));
    auto *header = qobject_cast<platform::TableCellView *>(cell->mobileInsightsTable->viewAtColumn(0, 1));
    QCOMPARE(header->identifier(), QStringLiteral("header"));
}

// A platform the value lacks keeps the rows of its table (its data
// source's); its preview shows the form's, none, in a new or reused cell.
void TestPageSpeedCell::platformTheResultsLackShowsNothing_data()
{
    // The first fill gives mobile 5 rows (Speed, Should Fix, 3 rules) and desktop 4 rows (Speed,
    // Consider Fixing, 2 rules). Each row here gives the counts after a second report; a platform
    // that is present gets its own rows.
    QTest::addColumn<QJsonValue>("results"); // undefined: the entry has none
    QTest::addColumn<int>("mobileRows");
    QTest::addColumn<int>("desktopRows");
    const QJsonObject desktop = platformResults(QSize(160, 100), 91, QJsonObject{{"warning", rules("w", 1)}});
    const QJsonObject mobile = platformResults(QSize(90, 160), 60, QJsonObject{{"important", rules("f", 3)}});
    QTest::newRow("only desktop") << QJsonValue(QJsonObject{{"desktop", desktop}}) << 0 << 3;
    QTest::newRow("only mobile") << QJsonValue(QJsonObject{{"mobile", mobile}}) << 5 << 0;
    // A mobile value that is not an object counts as missing, so mobile drops to 0 while desktop
    // shows its 3 rows.
    QTest::newRow("mobile not an object") << QJsonValue(QJsonObject{{"mobile", "unavailable"}, {"desktop", desktop}})
                                          << 0 << 3;
    QTest::newRow("neither platform") << QJsonValue(QJsonObject()) << 0 << 0;
    QTest::newRow("results not an object") << QJsonValue(QJsonArray{1}) << 0 << 0;
    QTest::newRow("no results") << QJsonValue(QJsonValue::Undefined) << 0 << 0;
}

// The data sources are shared and the cell reused: a platform the results
// lack shows no rows and no preview, never the earlier report's.
void TestPageSpeedCell::platformTheResultsLackShowsNothing()
{
    QFETCH(QJsonValue, results);
    QFETCH(int, mobileRows);
    QFETCH(int, desktopRows);
    ReportTableFixture fixture(1000, 900);
    const QJsonObject both{{"mobile", platformResults(QSize(90, 160), 13, QJsonObject{{"important", rules("a", 3)}})},
                           {"desktop", platformResults(QSize(160, 100), 27, QJsonObject{{"warning", rules("b", 2)}})}};
    AdvicesPageSpeedCell *cell = showCell(fixture, pageSpeedEntry(both));
    QVERIFY(cell);
    QCOMPARE(cell->mobileInsightsTable->numberOfRows(), 5);
    QCOMPARE(cell->desktopInsightsTable->numberOfRows(), 4);

    // The second report reuses the same cell object, so any stale rows or previews would show.
    QCOMPARE(showCell(fixture, pageSpeedEntryWith(results)), cell); // reused
    QCOMPARE(fixture.helper.pageSpeedInsightsMobileDs()->rows().size(), mobileRows);
    QCOMPARE(fixture.helper.pageSpeedInsightsDesktopDs()->rows().size(), desktopRows);
    QCOMPARE(cell->mobileInsightsTable->numberOfRows(), mobileRows);
    QCOMPARE(cell->desktopInsightsTable->numberOfRows(), desktopRows);
    // Every platform present here has rows, so a null preview goes with exactly zero rows.
    QCOMPARE(cell->mobilePreview->image().isNull(), mobileRows == 0);
    QCOMPARE(cell->desktopPreview->image().isNull(), desktopRows == 0);
}

// One data source per platform serves every PageSpeed cell: both cells of a
// report show the rows of the cell filled last, at the height of those rows.
void TestPageSpeedCell::twoEntriesShowTheLatestRows()
{
    ReportTableFixture fixture(1000, 2000);
    // entry(4) gives 6 mobile rows (Speed, Should Fix, 4 rules), and entry(1) gives 3.
    const auto entry = [](int fixes) {
        return pageSpeedEntry({{"mobile", platformResults(QSize(90, 160), 60,
                                                           QJsonObject{{"important", rules("f", fixes)}})}});
    };
    fixture.showEntries(QJsonArray{entry(4), entry(1)});
    auto *first = qobject_cast<AdvicesPageSpeedCell *>(fixture.cell(ReportTableFixture::contentColumn, 0));
    auto *second = qobject_cast<AdvicesPageSpeedCell *>(fixture.cell(ReportTableFixture::contentColumn, 1));
    QVERIFY(first && second && first != second);
    // The second entry is filled last, so both cells show its 3 rows and take the same table
    // height.
    QCOMPARE(second->mobileInsightsTable->numberOfRows(), 3);
    QCOMPARE(first->mobileInsightsTable->numberOfRows(), 3);
    QCOMPARE(first->mobileInsightsTable->minimumHeight(), second->mobileInsightsTable->minimumHeight());
}

void TestPageSpeedCell::laterEntryOfTheReportKeepsWhatItLacks_data()
{
    QTest::addColumn<QJsonValue>("results"); // the later entry's; undefined: it has none
    QTest::addColumn<int>("mobileRows");
    QTest::addColumn<int>("desktopRows");
    // In one report, a later entry replaces only the platforms it holds. Mobile with one rule
    // gives 3 rows; desktop with no groups gives just its Speed row. A mobile that is not an
    // object clears mobile to 0. Otherwise the first entry's 5 and 4 stay, unlike the fresh report
    // of the earlier test, which drops them.
    const QJsonObject mobile = platformResults(QSize(90, 160), 60, QJsonObject{{"important", rules("f", 1)}});
    const QJsonObject desktop = platformResults(QSize(160, 100), 91, {});
    QTest::newRow("mobile only") << QJsonValue(QJsonObject{{"mobile", mobile}}) << 3 << 4;
    QTest::newRow("desktop only") << QJsonValue(QJsonObject{{"desktop", desktop}}) << 5 << 1;
    QTest::newRow("mobile not an object, no desktop") << QJsonValue(QJsonObject{{"mobile", "unavailable"}}) << 0 << 4;
    QTest::newRow("neither platform") << QJsonValue(QJsonObject()) << 5 << 4;
    QTest::newRow("results not an object") << QJsonValue(QJsonArray{1}) << 5 << 4;
    QTest::newRow("no results") << QJsonValue(QJsonValue::Undefined) << 5 << 4;
}

// Within one report, a platform a later entry lacks keeps the rows an
// earlier entry gave, in every cell that shows them, and the earlier cell
// keeps its previews.
void TestPageSpeedCell::laterEntryOfTheReportKeepsWhatItLacks()
{
    QFETCH(QJsonValue, results);
    QFETCH(int, mobileRows);
    QFETCH(int, desktopRows);
    const QJsonObject both{{"mobile", platformResults(QSize(90, 160), 13, QJsonObject{{"important", rules("a", 3)}})},
                           {"desktop", platformResults(QSize(160, 100), 27, QJsonObject{{"warning", rules("b", 2)}})}};
    ReportTableFixture fixture(1000, 2000);
    fixture.showEntries(QJsonArray{pageSpeedEntry(both), pageSpeedEntryWith(results)});
    auto *first = qobject_cast<AdvicesPageSpeedCell *>(fixture.cell(ReportTableFixture::contentColumn, 0));
    auto *second = qobject_cast<AdvicesPageSpeedCell *>(fixture.cell(ReportTableFixture::contentColumn, 1));
    QVERIFY(first && second && first != second);

    // Both tables of the first cell read the shared sources, so they show the later entry's
    // counts; the first cell's previews are never cleared.
    QCOMPARE(fixture.helper.pageSpeedInsightsMobileDs()->rows().size(), mobileRows);
    QCOMPARE(fixture.helper.pageSpeedInsightsDesktopDs()->rows().size(), desktopRows);
    QCOMPARE(first->mobileInsightsTable->numberOfRows(), mobileRows);
    QCOMPARE(first->desktopInsightsTable->numberOfRows(), desktopRows);
    QVERIFY(!first->mobilePreview->image().isNull());
    QVERIFY(!first->desktopPreview->image().isNull());
}

void TestPageSpeedCell::screenshotThatDoesNotDecode_data()
{
    QTest::addColumn<QJsonValue>("screenshot");
    QTest::addColumn<bool>("keeps"); // else the preview is cleared

    // When the data is not a text or does not decode, the earlier preview is kept.
    QTest::newRow("not base64") << QJsonValue(QJsonObject{{"data", "a"}}) << true;
    QTest::newRow("data not a text") << QJsonValue(QJsonObject{{"data", 12}}) << true;
    QTest::newRow("screenshot not an object") << QJsonValue("abcd") << true;
    // When it decodes but the bytes are no image, or there are no bytes, the preview is cleared.
    QTest::newRow("bytes not an image") << QJsonValue(QJsonObject{{"data", "aGVsbG8gd29ybGQ"}}) << false;
    QTest::newRow("no bytes") << QJsonValue(QJsonObject{{"data", ""}}) << false;
    QTest::newRow("nothing in the alphabet") << QJsonValue(QJsonObject{{"data", "*** !"}}) << false;
}

void TestPageSpeedCell::screenshotThatDoesNotDecode()
{
    QFETCH(QJsonValue, screenshot);
    QFETCH(bool, keeps);
    ReportTableFixture fixture;
    AdvicesPageSpeedCell *cell =
        showCell(fixture, pageSpeedEntry({{"mobile", platformResults(QSize(90, 160), 70, {})}}));
    QVERIFY(!cell->mobilePreview->image().isNull());

    // Filled again in place, as the cell on screen.
    QJsonObject mobile{{"speed", 50}};
    mobile.insert("screenshot", screenshot);
    // fill is called directly with the fixture's helper and the shown cell, as when a cell on
    // screen is refilled.
    AdvicesPageSpeedCell::fill(fixture.helper, cell, pageSpeedEntry({{"mobile", mobile}}));
    QCOMPARE(cell->mobilePreview->image().isNull(), !keeps);
    // The rows come from the speed score alone: one Speed row, whatever the screenshot did.
    QCOMPARE(cell->mobileInsightsTable->numberOfRows(), 1); // the rows are filled all the same
}

void TestPageSpeedCell::valueNotAnObject()
{
    QStringList console;
    // Collects console lines in a local list; the observer is removed before the list is compared,
    // as its lambda holds a reference to that list.
    platform::setConsoleObserverForTesting([&console](const QString &line) { console << line; });
    ReportTableFixture fixture;
    AdvicesPageSpeedCell *cell =
        showCell(fixture, pageSpeedEntry({{"mobile", platformResults(QSize(90, 160), 70, {})}}));
    // Moves the tab and hides the buttons first, so the checks below show that the fill resets
    // this state.
    cell->speedTabs->setCurrentIndex(1);
    cell->showTabButtons(false);

    QJsonObject entry = pageSpeedEntry({});
    entry.insert("pagespeed_insights", QJsonArray{1});
    cell = showCell(fixture, entry);
    platform::setConsoleObserverForTesting({});
    // The results that are not an object must log exactly one line, "not ok".
    QCOMPARE(console, QStringList{"not ok"});
    // The bare cell: tabs back on Mobile, the preview as the form has it,
    // the table empty, as the results hold no platform.
    QCOMPARE(cell->speedTabs->currentIndex(), 0);
    QVERIFY(cell->tabSelectMobile->isChecked());
    QVERIFY(!cell->tabSelectDesktop->isChecked());
    QVERIFY(cell->mobilePreview->image().isNull());
    QCOMPARE(cell->mobileInsightsTable->numberOfRows(), 0);
}

void TestPageSpeedCell::tabButtonsFollowTheTab()
{
    ReportTableFixture fixture;
    const QJsonObject entry = pageSpeedEntry({{"mobile", platformResults(QSize(90, 160), 70, {})}});
    AdvicesPageSpeedCell *cell = showCell(fixture, entry);

    // The buttons change only once the main queue runs.
    cell->speedTabs->setCurrentIndex(1);
    QVERIFY(cell->tabSelectMobile->isChecked());
    QTRY_VERIFY(cell->tabSelectDesktop->isChecked());
    QVERIFY(!cell->tabSelectMobile->isChecked());

    // Switching back checks the reverse path; the Desktop button clears once Mobile is checked.
    cell->speedTabs->setCurrentIndex(0);
    QTRY_VERIFY(cell->tabSelectMobile->isChecked());
    QVERIFY(!cell->tabSelectDesktop->isChecked());

    // The buttons show their tab; a fill goes back to Mobile.
    cell->tabSelectDesktop->click();
    QCOMPARE(cell->speedTabs->currentIndex(), 1);
    QTRY_VERIFY(cell->tabSelectDesktop->isChecked());
    cell = showCell(fixture, entry);
    // The fill sets Mobile at once, and the later wait checks that nothing queued by it checks
    // Desktop again.
    QCOMPARE(cell->speedTabs->currentIndex(), 0);
    QVERIFY(cell->tabSelectMobile->isChecked());
    QVERIFY(!cell->tabSelectDesktop->isChecked());
    QTest::qWait(0); // whatever the fill's tab change queued
    QVERIFY(cell->tabSelectMobile->isChecked());
}

// The insight table sits inside the report: the wheel over it scrolls the
// report, not the table.
void TestPageSpeedCell::wheelOverInsightsScrollsReport()
{
    ReportTableFixture fixture(1000, 400);
    const QJsonObject speed{{"important", rules("fix", 2)}, {"success", rules("ok", 12)}};
    const QJsonObject entry = pageSpeedEntry({{"mobile", platformResults(QSize(90, 160), 72, speed)}});
    // Two entries give the report table rows to scroll through; row 0's cell holds 17 mobile rows.
    fixture.showEntries(QJsonArray{entry, entry});
    auto *cell = qobject_cast<AdvicesPageSpeedCell *>(fixture.cell(ReportTableFixture::contentColumn, 0));
    QVERIFY(cell);
    // Wheel events need a real view, so this waits until row 0 of the insight table has one.
    QTRY_VERIFY(cell->mobileInsightsTable->viewAtColumn(0, 0));
    QCOMPARE(fixture.table.verticalScrollBar()->value(), 0);
    turnWheel(cell->mobileInsightsTable->viewAtColumn(0, 0));
    // The report moves, while both the insight table and the mobile speed scroll view stay at 0.
    QVERIFY(fixture.table.verticalScrollBar()->value() > 0);
    QCOMPARE(cell->mobileInsightsTable->verticalScrollBar()->value(), 0);
    QCOMPARE(cell->mobileSpeedScrollView->verticalScrollBar()->value(), 0);
}

// The report kept with the tests, in the real main window at 1280x800,
// scrolled to the PageSpeed row; a rule's details open the details sheet.
void TestPageSpeedCell::fixtureReportInMainWindow()
{
    AppHarness harness;
    QVERIFY(harness.showFixtureReport());
    platform::TableView *report = harness.form().advicesTable;
    // Row index of the first pagespeed_insights entry, or negative if none was found.
    const int row = harness.scrollReportTo(QStringLiteral("pagespeed_insights"), 0);
    QVERIFY(row >= 0);
    QCOMPARE(report->rectOfRow(row).height(), 800); // counts 8 and 7
    AdvicesPageSpeedCell *cell = nullptr;
    // Retried until the report has made the cell view at column 1 of that row.
    QTRY_VERIFY((cell = qobject_cast<AdvicesPageSpeedCell *>(report->viewAtColumn(1, row))) != nullptr);
    // Also 15 rows, as in the insightRows example: two super headers, three group headers and ten
    // rules.
    QCOMPARE(cell->mobileInsightsTable->numberOfRows(), 15);
    QVERIFY(!cell->mobilePreview->image().isNull());
    QVERIFY(!cell->desktopPreview->image().isNull());
    // Screenshots are written out for inspection; each save must succeed for the test to pass.
    QVERIFY(AppHarness::saveScreenshot(harness.app().mainWindow(), QStringLiteral("pagespeed")));
    cell->tabSelectDesktop->click();
    // The desktop table only becomes visible once the tab has switched.
    QTRY_VERIFY(cell->desktopInsightsTable->isVisible());
    QTest::qWait(50); // the shown page's layout
    QVERIFY(AppHarness::saveScreenshot(cell, QStringLiteral("pagespeed_desktop")));
    // Returning to Mobile brings back the table whose rule rows are read next.
    cell->tabSelectMobile->click();

    // The first rule of "Should Fix" has URL blocks.
    auto *rule = qobject_cast<InsightsEntryCell *>(cell->mobileInsightsTable->viewAtColumn(0, 2));
    QVERIFY(rule && rule->detailsButton && rule->detailsButton->isVisible());
    rule->detailsButton->click();
    // The details sheet is found by object name among the main window's children.
    auto *sheet = harness.app().mainWindow()->findChild<QDialog *>(QStringLiteral("InsightsDetailsWindow"));
    QVERIFY(sheet && platform::isSheetShown(sheet));
    QVERIFY(QTest::qWaitForWindowExposed(sheet));
    auto *text = sheet->findChild<QPlainTextEdit *>(QStringLiteral("insightsDetailsText"));
    // The details text uses the url_block form: "• " plus the block summary, then its URLs on the
    // lines that follow.
    QVERIFY(text->toPlainText().startsWith(QStringLiteral("• Remove render-blocking JavaScript:\nhttps://")));
    QVERIFY(AppHarness::saveScreenshot(sheet, QStringLiteral("pagespeed_details")));
    sheet->findChild<QAbstractButton *>(QStringLiteral("closeButton"))->click();
    QVERIFY(!platform::isSheetShown(sheet));
    QVERIFY(sheet->isHidden());
    // Closing hides the sheet and clears its text, so the next rule opens on an empty view.
    QVERIFY(text->toPlainText().isEmpty());
}

// Builds a main that runs the test class; the moc include supplies the meta-object that Q_OBJECT
// needs in a .cpp file.
QTEST_MAIN(TestPageSpeedCell)
#include "tst_pagespeedcell.moc"
