#pragma once

#include <QMainWindow>

// The application's main window: plain white behind its content.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    // Gives the window its look once its form has been loaded.
    void awakeFromNib();
};
