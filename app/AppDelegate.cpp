#include "app/AppDelegate.h"

#include "BuildConfig.h"
#include "platform/Alert.h"
#include "platform/Console.h"
#include "platform/Error.h"
#include "platform/ManagedObjectContext.h"
#include "platform/ManagedObjectModel.h"
#include "platform/PersistentStoreCoordinator.h"
#include "platform/TerminationSignals.h"
#include "platform/WindowActivation.h"
#include "ui/ScoreProgressBar.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUndoStack>
#include <QWidget>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace {

AppDelegate *sharedDelegate = nullptr;

const QString storeFileName = QStringLiteral("CocoaAppCD.storedata");

struct FolderCheck
{
    QString error;
    bool isFile = false;
};

// Looks at the store's folder and creates it, with its parents, when it is
// missing. A symbolic link to a folder counts as a folder.
FolderCheck prepareFolder(const QString &path)
{
    if (path.isEmpty())
        return {QStringLiteral("No folder for application data is known"), false};
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) == 0)
        return {QString(), !S_ISDIR(status.st_mode)};
    const int readErrno = errno;
    const QString readError = QStringLiteral("Could not read %1: %2").arg(path, qt_error_string(readErrno));
    // When creating fails, it is the original read error that is reported.
    if (readErrno == ENOENT && QDir().mkpath(path))
        return {};
    return {readError, false};
}

void logError(const platform::Error &error)
{
    QString line = error.localizedDescription + QStringLiteral(": ") + error.localizedFailureReason;
    if (!error.underlyingError.isEmpty())
        line += QStringLiteral(" (") + error.underlyingError + QStringLiteral(")");
    platform::consoleLog(line);
}

platform::Alert errorAlert(const platform::Error &error)
{
    platform::Alert alert;
    alert.setIcon(QMessageBox::Critical);
    alert.setMessageText(error.localizedDescription);
    // The lower-level error names the file and what is wrong with it, so the
    // user knows what to move aside.
    QString informative = error.localizedFailureReason;
    if (!error.underlyingError.isEmpty())
        informative += QStringLiteral("\n\n") + error.underlyingError;
    alert.setInformativeText(informative);
    return alert;
}

} // namespace

AppDelegate::AppDelegate(QObject *parent) : QObject(parent)
{
    sharedDelegate = this;
}

AppDelegate::~AppDelegate()
{
    if (sharedDelegate == this)
        sharedDelegate = nullptr;
}

AppDelegate *AppDelegate::shared()
{
    return sharedDelegate;
}

void AppDelegate::applicationDidFinishLaunching()
{
    if (scoreIndicator)
        scoreIndicator->setProgress(0);
    if (checkForUpdates)
        checkForUpdates->setVisible(true);
}

QString AppDelegate::defaultDocumentsDirectory()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return base.isEmpty() ? QString() : base + QLatin1Char('/') + QString::fromUtf8(BuildConfig::applicationId);
}

QString AppDelegate::applicationDocumentsDirectory()
{
    if (!m_applicationDocumentsDirectory)
        m_applicationDocumentsDirectory = defaultDocumentsDirectory();
    return *m_applicationDocumentsDirectory;
}

platform::ManagedObjectModel *AppDelegate::managedObjectModel()
{
    if (!m_managedObjectModel) {
        m_managedObjectModel = std::make_unique<platform::ManagedObjectModel>(
            QStringLiteral("Vantrel"),
            QMap<QString, QStringList>{
                {QStringLiteral("Host"),
                 {QStringLiteral("domain"), QStringLiteral("key"), QStringLiteral("cache")}}});
    }
    return m_managedObjectModel.get();
}

platform::PersistentStoreCoordinator *AppDelegate::persistentStoreCoordinator()
{
    if (!m_persistentStoreCoordinator)
        m_persistentStoreCoordinator = makePersistentStoreCoordinator();
    return m_persistentStoreCoordinator.get();
}

platform::ManagedObjectContext *AppDelegate::managedObjectContext()
{
    if (!m_managedObjectContext)
        m_managedObjectContext = std::make_unique<platform::ManagedObjectContext>(persistentStoreCoordinator());
    return m_managedObjectContext.get();
}

std::unique_ptr<platform::PersistentStoreCoordinator> AppDelegate::makePersistentStoreCoordinator()
{
    QString failureReason = QStringLiteral("There was an error creating or loading the application's saved data.");
    const QString folder = applicationDocumentsDirectory();
    const FolderCheck check = prepareFolder(folder);
    if (check.isFile)
        failureReason = QStringLiteral("Expected a folder to store application data, found a file ") + folder +
                        QStringLiteral(".");
    QString error = check.error;

    auto coordinator = std::make_unique<platform::PersistentStoreCoordinator>(*managedObjectModel());
    if (error.isEmpty())
        coordinator->addXmlStore(folder + QLatin1Char('/') + storeFileName, &error);
    if (error.isEmpty() && !check.isFile)
        return coordinator;

    platform::Error failure;
    failure.domain = QStringLiteral("YOUR_ERROR_DOMAIN");
    failure.code = 9999;
    failure.localizedDescription = QStringLiteral("Failed to initialize the application's saved data");
    failure.localizedFailureReason = failureReason;
    failure.underlyingError = error;
    // Without its store the application cannot work, and running on with an
    // empty one would lose the user's data at the next save. So the program
    // ends once the user has read why, or when the session ends it first,
    // also with a signal that came while the store was being read: plainly,
    // with a failure status, since nothing crashed. The reason is on the
    // console before any of these ends.
    logError(failure);
    platform::TerminationSignals::endProcessOnSignal(EXIT_FAILURE);
    errorAlert(failure).runModal();
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

void AppDelegate::saveAction()
{
    platform::ManagedObjectContext *context = managedObjectContext();
    if (!context->commitEditing())
        platform::consoleLog(QString::fromLatin1(metaObject()->className()) +
                             QStringLiteral(" unable to commit editing before saving"));
    if (!context->hasChanges())
        return;
    QString error;
    const bool saved = context->save(&error);
    m_saveFailureTold = !saved;
    if (!saved)
        presentSaveError(error);
}

void AppDelegate::changesSaved(bool saved, const QString &error)
{
    if (saved) {
        m_saveFailureTold = false;
        return;
    }
    if (m_saveFailureTold)
        return;
    m_saveFailureTold = true;
    const platform::Error failure = saveError(error);
    logError(failure);
    errorAlert(failure).beginSheetModalForWindow(window, {});
}

void AppDelegate::saveChanges()
{
    QString error;
    const bool saved = managedObjectContext()->save(&error);
    changesSaved(saved, error);
}

QUndoStack *AppDelegate::windowWillReturnUndoManager(QWidget *)
{
    return managedObjectContext()->undoManager();
}

AppDelegate::TerminateReply AppDelegate::applicationShouldTerminate()
{
    platform::ManagedObjectContext *context = managedObjectContext();
    if (!context->commitEditing()) {
        platform::consoleLog(QString::fromLatin1(metaObject()->className()) +
                             QStringLiteral(" unable to commit editing to terminate"));
        return TerminateCancel;
    }
    if (!context->hasChanges())
        return TerminateNow;
    QString error;
    if (context->save(&error))
        return TerminateNow;
    if (presentSaveError(error))
        return TerminateCancel;
    return askToQuitWithoutSaving();
}

AppDelegate::TerminateReply AppDelegate::askToQuitWithoutSaving()
{
    platform::Alert alert;
    //: Quit without saves error question message
    alert.setMessageText(tr("Could not save changes while quitting. Quit anyway?"));
    //: Quit without saves error question info
    alert.setInformativeText(tr("Quitting now will lose any changes you have made since the last successful save"));
    //: Quit anyway button title
    alert.addButton(tr("Quit anyway"));
    //: Cancel button title
    alert.addButton(tr("Cancel"));
    return alert.runModal() == platform::Alert::FirstButtonReturn ? TerminateNow : TerminateCancel;
}

bool AppDelegate::applicationShouldHandleReopen(bool)
{
    // Linux brings no application forward by itself: the window comes to
    // the front with the focus also when it is visible under other windows.
    makeKeyAndOrderFront();
    return true;
}

void AppDelegate::restoreMainWindow()
{
    if (!window)
        return;
    if (window->isVisible() && !window->isMinimized()) {
        window->raise();
        return;
    }
    makeKeyAndOrderFront();
}

void AppDelegate::makeKeyAndOrderFront()
{
    platform::WindowActivation::bringForward(window);
}

bool AppDelegate::presentError(const platform::Error &error)
{
    logError(error);
    errorAlert(error).runModal();
    return false;
}

bool AppDelegate::presentSaveError(const QString &reason)
{
    return presentError(saveError(reason));
}

platform::Error AppDelegate::saveError(const QString &reason)
{
    platform::Error error;
    error.domain = QStringLiteral("VantrelStore");
    error.localizedDescription = QStringLiteral("The application's data could not be saved.");
    error.localizedFailureReason = reason;
    return error;
}
