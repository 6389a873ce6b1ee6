#include "app/AppDelegate.h"
#include "platform/ManagedObject.h"
#include "platform/ManagedObjectContext.h"
#include "platform/ManagedObjectModel.h"
#include "platform/PersistentStoreCoordinator.h"
#include "platform/XmlStoreFormat.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <memory>

using namespace platform;

namespace {

// Version 2 as the program writes it: a plain attribute, an empty one, an
// absent one ("cache" of the second record), one holding "]]>" and markup,
// and one that XML cannot carry as text ("{"a":"x\u0001y"}\r\n").
const QByteArray golden = R"(<?xml version="1.0" encoding="UTF-8"?>
<store model="Vantrel" version="2">
  <object entity="Host">
    <attribute name="cache" encoding="utf-16le-base64">ewAiAGEAIgA6ACIAeAABAHkAIgB9AA0ACgA=</attribute>
    <attribute name="domain"><![CDATA[a.example]]></attribute>
    <attribute name="key"><![CDATA[0F8E2C2A-5B4C-4C1E-9E53-1B2D3C4D5E6F]]></attribute>
  </object>
  <object entity="Host">
    <attribute name="domain"><![CDATA[<b> & "c" ]]]]><![CDATA[> ]]]]]><![CDATA[>]]></attribute>
    <attribute name="key"></attribute>
  </object>
</store>
)";

const QString goldenDomain = QStringLiteral("<b> & \"c\" ]]> ]]]>");

} // namespace

class TstStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void goldenFileRoundTrips();
    void earlierFormatIsReadAndSavedAnew();
    void otherLayoutsOfTheSameXmlReadAlike_data();
    void otherLayoutsOfTheSameXmlReadAlike();
    void textsRoundTripExactly_data();
    void textsRoundTripExactly();
    void missingFileStartsAnEmptyStore();
    void unreadableFileIsAnErrorAndKept_data();
    void unreadableFileIsAnErrorAndKept();
    void failedSaveKeepsPreviousFileAndChanges();
    void undoAndRedoActOnTheStore();
    void changesOfOneTurnUndoTogether();
    void textsReadFromTheFileSaveUnchanged_data();
    void textsReadFromTheFileSaveUnchanged();
    void textChangedAfterLoadIsSaved();

private:
    QString storePath() const { return m_dir->filePath(QStringLiteral("CocoaAppCD.storedata")); }
    // A coordinator on the store file, which must be readable.
    std::unique_ptr<PersistentStoreCoordinator> openStore();
    // Saves one record per cache, its domain "<n>.example" and key "K".
    void saveHosts(const QStringList &caches);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppDelegate> m_delegate;
    const ManagedObjectModel *m_model = nullptr;
};

void TstStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Only for the application's data model; its store stays unbuilt.
    m_delegate = std::make_unique<AppDelegate>();
    m_model = m_delegate->managedObjectModel();
}

void TstStore::cleanup()
{
    m_delegate.reset();
    m_dir.reset();
}

std::unique_ptr<PersistentStoreCoordinator> TstStore::openStore()
{
    auto coordinator = std::make_unique<PersistentStoreCoordinator>(*m_model);
    QString error;
    if (!coordinator->addXmlStore(storePath(), &error))
        qWarning("%s", qPrintable(error));
    return coordinator;
}

void TstStore::saveHosts(const QStringList &caches)
{
    auto coordinator = openStore();
    ManagedObjectContext context(coordinator.get());
    for (qsizetype i = 0; i < caches.size(); ++i) {
        ManagedObject *host = context.insertNewObject(QStringLiteral("Host"));
        host->setValue(QStringLiteral("domain"), QStringLiteral("%1.example").arg(i));
        host->setValue(QStringLiteral("key"), QStringLiteral("K"));
        host->setValue(QStringLiteral("cache"), caches.at(i));
    }
    QString error;
    QVERIFY2(context.save(&error), qPrintable(error));
}

void TstStore::goldenFileRoundTrips()
{
    QString error;
    const auto objects = XmlStoreFormat::read(*m_model, golden, &error);
    QVERIFY2(objects, qPrintable(error));
    QCOMPARE(objects->size(), size_t(2));
    const ManagedObject &first = objects->at(0);
    QCOMPARE(first.entityName(), QStringLiteral("Host"));
    QCOMPARE(first.value(QStringLiteral("cache")), QStringLiteral("{\"a\":\"x\u0001y\"}\r\n"));
    QCOMPARE(first.value(QStringLiteral("domain")), QStringLiteral("a.example"));
    const ManagedObject &second = objects->at(1);
    QCOMPARE(second.value(QStringLiteral("domain")), goldenDomain);
    QCOMPARE(second.value(QStringLiteral("key")), QString(""));
    QVERIFY(!second.value(QStringLiteral("cache")));

    const std::vector<const ManagedObject *> pointers{&objects->at(0), &objects->at(1)};
    QCOMPARE(XmlStoreFormat::write(*m_model, pointers), golden);
}

// A store written before texts were kept as CDATA.
void TstStore::earlierFormatIsReadAndSavedAnew()
{
    QFile::copy(QStringLiteral(VANTREL_FIXTURES "/store_version1.storedata"), storePath());
    QFile::setPermissions(storePath(), QFile::ReadOwner | QFile::WriteOwner);
    auto coordinator = openStore();
    QCOMPARE(coordinator->storeFilePath(), storePath());
    const auto checkRecords = [](const std::vector<ManagedObject> &objects) {
        QCOMPARE(objects.size(), size_t(2));
        QCOMPARE(objects.at(0).value(QStringLiteral("cache")), QStringLiteral("{\"a\":\"x\u0001y\"}\r\n"));
        QCOMPARE(objects.at(0).value(QStringLiteral("domain")), QStringLiteral("a.example"));
        QCOMPARE(objects.at(1).value(QStringLiteral("domain")), QStringLiteral("<b> & \"c\""));
        QCOMPARE(objects.at(1).value(QStringLiteral("key")), QString(""));
        QVERIFY(!objects.at(1).value(QStringLiteral("cache")));
    };
    checkRecords(coordinator->objects());

    // The next save writes the current version, with the same records.
    ManagedObjectContext context(coordinator.get());
    context.insertNewObject(QStringLiteral("Host"))->setValue(QStringLiteral("domain"), QStringLiteral("new.example"));
    context.deleteObject(context.fetch(QStringLiteral("Host")).constLast());
    QString error;
    QVERIFY2(context.save(&error), qPrintable(error));
    QVERIFY(TestEnvironment::readFile(storePath()).contains("<store model=\"Vantrel\" version=\"2\">"));
    checkRecords(openStore()->objects());
}

// The store is XML: the same records written with escapes, CDATA in pieces,
// self-closing elements or other spacing read alike.
void TstStore::otherLayoutsOfTheSameXmlReadAlike_data()
{
    QTest::addColumn<QByteArray>("attribute");
    QTest::addColumn<QString>("cache");
    QTest::newRow("escaped") << QByteArray("<attribute name='cache'>&lt;p&gt; &amp; &quot;q&quot;</attribute>")
                             << QStringLiteral("<p> & \"q\"");
    QTest::newRow("CDATA in pieces") << QByteArray("<attribute name=\"cache\">a<![CDATA[<b>]]>c<![CDATA[]]></attribute>")
                                     << QStringLiteral("a<b>c");
    QTest::newRow("self-closing") << QByteArray("<attribute name=\"cache\"/>") << QString("");
    QTest::newRow("line ends") << QByteArray("<attribute name=\"cache\"><![CDATA[a\r\nb]]></attribute>")
                               << QStringLiteral("a\nb");
    QTest::newRow("tabs around") << QByteArray("\t<attribute  name = \"cache\" >x</attribute >\t")
                                 << QStringLiteral("x");
}

void TstStore::otherLayoutsOfTheSameXmlReadAlike()
{
    QFETCH(QByteArray, attribute);
    QFETCH(QString, cache);
    const QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<store model=\"Vantrel\" version=\"2\">"
                             "<object entity=\"Host\">" + attribute + "</object></store>";
    QString error;
    const auto objects = XmlStoreFormat::read(*m_model, bytes, &error);
    QVERIFY2(objects, qPrintable(error));
    QCOMPARE(objects->size(), size_t(1));
    QCOMPARE(objects->front().value(QStringLiteral("cache")), cache);
}

void TstStore::textsRoundTripExactly_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString("");
    QTest::newRow("control characters") << QString::fromUtf16(u"a\u0000b\u0001\u0008\u000B\u000C\u001B\u001F\u007F");
    QTest::newRow("line ends") << QStringLiteral("one\r\ntwo\rthree\nfour");
    QTest::newRow("outer white space") << QStringLiteral("  \n\t padded \t\n  ");
    QTest::newRow("markup") << QStringLiteral("<b>bold</b> &amp; <![CDATA[x]]> ]]> <!-- c --> <?pi?> \"'");
    QTest::newRow("non-characters") << QString::fromUtf16(u"\uFFFE\uFFFF\uFDD0");
    QTest::newRow("surrogate pair") << QString::fromUtf16(u"\U0001F600 \U0010FFFF");
    QTest::newRow("unpaired surrogates") << QString::fromUtf16(u"\xD800 x \xDC00");
    QTest::newRow("report document")
        << QStringLiteral(R"({"status":"SUCCESS","data":{"title":"<script>alert(1)</script>","t":"\u0000"}})");
}

void TstStore::textsRoundTripExactly()
{
    QFETCH(QString, text);
    {
        auto coordinator = openStore();
        ManagedObjectContext context(coordinator.get());
        ManagedObject *host = context.insertNewObject(QStringLiteral("Host"));
        host->setValue(QStringLiteral("cache"), text);
        host->setValue(QStringLiteral("domain"), text);
        QString error;
        QVERIFY2(context.save(&error), qPrintable(error));
    }
    auto coordinator = openStore();
    QCOMPARE(coordinator->objects().size(), size_t(1));
    const ManagedObject &host = coordinator->objects().front();
    QCOMPARE(host.value(QStringLiteral("cache")), text);
    QCOMPARE(host.value(QStringLiteral("domain")), text);
    QVERIFY(!host.value(QStringLiteral("key")));
}

void TstStore::missingFileStartsAnEmptyStore()
{
    auto coordinator = openStore();
    QCOMPARE(coordinator->storeFilePath(), storePath());
    QVERIFY(coordinator->objects().empty());
    // The empty store is on disk at once and reads back as empty.
    QVERIFY(QFileInfo::exists(storePath()));
    QVERIFY(openStore()->objects().empty());
}

void TstStore::unreadableFileIsAnErrorAndKept_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const auto withObject = [](const QByteArray &object) {
        return QByteArray(R"(<?xml version="1.0"?><store model="Vantrel" version="1">)") + object +
               QByteArray("</store>");
    };
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("not XML") << QByteArray("{\"hosts\": []}");
    QTest::newRow("cut short") << golden.left(golden.size() / 2);
    QTest::newRow("other root") << QByteArray("<plist version=\"1.0\"/>");
    QTest::newRow("newer version") << QByteArray(R"(<store model="Vantrel" version="3"/>)");
    QTest::newRow("other model") << QByteArray(R"(<store model="Other" version="1"/>)");
    QTest::newRow("unknown entity") << withObject(R"(<object entity="Page"/>)");
    QTest::newRow("unknown attribute")
        << withObject(R"(<object entity="Host"><attribute name="title">x</attribute></object>)");
    QTest::newRow("attribute twice") << withObject(
        R"(<object entity="Host"><attribute name="key">x</attribute><attribute name="key">y</attribute></object>)");
    QTest::newRow("element in a text")
        << withObject(R"(<object entity="Host"><attribute name="key">x<b/></attribute></object>)");
    QTest::newRow("bad base64") << withObject(
        R"(<object entity="Host"><attribute name="key" encoding="utf-16le-base64">**</attribute></object>)");
    QTest::newRow("odd UTF-16 length") << withObject(
        R"(<object entity="Host"><attribute name="key" encoding="utf-16le-base64">YQ==</attribute></object>)");
    QTest::newRow("unknown encoding")
        << withObject(R"(<object entity="Host"><attribute name="key" encoding="rot13">x</attribute></object>)");
    QTest::newRow("second root") << golden + "<store/>";
    // The program never writes a document type, entities or loose text.
    const QByteArray withEntity = R"(<object entity="Host"><attribute name="domain">&e;</attribute></object>)";
    QTest::newRow("external entity")
        << QByteArray(R"(<?xml version="1.0"?><!DOCTYPE store [<!ENTITY e SYSTEM "file:///etc/hostname">]>)") +
               withObject(withEntity).mid(21);
    QTest::newRow("internal entity")
        << QByteArray(R"(<?xml version="1.0"?><!DOCTYPE store [<!ENTITY e "a.example">]>)") +
               withObject(withEntity).mid(21);
    QTest::newRow("text in the store") << withObject("x");
    QTest::newRow("CDATA in a record") << withObject(R"(<object entity="Host"><![CDATA[x]]></object>)");
    // The written layout itself, broken in the ways a disk or an editor breaks it.
    const auto withCache = [](const QByteArray &content) {
        return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<store model=\"Vantrel\" version=\"2\">\n"
                          "  <object entity=\"Host\">\n    <attribute name=\"cache\">") +
               content + QByteArray("</attribute>\n  </object>\n</store>\n");
    };
    QTest::newRow("CDATA cut short") << withCache("<![CDATA[{\"a\":1}</attribute>");
    QTest::newRow("not UTF-8") << withCache("<![CDATA[caf\xE9]]>");
    QTest::newRow("control character") << withCache("<![CDATA[a\x01b]]>");
    QTest::newRow("U+FFFF") << withCache("<![CDATA[a\xEF\xBF\xBF" "b]]>");
    QTest::newRow("object not closed") << golden.left(golden.lastIndexOf("  </object>"));
    // The program writes UTF-8 only: a file an editor saved under another
    // declaration would read into other texts, and the next save keep them.
    QByteArray utf8Domain = golden;
    utf8Domain.replace("a.example", "caf\xC3\xA9 \xE6\x97\xA5");
    QTest::newRow("declared ISO-8859-1") << QByteArray(utf8Domain).replace("UTF-8", "ISO-8859-1");
    QTest::newRow("declared windows-1252") << QByteArray(utf8Domain).replace("UTF-8", "windows-1252");
    QTest::newRow("declared UTF8") << QByteArray(utf8Domain).replace("UTF-8", "UTF8");
    const QString wide = QString::fromUtf8(golden).remove(QStringLiteral(" encoding=\"UTF-8\""));
    const auto encoded = [&wide](QStringEncoder::Encoding encoding) {
        return QByteArray(QStringEncoder(encoding).encode(wide));
    };
    QTest::newRow("UTF-16LE without byte-order mark") << encoded(QStringEncoder::Utf16LE);
    QTest::newRow("UTF-16BE without byte-order mark") << encoded(QStringEncoder::Utf16BE);
    QTest::newRow("UTF-32BE without byte-order mark") << encoded(QStringEncoder::Utf32BE);
}

void TstStore::unreadableFileIsAnErrorAndKept()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(TestEnvironment::writeFile(storePath(), bytes));
    PersistentStoreCoordinator coordinator(*m_model);
    QString error;
    QVERIFY(!coordinator.addXmlStore(storePath(), &error));
    QVERIFY(error.contains(storePath()));
    QVERIFY(coordinator.storeFilePath().isEmpty());
    QCOMPARE(TestEnvironment::readFile(storePath()), bytes);
}

void TstStore::failedSaveKeepsPreviousFileAndChanges()
{
    auto coordinator = openStore();
    ManagedObjectContext context(coordinator.get());
    context.insertNewObject(QStringLiteral("Host"))->setValue(QStringLiteral("domain"), QStringLiteral("a.example"));
    QVERIFY(context.save(nullptr));
    const QByteArray before = TestEnvironment::readFile(storePath());

    const QString bigAnswer(64 * 1024, QLatin1Char('x'));
    context.fetch(QStringLiteral("Host")).front()->setValue(QStringLiteral("cache"), bigAnswer);
    {
        const FileSizeLimit diskFull(before.size() + 1024);
        QString error;
        QVERIFY(!context.save(&error));
        QVERIFY2(error.contains(storePath()), qPrintable(error));
    }
    QCOMPARE(TestEnvironment::readFile(storePath()), before);
    QVERIFY(context.hasChanges());
    // Nothing but the store is left in the folder (no temporary file).
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("CocoaAppCD.storedata")});

    // The pending change goes out with the next save that works.
    QVERIFY(context.save(nullptr));
    QVERIFY(!context.hasChanges());
    QCOMPARE(openStore()->objects().front().value(QStringLiteral("cache")), bigAnswer);
}

void TstStore::undoAndRedoActOnTheStore()
{
    auto coordinator = openStore();
    ManagedObjectContext context(coordinator.get());
    ManagedObject *host = context.insertNewObject(QStringLiteral("Host"));
    host->setValue(QStringLiteral("domain"), QStringLiteral("a.example"));
    context.processPendingChanges();
    host->setValue(QStringLiteral("cache"), QStringLiteral("answer"));
    context.processPendingChanges();
    QVERIFY(context.save(nullptr));
    QUndoStack *undo = context.undoManager();

    undo->undo();
    QVERIFY(context.hasChanges());
    QVERIFY(!host->value(QStringLiteral("cache")));
    QVERIFY(context.save(nullptr));
    QVERIFY(!openStore()->objects().front().value(QStringLiteral("cache")));

    undo->undo();
    QCOMPARE(context.count(QStringLiteral("Host")), 0);
    QVERIFY(context.save(nullptr));
    QVERIFY(openStore()->objects().empty());

    undo->redo();
    QCOMPARE(context.fetch(QStringLiteral("Host")), QList<ManagedObject *>{host});
    QCOMPARE(host->value(QStringLiteral("domain")), QStringLiteral("a.example"));
    context.deleteObject(host);
    context.processPendingChanges();
    QCOMPARE(context.count(QStringLiteral("Host")), 0);
    undo->undo();
    QCOMPARE(context.count(QStringLiteral("Host")), 1);
    QVERIFY(context.save(nullptr));
    QCOMPARE(openStore()->objects().front().value(QStringLiteral("domain")), QStringLiteral("a.example"));
}

void TstStore::changesOfOneTurnUndoTogether()
{
    auto coordinator = openStore();
    ManagedObjectContext context(coordinator.get());
    ManagedObject *host = context.insertNewObject(QStringLiteral("Host"));
    host->setValue(QStringLiteral("key"), QStringLiteral("K"));
    host->setValue(QStringLiteral("domain"), QStringLiteral("a.example"));
    // The event loop closes the group, as after a user's action.
    QTRY_VERIFY(context.undoManager()->canUndo());
    QCOMPARE(context.undoManager()->count(), 1);
    context.undoManager()->undo();
    QCOMPARE(context.count(QStringLiteral("Host")), 0);
    QVERIFY(context.insertNewObject(QStringLiteral("Page")) == nullptr);
}

// Texts read from the file are kept as its bytes until read: a save of a
// change elsewhere writes them back exactly, long ones (written from where
// they are) as well as short ones, and they read as the texts first saved,
// as UTF-8 as well as text.
void TstStore::textsReadFromTheFileSaveUnchanged_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("non-ASCII") << QString::fromUtf16(u"café 中文 😀  ");
    QTest::newRow("section ends") << QStringLiteral("]]>a]]]>b]]>>]]");
    QTest::newRow("byte order mark first") << QString::fromUtf16(u"﻿{\"a\":1}");
    QTest::newRow("long") << QStringLiteral("{\"t\":\"%1\"}").arg(QString(100000, QChar(u'é')));
    QTest::newRow("long with section ends")
        << QString(5000, QLatin1Char('[')) + QStringLiteral("]]>") + QString(9000, QChar(u'中')) +
               QStringLiteral("]]>") + QString(5000, QLatin1Char(']'));
    QTest::newRow("empty") << QString("");
}

void TstStore::textsReadFromTheFileSaveUnchanged()
{
    QFETCH(QString, text);
    saveHosts({text, QStringLiteral("second")});
    const QByteArray written = TestEnvironment::readFile(storePath());
    {
        auto coordinator = openStore();
        ManagedObjectContext context(coordinator.get());
        context.fetch(QStringLiteral("Host")).constLast()->setValue(QStringLiteral("cache"), QStringLiteral("other"));
        QString error;
        QVERIFY2(context.save(&error), qPrintable(error));
    }
    QByteArray expected = written;
    expected.replace("<![CDATA[second]]>", "<![CDATA[other]]>");
    QCOMPARE(TestEnvironment::readFile(storePath()), expected);

    auto coordinator = openStore();
    // Their UTF-8, read before the text, is the text's own.
    QCOMPARE(coordinator->objects().front().storedValue(QStringLiteral("cache"))->utf8Text(), text.toUtf8());
    QCOMPARE(coordinator->objects().front().value(QStringLiteral("cache")), text);
    QCOMPARE(coordinator->objects().back().value(QStringLiteral("cache")), QStringLiteral("other"));
}

// A text read from the file and then changed is saved as changed, also
// after its first read; an undo brings back the bytes that were read, and a
// failed save of such texts keeps the file as it was.
void TstStore::textChangedAfterLoadIsSaved()
{
    const QString first = QString(6000, QChar(u'é'));
    const QString second = QString(7000, QLatin1Char('x'));
    saveHosts({first, second});
    const QByteArray written = TestEnvironment::readFile(storePath());

    auto coordinator = openStore();
    ManagedObjectContext context(coordinator.get());
    ManagedObject *host = context.fetch(QStringLiteral("Host")).constFirst();
    QCOMPARE(host->value(QStringLiteral("cache")), first);
    const QString changed = QStringLiteral("]]> changed 中");
    host->setValue(QStringLiteral("cache"), changed);
    QCOMPARE(host->value(QStringLiteral("cache")), changed);
    context.processPendingChanges();
    QVERIFY(context.save(nullptr));
    {
        auto reopened = openStore();
        QCOMPARE(reopened->objects().front().value(QStringLiteral("cache")), changed);
        QCOMPARE(reopened->objects().back().value(QStringLiteral("cache")), second);
    }

    context.undoManager()->undo();
    QCOMPARE(host->value(QStringLiteral("cache")), first);
    const QByteArray changedFile = TestEnvironment::readFile(storePath());
    {
        const FileSizeLimit diskFull(changedFile.size() + 1024);
        QVERIFY(!context.save(nullptr));
    }
    QCOMPARE(TestEnvironment::readFile(storePath()), changedFile);
    QVERIFY(context.save(nullptr));
    QCOMPARE(TestEnvironment::readFile(storePath()), written);
}

QTEST_MAIN(TstStore)
#include "tst_store.moc"
