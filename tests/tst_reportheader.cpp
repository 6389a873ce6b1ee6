/*
 * Drives the main window's report header by passing JSON answers, mostly built with report(), to
 * HostsController::populateContent, then reads back the labels, score image, competitor rows,
 * thumbnail and the entries held by AdvicesManager. Each test builds its own AppHarness, but
 * AdvicesManager::shared() is one object for all of them, so tests that count entries set or fill
 * them first. failureSteps instead runs the whole analysis path against the harness's fake service
 * and checks the order of console lines from the "das ende!!!" marker on. fixtureReport shows a
 * stored report and saves a screenshot of the window.
 */
#include "support/AppHarness.h"

#include "ui_MainWindowForm.h"

#include "app/MainInterface.h"
#include "platform/ImageView.h"
#include "platform/TableView.h"
#include "sites/AdvicesManager.h"
#include "sites/HostsController.h"
#include "ui/MainWindow.h"
#include "ui/ScoreProgressBar.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QTest>

namespace {

// Wraps a data payload in a success envelope. The argument is pasted in unescaped, so it must
// already be JSON text: report("3") gives {"status":"SUCCESS","data":3}.
QString report(const QString &data)
{
    return QStringLiteral(R"({"status":"SUCCESS","data":%1})").arg(data);
}

// Encodes an 8 by 6 image filled with one colour as PNG bytes in memory. The bytes serve both as
// inline base64 thumbnails and as the fake service's reply body.
QByteArray pngBytes(const QColor &colour)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Lists each direct child label of the competitors container as "text@x,y", so one comparison
// checks both text and position. Labels nested deeper are not included.
QStringList competitorTexts(QWidget *container)
{
    QStringList texts;
    for (auto *label : container->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        texts << QStringLiteral("%1@%2,%3").arg(label->text()).arg(label->x()).arg(label->y());
    return texts;
}

// What the header's text fields show, by name.
QMap<QString, QString> headerTexts(Ui::MainWindowForm &f)
{
    // Keyed by objectName, so two snapshots compare field by field whatever order the labels are
    // listed in.
    QMap<QString, QString> texts;
    for (QLabel *field : {f.reportScore, f.reportDomainName, f.reportDate, f.alexaRank, f.domainAuthority,
                          f.linksEquity, f.linksToUrl, f.mobileSpeed, f.desktopSpeed, f.semRanking})
        texts.insert(field->objectName(), field->text());
    return texts;
}

} // namespace

// The report header parser: every field, the score thresholds, what a later
// report shows of an earlier one (nothing), and the failure steps behind the
// analysis steps.
class TstReportHeader : public QObject
{
    Q_OBJECT

private slots:
    void fields();
    void scoreImage_data();
    void scoreImage();
    void laterReportShowsOnlyItsOwnFields();
    void competitors();
    void thumbnail();
    void failureSteps_data();
    void failureSteps();
    void releasedEntriesReadAgain();
    void entriesReadApartAsWhole();
    void fixtureReport();
};

// Feeds one report that holds every header field and checks how each is shown. Domain authority
// gets " /100", the speeds get " / 100", and text fields such as links equity, links to URL and
// the semrush rank pass through unchanged.
void TstReportHeader::fields()
{
    AppHarness harness;
    Ui::MainWindowForm &f = harness.form();
    harness.controller().populateContent(report(QStringLiteral(R"({
        "score": 87.5, "domain": "a.test", "generated_readable": "14 December 2026",
        "alexa": {"rank": "1234"}, "moz_ose": {"domain_authority": 45, "external_link_equity": "1.2K", "links_to_url": "3,400"},
        "mobile_speed": 87, "desktop_speed": 92.5, "semrush": {"rank": "-7", "competitors": []},
        "advices": [{"type": "section", "title": "Overview"}]})")));
    QCOMPARE(f.reportScore->text(), QStringLiteral("87.5"));
    // The expected progress is 87.5 taken through float and then divided by 100, which gives the
    // same 0.875 the indicator should hold.
    QCOMPARE(f.reportScoreIndicator->progress(), double(87.5f) / 100.0);
    QVERIFY(!f.reportScoreIndicator->isHidden());
    QCOMPARE(f.reportDomainName->text(), QStringLiteral("a.test"));
    QCOMPARE(f.reportDate->text(), QStringLiteral("14 December 2026"));
    QCOMPARE(f.alexaRank->text(), QStringLiteral("1234"));
    QCOMPARE(f.domainAuthority->text(), QStringLiteral("45 /100"));
    QCOMPARE(f.linksEquity->text(), QStringLiteral("1.2K"));
    QCOMPARE(f.linksToUrl->text(), QStringLiteral("3,400"));
    QCOMPARE(f.mobileSpeed->text(), QStringLiteral("87 / 100"));
    QCOMPARE(f.desktopSpeed->text(), QStringLiteral("92.5 / 100"));
    QCOMPARE(f.semRanking->text(), QStringLiteral("-7"));
    // One advice entry gives one table row. The shared manager holds what the last populateContent
    // parsed.
    QCOMPARE(AdvicesManager::shared().entries().size(), 1);
    QCOMPARE(f.advicesTable->numberOfRows(), 1);
    // 87.5 lies at or above the 80 threshold that scoreImage checks, so the good image is chosen.
    QCOMPARE(f.reportScoreImage->image().name(), QStringLiteral("score_good"));
    // Service texts are never read as markup.
    harness.controller().populateContent(report(QStringLiteral(R"({"domain": "<b>x</b>", "advices": []})")));
    QCOMPARE(f.reportDomainName->textFormat(), Qt::PlainText);
}

// The rows straddle the thresholds. 80 is good, 50 up to 79.9 is medium and 49 is bad. A missing
// score and a score given as a JSON string both fall to the bad image.
void TstReportHeader::scoreImage_data()
{
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("image");
    QTest::newRow("80") << "80" << "score_good";
    QTest::newRow("79.9") << "79.9" << "score_medium";
    QTest::newRow("50") << "50" << "score_medium";
    QTest::newRow("49") << "49" << "score_bad";
    QTest::newRow("missing") << "" << "score_bad";
    QTest::newRow("a text") << "\"90\"" << "score_bad";
}

void TstReportHeader::scoreImage()
{
    QFETCH(QString, score);
    QFETCH(QString, image);
    AppHarness harness;
    // The label is preset so the test can tell whether the report wrote to it. A rejected score
    // must leave "previous" in place.
    harness.form().reportScore->setText(QStringLiteral("previous"));
    // An empty row leaves the key out entirely. Otherwise the raw text is pasted in, so the row
    // "\"90\"" becomes the JSON string "90", not a number.
    const QString key = score.isEmpty() ? QString() : QStringLiteral(R"("score": %1,)").arg(score);
    harness.controller().populateContent(report(QStringLiteral(R"({%1 "advices": []})").arg(key)));
    QCOMPARE(harness.form().reportScoreImage->image().name(), image);
    // Missing and string scores leave the label alone, while numeric scores show exactly the text
    // given; for example 79.9 shows as "79.9".
    if (score.isEmpty() || score.startsWith(QLatin1Char('"')))
        QCOMPARE(harness.form().reportScore->text(), QStringLiteral("previous"));
    else
        QCOMPARE(harness.form().reportScore->text(), score);
}

// A later report shows only what it carries: every field it lacks, or holds
// a bad value for, shows what it showed before any report.
void TstReportHeader::laterReportShowsOnlyItsOwnFields()
{
    AppHarness harness;
    Ui::MainWindowForm &f = harness.form();
    HostsController &c = harness.controller();
    // Snapshot of the labels as the new window shows them, taken before any report arrives.
    const QMap<QString, QString> beforeAnyReport = headerTexts(f);
    // The first report fills every header field with a value that differs from the initial text.
    // It also carries an inline red thumbnail and one competitor.
    c.populateContent(report(QStringLiteral(R"({"score": 60, "domain": "a.test",
        "generated_readable": "January 1, 2001", "thumb_desktop": "%1", "alexa": {"rank": "10"},
        "moz_ose": {"domain_authority": 77, "external_link_equity": "1.2K", "links_to_url": "3,400"},
        "mobile_speed": 13, "desktop_speed": 27,
        "semrush": {"rank": "5", "competitors": [{"domain": "c.test", "rank": 3}]}, "advices": [{"type": "x"}]})")
                             .arg(QString::fromLatin1(pngBytes(Qt::red).toBase64()))));
    // Every header field must have changed. The key is the failure message, so the field that
    // stayed unchanged is named.
    for (auto it = beforeAnyReport.begin(); it != beforeAnyReport.end(); ++it)
        QVERIFY2(headerTexts(f).value(it.key()) != it.value(), qPrintable(it.key()));
    // One competitor makes two labels, its domain and its rank.
    QCOMPARE(competitorTexts(f.semCompetitorsView).size(), 2);

    // The second report gives a number for domain, a rank with trailing letters, an array for
    // moz_ose and a string for semrush. All of them are rejected, and the fields return to their
    // initial text, not to the first report's values.
    c.populateContent(report(QStringLiteral(
        R"({"domain": 12, "alexa": {"rank": "12abc"}, "moz_ose": [], "semrush": "5", "advices": []})")));
    QCOMPARE(headerTexts(f), beforeAnyReport);
    QCOMPARE(competitorTexts(f.semCompetitorsView), QStringList());
    // The second report has no score, so the indicator goes to zero instead of keeping the 0.6
    // from the score of 60.
    QCOMPARE(f.reportScoreIndicator->progress(), 0.0);
    // The thumbnail goes back to the resource image named "plaeholder".
    QCOMPARE(f.reportSiteThumbnail->image().name(), QStringLiteral("plaeholder"));

    // An answer that stops before the advice list leaves list and table.
    c.populateContent(report(QStringLiteral(R"({"advices": [{"type": "a"}, {"type": "b"}]})")));
    // A success envelope without data and a non-JSON answer both stop before the advice list. The
    // two entries from the line above therefore remain.
    c.populateContent(QStringLiteral(R"({"status":"SUCCESS"})"));
    c.populateContent(QStringLiteral("not json"));
    QCOMPARE(AdvicesManager::shared().entries().size(), 2);
    QCOMPARE(f.advicesTable->numberOfRows(), 2);
}

// Five competitor objects are given, but only those with a text domain and a numeric rank make
// rows. The string rank "1" and the element without a domain are dropped, leaving three rows.
void TstReportHeader::competitors()
{
    AppHarness harness;
    QWidget *view = harness.form().semCompetitorsView;
    harness.controller().populateContent(report(QStringLiteral(R"({"semrush": {"competitors": [
        {"domain": "a.test", "rank": 12}, {"domain": "nope.test", "rank": "1"}, {"rank": 4},
        {"domain": "b.test", "rank": 7.9}, {"domain": "c.test", "rank": 1}]}, "advices": []})")));
    // Rows lie at 58, 40 and 22 from the container's bottom edge; invalid
    // elements take no row position.
    const int h = view->height();
    // Turns a distance from the container's bottom edge into a label's top y, with labels 17 high.
    // With h = 100, the first row's top is 100 - 58 - 17 = 25.
    auto top = [h](int bottomY) { return h - bottomY - 17; };
    // Each row is a bullet-prefixed domain label at x = -2 and a rank label at x = 156. The rank
    // 7.9 shows as 7, so the fraction is cut off, not rounded.
    QCOMPARE(competitorTexts(view),
             (QStringList{QStringLiteral("\u2022 a.test:@-2,%1").arg(top(58)), QStringLiteral("12@156,%1").arg(top(58)),
                          QStringLiteral("\u2022 b.test:@-2,%1").arg(top(40)), QStringLiteral("7@156,%1").arg(top(40)),
                          QStringLiteral("\u2022 c.test:@-2,%1").arg(top(22)), QStringLiteral("1@156,%1").arg(top(22))}));
    // Domain labels, the ones at negative x, are 154 wide; rank labels are 166 wide. All labels
    // are 17 high.
    for (auto *label : view->findChildren<QLabel *>())
        QCOMPARE(label->size(), QSize(label->x() < 0 ? 154 : 166, 17));

    // A huge rank shows its whole digits; an array that is not made wholly
    // of objects gives no rows.
    harness.controller().populateContent(report(QStringLiteral(
        R"({"semrush": {"competitors": [{"domain": "big.test", "rank": 1e20}]}, "advices": []})")));
    // Element 1 is the rank label of the first row. A value far past the 32-bit integer range
    // still shows all 21 digits.
    QCOMPARE(competitorTexts(view).value(1), QStringLiteral("100000000000000000000@156,%1").arg(top(58)));
    // A single string among the objects makes the whole array invalid. No rows show, not even for
    // the valid first element.
    harness.controller().populateContent(report(QStringLiteral(
        R"({"semrush": {"competitors": [{"domain": "a.test", "rank": 1}, "b.test"]}, "advices": []})")));
    QCOMPARE(competitorTexts(view), QStringList());
}

// The thumbnail comes from the inline thumb_desktop data when that is present. When it is empty,
// the image at the thumbnail address is fetched from the fake service.
void TstReportHeader::thumbnail()
{
    AppHarness harness;
    platform::ImageView *thumb = harness.form().reportSiteThumbnail;
    const QByteArray red = pngBytes(Qt::red);
    QByteArray slowBody;
    // Each request gets status 200 with the red PNG. Only a request for /slow.png is marked to
    // hang.
    harness.service().setHandler([&](const FakeService::Request &request) {
        FakeService::Reply reply{200, red, "image/png"};
        reply.hang = request.path == "/slow.png";
        return reply;
    });
    const QString address = harness.service().baseUrl().toString() + QStringLiteral("/thumb.png");

    // An empty inline image: the placeholder at once, the picture later.
    harness.controller().populateContent(
        report(QStringLiteral(R"({"thumb_desktop": "", "thumbnail": "%1", "advices": []})").arg(address)));
    // Right after populateContent the placeholder shows, because the fetch has not come back yet.
    QCOMPARE(thumb->image().name(), QStringLiteral("plaeholder"));
    // A fetched picture has no resource name. An empty name on a non-null image therefore means
    // the download has replaced the placeholder.
    QTRY_VERIFY(thumb->image().name().isEmpty() && !thumb->image().isNull());

    // Inline base64 with line breaks decodes, and "thumbnail" is not fetched.
    harness.service().clearRequests();
    QString base64 = QString::fromLatin1(pngBytes(Qt::blue).toBase64());
    // Inserts the two characters backslash and n, which JSON reads as a newline inside the string.
    // The decoder must therefore skip line breaks in the base64.
    base64.insert(10, QStringLiteral("\\n"));
    harness.controller().populateContent(
        report(QStringLiteral(R"({"thumb_desktop": "%1", "thumbnail": "%2", "advices": []})").arg(base64, address)));
    QVERIFY(!thumb->image().isNull());
    QVERIFY(thumb->image().name().isEmpty());
    // The wait gives any fetch time to be recorded before the request count is checked.
    QTest::qWait(100);
    QCOMPARE(harness.service().requests().size(), 0);

    // Only web addresses are fetched: a file address leaves the placeholder.
    harness.controller().populateContent(report(QStringLiteral("{\"thumbnail\": \"file:///etc/hostname\", \"advices\": []}")));
    // The wait gives a fetch time to complete. The name must still be the placeholder's
    // afterwards.
    QTest::qWait(200);
    QCOMPARE(thumb->image().name(), QStringLiteral("plaeholder"));
}

// Each row gives the answer the fake service sends, the expected sequence of the marker and pd
// lines from the marker on, the alert text, and optionally a fragment that some console line must
// contain.
void TstReportHeader::failureSteps_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("tail");
    QTest::addColumn<QString>("alert");
    QTest::addColumn<QString>("logged"); // a text some console line holds
    const QString readError = QStringLiteral("Unable to read site data.\nPlease contact us for more details.");
    const QString failed = QStringLiteral("The analysis failed.\n\nPlease contact us for more details.");
    const QStringList end{"das ende!!!"};
    // Success answers without usable data show the read-error alert and log pd1 and pd2 after the
    // marker. Advices given as an object log pd3 and pd4 instead.
    QTest::newRow("empty data") << report(QStringLiteral("{}")) << QStringList{"das ende!!!", "pd1", "pd2"}
                                << readError << QString();
    QTest::newRow("data a number") << report(QStringLiteral("3")) << QStringList{"das ende!!!", "pd1", "pd2"}
                                   << readError << QString();
    QTest::newRow("SUCCESS without data") << QStringLiteral(R"({"status":"SUCCESS"})")
                                          << QStringList{"das ende!!!", "pd1", "pd2"} << readError << QString();
    QTest::newRow("advices an object") << report(QStringLiteral(R"({"score": 10, "advices": {}})"))
                                       << QStringList{"das ende!!!", "pd3", "pd4"} << readError << QString();
    // Answers that are not a success envelope, or not JSON at all, show the failed alert and log
    // no pd line after the marker.
    QTest::newRow("status ERROR") << QStringLiteral(R"({"status":"ERROR"})") << end << failed << QString();
    QTest::newRow("no status") << QStringLiteral(R"({"data":{}})") << end << failed << QString();
    QTest::newRow("not JSON") << QStringLiteral("<html>busy</html>") << end << failed << QString();
    // The advice entries are read apart from the rest: an answer broken in
    // one of them, or between them, is still no JSON; an error answer is
    // logged whole.
    QTest::newRow("not JSON in an advice")
        << report(QStringLiteral(R"({"advices": [{"type": "a"}, {"type": tru}]})")) << end << failed
        << "Error while reading ";
    QTest::newRow("not JSON between advices")
        << report(QStringLiteral(R"({"advices": [{"type": "a"} {"type": "b"}]})")) << end << failed
        << "Error while reading ";
    // 1e999 is beyond double range. The row expects it to count as unreadable, just like broken
    // syntax.
    QTest::newRow("number out of range in an advice")
        << report(QStringLiteral(R"({"advices": [{"type": "a", "n": 1e999}]})")) << end << failed
        << "Error while reading ";
    QTest::newRow("status ERROR with advices")
        << QStringLiteral(R"({"status":"ERROR","data":{"advices":[{"type":"kept in the log"}]}})") << end << failed
        << "kept in the log";
}

// Problems found while parsing are queued behind every step of the road; the
// site has no stored report, so the no-data box shows, with one alert.
void TstReportHeader::failureSteps()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, tail);
    QFETCH(QString, alert);
    QFETCH(QString, logged);
    AppHarness harness;
    // Every request gets this answer with status 200, so the failure comes from the content and
    // not from the transport.
    harness.service().answerAll(200, answer.toUtf8());
    // Seeds one entry so the last check can confirm that no failing answer replaced the advice
    // list.
    AdvicesManager::shared().setEntries(QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("x")}}});
    // Adding the site and selecting its row starts the analysis. The wait fails the test if the
    // analysis never ends.
    harness.addSite(QStringLiteral("a.test"));
    harness.selectRow(0);
    QVERIFY(harness.waitForAnalysisEnd());
    const QStringList console = harness.console();
    const int end = int(console.indexOf(QStringLiteral("das ende!!!")));
    QStringList after;
    // Only the marker and the pd lines from the first marker on are kept, so other console output
    // does not disturb the order check.
    for (const QString &line : console.mid(end)) {
        if (line == QLatin1String("das ende!!!") || line.startsWith(QLatin1String("pd")))
            after << line;
    }
    QCOMPARE(after, tail);
    if (!logged.isEmpty()) {
        QVERIFY2(std::any_of(console.begin(), console.end(), [&](const QString &line) { return line.contains(logged); }),
                 qPrintable(logged));
    }
    QMessageBox *box = nullptr;
    // The alert appears after the analysis ends, so the test polls for it.
    QTRY_VERIFY((box = AppHarness::visibleMessageBox()) != nullptr);
    QCOMPARE(box->text(), alert);
    // Dismissing the alert with its first button lets the no-data box show, because the site has
    // no stored report.
    box->buttons().constFirst()->click();
    QTRY_VERIFY(!harness.form().noDataBox->isHidden());
    // No report was shown, so the score indicator stays hidden.
    QVERIFY(harness.form().reportScoreIndicator->isHidden());
    // No answer without a report touches the advice list.
    QCOMPARE(AdvicesManager::shared().entries().size(), 1);
}

// Reading the next stored report lets go of the parsed entries on screen;
// whoever asks for them before they are replaced still gets the same list,
// read again from the answer they came from.
void TstReportHeader::releasedEntriesReadAgain()
{
    AppHarness harness;
    // A non-ASCII title and a fractional number make the re-read list prove it reproduces both
    // exactly.
    harness.controller().populateContent(report(QStringLiteral(
        R"({"advices": [{"type": "meta", "title": "été"}, {"type": "headings", "n": 2.5}]})")));
    const QJsonArray shown = AdvicesManager::shared().entries();
    QCOMPARE(shown.size(), 2);
    // releaseParsed drops the parsed list. entries() then reads it again from the answer it came
    // from, and the result must equal the copy taken before.
    AdvicesManager::shared().releaseParsed();
    QCOMPARE(AdvicesManager::shared().entries(), shown);

    // Entries given without an answer are kept as they are.
    const QJsonArray given{QJsonObject{{QStringLiteral("type"), QStringLiteral("x")}}};
    // Entries given through setEntries have no answer behind them, so releaseParsed must keep the
    // list as it is.
    AdvicesManager::shared().setEntries(given);
    AdvicesManager::shared().releaseParsed();
    QCOMPARE(AdvicesManager::shared().entries(), given);
}

// The entries read one by one from the answer's bytes are those of the
// whole answer, in order.
void TstReportHeader::entriesReadApartAsWhole()
{
    AppHarness harness;
    QFile file(QStringLiteral(VANTREL_FIXTURES "/report_full.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray answer = file.readAll();
    // The reference list is parsed in one piece by QJsonDocument from the same bytes. This is
    // independent of the entry-by-entry reading populateContent does.
    const QJsonArray whole =
        QJsonDocument::fromJson(answer).object().value("data").toObject().value("advices").toArray();
    // More than ten entries make the order comparison meaningful.
    QVERIFY(whole.size() > 10);
    harness.controller().populateContent(QString::fromUtf8(answer));
    const AdvicesManager &advices = AdvicesManager::shared();
    QCOMPARE(advices.count(), whole.size());
    // Reading from the last row down checks that entry() gives the right element without rows
    // being read in order.
    for (int row = whole.size() - 1; row >= 0; --row)
        QCOMPARE(advices.entry(row), whole.at(row));
    // Row -1 and row count() are both out of range, and each gives an undefined value.
    QVERIFY(advices.entry(-1).isUndefined());
    QVERIFY(advices.entry(advices.count()).isUndefined());
    QCOMPARE(harness.form().advicesTable->numberOfRows(), whole.size());
}

// The report kept with the tests exercises every header field and every
// text cell; the window is grabbed for a look.
void TstReportHeader::fixtureReport()
{
    AppHarness harness;
    // The window is shown at 1320 by 900 with two sites listed.
    QVERIFY(harness.showFixtureReport(QSize(1320, 900),
                                      {QStringLiteral("blog.example.test"), QStringLiteral("shop.example.test")}));
    // The thumbnail can arrive later than the rest of the report, so the test polls until it is
    // non-null.
    QTRY_VERIFY(!harness.form().reportSiteThumbnail->image().isNull());
    QVERIFY(harness.form().noDataBox->isHidden());
    QVERIFY(harness.form().advicesTable->numberOfRows() > 10);
    QVERIFY(AppHarness::saveScreenshot(harness.app().mainWindow(), QStringLiteral("main_window_report")));
}

QTEST_MAIN(TstReportHeader)
#include "tst_reportheader.moc"
