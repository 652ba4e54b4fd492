// A person who edits with the keys alone, through the composed application
// on a virtual display (xvfb-run, QT_QPA_PLATFORM=xcb): a change-history
// rename opened from the Frame menu, edited, saved into its conflict, fixed
// and saved; Fit on a short and a long change history; the outline's
// Duplicate (Ctrl+D, and the Edit menu's entry enabled) and its highlight
// following the tab shown; Up on a tab's distributions going to the outline
// and Tab coming back to the card left; a canvas card deleted with Delete
// and Backspace after its rename field closed, and Edit › Delete showing
// its key.
//
// After the project is put in place every gesture is a key press sent to
// the window that has the keyboard, as the window system delivers it; the
// road reads the frames, the focus and the selection. The screen is kept
// at each stage.

#include "PipelineTestSupport.h"
#include "RoadFixture.h"
#include "WindowSystemInput.h"

#include "VornTrevani/CanvasViews/CanvasElementItem.h"
#include "VornTrevani/CanvasViews/CanvasViewController.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryBars.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryBottomPanel.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryNodeItem.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryView.h"
#include "VornTrevani/ChangeHistoryViews/GraphCanvasView.h"
#include "VornTrevani/CanvasViews/ZoomControls.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Document/DocumentSelectionManager.h"
#include "VornTrevani/DistributionsViews/DataFrameDistributions.h"
#include "VornTrevani/DistributionsViews/DistributionColumnItem.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/Shell/IncomingLinks.h"
#include "VornTrevani/SidebarViews/DocumentNavigatorView.h"
#include "VornTrevani/SidebarViews/ProjectOutlineView.h"
#include "VornTrevani/Sidebar/ProjectOutline.h"
#include "VornTrevani/StepDetailsViews/RenameColumnDetailView.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Transforms/RenameColumnTransform.h>
#include <VornCore/Transforms/SortTransform.h>

#include <QAbstractButton>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

constexpr int timeoutMs = 60000;

AnyTransform sortBy(const std::string& column) { return AnyTransform(SortTransform({FrameSortDescriptor(column, SortOrder::forward)})); }

class EditingByKeysRoad : public RoadFixture {
protected:
    EditingByKeysRoad()
        : RoadFixture(QStringLiteral("editing-by-keys-road"))
    {
    }

    void setUpBeforeApplication() override
    {
        setVariable("HOME", home.path());
        northPath = writeTestFile(home, QStringLiteral("north.csv"), generatedCsv(30));
        southPath = writeTestFile(home, QStringLiteral("south.csv"), generatedCsv(20, 100));
    }

    // The project of the two files, in its window, the keyboard in it.
    void openTheProject()
    {
        application->launch({});
        openDroppedURLs({QUrl::fromLocalFile(northPath)}, nullptr, application->appController());
        ASSERT_TRUE(processEventsUntil([&] { return (window = visibleTopLevel<QMainWindow>()) && !application->appController().documents().empty()
                                                     && !application->appController().documents().front()->frames().empty(); },
            timeoutMs));
        document = application->appController().documents().front();
        openDroppedURLs({QUrl::fromLocalFile(southPath)}, document, application->appController());
        ASSERT_TRUE(processEventsUntil([&] { return document->frames().size() == 2; }, timeoutMs));
        north = document->frames()[0];
        south = document->frames()[1];
        window->resize(1400, 860);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
        ASSERT_TRUE(processEventsUntil([&] { return visibleChild<TableGrid>(window) != nullptr; }, timeoutMs));
    }
    // North's tab shown, its steps as given.
    void showNorthWith(std::vector<AnyTransform> steps)
    {
        north->setFlowDataFrame(FlowDataFrame::make(north->id(), north->flowDataFrame()->name(), north->flowDataFrame()->source(), std::move(steps)));
        tabBarManager(*document)->openTab(DocumentTabBarItem::frame(*north), false);
        ASSERT_TRUE(processEventsUntil([&] { return north->state()->shape.has_value() && !north->state()->isLoadingPreview; }, timeoutMs));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
        drainEvents();
    }

    void shot(const char* stage, QWidget* over = nullptr) { RoadFixture::screenshot(over ? over : static_cast<QWidget*>(window.data()), stage, window); }
    QWidget* keyboard() const { return QApplication::focusWidget(); }
    QString held() const
    {
        QWidget* holder = keyboard();
        return holder ? QString::fromLatin1(holder->metaObject()->className()) + QLatin1Char(' ') + holder->objectName() : QStringLiteral("nothing");
    }
    // The key goes where the keyboard is, as the window system sends it.
    void key(Qt::Key pressed, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* target = keyboard() ? keyboard() : QApplication::activeWindow();
        ASSERT_TRUE(target) << "no window has the keyboard";
        press(target, pressed, modifiers);
        drainEvents();
    }
    // Tab until `wanted` has the keyboard (a person reads the focus ring).
    bool tabTo(const std::function<bool(QWidget*)>& wanted, int presses = 60)
    {
        for (int step = 0; step < presses && !(keyboard() && wanted(keyboard())); ++step)
            press(keyboard() ? keyboard() : window.data(), Qt::Key_Tab);
        drainEvents();
        return keyboard() && wanted(keyboard());
    }
    // In the menu a key opened, the entries' letters in turn.
    void chooseByLetters(const QStringList& path)
    {
        QMenu* menu = openedPopup(timeoutMs);
        ASSERT_TRUE(menu) << "no menu opened";
        for (const QString& title : path) {
            QAction* entry = nullptr;
            for (QAction* candidate : menu->actions())
                if (menuText(candidate) == title)
                    entry = candidate;
            ASSERT_TRUE(entry && entry->isEnabled()) << title.toStdString();
            press(menu, Qt::Key(acceleratorLetter(entry->text()).toUpper().unicode()));
            if (title != path.back()) {
                menu = openedPopup(timeoutMs, menu);
                ASSERT_TRUE(menu) << "no submenu for " << title.toStdString();
            }
        }
        ASSERT_TRUE(processEventsUntil([] { return !QApplication::activePopupWidget(); }, timeoutMs));
        drainEvents();
    }
    // The entry of the Edit menu as Alt+E shows it; the menu closed again.
    struct ShownEntry {
        bool found = false;
        bool enabled = false;
        QKeySequence key;
    };
    ShownEntry editMenuEntry(const QString& title)
    {
        ShownEntry shown;
        press(keyboard() ? keyboard() : window.data(), Qt::Key_E, Qt::AltModifier);
        QMenu* edit = openedPopup(timeoutMs);
        if (!edit)
            return shown;
        for (QAction* entry : edit->actions())
            if (menuText(entry) == title)
                shown = {true, entry->isEnabled(), entry->shortcut()};
        shot("edit-menu", edit);
        press(edit, Qt::Key_Escape);
        processEventsUntil([] { return !QApplication::activePopupWidget(); }, timeoutMs);
        if (qobject_cast<QMenuBar*>(keyboard()))
            press(keyboard(), Qt::Key_Escape);
        drainEvents();
        return shown;
    }
    // The change history of the tab shown, by Frame › Show Change History.
    ChangeHistoryView* openChangeHistoryByKeys()
    {
        key(Qt::Key_R, Qt::AltModifier);
        chooseByLetters({QStringLiteral("Show Change History")});
        ChangeHistoryView* page = nullptr;
        processEventsUntil([&] { return (page = visibleChild<ChangeHistoryView>(window)) != nullptr; }, timeoutMs);
        QTest::qWait(300);
        drainEvents();
        return page;
    }
    ProjectOutlineView* outlineView() const { return visibleChild<ProjectOutlineView>(window); }
    std::vector<Uuid> outlineSelection() const
    {
        const auto* navigator = visibleChild<DocumentNavigatorView>(window);
        return navigator ? navigator->outline()->selectedIds() : std::vector<Uuid>{};
    }

    QString northPath;
    QString southPath;
    QPointer<QMainWindow> window;
    Document* document = nullptr;
    std::shared_ptr<DataFrame> north;
    std::shared_ptr<DataFrame> south;
};

// Frame › Show Change History (Alt+R, its letter) shows the graph with the
// keyboard; Left to the rename, Shift+F10 and Edit's letter; the new name
// typed; Tab to Cancel, Tab to Save, Space: the later sort breaks and the
// graph has the keyboard; Tab to View affected, Space, Space on Fix; Save
// holds the keys, Space; the graph has the keyboard again.
TEST_F(EditingByKeysRoad, ARenameSavedWithItsConflictResolvedByKeysAlone)
{
    ASSERT_NO_FATAL_FAILURE(openTheProject());
    ASSERT_NO_FATAL_FAILURE(showNorthWith({AnyTransform(RenameColumnTransform("name", "region")), sortBy("region")}));
    ChangeHistoryView* page = openChangeHistoryByKeys();
    ASSERT_TRUE(page) << "Show Change History opened no page";
    GraphCanvasView* graph = page->canvas();
    ASSERT_TRUE(processEventsUntil([&] { return keyboard() == graph; }, timeoutMs)) << "the page's graph has the keyboard: " << held().toStdString();
    shot("1-change-history");

    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Left));
    ASSERT_TRUE(graph->selectedNode());
    ASSERT_EQ(graph->selectedNode()->title, north->flowDataFrame()->transforms()[0].title());
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_F10, Qt::ShiftModifier));
    ASSERT_NO_FATAL_FAILURE(chooseByLetters({QStringLiteral("Edit")}));
    auto* rename = qobject_cast<RenameColumnDetailView*>(page->bottomPanel()->detailView());
    ASSERT_TRUE(rename);
    ASSERT_EQ(keyboard(), rename->newNameField()) << held().toStdString();
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_A, Qt::ControlModifier));
    type(keyboard(), QStringLiteral("area"));
    ASSERT_TRUE(processEventsUntil([&] { return rename->editedReplacement().has_value(); }, timeoutMs));
    shot("2-rename-typed");

    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Tab));
    EXPECT_EQ(keyboard(), page->bottomPanel()->editCancelButton()) << "Tab reaches Cancel: " << held().toStdString();
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Tab));
    ASSERT_EQ(keyboard(), page->bottomPanel()->editSaveButton()) << "Tab reaches Save: " << held().toStdString();
    shot("3-save-focused");
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Space));
    ASSERT_TRUE(processEventsUntil([&] { return page->editor().pendingConflict().has_value() && !page->editor().checker().isChecking(); }, timeoutMs))
        << "the later sort breaks";
    EXPECT_TRUE(processEventsUntil([&] { return keyboard() == graph; }, timeoutMs)) << "after Save the graph has the keyboard: " << held().toStdString();
    shot("4-conflict");

    ConflictResolutionBar* bar = page->conflictBar();
    ASSERT_TRUE(tabTo([&](QWidget* holder) { return holder == bar->viewAffectedButton(); })) << "Tab reaches View affected: " << held().toStdString();
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Space));
    ASSERT_TRUE(processEventsUntil([&] { return bar->affectedPopover() && bar->affectedPopover()->isVisible(); }, timeoutMs));
    auto* fix = qobject_cast<QPushButton*>(keyboard());
    ASSERT_TRUE(fix && bar->affectedPopover()->isAncestorOf(fix)) << "a fix has the keyboard in the list: " << held().toStdString();
    shot("5-affected-list", bar->affectedPopover());
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Space));
    ASSERT_TRUE(processEventsUntil([&] { return bar->isResolved() && !page->editor().checker().isChecking(); }, timeoutMs));
    ASSERT_TRUE(processEventsUntil([&] { return keyboard() == bar->saveButton(); }, timeoutMs)) << "Save holds the keys: " << held().toStdString();
    shot("6-resolved");
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Space));
    ASSERT_TRUE(processEventsUntil([&] { return !page->editor().pendingConflict() && !page->editor().checker().isChecking(); }, timeoutMs));
    EXPECT_EQ(north->flowDataFrame()->transforms()[0], AnyTransform(RenameColumnTransform("name", "area")));
    EXPECT_EQ(north->flowDataFrame()->transforms()[1], sortBy("area")) << "the fix rewrote the sort";
    EXPECT_TRUE(processEventsUntil([&] { return keyboard() == graph; }, timeoutMs)) << "the graph has the keyboard again: " << held().toStdString();
    shot("7-saved");
}

// Fit (Tab to the zoom controls' Fit, Space) on a short change history
// shows it whole at a readable size; on a long one it stops at the
// readable zoom and shows the selected node with the steps before it.
TEST_F(EditingByKeysRoad, FitShowsAShortAndALongChangeHistoryReadably)
{
    ASSERT_NO_FATAL_FAILURE(openTheProject());
    const struct {
        const char* name;
        int steps;
    } chains[] = {{"short", 3}, {"long", 12}};
    for (const auto& chain : chains) {
        std::vector<AnyTransform> steps;
        for (int i = 0; i < chain.steps; ++i)
            steps.push_back(sortBy(i % 2 ? "id" : "amount"));
        ASSERT_NO_FATAL_FAILURE(showNorthWith(steps));
        ChangeHistoryView* page = openChangeHistoryByKeys();
        ASSERT_TRUE(page) << chain.name;
        GraphCanvasView* graph = page->canvas();
        ASSERT_TRUE(processEventsUntil([&] { return keyboard() == graph; }, timeoutMs)) << chain.name;
        QToolButton* fit = graph->zoomControls()->fitButton();
        ASSERT_TRUE(tabTo([&](QWidget* holder) { return holder == fit; }, 8)) << chain.name << ": Tab reaches Fit";
        ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Space));
        QTest::qWait(400);
        const double titlePixels = ChangeHistoryNodeItem::titleFont().pointSizeF() * graph->logicalDpiY() / 72.0 * graph->transform().m11();
        EXPECT_GE(titlePixels, GraphCanvasView::minimumTitlePixels - 0.01) << chain.name << ": titles at " << titlePixels << " px";
        const QRectF visible = graph->mapToScene(graph->viewport()->rect()).boundingRect();
        const auto inView = [&](const GraphNodePtr& node) {
            const ChangeHistoryNodeItem* item = node ? graph->itemFor(node->id()) : nullptr;
            return item && visible.contains(item->sceneBoundingRect());
        };
        EXPECT_EQ(page->editor().graph().nodes().size(), size_t(chain.steps + 1)) << chain.name;
        int shown = 0;
        for (const auto& node : page->editor().graph().nodes())
            shown += inView(node) ? 1 : 0;
        if (chain.steps == 3) {
            EXPECT_EQ(shown, int(page->editor().graph().nodes().size())) << "the short chain shows whole";
        } else {
            // The selected node in view; with none (the steps were replaced
            // while the page was hidden), the sources first.
            const GraphNodePtr selected = graph->selectedNode() && graph->itemFor(graph->selectedNode()->id()) ? graph->selectedNode() : nullptr;
            EXPECT_TRUE(inView(selected ? selected : page->editor().graph().nodes().front())) << "the selected node, else the source, in view";
            EXPECT_GE(shown, 5) << "as many steps as read";
        }
        shot(chain.steps == 3 ? "8-fit-short-chain" : "9-fit-long-chain");
        // Back to the frame's tab.
        tabBarManager(*document)->openTab(DocumentTabBarItem::frame(*north), false);
        drainEvents();
    }
}

// The outline by keys: its highlight follows the tab shown (Ctrl+Tab to
// the next); Ctrl+1 gives it the keyboard; the Edit menu's Duplicate is
// enabled, and Ctrl+D duplicates the selected frame.
TEST_F(EditingByKeysRoad, TheOutlinesDuplicateAndItsHighlightFollowingTheTabs)
{
    ASSERT_NO_FATAL_FAILURE(openTheProject());
    DocumentTabBarManager& tabs = *tabBarManager(*document);
    ASSERT_TRUE(tabs.selectedTab());
    const auto shownItem = [&] { return tabs.selectedTab() ? tabs.selectedTab()->id() : Uuid(); };
    EXPECT_EQ(outlineSelection(), std::vector<Uuid>{shownItem()}) << "the outline highlights the tab shown";
    // Ctrl+Tab round the tabs (the canvas among them, which highlights no
    // row) until the other frame's tab shows.
    const Uuid before = shownItem();
    for (int step = 0; step < 4 && (shownItem() == before || !document->item(shownItem())); ++step) {
        const Uuid was = shownItem();
        ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Tab, Qt::ControlModifier));
        ASSERT_TRUE(processEventsUntil([&] { return shownItem() != was; }, timeoutMs)) << "Ctrl+Tab shows the next tab";
        EXPECT_EQ(outlineSelection(), document->item(shownItem()) ? std::vector<Uuid>{shownItem()} : std::vector<Uuid>{})
            << "the highlight follows the tab";
    }
    ASSERT_TRUE(document->item(shownItem()) && shownItem() != before);
    shot("10-highlight-follows-tab");

    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_1, Qt::ControlModifier));
    ASSERT_TRUE(processEventsUntil([&] { return keyboard() == outlineView(); }, timeoutMs)) << "Ctrl+1: the outline has the keyboard";
    const Uuid duplicated = outlineSelection().empty() ? Uuid() : outlineSelection().front();
    ASSERT_TRUE(document->item(duplicated));
    const ShownEntry entry = editMenuEntry(QStringLiteral("Duplicate"));
    ASSERT_TRUE(entry.found);
    EXPECT_TRUE(entry.enabled) << "Edit › Duplicate is enabled while the outline has the keyboard";
    EXPECT_EQ(entry.key, QKeySequence(Qt::CTRL | Qt::Key_D));
    ASSERT_TRUE(processEventsUntil([&] { return keyboard() == outlineView(); }, timeoutMs)) << held().toStdString();
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_D, Qt::ControlModifier));
    ASSERT_TRUE(processEventsUntil([&] { return document->frames().size() == 3; }, timeoutMs)) << "Ctrl+D duplicated the frame";
    const std::shared_ptr<DataFrame> copy = document->frames().back();
    EXPECT_NE(copy->id(), duplicated);
    EXPECT_EQ(copy->flowDataFrame()->source(), std::dynamic_pointer_cast<DataFrame>(document->item(duplicated))->flowDataFrame()->source());
    EXPECT_TRUE(processEventsUntil([&] { return outlineSelection() == std::vector<Uuid>{copy->id()}; }, timeoutMs))
        << "the copy's row is highlighted";
    shot("11-duplicated");
}

// Up on a tab's distributions selects the frame and gives the outline the
// keyboard; Tab comes back into the strip on the card Up left.
TEST_F(EditingByKeysRoad, UpOnTheDistributionsGoesToTheOutlineAndTabComesBackToTheCard)
{
    ASSERT_NO_FATAL_FAILURE(openTheProject());
    ASSERT_NO_FATAL_FAILURE(showNorthWith({}));
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier));
    DataFrameDistributions* strip = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        strip = visibleChild<DataFrameDistributions>(window);
        return strip && keyboard() == strip->scrollArea() && !strip->items().empty();
    }, timeoutMs)) << "the distributions have the keyboard";
    const auto chosen = [&] {
        const auto* columns = std::get_if<ColumnsSelection>(&document->selectionManager().selection);
        return columns && columns->frameId == north->id() ? columns->values : std::set<std::string>{};
    };
    ASSERT_TRUE(processEventsUntil([&] { return !chosen().empty(); }, timeoutMs));
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Right));
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Right));
    const std::set<std::string> left = chosen();
    ASSERT_EQ(left, std::set<std::string>{"flag"});
    shot("12-card-chosen");

    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Up));
    EXPECT_EQ(document->selectionManager().selectedItemIds(), std::set<Uuid>{north->id()}) << "Up selects the frame";
    EXPECT_TRUE(processEventsUntil([&] { return keyboard() == outlineView(); }, timeoutMs)) << "Up moves the keyboard to the outline: " << held().toStdString();
    ASSERT_TRUE(outlineView());
    EXPECT_TRUE(processEventsUntil([&] { return !document->layoutManager()->sidebarPane()->isCollapsed() && outlineView()->width() > 40; }, timeoutMs))
        << "the outline shows (the collapsed sidebar opened)";
    EXPECT_EQ(outlineSelection(), std::vector<Uuid>{north->id()});
    shot("13-up-to-the-outline");

    ASSERT_TRUE(tabTo([&](QWidget* holder) { return holder == strip->scrollArea(); })) << "Tab comes back to the strip";
    EXPECT_EQ(chosen(), left) << "on the card Up left, not the first";
    DistributionColumnItem* card = strip->item("flag");
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->hasKeyboardFocus()) << "drawn focused";
    shot("14-tab-back-to-the-card");
}

// On the canvas (Ctrl+B) with a card selected: Return opens its name's
// field, Escape closes it, Delete removes the card; on the next, Return, a
// name, Return, then Backspace removes it too. Edit › Delete shows its key.
TEST_F(EditingByKeysRoad, ACanvasCardIsDeletedByKeysAfterItsRenameFieldCloses)
{
    ASSERT_NO_FATAL_FAILURE(openTheProject());
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_B, Qt::ControlModifier));
    CanvasView* canvas = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (canvas = visibleChild<CanvasView>(window)) && keyboard() == canvas; }, timeoutMs))
        << "the canvas has the keyboard: " << held().toStdString();
    ASSERT_EQ(document->selectionManager().selectedItemIds().size(), 1u);
    const ShownEntry entry = editMenuEntry(QStringLiteral("Delete"));
    ASSERT_TRUE(entry.found);
    EXPECT_TRUE(entry.enabled);
    EXPECT_EQ(entry.key, QKeySequence(Qt::Key_Delete)) << "Edit › Delete shows its key";
    ASSERT_TRUE(processEventsUntil([&] { return keyboard() == canvas; }, timeoutMs));

    const struct {
        const char* name;
        QString typed;
        Qt::Key closes;
        Qt::Key removes;
    } cards[] = {{"Escape, then Delete", {}, Qt::Key_Escape, Qt::Key_Delete}, {"a name, Return, then Backspace", QStringLiteral("renamed"), Qt::Key_Return, Qt::Key_Backspace}};
    for (const auto& card : cards) {
        const std::set<Uuid> selected = document->selectionManager().selectedItemIds();
        ASSERT_EQ(selected.size(), 1u) << card.name;
        const Uuid id = *selected.begin();
        // The card's live view (its header with the name) is made by then.
        ASSERT_TRUE(processEventsUntil([&] { return canvas->element(id) && canvas->element(id)->content(); }, timeoutMs)) << card.name;
        ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Return));
        ASSERT_TRUE(processEventsUntil([&] { return canvas->scene()->focusItem() != nullptr; }, timeoutMs)) << card.name << ": the name's field opens";
        if (!card.typed.isEmpty()) {
            ASSERT_NO_FATAL_FAILURE(key(Qt::Key_A, Qt::ControlModifier));
            type(canvas, card.typed);
        }
        shot(card.typed.isEmpty() ? "15-card-rename-field" : "16-card-renamed");
        ASSERT_NO_FATAL_FAILURE(key(card.closes));
        if (!card.typed.isEmpty()) {
            EXPECT_EQ(QString::fromStdString(document->item(id)->name()), card.typed) << "the name taken";
        }
        ASSERT_NO_FATAL_FAILURE(key(card.removes));
        EXPECT_TRUE(processEventsUntil([&] { return !document->item(id); }, timeoutMs)) << card.name << ": the card stays";
        if (!document->frames().empty()) {
            ASSERT_TRUE(processEventsUntil([&] { return document->selectionManager().selectedItemIds().size() == 1; }, timeoutMs))
                << "the next card takes the selection";
        }
    }
    EXPECT_TRUE(document->frames().empty());
    shot("17-cards-deleted");
}

} // namespace
} // namespace vorn
