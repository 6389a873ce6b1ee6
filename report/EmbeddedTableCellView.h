#pragma once

#include "platform/TableCellView.h"

#include <QString>

namespace platform {
class TableView;
}

// A cell of a table embedded in a report cell: one line of plain text, or an
// icon in its place. The text keeps to its column: what does not fit ends
// in "…", so a long keyword never runs into the next column.
class EmbeddedTableCellView : public platform::TableCellView
{
    Q_OBJECT
  public:
    explicit EmbeddedTableCellView(Qt::Alignment alignment = Qt::AlignLeft, QWidget *parent = nullptr);

    // The text of the cell: header rows in the bold system font in black,
    // other rows in the system font in the shared grey.
    void setCellText(const QString &text, bool header);
    // The whole text given (within the bound kept), before eliding.
    const QString &fullText() const { return m_fullText; }

    // Either the text or the icon of that name is shown, never both.
    void showText();
    void showIcon(const QString &imageName);

    static constexpr int iconSize = 16;

    // An embedded table as every report cell has it: frameless, rows of one
    // height, the wheel left to the report.
    static void setUpTable(platform::TableView *table, double rowHeight);
    // A column whose cells are views of this class, with that alignment.
    static void addColumn(platform::TableView *table, const QString &identifier, int width,
                          Qt::Alignment alignment = Qt::AlignLeft);

  protected:
    void resizeEvent(QResizeEvent *event) override;

  private:
    void placeChildren();
    void elide();

    QString m_fullText;
};
