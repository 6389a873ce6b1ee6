#pragma once

#include "platform/TableCellView.h"

#include <QString>

// One line of a check list: the pass or fail icon and the check's text in
// grey beside it, on one line, cut short with "…" where the column is too
// narrow.
class StatusLineCellView : public platform::TableCellView
{
    Q_OBJECT
  public:
    explicit StatusLineCellView(QWidget *parent = nullptr);

    // The line's text; a text of several lines is shown as one.
    void setLine(const QString &text);
};
