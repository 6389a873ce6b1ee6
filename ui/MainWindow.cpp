#include "ui/MainWindow.h"

MainWindow::MainWindow(QWidget *parent, Qt::WindowFlags flags) : QMainWindow(parent, flags) {}

void MainWindow::awakeFromNib()
{
    // The title text stays: the window manager draws the title bar here and
    // offers no way to hide just the text.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
}
