#pragma once
// The document windows as the shell sees them: it makes one
// DocumentWindowController per project (with the standard menu bar), shows
// and closes it for the document controller, answers what the window asks of
// the application (DocumentWindowHost: may I close, close the welcome window,
// forget the auxiliary windows, update the menus, files dropped on a page),
// and tells the document controller which project is current as the active
// window changes (menus, panels and dialogs over a window leave its project
// current).
//
// When the last window has closed, the application does what a desktop
// application does here: after a project window, the welcome window comes
// back; after the welcome window, the application quits.
//
// Main thread only. Owned by main(); owns the window controllers.

#include "VornTrevani/Shell/DocumentWindows.h"
#include "VornTrevani/Window/DocumentWindowHost.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <set>
#include <vector>

class QWidget;
class QWindow;

namespace vorn {

class AppController;
class DocumentWindowController;
class MenuManager;
class ObservableUndoManager;
class WindowManager;

class ShellWindows final : public QObject, public DocumentWindows, public DocumentWindowHost {
    Q_OBJECT

public:
    struct Services {
        AppController* appController = nullptr;
        WindowManager* windowManager = nullptr;
        MenuManager* menuManager = nullptr;
        // When no window is left: after a project window (false), or after
        // another window (true, the application should end).
        std::function<void(bool quit)> noWindowLeft;
        // Each new window, before it shows: the features that present sheets
        // on every window register them here.
        std::function<void(DocumentWindowController& window)> windowMade;
    };

    explicit ShellWindows(Services services, QObject* parent = nullptr);
    ~ShellWindows() override;

    void setMenuManager(MenuManager* menuManager) { m_services.menuManager = menuManager; }

    // DocumentWindows
    void makeWindowControllers(Document& document) override;
    void showWindows(Document& document) override;
    void closeWindows(Document& document) override;
    [[nodiscard]] bool hasWindow(const Document& document) const override;

    // DocumentWindowHost
    void closeWelcomeWindow() override;
    void removeWindows(const Uuid& documentId) override;
    void updateMenus() override;
    bool windowShouldClose(Document& document) override;
    void addLocalFileSources(Document& document, const QStringList& paths) override;

    // The project shown by a window; none for another window.
    [[nodiscard]] Document* documentOfWindow(QWidget* window) const;
    [[nodiscard]] ObservableUndoManager* undoManagerOfWindow(QWidget* window) const;
    [[nodiscard]] DocumentWindowController* windowController(const Document& document) const;
    // The project windows, in the order their projects opened.
    [[nodiscard]] QList<QWidget*> documentWindows() const;

    // A window other than a project window closed (the welcome window):
    // checks, once the close is done, whether any window is left. None left
    // after the user closed it, the application ends; after
    // closeWelcomeWindow(), the welcome window comes back.
    void otherWindowClosed();
    // A window of the application's own (the settings window) closed: when
    // no window is left, the welcome window comes back, as after a project.
    void auxiliaryWindowClosed();

private:
    void focusWindowChanged(QWindow* window);
    void checkForWindowsLeft(bool afterDocumentWindow);

    Services m_services;
    std::map<const Document*, DocumentWindowController*> m_controllers;
    // Closed windows' controllers, deleted later: still here when this goes
    // (before the event loop deleted them), they go with it, as they hold
    // this as their host.
    std::vector<QPointer<DocumentWindowController>> m_retired;
    // Projects whose window is closing on the document controller's word.
    std::set<const Document*> m_closing;
    const Document* m_askingToClose = nullptr;
    // Inside closeWelcomeWindow(): the welcome window closes for a project's.
    bool m_closingWelcome = false;
};

} // namespace vorn
