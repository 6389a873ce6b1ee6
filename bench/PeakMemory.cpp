/*
 * Reads the VmHWM line of /proc/self/status and returns its first number, the peak resident set in
 * KiB, or 0.
 */
#include "PeakMemory.h"

#include <QByteArray>
#include <QFile>

qint64 peakRssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong();
    }
    return 0;
}
