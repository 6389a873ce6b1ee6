#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class QAction;
class QUndoStack;
class QWidget;
class ScoreProgressBar;

namespace platform {
struct Error;
class ManagedObjectContext;
class ManagedObjectModel;
class PersistentStoreCoordinator;
} // namespace platform

// The application's delegate: launch and quit decisions, reopening the main
// window, and the store stack (folder, model, coordinator, context), which it
// builds on first use and owns until exit. One per process.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    enum TerminateReply { TerminateCancel, TerminateNow };
    Q_ENUM(TerminateReply)

    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    // The delegate made last, or nullptr when there is none.
    static AppDelegate *shared();

    QPointer<QWidget> window;
    QPointer<ScoreProgressBar> scoreIndicator;
    QPointer<QAction> checkForUpdates;

    void applicationDidFinishLaunching();
    void applicationWillTerminate() {}

    // The store's folder (not created by reading it).
    QString applicationDocumentsDirectory();
    // What applicationDocumentsDirectory() gives on its first read; known
    // before any delegate exists, so a launch can settle who owns the store.
    static QString defaultDocumentsDirectory();
    platform::ManagedObjectModel *managedObjectModel();
    // Built on first use; when the folder or the store cannot be set up, the
    // error is shown and the process stops.
    platform::PersistentStoreCoordinator *persistentStoreCoordinator();
    platform::ManagedObjectContext *managedObjectContext();

    void saveAction();
    // Told how a save after a change made by the program ended. A failure is
    // shown at once on the main window, but only the first of a run of
    // failures (a save that works ends the run); the changes stay in memory
    // for the next save.
    void changesSaved(bool saved, const QString &error);
    // Saves the store now, telling a failure as changesSaved does.
    void saveChanges();
    QUndoStack *windowWillReturnUndoManager(QWidget *window);
    TerminateReply applicationShouldTerminate();
    // Brings the main window to the front with the focus, whatever windows
    // are visible.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    void restoreMainWindow();

    // Shows the error application-modally and logs it; answers whether the
    // error was dealt with, which it never is.
    bool presentError(const platform::Error &error);

private:
    std::unique_ptr<platform::PersistentStoreCoordinator> makePersistentStoreCoordinator();
    TerminateReply askToQuitWithoutSaving();
    // Shows the main window, unminimised, above the others and with the focus.
    void makeKeyAndOrderFront();
    bool presentSaveError(const QString &reason);
    static platform::Error saveError(const QString &reason);

    std::optional<QString> m_applicationDocumentsDirectory;
    std::unique_ptr<platform::ManagedObjectModel> m_managedObjectModel;
    std::unique_ptr<platform::PersistentStoreCoordinator> m_persistentStoreCoordinator;
    std::unique_ptr<platform::ManagedObjectContext> m_managedObjectContext;
    bool m_saveFailureTold = false;
};
