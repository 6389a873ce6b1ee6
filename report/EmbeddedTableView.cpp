#include "report/EmbeddedTableView.h"

#include <QWheelEvent>

EmbeddedTableView::EmbeddedTableView(QWidget *parent) : platform::TableView(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
}

void EmbeddedTableView::wheelEvent(QWheelEvent *event)
{
    // An ignored wheel event propagates to the parent widget.
    event->ignore();
}
