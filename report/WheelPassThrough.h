#pragma once

#include <QObject>

class QAbstractScrollArea;

// Makes a scrolling view inside a report cell (an embedded table, a text
// view, a LinksScrollView) leave the mouse wheel to the report around it:
// otherwise the report would stop scrolling whenever the pointer passes over
// such a view. Its scroll bars still scroll it when dragged.
class WheelPassThrough : public QObject
{
    Q_OBJECT
  public:
    // Filters the view's viewport and scroll bars; the filter lives as long
    // as the view.
    static void install(QAbstractScrollArea *view);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    explicit WheelPassThrough(QObject *parent) : QObject(parent) {}
};
