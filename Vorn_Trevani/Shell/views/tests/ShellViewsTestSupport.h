#pragma once
// The shell's windows over real documents and document windows, with
// recorded dialogs, and a place for the pictures the tests take.

#include "ShellTestSupport.h"

#include "VornTrevani/ChangeHistory/ChangeHistoryMenuEntries.h"
#include "VornTrevani/ControlsViews/MenuAccelerators.h"
#include "VornTrevani/Dictionary/DictionaryMenuEntries.h"
#include "VornTrevani/Pages/PageMenuEntries.h"
#include "VornTrevani/PagesViews/DocumentPageRegistry.h"
#include "VornTrevani/Profile/ProfileMenuEntries.h"
#include "VornTrevani/Shell/FileMenuCommands.h"
#include "VornTrevani/Shell/WindowManager.h"
#include "VornTrevani/ShellViews/MenuManager.h"
#include "VornTrevani/ShellViews/ShellWindows.h"
#include "VornTrevani/ShellViews/WelcomeWindow.h"
#include "VornTrevani/TestSupport/TestSupport.h"
#include "VornTrevani/WindowViews/FramePageRegistration.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace vorn::test {

// Saves a picture of `widget` under screenshots/ of the build folder, for a
// person to look at.
inline void savePicture(QWidget& widget, const QString& name)
{
    const QString folder = QStringLiteral(VORN_SCREENSHOTS);
    QDir().mkpath(folder);
    EXPECT_TRUE(widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

// The menu titled `title` of a bar, and the item titled `title` of a menu
// or one of its submenus, as a person reads them (without the accelerator
// letter's mark); none when there is none.
inline QMenu* menuOf(QMenuBar& bar, const QString& title)
{
    for (QAction* action : bar.actions())
        if (withoutAcceleratorLetter(action->text()) == title)
            return action->menu();
    return nullptr;
}

inline QAction* item(QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions()) {
        if (withoutAcceleratorLetter(action->text()) == title)
            return action;
        if (action->menu())
            if (QAction* inner = item(*action->menu(), title))
                return inner;
    }
    return nullptr;
}

// The shell's real windows and menus over the controller of ShellTest: the
// welcome window in the registry, the document windows, the menu bars.
class ShellViewsTest : public ShellTest {
protected:
    explicit ShellViewsTest(bool computesFrames = false)
        : ShellTest(computesFrames)
    {
        // A frame's tab shows its table, as in the application, and the
        // menus hold the entries the pages register there.
        registerFramePage(DocumentPageRegistry::application());
        PageMenuRegistry& pageMenus = PageMenuRegistry::application();
        registerChangeHistoryMenuEntries(pageMenus);
        registerDictionaryMenuEntries(pageMenus);
        registerProfileMenuEntries(pageMenus);
        WindowManager::Windows registered;
        auto welcome = std::make_unique<WelcomeWindowController>(WelcomeWindowController::Services{
            controller.get(), &revealer, [this](QWidget*) { return filesToOpen; },
            [this](const QUrl& url) { openedURLs.append(url); },
            [](const QUrl& url, const QString& campaign) {
                QUrl tagged = url;
                tagged.setQuery(QStringLiteral("campaign=") + campaign);
                return tagged;
            }});
        welcomeController = welcome.get();
        registered.welcome = std::move(welcome);
        windowManager = std::make_unique<WindowManager>(std::move(registered));
        FileMenuTargets targets;
        targets.showJumpToRow = [this](Document&, DataFrame&) { ++jumpToRowPanels; };
        fileCommands = std::make_unique<FileMenuCommands>(*controller, *windowManager, targets);
        shellWindows = std::make_unique<ShellWindows>(ShellWindows::Services{controller.get(), windowManager.get(), nullptr, {}});
        menus = std::make_unique<MenuManager>(MenuServices{controller.get(), windowManager.get(), fileCommands.get(),
            [this](QWidget* window) { return shellWindows->documentOfWindow(window); },
            [this] { return shellWindows->documentWindows(); },
            [this](QWidget* window) { return shellWindows->undoManagerOfWindow(window); }, [this] { ++quits; },
            [this](QWidget*) { return filesToOpen; }, [this](const QUrl& url) { openedURLs.append(url); },
            [this] { ++beeps; }});
        shellWindows->setMenuManager(menus.get());
        controller->setWindows(shellWindows.get());
        welcomeController->window()->installMenuBar(menus->makeStandardMenuBar(welcomeController->window()));
    }
    ~ShellViewsTest() override
    {
        controller->closeAllDocuments();
        drainEvents();
    }

    RecordingRevealer revealer;
    WelcomeWindowController* welcomeController = nullptr;
    std::unique_ptr<WindowManager> windowManager;
    std::unique_ptr<FileMenuCommands> fileCommands;
    std::unique_ptr<ShellWindows> shellWindows;
    std::unique_ptr<MenuManager> menus;
    QStringList filesToOpen;
    QList<QUrl> openedURLs;
    int quits = 0;
    int jumpToRowPanels = 0;
    int beeps = 0;
};

} // namespace vorn::test
