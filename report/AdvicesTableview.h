#pragma once

#include "platform/TableView.h"

// The report table. Its grid lines are always drawn in the shared border
// colour, whatever grid colour it was given.
class AdvicesTableview : public platform::TableView
{
    Q_OBJECT
  public:
    explicit AdvicesTableview(QWidget *parent = nullptr);

    // Keeps the border colour: another colour (a form's, say) is not taken.
    void setGridColor(const QColor &color) override;

    // Reloads the table scrolled to its top, for a report other than the
    // one it showed; the lists and texts in its cells start at their top too.
    void reloadDataFromTop();

  protected:
    void paintEvent(QPaintEvent *event) override;
};
