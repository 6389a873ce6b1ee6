#pragma once

#include <QByteArray>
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

} // namespace ReportGenerator
