/*
 * Puts a shell script named xdg-open in a temporary folder at the front of PATH, and restores PATH
 * when destroyed. Each run of the script appends its first argument to the file "given" and its
 * shell's process id to "pids" in that folder, then runs the test's commands. given() and
 * processIds() read those files back line by line.
 */
#include "support/StandInOpener.h"

#include <QFile>
#include <QGuiApplication>
#include <QTest>

StandInOpener::StandInOpener(const QByteArray &rest) : m_previousPath(qgetenv("PATH"))
{
    QFile script(program());
    if (!script.open(QIODevice::WriteOnly))
        qFatal("the stand-in opener cannot be written");
    const QByteArray dir = QFile::encodeName(m_dir.path());
    // The folder path is quoted for the shell. printf writes the argument exactly as received, and
    // $$ is the running shell's process id.
    script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + dir + "/given'\necho $$ >> '" + dir + "/pids'\n" + rest +
                 "\n");
    script.close();
    // Owner execute permission is needed for a PATH lookup to run the script.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Prepending the folder makes it searched before the real opener's location.
    qputenv("PATH", dir + ':' + m_previousPath);
}

StandInOpener::~StandInOpener()
{
    qputenv("PATH", m_previousPath);
}

QByteArray StandInOpener::noMethod()
{
    return "echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3";
}

bool StandInOpener::runsHere()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

void StandInOpener::addOutcomeRows(const char *noProgram, const char *works)
{
    QTest::addColumn<QByteArray>("opener");
    QTest::addColumn<bool>("told");
    // "told" is true: an opener that finds no program must lead to a message for the user.
    QTest::newRow(noProgram) << noMethod() << true;
    QTest::newRow(works) << QByteArray("exit 0") << false;
}

QString StandInOpener::program() const
{
    return m_dir.filePath(QStringLiteral("xdg-open"));
}

QStringList StandInOpener::given() const
{
    return lines(QStringLiteral("given"));
}

QList<qint64> StandInOpener::processIds() const
{
    QList<qint64> ids;
    for (const QString &line : lines(QStringLiteral("pids")))
        ids << line.toLongLong();
    return ids;
}

QStringList StandInOpener::lines(const QString &name) const
{
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Empty lines are skipped, and a missing file (no run yet) gives an empty list.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
