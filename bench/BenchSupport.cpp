/*
 * Helpers shared by every figure: a monotonic millisecond clock, medians, the one-line figure
 * printout, a store writer, and notes sent to a standard error kept apart from the program's
 * console. alternate interleaves a program and its floor after one untimed call of each, then
 * reports the median of each side. writeStore builds Host records with fresh keys and saves them
 * through a coordinator using storeModel. note writes wherever benchErr points, so setConsoleAside
 * decides whether notes and the program's console lines share one stream.
 */
#include "BenchSupport.h"

#include "BuildConfig.h"
#include "platform/ManagedObject.h"
#include "platform/ManagedObjectModel.h"
#include "platform/PersistentStoreCoordinator.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace Bench {

namespace {
// Where note writes: standard error until setConsoleAside succeeds, then a duplicate of the
// original standard error.
FILE *benchErr = stderr;
}

double nowMs()
{
    using namespace std::chrono;
    // The steady clock's epoch is arbitrary, so only the difference between two readings means
    // anything.
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype mid = values.size() / 2;
    // For an even count this is the mean of the two middle values: {1,3,4,9} gives (3+4)/2 = 3.5,
    // while the odd {1,3,4} gives 3.
    return values.size() % 2 ? values.at(mid) : (values.at(mid - 1) + values.at(mid)) / 2;
}

void printFigure(const QString &name, double program, double floor, const QString &unit)
{
    // A floor of zero or less prints ratio 0 instead of dividing by it.
    std::printf("bench %s program=%.2f floor=%.2f ratio=%.2f unit=%s\n", qPrintable(name), program, floor,
                floor > 0 ? program / floor : 0.0, qPrintable(unit));
    std::fflush(stdout);
}

void note(const QString &text)
{
    std::fprintf(benchErr, "%s\n", qPrintable(text));
    std::fflush(benchErr);
}

void setConsoleAside(const QString &logPath)
{
    const int log = ::open(QFile::encodeName(logPath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log < 0)
        return;
    // dup(2) keeps the terminal's standard error for note before dup2 points fd 2, and with it the
    // program's console lines, at the log file.
    benchErr = fdopen(::dup(2), "w");
    ::dup2(log, 2);
    ::close(log);
}

platform::ManagedObjectModel storeModel()
{
    return platform::ManagedObjectModel(
        QStringLiteral("Vantrel"),
        {{QStringLiteral("Host"), {QStringLiteral("domain"), QStringLiteral("key"), QStringLiteral("cache")}}});
}

QString writeStore(const QString &dataHome, const QList<Site> &sites)
{
    const QString folder = dataHome + QLatin1Char('/') + QString::fromUtf8(BuildConfig::applicationId);
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/CocoaAppCD.storedata");
    // Removed first so the store written below starts from no file at this path.
    QFile::remove(path);
    std::vector<platform::ManagedObject> records;
    records.reserve(sites.size());
    for (const Site &site : sites) {
        platform::ManagedObject::Values values{
            {QStringLiteral("domain"), site.domain},
            {QStringLiteral("key"), QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()}};
        // Only a null cache leaves the attribute unset; an empty but non-null string is stored.
        if (!site.cache.isNull())
            values.insert(QStringLiteral("cache"), site.cache);
        records.emplace_back(QStringLiteral("Host"), values);
    }
    // The pointers are taken only after every record is in place, so later growth of records
    // cannot move them.
    std::vector<const platform::ManagedObject *> pointers;
    for (const auto &record : records)
        pointers.push_back(&record);
    platform::PersistentStoreCoordinator coordinator(storeModel());
    QString error;
    if (!coordinator.addXmlStore(path, &error) || !coordinator.save(pointers, &error))
        note(QStringLiteral("cannot write the store: ") + error);
    return path;
}

std::pair<double, double> alternate(int repetitions, const std::function<double()> &program,
                                    const std::function<double()> &floor)
{
    // The warm-up results are discarded, so first-run costs stay out of both medians; alternating
    // then lets machine load fall on both sides alike.
    program();
    floor();
    QList<double> programTimes, floorTimes;
    for (int i = 0; i < repetitions; ++i) {
        programTimes.append(program());
        floorTimes.append(floor());
    }
    return {median(programTimes), median(floorTimes)};
}

} // namespace Bench
