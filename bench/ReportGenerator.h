#pragma once

#include "report/mobileInsightsEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Analysis answers made in code, shaped like the service's: a successful
// report whose advice list cycles through every kind the report table draws,
// with texts full of quotes, ampersands and angle brackets as real pages have.
namespace ReportGenerator {

// A report of `advices` entries for `domain`. `textLength` sets the length of
// each advice's prose (characters), which sets the answer's size.
QByteArray report(const QString &domain, int advices, int textLength);

// A report of `advices` entries close to `targetBytes` long.
QByteArray reportOfSize(const QString &domain, int advices, qsizetype targetBytes);

// Sizes of the entries of a report of long lists.
struct LongLists {
    int speedTips = 16000;
    int pageSpeedRules = 16000;
    int consistencyKeywords = 4000;
    int headingCharacters = 1000000;
};

// A report of four entries, each far longer than a page has: speed tips,
// PageSpeed rules and consistency keywords by the thousand, and a headings
// entry whose one heading is a text of that many characters. In this order:
// headings, speed tips, PageSpeed, consistency.
QByteArray longListsReport(const QString &domain, const LongLists &sizes = LongLists());

// PageSpeed rule rows, as the PageSpeed cell makes them, whose URL blocks are
// far longer than a page has: one address of 2,000,000 characters; 10,000
// blocks of 10 addresses; 20 blocks sharing one text of 2,000,000 characters
// (rows made in memory can share it, an answer cannot).
QList<mobileInsightsEntry::Ptr> longInsightRules();

} // namespace ReportGenerator
