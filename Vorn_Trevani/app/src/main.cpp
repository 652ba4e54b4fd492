// The application: one process per user, its document controller, windows
// and menus wired together. Everything here is wiring; the behaviour lives in
// the features (Shell, Window, Document, …), where it is tested.

#include "VornTrevani/App/DocumentFeatures.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Platform/Logging.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/Shell/AppDelegate.h"
#include "VornTrevani/Shell/FileMenuCommands.h"
#include "VornTrevani/Shell/IncomingLinks.h"
#include "VornTrevani/Shell/RecentDocuments.h"
#include "VornTrevani/Shell/SingleInstance.h"
#include "VornTrevani/Shell/WindowManager.h"
#include "VornTrevani/ShellViews/ApplicationIcon.h"
#include "VornTrevani/ShellViews/DialogAlertPresenter.h"
#include "VornTrevani/ShellViews/FileDialogs.h"
#include "VornTrevani/ShellViews/FileManagerRevealer.h"
#include "VornTrevani/ShellViews/MenuManager.h"
#include "VornTrevani/ShellViews/ShellWindows.h"
#include "VornTrevani/ShellViews/WelcomeWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QSessionManager>
#include <QTimer>

#include <iostream>

using namespace vorn;

namespace {

VORN_LOGGING_CATEGORY(lcApp, "App")

QStringList texts(const QList<QUrl>& urls)
{
    QStringList out;
    for (const QUrl& url : urls)
        out.append(url.toString(QUrl::FullyEncoded));
    return out;
}

bool anyWindowVisible()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->isWindow())
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vorn Trevani"));
    QApplication::setOrganizationDomain(QStringLiteral("vorntrevani.com"));
    QApplication::setApplicationName(QStringLiteral("Vorn Trevani"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vorn Trevani"));
    QApplication::setApplicationVersion(QStringLiteral(VORN_TREVANI_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("vorn-trevani"));
    QApplication::setWindowIcon(applicationIcon());
    // The last window closing is decided by ShellWindows (welcome window back, or quit).
    QApplication::setQuitOnLastWindowClosed(false);

    // One running instance per user: a later launch hands over what it names.
    const QList<QUrl> launchURLs = IncomingLinks::urlsOfArguments(application.arguments().mid(1), QDir::currentPath());
    QString error;
    const std::optional<QString> socketPath = instanceSocketPath(&error);
    std::unique_ptr<InstanceServer> instanceServer;
    if (socketPath) {
        if (forwardToRunningInstance(*socketPath, texts(launchURLs), nullptr, 5000))
            return 0;
        instanceServer = std::make_unique<InstanceServer>(*socketPath);
        if (!instanceServer->listen(&error)) {
            // Another launch got there first.
            if (forwardToRunningInstance(*socketPath, texts(launchURLs), nullptr, 5000))
                return 0;
            qCWarning(lcApp).noquote() << "Later launches cannot reach this one:" << error;
            instanceServer.reset();
        }
    } else {
        qCWarning(lcApp).noquote() << "Later launches cannot reach this one:" << error;
    }

    DialogAlertPresenter alerts;
    FileManagerRevealer revealer;
    RecentDocuments recentDocuments;
    FileDialogSaveLocations saveLocations;

    DocumentServices documentServices;
    documentServices.alertPresenter = &alerts;
    documentServices.captureMessage = [](const QString& message) { qCInfo(lcApp).noquote() << message; };
    documentServices.beep = [] { QApplication::beep(); };
    documentServices.revealFile = [&revealer](const QString& path) { revealer.selectFile(path); };
    documentServices.makeFrameController = DataFrameController::maker();

    AppControllerServices controllerServices;
    controllerServices.documentServices = documentServices;
    controllerServices.documentFeatures = [] { return applicationDocumentFeatures(); };
    controllerServices.recentDocuments = &recentDocuments;
    controllerServices.saveLocationChooser = &saveLocations;
    AppController appController(std::move(controllerServices));

    const auto openURL = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    WindowManager::Windows registered;
    auto welcome = std::make_unique<WelcomeWindowController>(WelcomeWindowController::Services{
        &appController, &revealer, [](QWidget* parent) { return chooseFilesToOpen(parent); }, openURL});
    WelcomeWindowController* welcomeWindow = welcome.get();
    registered.welcome = std::move(welcome);
    WindowManager windowManager(std::move(registered));

    AppDelegate delegate({&appController, &windowManager, {}});
    bool quitting = false;
    const auto quit = [&] {
        if (quitting || !delegate.applicationShouldTerminate())
            return;
        quitting = true;
        delegate.applicationWillTerminate();
        QApplication::quit();
    };

    ShellWindows shellWindows({&appController, &windowManager, nullptr, [&](bool quitNow) {
                                   if (quitting)
                                       return;
                                   if (quitNow)
                                       quit();
                                   else
                                       delegate.showLaunchWindow();
                               }});
    FileMenuCommands fileCommands(appController, windowManager);
    MenuManager menus({&appController, &windowManager, &fileCommands,
        [&shellWindows](QWidget* window) { return shellWindows.documentOfWindow(window); },
        [&shellWindows](QWidget* window) { return shellWindows.undoManagerOfWindow(window); }, quit,
        [](QWidget* parent) { return chooseFilesToOpen(parent); }, openURL, [] { QApplication::beep(); }});
    shellWindows.setMenuManager(&menus);
    appController.setWindows(&shellWindows);
    welcomeWindow->window()->installMenuBar(menus.makeStandardMenuBar(welcomeWindow->window()));
    QObject::connect(welcomeWindow, &WelcomeWindowController::windowClosed, &shellWindows, &ShellWindows::otherWindowClosed);

    IncomingLinks links({&appController, nullptr, &revealer, {}, {}});
    if (instanceServer)
        QObject::connect(instanceServer.get(), &InstanceServer::messageReceived, &appController, [&](const QStringList& urls) {
            if (urls.isEmpty()) {
                const bool visible = anyWindowVisible();
                delegate.applicationShouldHandleReopen(visible);
                if (QWidget* active = QApplication::activeWindow())
                    active->raise();
                return;
            }
            QList<QUrl> received;
            for (const QString& url : urls)
                received.append(QUrl(url, QUrl::StrictMode));
            links.openURLs(received);
        });

    // The session ends (logout): projects with a file keep their changes.
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &appController, [&appController](QSessionManager&) {
        for (Document* document : appController.documents())
            if (document->isEdited() && !document->fileName().isEmpty())
                document->save();
    });
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &appController, [&] {
        if (!quitting) {
            quitting = true;
            delegate.applicationWillTerminate();
        }
    });

    // What the launch names opens first: the launch window only shows when
    // nothing was opened.
    QTimer::singleShot(0, &appController, [&] {
        links.openURLs(launchURLs);
        delegate.applicationDidFinishLaunching();
    });
    return QApplication::exec();
}
