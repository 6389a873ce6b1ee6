#pragma once

#include "report/CellReading.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

class AdvicesTableHelper;
class QDialog;
class QWidget;

// The headings sheet: every heading text of the report's headings entry, one
// line per heading, grouped by tag.
class HeadingsSheet
{
  public:
    // The sheet's window from its form, its close button wired to the helper,
    // and the helper's outlets (textWindow, textWindowContent) set.
    static QDialog *build(QWidget *parent, AdvicesTableHelper &helper);

    // Sets the sheet's text from the current advice list and begins the sheet
    // on the main window, building the sheet first if it has not been built;
    // without a main window only the text is set.
    static void show(AdvicesTableHelper &helper);
    // Ends the sheet, which empties its text.
    static void hide(AdvicesTableHelper &helper);
    static void clearHeadersText(AdvicesTableHelper &helper);

    // The sheet's text for an advice list: empty unless it holds exactly one
    // headings entry with headings to list.
    static QString headersText(int count, const cellreading::EntryAt &entryAt);
    static QString headersText(const QJsonArray &entries);
    static bool isHeadingsEntry(const QJsonValue &entry);
    static bool headingTagAscending(const QString &a, const QString &b);
};
