#include "app/Application.h"

#include "BuildConfig.h"
#include "app/AppDelegate.h"
#include "app/MainInterface.h"
#include "platform/Alert.h"
#include "platform/Console.h"
#include "platform/FontConfigPreload.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>

namespace {

// Gives the application its icon once the main window has first been painted:
// loading the SVG icon engine and drawing the icon's sizes for the window
// manager would otherwise delay the first picture of the window.
class WindowIconAfterFirstPaint : public QObject
{
public:
    explicit WindowIconAfterFirstPaint(QWidget *window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/vantrel.svg")));
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

bool Application::becomePrimary(platform::SingleInstance &instance)
{
    const platform::SingleInstance::Launch launch = instance.launch();
    if (launch == platform::SingleInstance::AlreadyRunning) {
        // The running instance could not be asked to come forward; without a
        // word the launch would seem to have done nothing.
        const QString text = QStringLiteral("Vantrel is already running.");
        platform::consoleLog(text);
        platform::Alert alert;
        alert.setMessageText(text);
        alert.setIcon(QMessageBox::Information);
        alert.runModal();
    }
    return launch == platform::SingleInstance::Primary;
}

void Application::quitWithTheSession(MainInterface &interface, platform::TerminationSignals &termination)
{
    QObject::connect(&termination, &platform::TerminationSignals::received, &interface, &MainInterface::quit);
    // The session manager may end the program after this without another
    // word, so what is pending goes to disk now.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, interface.appDelegate(), &AppDelegate::saveChanges);
}

int Application::run(int argc, char *argv[])
{
    // Started first: it runs alongside everything up to the first text drawn.
    platform::FontConfigPreload fontConfig;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QApplication::setApplicationVersion(QString::fromUtf8(BuildConfig::version));
    QApplication::setDesktopFileName(QString::fromUtf8(BuildConfig::applicationId));
    // The main window's close button quits through the delegate's decision.
    QApplication::setQuitOnLastWindowClosed(false);

    // One process owns the store: a second launch brings the first forward.
    platform::SingleInstance instance(AppDelegate::defaultDocumentsDirectory(),
                                      platform::SingleInstance::runtimeFolder());
    if (!becomePrimary(instance))
        return 0;

    platform::TerminationSignals termination;
    MainInterface interface;
    quitWithTheSession(interface, termination);
    QObject::connect(&instance, &platform::SingleInstance::reopenRequested, interface.appDelegate(), [&interface] {
        const bool visible = interface.mainWindow()->isVisible() && !interface.mainWindow()->isMinimized();
        interface.appDelegate()->applicationShouldHandleReopen(visible);
    });
    new WindowIconAfterFirstPaint(interface.mainWindow());
    interface.show();
    return app.exec();
}
