#pragma once
// The menu bars. Every window gets its own bar (there is no menu bar shared
// by the application on this platform): document windows and the welcome
// window the standard bar — application, File, Edit, View, Frame, Column,
// Visualize, Window, Help — and the onboarding window the reduced bar —
// application, File (Close only), Edit. Commands are shown with Ctrl where
// the other platform writes Cmd.
//
// Each item is enabled by its rule when its menu opens and again just before
// a key press could trigger its shortcut, so a disabled command never runs;
// the rules read the project of the bar's own window, which stays the
// current project while a menu, panel or dialog is open over it. Entries
// whose targets come with later features are shown disabled. The Window
// menu lists the open project windows.
//
// Shortcuts follow this platform where the other one has its own keys:
// Redo also answers Ctrl+Y, Show Previous and Next Tab take the standard keys
// of the previous and next child (Ctrl+Shift+Tab, Ctrl+Tab), and a key the
// other platform writes with Command and Control takes Ctrl and Alt (Rename
// Frame Ctrl+Alt+R, Show Sidebar Ctrl+Alt+S): the Super key belongs to the
// desktop here. Every title and entry shows an accelerator letter (Alt+C
// opens Column); the bar titles name theirs, the entries are given the
// first free letter of their words.
//
// Main thread only. Owned by main(); the bars it makes belong to their windows.

#include "VornTrevani/Shell/FileMenuCommands.h"
#include "VornTrevani/ShellViews/EditCommandDispatch.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QMenuBar;
class QUrl;
class QWidget;

namespace vorn {

class AppController;
class Document;
class MenuBar;
class WindowManager;

struct MenuServices {
    AppController* appController = nullptr;   // not owned
    WindowManager* windowManager = nullptr;    // not owned
    FileMenuCommands* fileCommands = nullptr;  // not owned
    // The project shown in a window; none for other windows.
    std::function<Document*(QWidget* window)> documentOfWindow;
    // The project windows, in the order they opened (the Window menu lists them).
    std::function<QList<QWidget*>()> documentWindows;
    // The undo manager of what a window shows (Edit > Undo).
    EditCommandDispatch::UndoManagerOfWindow undoManagerOfWindow;
    // Quits, after the quit check.
    std::function<void()> quit;
    std::function<QStringList(QWidget* parent)> chooseFilesToOpen;
    std::function<void(const QUrl& url)> openURL;
    // The user's alert sound.
    std::function<void()> beep;
    // The settings window (Settings…), and its External Accounts pane
    // (External Accounts...); their items are disabled while empty.
    std::function<void()> showSettings;
    std::function<void()> showExternalAccounts;
    // The assistant panel: "Show Intelligence" shows it or dismisses it,
    // "Stop Intelligence Task" stops its run while one is active. Empty:
    // the entries are disabled.
    std::function<void()> toggleIntelligence;
    std::function<void()> stopIntelligenceTask;
    std::function<bool()> intelligenceRunIsActive;
};

class MenuManager : public QObject {
    Q_OBJECT

public:
    explicit MenuManager(MenuServices services, QObject* parent = nullptr);
    ~MenuManager() override;

    // A new bar for `window` (which takes it).
    [[nodiscard]] QMenuBar* makeStandardMenuBar(QWidget* window);
    [[nodiscard]] QMenuBar* makeOnboardingMenuBar(QWidget* window);

    // Validates every bar's items now.
    void updateMenus();

    [[nodiscard]] const MenuServices& services() const noexcept { return m_services; }
    [[nodiscard]] const EditCommandDispatch& editDispatch() const noexcept { return m_editDispatch; }

    // The application's name in menu titles ("About …", "Quit …").
    [[nodiscard]] static QString displayName();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MenuServices m_services;
    EditCommandDispatch m_editDispatch;
    QList<QPointer<MenuBar>> m_bars;
};

} // namespace vorn
