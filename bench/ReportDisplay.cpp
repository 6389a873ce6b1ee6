#include "ReportDisplay.h"

#include "BenchSupport.h"
#include "ui_MainWindowForm.h"

#include "app/MainInterface.h"
#include "platform/Console.h"
#include "platform/TableView.h"
#include "ui/MainWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

ReportDisplay::ReportDisplay(MainInterface &app) : m_app(app)
{
    // The last step of an analysis prints the main window's description.
    platform::setConsoleObserverForTesting([this](const QString &line) {
        if (line.startsWith(QLatin1String("<MainWindow")))
            m_ended = true;
    });
    m_app.form()->advicesTable->viewport()->installEventFilter(this);
}

ReportDisplay::~ReportDisplay()
{
    platform::setConsoleObserverForTesting({});
}

bool ReportDisplay::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        ++m_paints;
    return false;
}

double ReportDisplay::show(int row)
{
    m_ended = false;
    m_paints = 0;
    const double start = Bench::nowMs();
    m_app.form()->domainsTable->selectRowIndexes(row);
    while (!m_ended)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Layout requests and repaints posted by the last steps.
    QCoreApplication::processEvents();
    while (m_paints == 0 && Bench::nowMs() - start < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return Bench::nowMs() - start;
}

void ReportDisplay::clear()
{
    m_app.form()->domainsTable->deselectAll();
    const double start = Bench::nowMs();
    while (Bench::nowMs() - start < 50)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void ReportDisplay::waitForWindow(MainInterface &app)
{
    const double start = Bench::nowMs();
    while (Bench::nowMs() - start < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (app.mainWindow()->windowHandle() && app.mainWindow()->windowHandle()->isExposed())
            break;
    }
    QCoreApplication::processEvents();
}
