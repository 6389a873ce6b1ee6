/*
 * Shows the sample report in the main window, scrolls it to the headings row and checks that the
 * in-page links row sits right below it. After waiting for both cell views and the headings
 * table's data source, it saves a screenshot of the window. It then opens and closes the anchors
 * sheet from the links cell and the headers sheet from the headings cell, saving a screenshot of
 * each while it is shown.
 */
#include "ui_MainWindowForm.h"

#include "app/MainInterface.h"
#include "platform/Sheet.h"
#include "report/AdvicesHeadingsCell.h"
#include "report/AdvicesHeadingsTableHelper.h"
#include "report/AdvicesLinksCell.h"
#include "report/AdvicesTableHelper.h"
#include "report/AdvicesTableview.h"
#include "support/AppHarness.h"
#include "support/ReportTableFixture.h"
#include "ui/MainWindow.h"

#include <QDialog>
#include <QPushButton>
#include <QtTest>

// The headings and links rows of the sample report in the real main window,
// and their two sheets, grabbed for a look.
class TestHeadingsLinksShot : public QObject
{
    Q_OBJECT

  private slots:
    void mainWindowAndSheets();
};

void TestHeadingsLinksShot::mainWindowAndSheets()
{
    AppHarness harness;
    QVERIFY(harness.showFixtureReport());
    platform::TableView *report = harness.form().advicesTable;
    const int headingsRow = harness.scrollReportTo(QStringLiteral("headings"));
    QVERIFY(headingsRow >= 0 && rowOfType(QStringLiteral("in_page_links")) == headingsRow + 1);
    AdvicesHeadingsCell *headings = nullptr;
    // QTRY polls because the cell view for the row just scrolled to may not exist at once.
    QTRY_VERIFY((headings = qobject_cast<AdvicesHeadingsCell *>(report->viewAtColumn(1, headingsRow))));
    QTRY_VERIFY(headings->headingsTable->dataSource() != nullptr);
    auto *links = qobject_cast<AdvicesLinksCell *>(report->viewAtColumn(1, headingsRow + 1));
    QVERIFY(links);
    QVERIFY(AppHarness::saveScreenshot(harness.app().mainWindow(), QStringLiteral("cells7a")));

    links->showAnchorsBtn->click();
    // Both sheets belong to the report's own data source, which must be an AdvicesTableHelper.
    auto *helper = dynamic_cast<AdvicesTableHelper *>(report->dataSource());
    QVERIFY(helper);
    QTRY_VERIFY(platform::isSheetShown(helper->anchorsWindow));
    QVERIFY(AppHarness::saveScreenshot(helper->anchorsWindow, QStringLiteral("cells7a_anchors_sheet")));
    helper->anchorsWindow->findChild<QPushButton *>(QStringLiteral("hideAnchorsButton"))->click();
    // Checked without polling, so the hide button must end the sheet before click() returns.
    QVERIFY(!platform::isSheetShown(helper->anchorsWindow));

    headings->showHeadersBtn->click();
    QTRY_VERIFY(platform::isSheetShown(helper->textWindow));
    QVERIFY(AppHarness::saveScreenshot(helper->textWindow, QStringLiteral("cells7a_headings_sheet")));
    helper->textWindow->findChild<QPushButton *>(QStringLiteral("hideHeadersButton"))->click();
    QVERIFY(!platform::isSheetShown(helper->textWindow));
}

QTEST_MAIN(TestHeadingsLinksShot)
#include "tst_headingslinksshot.moc"
