/*
 * A scroll area that installs the wheel pass-through on itself when it is made.
 */
#include "report/LinksScrollView.h"

#include "report/WheelPassThrough.h"

LinksScrollView::LinksScrollView(QWidget *parent) : QScrollArea(parent)
{
    WheelPassThrough::install(this);
}
