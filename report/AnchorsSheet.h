#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QStringList>
#include <optional>

class AdvicesTableHelper;
class QDialog;
class QWidget;

// The anchors sheet: a table of every anchor of the report's links entry.
class AnchorsSheet
{
  public:
    // The sheet's window from its form, its table set up, its close button
    // wired to the helper, and the helper's outlets (anchorsTable,
    // anchorsWindow) set.
    static QDialog *build(QWidget *parent, AdvicesTableHelper &helper);

    // Fills the table from the current advice list and begins the sheet on
    // the main window; without a main window only the table is filled.
    static void show(AdvicesTableHelper &helper);
    static void hide(AdvicesTableHelper &helper);

    static bool isInPageLinksEntry(const QJsonValue &entry);
    // The rows of a links entry's "anchors"; nothing unless it is an array
    // of anchors whose title, type and juice are all texts.
    static std::optional<QList<QStringList>> anchorRows(const QJsonValue &anchors);
};
