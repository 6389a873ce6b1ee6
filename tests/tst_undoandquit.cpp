#include "support/AppHarness.h"
#include "support/FileSizeLimit.h"

#include "ui_MainWindowForm.h"

#include "app/AppDelegate.h"
#include "app/Application.h"
#include "app/MainInterface.h"
#include "platform/ManagedObject.h"
#include "platform/ManagedObjectContext.h"
#include "platform/TerminationSignals.h"
#include "sites/HostsManager.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <csignal>

// Edit > Undo and Redo, their keys and what reaches the disk; and how the
// program ends when the system or the session asks it to.
class TstUndoAndQuit : public QObject
{
    Q_OBJECT

private slots:
    void undoKeysFollowTheStack();
    void undoAndRedoAreSaved_data();
    void undoAndRedoAreSaved();
    void signalsQuitAndSave_data();
    void signalsQuitAndSave();

private:
    static void openAndCloseEditMenu(AppHarness &harness);
    static void pressKeys(AppHarness &harness, Qt::KeyboardModifiers modifiers);
    static platform::ManagedObjectContext *context(AppHarness &harness);
};

void TstUndoAndQuit::openAndCloseEditMenu(AppHarness &harness)
{
    QMenu *menu = harness.form().menuEdit;
    menu->popup(harness.app().mainWindow()->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(menu->isVisible());
    menu->hide();
    QTRY_VERIFY(!menu->isVisible());
}

// Z with the modifiers, as typed into the main window.
void TstUndoAndQuit::pressKeys(AppHarness &harness, Qt::KeyboardModifiers modifiers)
{
    MainWindow *window = harness.app().mainWindow();
    window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), window);
    QTest::keyClick(window, Qt::Key_Z, modifiers);
}

platform::ManagedObjectContext *TstUndoAndQuit::context(AppHarness &harness)
{
    return harness.app().appDelegate()->managedObjectContext();
}

// Opening the Edit menu while there is nothing to undo or redo must not
// leave Ctrl+Z and Ctrl+Shift+Z dead once there is.
void TstUndoAndQuit::undoKeysFollowTheStack()
{
    AppHarness harness;
    Ui::MainWindowForm &f = harness.form();
    HostsManager &hosts = HostsManager::shared();
    openAndCloseEditMenu(harness);
    QVERIFY(!f.actionUndo->isEnabled());
    QVERIFY(!f.actionRedo->isEnabled());

    harness.addSite(QStringLiteral("a.test"));
    QTRY_VERIFY(f.actionUndo->isEnabled());
    QVERIFY(!f.actionRedo->isEnabled());

    pressKeys(harness, Qt::ControlModifier);
    QCOMPARE(hosts.countEntries(), 0);
    QVERIFY(!f.actionUndo->isEnabled());
    QVERIFY(f.actionRedo->isEnabled());

    openAndCloseEditMenu(harness);
    pressKeys(harness, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(hosts.countEntries(), 1);
    QVERIFY(f.actionUndo->isEnabled());
    QVERIFY(!f.actionRedo->isEnabled());
}

void TstUndoAndQuit::undoAndRedoAreSaved_data()
{
    QTest::addColumn<bool>("saveFails");
    QTest::newRow("saved") << false;
    QTest::newRow("save fails and is told") << true;
}

// A site brought back by Undo is on disk at once, with its stored report,
// as any other change is; a save that fails is told as any other.
void TstUndoAndQuit::undoAndRedoAreSaved()
{
    QFETCH(bool, saveFails);
    AppHarness harness;
    const QString file = harness.environment().storeFile();
    const QString answer = QStringLiteral("stored-answer-of-a ") + QString(4096, QLatin1Char('x'));
    harness.addSite(QStringLiteral("a.test"), answer);
    harness.addSite(QStringLiteral("b.test"));
    context(harness)->processPendingChanges();
    HostsManager &hosts = HostsManager::shared();
    hosts.deleteEntry(hosts.getEntryByName(QStringLiteral("a.test")));
    context(harness)->processPendingChanges();
    const QByteArray afterDelete = TestEnvironment::readFile(file);
    QVERIFY(!afterDelete.contains("a.test"));

    std::unique_ptr<FileSizeLimit> limit;
    if (saveFails)
        limit = std::make_unique<FileSizeLimit>(QFileInfo(file).size() + 64);
    harness.form().actionUndo->trigger();
    QCOMPARE(hosts.countEntries(), 2);
    if (saveFails) {
        QMessageBox *box = AppHarness::visibleMessageBox();
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("The application's data could not be saved."));
        QCOMPARE(TestEnvironment::readFile(file), afterDelete);
        box->buttons().constFirst()->click();
        QTRY_VERIFY(!AppHarness::visibleMessageBox());
        limit.reset();
        harness.form().actionSave->trigger();
    }
    const QByteArray afterUndo = TestEnvironment::readFile(file);
    QVERIFY(afterUndo.contains("a.test"));
    QVERIFY(afterUndo.contains("stored-answer-of-a "));
    QVERIFY(!context(harness)->hasChanges());

    harness.form().actionRedo->trigger();
    QVERIFY(!TestEnvironment::readFile(file).contains("a.test"));
    QVERIFY(!context(harness)->hasChanges());
}

void TstUndoAndQuit::signalsQuitAndSave_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM (logout, shutdown)") << SIGTERM;
    QTest::newRow("SIGINT (Ctrl+C)") << SIGINT;
    QTest::newRow("SIGHUP (terminal closed)") << SIGHUP;
}

// The signal ends the program through its Quit: what is pending is saved.
void TstUndoAndQuit::signalsQuitAndSave()
{
    QFETCH(int, signalNumber);
    AppHarness harness;
    platform::TerminationSignals termination;
    Application::quitWithTheSession(harness.app(), termination);
    // A change the program has not saved yet.
    platform::ManagedObject *host = context(harness)->insertNewObject(QStringLiteral("Host"));
    host->setValue(QStringLiteral("domain"), QStringLiteral("pending.test"));
    QVERIFY(context(harness)->hasChanges());

    QCOMPARE(::raise(signalNumber), 0);
    QTRY_VERIFY(!harness.app().mainWindow()->isVisible());
    QVERIFY(TestEnvironment::readFile(harness.environment().storeFile()).contains("pending.test"));
    QVERIFY(!context(harness)->hasChanges());
}

QTEST_MAIN(TstUndoAndQuit)
#include "tst_undoandquit.moc"
