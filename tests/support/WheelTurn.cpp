#include "support/WheelTurn.h"

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

void turnWheel(QWidget *target)
{
    const QPointF position(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(position, target->mapToGlobal(position), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Only wheel events from the window system travel up to the parents;
    // sendEvent() would clear the flag again.
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(target, &event);
}
