#include "MenuBar.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/DocumentActions/FrameCommands.h"
#include "VornTrevani/FrameView/FooterText.h"
#include "VornTrevani/FrameViewViews/DataFrameTable.h"
#include "VornTrevani/Platform/BuildEnvironment.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/Shell/FrameMenuCommands.h"
#include "VornTrevani/Shell/ProductLinks.h"
#include "VornTrevani/Shell/ViewMenuCommands.h"
#include "VornTrevani/Shell/WindowManager.h"
#include "VornTrevani/ShellViews/BringToFront.h"
#include "VornTrevani/ShellViews/MenuManager.h"
#include "VornTrevani/WindowViews/RenameFramePrompt.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QUrl>

#include <map>
#include <memory>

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

void ValidatedMenu::addRefresh(std::function<void()> refresh)
{
    m_refreshes.push_back(std::move(refresh));
}

void ValidatedMenu::validate()
{
    for (const auto& refresh : m_refreshes)
        refresh();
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
    // Settings… takes the platform's Preferences key where it is Ctrl+, (else Ctrl+,).
    const QKeySequence ctrlComma(Qt::CTRL | Qt::Key_Comma);
    const QKeySequence settingsKey = QKeySequence::keyBindings(QKeySequence::Preferences).contains(ctrlComma)
        ? QKeySequence(QKeySequence::Preferences)
        : ctrlComma;
    const QString settingsTitle = QCoreApplication::translate("MenuBar", "Settings\u2026");
    QAction* settings = services.showSettings
        ? menu.addCommand(settingsTitle, settingsKey, [services] { services.showSettings(); })
        : menu.addLaterCommand(settingsTitle);
    settings->setShortcut(settingsKey);
    settings->setObjectName(QStringLiteral("SettingsMenuItem"));
    menu.addSeparator();
    const QString accountsTitle = QCoreApplication::translate("MenuBar", "External Accounts...");
    QAction* accounts = services.showExternalAccounts
        ? menu.addCommand(accountsTitle, {}, [services] { services.showExternalAccounts(); })
        : menu.addLaterCommand(accountsTitle);
    accounts->setObjectName(QStringLiteral("ExternalAccountsMenuItem"));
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
        // Ctrl+Y as well: the redo key of many Linux and Windows programs.
        redo->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
        addRefresh([undo, redo, &dispatch, window] {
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

// The project shown in the bar's window; none in another window.
Document* documentOf(QWidget* window, const MenuServices& services)
{
    return window && services.documentOfWindow ? services.documentOfWindow(window) : nullptr;
}

// A command on the project of the bar's window, enabled by `enabled` for it
// (disabled without one). `act` answers false when it found nothing to act
// on: the alert sound plays.
QAction* addProjectCommand(ValidatedMenu& menu, const QString& title, const QKeySequence& keys, QWidget* menuWindow,
    const MenuServices& services, std::function<bool(Document&)> act, std::function<bool(const Document&)> enabled)
{
    QPointer<QWidget> window = menuWindow;
    return menu.addCommand(title, keys,
        [window, services, act = std::move(act)] {
            Document* document = documentOf(window, services);
            if ((!document || !act(*document)) && services.beep)
                services.beep();
        },
        [window, services, enabled = std::move(enabled)] {
            const Document* document = documentOf(window, services);
            return document && enabled(*document);
        });
}

bool hasTargets(const Document& document)
{
    return !frameMenuTargets(document).empty();
}

// The preview table of a frame that has the keyboard in the window: the
// responder of Insert Column.
DataFrameTable* focusedFrameTable(QWidget* window)
{
    QWidget* focus = QApplication::focusWidget();
    if (!window || !focus || focus->window() != window)
        return nullptr;
    // A page that was put away may keep the focus widget it had.
    if (!focus->isVisible())
        return nullptr;
    for (QWidget* widget = focus; widget && widget != window; widget = widget->parentWidget())
        if (auto* table = qobject_cast<DataFrameTable*>(widget))
            return table;
    return nullptr;
}

// Frame > Record Limit: the preview sizes the footer's menu offers, the
// target frames' limit checked.
void addRecordLimitMenu(ValidatedMenu& menu, QWidget* window, const MenuServices& services)
{
    auto* limits = new ValidatedMenu(QStringLiteral("Record Limit"), window, &menu);
    menu.addMenu(limits);
    menu.addRefresh([limits, window, services] {
        const Document* document = documentOf(window, services);
        limits->menuAction()->setEnabled(document && hasTargets(*document));
    });
    for (const RowLimitEntry& entry : rowLimitEntries(0, QLocale().name().toStdString())) {
        const int64_t limit = entry.limit;
        QAction* item = addProjectCommand(*limits, entry.title, {}, window, services,
            [limit](Document& document) { return setTargetsRecordLimit(document, limit); }, hasTargets);
        item->setCheckable(true);
        limits->addRefresh([item, limit, window, services] {
            const Document* document = documentOf(window, services);
            item->setChecked(document && everyTargetHasRecordLimit(*document, limit));
        });
    }
}

// The entries of the View and Frame menus whose targets exist, by title;
// the others are shown disabled (below).
using EntryBuilder = std::function<void(ValidatedMenu& menu, QWidget* window, const MenuServices& services)>;

const std::map<QString, EntryBuilder>& builtEntries()
{
    static const std::map<QString, EntryBuilder> entries{
        {QStringLiteral("Show Previous Tab"),
            [](ValidatedMenu& menu, QWidget* window, const MenuServices& services) {
                addProjectCommand(menu, QStringLiteral("Show Previous Tab"), {}, window, services, showPreviousTab,
                    [](const Document&) { return true; })
                    ->setShortcuts(QKeySequence::PreviousChild);
            }},
        {QStringLiteral("Show Next Tab"),
            [](ValidatedMenu& menu, QWidget* window, const MenuServices& services) {
                addProjectCommand(menu, QStringLiteral("Show Next Tab"), {}, window, services, showNextTab,
                    [](const Document&) { return true; })
                    ->setShortcuts(QKeySequence::NextChild);
            }},
        {QStringLiteral("Show Distributions"),
            [](ValidatedMenu& menu, QWidget* window, const MenuServices& services) {
                QAction* item = addProjectCommand(menu, QStringLiteral("Show Distributions"),
                    QKeySequence(QStringLiteral("Ctrl+Shift+1")), window, services, toggleFrameView, hasTargets);
                menu.addRefresh([item, window, services] {
                    const Document* document = documentOf(window, services);
                    item->setText(document && frameMenuShowsDataPreview(*document) ? QStringLiteral("Show Data Preview")
                                                                                  : QStringLiteral("Show Distributions"));
                });
            }},
        {QStringLiteral("Show SQL Editor"),
            [](ValidatedMenu& menu, QWidget* window, const MenuServices& services) {
                QAction* item = addProjectCommand(menu, QStringLiteral("Show SQL Editor"), QKeySequence(QStringLiteral("Ctrl+E")),
                    window, services, toggleFrameEditor,
                    [](const Document& document) { return editorToggleState(document).enabled; });
                menu.addRefresh([item, window, services] {
                    const Document* document = documentOf(window, services);
                    if (document && editorToggleState(*document).enabled)
                        item->setText(editorToggleState(*document).hides ? QStringLiteral("Hide SQL Editor")
                                                                         : QStringLiteral("Show SQL Editor"));
                });
            }},
        {QStringLiteral("Rename Frame..."),
            [](ValidatedMenu& menu, QWidget* window, const MenuServices& services) {
                // Command-Control-R of the other platform.
                addProjectCommand(menu, QStringLiteral("Rename Frame..."), QKeySequence(QStringLiteral("Ctrl+Meta+R")), window,
                    services,
                    [](Document& document) {
                        const std::optional<Uuid> frame = frameToRename(document);
                        return frame && promptRenameFrame(document, *frame);
                    },
                    [](const Document& document) { return frameToRename(document).has_value(); });
            }},
        {QStringLiteral("Create Checkpoint"),
            [](ValidatedMenu& menu, QWidget* window, const MenuServices& services) {
                addProjectCommand(menu, QStringLiteral("Create Checkpoint"), {}, window, services, createCheckpointForSelection,
                    canCreateCheckpoint)
                    ->setObjectName(QStringLiteral("FrameMenuCreateCheckpointMenuButton"));
            }},
        {QStringLiteral("Insert Column"),
            [](ValidatedMenu& menu, QWidget* menuWindow, const MenuServices& services) {
                QPointer<QWidget> window = menuWindow;
                menu.addCommand(QStringLiteral("Insert Column"), QKeySequence(QStringLiteral("Ctrl+I")),
                    [window, services] {
                        if (DataFrameTable* table = focusedFrameTable(window))
                            table->toggleInsertColumn();
                        else if (services.beep)
                            services.beep();
                    },
                    [window] { return focusedFrameTable(window) != nullptr; });
            }},
        {QStringLiteral("> Record Limit"), addRecordLimitMenu},
    };
    return entries;
}

// The menus of features that come later: their entries, shown disabled
// unless built above.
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

// Window: one item per open project window, in the order they opened, the
// bar's own window checked; choosing one brings it to the front.
void addWindowList(ValidatedMenu& menu, QWidget* window, const MenuServices& services)
{
    QAction* separator = menu.addSeparator();
    auto listed = std::make_shared<QList<QPointer<QAction>>>();
    // Made again each time the menu opens (not at every validation, which
    // runs before each key press).
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu, separator, listed, window, services] {
        for (const QPointer<QAction>& item : *listed)
            delete item.data();
        listed->clear();
        const QList<QWidget*> windows = services.documentWindows ? services.documentWindows() : QList<QWidget*>();
        separator->setVisible(!windows.isEmpty());
        for (QWidget* shown : windows) {
            const Document* document = documentOf(shown, services);
            QAction* item = menu.addAction(document ? document->displayName() : shown->windowTitle());
            item->setCheckable(true);
            item->setChecked(shown == window);
            QPointer<QWidget> target = shown;
            QObject::connect(item, &QAction::triggered, &menu, [target] {
                if (target)
                    bringToFront(*target);
            });
            listed->append(item);
        }
    });
    separator->setVisible(false);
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
            else if (const auto built = builtEntries().find(title); built != builtEntries().end())
                built->second(*menu, m_window, services);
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
    addWindowList(*windowMenu, window, services);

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
