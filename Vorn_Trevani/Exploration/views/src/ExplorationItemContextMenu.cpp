/*
 * Builds the context menu for one chart item. Which entries are enabled is decided once, from the
 * live chart and the clipboard at the time of building, so a menu kept for later would show old
 * states. Each entry calls back into ExplorationItemEdits when it is triggered.
 */
#include "VornTrevani/ExplorationViews/ExplorationItemContextMenu.h"

#include "VornTrevani/Exploration/ChartElementEdits.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/ExplorationViews/ExplorationItemEdits.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPointer>

namespace vorn {

namespace {

// The context string has to match the one in each QT_TRANSLATE_NOOP below, or the lookup finds no
// translation.
QString menuText(const char* source)
{
    return QCoreApplication::translate("ExplorationItemContextMenu", source);
}

} // namespace

// The menu belongs to parent; with a null parent the caller has to delete it.
QMenu* makeItemContextMenu(
    ExplorationItemEdits& items, const ExplorationChartCommit& commit, const std::string& id, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("ExplorationItemContextMenu"));
    // The menu may outlive the edits object. The guard then turns null and a triggered entry does
    // nothing.
    const QPointer<ExplorationItemEdits> guard(&items);
    const auto& live = commit.liveChart();
    auto add = [&](const char* title, bool enabled, QKeySequence shortcut, auto action) {
        QAction* item = menu->addAction(menuText(title));
        item->setEnabled(enabled);
        item->setShortcut(shortcut);
        // Shown as a reminder of the window's keys; the menu does not own them.
        item->setShortcutContext(Qt::WidgetShortcut);
        QObject::connect(item, &QAction::triggered, menu, [guard, action] {
            if (guard)
                action(*guard);
        });
        return item;
    };
    // Without a live chart these three are false, which also turns off Copy, as it shares the
    // condition for Duplicate.
    const bool canRename = live && canRenameElement(*live, id);
    const bool canDuplicate = live && canDuplicateElement(*live, id);
    const bool canDelete = live && canDeleteElement(*live, id);
    // The id is captured by value, because the caller's string may be gone when the entry is
    // triggered.
    add(QT_TRANSLATE_NOOP("ExplorationItemContextMenu", "Rename"), canRename, {},
        [id](ExplorationItemEdits& c) { c.beginRenamingInOutline(id); });
    add(QT_TRANSLATE_NOOP("ExplorationItemContextMenu", "Duplicate"), canDuplicate, QKeySequence(Qt::CTRL | Qt::Key_D),
        [id](ExplorationItemEdits& c) { c.duplicateElement(id); });
    menu->addSeparator();
    add(QT_TRANSLATE_NOOP("ExplorationItemContextMenu", "Bring Forward"), true, {}, [id](ExplorationItemEdits& c) {
        // The step counts from the front, so -1 moves the item forward and +1 moves it back.
        c.moveElementInStack(id, -1, menuText(QT_TRANSLATE_NOOP("ExplorationItemContextMenu", "Bring Forward")));
    });
    add(QT_TRANSLATE_NOOP("ExplorationItemContextMenu", "Send Backward"), true, {}, [id](ExplorationItemEdits& c) {
        c.moveElementInStack(id, +1, menuText(QT_TRANSLATE_NOOP("ExplorationItemContextMenu", "Send Backward")));
    });
    menu->addSeparator();
    add(QT_TRANSLATE_NOOP("ExplorationItemContextMenu", "Copy"), canDuplicate, QKeySequence::Copy,
        [id](ExplorationItemEdits& c) { c.copyElement(id); });
    add(QT_TRANSLATE_NOOP("ExplorationItemContextMenu", "Paste"), items.canPasteElement(), QKeySequence::Paste,
        [](ExplorationItemEdits& c) { c.pasteElement(); });
    menu->addSeparator();
    add(QT_TRANSLATE_NOOP("ExplorationItemContextMenu", "Delete"), canDelete, {},
        [id](ExplorationItemEdits& c) { c.deleteElement(id); });
    return menu;
}

} // namespace vorn
