#include "support/AppHarness.h"
#include "support/FileSizeLimit.h"
#include "support/UrlOpenRecorder.h"

#include "ui_MainWindowForm.h"

#include "app/MainInterface.h"
#include "platform/Sheet.h"
#include "platform/TableView.h"
#include "sites/HostsController.h"
#include "sites/ProgressManager.h"
#include "sites/ProgressPanel.h"
#include "sites/Utils.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

const QByteArray Pdf = "%PDF-1.4\n% a tiny stand-in\n%%EOF\n";

QFileDialog *savePanel()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *panel = qobject_cast<QFileDialog *>(widget); panel && panel->isVisible())
            return panel;
    }
    return nullptr;
}

} // namespace

// The PDF report: the two requests, the progress sheet, the save panel and
// the written file.
class TstPdf : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nothingSelectedDoesNothing();
    void downloadAndSave();
    void failuresCloseTheSheet_data();
    void failuresCloseTheSheet();
    void cancelWritesNothing();
    void failedWriteKeepsTheOldFile();

private:
    // Selects the only site (its stored answer makes the selection quiet)
    // and starts the PDF flow.
    void startFlow(AppHarness &harness, int apiStatus, int pdfStatus);
    QFileDialog *waitForPanel();
    QTemporaryDir m_folder;
    std::unique_ptr<UrlOpenRecorder> m_opened;
};

void TstPdf::init()
{
    QVERIFY(m_folder.isValid());
    // Opening the written file must not start a viewer during the tests.
    m_opened = std::make_unique<UrlOpenRecorder>();
}

void TstPdf::cleanup()
{
    m_opened.reset();
}

void TstPdf::startFlow(AppHarness &harness, int apiStatus, int pdfStatus)
{
    harness.service().setHandler([apiStatus, pdfStatus](const FakeService::Request &request) {
        if (request.path == "/api")
            return FakeService::Reply{apiStatus, "{}"};
        return FakeService::Reply{pdfStatus, pdfStatus == 200 ? Pdf : QByteArray("missing"), "application/pdf"};
    });
    harness.addSite(QStringLiteral("a.test"), QStringLiteral(R"({"status":"SUCCESS","data":{"advices":[]}})"));
    harness.selectRow(0);
    QVERIFY(harness.waitForAnalysisEnd());
    harness.service().clearRequests();
    QTest::mouseClick(harness.form().pdfButton, Qt::LeftButton);
}

// Chooses `path` in the panel as a user would: its folder, then its name.
static void choose(QFileDialog *panel, const QString &path)
{
    const QFileInfo info(path);
    panel->setDirectory(info.absolutePath());
    auto *name = panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setText(info.fileName());
}

QFileDialog *TstPdf::waitForPanel()
{
    QFileDialog *panel = nullptr;
    (void)QTest::qWaitFor([&] { return (panel = savePanel()) != nullptr; }, 10000);
    return panel;
}

void TstPdf::nothingSelectedDoesNothing()
{
    AppHarness harness;
    harness.addSite(QStringLiteral("a.test"));
    harness.controller().downloadPdf();
    QTest::qWait(200);
    QCOMPARE(harness.service().requests().size(), 0);
    QVERIFY(!platform::isSheetShown(harness.app().progressWindow()));
}

void TstPdf::downloadAndSave()
{
    AppHarness harness;
    startFlow(harness, 200, 200);
    QFileDialog *panel = waitForPanel();
    QVERIFY(panel);
    // By then both steps are done and the progress sheet is closed.
    QVERIFY(!platform::isSheetShown(harness.app().progressWindow()));
    QCOMPARE(ProgressManager::shared().countEntries(), 2);
    QCOMPARE(ProgressManager::shared().entries[0].label, QStringLiteral("Generating PDF Report..."));
    QCOMPARE(ProgressManager::shared().entries[1].status, QStringLiteral("success"));

    const auto &requests = harness.service().requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests[0].method, QByteArray("POST"));
    QCOMPARE(requests[0].body, "uuid=" + Utils::getUUID().toUtf8() + "&domain=a.test&pdf=1");
    QCOMPARE(requests[1].method, QByteArray("GET"));
    QCOMPARE(requests[1].path, QByteArray("/pdf/a.test.pdf"));

    QCOMPARE(panel->windowTitle(), QStringLiteral("Save Report as PDF"));
    QCOMPARE(panel->parentWidget(), harness.app().mainWindow());
    QVERIFY(panel->selectedFiles().value(0).endsWith(QStringLiteral("/SEO Report a.test.pdf")));
    const QString target = m_folder.filePath(QStringLiteral("report.pdf"));
    choose(panel, target);
    static_cast<QDialog *>(panel)->accept();
    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), Pdf);
    QCOMPARE(m_opened->lastOpened(), QUrl::fromLocalFile(target));
}

void TstPdf::failuresCloseTheSheet_data()
{
    QTest::addColumn<int>("apiStatus");
    QTest::addColumn<int>("pdfStatus");
    QTest::addColumn<int>("requests");
    QTest::newRow("request answers 500") << 500 << 200 << 1;
    QTest::newRow("download answers 404") << 200 << 404 << 2;
}

void TstPdf::failuresCloseTheSheet()
{
    QFETCH(int, apiStatus);
    QFETCH(int, pdfStatus);
    QFETCH(int, requests);
    AppHarness harness;
    startFlow(harness, apiStatus, pdfStatus);
    QTRY_COMPARE(harness.service().requests().size(), requests);
    QTRY_COMPARE(ProgressManager::shared().entries.value(1).status, QStringLiteral("success"));
    QTRY_VERIFY(!platform::isSheetShown(harness.app().progressWindow()));
    QTest::qWait(200);
    QVERIFY(!savePanel());
    QCOMPARE(harness.service().requests().size(), requests);
}

void TstPdf::cancelWritesNothing()
{
    AppHarness harness;
    startFlow(harness, 200, 200);
    QFileDialog *panel = waitForPanel();
    QVERIFY(panel);
    const QString target = m_folder.filePath(QStringLiteral("cancelled.pdf"));
    choose(panel, target);
    panel->reject();
    QVERIFY(!QFile::exists(target));
    QVERIFY(m_opened->lastOpened().isEmpty());
}

// Choosing a file that cannot be written leaves the file it would have
// replaced untouched, and nothing is opened.
void TstPdf::failedWriteKeepsTheOldFile()
{
    AppHarness harness;
    startFlow(harness, 200, 200);
    QFileDialog *panel = waitForPanel();
    QVERIFY(panel);
    const QString target = m_folder.filePath(QStringLiteral("kept.pdf"));
    {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the user's old file");
    }
    FileSizeLimit limit(4); // the new bytes cannot be written whole
    choose(panel, target);
    AppHarness::clickLater(QStringLiteral("&Yes")); // replace the existing file
    static_cast<QDialog *>(panel)->accept();
    QFile kept(target);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("the user's old file"));
    QVERIFY(m_opened->lastOpened().isEmpty());
}

QTEST_MAIN(TstPdf)
#include "tst_pdf.moc"
