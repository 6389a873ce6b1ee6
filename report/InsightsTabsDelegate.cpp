/*
 * Turns a tab view's current-tab change into a queued call that makes the enclosing PageSpeed cell
 * show its buttons for the "Mobile" or "Desktop" tab. becomeDelegateOf connects the signal, and
 * currentTabChanged recovers the tab view from the sender and hands it to
 * tabViewDidSelectTabViewItem.
 */
#include "report/InsightsTabsDelegate.h"

#include "platform/MainThread.h"
#include "report/AdvicesPageSpeedCell.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTabWidget>

InsightsTabsDelegate::InsightsTabsDelegate(QObject *parent) : QObject(parent) {}

void InsightsTabsDelegate::becomeDelegateOf(QTabWidget *tabView)
{
    // Qt::UniqueConnection keeps a repeated call from connecting twice, so one tab change leads to
    // one update.
    if (tabView)
        connect(tabView, &QTabWidget::currentChanged, this, &InsightsTabsDelegate::currentTabChanged,
                Qt::UniqueConnection);
}

void InsightsTabsDelegate::currentTabChanged()
{
    tabViewDidSelectTabViewItem(qobject_cast<QTabWidget *>(sender()));
}

void InsightsTabsDelegate::tabViewDidSelectTabViewItem(QTabWidget *tabView)
{
    if (!tabView || tabView->currentIndex() < 0)
        return;
    const QString label = tabView->tabText(tabView->currentIndex());
    auto *cell = qobject_cast<AdvicesPageSpeedCell *>(tabView->parentWidget());
    if (!cell)
        return;
    // A tab label other than these two leaves the buttons as they are.
    const bool mobile = label == QLatin1String("Mobile");
    if (!mobile && label != QLatin1String("Desktop"))
        return;
    // The cell may be gone (a new report) by the time the queue runs.
    platform::runOnMainAsync([cell = QPointer<AdvicesPageSpeedCell>(cell), mobile] {
        if (cell)
            cell->showTabButtons(mobile);
    });
}
