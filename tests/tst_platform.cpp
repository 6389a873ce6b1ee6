/*
 * Unit tests for the platform layer. They cover the serial queue and the main-thread helpers, the
 * notification center, window-modal sheets, the JSON readers and the array span finder, printed
 * and integer text, the URL loader against a local FakeService, the folder lock and the desktop
 * opener. The helpers in the anonymous namespaces read /proc to learn process state and find
 * unreaped children. load turns the loader's asynchronous completion into a wait on the main
 * thread. The process-wide singletons (NotificationCenter::defaultCenter, UrlLoader::shared) are
 * shared between tests, so the notification test removes the observers it added.
 */
#include "platform/DesktopOpener.h"
#include "platform/FolderLock.h"
#include "platform/IntegerText.h"
#include "platform/JsonReader.h"
#include "platform/JsonSpans.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/PrintedText.h"
#include "platform/SerialQueue.h"
#include "platform/Sheet.h"
#include "platform/UrlLoader.h"
#include "support/FakeService.h"
#include "support/StandInOpener.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <csignal>
#include <memory>
#include <mutex>
#include <unistd.h>

using namespace platform;

class TstPlatform : public QObject
{
    Q_OBJECT

private slots:
    void serialQueueRunsStepsOnMainInQueueOrder();
    void notificationsReachObserversInOrder();
    void sheetCompletionRunsOnce();
    void jsonFragments_data();
    void jsonFragments();
    void jsonArraySpans_data();
    void jsonArraySpans();
    void plainJsonValues_data();
    void plainJsonValues();
    void printedText_data();
    void printedText();
    void integerText_data();
    void integerText();
    void urlLoaderAnswers_data();
    void urlLoaderAnswers();
    void urlLoaderTimesOut();
    void folderLockExcludesUntilReleased();
    void desktopOpenerTellsHowTheOpenerEnded_data();
    void desktopOpenerTellsHowTheOpenerEnded();
};

namespace {

// The fields of /proc/<pid>/stat after the name: state, parent, process
// group, session, ...; none when the process is gone.
QList<QByteArray> processStatus(qint64 pid)
{
    // An empty list comes back when the process has no /proc entry, which callers read as the
    // process being gone.
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    // The name, in parentheses, may hold blanks and parentheses itself.
    return text.mid(text.lastIndexOf(')') + 2).split(' ');
}

// Children of this process that have ended and were never reaped.
int zombieChildren()
{
    int zombies = 0;
    // Entries such as "self" read as 0 through toLongLong; /proc/0/stat cannot be opened, so they
    // give an empty list and are skipped.
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        const QList<QByteArray> status = processStatus(entry.toLongLong());
        // A child counts when its state is Z and its parent field is this process's id.
        if (status.size() > 1 && status[0] == "Z" && status[1].toLongLong() == ::getpid())
            ++zombies;
    }
    return zombies;
}

} // namespace

// Steps queued from the main thread and then from another thread while the
// first runs must reach the main thread one at a time, in queue order.
void TstPlatform::serialQueueRunsStepsOnMainInQueueOrder()
{
    // Steps are posted from two threads below, so every flag they share is atomic.
    SerialQueue queue(QStringLiteral("vantrelQueue"));
    QList<int> order;
    std::atomic<bool> allOnMain{true};
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    auto step = [&](int n) {
        // Each step runs its body on the main thread and blocks until that body ends, so the queue
        // cannot start the next step before the previous body has finished.
        return [&, n] {
            runOnMainSync([&, n] {
                if (!isMainThread())
                    allOnMain = false;
                // fetch_add returns the count before the increment; a nonzero value means another
                // body was still inside.
                if (running.fetch_add(1) != 0)
                    overlapped = true;
                // qWait runs the event loop, which gives a second main-thread body the chance to
                // start inside this one; overlapped would record that.
                QTest::qWait(5);
                order.append(n);
                running.fetch_sub(1);
            });
        };
    };
    // Steps 1 to 3 are queued before the other thread starts, so steps 4 to 6 follow them.
    for (int n = 1; n <= 3; ++n)
        queue.async(step(n));
    QThread *other = QThread::create([&] {
        for (int n = 4; n <= 6; ++n)
            queue.async(step(n));
    });
    other->start();
    // QTRY_COMPARE spins the main event loop, which is what lets the bodies queued by
    // runOnMainSync run.
    QTRY_COMPARE(order.size(), 6);
    other->wait();
    delete other;
    QCOMPARE(order, (QList<int>{1, 2, 3, 4, 5, 6}));
    QVERIFY(allOnMain);
    QVERIFY(!overlapped);
}

void TstPlatform::notificationsReachObserversInOrder()
{
    auto &center = NotificationCenter::defaultCenter();
    QStringList seen;
    QObject first, second;
    // The observer registered with this object is deleted before the post, and it must not be
    // called.
    auto *gone = new QObject;
    center.addObserver(QStringLiteral("ping"), &first, [&](const Notification &n) {
        seen << QStringLiteral("first:") + n.object.toMap().value(QStringLiteral("server")).toString();
    });
    center.addObserver(QStringLiteral("ping"), gone, [&](const Notification &) { seen << QStringLiteral("gone"); });
    center.addObserver(QStringLiteral("ping"), &second, [&](const Notification &) { seen << QStringLiteral("second"); });
    // This observer listens for another name, so posting "ping" must not reach it.
    center.addObserver(QStringLiteral("other"), &second, [&](const Notification &) { seen << QStringLiteral("other"); });
    delete gone;
    // The payload is a map; the first observer reads its "server" entry, so the expected text is
    // "first:3".
    center.post(QStringLiteral("ping"), QVariantMap{{QStringLiteral("server"), QStringLiteral("3")}});
    QCOMPARE(seen, (QStringList{QStringLiteral("first:3"), QStringLiteral("second")}));
    // The center is process-wide and these observers die with this function, so both are removed
    // here.
    center.removeObserver(&first);
    center.removeObserver(&second);
}

void TstPlatform::sheetCompletionRunsOnce()
{
    QMainWindow window;
    window.resize(600, 400);
    window.show();
    // The sheet is shown only once the parent window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QDialog sheet;
    int calls = 0;
    int lastResponse = -1;
    // beginSheet shows the dialog window-modal on the window and records the completion to call
    // when the sheet ends.
    beginSheet(&window, &sheet, [&](int response) {
        ++calls;
        lastResponse = response;
    });
    QVERIFY(sheet.isVisible());
    QCOMPARE(sheet.windowModality(), Qt::WindowModal);
    endSheet(&window, &sheet, 7);
    endSheet(&window, &sheet, 8); // no longer shown: nothing happens
    QVERIFY(!sheet.isVisible());
    QCOMPARE(calls, 1);
    QCOMPARE(lastResponse, 7);

    // A dialog that closes itself (Escape) ends the sheet too.
    beginSheet(&window, &sheet, [&](int) { ++calls; });
    // Rejecting the dialog itself ends the sheet, and the completion runs once more, bringing
    // calls to 2.
    sheet.reject();
    QCOMPARE(calls, 2);
    QVERIFY(!isSheetShown(&sheet));

    // A sheet destroyed while shown is forgotten without its completion.
    auto *doomed = new QDialog;
    beginSheet(&window, doomed, [&](int) { ++calls; });
    QVERIFY(isSheetShown(doomed));
    // The address is kept only to be compared after delete; it is never dereferenced.
    const QWidget *address = doomed;
    delete doomed;
    QVERIFY(!isSheetShown(address));
    QCOMPARE(calls, 2);
}

void TstPlatform::jsonFragments_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("printed");
    QTest::newRow("object") << QByteArray(R"({"status":"SUCCESS"})") << true << R"({"status":"SUCCESS"})";
    QTest::newRow("text fragment") << QByteArray(R"("SUCCESS")") << true << "SUCCESS";
    QTest::newRow("number fragment") << QByteArray("87.5") << true << "87.5";
    // true is printed as "1".
    QTest::newRow("true fragment") << QByteArray("true") << true << "1";
    QTest::newRow("empty") << QByteArray() << false << QString();
    QTest::newRow("two values") << QByteArray("1,2") << false << QString();
    // This text would read as two array elements if it were placed inside brackets; it must be
    // refused.
    QTest::newRow("bracket injection") << QByteArray("1],[2") << false << QString();
    QTest::newRow("html") << QByteArray("<html>oops</html>") << false << QString();
    // Objects and arrays are read without wrapping, and must read alike.
    QTest::newRow("object in blanks") << QByteArray(" \r\n\t{\"a\": [1, 2]}\n ") << true << R"({"a":[1,2]})";
    QTest::newRow("array") << QByteArray("[1,\"x\"]") << true << R"([1,"x"])";
    QTest::newRow("object and more") << QByteArray("{\"a\":1},{\"b\":2}") << false << QString();
    QTest::newRow("object cut short") << QByteArray("{\"a\":") << false << QString();
}

void TstPlatform::jsonFragments()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(QString, printed);
    QString error;
    // On failure the optional is empty and an error text is written.
    const auto value = readJsonFragment(text, &error);
    QCOMPARE(value.has_value(), ok);
    if (ok)
        QCOMPARE(platform::printedText(*value), printed);
    else
        QVERIFY(!error.isEmpty());
}

void TstPlatform::jsonArraySpans_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QByteArrayList>("elements");
    // Brackets and braces inside strings, and an escaped quote, must neither open nor close a
    // level. Each element is its raw span, spacing kept, as "[ ]" shows.
    QTest::newRow("nesting and strings") << QByteArray(R"({"data":{"x":"{[","advices":[{"a":[1,{"b":"]}"}]},"q\"]}",[ ],-3.5,true,null]}})")
                                         << true
                                         << QByteArrayList{R"({"a":[1,{"b":"]}"}]})", R"("q\"]}")", "[ ]", "-3.5", "true", "null"};
    // The number of backslashes before a quote decides it: in "a\\\\" two escaped backslashes
    // leave the last quote free to close the string, while in "b\\\"c" the third backslash escapes
    // the quote.
    QTest::newRow("backslashes before a quote") << QByteArray(R"({"data":{"advices":["a\\\\","b\\\"c"]}})") << true
                                                << QByteArrayList{R"("a\\\\")", R"("b\\\"c")"};
    QTest::newRow("blanks everywhere") << QByteArray(" \n{ \"data\" :\t{ \"advices\" :\r\n[ 1 ,\n2 ] } } \n") << true
                                       << QByteArrayList{"1", "2"};
    QTest::newRow("empty array") << QByteArray(R"({"data":{"advices":[ ]}})") << true << QByteArrayList{};
    // With repeated keys the last member wins at each level, so only the final advices array, [3],
    // counts.
    QTest::newRow("last member counts") << QByteArray(R"({"data":{"advices":[1]},"data":{"advices":[2],"advices":[3]}})")
                                        << true << QByteArrayList{"3"};
    // Keys are matched after their escapes are read, so an escaped spelling of "data" still
    // matches.
    QTest::newRow("escaped key") << QByteArray(R"({"d\u0061ta":{"advices":[7]}})") << true << QByteArrayList{"7"};
    // The rows from here on fail either because the path to an array does not fit or because the
    // whole text is not valid JSON.
    QTest::newRow("no advices") << QByteArray(R"({"data":{"advice":[1]}})") << false << QByteArrayList{};
    QTest::newRow("advices an object") << QByteArray(R"({"data":{"advices":{}}})") << false << QByteArrayList{};
    QTest::newRow("data an array") << QByteArray(R"({"data":[{"advices":[1]}]})") << false << QByteArrayList{};
    QTest::newRow("top level an array") << QByteArray(R"([{"data":{"advices":[1]}}])") << false << QByteArrayList{};
    QTest::newRow("cut short") << QByteArray(R"({"data":{"advices":[1,2)") << false << QByteArrayList{};
    QTest::newRow("string never closes") << QByteArray(R"({"data":{"advices":["1]}})") << false << QByteArrayList{};
    QTest::newRow("two commas") << QByteArray(R"({"data":{"advices":[1,,2]}})") << false << QByteArrayList{};
    QTest::newRow("trailing comma") << QByteArray(R"({"data":{"advices":[1,]}})") << false << QByteArrayList{};
    QTest::newRow("no comma") << QByteArray(R"({"data":{"advices":[1 2]}})") << false << QByteArrayList{};
    QTest::newRow("text after") << QByteArray(R"({"data":{"advices":[1]}} x)") << false << QByteArrayList{};
    QTest::newRow("member without value") << QByteArray(R"({"data":{"a":,"advices":[1]}})") << false << QByteArrayList{};
}

void TstPlatform::jsonArraySpans()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, found);
    QFETCH(QByteArrayList, elements);
    // The path is the data member, then its advices member, which must be an array.
    const std::optional<JsonArraySpans> spans = findJsonArray(text, {QStringLiteral("data"), QStringLiteral("advices")});
    QCOMPARE(spans.has_value(), found);
    if (!found)
        return;
    QByteArrayList texts;
    for (const JsonSpan &span : spans->elements)
        texts << text.sliced(span.offset, span.size);
    QCOMPARE(texts, elements);
    // Every found row has the array inside the top object and data, and each expects a depth of 3.
    QCOMPARE(spans->depth, 3);
    QCOMPARE(text.at(spans->array.offset), '[');
    // The array span includes both of its brackets.
    QCOMPARE(text.at(spans->array.offset + spans->array.size - 1), ']');
}

void TstPlatform::plainJsonValues_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<bool>("readable");
    QTest::newRow("object") << QByteArray(R"({"a": [1, -0.5, "x\"\\\/\n\u00e9"], "b": {}, "c": [true, false, null]})") << true << true;
    QTest::newRow("UTF-8") << QByteArray("\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"") << true << true;
    // An exponent is not plain, but the reader still accepts it.
    QTest::newRow("exponent") << QByteArray("1e5") << false << true;
    QTest::newRow("out of range") << QByteArray("1e400") << false << false;
    QTest::newRow("too small") << QByteArray("-1e-400") << false << false;
    // A number of 120 nines is not plain, but it still reads.
    QTest::newRow("very long number") << QByteArray(120, '9') << false << true;
    QTest::newRow("control character") << QByteArray("\"a\x01\"") << false << true;
    // An overlong UTF-8 sequence is neither plain nor readable.
    QTest::newRow("overlong UTF-8") << QByteArray("\"\xC0\xAF\"") << false << false;
    QTest::newRow("unknown escape") << QByteArray(R"("\x")") << false << true;
    QTest::newRow("short unicode escape") << QByteArray(R"("\u12")") << false << false;
    QTest::newRow("bad literal") << QByteArray("tru") << false << false;
    QTest::newRow("leading zero") << QByteArray("01") << false << false;
    QTest::newRow("missing colon") << QByteArray(R"({"a" 1})") << false << false;
    QTest::newRow("trailing comma") << QByteArray("[1,]") << false << false;
    QTest::newRow("two values") << QByteArray("1 2") << false << false;
    // 600 levels of nesting still read; 1030 levels are refused.
    QTest::newRow("deep") << QByteArray(600, '[') + QByteArray(600, ']') << false << true;
    QTest::newRow("too deep") << QByteArray(1030, '[') + QByteArray(1030, ']') << false << false;
}

// What the checker calls plain must read; what it doubts is left to the
// reader, which reads it as it would in the whole text.
void TstPlatform::plainJsonValues()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, plain);
    QFETCH(bool, readable);
    // The checker and the reader get the same third argument; a value the checker calls plain must
    // also read.
    QCOMPARE(isPlainJsonValue(value, 3), plain);
    QCOMPARE(readJsonSpan(value, JsonSpan{0, value.size()}, 3).has_value(), readable);
}

void TstPlatform::printedText_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("printed");
    QTest::newRow("integer") << QJsonValue(87) << "87";
    QTest::newRow("fraction") << QJsonValue(87.5) << "87.5";
    QTest::newRow("negative") << QJsonValue(-3) << "-3";
    QTest::newRow("text") << QJsonValue(QStringLiteral("a.test")) << "a.test";
    // false is printed as "0".
    QTest::newRow("false") << QJsonValue(false) << "0";
    QTest::newRow("large") << QJsonValue(1234567.0) << "1234567";
    QTest::newRow("whole, trailing zeros") << QJsonValue(100000) << "100000";
    // 1e15 is printed as a whole number with all its digits, with no exponent.
    QTest::newRow("whole, sixteen digits") << QJsonValue(1e15) << "1000000000000000";
    QTest::newRow("negative whole, trailing zeros") << QJsonValue(-2000000) << "-2000000";
}

void TstPlatform::printedText()
{
    QFETCH(QJsonValue, value);
    QFETCH(QString, printed);
    QCOMPARE(platform::printedText(value), printed);
}

namespace {

// The three optionals given to the loader's completion, plus whether the completion ran on the
// loader's callback thread.
struct Outcome
{
    std::optional<QByteArray> data;
    std::optional<UrlResponse> response;
    std::optional<QString> error;
    bool onLoaderThread = false;
};

Outcome load(const UrlRequest &request)
{
    // The completion runs on another thread while the main thread polls, so the outcome is written
    // and read under this mutex.
    std::mutex mutex;
    std::optional<Outcome> outcome;
    UrlLoader::shared().dataTask(request, [&](const auto &data, const auto &response, const auto &error) {
        std::lock_guard<std::mutex> lock(mutex);
        // isCallbackThread is asked inside the completion, so it reports the thread the completion
        // actually ran on.
        outcome = Outcome{data, response, error, UrlLoader::shared().isCallbackThread()};
    });
    const auto done = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return outcome.has_value();
    };
    // qWaitFor spins the main event loop for up to 15 s; on timeout an empty Outcome comes back,
    // and the caller's checks on its fields then fail.
    if (!QTest::qWaitFor(done, 15000))
        return Outcome{};
    return *outcome;
}

} // namespace

void TstPlatform::integerText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("integer");
    QTest::newRow("digits") << "0123" << true;
    QTest::newRow("signed") << "-7" << true;
    QTest::newRow("plus") << "+7" << true;
    // There is no length limit: 30 digits still count as an integer.
    QTest::newRow("beyond any integer type") << "123456789012345678901234567890" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("sign alone") << "-" << false;
    // Only one leading sign is allowed.
    QTest::newRow("two signs") << "+-1" << false;
    QTest::newRow("fraction") << "87.5" << false;
    QTest::newRow("spaces") << " 1" << false;
    QTest::newRow("line break") << "1\n" << false;
    // A non-ASCII digit is refused.
    QTest::newRow("other digits") << QStringLiteral("\u0661") << false;
}

void TstPlatform::integerText()
{
    QFETCH(QString, text);
    QFETCH(bool, integer);
    QCOMPARE(platform::isIntegerText(text), integer);
}

void TstPlatform::urlLoaderAnswers_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("200") << 200;
    QTest::newRow("404") << 404;
    QTest::newRow("500") << 500;
}

// Every answer of the server reaches the completion with its status and body,
// on the loader's thread.
void TstPlatform::urlLoaderAnswers()
{
    QFETCH(int, status);
    FakeService service;
    QVERIFY(service.listen());
    // Every request gets this status and the body "body of " followed by the status.
    service.answerAll(status, "body of " + QByteArray::number(status));
    UrlRequest request;
    request.url = service.baseUrl().resolved(QUrl(QStringLiteral("/api")));
    request.method = "POST";
    request.body = "uuid=X&domain=a.test";
    const Outcome outcome = load(request);
    // The completion must run on the loader's thread, not on the main thread.
    QVERIFY(outcome.onLoaderThread);
    QVERIFY(!outcome.error);
    QVERIFY(outcome.response);
    // A 404 or a 500 still arrives as a response with data and no error.
    QCOMPARE(outcome.response->statusCode, status);
    QCOMPARE(*outcome.data, "body of " + QByteArray::number(status));
    QCOMPARE(service.requests().size(), 1);
    QCOMPARE(service.requests().first().method, QByteArray("POST"));
    QCOMPARE(service.requests().first().body, QByteArray("uuid=X&domain=a.test"));
}

void TstPlatform::urlLoaderTimesOut()
{
    FakeService service;
    QVERIFY(service.listen());
    FakeService::Reply silent;
    // The service never answers, so only the request's own timeout can end it.
    silent.hang = true;
    service.setHandler([silent](const FakeService::Request &) { return silent; });
    UrlRequest request;
    request.url = service.baseUrl();
    // A 300 ms limit keeps the wait well under load's 15 s bound.
    request.timeoutMs = 300;
    const Outcome timedOut = load(request);
    QVERIFY(!timedOut.data);
    QCOMPARE(timedOut.error.value_or(QString()), QStringLiteral("The request timed out."));

    // Addresses other than http and https are never fetched.
    request.url = QUrl(QStringLiteral("file:///etc/passwd"));
    const Outcome refused = load(request);
    QVERIFY(!refused.data);
    QVERIFY(refused.error);

    // A transfer that breaks off inside the body is a failure, not an answer.
    FakeService::Reply broken;
    // The header announces 100 bytes, but far fewer follow.
    broken.raw = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly the start";
    service.setHandler([broken](const FakeService::Request &) { return broken; });
    request.url = service.baseUrl();
    const Outcome corrupt = load(request);
    QVERIFY(!corrupt.data);
    QVERIFY(corrupt.error);

    // The connection closed without an answer: a network error, no data.
    FakeService::Reply dropped;
    dropped.dropConnection = true;
    service.setHandler([dropped](const FakeService::Request &) { return dropped; });
    request.url = service.baseUrl();
    const Outcome closed = load(request);
    QVERIFY(!closed.data);
    QVERIFY(closed.error);
}

// The single-instance check relies on this: while one holder has the lock no
// one else gets it, ending it hands it on, and the folder is left as it was.
void TstPlatform::folderLockExcludesUntilReleased()
{
    QTemporaryDir dir;
    {
        // Within one process a second FolderLock on the same folder is still refused while the
        // first holds it.
        platform::FolderLock first(dir.path());
        QCOMPARE(first.tryLock(), platform::FolderLock::Locked);
        platform::FolderLock second(dir.path());
        QCOMPARE(second.tryLock(), platform::FolderLock::Busy);
    }
    // The lock must leave no files behind, hidden ones included.
    QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));

    platform::FolderLock next(dir.path());
    QCOMPARE(next.tryLock(), platform::FolderLock::Locked);
}

void TstPlatform::desktopOpenerTellsHowTheOpenerEnded_data()
{
    // Which opener runs ("stand-in", "missing", "not executable"), what the
    // stand-in does once it has recorded its argument, and whether the
    // address counts as opened.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QByteArray>("rest");
    QTest::addColumn<bool>("opened");
    QTest::newRow("ends well") << "stand-in" << QByteArray("exit 0") << true;
    QTest::newRow("ends well later") << "stand-in" << QByteArray("sleep 1") << true;
    // noMethod makes StandInOpener act as an opener that finds no program for the file.
    QTest::newRow("no program for the file") << "stand-in" << StandInOpener::noMethod() << false;
    // The shell kills itself with SIGKILL, so the opener ends by a signal.
    QTest::newRow("killed") << "stand-in" << QByteArray("kill -9 $$") << false;
    // exec replaces the shell with sleep, so the opener is still running when workingAfterMs
    // passes and counts as opened.
    QTest::newRow("still running after a while") << "stand-in" << QByteArray("exec sleep 60") << true;
    QTest::newRow("missing") << "missing" << QByteArray() << false;
    QTest::newRow("not executable") << "not executable" << QByteArray("exit 0") << false;
}

// The opener runs apart from the program, which never waits for it, and
// its end is told once. One that still runs after a while counts as
// working, and goes on when the program is gone.
void TstPlatform::desktopOpenerTellsHowTheOpenerEnded()
{
    QFETCH(QString, program);
    QFETCH(QByteArray, rest);
    QFETCH(bool, opened);
    StandInOpener standIn(rest);
    QString path = standIn.program();
    // The path with the suffix names no file.
    if (program == QStringLiteral("missing"))
        path += QStringLiteral("-missing");
    if (program == QStringLiteral("not executable"))
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    // Taken for nothing but one argument, whatever the shell would make of it.
    const QString argument = QStringLiteral("/tmp/SEO \"a.test\" $HOME `id`;.pdf");
    auto context = std::make_unique<QObject>();
    QList<bool> outcomes;
    DesktopOpener::run(path, argument, context.get(), [&outcomes](bool result) { outcomes << result; });
    // run returns at once, before any outcome is reported.
    QCOMPARE(outcomes.size(), 0);
    // The wait covers workingAfterMs plus 10 s, long enough for the running opener to count as
    // working.
    QTRY_COMPARE_WITH_TIMEOUT(outcomes.size(), 1, DesktopOpener::workingAfterMs + 10000);
    QCOMPARE(outcomes.first(), opened);
    // Every opener that has ended must have been reaped, so that no zombie child is left.
    QCOMPARE(zombieChildren(), 0);
    const bool ran = program == QStringLiteral("stand-in");
    QCOMPARE(standIn.given(), ran ? QStringList{argument} : QStringList());

    // Gone with its context, as with the program, it tells nothing more and
    // leaves a running opener running: in a session of its own, not a child
    // of this process.
    context.reset();
    // This wait gives a second report, which must never come, time to arrive.
    QTest::qWait(100);
    QCOMPARE(outcomes.size(), 1);
    if (rest == "exec sleep 60") {
        const qint64 pid = standIn.processIds().value(0);
        const QList<QByteArray> status = processStatus(pid);
        // At least four fields mean the process still exists: state, parent, process group and
        // session.
        QVERIFY2(status.size() > 3, "the opener ended with its context");
        QVERIFY(status[1].toLongLong() != ::getpid());
        // Field 3 is the session; it must differ from this process's session.
        QVERIFY(status[3].toLongLong() != ::getsid(0));
        ::kill(pid_t(pid), SIGKILL);
    }
}

QTEST_MAIN(TstPlatform)
#include "tst_platform.moc"
