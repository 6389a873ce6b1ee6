#pragma once

#include <QDialog>

// The window of a details sheet: plain white behind its content.
class DetailsWindow : public QDialog
{
    Q_OBJECT
public:
    explicit DetailsWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    // Gives the window its look once its form has been loaded.
    void awakeFromNib();
};
