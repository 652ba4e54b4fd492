/*
 * Builds the entries of a tab's context menu and carries out the one that is chosen.
 * tabMenuEntries lists the entries and decides which are enabled; performTabMenuEntry sends a
 * page's entry to the open function that page registered and hands the others to
 * performTabMenuAction. Building and performing both turn the tab into a frame id through
 * frameIdOfTab, so a menu on a page tab acts on the frame behind it. An entry is plain data, and
 * performing it looks up the document and the frame again, because either may have changed while
 * the menu was up.
 */
#include "VornTrevani/Tabs/TabContextMenuModel.h"

#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DerivedUuid.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Export/ExportSheetRequests.h"
#include "VornTrevani/Pages/PageMenuEntries.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Tabs/CanvasReveal.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>
#include <variant>

namespace vorn {
namespace {

// Gives the free functions below a static tr() whose translation context is vorn::TabContextMenu.
// Changing that text cuts the titles off from their existing translations.
struct TabMenuTexts {
    Q_DECLARE_TR_FUNCTIONS(vorn::TabContextMenu)
};

// submenu and pageEntry keep their defaults here; the callers that need them fill them in
// afterwards.
TabMenuEntry entry(TabMenuAction action, const QString& title, bool enabled = true, bool separatorBefore = false)
{
    TabMenuEntry e;
    e.action = action;
    e.title = title;
    e.enabled = enabled;
    e.separatorBefore = separatorBefore;
    return e;
}

// Null when the manager has no document or holds a QObject that is not a Document, so callers test
// the result before using it.
Document* documentOf(const DocumentTabBarManager& manager)
{
    return qobject_cast<Document*>(manager.document());
}

// The frame the tab's frame entries act on: the tab's own, or the frame a
// page standing for it shows (its dictionary), whose tab id is derived from
// the frame's id with the page's kind. When no frame shows there, the tab's
// id, which names no item, so the entries find nothing to act on.
Uuid frameIdOfTab(const DocumentTabBarManager& manager, const DocumentTabBarItemPtr& item)
{
    const Document* document = documentOf(manager);
    if (!document || item->itemType() == DocumentItemType::Frame)
        return item->id();
    // The search goes forward: for each frame it derives the id that a page of this tab's kind
    // would have and compares it with the tab's id. Its cost grows with the number of frames.
    for (const auto& frame : document->frames())
        if (derivedUuid(frame->id(), item->itemType().name()) == item->id())
            return frame->id();
    return item->id();
}

std::shared_ptr<DataFrame> frameOfTab(const DocumentTabBarManager& manager, const DocumentTabBarItemPtr& item)
{
    Document* document = documentOf(manager);
    if (!document)
        return nullptr;
    // The cast gives null when the item found is not a DataFrame, so callers have one null test
    // for both no document and no frame.
    return std::dynamic_pointer_cast<DataFrame>(document->item(frameIdOfTab(manager, item)));
}

void closeAll(DocumentTabBarManager& manager, const std::function<bool(qsizetype, const DocumentTabBarItemPtr&)>& which)
{
    // A copy, because closing a tab changes the manager's list. `which` therefore sees the
    // positions from before the first close. With A, B, C, D and a test of i > 1, C and D are both
    // closed; on the live list D would move to position 2 once C had gone, and the loop, already
    // at 3, would miss it.
    const QList<DocumentTabBarItemPtr> snapshot = manager.tabs();
    for (qsizetype i = 0; i < snapshot.size(); ++i) {
        // The loop does not check whether the tab really closed, so one that stays open does not
        // keep the later ones from being tried.
        if (which(i, snapshot.at(i)))
            manager.closeTab(snapshot.at(i), false);
    }
}

// The selected columns of that frame, for the sheets that preselect them.
std::vector<std::string> selectedColumns(const Document& document, const Uuid& frameId)
{
    // get_if gives null when the selection is of another kind than columns. That case and columns
    // of another frame both give an empty list, so the sheet opens with nothing preselected.
    const auto* columns = std::get_if<ColumnsSelection>(&document.selectionManager().selection);
    if (!columns || columns->frameId != frameId)
        return {};
    return {columns->values.begin(), columns->values.end()};
}

// The copy opens in a tab of its own once the menu has closed.
void duplicateFrame(DocumentTabBarManager& manager, Document& document, const Uuid& id)
{
    const auto copies = document.duplicateItems({id}, true);
    // The manager may be destroyed before the posted call runs. The QPointer then reads null and
    // the call does nothing, where a plain pointer would dangle. The copies are captured by value
    // because this method has returned by then.
    QPointer<DocumentTabBarManager> later(&manager);
    postToMain(&manager, [later, copies] {
        if (!later)
            return;
        for (const auto& copy : copies)
            later->openTab(DocumentTabBarItem::frame(*copy), false);
    });
}

// The tab menu's entries the pages registered for `section`, the first one
// after a separator; whether there were any.
bool addPageEntries(std::vector<TabMenuEntry>& entries, PageMenuSection section, const PageMenuTarget& target)
{
    // Does two jobs: it puts the separator before the first entry and tells whether there was one.
    // Two pages get true and then false, and the method returns true; with no page it stays true
    // and the method returns false.
    bool separatorBefore = true;
    for (const PageMenuEntry& page : PageMenuRegistry::application().entries(PageMenuPlace::tabMenu, section)) {
        TabMenuEntry e = entry(TabMenuAction::pageEntry, page.title(), page.isEnabled(target), separatorBefore);
        // The name is the key by which performTabMenuEntry finds the page in the registry again.
        e.pageEntry = page.name;
        entries.push_back(std::move(e));
        separatorBefore = false;
    }
    return !separatorBefore;
}

} // namespace

// Gives an empty list for a null item. Entries about tabs come first and are there for a tab of
// any kind; the entries about a frame follow when the tab stands for one.
std::vector<TabMenuEntry> tabMenuEntries(const DocumentTabBarManager& manager, const DocumentTabBarItemPtr& item)
{
    std::vector<TabMenuEntry> entries;
    if (!item)
        return entries;
    const QList<DocumentTabBarItemPtr>& tabs = manager.tabs();
    // Compares ids and not pointers, since the item may be another instance of the open tab. The
    // test for an empty list must come first, as last() needs an element.
    const bool isRightmost = !tabs.isEmpty() && tabs.last()->id() == item->id();
    const bool isTemporary = isSameTab(manager.temporaryTab(), item);

    // Its key is the window's Close key, which the view shows.
    entries.push_back(entry(TabMenuAction::closeTab, TabMenuTexts::tr("Close Tab")));
    entries.push_back(entry(TabMenuAction::closeOtherTabs, TabMenuTexts::tr("Close Other Tabs")));
    entries.push_back(entry(TabMenuAction::closeTabsToTheRight, TabMenuTexts::tr("Close Tabs to the Right"), !isRightmost));
    entries.push_back(entry(TabMenuAction::closeAll, TabMenuTexts::tr("Close All")));
    // Left out altogether for a permanent tab, whereas Close Tabs to the Right stays in its place
    // and is disabled.
    if (isTemporary)
        entries.push_back(entry(TabMenuAction::keepOpen, TabMenuTexts::tr("Keep Open")));

    // A tab of another kind ends here with the four closing entries, plus Keep Open when it is
    // temporary.
    if (item->itemType() != DocumentItemType::Frame && !PageMenuRegistry::application().isFrameTabKind(item->itemType()))
        return entries;

    Document* document = documentOf(manager);
    // document may be null here. The entries below test it before they ask for its services, and
    // the pages' isEnabled receives the same null in the target.
    const PageMenuTarget target{document, frameIdOfTab(manager, item)};
    // Enabled for a local source only; the tab of a frame from Postgres, for example, shows the
    // entry disabled.
    entries.push_back(entry(TabMenuAction::showInFileManager, TabMenuTexts::tr("Show in File Manager"),
                            item->sourceLocation() == FlowSourceLocation::local, true));
    addPageEntries(entries, PageMenuSection::framePages, target);
    entries.push_back(entry(TabMenuAction::openInTab, TabMenuTexts::tr("Open in Tab"), false, true));
    entries.push_back(entry(TabMenuAction::openInCanvas, TabMenuTexts::tr("Open in Canvas")));
    // Enabled while the document has a copy service. The service is tested again when the action
    // is performed.
    entries.push_back(entry(TabMenuAction::copy, TabMenuTexts::tr("Copy"),
                            document && document->services().copyItems, true));
    entries.push_back(entry(TabMenuAction::rename, TabMenuTexts::tr("Rename")));
    entries.push_back(entry(TabMenuAction::duplicate, TabMenuTexts::tr("Duplicate")));
    // Decides who begins the group. If a page added an entry, that entry has the separator and New
    // Chart follows without one; if none did, New Chart gets the separator itself.
    const bool analyses = addPageEntries(entries, PageMenuSection::frameAnalyses, target);
    entries.push_back(entry(TabMenuAction::newChart, TabMenuTexts::tr("New Chart"),
                            document && document->services().openExploration, !analyses));
    entries.push_back(entry(TabMenuAction::sortBy, TabMenuTexts::tr("Sort By..."), true, true));
    entries.push_back(entry(TabMenuAction::groupBy, TabMenuTexts::tr("Group By...")));
    // The parent entry only opens the submenu and performs nothing; its two children carry the
    // actions that drop rows.
    TabMenuEntry dropDuplicates = entry(TabMenuAction::dropDuplicates, TabMenuTexts::tr("Drop Duplicates"));
    dropDuplicates.submenu = {entry(TabMenuAction::dropDuplicatesKeepOne, TabMenuTexts::tr("Keep One Occurrence")),
                              entry(TabMenuAction::dropDuplicatesDropAll, TabMenuTexts::tr("Drop All Occurrences"))};
    entries.push_back(dropDuplicates);
    entries.push_back(entry(TabMenuAction::exportFrame, TabMenuTexts::tr("Export..."), true, true));
    entries.push_back(entry(TabMenuAction::deleteFrame, TabMenuTexts::tr("Delete"), true, true));
    return entries;
}

namespace {

void closeTabsRightOf(DocumentTabBarManager& manager, const Uuid& id)
{
    qsizetype index = -1;
    for (qsizetype i = 0; i < manager.tabs().size(); ++i) {
        if (manager.tabs().at(i)->id() == id) {
            index = i;
            break;
        }
    }
    // The tab may be gone by the time the entry is performed. Without this return index would stay
    // -1, the test i > index would hold for each position, and all the tabs would be closed.
    if (index < 0)
        return;
    closeAll(manager, [&](qsizetype i, const DocumentTabBarItemPtr&) { return i > index; });
}

// The sound is an optional service; a document without it stays silent.
void beep(const Document& document)
{
    if (document.services().beep)
        document.services().beep();
}

// Sort By... or Group By... over the frame's selected columns. A window with
// no dialog for the sheet would leave the request open with nothing on
// screen: the alert sound instead.
template <class Request>
void requestColumnsSheet(DocumentTabBarManager& manager, const Uuid& id)
{
    Document* document = documentOf(manager);
    if (!document)
        return;
    if (!document->sheetsManager()->canPresent<Request>()) {
        beep(*document);
        return;
    }
    // Request must be default-constructible and have the members frameId and columns, as
    // SortByItem and GroupByItem do.
    Request request;
    request.frameId = id;
    request.columns = selectedColumns(*document, id);
    document->sheetsManager()->request(std::move(request));
}

// The export sheet, or the alert sound while another sheet shows (or the
// window has none for it).
void requestExport(DocumentTabBarManager& manager, const Uuid& id)
{
    Document* document = documentOf(manager);
    if (!document)
        return;
    if (document->sheetsManager()->isPresentingSheet() || !document->sheetsManager()->canPresent<ExportItem>()) {
        beep(*document);
        return;
    }
    document->sheetsManager()->request(ExportItem(id));
}

// Takes the document from the frame and not from the manager. Both the document and the chart
// service are tested, because the service receives references and may not be set.
void openChart(const DocumentTabBarManager& manager, const DocumentTabBarItemPtr& item)
{
    if (const auto frame = frameOfTab(manager, item)) {
        Document* document = frame->document();
        if (document && document->services().openExploration)
            document->services().openExploration(*document, *frame);
    }
}

// Whole rows: no columns named.
void dropDuplicateRows(const DocumentTabBarManager& manager, const DocumentTabBarItemPtr& item, TabMenuAction action)
{
    // The frame needs a document because its undo manager is passed along; a frame without one is
    // left as it is. Keep One Occurrence maps to ANY, and the other action that leads here to
    // NONE.
    if (const auto frame = frameOfTab(manager, item); frame && frame->document())
        dropDuplicates(*frame, {},
            action == TabMenuAction::dropDuplicatesKeepOne ? DropDuplicatesKeepOption::ANY : DropDuplicatesKeepOption::NONE,
            &frame->document()->undoManager());
}

} // namespace

void performTabMenuAction(DocumentTabBarManager& manager, const DocumentTabBarItemPtr& item, TabMenuAction action,
                          const std::function<void(const Uuid&)>& rename)
{
    if (!item)
        return;
    // Two ids for two kinds of action: id names the tab and serves the closing actions, frameId
    // names the frame and serves the frame actions. They are equal for a frame tab and differ for
    // a page tab such as a dictionary.
    const Uuid id = item->id();
    const Uuid frameId = frameIdOfTab(manager, item);
    Document* document = documentOf(manager);
    // There is no default branch, so a compiler that warns about switches can point out a new
    // action that has no case.
    switch (action) {
    case TabMenuAction::closeTab:
        manager.closeTab(item, false);
        return;
    case TabMenuAction::closeOtherTabs:
        closeAll(manager, [&](qsizetype, const DocumentTabBarItemPtr& tab) { return tab->id() != id; });
        return;
    case TabMenuAction::closeTabsToTheRight:
        closeTabsRightOf(manager, id);
        return;
    case TabMenuAction::closeAll:
        closeAll(manager, [](qsizetype, const DocumentTabBarItemPtr&) { return true; });
        return;
    case TabMenuAction::keepOpen:
        // The tab stays open and merely loses its temporary mark. item is not used, since the menu
        // offers this entry on the temporary tab alone.
        manager.setTemporaryTab(nullptr);
        return;
    case TabMenuAction::showInFileManager:
        if (document)
            document->itemsManager()->showInFinder({frameId});
        return;
    case TabMenuAction::openInCanvas:
        revealInCanvas(manager, frameId);
        return;
    case TabMenuAction::rename:
        // The caller does the renaming and is given the frame's id, so renaming from a page tab is
        // about the frame. An empty function means nothing happens.
        if (rename)
            rename(frameId);
        return;
    case TabMenuAction::sortBy:
        requestColumnsSheet<SortByItem>(manager, frameId);
        return;
    case TabMenuAction::groupBy:
        requestColumnsSheet<GroupByItem>(manager, frameId);
        return;
    case TabMenuAction::exportFrame:
        requestExport(manager, frameId);
        return;
    case TabMenuAction::deleteFrame:
        if (document)
            document->deleteFrames({frameId});
        return;
    case TabMenuAction::duplicate:
        if (document)
            duplicateFrame(manager, *document, frameId);
        return;
    case TabMenuAction::copy:
        // Tested although the menu disables the entry without this service, because a caller can
        // pass an action without building the menu.
        if (document && document->services().copyItems)
            document->services().copyItems(*document, {frameId});
        return;
    case TabMenuAction::newChart:
        openChart(manager, item);
        return;
    case TabMenuAction::dropDuplicatesKeepOne:
    case TabMenuAction::dropDuplicatesDropAll:
        dropDuplicateRows(manager, item, action);
        return;
    case TabMenuAction::openInTab:
    case TabMenuAction::dropDuplicates:
        // Always disabled, and a submenu.
    case TabMenuAction::pageEntry:
        // The page's own action (performTabMenuEntry).
        return;
    }
}

// The way in for an entry chosen from tabMenuEntries. It does not look at entry.enabled, so
// keeping a disabled entry from being chosen is up to the caller.
void performTabMenuEntry(DocumentTabBarManager& manager, const DocumentTabBarItemPtr& item, const TabMenuEntry& entry,
                         const std::function<void(const Uuid&)>& rename)
{
    if (!item)
        return;
    if (entry.action != TabMenuAction::pageEntry) {
        performTabMenuAction(manager, item, entry.action, rename);
        return;
    }
    // Nothing happens when no page is found under that name or the page has no open function.
    if (const PageMenuEntry* page = PageMenuRegistry::application().find(PageMenuPlace::tabMenu, entry.pageEntry);
        page && page->open)
        page->open({documentOf(manager), frameIdOfTab(manager, item)});
}

} // namespace vorn
