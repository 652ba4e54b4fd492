/*
 * Builds the context menu for columns of a preview table and turns choices into signals. The
 * constructor lays out the entries once, switching them on or off by the feature bits, the column
 * types and the sheets the window can show; nothing is worked out again later, so a changed state
 * needs a new menu. The handlers change no data: they emit a signal with the anchor column, with
 * the whole target set or with no columns, and leave the work to the receiver.
 */
#include "VornTrevani/ColumnOpsViews/PreviewTableColumnMenu.h"

#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/ColumnOpsViews/CastMenu.h"
#include "VornTrevani/ControlsViews/MenuAccelerators.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Pages/PageMenuEntries.h"

namespace vorn {

namespace {

// Feature bits the menu reads.
constexpr int64_t deleteColumnsFeature = 2;
constexpr int64_t renameColumnsFeature = 4;
constexpr int64_t columnTransformsFeature = 128;

// A null manager counts as a window that can show no sheet, so the entries that need one are built
// disabled.
template <class Request>
bool canRequest(const DocumentSheetsManager* sheets)
{
    return sheets && sheets->canPresent<Request>();
}

} // namespace

// Searches depth first in menu order and returns the first match, or null. An action's own title
// is compared before its submenu is entered, so "Sort" gives the entry that opens the submenu. A
// title that occurs twice resolves to the earlier one. Comparing without the accelerator letter
// keeps the lookup working once letters have been put into the texts.
QAction* findMenuAction(const QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions()) {
        if (withoutAcceleratorLetter(action->text()) == title)
            return action;
        if (QMenu* submenu = action->menu())
            if (QAction* found = findMenuAction(*submenu, title))
                return found;
    }
    return nullptr;
}

PreviewTableColumnMenu::PreviewTableColumnMenu(int64_t anchor, IndexSet target, std::vector<CastableType> types,
    int64_t features, const DocumentSheetsManager* sheets, QWidget* parent)
    : QMenu(tr("Column Menu"), parent)
    , m_anchor(anchor)
    , m_target(std::move(target))
{
    // The bits are tested independently: features 6 (2 + 4) turns on Delete and Rename but leaves
    // the entries that depend on transforms off.
    const bool transforms = (features & columnTransformsFeature) != 0;
    const bool single = m_target.count() == 1;
    // Several columns can share one type in this list: two text columns given as {String} count as
    // text only, while {String, Integer} or an empty list do not. The size test has to come first,
    // because front() on an empty vector is undefined.
    const bool textOnly = types.size() == 1 && types.front().id == CastableTypeId::String;

    addItem(*this, tr("Show Details"), single, &PreviewTableColumnMenu::handleShowDetails);
    addSeparator();

    auto* cast = new CastMenu(types, transforms, this);
    connect(cast, &CastMenu::typeChosen, this, [this](const CastableType& type) { emit castRequested(m_target, type); });
    addMenu(cast);

    // Trim, upper-case and lower-case change every target column in one
    // step the table undoes at once.
    QMenu* clean = addMenu(tr("Clean"));
    addItem(*clean, tr("Trim"), transforms && textOnly, &PreviewTableColumnMenu::handleTrim);
    addItem(*clean, tr("Uppercase"), transforms && textOnly, &PreviewTableColumnMenu::handleUppercase);
    addItem(*clean, tr("Lowercase"), transforms && textOnly, &PreviewTableColumnMenu::handleLowercase);
    addItem(*this, tr("Split..."), single && transforms && textOnly && canRequest<SplitColumnItem>(sheets),
        &PreviewTableColumnMenu::handleSplit);
    addSeparator();

    addItem(*this, tr("Insert"), transforms, &PreviewTableColumnMenu::handleInsert);
    addItem(*this, tr("Rename"), (features & renameColumnsFeature) != 0, &PreviewTableColumnMenu::handleRename);
    addItem(*this, tr("Duplicate"), transforms, &PreviewTableColumnMenu::handleDuplicate);
    addItem(*this, tr("Copy"), true, &PreviewTableColumnMenu::handleCopy);
    addItem(*this, tr("Paste"), true, &PreviewTableColumnMenu::handlePaste);
    addSeparator();
    // The pages' entries (the frame's profile); the menu does not know its
    // frame, so its host opens them.
    Document* document = sheets ? sheets->document() : nullptr;
    // The registry is read while the menu is built, so an entry registered afterwards does not
    // appear in this menu.
    for (const PageMenuEntry& entry : PageMenuRegistry::application().entries(PageMenuPlace::columnMenu, PageMenuSection::frameAnalyses)) {
        QAction* action = addAction(entry.title());
        action->setEnabled(entry.isEnabled({document, {}}));
        // The name is copied into the lambda because the loop's reference cannot be relied on when
        // the action is triggered later.
        connect(action, &QAction::triggered, this, [this, name = entry.name] { emit pageEntryRequested(m_target, name); });
    }
    addSeparator();

    QMenu* sort = addMenu(tr("Sort"));
    addItem(*sort, tr("Ascending"), transforms, &PreviewTableColumnMenu::handleSortAscending);
    addItem(*sort, tr("Descending"), transforms, &PreviewTableColumnMenu::handleSortDescending);
    addItem(*sort, tr("Custom"), transforms && canRequest<SortByItem>(sheets),
        &PreviewTableColumnMenu::handleSortCustom);
    addItem(*this, tr("Group By..."), transforms && canRequest<GroupByItem>(sheets),
        &PreviewTableColumnMenu::handleGroupBy);
    // Without a handler these stay disabled whatever the features say.
    addItem(*this, tr("Pivot"), false, nullptr);
    addItem(*this, tr("Melt"), false, nullptr);
    QMenu* duplicates = addMenu(tr("Drop Duplicates"));
    addItem(*duplicates, tr("Keep One Occurrence"), transforms, &PreviewTableColumnMenu::handleKeepOneOccurrence);
    addItem(*duplicates, tr("Drop All Occurrences"), transforms, &PreviewTableColumnMenu::handleDropAllOccurrences);
    addSeparator();
    addItem(*this, tr("Delete"), (features & deleteColumnsFeature) != 0, &PreviewTableColumnMenu::handleDelete);
}

QAction* PreviewTableColumnMenu::findAction(const QString& title) const
{
    return findMenuAction(*this, title);
}

// The action goes into the given menu or submenu, but the handler runs on this object, so submenus
// need no class of their own. A null handler forces the entry off and leaves it unconnected, even
// when enabled is true.
QAction* PreviewTableColumnMenu::addItem(QMenu& menu, const QString& title, bool enabled,
    void (PreviewTableColumnMenu::*handler)())
{
    QAction* action = menu.addAction(title);
    action->setEnabled(enabled && handler);
    if (handler)
        connect(action, &QAction::triggered, this, handler);
    return action;
}

void PreviewTableColumnMenu::handleShowDetails()
{
    emit showDetailsRequested(m_anchor);
}
void PreviewTableColumnMenu::handleTrim()
{
    emit trimRequested(m_target);
}
void PreviewTableColumnMenu::handleUppercase()
{
    emit uppercaseRequested(m_target);
}
void PreviewTableColumnMenu::handleLowercase()
{
    emit lowercaseRequested(m_target);
}
void PreviewTableColumnMenu::handleSplit()
{
    emit splitRequested(m_anchor);
}
void PreviewTableColumnMenu::handleInsert()
{
    emit insertRequested(m_anchor);
}
void PreviewTableColumnMenu::handleRename()
{
    emit renameRequested(m_anchor);
}
void PreviewTableColumnMenu::handleDuplicate()
{
    emit duplicateRequested(m_target);
}
// Copy, paste and delete pass no columns, so the receiver has to know which ones are meant.
void PreviewTableColumnMenu::handleCopy()
{
    emit copyRequested();
}
void PreviewTableColumnMenu::handlePaste()
{
    emit pasteRequested();
}
void PreviewTableColumnMenu::handleDelete()
{
    emit deleteRequested();
}
void PreviewTableColumnMenu::handleSortAscending()
{
    emit sortRequested(m_target, ColumnMenuSortOrder::ascending);
}
void PreviewTableColumnMenu::handleSortDescending()
{
    emit sortRequested(m_target, ColumnMenuSortOrder::descending);
}
void PreviewTableColumnMenu::handleSortCustom()
{
    emit sortRequested(m_target, ColumnMenuSortOrder::custom);
}
void PreviewTableColumnMenu::handleGroupBy()
{
    emit groupByRequested(m_target);
}
void PreviewTableColumnMenu::handleKeepOneOccurrence()
{
    emit dropDuplicatesRequested(m_target, ColumnMenuDropDuplicatesOption::keepOne);
}
void PreviewTableColumnMenu::handleDropAllOccurrences()
{
    emit dropDuplicatesRequested(m_target, ColumnMenuDropDuplicatesOption::dropAll);
}

} // namespace vorn
