/*
 * Chooses the window shown at launch or reopen, and decides whether the application may quit.
 * Quitting first asks the documents and the controller, and only the later terminate call closes
 * documents. A session end that may not ask saves edited documents in place instead.
 */
#include "VornTrevani/Shell/AppDelegate.h"

#include "ShellLogging.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/Shell/WindowManager.h"

namespace vorn {

AppDelegate::AppDelegate(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
}

void AppDelegate::applicationDidFinishLaunching()
{
    showLaunchWindow();
}

void AppDelegate::showLaunchWindow()
{
    WindowManager& windows = *m_services.windowManager;
    // True when sign-in can be checked and an onboarding window exists; whether the user is signed
    // in is tested on the next line.
    const bool signInRequired = m_services.isUserSignedIn && windows.window(AppWindowKind::onboarding);
    if (signInRequired && !m_services.isUserSignedIn()) {
        windows.showWindow(AppWindowKind::onboarding, true);
        return;
    }
    if (!m_services.appController->documents().empty())
        return;
    windows.showWindow(AppWindowKind::welcome, true);
}

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows)
{
    if (!hasVisibleWindows)
        showLaunchWindow();
    return true;
}

bool AppDelegate::applicationShouldTerminate()
{
    AppController& controller = *m_services.appController;
    // The first refusal cancels quitting, so later documents are not asked and the controller's
    // own review does not start.
    for (Document* document : controller.documents())
        if (document->pageHasUnsavedEdits() && !document->confirmDiscardUnsavedChanges())
            return false;
    return controller.reviewUnsavedDocuments();
}

bool AppDelegate::applicationShouldEndSession(bool mayAsk)
{
    if (mayAsk)
        return applicationShouldTerminate();
    m_services.appController->saveEditedDocumentsInPlace();
    return true;
}

void AppDelegate::applicationWillTerminate()
{
    m_services.appController->closeAllDocuments();
    qCInfo(lcShell) << "App is terminating";
}

} // namespace vorn
