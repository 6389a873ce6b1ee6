#include "ReportDisplay.h"

#include "BenchSupport.h"
#include "ui_MainWindowForm.h"

#include "app/MainInterface.h"
#include "platform/Console.h"
#include "platform/TableView.h"
#include "report/AdvicesTableHelper.h"
#include "ui/MainWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <QTextEdit>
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

bool ReportDisplay::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        ++(watched == m_sheetText ? m_sheetPaints : m_paints);
    return false;
}

void ReportDisplay::waitForPaint(const int &paints, double start)
{
    QCoreApplication::processEvents();
    while (paints == 0 && Bench::nowMs() - start < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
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
    waitForPaint(m_paints, start);
    return Bench::nowMs() - start;
}

double ReportDisplay::scrollToRow(int row)
{
    QScrollBar *bar = m_app.form()->advicesTable->verticalScrollBar();
    const int top = qMin(m_app.form()->advicesTable->rectOfRow(row).top(), bar->maximum());
    if (bar->value() == top)
        return 0;
    m_paints = 0;
    const double start = Bench::nowMs();
    bar->setValue(top);
    waitForPaint(m_paints, start);
    return Bench::nowMs() - start;
}

void ReportDisplay::clear()
{
    m_app.form()->domainsTable->deselectAll();
    const double start = Bench::nowMs();
    while (Bench::nowMs() - start < 50)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    m_app.form()->advicesTable->verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
}

double ReportDisplay::showHeadingsSheet()
{
    auto *helper = dynamic_cast<AdvicesTableHelper *>(m_app.form()->advicesTable->dataSource());
    if (!helper)
        return 0;
    m_sheetPaints = 0;
    const double start = Bench::nowMs();
    helper->showIndividualHeaders();
    // The sheet is built the first time it is shown.
    if (QTextEdit *text = helper->textWindowContent; text && text->viewport() != m_sheetText) {
        m_sheetText = text->viewport();
        m_sheetText->installEventFilter(this);
    }
    waitForPaint(m_sheetPaints, start);
    const double ms = Bench::nowMs() - start;
    helper->hideIndividualHeaders();
    QCoreApplication::processEvents();
    return ms;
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
