/*
 * Checks that a keyword-cloud cell whose text is taller than its row opens scrolled to its first
 * line. It checks this in the full application after an analysis, and in a bare report table.
 * Entries are built as JSON objects by cloudEntry and placed into a report. verifyOpensAtFirstLine
 * then inspects the cell's text view and scroll bar once pending events have run. The data-driven
 * case first shows another cloud in the same table and scrolls it to its end, so scroll position
 * carried over from an earlier entry is covered.
 */
#include "support/AppHarness.h"
#include "support/ReportTableFixture.h"

#include "ui_MainWindowForm.h"

#include "app/MainInterface.h"
#include "platform/TableView.h"
#include "report/AdvicesKeyCloudCell.h"
#include "sites/HostsManager.h"
#include "ui/MainWindow.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollBar>
#include <QTextEdit>
#include <QtTest>

namespace {

// Builds a cloud entry with `keywords` keys named keyword0, keyword1, and so on; grades cycle from
// 1 to 5 by i % 5, so keyword7 gets grade 3, and a count of zero or less gives an empty keywords
// object.
QJsonObject cloudEntry(int keywords)
{
    QJsonObject cloud;
    for (int i = 0; i < keywords; ++i)
        cloud.insert(QStringLiteral("keyword%1").arg(i), QJsonObject{{"grade", 1 + i % 5}});
    return QJsonObject{{"type", "seo_keywords_cloud"}, {"title", "Keywords"}, {"keywords", cloud}};
}

// Returns the index of the first advice whose type equals `type`, or -1 when none matches; an
// element that is not an object reads as an empty object and never matches.
int rowOf(const QJsonArray &advices, const QString &type)
{
    for (int row = 0; row < advices.size(); ++row) {
        if (advices.at(row).toObject().value(QLatin1String("type")).toString() == type)
            return row;
    }
    return -1;
}

// The cloud's first line is at the top of its view, and there is more below.
void verifyOpensAtFirstLine(AdvicesKeyCloudCell *cloud)
{
    // A failed check records the failure and returns from this helper only, so the calling test
    // goes on to its end.
    QVERIFY(cloud);
    QScrollBar *bar = cloud->textView->verticalScrollBar();
    // Without a scroll range the value would be 0 anyway, so the check is only meaningful when the
    // text is taller than its view.
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), 0);
    // The cursor under the view's top-left pixel tells which text is really on screen: it must be
    // in block 0 and within its first few characters.
    const QTextCursor top = cloud->textView->cursorForPosition(QPoint(1, 1));
    QCOMPARE(top.blockNumber(), 0);
    QVERIFY(top.position() < 10);
}

} // namespace

// A keyword cloud taller than its row opens at its first line.
class TestCloudOpening : public QObject
{
    Q_OBJECT

  private slots:
    void firstCloudAfterLaunch();
    void everyCloud_data();
    void everyCloud();
};

// The sample report with a cloud of many keywords, as the service's answer,
// shown in the main window.
void TestCloudOpening::firstCloudAfterLaunch()
{
    QFile file(QStringLiteral(VANTREL_FIXTURES "/report_full.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonObject answer = QJsonDocument::fromJson(file.readAll()).object();
    QJsonObject data = answer.value("data").toObject();
    QJsonArray advices = data.value("advices").toArray();
    const int cloudRow = rowOf(advices, QStringLiteral("seo_keywords_cloud"));
    // The cloud must be found, and it must not be the first advice, so it sits below other rows of
    // the report.
    QVERIFY(cloudRow > 0);
    // 120 keywords make the cloud taller than its row.
    advices.replace(cloudRow, cloudEntry(120));
    data.insert("advices", advices);
    answer.insert("data", data);

    AppHarness harness;
    // The service stub answers with status 200 and the edited report as its body.
    harness.service().answerAll(200, QJsonDocument(answer).toJson());
    const QString site = QStringLiteral("cloud.test");
    harness.addSite(site);
    harness.app().mainWindow()->resize(1280, 800);
    harness.selectRow(HostsManager::shared().getEntryByName(site));
    // The check fails if the analysis started by selecting the site does not end.
    QVERIFY(harness.waitForAnalysisEnd());
    const int row = harness.scrollReportTo(QStringLiteral("seo_keywords_cloud"));
    QVERIFY(row > 0);
    // Lets pending layout and scroll events run, so the cell's range and position are settled
    // before they are read.
    QCoreApplication::processEvents();
    platform::TableView *report = harness.form().advicesTable;
    verifyOpensAtFirstLine(
        qobject_cast<AdvicesKeyCloudCell *>(report->viewAtColumn(ReportTableFixture::contentColumn, row)));
}

void TestCloudOpening::everyCloud_data()
{
    QTest::addColumn<int>("before"); // keywords of the cloud the view showed first; 0: a new view
    QTest::newRow("new view") << 0;
    QTest::newRow("after a short cloud") << 2;
    QTest::newRow("after a long cloud") << 300;
}

void TestCloudOpening::everyCloud()
{
    QFETCH(int, before);
    ReportTableFixture fixture;
    // An earlier cloud is shown first and scrolled to its end, so any scroll position carried over
    // to the next entry would show up.
    if (before > 0) {
        fixture.showEntries(QJsonArray{cloudEntry(before)});
        auto *cloud = qobject_cast<AdvicesKeyCloudCell *>(fixture.cell(ReportTableFixture::contentColumn, 0));
        // The scroll range is only set once pending layout events have run; before that, setting
        // the value would be clamped to the empty range.
        QCoreApplication::processEvents();
        // As far down as the user may have taken it.
        cloud->textView->verticalScrollBar()->setValue(cloud->textView->verticalScrollBar()->maximum());
    }
    // The 120-keyword cloud replaces the earlier entry in row 0.
    fixture.showEntries(QJsonArray{cloudEntry(120)});
    QCoreApplication::processEvents();
    verifyOpensAtFirstLine(qobject_cast<AdvicesKeyCloudCell *>(fixture.cell(ReportTableFixture::contentColumn, 0)));
}

QTEST_MAIN(TestCloudOpening)
#include "tst_cloudopening.moc"
