#pragma once

#include "platform/TableCellView.h"

// A cell of the domain list: black text on the selected row, grey otherwise.
class MainMenuCellView : public platform::TableCellView
{
    Q_OBJECT
public:
    explicit MainMenuCellView(QWidget *parent = nullptr);

    // Recolours the text field after the selection of the row holding this
    // cell. The style itself is not kept: only the row's selection counts,
    // and backgroundStyle() keeps its earlier value.
    void setBackgroundStyle(BackgroundStyle style) override;
};
