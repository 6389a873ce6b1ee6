#include "report/LinksScrollView.h"

#include <QScrollBar>
#include <QWheelEvent>

LinksScrollView::LinksScrollView(QWidget *parent) : QScrollArea(parent) {}

void LinksScrollView::wheelEvent(QWheelEvent *event)
{
    // An ignored wheel event propagates to the parent widget.
    event->ignore();
}

// The scroll area already filters its scroll bars' events; without this the
// bars would take the wheel themselves when the pointer is over them.
bool LinksScrollView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel &&
        (watched == horizontalScrollBar() || watched == verticalScrollBar())) {
        event->ignore();
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}
