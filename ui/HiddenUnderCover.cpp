#include "ui/HiddenUnderCover.h"

#include <QEvent>
#include <QWidget>

HiddenUnderCover::HiddenUnderCover(QWidget *cover, QWidget *covered) : QObject(cover), m_covered(covered)
{
    cover->installEventFilter(this);
    covered->setHidden(!cover->isHidden());
}

bool HiddenUnderCover::eventFilter(QObject *watched, QEvent *event)
{
    // The "to parent" events follow the cover's own shown state, whether or
    // not its window is on screen yet.
    if (m_covered && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        m_covered->setHidden(event->type() == QEvent::ShowToParent);
    return QObject::eventFilter(watched, event);
}
