#include "report/AdvicesTableview.h"

#include "ui/SharedColors.h"

#include <QColor>
#include <QScrollBar>
#include <QSignalBlocker>

AdvicesTableview::AdvicesTableview(QWidget *parent) : platform::TableView(parent)
{
    setGridColor(tableBorderColor());
}

void AdvicesTableview::setGridColor(const QColor &)
{
    // Changing the colour repaints the table. Refusing other colours here,
    // rather than only correcting them while painting, means a paint never
    // has to ask for another one.
    platform::TableView::setGridColor(tableBorderColor());
}

void AdvicesTableview::paintEvent(QPaintEvent *event)
{
    // Checked again before every paint, set only when it differs.
    if (gridColor() != tableBorderColor())
        platform::TableView::setGridColor(tableBorderColor());
    platform::TableView::paintEvent(event);
}

void AdvicesTableview::reloadDataFromTop()
{
    // Moved before the reload and without telling the table, so that only
    // the new report's top rows are built, not its rows at the old place.
    QScrollBar *bar = verticalScrollBar();
    {
        const QSignalBlocker quiet(bar);
        bar->setValue(0);
    }
    // A cell handed out again for an entry it showed keeps all else.
    restoreScrollPlacesOfViews();
    reloadData();
    viewport()->update();
}
