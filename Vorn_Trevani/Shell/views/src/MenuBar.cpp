#include "MenuBar.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/DocumentActions/FrameCommands.h"
#include "VornTrevani/Platform/BuildEnvironment.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/Shell/ProductLinks.h"
#include "VornTrevani/Shell/WindowManager.h"
#include "VornTrevani/ShellViews/BringToFront.h"
#include "VornTrevani/ShellViews/MenuManager.h"

#include <QApplication>
#include <QMessageBox>
#include <QUrl>

namespace vorn {

// --- ValidatedMenu

ValidatedMenu::ValidatedMenu(const QString& title, QWidget* window, QWidget* parent)
    : QMenu(title, parent)
    , m_window(window)
{
    connect(this, &QMenu::aboutToShow, this, &ValidatedMenu::validate);
}

QAction* ValidatedMenu::addCommand(const QString& title, const QKeySequence& shortcut, std::function<void()> action,
    std::function<bool()> enabled)
{
    QAction* item = addAction(title);
    item->setShortcut(shortcut);
    // The bar's window decides: each window has its own bar with the same shortcuts.
    item->setShortcutContext(Qt::WindowShortcut);
    connect(item, &QAction::triggered, this, [action = std::move(action)] { action(); });
    m_rules.emplace_back(item, std::move(enabled));
    return item;
}

QAction* ValidatedMenu::addLaterCommand(const QString& title)
{
    QAction* item = addAction(title);
    item->setEnabled(false);
    m_rules.emplace_back(item, [] { return false; });
    return item;
}

void ValidatedMenu::validate()
{
    for (const auto& retitle : m_retitles)
        retitle();
    for (const auto& [item, enabled] : m_rules)
        if (item)
            item->setEnabled(!enabled || enabled());
}

// --- The menus

namespace {

QString appTitle(const char* prefix)
{
    return QString::fromUtf8(prefix) + MenuManager::displayName();
}

void openSlackInvite(const MenuServices& services)
{
    if (const std::optional<QUrl> url = slackInviteURL(BuildEnvironment()); url && services.openURL)
        services.openURL(*url);
}

void fillApplicationMenu(ValidatedMenu& menu, QWidget* window, const MenuServices& services)
{
    menu.addCommand(appTitle("About "), {}, [window] {
        QMessageBox::about(window, appTitle("About "),
            QStringLiteral("<b>%1</b><p>Version %2</p>")
                .arg(MenuManager::displayName(), QCoreApplication::applicationVersion().toHtmlEscaped()));
    });
    menu.addSeparator();
    menu.addLaterCommand(QStringLiteral("Settings\u2026"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+,")));
    menu.addSeparator();
    menu.addLaterCommand(QStringLiteral("External Accounts..."))->setObjectName(QStringLiteral("ExternalAccountsMenuItem"));
    menu.addSeparator();
    menu.addCommand(appTitle("Quit "), QKeySequence(QStringLiteral("Ctrl+Q")), [services] {
        if (services.quit)
            services.quit();
    });
}

class EditMenu final : public ValidatedMenu {
public:
    EditMenu(QWidget* window, const EditCommandDispatch& dispatch, QWidget* parent)
        : ValidatedMenu(QStringLiteral("Edit"), window, parent)
    {
        const auto command = [&](ValidatedMenu& menu, const QString& title, const QKeySequence& keys, EditCommand which) {
            return menu.addCommand(title, keys, [&dispatch, window, which] { dispatch.perform(which, window); },
                [&dispatch, window, which] { return dispatch.canPerform(which, window); });
        };
        QAction* undo = command(*this, QStringLiteral("Undo"), QKeySequence(QStringLiteral("Ctrl+Z")), EditCommand::undo);
        QAction* redo = command(*this, QStringLiteral("Redo"), QKeySequence(QStringLiteral("Ctrl+Shift+Z")), EditCommand::redo);
        m_retitles.push_back([undo, redo, &dispatch, window] {
            undo->setText(dispatch.title(EditCommand::undo, window));
            redo->setText(dispatch.title(EditCommand::redo, window));
        });
        addSeparator();
        command(*this, QStringLiteral("Cut"), QKeySequence(QStringLiteral("Ctrl+X")), EditCommand::cut);
        command(*this, QStringLiteral("Copy"), QKeySequence(QStringLiteral("Ctrl+C")), EditCommand::copy);
        command(*this, QStringLiteral("Paste"), QKeySequence(QStringLiteral("Ctrl+V")), EditCommand::paste);
        command(*this, QStringLiteral("Delete"), {}, EditCommand::delete_);
        command(*this, QStringLiteral("Select All"), QKeySequence(QStringLiteral("Ctrl+A")), EditCommand::selectAll);
        addSeparator();
        command(*this, QStringLiteral("Duplicate"), QKeySequence(QStringLiteral("Ctrl+D")), EditCommand::duplicate);
        addSeparator();
        auto* find = new ValidatedMenu(QStringLiteral("Find"), window, this);
        addMenu(find);
        command(*find, QStringLiteral("Find..."), QKeySequence(QStringLiteral("Ctrl+F")), EditCommand::find);
        command(*find, QStringLiteral("Find Next"), QKeySequence(QStringLiteral("Ctrl+G")), EditCommand::findNext);
        command(*find, QStringLiteral("Find Previous"), QKeySequence(QStringLiteral("Ctrl+Shift+G")), EditCommand::findPrevious);
        command(*find, QStringLiteral("Use Selection for Find"), {}, EditCommand::useSelectionForFind);
        find->addSeparator();
        // Shift-F without Ctrl, as the find banner's own key.
        command(*find, QStringLiteral("Hide Find Banner"), QKeySequence(QStringLiteral("Shift+F")), EditCommand::hideFindBanner);
        m_find = find;
    }
    void validateAll()
    {
        validate();
        m_find->validate();
    }

private:
    ValidatedMenu* m_find = nullptr;
};

void fillFileMenu(ValidatedMenu& menu, QWidget* window, const MenuServices& services)
{
    FileMenuCommands& commands = *services.fileCommands;
    AppController& controller = *services.appController;
    const auto keyWindow = [window, services] {
        return FileMenuCommands::KeyWindow{true, services.documentOfWindow ? services.documentOfWindow(window) : nullptr};
    };
    const auto when = [&commands, keyWindow](FileCommand command) {
        return [&commands, keyWindow, command] { return commands.isEnabled(command, keyWindow()); };
    };
    const auto onDocument = [&controller](const std::function<void(Document&)>& action) {
        return [&controller, action] {
            if (Document* document = controller.currentDocument())
                action(*document);
        };
    };

    auto* newMenu = new ValidatedMenu(QStringLiteral("New"), window, &menu);
    menu.addMenu(newMenu);
    newMenu->addCommand(QStringLiteral("New Project"), QKeySequence(QStringLiteral("Ctrl+Shift+N")), [&commands] { commands.newProject(); },
                when(FileCommand::newProject))
        ->setObjectName(QStringLiteral("FileMenuNewProjectMenuButton"));
    newMenu->addCommand(QStringLiteral("New Source"), QKeySequence(QStringLiteral("Ctrl+N")), [&commands] { commands.newSource(); },
                when(FileCommand::newSource))
        ->setObjectName(QStringLiteral("FileMenuNewSourceMenuButton"));
    QObject::connect(&menu, &QMenu::aboutToShow, newMenu, &ValidatedMenu::validate);

    menu.addCommand(QStringLiteral("Open..."), QKeySequence(QStringLiteral("Ctrl+O")), [window, services, &controller] {
        if (!services.chooseFilesToOpen)
            return;
        for (const QString& path : services.chooseFilesToOpen(window))
            controller.openDocument(path, true, [&controller](Document*, bool, std::optional<OpenFailure> failure) {
                if (failure)
                    controller.presentError(*failure);
            });
    });
    menu.addCommand(QStringLiteral("Open Quickly..."), QKeySequence(QStringLiteral("Ctrl+Shift+O")), [] {},
        when(FileCommand::showOpenQuicklyPanel));
    menu.addSeparator();
    menu.addCommand(QStringLiteral("Close Tab"), QKeySequence(QStringLiteral("Ctrl+W")), [&commands, keyWindow, window, services] {
        switch (commands.closeTab(keyWindow())) {
        case FileMenuCommands::CloseTabOutcome::beep:
            if (services.beep)
                services.beep();
            break;
        case FileMenuCommands::CloseTabOutcome::closedTab: break;
        case FileMenuCommands::CloseTabOutcome::closeWindow: window->close(); break;
        }
    });
    menu.addCommand(QStringLiteral("Close Project"), QKeySequence(QStringLiteral("Ctrl+Shift+W")), [window] { window->close(); },
        when(FileCommand::closeProject));
    menu.addCommand(QStringLiteral("Save"), QKeySequence(QStringLiteral("Ctrl+S")),
        onDocument([&controller](Document& d) { controller.saveDocument(d); }), when(FileCommand::saveDocument));
    menu.addCommand(QStringLiteral("Save As..."), QKeySequence(QStringLiteral("Ctrl+Shift+S")),
        onDocument([&controller](Document& d) { controller.saveDocumentAs(d); }), when(FileCommand::saveDocumentAs));
    menu.addCommand(QStringLiteral("Rename..."), {}, onDocument([&controller](Document& d) { controller.renameDocument(d); }),
        when(FileCommand::renameDocument));
    menu.addCommand(QStringLiteral("Move To..."), {}, onDocument([&controller](Document& d) { controller.moveDocument(d); }),
        when(FileCommand::moveDocument));
    menu.addCommand(QStringLiteral("Revert To"), {}, onDocument([&controller](Document& d) { controller.revertDocumentToSaved(d); }),
        when(FileCommand::revertDocumentToSaved));
    menu.addSeparator();
    menu.addCommand(QStringLiteral("Go to Column..."), QKeySequence(QStringLiteral("Ctrl+Shift+G")), [&commands] { commands.goToColumn(); },
            when(FileCommand::goToColumn))
        ->setObjectName(QStringLiteral("FileMenuGoToColumnMenuButton"));
    menu.addCommand(QStringLiteral("Jump to Row..."), QKeySequence(QStringLiteral("Ctrl+L")), [&commands] { commands.jumpToRow(); },
            when(FileCommand::jumpToRow))
        ->setObjectName(QStringLiteral("FileMenuJumpToRowMenuButton"));
    menu.addCommand(QStringLiteral("Lightning Filter\u2026"), QKeySequence(QStringLiteral("Alt+Shift+F")),
        [&commands] { commands.showLightningFilter(); }, when(FileCommand::showLightningFilter));
    menu.addSeparator();
    menu.addCommand(QStringLiteral("Import File..."), QKeySequence(QStringLiteral("Ctrl+Shift+I")), [&commands] { commands.importFile(); },
            when(FileCommand::importFile))
        ->setObjectName(QStringLiteral("FileMenuImportFileMenuButton"));
    menu.addCommand(QStringLiteral("Export..."), QKeySequence(QStringLiteral("Ctrl+Shift+E")),
            [&commands, services] {
                if (!commands.exportFile() && services.beep)
                    services.beep();
            },
            when(FileCommand::exportFile))
        ->setObjectName(QStringLiteral("FileMenuExportFileMenuButton"));
}

// Frame > Create Checkpoint, for the one selected frame of the window's project.
void addCreateCheckpoint(ValidatedMenu& menu, QWidget* menuWindow, const MenuServices& services)
{
    QPointer<QWidget> window = menuWindow;
    const auto documentOf = [services](QWidget* target) -> Document* {
        return target && services.documentOfWindow ? services.documentOfWindow(target) : nullptr;
    };
    menu.addCommand(QStringLiteral("Create Checkpoint"), {},
            [window, services, documentOf] {
                Document* document = documentOf(window);
                if ((!document || !createCheckpointForSelection(*document)) && services.beep)
                    services.beep();
            },
            [window, documentOf] {
                const Document* document = documentOf(window);
                return document && canCreateCheckpoint(*document);
            })
        ->setObjectName(QStringLiteral("FrameMenuCreateCheckpointMenuButton"));
}

// The menus of features that come later: their entries, shown disabled.
struct LaterMenu {
    const char* title;
    std::vector<const char*> entries; // "-" is a separator, "> Name" a disabled submenu
};

const std::vector<LaterMenu>& laterMenus()
{
    static const std::vector<LaterMenu> menus{
        {"View", {"Show Previous Tab", "Show Next Tab", "-", "Open in Tab", "Open in Canvas", "-", "Zoom In", "Zoom Out",
                     "> Zoom", "-", "Show Intelligence", "Stop Intelligence Task"}},
        {"Frame", {"Show Distributions", "-", "Show Filters", "Show SQL Editor", "Show Change History", "Show Dictionary", "-",
                      "Rename Frame...", "Create Checkpoint", "-", "Insert Column", "Sort...", "Group By...", "Union...",
                      "Join...", "> Drop Duplicates", "-", "> Record Limit"}},
        {"Column", {"Split..."}},
        {"Visualize", {"New Chart", "Profile..."}},
    };
    return menus;
}

} // namespace

// --- MenuBar

MenuBar::MenuBar(QWidget* window, bool onboarding, MenuManager& manager)
    : QMenuBar(window)
    , m_window(window)
{
    if (onboarding)
        buildOnboarding(manager);
    else
        buildStandard(manager);
}

ValidatedMenu* MenuBar::addValidatedMenu(const QString& title)
{
    auto* menu = new ValidatedMenu(title, m_window, this);
    addMenu(menu);
    m_menus.push_back(menu);
    return menu;
}

void MenuBar::buildStandard(MenuManager& manager)
{
    const MenuServices& services = manager.services();
    fillApplicationMenu(*addValidatedMenu(MenuManager::displayName()), m_window, services);
    fillFileMenu(*addValidatedMenu(QStringLiteral("File")), m_window, services);
    auto* edit = new EditMenu(m_window, manager.editDispatch(), this);
    addMenu(edit);
    m_menus.push_back(edit);
    for (const LaterMenu& later : laterMenus()) {
        ValidatedMenu* menu = addValidatedMenu(QString::fromUtf8(later.title));
        for (const char* entry : later.entries) {
            const QString title = QString::fromUtf8(entry);
            if (title == u"-")
                menu->addSeparator();
            else if (title == u"Create Checkpoint")
                addCreateCheckpoint(*menu, m_window, services);
            else if (title.startsWith(QStringLiteral("> ")))
                menu->addMenu(title.mid(2))->menuAction()->setEnabled(false);
            else
                menu->addLaterCommand(title);
        }
    }

    ValidatedMenu* windowMenu = addValidatedMenu(QStringLiteral("Window"));
    QWidget* window = m_window;
    windowMenu->addCommand(QStringLiteral("Minimize"), QKeySequence(QStringLiteral("Ctrl+M")), [window] { window->showMinimized(); },
        [window] { return bool(window->windowFlags() & Qt::WindowMinimizeButtonHint); });
    windowMenu->addCommand(QStringLiteral("Zoom"), {}, [window] { window->isMaximized() ? window->showNormal() : window->showMaximized(); },
        [window] { return window->minimumSize() != window->maximumSize(); });
    windowMenu->addSeparator();
    WindowManager* registry = services.windowManager;
    windowMenu->addCommand(QStringLiteral("Welcome to Vorn Trevani"), {}, [registry] { registry->showWindow(AppWindowKind::welcome, true); });
    windowMenu->addSeparator();
    windowMenu->addCommand(QStringLiteral("Bring All to Front"), {}, [window] {
        for (QWidget* other : QApplication::topLevelWidgets())
            if (other->isVisible() && other->isWindow() && other != window)
                bringToFront(*other);
        bringToFront(*window);
    });

    ValidatedMenu* help = addValidatedMenu(QStringLiteral("Help"));
    help->addLaterCommand(MenuManager::displayName() + QStringLiteral(" Help"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+?")));
    help->addCommand(QStringLiteral("Join our Slack Community"), {}, [services] { openSlackInvite(services); });
}

void MenuBar::buildOnboarding(MenuManager& manager)
{
    fillApplicationMenu(*addValidatedMenu(MenuManager::displayName()), m_window, manager.services());
    ValidatedMenu* file = addValidatedMenu(QStringLiteral("File"));
    QWidget* window = m_window;
    file->addCommand(QStringLiteral("Close"), QKeySequence(QStringLiteral("Ctrl+W")), [window] { window->close(); });
    auto* edit = new EditMenu(m_window, manager.editDispatch(), this);
    addMenu(edit);
    m_menus.push_back(edit);
}

void MenuBar::validate()
{
    for (ValidatedMenu* menu : m_menus) {
        if (auto* edit = dynamic_cast<EditMenu*>(menu))
            edit->validateAll();
        else
            menu->validate();
        for (QAction* item : menu->actions())
            if (auto* submenu = qobject_cast<ValidatedMenu*>(item->menu()))
                submenu->validate();
    }
}

// --- MenuManager

MenuManager::MenuManager(MenuServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_editDispatch(m_services.undoManagerOfWindow)
{
    qApp->installEventFilter(this);
}

MenuManager::~MenuManager()
{
    qApp->removeEventFilter(this);
}

QMenuBar* MenuManager::makeStandardMenuBar(QWidget* window)
{
    auto* bar = new MenuBar(window, false, *this);
    m_bars.append(bar);
    bar->validate();
    return bar;
}

QMenuBar* MenuManager::makeOnboardingMenuBar(QWidget* window)
{
    auto* bar = new MenuBar(window, true, *this);
    m_bars.append(bar);
    bar->validate();
    return bar;
}

void MenuManager::updateMenus()
{
    m_bars.removeAll(nullptr);
    for (const QPointer<MenuBar>& bar : m_bars)
        bar->validate();
}

bool MenuManager::eventFilter(QObject* watched, QEvent* event)
{
    // Before a key press can trigger a shortcut, the items of the bar of the
    // window it goes to are brought up to date.
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType()) {
        QWidget* window = static_cast<QWidget*>(watched)->window();
        for (const QPointer<MenuBar>& bar : m_bars)
            if (bar && bar->ownerWindow() == window)
                bar->validate();
    }
    return QObject::eventFilter(watched, event);
}

QString MenuManager::displayName()
{
    const QString name = QGuiApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("App") : name;
}

} // namespace vorn
