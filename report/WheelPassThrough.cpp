#include "report/WheelPassThrough.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>

void WheelPassThrough::install(QAbstractScrollArea *view)
{
    if (!view)
        return;
    auto *filter = new WheelPassThrough(view);
    view->viewport()->installEventFilter(filter);
    view->verticalScrollBar()->installEventFilter(filter);
    view->horizontalScrollBar()->installEventFilter(filter);
}

bool WheelPassThrough::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    // Handled here but not accepted: the application hands the event on to
    // the parent widgets, up to the report table.
    event->ignore();
    return true;
}
