/*
 * Builds the context menu for a row of the project outline and carries out the entry chosen from
 * it. Configuring records the kind of row, the clicked id and the target ids, then returns the
 * entries to show. Performing works from that recorded state, so configuring must come first for
 * the same click. Some actions use the clicked row alone, others the whole target list. Items are
 * looked up again by id when an action runs, and work that touches tabs or the canvas is posted to
 * the main thread behind guarded pointers.
 */
#include "VornTrevani/Sidebar/SidebarNavigationMenu.h"

#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentCanvas.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Export/ExportSheetRequests.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Sidebar/ProjectOutline.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Sources/LocalFlowSource.h>

#include <QTimer>

#include <algorithm>

namespace vorn {

namespace {

// The submenu starts empty; the one entry that needs it is filled in afterwards.
SidebarMenuEntry entry(SidebarMenuAction action, QString title, bool enabled = true, bool separatorBefore = false)
{
    return {action, std::move(title), enabled, separatorBefore, {}};
}

} // namespace

SidebarNavigationMenu::SidebarNavigationMenu(Document& document, ProjectOutline& outline, QObject* parent)
    : QObject(parent)
    , m_document(&document)
    , m_outline(&outline)
{
}

// Decides which rows the menu acts on and which entries it offers. A missing row, outline or
// document gives the empty-space menu, whose single action needs neither a clicked id nor targets.
std::vector<SidebarMenuEntry> SidebarNavigationMenu::configure(const ProjectNavigationNode* clicked)
{
    if (!clicked || !m_outline || !m_document) {
        m_kind = Kind::emptySpace;
        return {entry(SidebarMenuAction::newRootFolder, tr("New Folder"))};
    }
    m_clickedId = clicked->id();
    m_clickedType = clicked->item.type;
    // Both the kind and the actual object must say frame. An item of a frame kind whose object is
    // not a DataFrame gets the general item menu.
    const bool isFrame = isFrameKind(clicked->item.type) && dynamic_cast<const DataFrame*>(clicked->item.base.get());
    const bool isFolder = clicked->item.type == DocumentItemType::Folder;
    m_kind = isFrame ? Kind::frame : isFolder ? Kind::folder : Kind::item;

    // The selection when the clicked row is part of it (for a frame, the
    // selected frames only), else the clicked row alone.
    std::vector<Uuid> selected;
    for (const ProjectNavigationNode* each : m_outline->selectedNodes())
        if (!isFrame || dynamic_cast<const DataFrame*>(each->item.base.get()))
            selected.push_back(each->id());
    // Say frames A and C and chart B are selected. A click on A targets A and C, a click on B
    // targets all three, and a click on an unselected D targets D alone.
    const bool clickedIsSelected = std::find(selected.begin(), selected.end(), m_clickedId) != selected.end();
    m_targets = clickedIsSelected ? selected : std::vector<Uuid>{m_clickedId};

    switch (m_kind) {
    case Kind::frame: return frameEntries();
    case Kind::folder: return folderEntries();
    case Kind::item:
    case Kind::emptySpace: break;
    }
    return itemEntries();
}

QString SidebarNavigationMenu::newFolderWithSelectionTitle() const
{
    // The target list holds at least the clicked row once a row has been configured, so the count
    // starts at one.
    return m_targets.size() == 1 ? tr("New Folder with Selection (1 Item)")
                                 : tr("New Folder with Selection (%1 Items)").arg(m_targets.size());
}

std::vector<SidebarMenuEntry> SidebarNavigationMenu::frameEntries() const
{
    const DocumentSheetsManager& sheets = *m_document->sheetsManager();
    // One local source among the targets is enough to enable the entry. An id that no longer
    // resolves to a frame counts as not local.
    const bool anyLocal = std::any_of(m_targets.begin(), m_targets.end(), [&](const Uuid& id) {
        const auto frame = std::dynamic_pointer_cast<DataFrame>(m_document->item(id));
        return frame && frame->flowDataFrame()->source().flowSourceType() == FlowSourceType::local;
    });
    // Union and Join take exactly two frames, while the drop-duplicates choices take exactly one.
    // With three targets both groups are shown but disabled.
    const bool two = m_targets.size() == 2;
    const bool one = m_targets.size() == 1;
    std::vector<SidebarMenuEntry> entries{
        entry(SidebarMenuAction::showInFileManager, tr("Show in File Manager"), anyLocal),
        entry(SidebarMenuAction::openInTab, tr("Open in Tab"), true, true),
        entry(SidebarMenuAction::openInCanvas, tr("Open in Canvas")),
        entry(SidebarMenuAction::rename, tr("Rename"), true, true),
        entry(SidebarMenuAction::duplicate, tr("Duplicate")),
        entry(SidebarMenuAction::newFolderWithSelection, newFolderWithSelectionTitle()),
        entry(SidebarMenuAction::sortBy, tr("Sort By..."), sheets.canPresent<SortByItem>(), true),
        entry(SidebarMenuAction::groupBy, tr("Group By..."), sheets.canPresent<GroupByItem>()),
        entry(SidebarMenuAction::unionFrames, tr("Union"), two && sheets.canPresent<UnionItem>()),
        entry(SidebarMenuAction::joinFrames, tr("Join"), two && sheets.canPresent<JoinItem>()),
        entry(SidebarMenuAction::dropDuplicates, tr("Drop Duplicates")),
        entry(SidebarMenuAction::exportFrame, tr("Export..."), sheets.canPresent<ExportItem>(), true),
        entry(SidebarMenuAction::deleteFrames, tr("Delete"), true, true),
    };
    // Index 10 is the Drop Duplicates entry, counted from zero in the list above. Adding, removing
    // or moving an entry before it means changing this number, or the submenu lands under another
    // title.
    std::vector<SidebarMenuEntry>& submenu = entries[10].submenu;
    submenu.push_back(entry(SidebarMenuAction::dropDuplicatesKeepOne, tr("Keep One Occurrence"), one));
    submenu.push_back(entry(SidebarMenuAction::dropDuplicatesDropAll, tr("Drop All Occurrences"), one));
    return entries;
}

std::vector<SidebarMenuEntry> SidebarNavigationMenu::folderEntries() const
{
    return {
        entry(SidebarMenuAction::rename, tr("Rename")),
        entry(SidebarMenuAction::newSubfolder, tr("New Folder"), true, true),
        entry(SidebarMenuAction::newFolderWithSelection, newFolderWithSelectionTitle()),
        entry(SidebarMenuAction::deleteFolder, tr("Delete"), true, true),
    };
}

std::vector<SidebarMenuEntry> SidebarNavigationMenu::itemEntries() const
{
    std::vector<SidebarMenuEntry> entries;
    const bool folder = m_clickedType == DocumentItemType::Folder;
    if (!folder)
        entries.push_back(entry(SidebarMenuAction::openItemInTab, tr("Open in Tab")));
    // The separator is asked for only when Open in Tab stands above, so the menu does not begin
    // with one.
    entries.push_back(entry(SidebarMenuAction::rename, tr("Rename"), true, !folder));
    entries.push_back(entry(SidebarMenuAction::newFolderWithSelection, newFolderWithSelectionTitle()));
    entries.push_back(entry(SidebarMenuAction::deleteItem, tr("Delete"), true, true));
    return entries;
}

namespace {

// The canvas comes forward, with the frame selected on it; once the canvas
// shows (half a second, the time its page takes to come in), the frame is
// brought into the middle of its view and to the front.
void openInCanvas(Document& document, const Uuid& id)
{
    // The steps below run after this function has returned, when the document may be gone. The
    // guard turns null in that case, and the id is captured by value because the reference may not
    // outlive the call.
    QPointer<Document> guard(&document);
    postToMain(&document, [guard, id] {
        if (!guard)
            return;
        // Having no selected tab is what leaves the canvas in front.
        if (DocumentTabBarManager* tabs = tabBarManager(*guard))
            tabs->setSelectedTab(nullptr);
        guard->updateSelectionManager([id](DocumentSelectionManager& selection) { selection.select({id}); });
        // The document is also the timer's context object, so Qt drops the call if it is destroyed
        // first. The canvas is looked up when the timer fires, not when it is started.
        QTimer::singleShot(SidebarNavigationMenu::revealDelayMs, guard, [guard, id] {
            if (guard && guard->canvas())
                guard->canvas()->revealElement(id);
        });
    });
}

// Copies of the items; while a tab is shown, each copy opens in a tab of
// its own (a temporary tab that shows it is made no longer temporary).
void duplicateIntoTabs(Document& document, const std::set<Uuid>& targets)
{
    DocumentTabBarManager* tabs = tabBarManager(document);
    // Read before duplicating, so the choice rests on what was shown when the action began. With
    // no tab selected, the copies are made and no tabs are opened.
    const bool hadSelectedTab = tabs && tabs->selectedTab();
    const auto copies = document.duplicateItems(targets, false);
    if (!hadSelectedTab)
        return;
    QPointer<Document> guard(&document);
    // The captured copies are held by the closure until it runs, while the tab manager is fetched
    // again because it may have gone in between.
    postToMain(&document, [guard, copies] {
        DocumentTabBarManager* later = guard ? tabBarManager(*guard) : nullptr;
        if (!later)
            return;
        for (const auto& copy : copies) {
            const DocumentTabBarItemPtr tab = DocumentTabBarItem::frame(*copy);
            if (const DocumentTabBarItemPtr& temporary = later->temporaryTab()) {
                if (temporary->id() == tab->id())
                    later->setTemporaryTab(nullptr);
                continue;
            }
            later->addTab(tab);
        }
    });
}

// The Sort or Group By sheet for the frame, over its selected columns.
void requestSortOrGroup(Document& document, const DataFrame& frame, bool sort)
{
    // Stays empty unless the current selection is one of columns and belongs to this very frame.
    // Columns selected in another frame must not leak into the request, since their names may not
    // exist here.
    std::vector<std::string> columns;
    if (const auto* chosen = std::get_if<ColumnsSelection>(&document.selectionManager().selection);
        chosen && chosen->frameId == frame.id())
        columns.assign(chosen->values.begin(), chosen->values.end());
    if (sort) {
        SortByItem request;
        request.frameId = frame.id();
        request.columns = std::move(columns);
        document.sheetsManager()->request(std::move(request));
    } else {
        GroupByItem request;
        request.frameId = frame.id();
        request.columns = std::move(columns);
        document.sheetsManager()->request(std::move(request));
    }
}

// The Union or Join sheet of two frames.
void requestCombination(Document& document, const Uuid& first, const Uuid& second, bool isUnion)
{
    if (isUnion) {
        UnionItem request;
        request.frameIdA = first;
        request.frameIdB = second;
        document.sheetsManager()->request(std::move(request));
    } else {
        JoinItem request;
        request.frameIdA = first;
        request.frameIdB = second;
        document.sheetsManager()->request(std::move(request));
    }
}

} // namespace

// Acts on the clicked id and targets left by the last configuration. It does nothing once the
// document or outline is gone.
void SidebarNavigationMenu::perform(SidebarMenuAction action)
{
    Document* document = m_document.data();
    ProjectOutline* outline = m_outline.data();
    if (!document || !outline)
        return;
    DocumentItemsManager& items = *document->itemsManager();
    // The set serves the calls that take unordered ids. The vector is kept for the file manager
    // and for finding the second frame of a combination.
    const std::set<Uuid> targets(m_targets.begin(), m_targets.end());
    // Looked up at the moment of use, so a frame deleted since the menu opened gives null and the
    // action is skipped. The returned shared pointer keeps the frame alive during the call.
    const auto clickedFrame = [&] { return std::dynamic_pointer_cast<DataFrame>(document->item(m_clickedId)); };
    switch (action) {
    case SidebarMenuAction::showInFileManager:
        items.showInFinder(m_targets);
        return;
    case SidebarMenuAction::openInTab:
    case SidebarMenuAction::openItemInTab:
        outline->openItem(m_clickedId);
        return;
    case SidebarMenuAction::openInCanvas:
        return openInCanvas(*document, m_clickedId);
    case SidebarMenuAction::rename:
        outline->beginRenaming(m_clickedId);
        return;
    case SidebarMenuAction::duplicate:
        return duplicateIntoTabs(*document, targets);
    case SidebarMenuAction::newFolderWithSelection:
        outline->createFolder(targets);
        return;
    case SidebarMenuAction::sortBy:
    case SidebarMenuAction::groupBy:
        if (const auto frame = clickedFrame())
            requestSortOrGroup(*document, *frame, action == SidebarMenuAction::sortBy);
        return;
    case SidebarMenuAction::unionFrames:
    case SidebarMenuAction::joinFrames:
        // Guards the reads of elements 0 and 1 below. With targets B and A and a click on A, the
        // first id is A and the second is B, whatever the selection order.
        if (m_targets.size() < 2)
            return;
        // Frame 1 is the frame whose menu was opened, the other frame 2.
        return requestCombination(*document, m_clickedId, m_targets[0] == m_clickedId ? m_targets[1] : m_targets[0],
            action == SidebarMenuAction::unionFrames);
    case SidebarMenuAction::dropDuplicatesKeepOne:
    case SidebarMenuAction::dropDuplicatesDropAll:
        // Works on the clicked frame alone, which matches the entries being enabled for a single
        // target. The undo manager is handed along with the request.
        if (const auto frame = clickedFrame())
            dropDuplicates(*frame, {},
                action == SidebarMenuAction::dropDuplicatesKeepOne ? DropDuplicatesKeepOption::ANY : DropDuplicatesKeepOption::NONE,
                &document->undoManager());
        return;
    case SidebarMenuAction::exportFrame:
        // While a sheet is already up, no second one is requested; the user hears a beep if the
        // services supply one.
        if (document->sheetsManager()->isPresentingSheet()) {
            if (document->services().beep)
                document->services().beep();
            return;
        }
        // The sheet exports the frame of the moment, not the row clicked.
        document->sheetsManager()->request(ExportItem(frameOfTheMoment(*document)));
        return;
    case SidebarMenuAction::deleteFrames:
        // The event is tracked only when the outline reports that the deletion took place.
        if (outline->deleteItems(targets))
            document->services().track(QStringLiteral("Delete Frame"));
        return;
    case SidebarMenuAction::newSubfolder:
        // The optional picks the variant of createFolder that takes a parent: a filled one names
        // the clicked folder, and an empty one, as in the root case below, means no parent. A set
        // of ids gathers the targets into the new folder instead.
        outline->createFolder(std::optional<Uuid>(m_clickedId));
        return;
    // Deletes the clicked folder alone, even when other rows are selected with it; the general
    // item case below deletes all targets.
    case SidebarMenuAction::deleteFolder:
        (void)outline->deleteItems({m_clickedId});
        return;
    case SidebarMenuAction::deleteItem:
        (void)outline->deleteItems(targets);
        return;
    case SidebarMenuAction::newRootFolder:
        outline->createFolder(std::optional<Uuid>());
        return;
    // This entry only opens its submenu, whose two choices are handled above.
    case SidebarMenuAction::dropDuplicates:
        return;
    }
}

} // namespace vorn
