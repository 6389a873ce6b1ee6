#include "app/AppDelegate.h"
#include "platform/AtomicFile.h"
#include "platform/ManagedObject.h"
#include "platform/ManagedObjectContext.h"
#include "platform/ManagedObjectModel.h"
#include "platform/PersistentStoreCoordinator.h"
#include "support/FileSystemFaults.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace platform;

namespace {

const QByteArray emptyStore =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<store model=\"Vantrel\" version=\"2\">\n"
    "</store>\n";

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

// What the store does when the system fails it, or when what lies at its
// path is not what it wrote.
class TstStoreFaults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void failedFlushOrPlacingIsAFailedSave_data();
    void failedFlushOrPlacingIsAFailedSave();
    void namedPipeIsRefusedAtOnce();
    void onlyLeftoversOfSavesAreRemovedAtLaunch_data();
    void onlyLeftoversOfSavesAreRemovedAtLaunch();
    void unreadableFileToldWithTheReadersReasonAndPlace_data();
    void unreadableFileToldWithTheReadersReasonAndPlace();

private:
    QString storePath() const { return m_dir->filePath(QStringLiteral("CocoaAppCD.storedata")); }
    QStringList filesInFolder() const;
    QString leftoverOfAKilledSave();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppDelegate> m_delegate;
    const ManagedObjectModel *m_model = nullptr;
};

void TstStoreFaults::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Only for the application's data model; its store stays unbuilt.
    m_delegate = std::make_unique<AppDelegate>();
    m_model = m_delegate->managedObjectModel();
}

void TstStoreFaults::cleanup()
{
    m_delegate.reset();
    m_dir.reset();
}

QStringList TstStoreFaults::filesInFolder() const
{
    return QDir(m_dir->path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The name of the one file that a save of the store, killed as it flushes
// the new file, leaves beside it; empty when the kill left none.
QString TstStoreFaults::leftoverOfAKilledSave()
{
    const QStringList before = filesInFolder();
    const pid_t child = ::fork();
    if (child == 0) {
        const FileSystemFaults kill(FileSystemFaults::KillAtFlush);
        writeFileAtomically(storePath(), emptyStore);
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFSIGNALED(status))
        return {};
    QStringList added = filesInFolder();
    for (const QString &name : before)
        added.removeOne(name);
    return added.size() == 1 ? added.front() : QString();
}

// A save the system did not carry out to the end fails with its reason: the
// change stays pending and the next save writes it. Before the new file has
// its name the old one is kept; nothing temporary is left either way.
void TstStoreFaults::failedFlushOrPlacingIsAFailedSave_data()
{
    QTest::addColumn<int>("call");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("oldFileKept");
    QTest::newRow("file not flushed") << int(FileSystemFaults::FlushData) << EIO << true;
    QTest::newRow("file not named") << int(FileSystemFaults::NewName) << EDQUOT << true;
    QTest::newRow("folder not synced") << int(FileSystemFaults::SyncFolder) << EIO << false;
}

void TstStoreFaults::failedFlushOrPlacingIsAFailedSave()
{
    QFETCH(int, call);
    QFETCH(int, error);
    QFETCH(bool, oldFileKept);
    PersistentStoreCoordinator coordinator(*m_model);
    QVERIFY(coordinator.addXmlStore(storePath(), nullptr));
    ManagedObjectContext context(&coordinator);
    ManagedObject *host = context.insertNewObject(QStringLiteral("Host"));
    host->setValue(QStringLiteral("domain"), QStringLiteral("a.example"));
    QVERIFY(context.save(nullptr));
    const QByteArray before = TestEnvironment::readFile(storePath());

    host->setValue(QStringLiteral("cache"), QStringLiteral("answer"));
    {
        const FileSystemFaults faults(FileSystemFaults::Call(call), error);
        QString message;
        QVERIFY(!context.save(&message));
        QVERIFY2(message.contains(storePath()) && message.contains(systemReason(error)), qPrintable(message));
    }
    if (oldFileKept)
        QCOMPARE(TestEnvironment::readFile(storePath()), before);
    QVERIFY(context.hasChanges());
    QCOMPARE(filesInFolder(), QStringList{QStringLiteral("CocoaAppCD.storedata")});

    QVERIFY(context.save(nullptr));
    PersistentStoreCoordinator reopened(*m_model);
    QVERIFY(reopened.addXmlStore(storePath(), nullptr));
    QCOMPARE(reopened.objects().front().value(QStringLiteral("cache")), QStringLiteral("answer"));
}

// Opening a named pipe for reading waits for a writer, which would hang the
// launch. A writer here feeds it a valid store if anyone does open it, so a
// store that waits reads that instead of hanging the test.
void TstStoreFaults::namedPipeIsRefusedAtOnce()
{
    const QByteArray pipe = QFile::encodeName(storePath());
    QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
    const auto previousHandler = std::signal(SIGPIPE, SIG_IGN);
    std::atomic<bool> written{false};
    std::thread writer([&] {
        const int fd = ::open(pipe.constData(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
            [[maybe_unused]] const ssize_t n = ::write(fd, emptyStore.constData(), size_t(emptyStore.size()));
            ::close(fd);
        }
        written = true;
    });
    const auto releaseWriter = qScopeGuard([&] {
        // The writer waits for a reader that may never have come.
        while (!written) {
            ::close(::open(pipe.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
            std::this_thread::yield();
        }
        writer.join();
        std::signal(SIGPIPE, previousHandler);
    });

    PersistentStoreCoordinator coordinator(*m_model);
    QString error;
    QVERIFY(!coordinator.addXmlStore(storePath(), &error));
    QVERIFY2(error.contains(storePath()) && error.contains(QStringLiteral("not a regular file")),
             qPrintable(error));
}

// A save cut short by a kill can leave its temporary file beside the store.
// Once the store has been read, such files go; a name a user could have
// chosen (a backup beside the store), anything but a regular file, and
// everything while the store cannot be read, stays.
void TstStoreFaults::onlyLeftoversOfSavesAreRemovedAtLaunch_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("removed");
    const QString store = QStringLiteral("CocoaAppCD.storedata");
    const QString file = QStringLiteral("file");
    QTest::newRow("left by a killed save") << QString() << file << true;
    QTest::newRow("letters and digits") << store + ".vantrel-save-x7Q2m9" << file << true;
    QTest::newRow("backup") << store + ".backup" << file << false;
    QTest::newRow("BACKUP") << store + ".BACKUP" << file << false;
    QTest::newRow("broken") << store + ".broken" << file << false;
    QTest::newRow("six letters, as earlier builds named it") << store + ".AbCdEf" << file << false;
    QTest::newRow("five after the marker") << store + ".vantrel-save-x7Q2m" << file << false;
    QTest::newRow("seven after the marker") << store + ".vantrel-save-x7Q2m9a" << file << false;
    QTest::newRow("not a letter or digit") << store + ".vantrel-save-x7-2m9" << file << false;
    QTest::newRow("more after") << store + ".vantrel-save-x7Q2m9.old" << file << false;
    QTest::newRow("marker in capitals") << store + ".VANTREL-SAVE-x7Q2m9" << file << false;
    QTest::newRow("other file's") << "Other.storedata.vantrel-save-x7Q2m9" << file << false;
    QTest::newRow("longer name") << "x" + store + ".vantrel-save-x7Q2m9" << file << false;
    QTest::newRow("folder") << store + ".vantrel-save-x7Q2m9" << QStringLiteral("folder") << false;
    QTest::newRow("link") << store + ".vantrel-save-x7Q2m9" << QStringLiteral("link") << false;
}

void TstStoreFaults::onlyLeftoversOfSavesAreRemovedAtLaunch()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, removed);
    const QString path = m_dir->filePath(name);
    if (name.isEmpty())
        QVERIFY(!(name = leftoverOfAKilledSave()).isEmpty());
    else if (kind == QStringLiteral("folder"))
        QVERIFY(QDir().mkdir(path));
    else if (kind == QStringLiteral("link"))
        QVERIFY(TestEnvironment::writeFile(m_dir->filePath(QStringLiteral("elsewhere")), emptyStore) &&
                QFile::link(m_dir->filePath(QStringLiteral("elsewhere")), path));
    else
        QVERIFY(TestEnvironment::writeFile(path, emptyStore));

    QVERIFY(TestEnvironment::writeFile(storePath(), "not a store"));
    QVERIFY(!PersistentStoreCoordinator(*m_model).addXmlStore(storePath(), nullptr));
    QVERIFY(filesInFolder().contains(name));

    QVERIFY(TestEnvironment::writeFile(storePath(), emptyStore));
    QVERIFY(PersistentStoreCoordinator(*m_model).addXmlStore(storePath(), nullptr));
    QCOMPARE(filesInFolder().contains(name), !removed);
}

void TstStoreFaults::unreadableFileToldWithTheReadersReasonAndPlace_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QByteArray deep = emptyStore.left(emptyStore.indexOf("</store>"));
    for (int i = 0; i < 3; ++i)
        deep += "  <object entity=\"Host\"><attribute name=\"domain\">x.example</attribute></object>\n";
    QTest::newRow("one byte of bad UTF-8")
        << deep +
               "  <object entity=\"Host\"><attribute name=\"domain\">caf\xE9</attribute></object>\n</store>\n"
        << QStringLiteral("not valid UTF-8 (line 6, column 53)");
    QTest::newRow("XML version") << QByteArray(
                                        "<?xml version=\"2.0\"?>\n<store model=\"Vantrel\" version=\"2\"/>")
                                 << QStringLiteral("Unsupported XML version");
    QTest::newRow("declared encoding")
        << QByteArray(emptyStore).replace("UTF-8", "windows-1252")
        << QStringLiteral("declares the encoding \"windows-1252\"; only UTF-8 is read");
    QTest::newRow("UTF-16 without byte-order mark")
        << QByteArray(QStringEncoder(QStringEncoder::Utf16BE)
                          .encode(QString::fromUtf8(emptyStore.mid(emptyStore.indexOf("<store")))))
        << QStringLiteral("starts as UTF-16 or UTF-32 does");
}

void TstStoreFaults::unreadableFileToldWithTheReadersReasonAndPlace()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QVERIFY(TestEnvironment::writeFile(storePath(), bytes));
    QString error;
    QVERIFY(!PersistentStoreCoordinator(*m_model).addXmlStore(storePath(), &error));
    QVERIFY2(error.contains(storePath()) && error.contains(reason), qPrintable(error));
}

QTEST_MAIN(TstStoreFaults)
#include "tst_storefaults.moc"
