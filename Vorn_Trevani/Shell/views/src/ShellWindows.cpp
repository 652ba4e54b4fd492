#include "VornTrevani/ShellViews/ShellWindows.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/DocumentActions/LocalFileSources.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/Shell/WindowManager.h"
#include "VornTrevani/ShellViews/BringToFront.h"
#include "VornTrevani/ShellViews/MenuManager.h"
#include "VornTrevani/WindowViews/DocumentWindowController.h"

#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QTimer>
#include <QWindow>

namespace vorn {

ShellWindows::ShellWindows(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &ShellWindows::focusWindowChanged);
}

ShellWindows::~ShellWindows()
{
    for (const auto& [document, controller] : m_controllers)
        delete controller;
    for (const QPointer<DocumentWindowController>& controller : m_retired)
        delete controller.data();
}

void ShellWindows::makeWindowControllers(Document& document)
{
    if (m_controllers.count(&document))
        return;
    auto* controller = new DocumentWindowController(document, this);
    m_controllers[&document] = controller;
    if (m_services.windowMade)
        m_services.windowMade(*controller);
    if (m_services.menuManager) {
        controller->installMenuBar(m_services.menuManager->makeStandardMenuBar(controller->window()));
        // The bar adds to the window's minimum size: settle it before the
        // window exists on screen, rather than resizing it as it appears.
        controller->window()->layout()->activate();
    }
}

void ShellWindows::showWindows(Document& document)
{
    DocumentWindowController* controller = windowController(document);
    if (!controller)
        return;
    controller->showWindow();
    bringToFront(*controller->window());
    m_services.appController->setCurrentDocument(&document);
}

void ShellWindows::closeWindows(Document& document)
{
    const auto it = m_controllers.find(&document);
    if (it == m_controllers.end())
        return;
    DocumentWindowController* controller = it->second;
    m_controllers.erase(it);
    m_closing.insert(&document);
    // Inside the window's own close request the window closes by itself.
    if (m_askingToClose != &document)
        controller->window()->close();
    m_closing.erase(&document);
    controller->deleteLater();
    std::erase_if(m_retired, [](const QPointer<DocumentWindowController>& gone) { return gone.isNull(); });
    m_retired.emplace_back(controller);
    QTimer::singleShot(0, this, [this] { checkForWindowsLeft(true); });
}

bool ShellWindows::hasWindow(const Document& document) const
{
    return m_controllers.count(&document) != 0;
}

void ShellWindows::closeWelcomeWindow()
{
    m_closingWelcome = true;
    m_services.windowManager->closeWindow(AppWindowKind::welcome);
    m_closingWelcome = false;
}

void ShellWindows::removeWindows(const Uuid& documentId)
{
    m_services.windowManager->removeWindows(documentId);
}

void ShellWindows::updateMenus()
{
    if (m_services.menuManager)
        m_services.menuManager->updateMenus();
}

bool ShellWindows::windowShouldClose(Document& document)
{
    if (m_closing.count(&document))
        return true;
    m_askingToClose = &document;
    const bool closes = m_services.appController->closeDocument(document);
    m_askingToClose = nullptr;
    return closes;
}

void ShellWindows::addLocalFileSources(Document& document, const QStringList& paths)
{
    vorn::addLocalFileSources(document, paths);
}

Document* ShellWindows::documentOfWindow(QWidget* window) const
{
    for (const auto& [document, controller] : m_controllers)
        if (controller->window() == window)
            return const_cast<Document*>(document);
    return nullptr;
}

ObservableUndoManager* ShellWindows::undoManagerOfWindow(QWidget* window) const
{
    for (const auto& [document, controller] : m_controllers)
        if (controller->window() == window)
            return controller->undoManagerForCurrentContent();
    return nullptr;
}

DocumentWindowController* ShellWindows::windowController(const Document& document) const
{
    const auto it = m_controllers.find(&document);
    return it == m_controllers.end() ? nullptr : it->second;
}

QList<QWidget*> ShellWindows::documentWindows() const
{
    QList<QWidget*> windows;
    for (const Document* document : m_services.appController->documents())
        if (const DocumentWindowController* controller = windowController(*document))
            windows.append(controller->window());
    return windows;
}

void ShellWindows::otherWindowClosed()
{
    // The welcome window put away for a project window is no user's quit:
    // should that window have closed meanwhile, the welcome window comes back.
    const bool forAProjectWindow = m_closingWelcome;
    QTimer::singleShot(0, this, [this, forAProjectWindow] { checkForWindowsLeft(forAProjectWindow); });
}

void ShellWindows::auxiliaryWindowClosed()
{
    QTimer::singleShot(0, this, [this] { checkForWindowsLeft(true); });
}

void ShellWindows::focusWindowChanged(QWindow* window)
{
    if (!window)
        return; // the application went to the background: the current project stays
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == window) {
            // A menu, panel or dialog over a window works for that window:
            // its project stays current (the menu validates for it).
            if (widget->windowType() != Qt::Window)
                return;
            m_services.appController->setCurrentDocument(documentOfWindow(widget));
            updateMenus();
            return;
        }
}

void ShellWindows::checkForWindowsLeft(bool afterDocumentWindow)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        // A widget shown in a graphics scene (a canvas card's frame view)
        // has no parent widget but is no window of its own.
        if (widget->isVisible() && widget->isWindow() && !widget->windowFlags().testFlag(Qt::Popup)
            && widget->windowType() != Qt::ToolTip && !widget->graphicsProxyWidget())
            return;
    if (m_services.noWindowLeft)
        m_services.noWindowLeft(!afterDocumentWindow);
}

} // namespace vorn
