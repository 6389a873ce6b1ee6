/*
 * Drives the application's main window to time how long a report takes to appear, scroll and open
 * its sheets. show selects a domain row, waits for the console line that ends an analysis, then
 * for a paint of the advices viewport. eventFilter counts paints: m_paints for the advices
 * viewport, m_sheetPaints for registered sheet text viewports, each reset before its timing. The
 * constructor installs the console observer and the destructor clears it.
 */
#include "ReportDisplay.h"

#include "BenchSupport.h"
#include "ui_MainWindowForm.h"

#include "app/MainInterface.h"
#include "platform/Console.h"
#include "platform/NotificationCenter.h"
#include "platform/TableView.h"
#include "report/AdvicesTableHelper.h"
#include "report/MobileInsightsTableHelper.h"
#include "sites/AdvicesManager.h"
#include "ui/MainWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJsonObject>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWindow>

ReportDisplay::ReportDisplay(MainInterface &app) : m_app(app)
{
    // The last step of an analysis prints the main window's description.
    platform::setConsoleObserverForTesting([this](const QString &line) {
        // show resets m_ended before each selection, so a line from an earlier analysis cannot end
        // its wait.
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
    // A watched object in m_sheetTexts is a sheet viewport; anything else here is the advices
    // viewport. Returning false lets every paint through.
    if (event->type() == QEvent::Paint)
        ++(m_sheetTexts.contains(watched) ? m_sheetPaints : m_paints);
    return false;
}

// paints is taken by reference so the loop sees counts eventFilter raises during processEvents;
// the 5000 ms limit runs from start, not from this call.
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
    // Clamped to the scroll bar's maximum because rows near the end cannot reach the top; when
    // already there no paint would come, so it returns 0.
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
    // Events are pumped for 50 ms after deselecting, so teardown finishes before the scroll reset
    // and the next timing.
    while (Bench::nowMs() - start < 50)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    m_app.form()->advicesTable->verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
}

double ReportDisplay::timeSheet(const std::function<void()> &open, const std::function<QAbstractScrollArea *()> &text,
                                const std::function<void()> &close)
{
    m_sheetPaints = 0;
    const double start = Bench::nowMs();
    open();
    // A sheet is built the first time it is shown.
    if (QAbstractScrollArea *view = text(); view && !m_sheetTexts.contains(view->viewport())) {
        m_sheetTexts.insert(view->viewport());
        view->viewport()->installEventFilter(this);
    }
    waitForPaint(m_sheetPaints, start);
    const double ms = Bench::nowMs() - start;
    close();
    QCoreApplication::processEvents();
    return ms;
}

double ReportDisplay::showHeadingsSheet()
{
    // Returns 0 untimed when the advices table's data source is not an AdvicesTableHelper.
    auto *helper = dynamic_cast<AdvicesTableHelper *>(m_app.form()->advicesTable->dataSource());
    if (!helper)
        return 0;
    return timeSheet([helper] { helper->showIndividualHeaders(); },
                     [helper] { return helper->textWindowContent.data(); },
                     [helper] { helper->hideIndividualHeaders(); });
}

double ReportDisplay::showInsightDetails(const mobileInsightsEntry::Ptr &rule)
{
    auto *helper = dynamic_cast<AdvicesTableHelper *>(m_app.form()->advicesTable->dataSource());
    if (!helper)
        return 0;
    return timeSheet(
        [rule] {
            // The sheet is opened by posting show_details_notification with the rule as user_data,
            // not by calling the helper directly.
            platform::NotificationCenter::defaultCenter().post(
                QStringLiteral("show_details_notification"), {},
                {{QStringLiteral("user_data"), QVariant::fromValue(rule)}});
        },
        [helper] { return helper->insightsDetailsText.data(); }, [helper] { helper->hideInsightsDetails(); });
}

mobileInsightsEntry::Ptr ReportDisplay::pageSpeedRuleWithBlocks()
{
    auto *helper = dynamic_cast<AdvicesTableHelper *>(m_app.form()->advicesTable->dataSource());
    const AdvicesManager &advices = AdvicesManager::shared();
    for (int row = 0; helper && row < advices.count(); ++row) {
        if (advices.entry(row).toObject().value(QLatin1String("type")).toString() !=
            QLatin1String("pagespeed_insights"))
            continue;
        // Scrolling brings the row into view before the helper's mobile insights rows are read;
        // the first rule with URL blocks is returned, otherwise null.
        scrollToRow(row);
        for (const mobileInsightsEntry::Ptr &rule : helper->pageSpeedInsightsMobileDs()->rows()) {
            if (rule && !rule->urlBlocks.isEmpty())
                return rule;
        }
    }
    return nullptr;
}

void ReportDisplay::waitForWindow(MainInterface &app)
{
    const double start = Bench::nowMs();
    while (Bench::nowMs() - start < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Stops once the window has a native handle that is exposed, or after 5000 ms, then
        // flushes pending events once more.
        if (app.mainWindow()->windowHandle() && app.mainWindow()->windowHandle()->isExposed())
            break;
    }
    QCoreApplication::processEvents();
}
