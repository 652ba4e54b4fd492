#pragma once
// The window of one project document: builds the window (its content is the
// DocumentViewController: sidebar, body with the tab bar and pages, inspector),
// places it centred on the screen the user was working on, tells the
// document's layout manager where the keyboard focus is, answers which undo
// manager the Edit menu works on, closes the welcome window once it has
// become active, and lets the owner forget the document's auxiliary windows
// when it closes.
//
// One controller per document window, made by the document controller (the
// application shell), which installs its menu bar with installMenuBar() and
// shows the window with showWindow(). The controller owns the window; the
// document points back at the controller weakly, as its DocumentWindow
// (Document::window).
//
// The window is titled with the project's name (Document::displayName) and
// marks unsaved changes (the "*" of Qt's modified mark), so that windows can
// be told apart and work that is not on disk shows. It opens 1400 × 900
// (toolbar included), or smaller where the screen's visible area, less the
// window manager's frame, has less room; the user may make it smaller, down
// to what its layout needs but never more than 1024 × 640, so that a small
// laptop screen holds the whole window, footer included. A window that would
// open exactly over another document window is cascaded down and right.
//
// Window tab groups have no meaning on this platform: showingProjectTabs is
// always false.
//
// Main thread only.

#include "VornTrevani/Document/DocumentWindow.h"

#include <VornCore/Foundation/Uuid.h>

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <memory>

class QMainWindow;
class QMenuBar;
class QScreen;
class QWidget;

namespace vorn {

class Document;
class DocumentViewController;
class DocumentWindowHost;
class ObservableUndoManager;
class Toolbar;

class DocumentWindowController : public DocumentWindow {
    Q_OBJECT
    Q_PROPERTY(bool showingProjectTabs READ showingProjectTabs NOTIFY showingProjectTabsChanged)

public:
    static constexpr int contentWidth = 1400;
    static constexpr int contentHeight = 900;

    // Builds the whole window for `document` (kept alive by the caller for
    // the controller's life) and centres it; the window is not shown yet.
    // `host` may be null (nothing is asked of the application then).
    explicit DocumentWindowController(Document& document, DocumentWindowHost* host = nullptr,
                                      QObject* parent = nullptr);
    ~DocumentWindowController() override;

    DocumentWindowController(const DocumentWindowController&) = delete;
    DocumentWindowController& operator=(const DocumentWindowController&) = delete;

    [[nodiscard]] Document& document() const noexcept { return m_document; }
    // The window (owned by the controller).
    [[nodiscard]] QMainWindow* window() const noexcept;
    // DocumentWindow: the window.
    [[nodiscard]] QWidget* windowWidget() const override;
    [[nodiscard]] DocumentViewController* viewController() const noexcept { return m_viewController; }
    [[nodiscard]] Toolbar* toolbar() const noexcept { return m_toolbar; }

    // Shows the window; the first call also centres it again (cascaded off
    // the other document windows) and gives the keyboard focus to its content.
    void showWindow();
    // Centres the window on the visible area of the creation screen (else its
    // own screen, else the primary one); never left of that area, never with
    // its top above it.
    void centerOnCreationScreen();

    // Installs the application's menu bar into the window (the window owns it).
    void installMenuBar(QMenuBar* menuBar);

    // The undo manager of what the window shows: the chart's own for a
    // selected chart tab, else the own manager a page registered while it
    // shows (or while, left, it holds unsaved edits), else the document's.
    // Never null.
    [[nodiscard]] ObservableUndoManager* undoManagerForCurrentContent() const;

    [[nodiscard]] bool showingProjectTabs() const noexcept { return false; }

signals:
    void showingProjectTabsChanged();
    // The window closed (after the owner agreed through its host).
    void windowClosed();

private:
    class Window;
    friend class Window;

    [[nodiscard]] QScreen* placementScreen() const;
    void fitToCreationScreen();
    // What the layout needs, within the limits above.
    void updateMinimumSize();
    // Moves a window that stands exactly over another document window.
    void cascadeOffOtherWindows();
    void updateTitle();
    void windowBecameActive();
    // The window manager framed the window (its title bar and borders are
    // known now): a window placed before that is fitted and placed again,
    // so that its frame lies on the screen's available area.
    void frameBecameKnown();
    void focusDidChange(QWidget* now);
    bool windowShouldClose();
    void windowDidClose();

    Document& m_document;
    QPointer<Document> m_documentAlive;
    DocumentWindowHost* m_host = nullptr;
    std::unique_ptr<Window> m_window;
    DocumentViewController* m_viewController = nullptr; // owned by the window
    Toolbar* m_toolbar = nullptr;                       // owned by the window
    QPointer<QObject> m_firstResponder;
    QPointer<QScreen> m_creationScreen;
    QSize m_firstSize;
    bool m_hasPlacedWindow = false;
    // Placed without knowing its frame, and not fitted to it since.
    bool m_placedWithoutFrame = false;
    bool m_hasClosedWelcome = false;
};

} // namespace vorn
