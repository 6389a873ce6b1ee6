#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

// Class-level helpers shared by the analysis client and the report.
class Utils
{
public:
    Utils() = default;

    // This machine's identifier in the standard UUID text form: 36 characters,
    // upper-case hexadecimal in groups 8-4-4-4-12. The firmware's product UUID
    // when it can be read, else the system's machine id, else all zeros.
    static QString getUUID();
    // The first of `sources` (file paths) that holds a UUID, in that form;
    // the all-zero identifier when none does.
    static QString getUUIDFrom(const QStringList &sources);

    // The text of a service error code.
    static QString translateError(const QString &code);
    // The first n colours of the chart palette (at most three; none for n <= 0).
    static QList<QColor> colors(int n);
    // The shared score colour for a score out of 100.
    static const QColor &getScoreColor(int score);
};
