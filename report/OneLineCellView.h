#pragma once

#include "platform/TableCellView.h"

namespace platform {
class TableView;
}

// A cell of a small table holding one line of text that elides what does not
// fit; its textField is that line.
class OneLineCellView : public platform::TableCellView
{
    Q_OBJECT
  public:
    explicit OneLineCellView(Qt::Alignment alignment, int sideMargin, QWidget *parent = nullptr);

    // The position of a column among a table's columns, from 0; -1 when the
    // table has no such column.
    static int columnPosition(const platform::TableView *table, const QString &identifier);
};
