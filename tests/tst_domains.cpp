#include "support/AppHarness.h"
#include "support/StandInOpener.h"
#include "support/UrlOpenRecorder.h"

#include "BuildConfig.h"

#include "ui_MainWindowForm.h"

#include "app/MainInterface.h"
#include "platform/NotificationCenter.h"
#include "platform/Sheet.h"
#include "platform/TableCellView.h"
#include "platform/TableView.h"
#include "ui/MainWindow.h"
#include "sites/HostsController.h"
#include "sites/HostsManager.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

// The product web site's home page, which Help opens.
QString productSiteAddress()
{
    // Always ends in a slash; one test compares it as a QUrl and others as plain text, so both
    // forms must match what the app produces.
    return QStringLiteral("https://") + QString::fromUtf8(BuildConfig::productSite) + QStringLiteral("/");
}

} // namespace

// The domain list and the actions that add and delete sites, on the real
// main window with the real store.
class TstDomains : public QObject
{
    Q_OBJECT

private slots:
    void listFollowsStoreOrder();
    void selectionPostsRowAndShowsDataBox();
    void addNormalises_data();
    void addNormalises();
    void webAddressQuestion_data();
    void webAddressQuestion();
    void refusals_data();
    void refusals();
    void cancelKeepsNothing();
    void deleteAsksFirst();
    void deletedSiteLeavesNoReport_data();
    void deletedSiteLeavesNoReport();
    void undoFollowsStoreChanges();
    void addedSiteTakingSelectedRowIsAnalysed();
    void helpOpensProductSite();
    void helpWithoutBrowserGivesAddress_data();
    void helpWithoutBrowserGivesAddress();
    void helpTellsTheDesktopOpenersFailure_data();
    void helpTellsTheDesktopOpenersFailure();

private:
    // Reads the text of column 0 row by row, scrolling each row into view before asking for its
    // cell. A row without a cell view or label reads as an empty string, so the comparison fails
    // instead of crashing.
    static QStringList listedDomains(AppHarness &harness);
    // QVERIFY inside a helper returns only from the helper: the test is marked failed, but the
    // caller goes on.
    static void typeAndSave(AppHarness &harness, const QString &text);
};

QStringList TstDomains::listedDomains(AppHarness &harness)
{
    QStringList domains;
    platform::TableView *table = harness.form().domainsTable;
    for (int row = 0; row < table->numberOfRows(); ++row) {
        table->scrollRowToVisible(row);
        auto *cell = qobject_cast<platform::TableCellView *>(table->viewAtColumn(0, row));
        domains << (cell && cell->textField ? cell->textField->text() : QString());
    }
    return domains;
}

void TstDomains::typeAndSave(AppHarness &harness, const QString &text)
{
    QVERIFY(harness.saveInDomainSheet(text));
}

void TstDomains::listFollowsStoreOrder()
{
    AppHarness harness;
    // With an empty store, the no-domain box is shown.
    QVERIFY(!harness.form().noDomainBox->isHidden());
    // Added out of order: b.test, ab.test, a.test must list as a.test, ab.test, b.test.
    for (const char *domain : {"b.test", "ab.test", "a.test"})
        harness.addSite(QString::fromLatin1(domain));
    QCOMPARE(listedDomains(harness), (QStringList{"a.test", "ab.test", "b.test"}));
    QVERIFY(harness.form().noDomainBox->isHidden());
}

void TstDomains::selectionPostsRowAndShowsDataBox()
{
    AppHarness harness;
    // Every request gets status 200 and a successful result with a score of 50.
    harness.service().answerAll(200, R"({"status":"SUCCESS","data":{"score":50,"advices":[]}})");
    for (const char *domain : {"b.test", "ab.test", "a.test"})
        harness.addSite(QString::fromLatin1(domain));
    QObject observer;
    QStringList posted;
    // Collects the server value carried by each loadSiteData notification; the value is the
    // selected row index as text.
    platform::NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("loadSiteData"), &observer,
        [&](const platform::Notification &n) { posted << n.object.toMap().value(QStringLiteral("server")).toString(); });

    // Hidden first, so that seeing it again proves the selection showed it.
    harness.form().noDataBox->setHidden(true);
    QVERIFY(!harness.form().domainDeleteButton->isEnabled());
    // A click on the row that shows ab.test.
    platform::TableView *table = harness.form().domainsTable;
    // In sorted order, row 1 is ab.test, so the posted value must be "1".
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->rectOfRow(1).center());
    QCOMPARE(posted, QStringList{"1"});
    QVERIFY(harness.form().domainDeleteButton->isEnabled());
    QVERIFY(harness.form().reportScoreIndicator->isHidden());
    QTRY_VERIFY(!harness.form().noDataBox->isHidden());
    QVERIFY(harness.waitForAnalysisEnd());
    // The first request's form field "domain" names the clicked site.
    QCOMPARE(FakeService::formFields(harness.service().requests().value(0).body).value("domain"), QStringLiteral("ab.test"));

    // Clearing the selection posts -1 and leaves the box alone.
    harness.form().noDataBox->setHidden(true);
    // Clearing the selection posts "-1" and disables delete. The 50 ms wait gives a delayed show a
    // chance to happen, and the box must still be hidden.
    table->deselectAll();
    QCOMPARE(posted.last(), QStringLiteral("-1"));
    QVERIFY(!harness.form().domainDeleteButton->isEnabled());
    QTest::qWait(50);
    QVERIFY(harness.form().noDataBox->isHidden());
}

void TstDomains::addNormalises_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << "example.test" << "example.test";
    QTest::newRow("www and slash, blanks around") << "  www.example.test/  " << "example.test";
    QTest::newRow("www inside") << "shop.www.example.test" << "shop.example.test";
    QTest::newRow("one slash dropped") << "example.test//" << "example.test/";
    QTest::newRow("upper case kept") << "Example.test" << "Example.test";
}

// A typed domain is normalised, stored, the sheet closes, the list reloads
// and the new row is selected, which starts its analysis.
void TstDomains::addNormalises()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    AppHarness harness;
    harness.service().answerAll(200, R"({"status":"SUCCESS","data":{"score":50,"advices":[]}})");
    // zz.test is stored first, so the list has two rows and the selected row must belong to the
    // newly added name.
    harness.addSite(QStringLiteral("zz.test"));
    typeAndSave(harness, typed);
    QTRY_VERIFY(!harness.app().domainWindow()->isVisible());
    // Finds the stored row by its normalised name; any negative result means it was not stored.
    const int row = HostsManager::shared().getEntryByName(stored);
    QVERIFY(row >= 0);
    QTRY_COMPARE(harness.form().domainsTable->selectedRow(), row);
    // The sheet's field is emptied after a successful save.
    QCOMPARE(harness.app().domainWindow()->findChild<QLineEdit *>(QStringLiteral("domainName"))->text(), QString());
    QVERIFY(listedDomains(harness).contains(stored));
    QVERIFY(harness.waitForAnalysisEnd());
    QCOMPARE(FakeService::formFields(harness.service().requests().value(0).body).value("domain"), stored);
}

void TstDomains::webAddressQuestion_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("added");
    QTest::newRow("OK") << "http://www.example.test/blog/" << "OK" << "example.test";
    QTest::newRow("Cancel") << "http://www.example.test/blog/" << "Cancel" << "";
    // The port and path are dropped, and the host's case is kept.
    QTest::newRow("host keeps its case, port dropped") << "https://www.Example.test:8080/a/" << "OK" << "Example.test";
}

void TstDomains::webAddressQuestion()
{
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(QString, added);
    AppHarness harness;
    harness.service().answerAll(200, R"({"status":"SUCCESS","data":{"score":50,"advices":[]}})");
    QString question;
    // Arms a click on the named button of the next question and records its text: the main and
    // informative texts joined by a bar.
    AppHarness::clickLater(button, &question);
    typeAndSave(harness, typed);
    QCOMPARE(question, QStringLiteral("Vantrel will only analyze the home page. Everything else will be ignored|"
                                      "Do you wish to continue with the analysis?"));
    QDialog *sheet = harness.app().domainWindow();
    if (!added.isEmpty()) {
        QTRY_VERIFY(!sheet->isVisible());
        // The store was empty, so the added host must be in row 0.
        QCOMPARE(HostsManager::shared().getEntryByName(added), 0);
        QVERIFY(harness.waitForAnalysisEnd());
    } else {
        QVERIFY(sheet->isVisible());
        // On Cancel the sheet stays open with the address exactly as typed.
        QCOMPARE(sheet->findChild<QLineEdit *>(QStringLiteral("domainName"))->text(), typed);
        QCOMPARE(HostsManager::shared().countEntries(), 0);
    }
}

void TstDomains::refusals_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    const QString duplicate = QStringLiteral("This domain already exists in the list");
    QTest::newRow("duplicate") << "example.test" << duplicate;
    QTest::newRow("duplicate with www") << "www.example.test" << duplicate;
    // Empty and blank input both give the required-field message, since blanks are trimmed first.
    QTest::newRow("empty") << "" << "The Domain name field is required\r\n\n";
    QTest::newRow("blanks") << "   " << "The Domain name field is required\r\n\n";
    QTest::newRow("no ending") << "example" << "The Domain name field must contain a valid domain name\r\n\n";
    // An upper-case scheme is not taken as a web address; it is refused as an invalid name.
    QTest::newRow("upper-case scheme") << "HTTP://example.test"
                                       << "The Domain name field must contain a valid domain name\r\n\n";
}

// A refused domain shows its alert on the sheet, which stays open with the
// text as typed; nothing is stored.
void TstDomains::refusals()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    AppHarness harness;
    // Stored first, so the duplicate rows have something to clash with and the count must stay at
    // 1.
    harness.addSite(QStringLiteral("example.test"));
    typeAndSave(harness, typed);
    QMessageBox *box = nullptr;
    // The assignment inside the retried condition keeps the box once it has appeared.
    QTRY_VERIFY((box = AppHarness::visibleMessageBox()) != nullptr);
    QCOMPARE(box->text(), message);
    QCOMPARE(box->parentWidget(), harness.app().domainWindow());
    QVERIFY(harness.app().domainWindow()->isVisible());
    QCOMPARE(harness.app().domainWindow()->findChild<QLineEdit *>(QStringLiteral("domainName"))->text(), typed);
    QCOMPARE(HostsManager::shared().countEntries(), 1);
    // Closes the alert so it does not outlive the harness.
    box->buttons().constFirst()->click();
}

void TstDomains::cancelKeepsNothing()
{
    AppHarness harness;
    harness.controller().addDomain();
    QDialog *sheet = harness.app().domainWindow();
    QVERIFY(sheet->isVisible());
    auto *field = sheet->findChild<QLineEdit *>(QStringLiteral("domainName"));
    field->setText(QStringLiteral("half typed"));
    QTest::mouseClick(sheet->findChild<QAbstractButton *>(QStringLiteral("domainCancelButton")), Qt::LeftButton);
    QVERIFY(!sheet->isVisible());
    // Cancel hides the sheet and empties the field, so a later add starts blank.
    QCOMPARE(field->text(), QString());
    QCOMPARE(HostsManager::shared().countEntries(), 0);
}

void TstDomains::deleteAsksFirst()
{
    AppHarness harness;
    harness.service().answerAll(200, R"({"status":"SUCCESS","data":{"score":50,"advices":[]}})");
    harness.addSite(QStringLiteral("a.test"));
    harness.addSite(QStringLiteral("b.test"));

    // Nothing selected: no question, nothing deleted.
    harness.controller().deleteDomain();
    QVERIFY(!AppHarness::visibleMessageBox());
    QCOMPARE(HostsManager::shared().countEntries(), 2);

    harness.selectRow(0);
    // The analysis started by the selection must finish before the delete is tried.
    QVERIFY(harness.waitForAnalysisEnd());
    AppHarness::clickLater(QStringLiteral("Cancel"));
    harness.controller().deleteDomain();
    QCOMPARE(HostsManager::shared().countEntries(), 2);

    QString question;
    AppHarness::clickLater(QStringLiteral("OK"), &question);
    harness.controller().deleteDomain();
    QCOMPARE(question, QStringLiteral("Are you sure?|This will delete this domain from the list."));
    // Row 0 held a.test, so only b.test is left.
    QCOMPARE(listedDomains(harness), QStringList{"b.test"});
}

void TstDomains::deletedSiteLeavesNoReport_data()
{
    QTest::addColumn<QStringList>("sites");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("shown"); // the site reported after the delete; none: the no-data box
    // Deleting row 1 of three moves c.test into row 1, which stays selected and is analysed.
    QTest::newRow("next site takes the row") << QStringList{"a.test", "b.test", "c.test"} << 1 << "c.test";
    // Deleting the last row leaves no row selected, whether other sites remain or not.
    QTest::newRow("last row deleted") << QStringList{"a.test", "b.test"} << 1 << QString();
    QTest::newRow("only site deleted") << QStringList{"a.test"} << 0 << QString();
}

// The report of a deleted site never stays on screen: the site that takes its
// row is analysed, and without a selected row the no-data box shows.
void TstDomains::deletedSiteLeavesNoReport()
{
    QFETCH(QStringList, sites);
    QFETCH(int, selected);
    QFETCH(QString, shown);
    AppHarness harness;
    for (const QString &site : sites)
        harness.addSite(site, QStringLiteral(R"({"status":"SUCCESS","data":{"score":87,"domain":"%1","advices":[]}})").arg(site));
    harness.selectRow(selected);
    QVERIFY(harness.waitForAnalysisEnd());
    QCOMPARE(harness.form().reportDomainName->text(), sites.at(selected));

    AppHarness::clickLater(QStringLiteral("OK"));
    harness.controller().deleteDomain();
    QCOMPARE(HostsManager::shared().countEntries(), sites.size() - 1);
    if (!shown.isEmpty()) {
        QVERIFY(harness.waitForAnalysisEnd(2));
        QCOMPARE(harness.form().domainsTable->selectedRow(), selected);
        QCOMPARE(harness.form().reportDomainName->text(), shown);
        QVERIFY(harness.form().noDataBox->isHidden());
        QVERIFY(harness.form().domainDeleteButton->isEnabled());
    } else {
        QTest::qWait(100);
        QCOMPARE(harness.form().domainsTable->selectedRow(), -1);
        QVERIFY(!harness.form().noDataBox->isHidden());
        QVERIFY(harness.form().reportScoreIndicator->isHidden());
        // The no-domain box shows only when the store is empty: with two sites one remains and the
        // box stays hidden, while with one site it shows.
        QCOMPARE(harness.form().noDomainBox->isHidden(), sites.size() > 1);
    }
    QCOMPARE(harness.service().requests().size(), 0);
}

// Edit > Undo takes back the last change of the store, and the list follows.
void TstDomains::undoFollowsStoreChanges()
{
    AppHarness harness;
    // Changes made in one pass of the event loop are one undo step.
    harness.addSite(QStringLiteral("a.test"));
    // Each wait lets the loop pass end, so each add is its own undo step and Undo removes only
    // b.test.
    QTest::qWait(10);
    harness.addSite(QStringLiteral("b.test"));
    QTest::qWait(10);
    harness.form().actionUndo->trigger();
    QCOMPARE(listedDomains(harness), QStringList{"a.test"});
    harness.form().actionRedo->trigger();
    QCOMPARE(listedDomains(harness), (QStringList{"a.test", "b.test"}));
}

// The new site sorts into the row that is selected: it is still selected
// anew, so its own analysis starts.
void TstDomains::addedSiteTakingSelectedRowIsAnalysed()
{
    AppHarness harness;
    harness.service().answerAll(200, R"({"status":"SUCCESS","data":{"score":50,"advices":[]}})");
    // b.test is in row 0 and selected; a.test then sorts into row 0, so the row index stays the
    // same while the site changes.
    harness.addSite(QStringLiteral("b.test"));
    harness.selectRow(0);
    QVERIFY(harness.waitForAnalysisEnd());
    typeAndSave(harness, QStringLiteral("a.test"));
    QVERIFY(harness.waitForAnalysisEnd(2));
    QCOMPARE(harness.form().domainsTable->selectedRow(), 0);
    // Request 1 is the second analysis, and it must be for the new site.
    QCOMPARE(FakeService::formFields(harness.service().requests().value(1).body).value("domain"), QStringLiteral("a.test"));
}

void TstDomains::helpOpensProductSite()
{
    AppHarness harness;
    // Records the address Help asks to open, which is compared with the product site.
    UrlOpenRecorder opened;
    QTest::mouseClick(harness.form().helpButton, Qt::LeftButton);
    QCOMPARE(opened.lastOpened(), QUrl(productSiteAddress()));
    // A successful open is logged once as "ok" on the console, and no box is shown.
    QCOMPARE(harness.consoleCount(QStringLiteral("ok")), 1);
    QVERIFY(!AppHarness::visibleMessageBox());
}

void TstDomains::helpWithoutBrowserGivesAddress_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("help button") << false;
    QTest::newRow("Help menu item") << true;
}

// Qt's offscreen platform opens no address, as a desktop without a browser
// or xdg-open does not: the user is told so and given the address as text.
void TstDomains::helpWithoutBrowserGivesAddress()
{
    QFETCH(bool, fromMenu);
    AppHarness harness;
    if (fromMenu)
        harness.form().actionHelp->trigger();
    else
        QTest::mouseClick(harness.form().helpButton, Qt::LeftButton);
    QMessageBox *box = nullptr;
    QTRY_VERIFY((box = AppHarness::visibleMessageBox()) != nullptr);
    QCOMPARE(box->text(), QStringLiteral("Unable to open the product web site."));
    QCOMPARE(box->informativeText(), QStringLiteral("Open this address in a web browser:\n") + productSiteAddress());
    // The failure box is window-modal on the main window for both the button and the menu item.
    QCOMPARE(box->parentWidget(), harness.app().mainWindow());
    QCOMPARE(box->windowModality(), Qt::WindowModal);
    QCOMPARE(harness.consoleCount(QStringLiteral("ok")), 0);
    box->buttons().constFirst()->click();
    QVERIFY(!AppHarness::visibleMessageBox());
}

void TstDomains::helpTellsTheDesktopOpenersFailure_data()
{
    // Supplies the opener and told columns fetched below, one row per outcome.
    StandInOpener::addOutcomeRows("no browser registered", "a browser shows it");
}

// On a desktop the opener runs and ends: a failure gives the address as the
// lack of a browser does, a success is only logged.
void TstDomains::helpTellsTheDesktopOpenersFailure()
{
    QFETCH(QByteArray, opener);
    QFETCH(bool, told);
    if (!StandInOpener::runsHere())
        QSKIP("Runs on X11");
    StandInOpener standIn(opener);
    AppHarness harness;
    QTest::mouseClick(harness.form().helpButton, Qt::LeftButton);
    // The opener must have been given exactly one argument, the product site address. It is
    // retried because the opener runs asynchronously.
    QTRY_COMPARE(standIn.given(), QStringList{productSiteAddress()});
    if (!told) {
        QTRY_COMPARE(harness.consoleCount(QStringLiteral("ok")), 1);
        QVERIFY(!AppHarness::visibleMessageBox());
        return;
    }
    QMessageBox *box = nullptr;
    QTRY_VERIFY((box = AppHarness::visibleMessageBox()) != nullptr);
    QCOMPARE(box->text(), QStringLiteral("Unable to open the product web site."));
    QCOMPARE(box->informativeText(), QStringLiteral("Open this address in a web browser:\n") + productSiteAddress());
    QCOMPARE(harness.consoleCount(QStringLiteral("ok")), 0);
    box->buttons().constFirst()->click();
}

QTEST_MAIN(TstDomains)
#include "tst_domains.moc"
