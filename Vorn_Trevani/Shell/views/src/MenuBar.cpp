/*
 * Builds a window's menu bar from ValidatedMenu objects and keeps its entries' enabled states,
 * check marks and titles in step with the window's project. Entries are closures over the window
 * and a copy of MenuServices, so the project is looked up again each time an entry is checked or
 * chosen. MenuBar builds either the full bar, partly driven by a table of titles matched against a
 * map of builders, or a short one for onboarding. MenuManager makes the bars and holds guarded
 * pointers to them. It refreshes them on request and, through an application-wide event filter,
 * before a key press is matched to a shortcut.
 */
#include "MenuBar.h"

#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/ControlsViews/KeyboardHelp.h"
#include "VornTrevani/ControlsViews/MenuAccelerators.h"
#include "VornTrevani/ControlsViews/StandardKeys.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/DistributionsViews/DataFrameDistributions.h"
#include "VornTrevani/DocumentActions/FrameCommands.h"
#include "VornTrevani/FrameView/FooterText.h"
#include "VornTrevani/FrameViewViews/DataFrameTable.h"
#include "VornTrevani/Pages/PageMenuEntries.h"
#include "VornTrevani/Platform/BuildEnvironment.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/Shell/FrameMenuCommands.h"
#include "VornTrevani/Shell/ProductLinks.h"
#include "VornTrevani/Shell/ViewMenuCommands.h"
#include "VornTrevani/Shell/WindowManager.h"
#include "VornTrevani/Window/ToolbarActions.h"
#include "VornTrevani/Window/ToolbarItems.h"
#include "VornTrevani/ShellViews/BringToFront.h"
#include "VornTrevani/ShellViews/MenuManager.h"
#include "VornTrevani/Window/ToolbarActions.h"
#include "VornTrevani/Window/ToolbarItems.h"
#include "VornTrevani/WindowViews/RenameFramePrompt.h"

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Analyses/DistributionReader.h>

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>

#include <map>
#include <memory>

namespace vorn {

// --- The menus

namespace {

// Turns one fixed combination into the list that the add functions expect: keys(Qt::CTRL |
// Qt::Key_D) gives a list holding just Ctrl+D. Entries whose key should follow the desktop go
// through standardKeys instead.
QList<QKeySequence> keys(QKeyCombination combination)
{
    return {QKeySequence(combination)};
}

// Works only when the build supplies an invitation and the host supplied openURL; otherwise it
// returns without a sound. The Help entry that calls it is enabled by the same slackInviteURL
// test.
void openSlackInvite(const MenuServices& services)
{
    if (const std::optional<QUrl> url = slackInviteURL(BuildEnvironment()); url && services.openURL)
        services.openURL(*url);
}

// Shared by the full and the onboarding bar, so it relies on nothing but optional handlers and
// needs no project.
void fillApplicationMenu(ValidatedMenu& menu, QWidget* window, const MenuServices& services)
{
    const QString about = MenuBar::tr("About %1").arg(MenuManager::displayName());
    menu.addCommand(about, {}, [window, about] {
        // The box shows rich text, so the name and the version are escaped before they go between
        // the tags. The two-argument arg() fills both places in one pass, so a "%2" inside the
        // application's name would stay as it is instead of being replaced by the version.
        QMessageBox::about(window, about,
            QStringLiteral("<b>%1</b><p>%2</p>")
                .arg(MenuManager::displayName().toHtmlEscaped(),
                    MenuBar::tr("Version %1").arg(QCoreApplication::applicationVersion().toHtmlEscaped())));
    });
    menu.addSeparator();
    const QString settingsTitle = MenuBar::tr("Settings\u2026");
    const QList<QKeySequence> settingsKeys = standardKeys(QKeySequence::Preferences, QKeySequence(Qt::CTRL | Qt::Key_Comma));
    // Whether the entry works is settled here, when the bar is built: without a showSettings
    // handler it becomes a later command, and a handler supplied afterwards would not wake it up.
    // Shortcut and object name are set below for both cases, so the entry can be found either way.
    QAction* settings = services.showSettings
        ? menu.addCommand(settingsTitle, {}, [services] { services.showSettings(); })
        : menu.addLaterCommand(settingsTitle);
    settings->setShortcuts(settingsKeys);
    settings->setObjectName(QStringLiteral("SettingsMenuItem"));
    menu.addSeparator();
    const QString accountsTitle = MenuBar::tr("External Accounts...");
    // Follows the same build-time choice as Settings, so the closure can call the handler without
    // testing it again.
    QAction* accounts = services.showExternalAccounts
        ? menu.addCommand(accountsTitle, {}, [services] { services.showExternalAccounts(); })
        : menu.addLaterCommand(accountsTitle);
    accounts->setObjectName(QStringLiteral("ExternalAccountsMenuItem"));
    menu.addSeparator();
    menu.addCommand(MenuBar::tr("Quit %1").arg(MenuManager::displayName()),
        standardKeys(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)), [services] {
        // Unlike Settings, Quit is added even without a handler, so the test has to be made when
        // the entry is chosen.
        if (services.quit)
            services.quit();
    });
}

// The Edit menu sends its commands through one EditCommandDispatch, together with the bar's
// window, and the dispatch decides what each command means there. The entries keep a reference to
// the dispatch, which therefore has to outlive the menu.
class EditMenu final : public ValidatedMenu {
public:
    EditMenu(QWidget* window, const EditCommandDispatch& dispatch, QWidget* parent)
        : ValidatedMenu(MenuBar::tr("&Edit"), window, parent)
    {
        // Ties a title and its keys to one EditCommand, with perform as the action and canPerform
        // as the enabled test. The menu is a parameter so that the Find submenu can use the same
        // helper. The outer lambda captures by reference and must stay inside the constructor; the
        // inner ones, which live on in the menu, copy window and which.
        const auto command = [&](ValidatedMenu& menu, const QString& title, const QList<QKeySequence>& keys, EditCommand which) {
            return menu.addCommand(title, keys, [&dispatch, window, which] { dispatch.perform(which, window); },
                [&dispatch, window, which] { return dispatch.canPerform(which, window); });
        };
        QAction* undo = command(*this, MenuBar::tr("Undo"), standardKeys(QKeySequence::Undo, QKeySequence(Qt::CTRL | Qt::Key_Z)), EditCommand::undo);
        // Ctrl+Shift+Z, and Ctrl+Y as well: the redo key of many Linux and
        // Windows programs, where the desktop does not bind it already.
        QAction* redo = command(*this, MenuBar::tr("Redo"),
            withKey(withKey(standardKeys(QKeySequence::Redo), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)),
                QKeySequence(Qt::CTRL | Qt::Key_Y)),
            EditCommand::redo);
        // Undo and Redo carry the name of the step they would act on, so their titles are fetched
        // again at each refresh. Qt reads a single ampersand in a title as the mark of an access
        // key, so a column called "A&B" would lose its "&" without the escaping.
        addRefresh([undo, redo, &dispatch, window] {
            // The action's name may hold a column's or a frame's name.
            retitle(*undo, escapeAmpersands(dispatch.title(EditCommand::undo, window)));
            retitle(*redo, escapeAmpersands(dispatch.title(EditCommand::redo, window)));
        });
        addSeparator();
        command(*this, MenuBar::tr("Cu&t"), standardKeys(QKeySequence::Cut, QKeySequence(Qt::CTRL | Qt::Key_X)), EditCommand::cut);
        command(*this, MenuBar::tr("&Copy"), standardKeys(QKeySequence::Copy, QKeySequence(Qt::CTRL | Qt::Key_C)), EditCommand::copy);
        command(*this, MenuBar::tr("&Paste"), standardKeys(QKeySequence::Paste, QKeySequence(Qt::CTRL | Qt::Key_V)), EditCommand::paste);
        // Delete shows its key, which stays the focused control's (the
        // canvas, the outline, a field take it themselves): bound to the
        // menu alone, it acts only while the menu is open. Ctrl+D
        // duplicates.
        command(*this, MenuBar::tr("Delete"), keys(QKeyCombination(Qt::Key_Delete)), EditCommand::delete_)
            ->setShortcutContext(Qt::WidgetShortcut);
        command(*this, MenuBar::tr("Select All"), standardKeys(QKeySequence::SelectAll, QKeySequence(Qt::CTRL | Qt::Key_A)), EditCommand::selectAll);
        addSeparator();
        command(*this, MenuBar::tr("Duplicate"), keys(Qt::CTRL | Qt::Key_D), EditCommand::duplicate);
        addSeparator();
        auto* find = new ValidatedMenu(MenuBar::tr("Find"), window, this);
        addMenu(find);
        command(*find, MenuBar::tr("Find..."), standardKeys(QKeySequence::Find, QKeySequence(Qt::CTRL | Qt::Key_F)), EditCommand::find);
        // Ctrl+G is added to whatever keys standardKeys returns for Find Next, which is why Group
        // By and Go to Column use other combinations with G.
        command(*find, MenuBar::tr("Find Next"), withKey(standardKeys(QKeySequence::FindNext), QKeySequence(Qt::CTRL | Qt::Key_G)),
            EditCommand::findNext);
        // Shift+F3 only: some desktops' Find Previous is also Ctrl+Shift+G,
        // which is Go to Column's key in the same window.
        command(*find, MenuBar::tr("Find Previous"), keys(Qt::SHIFT | Qt::Key_F3), EditCommand::findPrevious);
        command(*find, MenuBar::tr("Use Selection for Find"), {}, EditCommand::useSelectionForFind);
        find->addSeparator();
        // Shift-F without Ctrl, as the find banner's own key.
        command(*find, MenuBar::tr("Hide Find Banner"), keys(Qt::SHIFT | Qt::Key_F), EditCommand::hideFindBanner);
        // Kept because validateAll dereferences it without a test; the constructor has to set it
        // before the menu is first validated.
        m_find = find;
    }
    // Refreshes the Find submenu along with the menu itself. Its shortcuts, such as Shift+F3, can
    // be pressed while the submenu is shut, so its entries must be current without having been
    // shown.
    void validateAll()
    {
        validate();
        m_find->validate();
    }

private:
    ValidatedMenu* m_find = nullptr;
};

// What the File menu's entries act through.
struct FileMenuContext {
    // Members are references to things owned elsewhere, and the struct itself is a local of
    // fillFileMenu that is gone once the menu is filled. Closures made from it must therefore copy
    // out the members they need and must not capture the struct or its this pointer.
    ValidatedMenu& menu;
    QWidget* window;
    const MenuServices& services;
    FileMenuCommands& commands;
    AppController& controller;

    // Describes the bar's own window to FileMenuCommands. The document is null when the host gave
    // no lookup or when the lookup finds none for this window.
    static FileMenuCommands::KeyWindow keyWindowOf(QWidget* window, const MenuServices& services)
    {
        return FileMenuCommands::KeyWindow{true, services.documentOfWindow ? services.documentOfWindow(window) : nullptr};
    }
    // Enabled while the command is, for the bar's window.
    [[nodiscard]] std::function<bool()> when(FileCommand command) const
    {
        // The init captures keep the closure independent of the struct: commands stays a reference
        // to the long-lived object, while services is copied. The window's document is looked up
        // at each call, so the answer follows a change of project.
        return [&commands = commands, window = window, services = services, command] {
            return commands.isEnabled(command, keyWindowOf(window, services));
        };
    }
    // Acts on the current project, if any.
    [[nodiscard]] std::function<void()> onDocument(std::function<void(AppController&, Document&)> action) const
    {
        // The project comes from the controller at the moment the entry is chosen, not from the
        // bar's window. With no current project the action does nothing and makes no sound.
        return [&controller = controller, action = std::move(action)] {
            if (Document* document = controller.currentDocument())
                action(controller, *document);
        };
    }
};

// The New submenu and the two Open entries. Open has no enabled test, unlike the others here,
// because it needs no project to work on.
void addNewAndOpenEntries(const FileMenuContext& file)
{
    ValidatedMenu& menu = file.menu;
    FileMenuCommands& commands = file.commands;
    auto* newMenu = new ValidatedMenu(MenuBar::tr("New"), file.window, &menu);
    menu.addMenu(newMenu);
    newMenu->addCommand(MenuBar::tr("New Project"), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_N), [&commands] { commands.newProject(); },
                file.when(FileCommand::newProject))
        ->setObjectName(QStringLiteral("FileMenuNewProjectMenuButton"));
    newMenu->addCommand(MenuBar::tr("New Source"), standardKeys(QKeySequence::New, QKeySequence(Qt::CTRL | Qt::Key_N)), [&commands] { commands.newSource(); },
                file.when(FileCommand::newSource))
        ->setObjectName(QStringLiteral("FileMenuNewSourceMenuButton"));
    // Opening the File menu refreshes the New submenu too, so its entries are right before the
    // pointer reaches them.
    QObject::connect(&menu, &QMenu::aboutToShow, newMenu, &ValidatedMenu::validate);

    menu.addCommand(MenuBar::tr("Open..."), standardKeys(QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O)),
        [window = file.window, services = file.services, &controller = file.controller] {
            if (!services.chooseFilesToOpen)
                return;
            // The first file may take the place of an untouched empty project.
            Document* replaceable = services.documentOfWindow ? services.documentOfWindow(window) : nullptr;
            // An empty list, as from a chooser that returns no files, opens nothing. With two
            // paths, the first call gets the window's document as replaceable and the second gets
            // null, so the second file cannot take over the place the first may have filled.
            for (const QString& path : services.chooseFilesToOpen(window)) {
                // The callback holds the controller by reference and may be called after this loop
                // has moved on, so it captures nothing local to the loop. The document and the
                // flag are ignored; only a failure is reported, once per file that failed.
                controller.openDocument(path, replaceable, [&controller](Document*, bool, std::optional<OpenFailure> failure) {
                    if (failure)
                        controller.presentError(*failure);
                });
                replaceable = nullptr;
            }
        });
    menu.addCommand(MenuBar::tr("Open Quickly..."), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
            [&commands] { commands.showOpenQuickly(); }, file.when(FileCommand::showOpenQuicklyPanel))
        ->setObjectName(QStringLiteral("FileMenuOpenQuicklyMenuButton"));
}

// Declared early because the Close Tab entry below needs it, while its definition stands with the
// other project helpers.
Document* documentOf(QWidget* window, const MenuServices& services);

// Tab, project and saving entries. Save, Save As, Rename, Move To and Revert To share one pattern:
// onDocument supplies the action and when() the enabled test.
void addCloseAndSaveEntries(const FileMenuContext& file)
{
    ValidatedMenu& menu = file.menu;
    QWidget* window = file.window;
    QAction* closeTab = menu.addCommand(MenuBar::tr("Close Tab"), standardKeys(QKeySequence::Close, QKeySequence(Qt::CTRL | Qt::Key_W)),
        [&commands = file.commands, window, services = file.services] {
            // FileMenuCommands decides what closing means and reports it back; this switch carries
            // out what needs the window or the host. A closed tab needs nothing more, a refusal
            // sounds the alert if there is one, and closeWindow closes the whole window.
            switch (commands.closeTab(FileMenuContext::keyWindowOf(window, services))) {
            case FileMenuCommands::CloseTabOutcome::beep:
                if (services.beep)
                    services.beep();
                break;
            case FileMenuCommands::CloseTabOutcome::closedTab: break;
            case FileMenuCommands::CloseTabOutcome::closeWindow: window->close(); break;
            }
        });
    // A window without a project (the welcome window) has no tab to close:
    // the same key closes the window, and the entry says so.
    menu.addRefresh([closeTab = QPointer<QAction>(closeTab), window, services = file.services] {
        // The refresh is stored in the menu and may outlast the action it names, hence the guarded
        // pointer and this test.
        if (closeTab)
            ValidatedMenu::retitle(*closeTab, documentOf(window, services) ? MenuBar::tr("Close Tab") : MenuBar::tr("Close Window"));
    });
    // Closing the project is closing its window. close() sends a close event that the window may
    // refuse, so the project can still be open afterwards.
    menu.addCommand(MenuBar::tr("Close Project"), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_W), [window] { window->close(); },
        file.when(FileCommand::closeProject));
    menu.addCommand(MenuBar::tr("Save"), standardKeys(QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S)),
        file.onDocument([](AppController& controller, Document& d) { controller.saveDocument(d); }),
        file.when(FileCommand::saveDocument));
    menu.addCommand(MenuBar::tr("Save As..."), standardKeys(QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)),
        file.onDocument([](AppController& controller, Document& d) { controller.saveDocumentAs(d); }),
        file.when(FileCommand::saveDocumentAs));
    menu.addCommand(MenuBar::tr("Rename..."), {},
        file.onDocument([](AppController& controller, Document& d) { controller.renameDocument(d); }),
        file.when(FileCommand::renameDocument));
    menu.addCommand(MenuBar::tr("Move To..."), {},
        file.onDocument([](AppController& controller, Document& d) { controller.moveDocument(d); }),
        file.when(FileCommand::moveDocument));
    menu.addCommand(MenuBar::tr("Revert To"), {},
        file.onDocument([](AppController& controller, Document& d) { controller.revertDocumentToSaved(d); }),
        file.when(FileCommand::revertDocumentToSaved));
}

// Entries that find a column, a row or a filter. They act through FileMenuCommands alone and take
// no window.
void addFrameFindingEntries(const FileMenuContext& file)
{
    ValidatedMenu& menu = file.menu;
    FileMenuCommands& commands = file.commands;
    menu.addCommand(MenuBar::tr("Go to Column..."), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_G), [&commands] { commands.goToColumn(); },
            file.when(FileCommand::goToColumn))
        ->setObjectName(QStringLiteral("FileMenuGoToColumnMenuButton"));
    menu.addCommand(MenuBar::tr("Jump to Row..."), keys(Qt::CTRL | Qt::Key_L), [&commands] { commands.jumpToRow(); },
            file.when(FileCommand::jumpToRow))
        ->setObjectName(QStringLiteral("FileMenuJumpToRowMenuButton"));
    // The action is kept in a variable because the refresh below has to change its tips as well as
    // leave its enabled state to when().
    QAction* lightning = menu.addCommand(MenuBar::tr("Lightning Filter\u2026"), keys(Qt::ALT | Qt::SHIFT | Qt::Key_F),
        [&commands] { commands.showLightningFilter(); }, file.when(FileCommand::showLightningFilter));
    lightning->setObjectName(QStringLiteral("FileMenuLightningFilterMenuButton"));
    // A disabled item says why (no model set up, intelligence off).
    menu.setToolTipsVisible(true);
    menu.addRefresh([lightning = QPointer<QAction>(lightning), &commands] {
        if (!lightning)
            return;
        // An empty reason means the filter can be used: the tool tip then repeats the entry's own
        // text and the status tip is cleared, so an earlier reason does not linger. A reason such
        // as "no model" would replace both.
        const QString reason = commands.lightningFilterUnavailableReason();
        lightning->setToolTip(reason.isEmpty() ? lightning->text() : reason);
        lightning->setStatusTip(reason);
    });
}

void addImportExportEntries(const FileMenuContext& file)
{
    ValidatedMenu& menu = file.menu;
    FileMenuCommands& commands = file.commands;
    menu.addCommand(MenuBar::tr("Import File..."), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_I), [&commands] { commands.importFile(); },
            file.when(FileCommand::importFile))
        ->setObjectName(QStringLiteral("FileMenuImportFileMenuButton"));
    menu.addCommand(MenuBar::tr("Export..."), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
            [&commands, services = file.services] {
                // exportFile answers false when it could not act, and the alert sound is the only
                // sign given here. The handler is tested after the call, so the export is tried
                // even in a host without a sound.
                if (!commands.exportFile() && services.beep)
                    services.beep();
            },
            file.when(FileCommand::exportFile))
        ->setObjectName(QStringLiteral("FileMenuExportFileMenuButton"));
}

// Dereferences fileCommands and appController without a test, so both must be set before a
// standard bar is built. The onboarding bar makes its own small File menu and does not need them.
void fillFileMenu(ValidatedMenu& menu, QWidget* window, const MenuServices& services)
{
    const FileMenuContext file{menu, window, services, *services.fileCommands, *services.appController};
    addNewAndOpenEntries(file);
    menu.addSeparator();
    addCloseAndSaveEntries(file);
    menu.addSeparator();
    addFrameFindingEntries(file);
    menu.addSeparator();
    addImportExportEntries(file);
}

// The project shown in the bar's window; none in another window.
Document* documentOf(QWidget* window, const MenuServices& services)
{
    return window && services.documentOfWindow ? services.documentOfWindow(window) : nullptr;
}

// A command on the project of the bar's window, enabled by `enabled` for it
// (disabled without one). `act` answers false when it found nothing to act
// on: the alert sound plays.
QAction* addProjectCommand(ValidatedMenu& menu, const QString& title, const QList<QKeySequence>& keys, QWidget* menuWindow,
    const MenuServices& services, std::function<bool(Document&)> act, std::function<bool(const Document&)> enabled)
{
    // Guarded, because the closures are kept in the menu. If the window is destroyed first, the
    // pointer turns null, documentOf answers null, and the entry counts as disabled.
    QPointer<QWidget> window = menuWindow;
    return menu.addCommand(title, keys,
        [window, services, act = std::move(act)] {
            Document* document = documentOf(window, services);
            // act is not called without a document. Read the condition as: nothing was done, and
            // there is a sound to play. An act that returns true stays silent.
            if ((!document || !act(*document)) && services.beep)
                services.beep();
        },
        [window, services, enabled = std::move(enabled)] {
            // The caller's test gets a real document, so tests such as hasTargets need no null
            // check of their own.
            const Document* document = documentOf(window, services);
            return document && enabled(*document);
        });
}

// Enabled test shared by the entries that act on the target frames, and by the refreshes that grey
// out a whole submenu.
bool hasTargets(const Document& document)
{
    return !frameMenuTargets(document).empty();
}

// The view of type T (a frame's preview table or its distributions) that
// holds the keyboard in the window: the responder of Insert Column and
// Split....
template <class T>
T* focusedFrameWidget(QWidget* window)
{
    // Where the entry's shortcut would act (see keyboardHolder).
    QWidget* focus = keyboardHolder(window);
    if (!focus)
        return nullptr;
    // A page that was put away may keep the focus widget it had.
    if (!focus->isVisible())
        return nullptr;
    // Stops before the window itself, so a view outside this window's content is not picked up.
    // The nearest match wins when views are nested.
    for (QWidget* widget = focus; widget && widget != window; widget = widget->parentWidget())
        if (auto* view = qobject_cast<T*>(widget))
            return view;
    return nullptr;
}

DataFrameTable* focusedFrameTable(QWidget* window)
{
    return focusedFrameWidget<DataFrameTable>(window);
}

// Frame > Record Limit: the preview sizes the footer's menu offers, the
// target frames' limit checked.
void addRecordLimitMenu(ValidatedMenu& menu, QWidget* window, const MenuServices& services)
{
    auto* limits = new ValidatedMenu(MenuBar::tr("Record Limit"), window, &menu);
    menu.addMenu(limits);
    // What appears in the Frame menu is the submenu's menuAction, so its state is set by a refresh
    // of the parent. Without target frames the whole submenu is greyed and cannot be opened.
    menu.addRefresh([limits, window, services] {
        const Document* document = documentOf(window, services);
        limits->menuAction()->setEnabled(document && hasTargets(*document));
    });
    for (const RowLimitEntry& entry : rowLimitEntries(0, QLocale().name().toStdString())) {
        // Copied to a plain number so that the two closures below do not refer to the loop's
        // entry, which is gone when they run.
        const int64_t limit = entry.limit;
        QAction* item = addProjectCommand(*limits, entry.title, {}, window, services,
            [limit](Document& document) { return setTargetsRecordLimit(document, limit); }, hasTargets);
        item->setCheckable(true);
        // Choosing a checkable entry flips its mark at once, whatever the action did. This refresh
        // sets the mark from the document again, so it shows the limit the target frames have and
        // not the last click.
        limits->addRefresh([item, limit, window, services] {
            const Document* document = documentOf(window, services);
            item->setChecked(document && everyTargetHasRecordLimit(*document, limit));
        });
    }
}

// View > one of the sidebar's sections, checked while the sidebar shows it:
// Ctrl+1, 2 and 3 in the section picker's order.
std::function<void(ValidatedMenu&, QWidget*, const MenuServices&)> sidebarSectionEntry(SidebarSectionType section)
{
    return [section](ValidatedMenu& menu, QWidget* window, const MenuServices& services) {
        struct Entry {
            const char* title;
            const char* objectName;
            Qt::Key key;
        };
        // Shared by the calls for the different sections and made once. The titles are only marked
        // for translation here and translated when an entry is built, so the table does not hold
        // on to one language.
        static const std::map<SidebarSectionType, Entry> entries{
            {SidebarSectionType::document, {QT_TRANSLATE_NOOP("vorn::MenuBar", "Document Navigator"), "ViewMenuNavigatorMenuButton", Qt::Key_1}},
            {SidebarSectionType::advisory, {QT_TRANSLATE_NOOP("vorn::MenuBar", "Advisory Center"), "ViewMenuAdvisoriesMenuButton", Qt::Key_2}},
            {SidebarSectionType::dictionary, {QT_TRANSLATE_NOOP("vorn::MenuBar", "Data Dictionary"), "ViewMenuDictionaryMenuButton", Qt::Key_3}},
        };
        // at() throws std::out_of_range for a section without a row here, so a new
        // SidebarSectionType passed to this function needs its own row. For advisory the row gives
        // Key_2, which the next line joins with Ctrl to make Ctrl+2.
        const Entry& entry = entries.at(section);
        QAction* item = addProjectCommand(menu, MenuBar::tr(entry.title), keys(Qt::CTRL | entry.key), window, services,
            [section](Document& document) { return showSidebarSection(document, section); },
            [](const Document&) { return true; });
        item->setObjectName(QString::fromLatin1(entry.objectName));
        item->setCheckable(true);
        // The mark follows the sidebar, which can change section or close without this entry being
        // used.
        menu.addRefresh([item, section, window, services] {
            const Document* document = documentOf(window, services);
            item->setChecked(document && isSidebarSectionShown(*document, section));
        });
    };
}

// The entries of the View and Frame menus whose targets exist, by title;
// the others are shown disabled (below). Keyed by the entries' source
// texts, as the table below names them.
using EntryBuilder = std::function<void(ValidatedMenu& menu, QWidget* window, const MenuServices& services)>;
using EntryBuilders = std::map<QString, EntryBuilder>;

// For commands that need a project and nothing else. addProjectCommand still disables them when
// the window has none, so "always" means whenever there is a document.
bool alwaysEnabled(const Document&)
{
    return true;
}

// An entry that is only a project command: its title, keys, action and
// when it is enabled, and the object name the walks find it by (if any).
EntryBuilder projectCommand(const char* title, QList<QKeySequence> shortcut, std::function<bool(Document&)> act,
    std::function<bool(const Document&)> enabled, const char* objectName = nullptr)
{
    // The builder stays in a table shared by the bars and runs once per bar, so it copies its
    // captures into each entry instead of moving them out. The title and object name are kept as
    // bare pointers and must be string literals or live as long.
    return [=](ValidatedMenu& menu, QWidget* window, const MenuServices& services) {
        QAction* item = addProjectCommand(menu, MenuBar::tr(title), shortcut, window, services, act, enabled);
        if (objectName)
            item->setObjectName(QString::fromLatin1(objectName));
    };
}

// The same, retitled by `retitle` before the menu shows (a Show/Hide pair)
// for the project of the bar's window, or none; an empty title keeps the
// one shown.
EntryBuilder toggleCommand(const char* title, QList<QKeySequence> shortcut, std::function<bool(Document&)> act,
    std::function<bool(const Document&)> enabled, std::function<QString(const Document*)> retitle,
    const char* objectName = nullptr)
{
    return [=](ValidatedMenu& menu, QWidget* window, const MenuServices& services) {
        QAction* item = addProjectCommand(menu, MenuBar::tr(title), shortcut, window, services, act, enabled);
        if (objectName)
            item->setObjectName(QString::fromLatin1(objectName));
        // The refresh passes on a null document as well, so retitle has to cope with one. The item
        // pointer is used unguarded because the item belongs to the same menu that stores the
        // refresh.
        menu.addRefresh([item, window, services, retitle] {
            if (const QString text = retitle(documentOf(window, services)); !text.isEmpty())
                ValidatedMenu::retitle(*item, text);
        });
    };
}

// View > Zoom: Actual Size, whose shortcut works while the submenu is shut.
void addZoomMenu(ValidatedMenu& menu, QWidget* window, const MenuServices& services)
{
    auto* zoom = new ValidatedMenu(MenuBar::tr("Zoom"), window, &menu);
    menu.addMenu(zoom);
    // Refreshing View refreshes the submenu with it, so Actual Size is up to date when Zoom is
    // opened.
    menu.addRefresh([zoom] { zoom->validate(); });
    addProjectCommand(*zoom, MenuBar::tr("Actual Size"), keys(Qt::CTRL | Qt::Key_0), window, services,
        zoomCanvasToActualSize, canZoomCanvas)
        ->setObjectName(QStringLiteral("ViewMenuZoomActualSizeMenuButton"));
}

// View > Show Intelligence: the panel works on a project, so without one
// the entry is disabled.
void addIntelligenceToggle(ValidatedMenu& menu, QWidget* window, const MenuServices& services)
{
    menu.addCommand(MenuBar::tr("Show Intelligence"), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_K),
            [services] {
                if (services.toggleIntelligence)
                    services.toggleIntelligence();
            },
            [window, services] { return services.toggleIntelligence && documentOf(window, services); })
        ->setObjectName(QStringLiteral("ViewMenuShowIntelligenceMenuButton"));
}

// The window goes unnamed because a running task is not tied to the bar's project: the entry is
// enabled in a window without one, as long as the host can stop tasks and reports one as active.
void addStopIntelligenceTask(ValidatedMenu& menu, QWidget*, const MenuServices& services)
{
    menu.addCommand(MenuBar::tr("Stop Intelligence Task"), keys(Qt::CTRL | Qt::Key_Period),
            [services] {
                if (services.stopIntelligenceTask)
                    services.stopIntelligenceTask();
            },
            [services] {
                return services.stopIntelligenceTask && services.intelligenceRunIsActive
                    && services.intelligenceRunIsActive();
            })
        ->setObjectName(QStringLiteral("ViewMenuStopIntelligenceTaskMenuButton"));
}

// The View menu: tabs, the canvas's zoom, the sidebar and the assistant.
// The tabs step on the desktop's keys for the next and previous page
// (Ctrl+Tab) and on Ctrl+{ and Ctrl+} (Ctrl+Shift+[ and ]) as well.
void addViewEntries(EntryBuilders& entries)
{
    entries.insert({
        {QStringLiteral("Show Previous Tab"),
            [](ValidatedMenu& menu, QWidget* window, const MenuServices& services) {
                addProjectCommand(menu, MenuBar::tr("Show Previous Tab"), {}, window, services, showPreviousTab, alwaysEnabled)
                    ->setShortcuts(withKey(standardKeys(QKeySequence::PreviousChild), QKeySequence(Qt::CTRL | Qt::Key_BraceLeft)));
            }},
        {QStringLiteral("Show Next Tab"),
            [](ValidatedMenu& menu, QWidget* window, const MenuServices& services) {
                addProjectCommand(menu, MenuBar::tr("Show Next Tab"), {}, window, services, showNextTab, alwaysEnabled)
                    ->setShortcuts(withKey(standardKeys(QKeySequence::NextChild), QKeySequence(Qt::CTRL | Qt::Key_BraceRight)));
            }},
        {QStringLiteral("Open in Tab"),
            projectCommand(QT_TRANSLATE_NOOP("vorn::MenuBar", "Open in Tab"), keys(Qt::CTRL | Qt::Key_T), openInTab,
                canOpenInTab)},
        {QStringLiteral("Open in Canvas"),
            projectCommand(QT_TRANSLATE_NOOP("vorn::MenuBar", "Open in Canvas"), keys(Qt::CTRL | Qt::Key_B),
                openInCanvas, canOpenInCanvas)},
        // Ctrl+= as well: the key a person presses for Ctrl++ where + needs
        // Shift (the graph of a change history takes both too).
        {QStringLiteral("Zoom In"),
            projectCommand(QT_TRANSLATE_NOOP("vorn::MenuBar", "Zoom In"),
                withKey(standardKeys(QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Plus)), QKeySequence(Qt::CTRL | Qt::Key_Equal)),
                zoomCanvasIn,
                canZoomCanvas, "ViewMenuZoomInMenuButton")},
        {QStringLiteral("Zoom Out"),
            projectCommand(QT_TRANSLATE_NOOP("vorn::MenuBar", "Zoom Out"),
                standardKeys(QKeySequence::ZoomOut, QKeySequence(Qt::CTRL | Qt::Key_Minus)), zoomCanvasOut,
                canZoomCanvas, "ViewMenuZoomOutMenuButton")},
        {QStringLiteral("Zoom"), addZoomMenu},
        // Control-Command-S of the other platform.
        {QStringLiteral("Show Sidebar"),
            toggleCommand(QT_TRANSLATE_NOOP("vorn::MenuBar", "Show Sidebar"), keys(Qt::CTRL | Qt::ALT | Qt::Key_S),
                toggleSidebarPane, alwaysEnabled,
                [](const Document* document) {
                    return document && isSidebarShown(*document) ? MenuBar::tr("Hide Sidebar")
                                                                 : MenuBar::tr("Show Sidebar");
                },
                "ViewMenuToggleSidebarMenuButton")},
        {QStringLiteral("Show Intelligence"), addIntelligenceToggle},
        {QStringLiteral("Stop Intelligence Task"), addStopIntelligenceTask},
        {QStringLiteral("Document Navigator"), sidebarSectionEntry(SidebarSectionType::document)},
        {QStringLiteral("Advisory Center"), sidebarSectionEntry(SidebarSectionType::advisory)},
        {QStringLiteral("Data Dictionary"), sidebarSectionEntry(SidebarSectionType::dictionary)},
    });
}

// Frame > Insert Column: the responder is the frame table with the keyboard.
void addInsertColumn(ValidatedMenu& menu, QWidget* menuWindow, const MenuServices& services)
{
    QPointer<QWidget> window = menuWindow;
    menu.addCommand(MenuBar::tr("Insert Column"), keys(Qt::CTRL | Qt::Key_I),
        [window, services] {
            if (DataFrameTable* table = focusedFrameTable(window))
                table->toggleInsertColumn();
            else if (services.beep)
                services.beep();
        },
        [window] { return focusedFrameTable(window) != nullptr; });
}

// Column > Split...: the frame's table or its distributions, whichever has
// the keyboard; enabled while its first selected column is one the sheet
// can split (a text column).
void addSplitColumn(ValidatedMenu& menu, QWidget* menuWindow, const MenuServices& services)
{
    QPointer<QWidget> window = menuWindow;
    menu.addCommand(MenuBar::tr("Split..."), keys(Qt::CTRL | Qt::Key_QuoteDbl),
        [window, services] {
            // Stays false when neither view has the keyboard, or when the view that has it could
            // not open the split sheet. Both cases end in the same alert sound.
            bool opened = false;
            if (DataFrameTable* table = focusedFrameWidget<DataFrameTable>(window))
                opened = table->splitFirstSelectedColumn();
            else if (auto* distributions = focusedFrameWidget<DataFrameDistributions>(window))
                opened = distributions->splitFirstSelectedColumn();
            if (!opened && services.beep)
                services.beep();
        },
        [window, services] {
            const Document* document = documentOf(window, services);
            // The sheet test comes first: if the manager cannot present a split sheet now, the
            // selected column does not matter.
            if (!document || !document->sheetsManager()->canPresent<SplitColumnItem>())
                return false;
            // Asks the views in the same order as the action above, so the entry is enabled for
            // the view that would carry it out. A selection whose first column cannot be split
            // gives an empty columnToSplit, and the entry is disabled.
            if (const DataFrameTable* table = focusedFrameWidget<DataFrameTable>(window))
                return table->columnToSplit().has_value();
            if (const auto* distributions = focusedFrameWidget<DataFrameDistributions>(window))
                return distributions->columnToSplit().has_value();
            return false;
        });
}

// Frame > Drop Duplicates: keep one occurrence, or drop them all.
void addDropDuplicatesMenu(ValidatedMenu& menu, QWidget* window, const MenuServices& services)
{
    auto* duplicates = new ValidatedMenu(MenuBar::tr("Drop Duplicates"), window, &menu);
    menu.addMenu(duplicates);
    // Greys the submenu as a whole. Its two entries carry the same hasTargets test, which is what
    // stops Ctrl+Shift+D when there are no target frames and the submenu is shut.
    menu.addRefresh([duplicates, window, services] {
        const Document* document = documentOf(window, services);
        duplicates->menuAction()->setEnabled(document && hasTargets(*document));
    });
    // ANY leaves one row of each group of equals and NONE leaves none of them. If a value occurs
    // three times, this entry keeps one row and the next entry drops all three.
    addProjectCommand(*duplicates, MenuBar::tr("Keep One Occurrence"), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_D), window,
        services, [](Document& d) { return dropSelectedFrameDuplicates(d, DropDuplicatesKeepOption::ANY); }, hasTargets);
    addProjectCommand(*duplicates, MenuBar::tr("Drop All Occurrences"), {}, window, services,
        [](Document& d) { return dropSelectedFrameDuplicates(d, DropDuplicatesKeepOption::NONE); }, hasTargets);
}

bool hasFrameToRename(const Document& document)
{
    return frameToRename(document).has_value();
}

// The Frame menu's panes: distributions, filters, the SQL editor, the
// chart, the change history and the dictionary.
void addFramePaneEntries(EntryBuilders& entries)
{
    entries.insert({
        {QStringLiteral("Show Distributions"),
            toggleCommand(QT_TRANSLATE_NOOP("vorn::MenuBar", "Show Distributions"),
                keys(Qt::CTRL | Qt::SHIFT | Qt::Key_1), toggleFrameView, hasTargets,
                [](const Document* document) {
                    // Names the view the command would switch to. Without a project it falls back
                    // to "Show Distributions", the same text as the entry's key in the map.
                    return document && frameMenuShowsDataPreview(*document) ? MenuBar::tr("Show Data Preview")
                                                                            : MenuBar::tr("Show Distributions");
                })},
        {QStringLiteral("Show Filters"),
            toggleCommand(QT_TRANSLATE_NOOP("vorn::MenuBar", "Show Filters"), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
                toggleFrameFilters, hasTargets,
                [](const Document* document) {
                    // Empty tells toggleCommand to keep the title, so the wording does not change
                    // while the entry is merely disabled.
                    if (!document)
                        return QString();
                    return frameMenuHidesFilters(*document) ? MenuBar::tr("Hide Filters") : MenuBar::tr("Show Filters");
                },
                "FrameMenuToggleFiltersMenuButton")},
        // An editor that cannot be toggled keeps the title shown.
        {QStringLiteral("Show SQL Editor"),
            toggleCommand(QT_TRANSLATE_NOOP("vorn::MenuBar", "Show SQL Editor"), keys(Qt::CTRL | Qt::Key_E),
                toggleFrameEditor, [](const Document& document) { return editorToggleState(document).enabled; },
                [](const Document* document) {
                    // The state is read once and both fields are used from that reading. The
                    // optional stays empty without a project, which joins the case of an editor
                    // that cannot be toggled.
                    const auto state = document ? std::optional(editorToggleState(*document)) : std::nullopt;
                    if (!state || !state->enabled)
                        return QString();
                    return state->hides ? MenuBar::tr("Hide SQL Editor") : MenuBar::tr("Show SQL Editor");
                })},
        // Opens the chart of the selected frame (made when it has none).
        {QStringLiteral("New Chart"),
            projectCommand(QT_TRANSLATE_NOOP("vorn::MenuBar", "New Chart"), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_B),
                [](Document& document) {
                    // Tested again although the entry has the same enabled test: exploreFrame
                    // gives this code no result to go by, so false is returned here to sound the
                    // alert when the chart cannot be opened.
                    if (!isToolbarItemEnabled(QLatin1String(ToolbarItemIdentifier::exploreFrame), document))
                        return false;
                    exploreFrame(document);
                    return true;
                },
                [](const Document& document) {
                    return isToolbarItemEnabled(QLatin1String(ToolbarItemIdentifier::exploreFrame), document);
                },
                "VisualizeMenuNewChartMenuButton")},
    });
}

// The Frame menu's operations on the target frames.
void addFrameOperationEntries(EntryBuilders& entries)
{
    entries.insert({
        // Command-Control-R of the other platform; the Super key is the desktop's.
        {QStringLiteral("Rename Frame..."),
            projectCommand(QT_TRANSLATE_NOOP("vorn::MenuBar", "Rename Frame..."), keys(Qt::CTRL | Qt::ALT | Qt::Key_R),
                [](Document& document) {
                    // The frame is worked out when the entry is chosen. With none, the && stops
                    // before the prompt and yields false, so the alert sounds; a false answer from
                    // the prompt does the same.
                    const std::optional<Uuid> frame = frameToRename(document);
                    return frame && promptRenameFrame(document, *frame);
                },
                hasFrameToRename)},
        {QStringLiteral("Create Checkpoint"),
            projectCommand(QT_TRANSLATE_NOOP("vorn::MenuBar", "Create Checkpoint"), {}, createCheckpointForSelection,
                canCreateCheckpoint, "FrameMenuCreateCheckpointMenuButton")},
        {QStringLiteral("Insert Column"), addInsertColumn},
        {QStringLiteral("Split..."), addSplitColumn},
        {QStringLiteral("Sort..."),
            projectCommand(QT_TRANSLATE_NOOP("vorn::MenuBar", "Sort..."), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_R),
                openSortBy, [](const Document& d) { return canOpenFrameSheet(d, typeid(SortByItem)); })},
        // Ctrl+Alt+G: Ctrl+G finds the next match (and Ctrl+Shift+G goes
        // to a column), so Group By takes Alt as the keys of the other
        // platform's Command-Control do.
        {QStringLiteral("Group By..."),
            projectCommand(QT_TRANSLATE_NOOP("vorn::MenuBar", "Group By..."), keys(Qt::CTRL | Qt::ALT | Qt::Key_G), openGroupBy,
                [](const Document& d) { return canOpenFrameSheet(d, typeid(GroupByItem)); })},
        {QStringLiteral("Union..."),
            projectCommand(QT_TRANSLATE_NOOP("vorn::MenuBar", "Union..."), keys(Qt::CTRL | Qt::Key_U), openUnion,
                [](const Document& d) { return canOpenMergeSheet(d, typeid(UnionItem)); }, "FrameMenuUnionMenuButton")},
        {QStringLiteral("Join..."),
            projectCommand(QT_TRANSLATE_NOOP("vorn::MenuBar", "Join..."), keys(Qt::CTRL | Qt::Key_J), openJoin,
                [](const Document& d) { return canOpenMergeSheet(d, typeid(JoinItem)); }, "FrameMenuJoinMenuButton")},
        {QStringLiteral("Drop Duplicates"), addDropDuplicatesMenu},
        {QStringLiteral("Record Limit"), addRecordLimitMenu},
    });
}

// Built at the first call and shared by the bars made afterwards, which is possible because
// builders receive menu, window and services as arguments. Keys worked out while the table is
// filled, such as those of Zoom In, are fixed at that time; the tab entries work theirs out inside
// the builder, for each bar.
const EntryBuilders& builtEntries()
{
    static const EntryBuilders entries = [] {
        EntryBuilders all;
        addViewEntries(all);
        addFramePaneEntries(all);
        addFrameOperationEntries(all);
        return all;
    }();
    return entries;
}

// The menus of features that come later: their entries, shown disabled
// unless built above. The texts are translated where they are shown.
struct LaterEntry {
    // pages: the entries the pages registered for the bar (PageMenuEntries.h)
    // in one of their sections.
    enum Kind { command, separator, submenu, pages };
    const char* title = nullptr;
    Kind kind = command;
    // Read only when kind is pages; for other rows the default has no effect.
    PageMenuSection section = PageMenuSection::framePages;
};

// A top-level menu and its rows, in the order they are shown.
struct LaterMenu {
    const char* title;
    std::vector<LaterEntry> entries;
};

const std::vector<LaterMenu>& laterMenus()
{
    const LaterEntry separator{nullptr, LaterEntry::separator};
    const LaterEntry framePages{nullptr, LaterEntry::pages, PageMenuSection::framePages};
    const LaterEntry frameAnalyses{nullptr, LaterEntry::pages, PageMenuSection::frameAnalyses};
    // Made on the first call, copying in the three helper rows above. Later calls make those
    // helpers again but do not touch this table.
    static const std::vector<LaterMenu> menus{
        {QT_TRANSLATE_NOOP("vorn::MenuBar", "&View"),
            {{QT_TRANSLATE_NOOP("vorn::MenuBar", "Show Previous Tab")}, {QT_TRANSLATE_NOOP("vorn::MenuBar", "Show Next Tab")},
                separator, {QT_TRANSLATE_NOOP("vorn::MenuBar", "Open in Tab")},
                {QT_TRANSLATE_NOOP("vorn::MenuBar", "Open in Canvas")}, separator,
                {QT_TRANSLATE_NOOP("vorn::MenuBar", "Zoom In")}, {QT_TRANSLATE_NOOP("vorn::MenuBar", "Zoom Out")},
                {QT_TRANSLATE_NOOP("vorn::MenuBar", "Zoom"), LaterEntry::submenu}, separator,
                {QT_TRANSLATE_NOOP("vorn::MenuBar", "Show Intelligence")},
                {QT_TRANSLATE_NOOP("vorn::MenuBar", "Stop Intelligence Task")}, separator,
                {QT_TRANSLATE_NOOP("vorn::MenuBar", "Show Sidebar")},
                {QT_TRANSLATE_NOOP("vorn::MenuBar", "Document Navigator")},
                {QT_TRANSLATE_NOOP("vorn::MenuBar", "Advisory Center")},
                {QT_TRANSLATE_NOOP("vorn::MenuBar", "Data Dictionary")}}},
        {QT_TRANSLATE_NOOP("vorn::MenuBar", "F&rame"),
            {{QT_TRANSLATE_NOOP("vorn::MenuBar", "Show Distributions")}, separator,
                {QT_TRANSLATE_NOOP("vorn::MenuBar", "Show Filters")}, {QT_TRANSLATE_NOOP("vorn::MenuBar", "Show SQL Editor")},
                framePages, separator,
                {QT_TRANSLATE_NOOP("vorn::MenuBar", "Rename Frame...")},
                {QT_TRANSLATE_NOOP("vorn::MenuBar", "Create Checkpoint")}, separator,
                {QT_TRANSLATE_NOOP("vorn::MenuBar", "Insert Column")}, {QT_TRANSLATE_NOOP("vorn::MenuBar", "Sort...")},
                {QT_TRANSLATE_NOOP("vorn::MenuBar", "Group By...")}, {QT_TRANSLATE_NOOP("vorn::MenuBar", "Union...")},
                {QT_TRANSLATE_NOOP("vorn::MenuBar", "Join...")},
                {QT_TRANSLATE_NOOP("vorn::MenuBar", "Drop Duplicates"), LaterEntry::submenu}, separator,
                {QT_TRANSLATE_NOOP("vorn::MenuBar", "Record Limit"), LaterEntry::submenu}}},
        {QT_TRANSLATE_NOOP("vorn::MenuBar", "&Column"), {{QT_TRANSLATE_NOOP("vorn::MenuBar", "Split...")}}},
        {QT_TRANSLATE_NOOP("vorn::MenuBar", "V&isualize"),
            {{QT_TRANSLATE_NOOP("vorn::MenuBar", "New Chart")}, frameAnalyses}},
    };
    return menus;
}

// The entries the pages registered for one section of the bar, each a
// command on the bar's project (disabled without one) that beeps when it
// found nothing to open.
void addPageEntries(ValidatedMenu& menu, PageMenuSection section, QWidget* menuWindow, const MenuServices& services)
{
    QPointer<QWidget> window = menuWindow;
    // Taken by value so that the entry can be moved into shared storage below; the registry keeps
    // its own.
    for (PageMenuEntry entry : PageMenuRegistry::application().entries(PageMenuPlace::menuBar, section)) {
        QList<QKeySequence> shortcuts;
        // Has to come before the move on the next statement, after which entry may no longer hold
        // its keys.
        for (const QKeyCombination key : entry.keys)
            shortcuts.append(QKeySequence(key));
        // Shared by the action and the enabled test, so the two closures use one copy of the
        // entry, which lives until the menu drops both.
        const auto page = std::make_shared<const PageMenuEntry>(std::move(entry));
        menu.addCommand(page->title(), shortcuts,
            [window, services, page] {
                Document* document = documentOf(window, services);
                // An entry without an open function counts as having found nothing. The braces
                // pass the bar's project and leave the second field at its default.
                if ((!document || !page->open || !page->open({document, {}})) && services.beep)
                    services.beep();
            },
            [window, services, page] {
                Document* document = documentOf(window, services);
                return document && page->isEnabled({document, {}});
            });
    }
}

// Window: one item per open project window, in the order they opened, the
// bar's own window checked; choosing one brings it to the front.
void addWindowList(ValidatedMenu& menu, QWidget* window, const MenuServices& services)
{
    QAction* separator = menu.addSeparator();
    // The items from the last opening. The list is shared so that the closure can change it
    // between calls, and it is freed along with the connection.
    auto listed = std::make_shared<QList<QPointer<QAction>>>();
    // Made again each time the menu opens (not at every validation, which
    // runs before each key press).
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu, separator, listed, window, services] {
        // Deleting an action also takes it out of the menu. An item that is already gone has a
        // null pointer here, and deleting null does nothing.
        for (const QPointer<QAction>& item : *listed)
            delete item.data();
        listed->clear();
        const QList<QWidget*> windows = services.documentWindows ? services.documentWindows() : QList<QWidget*>();
        // Without open windows the separator would stand alone at the end of the menu.
        separator->setVisible(!windows.isEmpty());
        for (QWidget* shown : windows) {
            const Document* document = documentOf(shown, services);
            // Windows for which no document is found are listed by their window title. Names are
            // escaped so that an ampersand is shown and not taken as an access key.
            QAction* item = menu.addAction(escapeAmpersands(document ? document->displayName() : shown->windowTitle()));
            item->setCheckable(true);
            item->setChecked(shown == window);
            // A window may be closed between the opening of the menu and the click, in which case
            // the pointer is null and the click does nothing.
            QPointer<QWidget> target = shown;
            QObject::connect(item, &QAction::triggered, &menu, [target] {
                if (target)
                    bringToFront(*target);
            });
            listed->append(item);
        }
    });
    // Hidden until the first opening decides whether there is a list to separate.
    separator->setVisible(false);
}

} // namespace

// --- MenuBar

MenuBar::MenuBar(QWidget* window, bool onboarding, MenuManager& manager)
    : QMenuBar(window)
    , m_window(window)
{
    // From now on the widget the bar takes the keyboard from is known.
    (void)keyboardHolder(window);
    // The kind of bar is fixed for its lifetime; a window that moves on from onboarding needs a
    // new bar.
    if (onboarding)
        buildOnboarding(manager);
    else
        buildStandard(manager);
}

// Adds a menu at the end of the bar and enters it in m_menus, the list that validate() walks. A
// menu made elsewhere, like EditMenu, has to be entered by hand or its entries would not be
// refreshed by the bar.
ValidatedMenu* MenuBar::addValidatedMenu(const QString& title)
{
    auto* menu = new ValidatedMenu(title, m_window, this);
    addMenu(menu);
    m_menus.push_back(menu);
    return menu;
}

// Menus appear in the order they are added: application, File, Edit, those from laterMenus(),
// Window and Help.
void MenuBar::buildStandard(MenuManager& manager)
{
    const MenuServices& services = manager.services();
    fillApplicationMenu(*addValidatedMenu(MenuManager::displayName()), m_window, services);
    fillFileMenu(*addValidatedMenu(tr("&File")), m_window, services);
    auto* edit = new EditMenu(m_window, manager.editDispatch(), this);
    addMenu(edit);
    m_menus.push_back(edit);
    for (const LaterMenu& later : laterMenus()) {
        ValidatedMenu* menu = addValidatedMenu(tr(later.title));
        // Separators and page sections are handled first because they have no title. A title is
        // then looked up in builtEntries(): "Union..." is found and its builder adds the entry. A
        // title that is not found becomes an empty disabled submenu or a disabled command,
        // according to its kind.
        for (const LaterEntry& entry : later.entries) {
            if (entry.kind == LaterEntry::separator)
                menu->addSeparator();
            else if (entry.kind == LaterEntry::pages)
                addPageEntries(*menu, entry.section, m_window, services);
            else if (const auto built = builtEntries().find(QString::fromUtf8(entry.title)); built != builtEntries().end())
                built->second(*menu, m_window, services);
            else if (entry.kind == LaterEntry::submenu)
                menu->addMenu(tr(entry.title))->menuAction()->setEnabled(false);
            else
                menu->addLaterCommand(tr(entry.title));
        }
    }

    ValidatedMenu* windowMenu = addValidatedMenu(tr("&Window"));
    QWidget* window = m_window;
    // Enabled only if the window has a minimize button, so the shortcut does not minimize a window
    // that offers no such control.
    windowMenu->addCommand(tr("Minimize"), keys(Qt::CTRL | Qt::Key_M), [window] { window->showMinimized(); },
        [window] { return bool(window->windowFlags() & Qt::WindowMinimizeButtonHint); });
    // Toggles between maximized and normal. A window of fixed size has equal minimum and maximum
    // sizes, for example both 600 by 400, and cannot grow, so the entry is disabled for it.
    windowMenu->addCommand(tr("Zoom"), {}, [window] { window->isMaximized() ? window->showNormal() : window->showMaximized(); },
        [window] { return window->minimumSize() != window->maximumSize(); });
    windowMenu->addSeparator();
    WindowManager* registry = services.windowManager;
    // The pointer was copied above and is dereferenced without a test, so the host must set
    // windowManager and keep it alive while the bar can be used.
    windowMenu->addCommand(tr("Welcome to Vorn Trevani"), {}, [registry] { registry->showWindow(AppWindowKind::welcome, true); });
    windowMenu->addSeparator();
    windowMenu->addCommand(tr("Bring All to Front"), {}, [window] {
        // topLevelWidgets() also lists hidden widgets and ones embedded in a graphics scene, which
        // are passed over. The bar's own window is left out here and raised after the loop, so
        // that it ends up in front of the others.
        for (QWidget* other : QApplication::topLevelWidgets())
            if (other->isVisible() && other->isWindow() && other != window && !other->graphicsProxyWidget())
                bringToFront(*other);
        bringToFront(*window);
    });
    addWindowList(*windowMenu, window, services);

    ValidatedMenu* help = addValidatedMenu(tr("&Help"));
    // The application's help is its online documentation.
    help->addCommand(tr("%1 Help").arg(MenuManager::displayName()), standardKeys(QKeySequence::HelpContents), [services] {
        if (services.openURL)
            services.openURL(documentationURL());
    });
    // A build that names no invitation has no community to open: the
    // entry is disabled rather than a door to nowhere.
    help->addCommand(tr("Join our Slack Community"), {}, [services] { openSlackInvite(services); },
        [] { return slackInviteURL(BuildEnvironment()).has_value(); });
    // Comes last, in both kinds of bar, because it is given the bar as a whole and should find its
    // menus in place.
    keepAcceleratorLetters(*this);
}

// The bar of a window without project work: no save, view or frame menus, and a Close entry that
// closes the window directly and has no enabled test. It does not touch fileCommands,
// appController or windowManager.
void MenuBar::buildOnboarding(MenuManager& manager)
{
    fillApplicationMenu(*addValidatedMenu(MenuManager::displayName()), m_window, manager.services());
    ValidatedMenu* file = addValidatedMenu(tr("&File"));
    QWidget* window = m_window;
    file->addCommand(tr("Close"), standardKeys(QKeySequence::Close, QKeySequence(Qt::CTRL | Qt::Key_W)), [window] { window->close(); });
    auto* edit = new EditMenu(m_window, manager.editDispatch(), this);
    addMenu(edit);
    m_menus.push_back(edit);
    keepAcceleratorLetters(*this);
}

// Brings the entries up to date without showing a menu. This matters for shortcuts, since Qt does
// not trigger a disabled action: if the state were stale, a key would be ignored although its
// command had become possible.
void MenuBar::validate()
{
    for (ValidatedMenu* menu : m_menus) {
        // EditMenu declares no Q_OBJECT, so qobject_cast could not tell it from other menus and
        // dynamic_cast is used.
        if (auto* edit = dynamic_cast<EditMenu*>(menu))
            edit->validateAll();
        else
            menu->validate();
        // Covers submenus one level down, such as Record Limit and Drop Duplicates; a submenu
        // inside a submenu would need its parent to refresh it. Plain QMenus, as made for submenus
        // without a builder, fail the cast and are skipped.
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
    // Installed on the application, so the one filter sees the events of all its windows. The
    // application object must exist before the manager is made and must still exist when the
    // destructor removes the filter.
    qApp->installEventFilter(this);
}

MenuManager::~MenuManager()
{
    qApp->removeEventFilter(this);
}

// The window is the bar's parent and deletes it; the manager holds a pointer that clears itself.
// The first validation happens here so that entries start in the right state. The bar's entries
// refer to the manager's edit dispatch, so the manager has to outlive the bar's use.
QMenuBar* MenuManager::makeStandardMenuBar(QWidget* window)
{
    auto* bar = new MenuBar(window, false, *this);
    m_bars.append(bar);
    bar->validate();
    return bar;
}

// Registered like a standard bar, so updateMenus() and the event filter refresh it too.
QMenuBar* MenuManager::makeOnboardingMenuBar(QWidget* window)
{
    auto* bar = new MenuBar(window, true, *this);
    m_bars.append(bar);
    bar->validate();
    return bar;
}

void MenuManager::updateMenus()
{
    // Bars deleted with their windows have left null pointers. They are removed first because the
    // loop below dereferences without a test.
    m_bars.removeAll(nullptr);
    for (const QPointer<MenuBar>& bar : m_bars)
        bar->validate();
}

// Only watches: it updates the bar and passes the event on, so the key press goes its normal way.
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

// Used for the application menu's title and for the About, Quit and Help entries. The translated
// "App" stands in when no name has been set, so those titles are not left with a gap.
QString MenuManager::displayName()
{
    const QString name = QGuiApplication::applicationDisplayName();
    return name.isEmpty() ? tr("App") : name;
}

} // namespace vorn
