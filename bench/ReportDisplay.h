#pragma once

#include <QObject>
#include <atomic>

class MainInterface;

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
    // Clears the selection and lets what it queued run.
    void clear();

    // Waits until the main window is on screen.
    static void waitForWindow(MainInterface &app);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MainInterface &m_app;
    std::atomic<bool> m_ended{false};
    int m_paints = 0;
};
