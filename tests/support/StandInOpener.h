#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The desktop's opener (xdg-open) of the test's own, first on PATH while the
// object lives. Each run records its argument and its process id, then goes
// on with `rest` (shell commands: "exit 3", "sleep 30").
class StandInOpener
{
public:
    explicit StandInOpener(const QByteArray &rest);
    ~StandInOpener();
    StandInOpener(const StandInOpener &) = delete;
    StandInOpener &operator=(const StandInOpener &) = delete;

    // What xdg-open does when no program handles the file: it says so and
    // ends with status 3.
    static QByteArray noMethod();
    // Only a desktop platform runs the desktop's opener: tests of what the
    // program does with its end run on X11 (the suite runs them again there).
    static bool runsHere();
    // The columns "opener" (the stand-in's rest) and "told" (whether the
    // user hears of a failure), with a row where the opener finds no
    // program and one where it works.
    static void addOutcomeRows(const char *noProgram, const char *works);

    QString program() const;
    // The arguments of the runs so far, one per run.
    QStringList given() const;
    // The process ids of the runs so far.
    QList<qint64> processIds() const;

private:
    QStringList lines(const QString &name) const;

    QTemporaryDir m_dir;
    QByteArray m_previousPath;
};
