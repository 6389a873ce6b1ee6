/*
 * Tests the application delegate: building the store on first start, stopping the process when the
 * store cannot be set up, launching, quitting, saving, undo and reopening a window. Each test gets
 * a fresh TestEnvironment and AppDelegate from init, and cleanup drops them again. Cases where
 * store setup ends the process run this same binary again as a child. In the child, initTestCase
 * finds the child variable and calls buildStoreAsChild, which never returns, and the parent judges
 * the child's output and exit code. Message boxes that come up inside a call under test are
 * answered by timers polling for the active modal box. Failed saves come from a FileSizeLimit set
 * a little above the store's current size, followed by a 64 KiB cache value.
 */
#include "app/AppDelegate.h"
#include "platform/ManagedObject.h"
#include "platform/ManagedObjectContext.h"
#include "platform/TerminationSignals.h"
#include "sites/HostsManager.h"
#include "support/AppHarness.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnvironment.h"
#include "ui/ScoreProgressBar.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/resource.h>

namespace {

// Its presence alone sends initTestCase down the child path. Its value "open" leaves the error box
// up; any other value answers it.
const char childVariable[] = "VANTREL_STORE_BUILD_CHILD";

// One message box as BoxAnswerer found it, kept so a test can check it after the call that raised
// it has returned.
struct SeenBox
{
    QMessageBox::Icon icon;
    QString text;
    QString informativeText;
    QStringList buttons; // in the order they were added
    // Title of the default button, or empty if the box had none.
    QString defaultButton;
};

// Answers the application-modal boxes that come up, one after the other, by
// clicking the real button with the next title in the list. Every box is
// recorded; one that comes when no answer is left is rejected.
class BoxAnswerer : public QObject
{
public:
    // The 10 ms timer keeps firing inside the event loop a modal box runs, so boxes raised within
    // a blocking call are still answered.
    explicit BoxAnswerer(const QStringList &answers = {}) : m_answers(answers)
    {
        connect(&m_timer, &QTimer::timeout, this, &BoxAnswerer::answer);
        m_timer.start(10);
    }
    QList<SeenBox> seen;

private:
    void answer()
    {
        // Anything other than a visible QMessageBox that is the active modal widget is left for a
        // later tick.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        SeenBox s{box->icon(), box->text(), box->informativeText(), {}, {}};
        // Reads the buttons in the order they were added, through the object names alertButton1,
        // alertButton2 and so on, stopping at the first number that has no button.
        for (int i = 1; auto *button = box->findChild<QAbstractButton *>(QStringLiteral("alertButton%1").arg(i));
             ++i)
            s.buttons.append(button->text());
        if (box->defaultButton())
            s.defaultButton = box->defaultButton()->text();
        seen.append(s);
        // Each box uses up one answer, whether it matches or not. With none left the title is
        // empty, so the box is normally rejected below.
        const QString title = m_answers.isEmpty() ? QString() : m_answers.takeFirst();
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == title) {
                button->click();
                return;
            }
        }
        // No button had the wanted title.
        box->reject();
    }

    // Answers still to be given, front first.
    QStringList m_answers;
    QTimer m_timer;
};

// In the child process: build the store while termination signals are
// caught, as they are in the program; print the texts of the error box that
// comes up, close it unless told to leave it open ("open"), and see whether
// the process stops.
[[noreturn]] void buildStoreAsChild()
{
    // Only the exact value "open" leaves the box up; "answer" or any other value closes it after
    // the texts are printed.
    const bool answer = qEnvironmentVariable(childVariable) != QStringLiteral("open");
    // Made before the delegate so a signal that arrives while the error box is showing is handled
    // as the running program would handle it.
    platform::TerminationSignals termination;
    AppDelegate delegate;
    QTimer timer;
    // Captures the timer by reference so that, in "open" mode, it can stop itself once the texts
    // are out, leaving the box up and printing them only once.
    QObject::connect(&timer, &QTimer::timeout, [answer, &timer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // The parent looks for this "text: " then "reason: " pair; the informative text may itself
        // span several lines.
        std::printf("text: %s\nreason: %s\n", qPrintable(box->text()), qPrintable(box->informativeText()));
        // Flushed at once, because the parent must read these lines while the child still sits in
        // the box.
        std::fflush(stdout);
        if (answer)
            box->accept();
        else
            timer.stop();
    });
    timer.start(10);
    // Building the context loads the store. If this returns, the line below tells the parent the
    // process went on without a store.
    delegate.managedObjectContext();
    std::printf("went on without a store\n");
    std::fflush(stdout);
    // Leaves before the test functions could run in the child; this keeps the [[noreturn]]
    // promise.
    std::exit(0);
}

// This test program as the child above, with a store that cannot be read.
void startStoreChild(QProcess &child, const QString &mode)
{
    // The child inherits the parent's environment, so it works against the same test store. The
    // offscreen platform lets it show boxes with no display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childVariable), mode);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    // Runs in the child before it starts the program. A zero core limit means a crash there writes
    // no core file.
    child.setChildProcessModifier([] {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
    });
    // Runs this test binary again with no arguments; the child variable makes it take the child
    // path.
    child.start(QCoreApplication::applicationFilePath(), {});
}

} // namespace

class TstAppDelegate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstStartCreatesTheFolders();
    void storeThatCannotBeSetUpStopsTheProcess_data();
    void storeThatCannotBeSetUpStopsTheProcess();
    void signalWhileTheStoreErrorShowsEndsTheProcess_data();
    void signalWhileTheStoreErrorShowsEndsTheProcess();
    void launchResetsScoreAndShowsUpdates();
    void quitWithoutQuestion_data();
    void quitWithoutQuestion();
    void quitAfterFailedSaveAsks_data();
    void quitAfterFailedSaveAsks();
    void saveActionPresentsErrorsAndKeepsChanges();
    void failedSavesAreToldOncePerRun();
    void windowsUndoTheStoresChanges();
    void reopen_data();
    void reopen();

private:
    // A change that the store cannot write while `limit` is in force.
    void makeUnsavableChange(std::unique_ptr<FileSizeLimit> &limit);

    // Freed after the delegate in cleanup, so the environment outlives the delegate that uses it.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<AppDelegate> m_delegate;
};

void TstAppDelegate::initTestCase()
{
    // Never returns.
    if (qEnvironmentVariableIsSet(childVariable))
        buildStoreAsChild();
}

void TstAppDelegate::init()
{
    // A new environment for every test. Its validity is checked before any delegate touches it.
    m_env = std::make_unique<TestEnvironment>();
    QVERIFY(m_env->isValid());
    m_delegate = std::make_unique<AppDelegate>();
}

void TstAppDelegate::cleanup()
{
    m_delegate.reset();
    m_env.reset();
}

// The entry is added before the limit, so it still gets written. The limit is then the store's
// size plus 1 KiB (a 2000-byte store gets 3024 bytes), far below the 65536-character cache value
// that follows. The limit goes back through the reference and holds until the caller resets it.
void TstAppDelegate::makeUnsavableChange(std::unique_ptr<FileSizeLimit> &limit)
{
    HostsManager::shared().addEntry(QStringLiteral("a.example"));
    limit = std::make_unique<FileSizeLimit>(QFileInfo(m_env->storeFile()).size() + 1024);
    HostsManager::shared().setCache(0, QString(64 * 1024, QLatin1Char('x')));
    QVERIFY(m_delegate->managedObjectContext()->hasChanges());
    // The failed save is told at once; that box is out of the way here.
    QMessageBox *box = AppHarness::visibleMessageBox();
    QVERIFY(box);
    // The first button is clicked, whatever its title.
    box->buttons().constFirst()->click();
    // Waits until the box is really gone before the test goes on.
    QTRY_VERIFY(!AppHarness::visibleMessageBox());
}

void TstAppDelegate::failedSavesAreToldOncePerRun()
{
    // With a shown window as the delegate's window, the error box must be window-modal and
    // parented to it.
    QWidget window;
    window.show();
    m_delegate->window = &window;
    HostsManager &hosts = HostsManager::shared();
    hosts.addEntry(QStringLiteral("a.example"));
    QVERIFY(!AppHarness::visibleMessageBox());

    // Two runs show that, after a save that works, the next failure is told again.
    for (int run = 0; run < 2; ++run) {
        auto limit = std::make_unique<FileSizeLimit>(QFileInfo(m_env->storeFile()).size() + 1024);
        hosts.setCache(0, QString(64 * 1024, QLatin1Char('x')));
        // The box is already visible right after setCache, with no waiting.
        QMessageBox *box = AppHarness::visibleMessageBox();
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("The application's data could not be saved."));
        QVERIFY2(box->informativeText().contains(m_env->storeFile()), qPrintable(box->informativeText()));
        QCOMPARE(box->parentWidget(), &window);
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        box->buttons().constFirst()->click();
        QTRY_VERIFY(!AppHarness::visibleMessageBox());

        // Further failures of the same run are not told again.
        hosts.addEntry(QStringLiteral("b.example"));
        hosts.deleteEntry(hosts.getEntryByName(QStringLiteral("b.example")));
        // Gives a late box 50 ms to appear before checking that none did.
        QTest::qWait(50);
        QVERIFY(!AppHarness::visibleMessageBox());
        QVERIFY(m_delegate->managedObjectContext()->hasChanges());

        // A save that works writes the changes kept in memory and ends the run.
        limit.reset();
        hosts.setCache(0, QStringLiteral("saved %1").arg(run));
        QVERIFY(!AppHarness::visibleMessageBox());
        QVERIFY(!m_delegate->managedObjectContext()->hasChanges());
    }
    // A new delegate reads what is on disk. Only a.example remains, and its cache holds the second
    // run's value.
    m_delegate = std::make_unique<AppDelegate>();
    QCOMPARE(hosts.countEntries(), 1);
    QCOMPARE(hosts.getEntry(0)->value(QStringLiteral("cache")), QStringLiteral("saved 1"));
}

void TstAppDelegate::firstStartCreatesTheFolders()
{
    // Nothing exists beforehand, so the folders checked below can only come from the delegate.
    QVERIFY(!QFileInfo::exists(m_env->dataHome()));
    // Any box would be recorded here instead of blocking; the empty list below shows none came up.
    BoxAnswerer answerer;
    QCOMPARE(m_delegate->applicationDocumentsDirectory(), m_env->storeFolder());
    QVERIFY(m_delegate->managedObjectContext());
    QVERIFY(QFileInfo(m_env->storeFolder()).isDir());
    QVERIFY(QFileInfo(m_env->storeFile()).isFile());
    QVERIFY(answerer.seen.isEmpty());
    QCOMPARE(m_delegate->managedObjectContext()->count(QStringLiteral("Host")), 0);
}

void TstAppDelegate::storeThatCannotBeSetUpStopsTheProcess_data()
{
    // What is a file that should not be, and the reason shown (%1: the
    // application's folder).
    // `detail` follows a blank line: the file at fault (%2: the store file,
    // %3: the data folder) and what is wrong with it.
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("detail");
    // Shared reason for the two rows whose message is not about the folder itself.
    const QString general = QStringLiteral("There was an error creating or loading the application's saved data.");
    // Here detail ends with ": ". Since the output is checked with contains, whatever follows is
    // accepted.
    QTest::newRow("file in place of the folder")
        << QStringLiteral("folder")
        << QStringLiteral("Expected a folder to store application data, found a file %1.")
        << QStringLiteral("Could not write %2: ");
    QTest::newRow("file in place of a parent folder")
        << QStringLiteral("parent") << general << QStringLiteral("Could not read %1: Not a directory");
    QTest::newRow("unreadable store") << QStringLiteral("store") << general
                                      << QStringLiteral("Could not read %2: Premature end of document. (line 1, column 57)");
}

void TstAppDelegate::storeThatCannotBeSetUpStopsTheProcess()
{
    QFETCH(QString, what);
    QFETCH(QString, reason);
    QFETCH(QString, detail);
    reason.replace(QStringLiteral("%1"), m_env->storeFolder());
    detail.replace(QStringLiteral("%1"), m_env->storeFolder()).replace(QStringLiteral("%2"), m_env->storeFile());
    // Chooses where the blocking file goes: the store folder, the data home, or the store file
    // itself.
    const QString file = what == QStringLiteral("folder")   ? m_env->storeFolder()
                         : what == QStringLiteral("parent") ? m_env->dataHome()
                                                            : m_env->storeFile();
    // Creates the parent folders so the file itself can be written.
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    // Elements that are opened but never closed. The same bytes are written in every case, so the
    // file can be compared afterwards.
    const QByteArray bytes("<store model=\"Vantrel\" version=\"1\"><object entity=\"Host\">");
    QVERIFY(TestEnvironment::writeFile(file, bytes));

    QProcess child;
    startStoreChild(child, QStringLiteral("answer"));
    // The child gets up to 60 s to load, show the box and exit.
    QVERIFY(child.waitForFinished(60000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    const QString err = QString::fromUtf8(child.readAllStandardError());

    // A plain failure, not a crash: the user was told why.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 1);
    // The informative text is the reason, a blank line, then the detail.
    QVERIFY2(out.contains(QStringLiteral("text: Failed to initialize the application's saved data\nreason: ") +
                          reason + QStringLiteral("\n\n") + detail),
             qPrintable(out));
    QVERIFY(!out.contains(QStringLiteral("went on")));
    // The reason also goes to standard error.
    QVERIFY2(err.contains(reason), qPrintable(err));
    // A failed setup leaves the file exactly as it was.
    QCOMPARE(TestEnvironment::readFile(file), bytes);
}

void TstAppDelegate::signalWhileTheStoreErrorShowsEndsTheProcess_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM, a logout") << int(SIGTERM);
    QTest::newRow("SIGINT, Ctrl+C") << int(SIGINT);
    QTest::newRow("SIGHUP, a closed terminal") << int(SIGHUP);
}

// While the box tells why the program cannot go on, the session may end it:
// it ends at once, as answering the box would, and the file stays as it was.
void TstAppDelegate::signalWhileTheStoreErrorShowsEndsTheProcess()
{
    QFETCH(int, signalNumber);
    // Only the unreadable-store case is used here; its box comes up once the file exists.
    QVERIFY(QDir().mkpath(m_env->storeFolder()));
    const QByteArray bytes("<store model=\"Vantrel\" version=\"1\"><object entity=\"Host\">");
    QVERIFY(TestEnvironment::writeFile(m_env->storeFile(), bytes));

    QProcess child;
    // In "open" mode the box stays up, so the signal arrives while it is showing.
    startStoreChild(child, QStringLiteral("open"));
    QString out;
    // Reads output in 10 ms steps until the reason line appears or the child has ended, for up to
    // 60 s.
    QVERIFY(QTest::qWaitFor([&] {
        child.waitForReadyRead(10);
        out += QString::fromUtf8(child.readAllStandardOutput());
        return out.contains(QStringLiteral("reason: ")) || child.state() == QProcess::NotRunning;
    }, 60000));
    QVERIFY2(out.contains(QStringLiteral("text: Failed to initialize the application's saved data")),
             qPrintable(out));
    ::kill(pid_t(child.processId()), signalNumber);
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    // Same plain exit code 1 as answering the box.
    QCOMPARE(child.exitCode(), 1);
    QVERIFY(!child.readAllStandardOutput().contains("went on"));
    QCOMPARE(TestEnvironment::readFile(m_env->storeFile()), bytes);
}

void TstAppDelegate::launchResetsScoreAndShowsUpdates()
{
    // Starts from a non-zero score and a hidden action, so the launch must change both.
    ScoreProgressBar bar;
    bar.setProgress(0.8);
    QAction checkForUpdates(QStringLiteral("Check for Updates…"));
    checkForUpdates.setVisible(false);
    m_delegate->scoreIndicator = &bar;
    m_delegate->checkForUpdates = &checkForUpdates;

    m_delegate->applicationDidFinishLaunching();
    QCOMPARE(bar.progress(), 0.0);
    QVERIFY(checkForUpdates.isVisible());
    // Launching leaves the store alone.
    QVERIFY(!QFileInfo::exists(m_env->dataHome()));

    // Outlets that were never connected are skipped.
    AppDelegate unconnected;
    // Passes as long as launching with no outlets set does not crash.
    unconnected.applicationDidFinishLaunching();
}

void TstAppDelegate::quitWithoutQuestion_data()
{
    QTest::addColumn<bool>("pendingChange");
    QTest::newRow("nothing changed") << false;
    QTest::newRow("a pending change saves") << true;
}

void TstAppDelegate::quitWithoutQuestion()
{
    QFETCH(bool, pendingChange);
    // The limit is local to this block, so it is lifted before quitting and the pending change is
    // then written.
    if (pendingChange) {
        std::unique_ptr<FileSizeLimit> limit;
        makeUnsavableChange(limit);
    } else {
        // Added with no limit in force.
        HostsManager::shared().addEntry(QStringLiteral("a.example"));
    }
    BoxAnswerer answerer;
    QCOMPARE(m_delegate->applicationShouldTerminate(), AppDelegate::TerminateNow);
    QVERIFY(answerer.seen.isEmpty());
    QVERIFY(!m_delegate->managedObjectContext()->hasChanges());
    // The cache has a value only if the pending change was saved at quit.
    QCOMPARE(HostsManager::shared().getEntry(0)->value(QStringLiteral("cache")).has_value(), pendingChange);
}

void TstAppDelegate::quitAfterFailedSaveAsks_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<AppDelegate::TerminateReply>("reply");
    QTest::newRow("quit anyway") << QStringLiteral("Quit anyway") << AppDelegate::TerminateNow;
    QTest::newRow("cancel") << QStringLiteral("Cancel") << AppDelegate::TerminateCancel;
}

void TstAppDelegate::quitAfterFailedSaveAsks()
{
    QFETCH(QString, answer);
    QFETCH(AppDelegate::TerminateReply, reply);
    std::unique_ptr<FileSizeLimit> limit;
    // The limit stays until the test ends, so the save tried at quit fails again.
    makeUnsavableChange(limit);
    const QByteArray saved = TestEnvironment::readFile(m_env->storeFile());

    // The first box is the save error, answered OK; the second is the quit question.
    BoxAnswerer answerer({QStringLiteral("OK"), answer});
    QCOMPARE(m_delegate->applicationShouldTerminate(), reply);

    QCOMPARE(answerer.seen.size(), 2);
    const SeenBox &error = answerer.seen.at(0);
    QCOMPARE(error.icon, QMessageBox::Critical);
    QCOMPARE(error.text, QStringLiteral("The application's data could not be saved."));
    QVERIFY2(error.informativeText.contains(m_env->storeFile()), qPrintable(error.informativeText));
    const SeenBox &question = answerer.seen.at(1);
    QCOMPARE(question.text, QStringLiteral("Could not save changes while quitting. Quit anyway?"));
    QCOMPARE(question.informativeText,
             QStringLiteral("Quitting now will lose any changes you have made since the last successful save"));
    QCOMPARE(question.buttons, (QStringList{"Quit anyway", "Cancel"}));
    QCOMPARE(question.defaultButton, QStringLiteral("Quit anyway"));

    // Whichever answer is given, the file keeps its last saved bytes and the changes stay in
    // memory.
    QCOMPARE(TestEnvironment::readFile(m_env->storeFile()), saved);
    QVERIFY(m_delegate->managedObjectContext()->hasChanges());
}

void TstAppDelegate::saveActionPresentsErrorsAndKeepsChanges()
{
    std::unique_ptr<FileSizeLimit> limit;
    makeUnsavableChange(limit);
    {
        BoxAnswerer answerer({QStringLiteral("OK")});
        m_delegate->saveAction();
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen.at(0).text, QStringLiteral("The application's data could not be saved."));
        QVERIFY(m_delegate->managedObjectContext()->hasChanges());
    }
    limit.reset();
    BoxAnswerer answerer;
    m_delegate->saveAction();
    QVERIFY(!m_delegate->managedObjectContext()->hasChanges());
    // A second save with nothing pending must show no box.
    m_delegate->saveAction();
    QVERIFY(answerer.seen.isEmpty());

    // A new delegate reads back from disk the cache value that was saved.
    m_delegate = std::make_unique<AppDelegate>();
    QVERIFY(HostsManager::shared().getEntry(0)->value(QStringLiteral("cache")).has_value());
}

void TstAppDelegate::windowsUndoTheStoresChanges()
{
    QWidget window;
    // The answer does not depend on which window asks.
    QCOMPARE(m_delegate->windowWillReturnUndoManager(&window), m_delegate->managedObjectContext()->undoManager());
}

void TstAppDelegate::reopen_data()
{
    QTest::addColumn<bool>("minimized");
    QTest::addColumn<bool>("hasVisibleWindows");
    // A window never shown stands for a closed one.
    QTest::newRow("closed window comes back") << false << false;
    QTest::newRow("minimized window comes back") << true << false;
    // Linux brings no application forward by itself.
    QTest::newRow("other windows visible: comes forward all the same") << false << true;
}

void TstAppDelegate::reopen()
{
    QFETCH(bool, minimized);
    QFETCH(bool, hasVisibleWindows);
    QWidget window;
    // Waits until the window is exposed before minimizing it.
    if (minimized) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setWindowState(Qt::WindowMinimized);
    }
    m_delegate->window = &window;

    QVERIFY(m_delegate->applicationShouldHandleReopen(hasVisibleWindows));
    QVERIFY(window.isVisible() && !window.isMinimized());
    // Focus arrives later, so it is polled.
    QTRY_COMPARE(QGuiApplication::focusWindow(), window.windowHandle());
}

QTEST_MAIN(TstAppDelegate)
#include "tst_appdelegate.moc"
