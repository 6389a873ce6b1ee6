#pragma once

#include "support/FakeService.h"
#include "support/TestEnvironment.h"

#include <QSize>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>

class MainInterface;
class HostsController;
class QMessageBox;
class QWidget;
namespace Ui {
class MainWindowForm;
}

// The real application for a test: a store in a temporary folder, the real
// main window on screen, and a stand-in analysis service on 127.0.0.1.
class AppHarness
{
public:
    AppHarness();
    ~AppHarness();

    MainInterface &app() { return *m_app; }
    HostsController &controller();
    Ui::MainWindowForm &form();
    FakeService &service() { return m_service; }
    TestEnvironment &environment() { return m_environment; }

    // Adds a site straight to the store, with an optional stored answer.
    void addSite(const QString &domain, const QString &cache = QString());
    QString storedAnswer(const QString &domain);
    // Types the text into the add-domain sheet and clicks its Save button,
    // as the user adds a site; false when the sheet did not show.
    bool saveInDomainSheet(const QString &text);
    void selectRow(int row);

    // Console lines written since the harness was made (or last cleared).
    QStringList console();
    void clearConsole();
    int consoleCount(const QString &line);

    // Waits until the analysis road has run to its end ("das ende!!!") as
    // often as given, and the queue has nothing left visible to do.
    bool waitForAnalysisEnd(int count = 1, int timeoutMs = 10000);

    // The sample report (fixtures/report_full.json) as the service's answer,
    // shown for "vantrel-demo.test" (listed among otherSites, if any) in the
    // main window of that size, once the analysis has run and the score
    // bar has filled.
    bool showFixtureReport(const QSize &windowSize = QSize(1280, 800), const QStringList &otherSites = {});
    // Scrolls the report so that its first row of that advice type shows
    // with rowsAbove rows above it at the top (one: its section heading),
    // and waits for the row's content view. The row, or -1 when there is
    // none or it never got a view.
    int scrollReportTo(const QString &type, int rowsAbove = 1);
    // Saves a grab of the widget as VANTREL_SCREENSHOTS/<name>.png.
    static bool saveScreenshot(QWidget *widget, const QString &name);

    // The alert or question shown on top (a QMessageBox), if any.
    static QMessageBox *visibleMessageBox();
    // Clicks the button with that text in the next message box that appears
    // (run before the code that shows a modal box). `seen` gets the box's
    // text and informative text, joined by "|".
    static void clickLater(const QString &buttonText, QString *seen = nullptr);

private:
    TestEnvironment m_environment;
    FakeService m_service;
    std::unique_ptr<MainInterface> m_app;
    std::mutex m_consoleMutex;
    QStringList m_console;
};
