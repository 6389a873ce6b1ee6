#pragma once

#include <QWidget>

namespace platform {

// The view behind one row of a TableView; it holds the row's cell views as
// children and draws the row's background. The table sets `selected`.
class TableRowView : public QWidget
{
    Q_OBJECT
public:
    explicit TableRowView(QWidget *parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Paints the area `rect` (in row coordinates); subclasses draw on top.
    virtual void drawRect(QPainter &painter, const QRectF &rect);

private:
    bool m_selected = false;
};

} // namespace platform
