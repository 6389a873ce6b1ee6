/*
 * Drives the application through AppHarness from a site selection to its report, with FakeService
 * standing in for the analysis service. The tests check which requests go out, what is stored,
 * which console steps run and in what order, and which alerts appear. Most tests set the service
 * handler, add a site with or without a stored answer, select its row, and wait for the analysis
 * to end or for a message box. roadLines filters the console down to the analysis steps so that
 * other work's lines do not disturb the comparisons.
 */
#include "support/AppHarness.h"

#include "ui_MainWindowForm.h"

#include "app/MainInterface.h"
#include "platform/NotificationCenter.h"
#include "platform/Sheet.h"
#include "platform/TableCellView.h"
#include "platform/TableView.h"
#include "ui/MainWindow.h"
#include "sites/HostsController.h"
#include "sites/HostsManager.h"
#include "sites/ProgressManager.h"
#include "sites/ProgressPanel.h"
#include "sites/Utils.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QThread>
#include <memory>

namespace {

// Success and Fresh differ only in score, so a test can tell a stored answer from a newly fetched
// one.
const QString Success = QStringLiteral(R"({"status":"SUCCESS","data":{"score":87,"domain":"a.test","advices":[]}})");
const QString Fresh = QStringLiteral(R"({"status":"SUCCESS","data":{"score":91,"domain":"a.test","advices":[]}})");

// The console lines of the analysis road, without the lines of other work.
QStringList roadLines(const QStringList &console)
{
    // Only these exact lines are kept, in the console's order and with its repeats.
    static const QStringList road{"parsing data...",     "no cache, continuing....", "LOADING FROM CACHE",
                                  "API CALL",            "reloaded progress 1",      "started populate data",
                                  "refresh data 1",      "near the end",             "almost there...",
                                  "das ende!!!",         "dead error 1",             "network error dead 1",
                                  "http error 1",        "http error 1 message"};
    QStringList lines;
    for (const QString &line : console) {
        if (road.contains(line))
            lines << line;
    }
    return lines;
}

int visibleAlerts()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Counts visible message boxes among the top-level windows; hidden ones are not counted.
    return int(std::count_if(windows.begin(), windows.end(), [](QWidget *window) {
        return qobject_cast<QMessageBox *>(window) && window->isVisible();
    }));
}

} // namespace

// The road from a selected site to its report: stored answer or request,
// storing, steps in order, and the error alerts.
class TstAnalysis : public QObject
{
    Q_OBJECT

private slots:
    void storedSuccessSendsNothing();
    void freshAnalysisReplacesStoredAnswer();
    void answerAfterByteOrderMarkIsShownAndStored();
    void unusableStoredAnswerIsRequestedAgain_data();
    void unusableStoredAnswerIsRequestedAgain();
    void errorsShowAlertAndStoreNothing_data();
    void errorsShowAlertAndStoreNothing();
    void requestCarriesEncodedDomain();
    void failedAnalysisKeepsStoredReport_data();
    void failedAnalysisKeepsStoredReport();
    void failureMessageIsBoundedPlainText_data();
    void failureMessageIsBoundedPlainText();
    void stepsFromTwoThreadsRunInOrder();
    void selectionWithoutUsableRowOnlyHidesBar();
    void requestLeftHangingAtTeardown();
};

void TstAnalysis::storedSuccessSendsNothing()
{
    AppHarness harness;
    harness.addSite(QStringLiteral("a.test"), Success);
    // A stored SUCCESS answer is used as it is, taking the LOADING FROM CACHE path and sending no
    // request.
    harness.selectRow(0);
    QVERIFY(harness.waitForAnalysisEnd());
    QCOMPARE(harness.service().requests().size(), 0);
    QCOMPARE(roadLines(harness.console()),
             (QStringList{"parsing data...", "LOADING FROM CACHE", "reloaded progress 1", "started populate data",
                          "refresh data 1", "near the end", "almost there...", "das ende!!!"}));
    // The stored answer is left unchanged.
    QCOMPARE(harness.storedAnswer(QStringLiteral("a.test")), Success);
    QVERIFY(!platform::isSheetShown(harness.app().progressWindow()));
    QVERIFY(!harness.form().reportScoreIndicator->isHidden());
    QVERIFY(harness.form().noDataBox->isHidden());
    // Every progress step ended in success.
    for (const auto &step : ProgressManager::shared().entries)
        QCOMPARE(step.status, QStringLiteral("success"));
}

void TstAnalysis::freshAnalysisReplacesStoredAnswer()
{
    AppHarness harness;
    // The stored answer is Success, so finding Fresh stored afterwards shows a replacement.
    harness.service().answerAll(200, Fresh.toUtf8());
    harness.addSite(QStringLiteral("a.test"), Success);
    harness.selectRow(0);
    QVERIFY(harness.waitForAnalysisEnd());
    // The console is cleared so that only the update's lines are compared.
    harness.clearConsole();

    // The update button sends a request even though a usable answer is stored.
    QTest::mouseClick(harness.form().updateButton, Qt::LeftButton);
    QVERIFY(harness.waitForAnalysisEnd());
    QCOMPARE(harness.service().requests().size(), 1);
    const FakeService::Request &request = harness.service().requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, QByteArray("/api"));
    // update=1 marks the request as a re-analysis.
    QCOMPARE(request.body, "uuid=" + Utils::getUUID().toUtf8() + "&domain=a.test&update=1");
    QCOMPARE(harness.storedAnswer(QStringLiteral("a.test")), Fresh);
    QCOMPARE(roadLines(harness.console()),
             (QStringList{"parsing data...", "API CALL", "reloaded progress 1", "started populate data", "refresh data 1",
                          "near the end", "almost there...", "das ende!!!"}));
}

// The answer is read from the bytes received: a byte order mark in front is
// no part of the report, which is shown and stored without it.
void TstAnalysis::answerAfterByteOrderMarkIsShownAndStored()
{
    AppHarness harness;
    harness.service().answerAll(200, "\xEF\xBB\xBF" + Fresh.toUtf8());
    // An empty stored answer, so the analysis must send a request.
    harness.addSite(QStringLiteral("a.test"), QString());
    harness.selectRow(0);
    QVERIFY(harness.waitForAnalysisEnd());
    QCOMPARE(harness.storedAnswer(QStringLiteral("a.test")), Fresh);
    QVERIFY(harness.form().noDataBox->isHidden());
    QVERIFY(!harness.form().reportScoreIndicator->isHidden());
}

void TstAnalysis::unusableStoredAnswerIsRequestedAgain_data()
{
    QTest::addColumn<QString>("stored");
    // Each row is a stored answer that is not a SUCCESS object; the lower-case row shows that the
    // status match is case-sensitive.
    QTest::newRow("other status") << R"({"status":"ERROR"})";
    QTest::newRow("not JSON") << "<html>";
    QTest::newRow("not an object") << R"("SUCCESS")";
    QTest::newRow("status in lower case") << R"({"status":"success"})";
}

void TstAnalysis::unusableStoredAnswerIsRequestedAgain()
{
    QFETCH(QString, stored);
    AppHarness harness;
    harness.service().answerAll(200, Fresh.toUtf8());
    harness.addSite(QStringLiteral("a.test"), stored);
    harness.selectRow(0);
    QVERIFY(harness.waitForAnalysisEnd());
    QCOMPARE(harness.service().requests().size(), 1);
    // No update parameter: a stored answer that cannot be used leads to a first-analysis request.
    QVERIFY(!harness.service().requests().first().body.contains("update"));
    QCOMPARE(harness.storedAnswer(QStringLiteral("a.test")), Fresh);
}

void TstAnalysis::errorsShowAlertAndStoreNothing_data()
{
    QTest::addColumn<bool>("dropConnection");
    QTest::addColumn<QString>("alertStart");
    QTest::addColumn<QStringList>("road");
    // The HTTP 500 row gives the alert's full text; the network row gives only its start, since
    // the rest varies.
    QTest::newRow("HTTP 500") << false << "Unable to read data: 500\n\nPlease contact us for more details."
                              << QStringList{"parsing data...", "API CALL", "reloaded progress 1", "http error 1",
                                             "http error 1 message"};
    QTest::newRow("network failure") << true << "Network error: "
                                     << QStringList{"parsing data...", "API CALL", "reloaded progress 1",
                                                    "dead error 1", "network error dead 1"};
}

void TstAnalysis::errorsShowAlertAndStoreNothing()
{
    QFETCH(bool, dropConnection);
    QFETCH(QString, alertStart);
    QFETCH(QStringList, road);
    AppHarness harness;
    harness.service().setHandler([dropConnection](const FakeService::Request &) {
        // With dropConnection set, the 500 is never sent and the client sees a network failure.
        FakeService::Reply reply{500, "server trouble"};
        reply.dropConnection = dropConnection;
        return reply;
    });
    // A stored ERROR answer forces a request and must survive the failure unchanged.
    harness.addSite(QStringLiteral("a.test"), QStringLiteral(R"({"status":"ERROR"})"));
    harness.selectRow(0);
    QMessageBox *box = nullptr;
    // QTRY_VERIFY keeps the event loop running until the box appears or the timeout passes.
    QTRY_VERIFY((box = AppHarness::visibleMessageBox()) != nullptr);
    QVERIFY(box->text().startsWith(alertStart));
    QVERIFY(box->text().endsWith(QStringLiteral("\n\nPlease contact us for more details.")));
    QCOMPARE(box->parentWidget(), harness.app().mainWindow());
    QCOMPARE(box->windowModality(), Qt::WindowModal);
    QCOMPARE(roadLines(harness.console()), road);
    QVERIFY(!platform::isSheetShown(harness.app().progressWindow()));
    // The first step passed and the second never ran; value() yields an empty entry when the list
    // is shorter, which fails the comparison.
    QCOMPARE(ProgressManager::shared().entries.value(0).status, QStringLiteral("success"));
    QCOMPARE(ProgressManager::shared().entries.value(1).status, QStringLiteral("pending"));
    QCOMPARE(harness.storedAnswer(QStringLiteral("a.test")), QStringLiteral(R"({"status":"ERROR"})"));
    QVERIFY(harness.form().reportScoreIndicator->isHidden());
    // The alert is closed before the harness is destroyed.
    box->buttons().constFirst()->click();
}

// The service still receives the same domain, but a "&" in it cannot add a
// parameter of its own.
void TstAnalysis::requestCarriesEncodedDomain()
{
    AppHarness harness;
    harness.service().answerAll(200, Fresh.toUtf8());
    // The domain holds '&', '=' and '+', which the form body must encode to keep it as one value.
    harness.addSite(QStringLiteral("a.test/x&update=1&b=c+d"));
    harness.selectRow(0);
    QVERIFY(harness.waitForAnalysisEnd());
    // value(0) gives an empty request when none arrived, so the checks fail instead of crashing.
    const auto fields = FakeService::formFields(harness.service().requests().value(0).body);
    // formFields turns a raw '+' into a space, so a '+' surviving here shows it was sent
    // percent-encoded.
    QCOMPARE(fields.value(QStringLiteral("domain")), QStringLiteral("a.test/x&update=1&b=c+d"));
    QVERIFY(!fields.contains(QStringLiteral("update")));
    QVERIFY(!fields.contains(QStringLiteral("b")));
    QCOMPARE(fields.value(QStringLiteral("uuid")), Utils::getUUID());
}

void TstAnalysis::failedAnalysisKeepsStoredReport_data()
{
    QTest::addColumn<int>("status"); // 0: the connection drops
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("alert"); // a pattern of the whole text
    QTest::addColumn<bool>("stored");    // a re-analysis of the site on screen, or its first analysis

    const QString contactUs = QStringLiteral("\n\nPlease contact us for more details.");
    // Escapes literal text, because the alert column is a pattern matched against the whole box
    // text.
    const auto exactly = [](const QString &text) { return QRegularExpression::escape(text); };
    const QString failed = exactly(QStringLiteral("The analysis failed.") + contactUs);
    const QString readError = exactly(QStringLiteral("Unable to read site data.\nPlease contact us for more details."));
    const struct {
        const char *name;
        int status;
        QByteArray answer;
        QString alert;
    } failures[] = {
        {"network failure", 0, {}, QStringLiteral("Network error: .+") + exactly(contactUs)},
        {"HTTP 502", 502, "<html>502 Bad Gateway</html>", exactly(QStringLiteral("Unable to read data: 502") + contactUs)},
        {"error page", 200, "<html>502 Bad Gateway</html>", failed},
        {"not UTF-8", 200, "{\"status\":\"SUCCESS\xff\"}", failed},
        {"not an object", 200, R"(["SUCCESS"])", failed},
        {"ERROR", 200, R"({"status":"ERROR"})", failed},
        {"ERROR with a message", 200, R"({"status":"ERROR","message":"Too many\nrequests"})",
         exactly(QStringLiteral("The analysis failed: Too many requests") + contactUs)},
        {"no data", 200, R"({"status":"SUCCESS"})", readError},
        {"empty data", 200, R"({"status":"SUCCESS","data":{}})", readError},
        {"data an array", 200, R"({"status":"SUCCESS","data":[{"advices":[]}]})", readError},
        {"no advices", 200, R"({"status":"SUCCESS","data":{"score":12,"domain":"x.test"}})", readError},
        {"advices an object", 200, R"({"status":"SUCCESS","data":{"score":12,"advices":{}}})", readError},
    };
    // Each of the 12 failures is added twice, as a re-analysis and as a first analysis, giving 24
    // rows.
    for (const auto &failure : failures) {
        for (const bool stored : {true, false}) {
            QTest::addRow("%s, %s", failure.name, stored ? "re-analysis" : "first analysis")
                << failure.status << failure.answer << failure.alert << stored;
        }
    }
}

// An analysis that brings no answer to store leaves the site's stored report
// on screen as it was, or the no-data box when it has none (never the report
// of the site shown before), and says so in exactly one alert.
void TstAnalysis::failedAnalysisKeepsStoredReport()
{
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QString, alert);
    QFETCH(bool, stored);
    AppHarness harness;
    // A status of 0 stands for dropping the connection instead of answering.
    harness.service().setHandler([status, answer](const FakeService::Request &) {
        FakeService::Reply reply{status, answer};
        reply.dropConnection = status == 0;
        return reply;
    });
    const QString report = QStringLiteral(
        R"({"status":"SUCCESS","data":{"score":87,"domain":"a.test","advices":[{"type":"section","title":"A"}]}})");
    // a.test has a stored one-row report and b.test has none; selecting a.test first loads the
    // report from the store.
    harness.addSite(QStringLiteral("a.test"), report);
    harness.addSite(QStringLiteral("b.test"));
    harness.selectRow(0);
    QVERIFY(harness.waitForAnalysisEnd());
    // The setup sent no request, so any later request belongs to the step under test.
    QCOMPARE(harness.service().requests().size(), 0);

    // Re-analysis means an update of the site on screen. First analysis means switching to b.test,
    // which must not keep showing a.test's report.
    if (stored)
        QTest::mouseClick(harness.form().updateButton, Qt::LeftButton);
    else
        harness.selectRow(1);
    QTRY_VERIFY(AppHarness::visibleMessageBox());
    // The wait lets later queued steps run, so a second alert would appear before the count.
    QTest::qWait(300); // whatever else the analysis queued
    QCOMPARE(visibleAlerts(), 1);
    QMessageBox *box = AppHarness::visibleMessageBox();
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(alert)).match(box->text()).hasMatch(),
             qPrintable(box->text()));
    box->buttons().constFirst()->click();
    QTest::qWait(100);
    // Clicking the only button closes the alert and leaves no other alert behind.
    QCOMPARE(visibleAlerts(), 0);

    QVERIFY(!platform::isSheetShown(harness.app().progressWindow()));
    QCOMPARE(harness.storedAnswer(QStringLiteral("a.test")), report);
    // b.test still has nothing stored after its failure.
    QCOMPARE(harness.storedAnswer(QStringLiteral("b.test")), QString());
    // A re-analysis keeps a.test's report on screen; a first analysis shows the no-data box.
    QCOMPARE(harness.form().noDataBox->isHidden(), stored);
    QCOMPARE(harness.form().reportScoreIndicator->isHidden(), !stored);
    if (stored) {
        QCOMPARE(harness.form().reportDomainName->text(), QStringLiteral("a.test"));
        QCOMPARE(harness.form().reportScore->text(), QStringLiteral("87"));
        // One row, from the stored report's single section.
        QCOMPARE(harness.form().advicesTable->numberOfRows(), 1);
    }
}

// The service's message is its own text, of any length: the alert quotes it
// as plain text on one line, cut short.
void TstAnalysis::failureMessageIsBoundedPlainText_data()
{
    // The service's message and what the alert says of it (before the
    // closing "Please contact us" line): one line of at most 300
    // characters and "…", cut after whole letters and emoji.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    const QString x = QStringLiteral("x");
    // The markup stays as text, and the blank lines fold into one space. "<b>busy</b> " is 12
    // characters, plus 288 x's makes 300, then the ellipsis.
    QTest::newRow("markup and a long text") << "<b>busy</b>\n\n" + x.repeated(100000)
                                            << "<b>busy</b> " + x.repeated(288) + "\u2026";
    // Leading blanks are dropped, and the tab between the words becomes one space.
    QTest::newRow("400 blanks before the words") << QString(400, QLatin1Char(' ')) + "busy\tnow " << "busy now";
    QTest::newRow("400 line breaks before the words") << QString(400, QLatin1Char('\n')) + "busy\r\nnow" << "busy now";
    // Runs of blanks fold into one space: 200 + 1 + 99 = 300 characters, then the ellipsis.
    QTest::newRow("blanks between long words") << (x.repeated(200) + "   ").repeated(3)
                                               << x.repeated(200) + " " + x.repeated(99) + "\u2026";
    // A thumbs-up with its skin tone (four UTF-16 units) across the cut.
    QTest::newRow("emoji with its modifier across the cut") << x.repeated(298) + "\U0001F44D\U0001F3FD yes"
                                                            << x.repeated(298) + "\u2026";
    // 299 plus "e" fits, but its two combining marks would reach 302, so the whole cluster goes.
    QTest::newRow("letter with its marks across the cut") << x.repeated(299) + "e\u0301\u0302 yes"
                                                          << x.repeated(299) + "\u2026";
}

void TstAnalysis::failureMessageIsBoundedPlainText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    AppHarness harness;
    // The message passes through a JSON encoder, so newlines and markup reach the application
    // escaped and decode back to the test's text.
    harness.service().answerAll(200, QJsonDocument(QJsonObject{{"status", "ERROR"}, {"message", message}}).toJson());
    harness.addSite(QStringLiteral("a.test"));
    harness.selectRow(0);
    QMessageBox *box = nullptr;
    QTRY_VERIFY((box = AppHarness::visibleMessageBox()) != nullptr);
    // Plain text format, so markup in the message is shown as written rather than rendered.
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->text(), "The analysis failed: " + shown + "\n\nPlease contact us for more details.");
    box->buttons().constFirst()->click();
}

void TstAnalysis::stepsFromTwoThreadsRunInOrder()
{
    AppHarness harness;
    HostsController &controller = harness.controller();
    QList<int> order;
    bool allOnMain = true;
    // step(n) builds a step that records n and notes whether it ran on the main thread.
    auto step = [&](int n) {
        return [&, n] {
            allOnMain = allOnMain && QThread::currentThread() == qApp->thread();
            order << n;
        };
    };
    // Step 1 queues steps 4 to 6 from another thread while 2 and 3 are already queued. The order 1
    // to 6 shows that steps run one at a time, in the order they were queued.
    controller.queueStep([&, step] {
        order << 1;
        QThread *other = QThread::create([&controller, step] {
            for (int n = 4; n <= 6; ++n)
                controller.queueStep(step(n));
        });
        other->start();
        // Waiting here keeps step 1 running until the other thread has queued all three steps.
        other->wait();
        delete other;
    });
    controller.queueStep(step(2));
    controller.queueStep(step(3));
    // Keeps the event loop running until all six steps have run.
    QTRY_COMPARE(order.size(), 6);
    QCOMPARE(order, (QList<int>{1, 2, 3, 4, 5, 6}));
    QVERIFY(allOnMain);
}

void TstAnalysis::selectionWithoutUsableRowOnlyHidesBar()
{
    AppHarness harness;
    // The bar is shown first so that its hiding can be observed.
    harness.form().reportScoreIndicator->setHidden(false);
    // Neither post may start an analysis: the checks below expect no parsing line and no request,
    // only the bar hidden.
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("loadSiteData"),
                                                       QVariantMap{{QStringLiteral("server"), QStringLiteral("-1")}});
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("loadSiteData"), QVariant(),
                                                       QVariantMap{{QStringLiteral("server"), QStringLiteral("0")}});
    // A fixed wait, since nothing signals that a notification was ignored.
    QTest::qWait(100);
    QVERIFY(harness.form().reportScoreIndicator->isHidden());
    QCOMPARE(harness.consoleCount(QStringLiteral("parsing data...")), 0);
    QCOMPARE(harness.service().requests().size(), 0);
}

// The window and the stand-in service go away while the service still holds
// the request's connection open.
void TstAnalysis::requestLeftHangingAtTeardown()
{
    auto harness = std::make_unique<AppHarness>();
    // hang leaves the connection open with no answer.
    harness->service().setHandler([](const FakeService::Request &) {
        FakeService::Reply reply;
        reply.hang = true;
        return reply;
    });
    harness->addSite(QStringLiteral("a.test"));
    harness->selectRow(0);
    // Waits until the request has reached the service, so it is still pending at teardown.
    QTRY_COMPARE(harness->service().requests().size(), 1);
    // Tears everything down while the service still holds the connection, the case FakeService's
    // destructor handles.
    harness.reset();
    // Lets queued deletions and socket events run, so a use of a destroyed object would show up
    // within the test.
    QTest::qWait(50);
}

QTEST_MAIN(TstAnalysis)
#include "tst_analysis.moc"
