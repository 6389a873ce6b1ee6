#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The steps shown on the progress sheet, one list for the whole process.
// Main thread only.
class ProgressManager
{
public:
    struct entry
    {
        QString status = QStringLiteral("pending");
        QString label;
    };

    static ProgressManager &shared();

    QList<entry> entries;

    int countEntries() const { return int(entries.size()); }
    void clearEntries() { entries.clear(); }
    // Appends a pending step and returns its index.
    int addEntry(const QString &label);
    // An index outside the list changes nothing.
    void setStatus(int index, const QString &status);
    // The list becomes exactly these labels, all pending.
    void setEntries(const QStringList &labels);
};
