#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

class QDialog;
class AdvicesTableHelper;
class AppDelegate;
class HostsController;
class HostsTableHelper;
class MainWindow;
class ProgressPanel;
class ProgressTableHelper;

namespace Ui {
class MainWindowForm;
class DomainWindow;
} // namespace Ui

// Builds the application's windows and controllers from their forms and
// connects outlets, actions, data sources and delegates by name. It owns
// everything it makes for the life of the process.
class MainInterface : public QObject
{
    Q_OBJECT
public:
    MainInterface();
    ~MainInterface() override;

    // Shows the main window and finishes launching.
    void show();
    // Quits as the Quit item does: through the delegate's decision, which
    // saves what is pending or asks.
    void quit();

    MainWindow *mainWindow() const { return m_mainWindow.get(); }
    AppDelegate *appDelegate() const { return m_appDelegate; }
    HostsController *hostsController() const { return m_hostsController; }
    // The sheets are built on first use: most launches never show them.
    ProgressPanel *progressWindow();
    QDialog *domainWindow();
    Ui::MainWindowForm *form() const { return m_form.get(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindows();
    void buildProgressWindow();
    void buildDomainWindow();
    void connectOutlets();
    void connectActions();
    void connectUndo();
    void followUndoStack();
    void undoOrRedo(bool undo);

    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<Ui::MainWindowForm> m_form;
    std::unique_ptr<Ui::DomainWindow> m_domainForm;
    AppDelegate *m_appDelegate = nullptr;
    HostsController *m_hostsController = nullptr;
    HostsTableHelper *m_hostsTableHelper = nullptr;
    ProgressTableHelper *m_progressTableHelper = nullptr;
    AdvicesTableHelper *m_advicesTableHelper = nullptr;
    ProgressPanel *m_progressWindow = nullptr;
    QDialog *m_domainWindow = nullptr;
    bool m_quitting = false;
};
