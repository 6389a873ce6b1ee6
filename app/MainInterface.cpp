#include "app/MainInterface.h"

#include "ui_DomainWindow.h"
#include "ui_MainWindowForm.h"

#include "app/AppDelegate.h"
#include "platform/SpinnerView.h"
#include "platform/TableView.h"
#include "platform/ManagedObjectContext.h"
#include "platform/Sheet.h"
#include "report/AdvicesPrototypes.h"
#include "report/AnchorsSheet.h"
#include "report/AdvicesTableHelper.h"
#include "sites/HostsController.h"
#include "sites/HostsTableHelper.h"
#include "sites/ProgressPanel.h"
#include "sites/ProgressTableHelper.h"
#include "ui/HiddenUnderCover.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QUndoStack>

#include "BuildConfig.h"

MainInterface::MainInterface()
    : m_mainWindow(std::make_unique<MainWindow>()), m_form(std::make_unique<Ui::MainWindowForm>()),
      m_domainForm(std::make_unique<Ui::DomainWindow>())
{
    buildWindows();
    connectOutlets();
    connectActions();
    connectUndo();
}

MainInterface::~MainInterface()
{
    // Windows first: their views call back into the helpers while closing.
    m_mainWindow.reset();
}

void MainInterface::buildWindows()
{
    m_form->setupUi(m_mainWindow.get());
    m_mainWindow->awakeFromNib();
    new HiddenUnderCover(m_form->noDataBox, m_form->reportContent);
    m_mainWindow->installEventFilter(this);
    platform::setMainWindow(m_mainWindow.get());

    m_appDelegate = new AppDelegate(this);
    m_hostsController = new HostsController(this);
    m_hostsTableHelper = new HostsTableHelper(this);
    m_progressTableHelper = new ProgressTableHelper(this);
    m_advicesTableHelper = new AdvicesTableHelper(this);

    HostsTableHelper::registerPrototypes(m_form->domainsTable);
    m_form->domainsTable->setDataSource(m_hostsTableHelper);
    AdvicesPrototypes::setUpTable(m_form->advicesTable);
    m_form->advicesTable->setDataSource(m_advicesTableHelper);
    AnchorsSheet::build(m_mainWindow.get(), *m_advicesTableHelper);
}

void MainInterface::buildProgressWindow()
{
    m_progressWindow = new ProgressPanel(m_mainWindow.get());
    ProgressTableHelper::registerPrototypes(m_progressWindow->progressTable());
    m_progressWindow->progressTable()->setDataSource(m_progressTableHelper);
    HostsController &c = *m_hostsController;
    c.progressWindow = m_progressWindow;
    c.progressTable = m_progressWindow->progressTable();
    c.progressAnimation = m_progressWindow->progressAnimation();
}

void MainInterface::buildDomainWindow()
{
    m_domainWindow = new QDialog(m_mainWindow.get());
    m_domainForm->setupUi(m_domainWindow);
    HostsController *c = m_hostsController;
    c->domainWindow = m_domainWindow;
    c->domainName = m_domainForm->domainName;
    connect(m_domainForm->domainSaveButton, &QAbstractButton::clicked, c, &HostsController::saveDomain);
    connect(m_domainForm->domainCancelButton, &QAbstractButton::clicked, c, &HostsController::cancelDomainWindow);
}

ProgressPanel *MainInterface::progressWindow()
{
    if (!m_progressWindow)
        buildProgressWindow();
    return m_progressWindow;
}

QDialog *MainInterface::domainWindow()
{
    if (!m_domainWindow)
        buildDomainWindow();
    return m_domainWindow;
}

void MainInterface::connectOutlets()
{
    Ui::MainWindowForm &f = *m_form;
    HostsController &c = *m_hostsController;
    c.loadDomainWindow = [this] { domainWindow(); };
    c.loadProgressWindow = [this] { progressWindow(); };
    c.domainsTable = f.domainsTable;
    c.reportDomainName = f.reportDomainName;
    c.reportDate = f.reportDate;
    c.reportScore = f.reportScore;
    c.reportScoreIndicator = f.reportScoreIndicator;
    c.reportScoreImage = f.reportScoreImage;
    c.reportSiteThumbnail = f.reportSiteThumbnail;
    c.noDataBox = f.noDataBox;
    c.advicesTable = f.advicesTable;
    c.alexaRank = f.alexaRank;
    c.domainAuthority = f.domainAuthority;
    c.linksEquity = f.linksEquity;
    c.linksToUrl = f.linksToUrl;
    c.mobileSpeed = f.mobileSpeed;
    c.desktopSpeed = f.desktopSpeed;
    c.semRanking = f.semRanking;
    c.semCompetitorsView = f.semCompetitorsView;
    c.mainWindow = m_mainWindow.get();

    HostsTableHelper &h = *m_hostsTableHelper;
    h.domainDeleteButton = f.domainDeleteButton;
    h.reportScoreIndicator = f.reportScoreIndicator;
    h.noDataBox = f.noDataBox;
    h.noDomainBox = f.noDomainBox;
    // Hidden until the list's first count says it is empty, which comes
    // before the first picture: laying it out for a list that has sites
    // would only cost launch time.
    f.noDomainBox->hide();

    m_appDelegate->window = m_mainWindow.get();
    m_appDelegate->scoreIndicator = f.reportScoreIndicator;
    m_appDelegate->checkForUpdates = f.actionCheckForUpdates;
}

void MainInterface::connectActions()
{
    Ui::MainWindowForm &f = *m_form;
    HostsController *c = m_hostsController;
    connect(f.domainAddButton, &QAbstractButton::clicked, c, &HostsController::addDomainAction);
    connect(f.domainDeleteButton, &QAbstractButton::clicked, c, &HostsController::deleteDomain);
    connect(f.updateButton, &QAbstractButton::clicked, c, &HostsController::updateSite);
    connect(f.pdfButton, &QAbstractButton::clicked, c, &HostsController::downloadPdf);
    connect(f.helpButton, &QAbstractButton::clicked, c, &HostsController::showHelp);
    connect(f.actionAddDomain, &QAction::triggered, c, &HostsController::addDomainFromMenu);
    connect(f.actionDeleteDomain, &QAction::triggered, c, &HostsController::deleteDomain);
    connect(f.actionUpdateSite, &QAction::triggered, c, &HostsController::updateSite);
    connect(f.actionDownloadPdf, &QAction::triggered, c, &HostsController::downloadPdf);
    connect(f.actionHelp, &QAction::triggered, c, &HostsController::showHelp);
    connect(f.actionSave, &QAction::triggered, m_appDelegate, &AppDelegate::saveAction);
    connect(f.actionQuit, &QAction::triggered, m_mainWindow.get(), &QWidget::close);
    connect(f.actionCheckForUpdates, &QAction::triggered, m_mainWindow.get(), [this] {
        // Updates come with the system's packages; say which version this is.
        QMessageBox box(QMessageBox::Information, QStringLiteral("Vantrel"),
                        QStringLiteral("Vantrel %1 is installed. Updates come with your system's software updates.")
                            .arg(QString::fromUtf8(BuildConfig::version)),
                        QMessageBox::Ok, m_mainWindow.get());
        box.setTextFormat(Qt::PlainText);
        box.exec();
    });
}

// Undo and redo act on the store's changes; the domain list follows them.
void MainInterface::connectUndo()
{
    Ui::MainWindowForm &f = *m_form;
    connect(f.actionUndo, &QAction::triggered, this, [this] { undoOrRedo(true); });
    connect(f.actionRedo, &QAction::triggered, this, [this] { undoOrRedo(false); });
}

// Undo and Redo are enabled exactly while the store has a step to take back
// or to do again, so their keys work whether or not the menu was opened.
// Bound once the store exists, which showing the window brings about.
void MainInterface::followUndoStack()
{
    QUndoStack *stack = m_appDelegate->windowWillReturnUndoManager(m_mainWindow.get());
    m_form->actionUndo->setEnabled(stack->canUndo());
    m_form->actionRedo->setEnabled(stack->canRedo());
    connect(stack, &QUndoStack::canUndoChanged, m_form->actionUndo, &QAction::setEnabled);
    connect(stack, &QUndoStack::canRedoChanged, m_form->actionRedo, &QAction::setEnabled);
}

void MainInterface::undoOrRedo(bool undo)
{
    QUndoStack *stack = m_appDelegate->windowWillReturnUndoManager(m_mainWindow.get());
    // Changes of this turn of the event loop are one step, to be closed
    // before it can be taken back.
    m_appDelegate->managedObjectContext()->processPendingChanges();
    if (undo ? !stack->canUndo() : !stack->canRedo())
        return;
    if (undo)
        stack->undo();
    else
        stack->redo();
    // Saved at once, as the change it takes back was: a logout right after
    // it must not lose a site the user has just brought back.
    m_appDelegate->saveChanges();
    // A site came or went: the report follows the list as after a delete.
    m_hostsController->reloadDomainsAndFollowSelection();
}

void MainInterface::quit()
{
    // A request that comes while the quit question is open is that same quit.
    if (m_quitting)
        return;
    QScopedValueRollback<bool> quitting(m_quitting, true);
    m_mainWindow->close();
}

void MainInterface::show()
{
    // Showing the window loads the domain list, whose data source was set
    // before it was visible: its first count builds the store as the window
    // appears. Loading it again here would only build its rows twice.
    m_mainWindow->show();
    followUndoStack();
    m_appDelegate->applicationDidFinishLaunching();
}

bool MainInterface::eventFilter(QObject *watched, QEvent *event)
{
    // Closing the main window quits, through the delegate's decision.
    if (watched == m_mainWindow.get() && event->type() == QEvent::Close) {
        if (m_appDelegate->applicationShouldTerminate() == AppDelegate::TerminateNow) {
            m_appDelegate->applicationWillTerminate();
            QApplication::quit();
        } else {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
