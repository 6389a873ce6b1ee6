#include "app/AppDelegate.h"
#include "platform/ManagedObject.h"
#include "platform/ManagedObjectContext.h"
#include "platform/ManagedObjectModel.h"
#include "platform/PersistentStoreCoordinator.h"
#include "support/FileSystemFaults.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <memory>

using namespace platform;

namespace {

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

private:
    QString storePath() const { return m_dir->filePath(QStringLiteral("CocoaAppCD.storedata")); }
    QStringList filesInFolder() const;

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

QTEST_MAIN(TstStoreFaults)
#include "tst_storefaults.moc"
