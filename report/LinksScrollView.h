#pragma once

#include <QScrollArea>

// A scroll area inside a report cell. It never scrolls by the mouse wheel:
// the wheel goes on to the widgets around it, so the report table scrolls
// instead of the cell catching the wheel half-way down the report.
class LinksScrollView : public QScrollArea
{
    Q_OBJECT
  public:
    explicit LinksScrollView(QWidget *parent = nullptr);
};
