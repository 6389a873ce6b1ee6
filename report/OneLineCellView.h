#pragma once

#include "platform/TableCellView.h"

#include <QString>

namespace platform {
class TableView;
}

// A cell of a small table (one inside a report cell, or on a sheet): one
// line of plain text that ends in "…" where its column is too narrow, so a
// long text never runs into the next column; or an icon in its place. Its
// textField and imageView are those two.
class OneLineCellView : public platform::TableCellView
{
    Q_OBJECT
  public:
    static constexpr int iconSize = 16;

    explicit OneLineCellView(Qt::Alignment alignment = Qt::AlignLeft, int sideMargin = 4,
                             QWidget *parent = nullptr);

    // Shows the text in place of the icon: a header row's in the bold system
    // font in black, any other row's in the system font in the shared grey.
    void setCellText(const QString &text, bool header);
    // Shows the built-in image of that name in place of the text.
    void showIcon(const QString &imageName);

    // A column of the table whose cells are views of this class.
    static void addColumn(platform::TableView *table, const QString &identifier, int width,
                          Qt::Alignment alignment = Qt::AlignLeft, int sideMargin = 4);
    // The position of a column among a table's columns, from 0; -1 when the
    // table has no such column.
    static int columnPosition(const platform::TableView *table, const QString &identifier);
};
