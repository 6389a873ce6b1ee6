#include "ui_MainWindowForm.h"

#include "app/MainInterface.h"
#include "platform/Sheet.h"
#include "report/AdvicesHeadingsCell.h"
#include "report/AdvicesHeadingsTableHelper.h"
#include "report/AdvicesLinksCell.h"
#include "report/AdvicesTableHelper.h"
#include "report/AdvicesTableview.h"
#include "sites/AdvicesManager.h"
#include "support/AppHarness.h"
#include "ui/MainWindow.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

// The headings and links rows of the sample report in the real main window,
// and their two sheets, grabbed for a look.
class TestHeadingsLinksShot : public QObject
{
    Q_OBJECT

  private slots:
    void mainWindowAndSheets();
};

namespace {

int rowOfType(const QString &type)
{
    const QJsonArray &entries = AdvicesManager::shared().entries();
    for (int row = 0; row < entries.size(); ++row) {
        if (entries.at(row).toObject().value(QLatin1String("type")).toString() == type)
            return row;
    }
    return -1;
}

bool save(QWidget *widget, const char *name)
{
    QDir().mkpath(QStringLiteral(VANTREL_SCREENSHOTS));
    const QString path = QStringLiteral(VANTREL_SCREENSHOTS "/") + QLatin1String(name);
    qInfo("picture: %s", qPrintable(path));
    return widget->grab().save(path);
}

} // namespace

void TestHeadingsLinksShot::mainWindowAndSheets()
{
    AppHarness harness;
    QFile file(QStringLiteral(VANTREL_FIXTURES "/report_full.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    harness.service().answerAll(200, file.readAll());
    harness.addSite(QStringLiteral("vantrel-demo.test"));
    harness.app().mainWindow()->resize(1280, 800);
    harness.selectRow(0);
    QVERIFY(harness.waitForAnalysisEnd());

    platform::TableView *report = harness.form().advicesTable;
    const int headingsRow = rowOfType(QStringLiteral("headings"));
    const int linksRow = rowOfType(QStringLiteral("in_page_links"));
    QVERIFY(headingsRow >= 0 && linksRow == headingsRow + 1);
    report->verticalScrollBar()->setValue(report->rectOfRow(headingsRow - 1).top());
    AdvicesHeadingsCell *headings = nullptr;
    QTRY_VERIFY((headings = qobject_cast<AdvicesHeadingsCell *>(report->viewAtColumn(1, headingsRow))));
    QTRY_VERIFY(headings->headingsTable->dataSource() != nullptr);
    auto *links = qobject_cast<AdvicesLinksCell *>(report->viewAtColumn(1, linksRow));
    QVERIFY(links);
    QTest::qWait(700); // the score bar's fill animation
    QVERIFY(save(harness.app().mainWindow(), "cells7a.png"));

    links->showAnchorsBtn->click();
    auto *helper = dynamic_cast<AdvicesTableHelper *>(report->dataSource());
    QVERIFY(helper);
    QTRY_VERIFY(platform::isSheetShown(helper->anchorsWindow));
    QVERIFY(save(helper->anchorsWindow, "cells7a_anchors_sheet.png"));
    helper->anchorsWindow->findChild<QPushButton *>(QStringLiteral("hideAnchorsButton"))->click();
    QVERIFY(!platform::isSheetShown(helper->anchorsWindow));

    headings->showHeadersBtn->click();
    QTRY_VERIFY(platform::isSheetShown(helper->textWindow));
    QVERIFY(save(helper->textWindow, "cells7a_headings_sheet.png"));
    helper->textWindow->findChild<QPushButton *>(QStringLiteral("hideHeadersButton"))->click();
    QVERIFY(!platform::isSheetShown(helper->textWindow));
}

QTEST_MAIN(TestHeadingsLinksShot)
#include "tst_headingslinksshot.moc"
