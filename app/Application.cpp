#include "app/Application.h"

#include "BuildConfig.h"
#include "app/AppDelegate.h"
#include "app/MainInterface.h"
#include "platform/ActivationToken.h"
#include "platform/Alert.h"
#include "platform/Console.h"
#include "platform/FontConfigPreload.h"
#include "platform/SingleInstance.h"
#include "platform/StartupNotification.h"
#include "platform/TerminationSignals.h"
#include "platform/WindowActivation.h"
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

// Tells the user why this launch ends, on the console and in a box.
void tellWhyLaunchEnds(const platform::SingleInstance &instance, platform::SingleInstance::Launch launch)
{
    platform::Alert alert;
    QString text;
    switch (launch) {
    case platform::SingleInstance::AlreadyRunning:
        text = QStringLiteral("Vantrel is already running.");
        alert.setIcon(QMessageBox::Information);
        break;
    case platform::SingleInstance::NotAnswering:
        text = QStringLiteral("Vantrel is already running but is not answering.");
        alert.setIcon(QMessageBox::Warning);
        break;
    default:
        text = QStringLiteral("Vantrel cannot lock its data folder.");
        // The folder and the system's reason tell the user what to mend.
        alert.setInformativeText(instance.storeFolder() + QStringLiteral(": ") + instance.lockError());
        alert.setIcon(QMessageBox::Critical);
        break;
    }
    platform::consoleLog(text);
    alert.setMessageText(text);
    alert.runModal();
}

// A box that holds the whole program until it is answered, if one is open.
QWidget *applicationModalBox()
{
    QWidget *modal = QApplication::activeModalWidget();
    return modal && modal->windowModality() == Qt::ApplicationModal ? modal : nullptr;
}

} // namespace

bool Application::becomePrimary(platform::SingleInstance &instance, const QByteArray &activationToken,
                                const QByteArray &startupId)
{
    const platform::SingleInstance::Launch launch = instance.launch(activationToken, startupId);
    if (launch != platform::SingleInstance::Primary && launch != platform::SingleInstance::HandedOver) {
        // Every launch ends in a window or a word: without one it would seem
        // to have done nothing.
        tellWhyLaunchEnds(instance, launch);
    }
    return launch == platform::SingleInstance::Primary;
}

void Application::bringForwardOnReopen(platform::SingleInstance &instance, MainInterface &interface)
{
    QObject::connect(&instance, &platform::SingleInstance::reopenRequested, interface.appDelegate(),
                     [&interface](const QByteArray &activationToken, const QByteArray &startupId) {
                         // The later launch's token lets the window through a
                         // compositor that keeps others from taking the focus.
                         const platform::ActivationToken token(activationToken);
                         // A box that waits for an answer (the store error,
                         // shown before the main window is) is what the user
                         // must see now.
                         QWidget *forward = applicationModalBox();
                         if (forward) {
                             platform::WindowActivation::bringForward(forward);
                         } else {
                             forward = interface.mainWindow();
                             const bool visible = forward->isVisible() && !forward->isMinimized();
                             interface.appDelegate()->applicationShouldHandleReopen(visible);
                         }
                         // The launch shows no window of its own: its launcher
                         // learns from here that the program is up.
                         platform::StartupNotification::end(startupId, forward);
                     });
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
    const QByteArray activationToken = platform::ActivationToken::ofThisLaunch();
    const QByteArray startupId = platform::StartupNotification::ofThisLaunch();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QApplication::setApplicationVersion(QString::fromUtf8(BuildConfig::version));
    QApplication::setDesktopFileName(QString::fromUtf8(BuildConfig::applicationId));
    // The main window's close button quits through the delegate's decision.
    QApplication::setQuitOnLastWindowClosed(false);

    // One process owns the store: a second launch brings the first forward.
    platform::SingleInstance instance(AppDelegate::defaultDocumentsDirectory(),
                                      platform::SingleInstance::runtimeFolder());
    if (!becomePrimary(instance, activationToken, startupId))
        return 0;

    platform::TerminationSignals termination;
    MainInterface interface;
    quitWithTheSession(interface, termination);
    bringForwardOnReopen(instance, interface);
    new WindowIconAfterFirstPaint(interface.mainWindow());
    interface.show();
    return app.exec();
}
