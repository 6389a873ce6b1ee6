/*
 * Exercises the shared HostsManager against a real store: records kept sorted by domain, lookup
 * and change by index into that sorted list, persistence across restarts, and how its changes meet
 * the undo stack. Each test gets a fresh TestEnvironment and AppDelegate from init(), so it starts
 * on an empty store, and restart() swaps only the delegate and keeps the same folder. References
 * to HostsManager::shared() taken before a restart are used after it, so the shared instance must
 * follow the new delegate's store. processPendingChanges() is called where a test needs each
 * change closed as its own undo step before the next one.
 */
#include "app/AppDelegate.h"
#include "platform/ManagedObject.h"
#include "platform/ManagedObjectContext.h"
#include "sites/HostsManager.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnvironment.h"

#include <QRegularExpression>
#include <QTest>
#include <QUndoStack>
#include <functional>
#include <memory>

namespace {

// Attribute names read from each record: its domain, its stored answer and its unique key.
const QString domainKey = QStringLiteral("domain");
const QString cacheKey = QStringLiteral("cache");
const QString keyKey = QStringLiteral("key");

// Domains in the order getEntries() returns them; a record with no domain shows as "<absent>",
// which no domain added here equals.
QStringList domains()
{
    QStringList result;
    for (const platform::ManagedObject *host : HostsManager::shared().getEntries())
        result.append(host->value(domainKey).value_or(QStringLiteral("<absent>")));
    return result;
}

} // namespace

class TstHostsManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyStore();
    void sortedByDomain_data();
    void sortedByDomain();
    void indicesFollowTheSortedList();
    void lookupIsExact_data();
    void lookupIsExact();
    void outOfRangeIndicesChangeNothing();
    void recordsSurviveARestart();
    void failedSaveStaysPendingUntilTheNextSave();
    void undoOfAnAddRemovesTheRecord();
    void storedAnswerIsNoUndoStep();
    void orderFollowsEveryChangeOfTheStore();

private:
    // Ends this run of the program and starts the next on the same folder.
    void restart();

    // init() creates the environment first, so the delegate opens its store inside it.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<AppDelegate> m_delegate;
};

void TstHostsManager::init()
{
    m_env = std::make_unique<TestEnvironment>();
    QVERIFY(m_env->isValid());
    m_delegate = std::make_unique<AppDelegate>();
}

void TstHostsManager::cleanup()
{
    // The delegate goes before the environment it was created in.
    m_delegate.reset();
    m_env.reset();
}

void TstHostsManager::restart()
{
    // The old delegate is destroyed before the new one is built, so the two never hold the store
    // at once.
    m_delegate.reset();
    m_delegate = std::make_unique<AppDelegate>();
}

void TstHostsManager::emptyStore()
{
    HostsManager &hosts = HostsManager::shared();
    QCOMPARE(hosts.countEntries(), 0);
    QVERIFY(hosts.getEntries().isEmpty());
    QCOMPARE(hosts.getEntryByName(QStringLiteral("a.example")), -1);
    QCOMPARE(hosts.getEntryByName(QString("")), -1);
    QVERIFY(hosts.getEntry(0) == nullptr);
}

// The expected orders match comparison by character code: '-' before '.' before letters gives a-b,
// a, ab, b; a shorter prefix comes first; digits come before letters.
void TstHostsManager::sortedByDomain_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("sorted");
    const QStringList sorted{"a-b.example", "a.example", "ab.example", "b.example"};
    QTest::newRow("reversed") << QStringList{"b.example", "ab.example", "a.example", "a-b.example"} << sorted;
    QTest::newRow("shuffled") << QStringList{"a.example", "b.example", "a-b.example", "ab.example"} << sorted;
    QTest::newRow("prefix first") << QStringList{"example.test.x", "example.test", "example.tes"}
                                  << QStringList{"example.tes", "example.test", "example.test.x"};
    QTest::newRow("digits before letters") << QStringList{"a.example", "9.example", "0.example"}
                                           << QStringList{"0.example", "9.example", "a.example"};
}

void TstHostsManager::sortedByDomain()
{
    QFETCH(QStringList, added);
    QFETCH(QStringList, sorted);
    for (const QString &domain : added)
        HostsManager::shared().addEntry(domain);
    QCOMPARE(domains(), sorted);
    // The count matches too, so no added domain was dropped or merged.
    QCOMPARE(HostsManager::shared().countEntries(), sorted.size());
}

void TstHostsManager::indicesFollowTheSortedList()
{
    HostsManager &hosts = HostsManager::shared();
    for (const char *domain : {"b.example", "ab.example", "a.example", "a-b.example"})
        hosts.addEntry(QString::fromLatin1(domain));
    // Sorted, the four are a-b, a, ab, b, so a.example sits at index 1 rather than its add
    // position 2.
    QCOMPARE(hosts.getEntryByName(QStringLiteral("a.example")), 1);

    hosts.setCache(1, QStringLiteral("{\"status\":\"SUCCESS\"}"));
    QCOMPARE(hosts.getEntry(1)->value(domainKey), QStringLiteral("a.example"));
    QCOMPARE(hosts.getEntry(1)->value(cacheKey), QStringLiteral("{\"status\":\"SUCCESS\"}"));
    for (int other : {0, 2, 3})
        QVERIFY(!hosts.getEntry(other)->value(cacheKey));

    // Deleting index 0 removes a-b.example; the rest shift down one, so ab.example moves from 2 to
    // 1 and index 3 is past the end.
    hosts.deleteEntry(0);
    QCOMPARE(domains(), (QStringList{"a.example", "ab.example", "b.example"}));
    QCOMPARE(hosts.getEntryByName(QStringLiteral("ab.example")), 1);
    QCOMPARE(hosts.getEntryByName(QStringLiteral("a-b.example")), -1);
    QVERIFY(hosts.getEntry(3) == nullptr);

    // Every record has its own key, a UUID in upper case.
    const QRegularExpression uuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    QSet<QString> keys;
    for (const platform::ManagedObject *host : hosts.getEntries()) {
        const QString key = host->value(keyKey).value_or(QString());
        QVERIFY2(uuid.match(key).hasMatch(), qPrintable(key));
        keys.insert(key);
    }
    // Three distinct keys for three records: no two records share a key.
    QCOMPARE(keys.size(), 3);
}

void TstHostsManager::lookupIsExact_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::newRow("same") << QStringLiteral("a.example") << 0;
    // Matching is exact and case-sensitive: no trimming, no prefix match, and an empty name
    // matches nothing.
    QTest::newRow("upper case") << QStringLiteral("A.example") << -1;
    QTest::newRow("trailing dot") << QStringLiteral("a.example.") << -1;
    QTest::newRow("prefix") << QStringLiteral("a.exampl") << -1;
    QTest::newRow("empty") << QString("") << -1;
    // Added b, a, c, b sort to a, b, b, c; both b records are kept and lookup returns the lower
    // index, 1.
    QTest::newRow("duplicate gives the first") << QStringLiteral("b.example") << 1;
}

void TstHostsManager::lookupIsExact()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    for (const char *domain : {"b.example", "a.example", "c.example", "b.example"})
        HostsManager::shared().addEntry(QString::fromLatin1(domain));
    QCOMPARE(HostsManager::shared().getEntryByName(name), index);
}

void TstHostsManager::outOfRangeIndicesChangeNothing()
{
    HostsManager &hosts = HostsManager::shared();
    hosts.addEntry(QStringLiteral("a.example"));
    // Snapshot taken after the add; with hasChanges() false below, the add must already have been
    // saved.
    const QByteArray saved = TestEnvironment::readFile(m_env->storeFile());
    // -1, the count itself and a far index all lie outside the one-record list; set, delete and
    // get must ignore each of them.
    for (int index : {-1, 1, 1000}) {
        hosts.setCache(index, QStringLiteral("x"));
        hosts.deleteEntry(index);
        QVERIFY(hosts.getEntry(index) == nullptr);
    }
    QCOMPARE(hosts.countEntries(), 1);
    QVERIFY(!hosts.getEntry(0)->value(cacheKey));
    QVERIFY(!m_delegate->managedObjectContext()->hasChanges());
    // A byte-equal file shows that no save wrote anything new.
    QCOMPARE(TestEnvironment::readFile(m_env->storeFile()), saved);
}

void TstHostsManager::recordsSurviveARestart()
{
    HostsManager &hosts = HostsManager::shared();
    hosts.addEntry(QStringLiteral("b.example"));
    hosts.addEntry(QStringLiteral("a.example"));
    // Index 1 is b.example; the control character and markup check that the answer comes back
    // exactly as stored.
    hosts.setCache(1, QStringLiteral("answer\u0001<b>"));
    // The key of a.example, which is index 0 after sorting although it was added second.
    const QString key = hosts.getEntry(0)->value(keyKey).value_or(QString());

    restart();
    QCOMPARE(domains(), (QStringList{"a.example", "b.example"}));
    QCOMPARE(hosts.getEntry(0)->value(keyKey), key);
    QVERIFY(!hosts.getEntry(0)->value(cacheKey));
    QCOMPARE(hosts.getEntry(1)->value(cacheKey), QStringLiteral("answer\u0001<b>"));
}

void TstHostsManager::failedSaveStaysPendingUntilTheNextSave()
{
    HostsManager &hosts = HostsManager::shared();
    hosts.addEntry(QStringLiteral("a.example"));
    const QByteArray saved = TestEnvironment::readFile(m_env->storeFile());
    const QString answer(64 * 1024, QLatin1Char('x'));
    {
        // While this guard lives the store file may not grow more than 1024 bytes past its current
        // size, so saving the 64 KiB answer fails.
        const FileSizeLimit diskFull(saved.size() + 1024);
        hosts.setCache(0, answer);
    }
    QCOMPARE(TestEnvironment::readFile(m_env->storeFile()), saved);
    // The failed save leaves the change pending and the value in memory rather than rolling it
    // back.
    QVERIFY(m_delegate->managedObjectContext()->hasChanges());
    QCOMPARE(hosts.getEntry(0)->value(cacheKey), answer);

    // The next change saves again without the limit, writing the pending answer along with the new
    // record.
    hosts.addEntry(QStringLiteral("b.example"));
    restart();
    QCOMPARE(domains(), (QStringList{"a.example", "b.example"}));
    QCOMPARE(hosts.getEntry(0)->value(cacheKey), answer);
}

void TstHostsManager::undoOfAnAddRemovesTheRecord()
{
    HostsManager &hosts = HostsManager::shared();
    hosts.addEntry(QStringLiteral("a.example"));
    platform::ManagedObjectContext *context = m_delegate->managedObjectContext();
    // Edit > Undo comes in a later turn of the event loop.
    QTRY_VERIFY(context->undoManager()->canUndo());
    context->undoManager()->undo();
    QCOMPARE(hosts.countEntries(), 0);
    // Undoing is itself an unsaved change; it reaches disk only through saveAction() below.
    QVERIFY(context->hasChanges());

    m_delegate->saveAction();
    restart();
    QCOMPARE(HostsManager::shared().countEntries(), 0);
}

// Storing an answer is the program's doing, not the user's: Undo takes back
// the add before it (the site goes as a whole, and Redo brings it back with
// its answer), and storing never drops a step that Redo would replay.
void TstHostsManager::storedAnswerIsNoUndoStep()
{
    HostsManager &hosts = HostsManager::shared();
    platform::ManagedObjectContext *context = m_delegate->managedObjectContext();
    QUndoStack *undo = context->undoManager();
    hosts.addEntry(QStringLiteral("a.example"));
    // Each processPendingChanges() closes the change before it as one undo step, so the two adds
    // are two steps and the stored answer adds none.
    context->processPendingChanges();
    hosts.addEntry(QStringLiteral("b.example"));
    context->processPendingChanges();
    hosts.setCache(1, QStringLiteral("answer"));
    context->processPendingChanges();
    QCOMPARE(undo->count(), 2);

    undo->undo();
    QCOMPARE(domains(), QStringList{"a.example"});
    // Storing while a redo is pending must keep that redo step; a push onto a QUndoStack would
    // discard it.
    hosts.setCache(0, QStringLiteral("other answer"));
    context->processPendingChanges();
    QVERIFY(undo->canRedo());
    undo->redo();
    QCOMPARE(domains(), (QStringList{"a.example", "b.example"}));
    // Redo brings b.example back with the answer it had, while a.example keeps the answer stored
    // after the undo.
    QCOMPARE(hosts.getEntry(1)->value(cacheKey), QStringLiteral("answer"));
    QCOMPARE(hosts.getEntry(0)->value(cacheKey), QStringLiteral("other answer"));

    m_delegate->saveAction();
    restart();
    QCOMPARE(HostsManager::shared().getEntry(0)->value(cacheKey), QStringLiteral("other answer"));
}

// The sorted list is kept between calls: every change that can move a site,
// undone and redone too, must show in the next call.
void TstHostsManager::orderFollowsEveryChangeOfTheStore()
{
    HostsManager &hosts = HostsManager::shared();
    platform::ManagedObjectContext *context = m_delegate->managedObjectContext();
    QUndoStack *undo = context->undoManager();
    // Applies a change, closes it as an undo step, then checks the list order and that each domain
    // is found at its own position; the "<absent>" placeholder is expected to find nothing.
    const auto step = [&](const std::function<void()> &change, const QStringList &expected) {
        change();
        context->processPendingChanges();
        QCOMPARE(domains(), expected);
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(hosts.getEntryByName(expected.at(i)), expected.at(i) == QLatin1String("<absent>") ? -1 : i);
    };
    step([&] { hosts.addEntry(QStringLiteral("c.example")); }, {"c.example"});
    step([&] { hosts.addEntry(QStringLiteral("a.example")); }, {"a.example", "c.example"});
    step([&] { hosts.addEntry(QStringLiteral("b.example")); }, {"a.example", "b.example", "c.example"});
    step([&] { hosts.setCache(2, QStringLiteral("{}")); }, {"a.example", "b.example", "c.example"});
    step([&] { hosts.deleteEntry(0); }, {"b.example", "c.example"});
    // Undoes the delete, bringing a.example back at index 0.
    step([&] { undo->undo(); }, {"a.example", "b.example", "c.example"});
    step([&] { undo->undo(); }, {"a.example", "c.example"}); // the answer is no undo step
    step([&] { undo->redo(); }, {"a.example", "b.example", "c.example"});
    // Renaming c.example to 0.example through the record itself moves it to the front.
    step([&] { hosts.getEntry(2)->setValue(domainKey, QStringLiteral("0.example")); },
         {"0.example", "a.example", "b.example"});
    step([&] { undo->undo(); }, {"a.example", "b.example", "c.example"});
    // A record whose domain is removed sorts first, before every named one.
    step([&] { hosts.getEntry(0)->setValue(domainKey, std::nullopt); }, {"<absent>", "b.example", "c.example"});
    // An empty name does not match the record without a domain.
    QCOMPARE(hosts.getEntryByName(QString("")), -1);
    QCOMPARE(hosts.getEntryByName(QStringLiteral("b.example")), 1);

    // Another store (a new run of the program) is another list.
    m_delegate->saveAction();
    restart();
    // After saving and restarting, the record without a domain is still listed first.
    QCOMPARE(domains(), (QStringList{"<absent>", "b.example", "c.example"}));
}

QTEST_MAIN(TstHostsManager)
#include "tst_hostsmanager.moc"
