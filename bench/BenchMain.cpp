// The performance benchmark: every costly path of the application measured
// against the Qt primitive that bounds it, both in the same run. Prints one
// line per figure:
//   bench <name> program=<x> floor=<y> ratio=<x/y> unit=<ms|MiB|bytes>
#include "BenchSupport.h"
#include "PeakMemory.h"
#include "PrivateXServer.h"
#include "ReportDisplay.h"
#include "ReportGenerator.h"
#include "ui_MainWindowForm.h"

#include "app/MainInterface.h"
#include "platform/ManagedObject.h"
#include "platform/ManagedObjectContext.h"
#include "platform/PersistentStoreCoordinator.h"
#include "platform/TableView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMainWindow>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int reportAdvices = 400;
constexpr qsizetype reportBytes = 1536 * 1024;
constexpr int storeSites = 1000;
constexpr qsizetype storeAnswerBytes = 150 * 1024;
constexpr int listSites = 10000;
constexpr double frameBudgetMs = 16;
constexpr double firstDisplayBudgetMs = 100;
constexpr double mebibyte = 1024.0 * 1024.0;

QByteArray reportAnswer()
{
    static const QByteArray answer = ReportGenerator::reportOfSize(QStringLiteral("report.test"), reportAdvices, reportBytes);
    return answer;
}

QString executable(const char *name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name);
}

// Runs a program of the benchmark with its own data folder and gives the
// first line it prints and the milliseconds until it came. With a display
// named, the program draws on that X server; otherwise offscreen.
std::pair<QByteArray, double> runChild(const QString &program, const QStringList &arguments, const QString &dataHome,
                                       const QString &display = QString())
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    if (display.isEmpty()) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), display);
    }
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(QProcess::nullDevice());
    const double start = Bench::nowMs();
    process.start(program, arguments);
    QByteArray line;
    while (!line.endsWith('\n') && process.waitForReadyRead(60000))
        line += process.readLine();
    const double elapsed = Bench::nowMs() - start;
    if (!process.waitForFinished(10000))
        process.kill();
    if (line.isEmpty())
        Bench::note(QStringLiteral("%1 printed nothing").arg(program));
    return {line.trimmed(), elapsed};
}

QList<QByteArray> fields(const QByteArray &line)
{
    return line.split(' ');
}

// ---- report ---------------------------------------------------------------

void benchReportRedisplay(const QString &root)
{
    const QByteArray answer = reportAnswer();
    const QString dataHome = root + QStringLiteral("/redisplay");
    Bench::writeStore(dataHome, {{QStringLiteral("report.test"), QString::fromUtf8(answer)}});
    qputenv("XDG_DATA_HOME", dataHome.toLocal8Bit());
    MainInterface app;
    app.show();
    ReportDisplay::waitForWindow(app);
    ReportDisplay display(app);
    display.show(0); // the first display is report_first's
    display.clear();
    const auto [program, floor] = Bench::alternate(
        9,
        [&] {
            const double ms = display.show(0);
            display.clear();
            return ms;
        },
        [&] {
            const double start = Bench::nowMs();
            const QJsonDocument document = QJsonDocument::fromJson(answer);
            const double ms = Bench::nowMs() - start;
            if (!document.isObject())
                Bench::note(QStringLiteral("the generated report is not JSON"));
            return ms;
        });
    Bench::printFigure(QStringLiteral("report_redisplay"), program, floor, QStringLiteral("ms"));
}

// The size the application's main window opens at, as "<width>x<height>".
QString mainWindowSize()
{
    QMainWindow window;
    Ui_MainWindowForm form;
    form.setupUi(&window);
    return QStringLiteral("%1x%2").arg(window.width()).arg(window.height());
}

// Each run is a fresh process: the first display after launch, then the
// peak memory with the report open.
void benchReportFirstAndMemory(const QString &root)
{
    const QString dataHome = root + QStringLiteral("/first");
    Bench::writeStore(dataHome, {{QStringLiteral("report.test"), QString::fromUtf8(reportAnswer())}});
    QList<double> firsts, peaks, emptyPeaks;
    for (int i = 0; i < 7; ++i) {
        const QList<QByteArray> child =
            fields(runChild(executable("vantrel_bench"), {QStringLiteral("--child"), QStringLiteral("report_first")},
                            dataHome)
                       .first);
        if (child.size() == 4) {
            firsts.append(child.at(1).toDouble());
            peaks.append(child.at(3).toDouble());
        }
        // The floor's window is as large as the application's main window.
        const QList<QByteArray> empty =
            fields(runChild(executable("vantrel_bench_empty"), {QStringLiteral("--size"), mainWindowSize()}, dataHome)
                       .first);
        if (empty.size() == 2)
            emptyPeaks.append(empty.at(1).toDouble());
    }
    Bench::printFigure(QStringLiteral("report_first"), Bench::median(firsts), firstDisplayBudgetMs, QStringLiteral("ms"));
    Bench::printFigure(QStringLiteral("report_memory"), Bench::median(peaks) * 1024 / mebibyte,
                       (Bench::median(emptyPeaks) * 1024 + 4.0 * reportAnswer().size()) / mebibyte,
                       QStringLiteral("MiB"));
}

int childReportFirst()
{
    MainInterface app;
    app.show();
    ReportDisplay::waitForWindow(app);
    ReportDisplay display(app);
    const double first = display.show(0);
    display.clear();
    display.show(0);
    std::printf("first %.3f peak %lld\n", first, static_cast<long long>(peakRssKiB()));
    std::fflush(stdout);
    return 0;
}

// ---- long lists ------------------------------------------------------------

// A report of thousands of speed tips, PageSpeed rules and consistency
// keywords and a heading of a million characters, against the ordinary
// report: shown, then each of its first rows brought to the top in turn so
// that every long list is drawn; the headings sheet opened on each; and the
// insight details sheet on rules of far too many or too long URLs.
void benchLongLists(const QString &root)
{
    const QString dataHome = root + QStringLiteral("/long");
    // The domain list sorts by domain: the long report is row 0.
    Bench::writeStore(dataHome,
                      {{QStringLiteral("long.test"), QString::fromUtf8(ReportGenerator::longListsReport(QStringLiteral("long.test")))},
                       {QStringLiteral("report.test"), QString::fromUtf8(reportAnswer())}});
    qputenv("XDG_DATA_HOME", dataHome.toLocal8Bit());
    MainInterface app;
    app.show();
    ReportDisplay::waitForWindow(app);
    ReportDisplay display(app);
    constexpr int longRow = 0;
    constexpr int ordinaryRow = 1;
    constexpr int rowsVisited = 4; // the long report's rows
    const auto showAndVisit = [&](int site) {
        double ms = display.show(site);
        for (int row = 1; row < rowsVisited; ++row)
            ms += display.scrollToRow(row);
        return ms;
    };
    const auto [lists, ordinary] = Bench::alternate(
        5,
        [&] {
            const double ms = showAndVisit(longRow);
            display.clear();
            return ms;
        },
        [&] {
            const double ms = showAndVisit(ordinaryRow);
            display.clear();
            return ms;
        });
    Bench::printFigure(QStringLiteral("report_long_lists"), lists, ordinary, QStringLiteral("ms"));

    const auto sheetOf = [&](int site) {
        display.show(site);
        const double ms = display.showHeadingsSheet();
        display.clear();
        return ms;
    };
    const auto [longSheet, ordinarySheet] =
        Bench::alternate(5, [&] { return sheetOf(longRow); }, [&] { return sheetOf(ordinaryRow); });
    Bench::printFigure(QStringLiteral("headings_sheet_long"), longSheet, ordinarySheet, QStringLiteral("ms"));

    // The insight details sheet on each long rule, the slowest of them,
    // against the sheet of a rule of the ordinary report, which stays shown.
    display.show(ordinaryRow);
    const mobileInsightsEntry::Ptr ordinaryRule = display.pageSpeedRuleWithBlocks();
    if (!ordinaryRule)
        Bench::note(QStringLiteral("the ordinary report has no PageSpeed rule with URL blocks"));
    const QList<mobileInsightsEntry::Ptr> longRules = ReportGenerator::longInsightRules();
    const auto [longDetails, ordinaryDetails] = Bench::alternate(
        5,
        [&] {
            double slowest = 0;
            for (const mobileInsightsEntry::Ptr &rule : longRules)
                slowest = qMax(slowest, display.showInsightDetails(rule));
            return slowest;
        },
        [&] { return display.showInsightDetails(ordinaryRule); });
    display.clear();
    Bench::printFigure(QStringLiteral("insight_details_long"), longDetails, ordinaryDetails,
                       QStringLiteral("ms"));
}

// ---- store ----------------------------------------------------------------

// Writes, syncs and renames into place: the least any crash-safe save does.
double rawAtomicWrite(const QString &path, const QByteArray &bytes)
{
    const double start = Bench::nowMs();
    const QByteArray temporary = QFile::encodeName(path + QStringLiteral(".tmp"));
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (qsizetype done = 0; fd >= 0 && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    ::fsync(fd);
    ::close(fd);
    ::rename(temporary.constData(), QFile::encodeName(path).constData());
    return Bench::nowMs() - start;
}

void benchStore(const QString &root)
{
    const QString dataHome = root + QStringLiteral("/store");
    QList<QString> answers;
    for (int i = 0; i < 10; ++i) {
        answers.append(QString::fromUtf8(
            ReportGenerator::reportOfSize(QStringLiteral("site%1.test").arg(i), 40, storeAnswerBytes)));
    }
    QList<Bench::Site> sites;
    QByteArray ownBytes;
    for (int i = 0; i < storeSites; ++i) {
        sites.append({QStringLiteral("site%1.test").arg(i, 4, 10, QLatin1Char('0')), answers.at(i % answers.size())});
        ownBytes += sites.last().domain.toUtf8() + sites.last().cache.toUtf8();
        ownBytes += QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toUtf8();
    }
    const QString path = Bench::writeStore(dataHome, sites);
    Bench::printFigure(QStringLiteral("store_size"), double(QFileInfo(path).size()), double(ownBytes.size()),
                       QStringLiteral("bytes"));

    const auto [load, read] = Bench::alternate(
        5,
        [&] {
            const double start = Bench::nowMs();
            platform::PersistentStoreCoordinator coordinator(Bench::storeModel());
            coordinator.addXmlStore(path, nullptr);
            platform::ManagedObjectContext context(&coordinator);
            const double ms = Bench::nowMs() - start;
            if (context.count(QStringLiteral("Host")) != storeSites)
                Bench::note(QStringLiteral("the store did not load whole"));
            return ms;
        },
        [&] {
            const double start = Bench::nowMs();
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            const QByteArray bytes = file.readAll();
            return Bench::nowMs() - start + double(bytes.isEmpty());
        });
    Bench::printFigure(QStringLiteral("store_load"), load, read, QStringLiteral("ms"));

    platform::PersistentStoreCoordinator coordinator(Bench::storeModel());
    coordinator.addXmlStore(path, nullptr);
    platform::ManagedObjectContext context(&coordinator);
    platform::ManagedObject *changed = context.fetch(QStringLiteral("Host")).constFirst();
    const QString floorPath = dataHome + QStringLiteral("/floor.bin");
    const auto [save, write] = Bench::alternate(
        5,
        [&] {
            changed->setValue(QStringLiteral("key"), QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
            const double start = Bench::nowMs();
            QString error;
            if (!context.save(&error))
                Bench::note(QStringLiteral("save failed: ") + error);
            return Bench::nowMs() - start;
        },
        [&] { return rawAtomicWrite(floorPath, ownBytes); });
    Bench::printFigure(QStringLiteral("store_save"), save, write, QStringLiteral("ms"));
}

// ---- domain list ----------------------------------------------------------

void benchDomainScroll(const QString &root)
{
    const QString dataHome = root + QStringLiteral("/list");
    QList<Bench::Site> sites;
    for (int i = 0; i < listSites; ++i) {
        // Stored in no particular order, as sites are added.
        sites.append({QStringLiteral("%1.test").arg(QUuid::createUuid().toString(QUuid::Id128).left(12)), QString()});
    }
    Bench::writeStore(dataHome, sites);
    qputenv("XDG_DATA_HOME", dataHome.toLocal8Bit());
    MainInterface app;
    app.show();
    ReportDisplay::waitForWindow(app);
    platform::TableView *table = app.form()->domainsTable;
    QScrollBar *bar = table->verticalScrollBar();
    QList<double> worstFrames;
    for (int pass = 0; pass < 3; ++pass) {
        double worst = 0;
        for (int value = 0; value <= bar->maximum(); value += bar->pageStep()) {
            const double start = Bench::nowMs();
            bar->setValue(value);
            QCoreApplication::processEvents();
            worst = qMax(worst, Bench::nowMs() - start);
        }
        bar->setValue(0);
        QCoreApplication::processEvents();
        worstFrames.append(worst);
    }
    Bench::printFigure(QStringLiteral("domain_scroll"), Bench::median(worstFrames), frameBudgetMs, QStringLiteral("ms"));
}

// ---- cold start -----------------------------------------------------------

// Launch to first painted window, as on a user's desktop: both programs
// connect to a real X server (a private Xvfb started for this figure only),
// so each pays for the display connection, the server-side window, the
// backing store and its fonts like a real launch does. Qt's offscreen
// platform skips all of that, which would leave the empty window's time
// near nothing and the ratio meaningless. The application and the empty
// window are started alternately, many times, and their medians compared,
// which evens out a busy machine. The empty window opens at the main
// window's size, so that both fill a window buffer of the same size.
// Without Xvfb the figure falls back to the offscreen platform and says so.
void benchColdStart(const QString &root)
{
    const QString dataHome = root + QStringLiteral("/launch");
    QList<Bench::Site> sites;
    for (int i = 0; i < 20; ++i)
        sites.append({QStringLiteral("site%1.test").arg(i), QString()});
    Bench::writeStore(dataHome, sites);
    Bench::PrivateXServer server;
    if (!server.start())
        Bench::note(QStringLiteral("cold_start: Xvfb is not available; measuring on the offscreen platform instead"));
    const QString display = server.display();
    const QString size = mainWindowSize();
    const auto [app, empty] = Bench::alternate(
        21, [&] { return runChild(executable("vantrel_bench_app"), {}, dataHome, display).second; },
        [&] { return runChild(executable("vantrel_bench_empty"), {QStringLiteral("--size"), size}, dataHome, display).second; });
    Bench::printFigure(QStringLiteral("cold_start"), app, empty, QStringLiteral("ms"));
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--child")) {
        if (arguments.at(2) == QLatin1String("report_first"))
            return childReportFirst();
        return 2;
    }

    // Parts may be named to run only those: report, long, store, list, launch.
    const QStringList parts = arguments.mid(1);
    const auto wanted = [&parts](const char *part) { return parts.isEmpty() || parts.contains(QLatin1String(part)); };
    QTemporaryDir root;
    Bench::setConsoleAside(root.filePath(QStringLiteral("console.log")));
    if (wanted("report")) {
        Bench::note(QStringLiteral("report: %1 advices, %2 bytes").arg(reportAdvices).arg(reportAnswer().size()));
        benchReportRedisplay(root.path());
        benchReportFirstAndMemory(root.path());
    }
    if (wanted("long"))
        benchLongLists(root.path());
    if (wanted("store"))
        benchStore(root.path());
    if (wanted("list"))
        benchDomainScroll(root.path());
    if (wanted("launch"))
        benchColdStart(root.path());
    return 0;
}
