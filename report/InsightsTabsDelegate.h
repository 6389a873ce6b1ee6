#pragma once

#include <QObject>

class QTabWidget;

// Delegate of the PageSpeed cells' tab views: the cell's two tab buttons
// follow the tab that is showing. One instance serves every cell.
class InsightsTabsDelegate : public QObject
{
    Q_OBJECT
  public:
    explicit InsightsTabsDelegate(QObject *parent = nullptr);

    // From now on this delegate hears of every tab the tab view selects;
    // becoming its delegate again changes nothing.
    void becomeDelegateOf(QTabWidget *tabView);

    // The buttons of the cell holding tabView follow its shown tab, once the
    // current event has been handled.
    void tabViewDidSelectTabViewItem(QTabWidget *tabView);

  private:
    void currentTabChanged();
};
