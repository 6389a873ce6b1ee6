#pragma once

class QWidget;

// Turns the mouse wheel one notch down over the middle of a widget, as the
// window system delivers it: an event the widget leaves alone travels up to
// its parents.
void turnWheel(QWidget *target);
