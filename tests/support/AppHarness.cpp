/*
 * Runs the real application for tests. The constructor captures console lines, starts the local
 * service and points the endpoint at it, then creates and shows the main interface; the destructor
 * undoes these in reverse. Helpers act as the user would or go straight to HostsManager, then wait
 * on console lines, views or timers while the event loop runs.
 */
#include "support/AppHarness.h"

#include "ui_MainWindowForm.h"

#include "app/MainInterface.h"
#include "platform/Console.h"
#include "platform/TableView.h"
#include "sites/HostsController.h"
#include "sites/HostsManager.h"
#include "platform/ManagedObject.h"
#include "sites/ServiceEndpoint.h"
#include "support/ReportTableFixture.h"
#include "ui/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <memory>

AppHarness::AppHarness()
{
    // Lines are appended under the same mutex that console and clearConsole take.
    platform::setConsoleObserverForTesting([this](const QString &line) {
        std::lock_guard<std::mutex> lock(m_consoleMutex);
        m_console.append(line);
    });
    if (!m_service.listen())
        qFatal("the stand-in service cannot listen");
    // Set before MainInterface exists, so every request it makes goes to the local service.
    ServiceEndpoint::setBaseUrlForTesting(m_service.baseUrl());
    m_app = std::make_unique<MainInterface>();
    m_app->show();
    if (!QTest::qWaitForWindowExposed(m_app->mainWindow()))
        qWarning("main window not exposed");
}

AppHarness::~AppHarness()
{
    // The interface goes first, while the observer and override are still in place.
    m_app.reset();
    platform::setConsoleObserverForTesting({});
    ServiceEndpoint::setBaseUrlForTesting(QUrl());
}

HostsController &AppHarness::controller()
{
    return *m_app->hostsController();
}

Ui::MainWindowForm &AppHarness::form()
{
    return *m_app->form();
}

void AppHarness::addSite(const QString &domain, const QString &cache)
{
    HostsManager &hosts = HostsManager::shared();
    hosts.addEntry(domain);
    // A null cache stores nothing, but an empty non-null one is stored. The lookup takes the first
    // record of that domain, which need not be the one just added.
    if (!cache.isNull())
        hosts.setCache(hosts.getEntryByName(domain), cache);
    form().domainsTable->reloadData();
}

QString AppHarness::storedAnswer(const QString &domain)
{
    HostsManager &hosts = HostsManager::shared();
    // An absent domain gives -1, getEntry then gives nullptr, and the answer is empty.
    platform::ManagedObject *site = hosts.getEntry(hosts.getEntryByName(domain));
    return site ? site->value(QStringLiteral("cache")).value_or(QString()) : QString();
}

bool AppHarness::saveInDomainSheet(const QString &text)
{
    controller().addDomainAction();
    QDialog *sheet = m_app->domainWindow();
    if (!sheet->isVisible())
        return false;
    sheet->findChild<QLineEdit *>(QStringLiteral("domainName"))->setText(text);
    QTest::mouseClick(sheet->findChild<QAbstractButton *>(QStringLiteral("domainSaveButton")), Qt::LeftButton);
    return true;
}

void AppHarness::selectRow(int row)
{
    form().domainsTable->selectRowIndexes(row);
}

QStringList AppHarness::console()
{
    std::lock_guard<std::mutex> lock(m_consoleMutex);
    return m_console;
}

void AppHarness::clearConsole()
{
    std::lock_guard<std::mutex> lock(m_consoleMutex);
    m_console.clear();
}

int AppHarness::consoleCount(const QString &line)
{
    return int(console().count(line));
}

bool AppHarness::waitForAnalysisEnd(int count, int timeoutMs)
{
    // qWaitFor processes events between checks, so the analysis keeps running while it polls.
    const bool ended = QTest::qWaitFor([&] { return consoleCount(QStringLiteral("das ende!!!")) >= count; }, timeoutMs);
    // Steps the parser queued run after the last one of the road.
    QTest::qWait(150);
    return ended;
}

bool AppHarness::showFixtureReport(const QSize &windowSize, const QStringList &otherSites)
{
    QFile file(QStringLiteral(VANTREL_FIXTURES "/report_full.json"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_service.answerAll(200, file.readAll());
    const QString site = QStringLiteral("vantrel-demo.test");
    addSite(site);
    for (const QString &domain : otherSites)
        addSite(domain);
    m_app->mainWindow()->resize(windowSize);
    // The row is found after all sites are added, as each add re-sorts the list and can shift
    // positions.
    selectRow(HostsManager::shared().getEntryByName(site));
    if (!waitForAnalysisEnd())
        return false;
    QTest::qWait(700); // the score bar's fill animation
    return true;
}

int AppHarness::scrollReportTo(const QString &type, int rowsAbove)
{
    const int row = rowOfType(type);
    // A missing type gives -1, which is below any rowsAbove of zero or more; row 0 with rowsAbove
    // 1 also returns -1.
    if (row < rowsAbove)
        return -1;
    platform::TableView *report = form().advicesTable;
    // With the type at row 12 and rowsAbove 1, the top of row 11 is put at the top of the view.
    report->verticalScrollBar()->setValue(report->rectOfRow(row - rowsAbove).top());
    // The wait ends once the row has a content view; a timeout returns -1.
    if (!QTest::qWaitFor([&] { return report->viewAtColumn(ReportTableFixture::contentColumn, row) != nullptr; }))
        return -1;
    // Scroll areas in the cells show or hide their bars through queued calls.
    QCoreApplication::processEvents();
    return row;
}

bool AppHarness::saveScreenshot(QWidget *widget, const QString &name)
{
    QDir().mkpath(QStringLiteral(VANTREL_SCREENSHOTS));
    const QString path = QStringLiteral(VANTREL_SCREENSHOTS "/") + name + QStringLiteral(".png");
    qInfo("picture: %s", qPrintable(path));
    return widget->grab().save(path);
}

QMessageBox *AppHarness::visibleMessageBox()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

void AppHarness::clickLater(const QString &buttonText, QString *seen)
{
    auto *timer = new QTimer;
    // Ticks of 20 ms with the cap of 250 below make the five seconds.
    timer->setInterval(20);
    // The lambda is not mutable, so the count it changes lives behind a shared pointer.
    auto ticks = std::make_shared<int>(0);
    // The timer has no parent; it is its own context, so freeing it also drops this connection.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, buttonText, seen, ticks] {
        // Gives up after five seconds, so a box that never came cannot be
        // answered in a later test.
        if (++*ticks > 250) {
            timer->deleteLater();
            return;
        }
        QMessageBox *box = visibleMessageBox();
        if (!box)
            return;
        // Only an exact text match is clicked; otherwise the box is polled again on the next tick.
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == buttonText) {
                timer->deleteLater();
                if (seen)
                    *seen = box->text() + QLatin1Char('|') + box->informativeText();
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
    });
    timer->start();
}
