#pragma once

#include "report/AdvicesTableHelper.h"
#include "report/AdvicesTableview.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace platform {
class TableCellView;
class TableView;
} // namespace platform
class QWidget;

// The report table set up as the main window has it (prototypes, the two
// columns, default row height, grid lines) with its data source, shown on
// screen so that rows get live, reusable views.
class ReportTableFixture
{
  public:
    static constexpr int titleColumn = 0;
    static constexpr int contentColumn = 1;

    explicit ReportTableFixture(int width = 900, int height = 700);

    // Replaces the advice list and reloads the table, as a new report does.
    void showEntries(const QJsonArray &entries);
    // The same for the advices of an answer, kept as the answer's bytes as
    // the application keeps them (advices: the array, written in the test).
    void showAnswer(const QByteArray &advices);
    platform::TableCellView *cell(int column, int row) const;

  private:
    void reload();

  public:
    // Declared first so that the table, which points at it, goes first.
    AdvicesTableHelper helper;
    AdvicesTableview table;
};

// The twelve advice types drawn as one-line cells, written out once for the
// tests to hold the data source's list against.
const QStringList &oneLineAdviceTypes();

// The elements of a JSON array written in the test.
QJsonArray jsonArray(const QByteArray &json);
// A JSON object written in the test.
QJsonObject jsonObject(const QByteArray &json);
// The "advices" of a report document in the fixtures folder.
QJsonArray fixtureAdvices(const QString &fileName);

// The first row of that advice type in the report shown (the entries of
// AdvicesManager), or -1 when there is none.
int rowOfType(const QString &type);

// What a table of texts shows, row by row, each row's texts joined by "|"
// ("<none>" for a cell that has no live view with a text field).
QStringList shownTableRows(const platform::TableView *table);

// Turns the mouse wheel one notch down over the middle of target, as the
// window system would (so an ignored wheel travels on to the parents).
void turnWheel(QWidget *target);

// Makes the built-in image names given available for the rest of the run
// (tiny grey squares), so that tests can see the name a view asked for when
// the application ships no such image. Needs Qt's resource compiler.
bool addTestImages(const QStringList &names);
