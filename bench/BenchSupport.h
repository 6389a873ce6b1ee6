#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace platform {
class ManagedObjectModel;
}

// Small measuring tools shared by the benchmark's parts.
namespace Bench {

// Milliseconds on a monotonic clock.
double nowMs();
double median(QList<double> values);

// The one line a figure prints: name, program, floor, their ratio and unit.
void printFigure(const QString &name, double program, double floor, const QString &unit);
// Messages of the benchmark itself (the program's console lines are set aside).
void note(const QString &text);
// Sends standard error, where the program writes its console lines, to a file.
void setConsoleAside(const QString &logPath);

// The store model the application uses.
platform::ManagedObjectModel storeModel();

struct Site
{
    QString domain;
    QString cache; // null: no stored answer
};

// Writes a store holding these sites to the application's data folder under
// `dataHome` (what XDG_DATA_HOME names); returns the store file's path.
QString writeStore(const QString &dataHome, const QList<Site> &sites);

// Runs `program` and `floor` alternately `repetitions` times (after one
// warm-up of each) and gives their medians.
std::pair<double, double> alternate(int repetitions, const std::function<double()> &program,
                                    const std::function<double()> &floor);

} // namespace Bench
