/*
 * Drives the PDF report flow end to end through AppHarness. A fake service answers the generation
 * request at /api and the download under /pdf/; the test clicks the PDF button, waits for the save
 * panel, then picks a file and accepts or rejects the panel. It then checks the written bytes, the
 * progress entries, any alert on the main window and the address held by UrlOpenRecorder.
 * startFlow has to run before the panel is awaited, since it installs the handler, selects the
 * site and clears the earlier requests. m_folder holds the targets for all test functions, while
 * init and cleanup give each test a fresh m_opened.
 */
#include "support/AppHarness.h"
#include "support/FileSizeLimit.h"
#include "support/StandInOpener.h"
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
#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QAbstractButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <memory>

namespace {

// The body sent for a successful download; the saving tests compare the written file with it byte
// for byte.
const QByteArray Pdf = "%PDF-1.4\n% a tiny stand-in\n%%EOF\n";

// Returns the first visible QFileDialog among the top-level widgets, or null when none is shown,
// so a panel that is hidden but not yet destroyed is never picked up.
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
    void failuresAreTold_data();
    void failuresAreTold();
    void savePanelProposesPlainNameInDocuments_data();
    void savePanelProposesPlainNameInDocuments();
    void cancelWritesNothing();
    void failedWriteKeepsTheOldFile();
    void savedFileThatCannotBeOpenedIsTold();
    void desktopOpenerOutcomeIsTold_data();
    void desktopOpenerOutcomeIsTold();

private:
    // Selects the only site (its stored answer makes the selection quiet)
    // and starts the PDF flow. A status of 0 drops the connection unanswered.
    void startFlow(AppHarness &harness, int apiStatus, int pdfStatus,
                   const QString &domain = QStringLiteral("a.test"));
    QFileDialog *waitForPanel();
    // Starts the PDF flow and saves the report as `target` in the panel, as
    // the user does; false when the panel never showed.
    bool saveAs(AppHarness &harness, const QString &target);
    // One folder for every target path of this test object; its validity is checked again in each
    // init.
    QTemporaryDir m_folder;
    // Set anew in init and dropped in cleanup, so the address one test opened is never seen by the
    // next.
    std::unique_ptr<UrlOpenRecorder> m_opened;
};

void TstPdf::init()
{
    // A folder that could not be made fails each test at once, before any target path is built
    // from it.
    QVERIFY(m_folder.isValid());
    // Opening the written file must not start a viewer during the tests.
    m_opened = std::make_unique<UrlOpenRecorder>();
}

void TstPdf::cleanup()
{
    m_opened.reset();
}

void TstPdf::startFlow(AppHarness &harness, int apiStatus, int pdfStatus, const QString &domain)
{
    // The status is chosen by path: /api gets apiStatus, every other path gets pdfStatus. Only a
    // 200 on a path other than /api carries the PDF bytes; all other answers carry "{}". Example:
    // startFlow(h, 200, 404) answers /api with 200 and "{}", and the download with 404 and "{}".
    harness.service().setHandler([apiStatus, pdfStatus](const FakeService::Request &request) {
        const int status = request.path == "/api" ? apiStatus : pdfStatus;
        FakeService::Reply reply{status, status == 200 && request.path != "/api" ? Pdf : QByteArray("{}"),
                                 "application/pdf"};
        // A status of 0 is never sent as HTTP; the connection is closed instead, which the failure
        // rows expect to surface as a network error.
        reply.dropConnection = status == 0;
        return reply;
    });
    // The second argument is the stored analysis answer: success with an empty advices array.
    harness.addSite(domain, QStringLiteral(R"({"status":"SUCCESS","data":{"advices":[]}})"));
    harness.selectRow(0);
    // The button is clicked only after the analysis started by the selection has ended, so its
    // requests cannot mix with the report's.
    QVERIFY(harness.waitForAnalysisEnd());
    // Clearing here leaves only the report's own requests, which is why downloadAndSave can expect
    // exactly two.
    harness.service().clearRequests();
    QTest::mouseClick(harness.form().pdfButton, Qt::LeftButton);
}

// Chooses `path` in the panel as a user would: its folder, then its name.
static void choose(QFileDialog *panel, const QString &path)
{
    const QFileInfo info(path);
    // The folder is set before the name is typed, so the name is taken inside that folder.
    panel->setDirectory(info.absolutePath());
    // "fileNameEdit" is the name field of Qt's own file dialog; when it is not found, QVERIFY
    // fails the test and returns from choose.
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

bool TstPdf::saveAs(AppHarness &harness, const QString &target)
{
    // Both requests answer 200, so the panel is expected to appear.
    startFlow(harness, 200, 200);
    QFileDialog *panel = waitForPanel();
    if (!panel)
        return false;
    choose(panel, target);
    // accept is virtual, so the file dialog's own accept runs and takes the typed name, as
    // pressing Save does.
    static_cast<QDialog *>(panel)->accept();
    return true;
}

void TstPdf::nothingSelectedDoesNothing()
{
    AppHarness harness;
    // The site is added but no row is selected, so downloadPdf has no site to report on.
    harness.addSite(QStringLiteral("a.test"));
    harness.controller().downloadPdf();
    // After 200 ms, no request may have reached the service and the progress sheet must still be
    // hidden.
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
    // Two entries: the generation step and the download step.
    QCOMPARE(ProgressManager::shared().countEntries(), 2);
    QCOMPARE(ProgressManager::shared().entries[0].label, QStringLiteral("Generating PDF Report..."));
    QCOMPARE(ProgressManager::shared().entries[1].status, QStringLiteral("success"));

    const auto &requests = harness.service().requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests[0].method, QByteArray("POST"));
    // The generation request is a form POST carrying the app UUID, the domain and pdf=1, in that
    // order.
    QCOMPARE(requests[0].body, "uuid=" + Utils::getUUID().toUtf8() + "&domain=a.test&pdf=1");
    QCOMPARE(requests[1].method, QByteArray("GET"));
    // The download address is built from the domain: "a.test" gives /pdf/a.test.pdf.
    QCOMPARE(requests[1].path, QByteArray("/pdf/a.test.pdf"));

    QCOMPARE(panel->windowTitle(), QStringLiteral("Save Report as PDF"));
    QCOMPARE(panel->parentWidget(), harness.app().mainWindow());
    // The proposed name is "SEO Report " followed by the domain and ".pdf".
    QVERIFY(panel->selectedFiles().value(0).endsWith(QStringLiteral("/SEO Report a.test.pdf")));
    const QString target = m_folder.filePath(QStringLiteral("report.pdf"));
    choose(panel, target);
    static_cast<QDialog *>(panel)->accept();
    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), Pdf);
    // After the write, the saved file's local URL is handed to the opener, which the recorder
    // catches instead of starting a viewer.
    QCOMPARE(m_opened->lastOpened(), QUrl::fromLocalFile(target));
    // The short wait lets an alert that arrives late show up before the check that there is none.
    QTest::qWait(50);
    QVERIFY(!AppHarness::visibleMessageBox());
}

void TstPdf::failuresAreTold_data()
{
    QTest::addColumn<QString>("domain");
    QTest::addColumn<int>("apiStatus");
    QTest::addColumn<int>("pdfStatus");
    QTest::addColumn<bool>("downloadAsked");
    QTest::addColumn<int>("failedStep");
    QTest::addColumn<QString>("message");
    // Each row gives the domain, the two statuses, whether a /pdf/ request may be seen, the index
    // of the step marked as an error, the alert text and the start of its informative text.
    QTest::addColumn<QString>("reasonStart");
    const QString generate = QStringLiteral("The PDF report could not be generated.");
    const QString download = QStringLiteral("The PDF report could not be downloaded.");
    QTest::newRow("request answers 500") << "a.test" << 500 << 200 << false << 0 << generate
                                         << "The service answered with HTTP status 500.";
    QTest::newRow("request fails") << "a.test" << 0 << 200 << false << 0 << generate << "Network error: ";
    QTest::newRow("download answers 404") << "a.test" << 200 << 404 << true << 1 << download
                                          << "The service answered with HTTP status 404.";
    QTest::newRow("download fails") << "a.test" << 200 << 0 << true << 1 << download << "Network error: ";
    // With an empty domain both answers would be 200, but the download step fails before any /pdf/
    // request is sent.
    QTest::newRow("no download address") << "" << 200 << 200 << false << 1 << download
                                         << "No download address can be formed from the domain";
}

// Each failure closes the sheet without calling the steps a success, and an
// alert on the main window says which step failed and why.
void TstPdf::failuresAreTold()
{
    QFETCH(QString, domain);
    QFETCH(int, apiStatus);
    QFETCH(int, pdfStatus);
    QFETCH(bool, downloadAsked);
    QFETCH(int, failedStep);
    QFETCH(QString, message);
    QFETCH(QString, reasonStart);
    AppHarness harness;
    startFlow(harness, apiStatus, pdfStatus, domain);
    QMessageBox *box = nullptr;
    // QTRY_VERIFY spins the event loop until the alert shows or the default timeout passes.
    QTRY_VERIFY((box = AppHarness::visibleMessageBox()) != nullptr);
    QCOMPARE(box->text(), message);
    QVERIFY2(box->informativeText().startsWith(reasonStart), qPrintable(box->informativeText()));
    QCOMPARE(box->parentWidget(), harness.app().mainWindow());
    QCOMPARE(box->windowModality(), Qt::WindowModal);
    QVERIFY(!platform::isSheetShown(harness.app().progressWindow()));
    // entries.value returns a default entry when the index is past the end, so a missing step
    // fails this comparison instead of crashing.
    QCOMPARE(ProgressManager::shared().entries.value(failedStep).status, QStringLiteral("error"));
    // Step 1 is never a success, even in the rows where step 0 failed first.
    QVERIFY(ProgressManager::shared().entries.value(1).status != QStringLiteral("success"));
    QVERIFY(!savePanel());
    // The network stack may send a dropped request again.
    const auto &requests = harness.service().requests();
    QCOMPARE(std::any_of(requests.begin(), requests.end(), [](const auto &r) { return r.path.startsWith("/pdf/"); }),
             downloadAsked);
    // The alert is window-modal on the main window; its first button closes it before the harness
    // goes away.
    box->buttons().constFirst()->click();
}

void TstPdf::savePanelProposesPlainNameInDocuments_data()
{
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "a.test" << "SEO Report a.test.pdf";
    // Each slash becomes an underscore: "a.test/blog/" gives "a.test_blog_".
    QTest::newRow("slashes") << "a.test/blog/" << "SEO Report a.test_blog_.pdf";
    // The NUL character is replaced the same way: "a.test", NUL, "x" gives "a.test_x".
    QTest::newRow("NUL") << QStringLiteral("a.test") + QChar(0) + QStringLiteral("x") << "SEO Report a.test_x.pdf";
}

// The proposed name is one a file can have, in the user's Documents folder.
void TstPdf::savePanelProposesPlainNameInDocuments()
{
    QFETCH(QString, domain);
    QFETCH(QString, name);
    const QByteArray home = qgetenv("HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    const QString documents = m_folder.filePath(QStringLiteral("home/Documents"));
    QVERIFY(QDir().mkpath(documents));
    // HOME is pointed at a temporary home. With no user-dirs file under the new config folder, the
    // documents location falls back to HOME/Documents, which is the folder made above.
    qputenv("HOME", QFile::encodeName(m_folder.filePath(QStringLiteral("home"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_folder.filePath(QStringLiteral("home/.config"))));
    // The guard restores both variables even when a QVERIFY returns early.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", config);
    });
    AppHarness harness;
    startFlow(harness, 200, 200, domain);
    QFileDialog *panel = waitForPanel();
    QVERIFY(panel);
    QCOMPARE(panel->directory().absolutePath(), documents);
    QCOMPARE(panel->selectedFiles().value(0), documents + QLatin1Char('/') + name);
    // Rejecting closes the panel without writing, so the test leaves no file behind.
    panel->reject();
}

void TstPdf::cancelWritesNothing()
{
    AppHarness harness;
    startFlow(harness, 200, 200);
    QFileDialog *panel = waitForPanel();
    QVERIFY(panel);
    const QString target = m_folder.filePath(QStringLiteral("cancelled.pdf"));
    choose(panel, target);
    // Rejecting after a name has been typed must still write nothing and open nothing.
    panel->reject();
    QVERIFY(!QFile::exists(target));
    QVERIFY(m_opened->lastOpened().isEmpty());
}

// Choosing a file that cannot be written leaves the file it would have
// replaced untouched, nothing is opened, and the failure is told.
void TstPdf::failedWriteKeepsTheOldFile()
{
    AppHarness harness;
    startFlow(harness, 200, 200);
    QFileDialog *panel = waitForPanel();
    QVERIFY(panel);
    const QString target = m_folder.filePath(QStringLiteral("kept.pdf"));
    {
        // The existing file is written and closed inside this block, before the panel is accepted.
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the user's old file");
    }
    FileSizeLimit limit(4); // the new bytes cannot be written whole
    choose(panel, target);
    AppHarness::clickLater(QStringLiteral("&Yes")); // replace the existing file
    static_cast<QDialog *>(panel)->accept();
    QMessageBox *box = nullptr;
    QTRY_VERIFY((box = AppHarness::visibleMessageBox()) != nullptr);
    QCOMPARE(box->text(), QStringLiteral("The PDF report could not be saved."));
    // The informative text names the path that could not be written.
    QVERIFY2(box->informativeText().contains(target), qPrintable(box->informativeText()));
    QCOMPARE(box->parentWidget(), harness.app().mainWindow());
    box->buttons().constFirst()->click();
    QFile kept(target);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("the user's old file"));
    QVERIFY(m_opened->lastOpened().isEmpty());
}

// Qt's offscreen platform opens no file, as a desktop without a PDF viewer
// or xdg-open does not: the user learns that the report was saved, and where.
void TstPdf::savedFileThatCannotBeOpenedIsTold()
{
    // With the recorder gone, the application's own opening runs, and on the offscreen platform it
    // fails.
    m_opened.reset();
    AppHarness harness;
    // The angle brackets in the file name test how the path is shown in the alert.
    const QString target = m_folder.filePath(QStringLiteral("SEO Report <a.test>.pdf"));
    QVERIFY(saveAs(harness, target));
    QMessageBox *box = nullptr;
    QTRY_VERIFY((box = AppHarness::visibleMessageBox()) != nullptr);
    QCOMPARE(box->text(), QStringLiteral("The PDF report was saved but could not be opened."));
    QCOMPARE(box->informativeText(), QStringLiteral("It was saved as:\n") + target);
    // Plain text format shows "<a.test>" as written, instead of reading it as markup.
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->parentWidget(), harness.app().mainWindow());
    QCOMPARE(box->windowModality(), Qt::WindowModal);
    box->buttons().constFirst()->click();
    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), Pdf);
}

void TstPdf::desktopOpenerOutcomeIsTold_data()
{
    // StandInOpener supplies the rows with their opener and told columns, under these two row
    // names.
    StandInOpener::addOutcomeRows("no program for PDF files", "a viewer shows it");
}

// On a desktop the opener runs and ends: its failure is told as the lack of
// a viewer is, its success is not.
void TstPdf::desktopOpenerOutcomeIsTold()
{
    QFETCH(QByteArray, opener);
    QFETCH(bool, told);
    // StandInOpener::runsHere decides whether a real opener can run on this platform; elsewhere
    // the test is skipped.
    if (!StandInOpener::runsHere())
        QSKIP("Runs on X11");
    StandInOpener standIn(opener);
    AppHarness harness;
    const QString target =
        m_folder.filePath(QStringLiteral("SEO Report <a.test> %1.pdf").arg(QString::fromUtf8(QTest::currentDataTag())));
    QVERIFY(saveAs(harness, target));
    // The opener must receive the saved path as its one argument.
    QTRY_COMPARE(standIn.given(), QStringList{target});
    QMessageBox *box = nullptr;
    if (told) {
        QTRY_VERIFY((box = AppHarness::visibleMessageBox()) != nullptr);
        QCOMPARE(box->text(), QStringLiteral("The PDF report was saved but could not be opened."));
        QCOMPARE(box->informativeText(), QStringLiteral("It was saved as:\n") + target);
        box->buttons().constFirst()->click();
        return;
    }
    // Its end has reached the program by the time the opener is gone.
    const qint64 pid = standIn.processIds().value(0);
    // kill with signal 0 only checks the process; it fails once the process is gone.
    QTRY_VERIFY(::kill(pid_t(pid), 0) != 0);
    // The extra wait gives an alert that would wrongly follow a successful open time to show.
    QTest::qWait(200);
    QVERIFY(!AppHarness::visibleMessageBox());
}

QTEST_MAIN(TstPdf)
#include "tst_pdf.moc"
