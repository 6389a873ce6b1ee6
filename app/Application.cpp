#include "app/Application.h"

#include "BuildConfig.h"
#include "app/AppDelegate.h"
#include "app/MainInterface.h"
#include "platform/SingleInstance.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QIcon>

int Application::run(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QApplication::setApplicationVersion(QString::fromUtf8(BuildConfig::version));
    QApplication::setDesktopFileName(QString::fromUtf8(BuildConfig::applicationId));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/vantrel.svg")));
    // The main window's close button quits through the delegate's decision.
    QApplication::setQuitOnLastWindowClosed(false);

    // One process owns the store: a second launch brings the first forward.
    platform::SingleInstance instance;
    if (!instance.tryBecomePrimary())
        return 0;

    MainInterface interface;
    QObject::connect(&instance, &platform::SingleInstance::reopenRequested, interface.appDelegate(), [&interface] {
        const bool visible = interface.mainWindow()->isVisible() && !interface.mainWindow()->isMinimized();
        interface.appDelegate()->applicationShouldHandleReopen(visible);
    });
    interface.show();
    return app.exec();
}
