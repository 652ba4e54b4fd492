/*
 * Builds the menu from top to bottom in the constructor, with the page entries and the sheet
 * entries added by two helpers at their place in the order. Enabled states and target frames are
 * fixed while the menu is built; the handlers look up the document's tabs, canvas, services and
 * sheets again when they run. They hold the document and frame through guarded pointers, since
 * some of the work is posted to a later turn of the event loop or put on a timer. setCopy() and
 * setResizeMenu() replace a single entry afterwards and rely on the constructor having created it.
 */
#include "VornTrevani/ColumnOpsViews/FrameContextMenu.h"

#include "VornTrevani/ColumnOpsViews/CanvasResizeMenus.h"

#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/Distributions/FrameCommands.h"
#include "VornCore/Frame/FlowDataFrame.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentCanvas.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Export/ExportSheetRequests.h"
#include "VornTrevani/Pages/PageMenuEntries.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace vorn {

namespace {

// How long "Open in Canvas" waits before it reveals the frame's card.
constexpr int revealDelayMs = 500;

} // namespace

FrameContextMenu::FrameContextMenu(Document& document, DataFrame& targetFrame, std::set<Uuid> selectedFrames,
    std::function<void()> rename, bool isCanvas, QWidget* parent)
    : QMenu(tr("Frame"), parent)
    , m_frame(targetFrame)
    , m_selectedFrames(std::move(selectedFrames))
{
    setObjectName(QStringLiteral("FrameContextMenu"));
    // These pointers become null when their object is destroyed, so every handler that captures
    // one tests it before use, and the posted ones test it again when they finally run.
    QPointer<Document> guard(&document);
    QPointer<DataFrame> frame(&targetFrame);
    const std::set<Uuid> targets = targetFrameIds();
    // The files behind the frames selected on the canvas, as they are: the
    // one menu entry that does not fall back to the target frame.
    m_showInFileManager = addAction(tr("Show in File Manager"));
    // One local frame in the selection is enough. Selected items that are not frames fail the cast
    // and are passed over, and an empty selection leaves the entry disabled.
    bool anyLocal = false;
    for (const Uuid& id : m_selectedFrames)
        if (const auto item = std::dynamic_pointer_cast<DataFrame>(document.item(id)))
            anyLocal = anyLocal || item->flowDataFrame()->source().flowSourceType() == FlowSourceType::local;
    m_showInFileManager->setEnabled(anyLocal);
    connect(m_showInFileManager, &QAction::triggered, this, [guard, selected = m_selectedFrames] {
        if (guard)
            guard->itemsManager()->showInFinder(std::vector<Uuid>(selected.begin(), selected.end()));
    });
    addSeparator();
    const bool hasTabs = tabBarManager(document) != nullptr;
    addPageEntries(document, PageMenuSection::framePages);
    addSeparator();
    // Both wait for the next turn of the event loop, so the menu has closed
    // before the tabs change.
    m_openInTab = addAction(tr("Open in Tab"));
    connect(m_openInTab, &QAction::triggered, this, [guard, frame] {
        postToMain(guard, [guard, frame] {
            if (!guard || !frame)
                return;
            if (DocumentTabBarManager* tabs = tabBarManager(*guard))
                tabs->openTab(DocumentTabBarItem::frame(*frame), false);
        });
    });
    m_openInCanvas = addAction(tr("Open in Canvas"));
    // Keeps only the frame's id, which is all that the canvas needs to find the card.
    connect(m_openInCanvas, &QAction::triggered, this, [guard, id = targetFrame.id()] {
        postToMain(guard, [guard, id] {
            if (!guard)
                return;
            // Clearing the selected tab is what brings the canvas up, so it has to come before the
            // delayed reveal.
            if (DocumentTabBarManager* tabs = tabBarManager(*guard))
                tabs->setSelectedTab(nullptr);
            // Once the canvas has had time to show: the frame's card centred and selected.
            QTimer::singleShot(revealDelayMs, guard.data(), [guard, id] {
                // The document is the timer's context object, so the call is dropped if the
                // document goes away during the 500 ms. The canvas is looked up only now, because
                // it may not be the one that existed when the entry was chosen.
                if (DocumentCanvas* canvas = guard ? guard->canvas() : nullptr)
                    canvas->revealElement(id);
            });
        });
    });
    for (QAction* action : { m_openInTab, m_openInCanvas })
        action->setEnabled(hasTabs);
    // Has to follow the loop above, which would otherwise enable the entry again whenever the
    // document has tabs.
    if (isCanvas)
        m_openInCanvas->setEnabled(false);
    addSeparator();
    // The frames on the clipboard as the canvas copies them, unless the
    // host copies them its own way (setCopy).
    m_copy = addAction(tr("Copy"));
    m_copy->setEnabled(static_cast<bool>(document.services().copyItems));
    connect(m_copy, &QAction::triggered, this, [guard, targets] {
        if (guard && guard->services().copyItems)
            guard->services().copyItems(*guard, targets);
    });
    m_rename = addAction(tr("Rename"));
    connect(m_rename, &QAction::triggered, this, [rename] {
        if (rename)
            rename();
    });
    m_rename->setEnabled(static_cast<bool>(rename));
    m_duplicate = addAction(tr("Duplicate"));
    connect(m_duplicate, &QAction::triggered, this, [guard, targets] {
        if (!guard)
            return;
        // The copies are made at once; only the tab changes below are put off, and the posted
        // handler keeps its own copy of this result.
        const auto copies = guard->duplicateItems(targets, true);
        // With a tab showing, once the menu has closed: a copy the preview
        // tab already shows becomes an ordinary tab; with no preview tab,
        // each copy gets a tab of its own.
        DocumentTabBarManager* tabs = tabBarManager(*guard);
        // With no tab selected the canvas is showing, and the copies get no tabs.
        if (!tabs || !tabs->selectedTab())
            return;
        QPointer<Document> later = guard;
        postToMain(guard, [later, copies] {
            DocumentTabBarManager* bar = later ? tabBarManager(*later) : nullptr;
            if (!bar)
                return;
            for (const auto& copy : copies) {
                const DocumentTabBarItemPtr item = DocumentTabBarItem::frame(*copy);
                // The preview tab is read afresh for each copy, because clearing it for one copy
                // changes the branch the next one takes. With copies A and B and a preview of A,
                // A's turn clears the preview, and B then finds none and gets a tab. A preview of
                // some other item stays, and no tab is added.
                if (const DocumentTabBarItemPtr temporary = bar->temporaryTab()) {
                    if (temporary->id() == item->id())
                        bar->setTemporaryTab(nullptr);
                } else {
                    bar->addTab(item);
                }
            }
        });
    });
    addSeparator();
    m_newChart = addAction(tr("New Chart"));
    m_newChart->setEnabled(static_cast<bool>(document.services().openExploration));
    connect(m_newChart, &QAction::triggered, this, [guard, frame] {
        if (guard && frame && guard->services().openExploration)
            guard->services().openExploration(*guard, *frame);
    });
    addPageEntries(document, PageMenuSection::frameAnalyses);
    addSeparator();
    addSheetEntries(document);
    addSeparator();
    m_export = addAction(tr("Export..."));
    m_export->setEnabled(document.sheetsManager()->canPresent<ExportItem>());
    connect(m_export, &QAction::triggered, this, [guard, frame] {
        if (!guard || !frame)
            return;
        DocumentSheetsManager& sheets = *guard->sheetsManager();
        // A sheet that is already up is not replaced; the user hears a beep and the request is
        // dropped.
        if (sheets.isPresentingSheet()) {
            QApplication::beep();
            return;
        }
        sheets.request(ExportItem(frame->id()));
    });
    addSeparator();
    // Outside the canvas m_resize stays null, which setResizeMenu() takes as the sign to place a
    // submenu before Delete.
    if (isCanvas) {
        // The canvas's own submenu for the frame's card; disabled while the
        // document has no canvas to place it on.
        m_resize = addAction(tr("Resize"));
        m_resize->setEnabled(false);
    }
    m_delete = addAction(tr("Delete"));
    connect(m_delete, &QAction::triggered, this, [guard, targets] {
        if (guard)
            guard->deleteFrames(targets);
    });
    // Comes last because setResizeMenu() needs the Resize or Delete entry as its insertion point.
    // If the canvas offers no resize menus, or returns none for this frame, the disabled entry
    // stays.
    if (auto* canvas = isCanvas ? dynamic_cast<CanvasResizeMenus*>(document.canvas()) : nullptr)
        setResizeMenu(canvas->makeResizeMenu(targetFrame.id(), this));
}

void FrameContextMenu::addPageEntries(Document& document, PageMenuSection section)
{
    QPointer<Document> guard(&document);
    const Uuid frame = m_frame.id();
    // Each entry is taken by value so that its open function can be moved into the handler; title,
    // enabled state and name are read before that.
    for (PageMenuEntry entry :
        PageMenuRegistry::application().entries(PageMenuPlace::frameMenu, section)) {
        QAction* action = addAction(entry.title());
        action->setEnabled(entry.isEnabled({&document, frame}));
        // Names are expected to be unique across both sections: a second entry with the same name
        // would still show in the menu, but pageEntryAction() would find only the later one.
        m_pageEntries[entry.name] = action;
        connect(action, &QAction::triggered, this, [guard, frame, open = std::move(entry.open)] {
            if (guard && open)
                open({guard.data(), frame});
        });
    }
}

QAction* FrameContextMenu::pageEntryAction(const QString& name) const
{
    const auto found = m_pageEntries.find(name);
    return found == m_pageEntries.end() ? nullptr : found->second;
}

void FrameContextMenu::setCopy(std::function<void(const std::set<Uuid>& frameIds)> copy)
{
    m_copy->setEnabled(static_cast<bool>(copy));
    // Removes every handler of the entry, whether the constructor's or one from an earlier call,
    // so that one click copies once. An empty function leaves the entry disabled and unconnected.
    disconnect(m_copy, &QAction::triggered, nullptr, nullptr);
    if (copy)
        connect(m_copy, &QAction::triggered, this, [copy = std::move(copy), targets = targetFrameIds()] { copy(targets); });
}

void FrameContextMenu::setResizeMenu(QMenu* resize)
{
    if (!resize)
        return;
    // The window flags are passed along because reparenting a widget without them resets them, and
    // the submenu would then be a plain child widget instead of a popup.
    resize->setParent(this, resize->windowFlags());
    // The new submenu goes in before the old entry is removed, since the old entry marks the
    // place.
    QAction* shown = insertMenu(m_resize ? m_resize : m_delete, resize);
    if (m_resize) {
        removeAction(m_resize);
        // A submenu given before goes with its entry; the disabled entry alone.
        if (QMenu* before = m_resize->menu())
            delete before;
        else
            delete m_resize;
    }
    m_resize = shown;
}

void FrameContextMenu::addSheetEntries(Document& document)
{
    const DocumentSheetsManager& sheets = *document.sheetsManager();
    const std::set<Uuid> targets = targetFrameIds();
    QPointer<Document> guard(&document);
    const Uuid target = m_frame.id();
    // The selected columns of this frame, for the sort and group-by sheets.
    const auto selectedColumns = [guard, target] {
        std::vector<std::string> columns;
        if (guard)
            if (const auto* selection = std::get_if<ColumnsSelection>(&guard->selectionManager().selection))
                if (selection->frameId == target)
                    columns.assign(selection->values.begin(), selection->values.end());
        return columns;
    };
    m_sortBy = addAction(tr("Sort By..."));
    m_sortBy->setEnabled(sheets.canPresent<SortByItem>());
    connect(m_sortBy, &QAction::triggered, this, [guard, target, selectedColumns] {
        if (!guard)
            return;
        SortByItem request;
        request.frameId = target;
        request.columns = selectedColumns();
        guard->sheetsManager()->request(std::move(request));
    });
    m_groupBy = addAction(tr("Group By..."));
    m_groupBy->setEnabled(sheets.canPresent<GroupByItem>());
    connect(m_groupBy, &QAction::triggered, this, [guard, target, selectedColumns] {
        if (!guard)
            return;
        GroupByItem request;
        request.frameId = target;
        request.columns = selectedColumns();
        guard->sheetsManager()->request(std::move(request));
    });
    // Frame 1 is the frame whose menu was opened, the other one frame 2.
    std::optional<Uuid> other;
    // With targets {A, B} and the menu opened on B, the other frame is A, so the request carries B
    // as frame 1 and A as frame 2. The target is always among the targets, so two of them leave
    // exactly one other; any other number leaves it unset and disables Union and Join.
    if (targets.size() == 2)
        for (const Uuid& id : targets)
            if (id != target)
                other = id;
    m_union = addAction(tr("Union"));
    m_union->setEnabled(other && sheets.canPresent<UnionItem>());
    connect(m_union, &QAction::triggered, this, [guard, target, other] {
        if (!guard || !other)
            return;
        UnionItem request;
        request.frameIdA = target;
        request.frameIdB = *other;
        guard->sheetsManager()->request(std::move(request));
    });
    m_join = addAction(tr("Join"));
    m_join->setEnabled(other && sheets.canPresent<JoinItem>());
    connect(m_join, &QAction::triggered, this, [guard, target, other] {
        if (!guard || !other)
            return;
        JoinItem request;
        request.frameIdA = target;
        request.frameIdB = *other;
        guard->sheetsManager()->request(std::move(request));
    });
    QMenu* duplicates = addMenu(tr("Drop Duplicates"));
    m_keepOne = duplicates->addAction(tr("Keep One Occurrence"));
    m_dropAll = duplicates->addAction(tr("Drop All Occurrences"));
    QPointer<DataFrame> frame(&m_frame);
    // Both entries share one handler that differs only in which occurrences to keep. They are
    // enabled for a single target, and the call passes an empty column list where the column menu
    // names its columns.
    for (auto [action, keep] : {std::pair{m_keepOne, DropDuplicatesKeepOption::ANY}, std::pair{m_dropAll, DropDuplicatesKeepOption::NONE}}) {
        action->setEnabled(targets.size() == 1);
        connect(action, &QAction::triggered, this, [guard, frame, keep] {
            if (guard && frame)
                dropDuplicates(*frame, {}, keep, &guard->undoManager());
        });
    }
}

// With the menu opened on A, a selection of {A, B} gives both frames, while {B, C} gives only A,
// so a selection elsewhere is never touched by this menu's deletion or duplication.
std::set<Uuid> FrameContextMenu::targetFrameIds() const
{
    if (m_selectedFrames.count(m_frame.id()))
        return m_selectedFrames;
    return { m_frame.id() };
}

} // namespace vorn
