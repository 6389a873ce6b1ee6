/*
 * Gives a details dialog a plain white background once its form is loaded.
 */
#include "ui/DetailsWindow.h"

DetailsWindow::DetailsWindow(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

void DetailsWindow::awakeFromNib()
{
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
}
