#pragma once

#include "report/mobileInsightsEntry.h"

#include <QObject>
#include <QSet>
#include <atomic>
#include <functional>

class MainInterface;
class QAbstractScrollArea;

// Shows a stored report the way the user does, by selecting its row in the
// domain list, and times it from the selection until the report table is
// laid out and painted and the analysis steps have all run.
class ReportDisplay : public QObject
{
public:
    explicit ReportDisplay(MainInterface &app);
    ~ReportDisplay() override;

    // Milliseconds from selecting `row` to the painted report.
    double show(int row);
    // Scrolls the report so that `row` is at its top, and times it until
    // the report is painted again; 0 when it was there already.
    double scrollToRow(int row);
    // Clears the selection, lets what it queued run and scrolls the report
    // back to its top.
    void clear();

    // Opens the headings sheet of the report shown and times it until its
    // text is painted; then closes it.
    double showHeadingsSheet();
    // Opens the insight details sheet on a PageSpeed rule row, as the rule's
    // details button does, and times it until its text is painted; then
    // closes it.
    double showInsightDetails(const mobileInsightsEntry::Ptr &rule);
    // The first PageSpeed rule with URL blocks of the report shown, whose
    // cell is brought on screen so that it is filled; nothing without one.
    mobileInsightsEntry::Ptr pageSpeedRuleWithBlocks();

    // Waits until the main window is on screen.
    static void waitForWindow(MainInterface &app);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Lets events run until the watched view has been painted, for at most
    // five seconds after start.
    void waitForPaint(const int &paints, double start);
    // Times a sheet from `open` until `text`, the sheet's text view, is
    // painted, then runs `close`.
    double timeSheet(const std::function<void()> &open, const std::function<QAbstractScrollArea *()> &text,
                     const std::function<void()> &close);

    MainInterface &m_app;
    std::atomic<bool> m_ended{false};
    int m_paints = 0;
    QSet<QObject *> m_sheetTexts; // the sheets' text viewports, once they exist
    int m_sheetPaints = 0;
};
