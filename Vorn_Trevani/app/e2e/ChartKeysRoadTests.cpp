// The sweep of a chart tab's keys through the composed application on a
// virtual display (xvfb-run, QT_QPA_PLATFORM=xcb), with the real chart page:
// a CSV's chart of SUM(price) by region, one table of what the tab's parts
// promise — the chart's interaction keys (L, R, B, P), its editing keys
// (T, Escape, the arrows, Shift and an arrow, Delete, Ctrl+D on a chosen
// text), the scope control's arrows, the shelves' pills (Delete), the
// Columns list (Space), the structure outline (Return, Delete, Ctrl+D,
// Ctrl+C, Ctrl+V, and Return or Escape in a row's name field), a text typed
// on the chart (Return adds a line, Escape ends it keeping the text), the
// Filter shelf's pills (Delete, Backspace), the query pane (Ctrl+Return
// runs, Ctrl+K clears, Ctrl+Shift+Return applies) and Visualize › New Chart
// from the frame's tab and the chart's — each pressed where the keyboard
// is; the chart's card on the canvas (put there by keys, then Return, the
// Menu key and Shift+F10, Delete, Backspace, Ctrl+Z, Down and Tab on it);
// the export sheet's zoom keys and Return; and the tab's Tab chain walked.
// See KeyboardSweep.h for how a row is read. Control stands for the other
// platform's Command key.

#include "ChartRoadFixture.h"
#include "ChartRoadMain.h"
#include "KeyboardSweep.h"
#include "WindowSystemInput.h"

#include "VornTrevani/CanvasViews/CanvasChartView.h"
#include "VornTrevani/CanvasViews/CanvasElementItem.h"
#include "VornTrevani/CanvasViews/CanvasViewController.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DocumentSelectionManager.h"
#include "VornTrevani/Charts/ExplorationInteractionState.h"
#include "VornTrevani/ControlsViews/AccessoryBarButtons.h"
#include "VornTrevani/ControlsViews/CollapsibleSplitView.h"
#include "VornTrevani/ControlsViews/EditableLabel.h"
#include "VornTrevani/ControlsViews/ElidedLabel.h"
#include "VornTrevani/ControlsViews/Popover.h"
#include "VornTrevani/ChartExportViews/ChartExportOptionsPanel.h"
#include "VornTrevani/ChartExportViews/ChartExportSheet.h"
#include "VornTrevani/ChartExportViews/ChartExportStage.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ControlsViews/ScopeSegmentedControl.h"
#include "VornTrevani/Exploration/ChartElementIds.h"
#include "VornTrevani/Exploration/ChartItemClipboard.h"
#include "VornTrevani/Exploration/ChartStructureTree.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/Exploration/ExplorationElementSelection.h"
#include "VornTrevani/ExplorationViews/ExplorationChartContainerView.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/ExplorationViews/ExplorationContentDivider.h"
#include "VornTrevani/ExplorationViews/ExplorationElementInsertion.h"
#include "VornTrevani/ExplorationViews/ExplorationFilterShelf.h"
#include "VornTrevani/ExplorationViews/ExplorationItemEdits.h"
#include "VornTrevani/ExplorationViews/ExplorationPage.h"
#include "VornTrevani/ExplorationViews/ExplorationQueryPanel.h"
#include "VornTrevani/ExplorationViews/ExplorationQueryPreviewOverlay.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfEditor.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfPill.h"
#include "VornTrevani/ExplorationViews/ExplorationShelvesView.h"
#include "VornTrevani/ExplorationViews/ExplorationSidebar.h"
#include "VornTrevani/ExplorationViews/ExplorationStructureModel.h"
#include "VornTrevani/ExplorationViews/ExplorationStructureView.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include "VornCharts/Views/ChartChromeViews.h"
#include "VornCharts/Views/ChartView.h"

#include <VornEditor/Views/PillTextView.h>
#include <VornEditor/Views/VornEditorView.h>

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;
using namespace vorn::test::sweep;
using namespace vorn::chart;

// The states the sweeps start from, each built by one helper. A row may leave menus open, a tool
// on, another tab shown or the window inactive, so a helper clears what it depends on and sets the
// keyboard's place last. That lets a row stand after another without relying on how the former
// ended. chartTab has to be filled before a helper that shows the chart's tab is called, because
// the tab is found by that id.
class ChartKeys : public ChartRoadFixture {
protected:
    ChartKeys()
        : ChartRoadFixture(QStringLiteral("chart-keys"), 300)
    {
    }

    // The chart as the page shows it now, read afresh at each call, so a check made after an edit
    // or an undo sees the outcome. The page must already hold a chart, which newChart sees to at
    // the start of a test.
    const Chart& live() const { return *page->controller()->chartCommit().liveChart(); }
    // Null when the chart holds no item of that id, which is how the rows tell that a text was
    // deleted or has come back. The pointer leads into the live chart's items, so look it up again
    // after an edit rather than keep it.
    const ChartItem* item(const std::string& id) const { return findItem(live(), id); }
    DocumentTabBarManager& tabs() const { return *tabBarManager(*document); }
    bool interactionOn(ExplorationChartInteraction interaction) const
    {
        return page->controller()->exploration().interactionState().enabled.count(interaction) > 0;
    }
    // The chart tab shown, in data mode (the Columns scope), every
    // interaction off, the chart with the keyboard.
    void onTheChart()
    {
        // An open menu takes the keyboard for itself, so one left by a former row would swallow
        // the next key. It goes first, before the tab, the scope and the focus are set.
        closeMenus();
        showChartTab();
        page->sidebar()->setSelectedScope(ExplorationSidebarScope::columns);
        // L, R, B and P toggle, so the rows need a known start. With the hover line still on from
        // a former row, L would switch it off and the row that expects it on would fail. Those
        // that are off already are passed over.
        for (const auto interaction : {ExplorationChartInteraction::line, ExplorationChartInteraction::rangeSelection,
                 ExplorationChartInteraction::boxSelection, ExplorationChartInteraction::valueSelection})
            if (interactionOn(interaction))
                page->controller()->setInteraction(interaction, false);
        // The focus is set after the scope and the interactions, so whatever those steps do to the
        // keyboard, the row starts with it on the chart. The same order holds in the other
        // helpers.
        page->chartContainer()->setFocus(Qt::TabFocusReason);
        settle();
    }
    // The Structure scope (editing), nothing chosen, no tool on, the chart
    // with the keyboard.
    void editingTheChart()
    {
        closeMenus();
        showChartTab();
        page->sidebar()->setSelectedScope(ExplorationSidebarScope::chartStructure);
        // The scope's change need not have reached the controller when setSelectedScope returns,
        // and the tool and the selection cleared below belong to editing. If the wait runs out the
        // helper still goes on, and the row's own check then tells what is wrong.
        processEventsUntil([&] { return page->controller()->isEditingMode(); }, 10000);
        // Both are things former rows leave behind: the T rows end with the text tool on, the text
        // rows with keys-text chosen. Without this the Escape rows could not tell which of the two
        // the key had ended.
        page->controller()->insertion().deactivateTextTool();
        page->selection().clearElementSelection();
        page->chartContainer()->setFocus(Qt::TabFocusReason);
        settle();
    }
    // Editing, the text "keys-text" chosen.
    void textChosen()
    {
        editingTheChart();
        // The text is added when it is missing and otherwise used again, so calling this many
        // times still leaves one keys-text. A row that deletes it has it brought back by undo, and
        // this is the fallback if that did not happen.
        if (!item("keys-text")) {
            // The edit is made on a copy and handed over whole by the commit, under a title of its
            // own, which makes it a step like the user's edits.
            Chart chart = live();
            // The position must be of the relative kind: nudged and the paste row read offsetX and
            // offsetY from that alternative and report a fault for another one. The text starts
            // 120 across and 60 down from the top left.
            TextItem note("keys-text", ItemPosition::relative(Anchor::topLeft, 120, 60), "Note", Font {});
            note.zIndex = 51;
            chart.items.push_back(note);
            (void)page->controller()->commitChartKeepingRows(chart, QStringLiteral("Add Text"));
            // Choosing an element takes one that is there, so the commit has to show in the live
            // chart, and the page be settled, before selectElement below.
            processEventsUntil([&] { return item("keys-text") && settled(); }, roadTimeoutMs);
        }
        // Chosen afresh even if the text was there already, since editingTheChart has just cleared
        // the choice.
        page->selection().selectElement("keys-text", "text");
        page->chartContainer()->setFocus(Qt::TabFocusReason);
        settle();
    }
    // Puts the first chart's tab in front with its window active, from the canvas, a frame's tab
    // or a second chart's tab alike. The tab is picked by id and not by place, since rows open
    // further tabs beside it.
    void showChartTab()
    {
        // No selected tab means that the canvas shows, so that case counts as another tab too.
        // When the chart's tab is shown already nothing is set again.
        if (!tabs().selectedTab() || tabs().selectedTab()->id() != chartTab)
            for (const DocumentTabBarItemPtr& each : tabs().tabs())
                if (each->id() == chartTab)
                    tabs().setSelectedTab(each);
        // Keys go to the active window, and a sheet or a dialog that closed may have left none
        // active on a display without a window manager. The wait matters, for activation comes
        // later as an event.
        if (!window->isActiveWindow()) {
            window->activateWindow();
            (void)QTest::qWaitForWindowActive(window, 10000);
        }
        processEventsUntil([&] { return page->isVisible() && settled(); }, roadTimeoutMs);
    }
    // Nothing is given both when the text is gone and when the item of that id is no text.
    // Comparing it with keptAt therefore also answers whether the text still exists, which
    // undoChartToKept relies on after a deletion.
    std::optional<ItemPosition> textPosition() const
    {
        const ChartItem* text = item("keys-text");
        const auto* shown = text ? text->as<TextItem>() : nullptr;
        return shown ? std::optional<ItemPosition>(shown->position) : std::nullopt;
    }
    // Undoes the chart's edits until its items are as textKept left them.
    void undoChartToKept()
    {
        // The chart's edits have an undo stack of their own, scoped to the exploration. Making or
        // deleting a whole chart is undone on the document's stack instead, as dropNewCharts does.
        ObservableUndoManager* undo = ObservableUndoManager::forScope(&page->controller()->exploration());
        // Count and position are both needed: a nudge leaves the count as it was, and a duplicate
        // leaves the position. After Ctrl+D with 4 items kept there are 5, one undo gives 4 at the
        // kept place, and the loop ends before it could undo the adding of the text itself.
        // Stacking is not compared, so the rows that move the text in the stack note their place
        // anew.
        for (int step = 0; step < 8 && undo && undo->canUndo() && !(live().items.size() == keptItems && textPosition() == keptAt); ++step) {
            undo->undo();
            processEventsUntil([&] { return settled(); }, roadTimeoutMs);
        }
    }
    // Closes the tabs of charts made since, and takes the charts away.
    void dropNewCharts(size_t items)
    {
        // The count to return to is the one taken before the rows ran. Each pass undoes one step
        // of the document and waits for the number of items to fall, so that the next pass judges
        // the new state and not a removal still under way. Nothing is undone if the row made no
        // chart.
        while (document->items().size() > items && document->observableUndoManager()->canUndo()) {
            const size_t before = document->items().size();
            document->observableUndoManager()->undo();
            processEventsUntil([&] { return document->items().size() < before; }, 10000);
        }
        // An undone chart takes its tab with it, and some rows come here from the frame's tab, so
        // the first chart's tab is shown again for the rows that follow.
        showChartTab();
    }
    // Whether a chart tab other than the first shows, of one more chart.
    QString aSecondChartShows(size_t items) const
    {
        // As in the other checks, an empty string means that the state is right and anything else
        // is the fault to print. Exactly one more item is wanted, so with 2 before, 3 passes,
        // while 2 (nothing made) and 4 (made twice) are both reported.
        if (document->items().size() != items + 1)
            return QStringLiteral("%1 items").arg(document->items().size());
        // A new chart in the project is not enough, its tab has to be the one shown. Type and id
        // are both compared, because the tab shown before may be a frame's tab or the first
        // chart's.
        const DocumentTabBarItemPtr shown = tabs().selectedTab();
        return shown && shown->itemType() == DocumentItemType::Exploration && shown->id() != chartTab ? QString()
                                                                                                     : QStringLiteral("no new chart's tab shows");
    }

    // Where the text stands from the front of the chart's stack.
    int stackPlace() const
    {
        // The order holds indices into the items, the front one first, so the place is the index
        // within the order and not within the items. With the order 2, 0, 1 and the text as item
        // 0, the place is 1, one step behind the front. A chart without the text gives -1.
        const std::vector<size_t> order = stackingOrder(live().items);
        for (size_t at = 0; at < order.size(); ++at)
            if (live().items[order[at]].id() == "keys-text")
                return int(at);
        return -1;
    }
    // The Menu key on the display, as the window system gives it, then the
    // menu's entry `title` walked to with the arrows and Return.
    void chooseInContextMenu(const QString& title)
    {
        // The key goes to the display through xdotool and not to a widget, so the context menu
        // comes about by the same road as for a user. The call returns when the program has ended,
        // but the menu may open later, hence the wait for the popup. If none opens nothing is
        // chosen, and the row's check finds the text at its old place.
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Menu")});
        if (QMenu* menu = openedPopup(5000)) {
            screenshot(menu, "2-element-menu", window);
            (void)chooseWithKeys(menu, title);
        }
        settle(10);
    }

    // The query the bottom pane's rows write: the rows priced over 40.
    QString overForty() const
    {
        // The frame is named by its id, so the query does not depend on the name the CSV gave it.
        // The text is compared as it stands with what the editor holds, both when it is written
        // and after Ctrl+K, so it must not vary from call to call.
        return QStringLiteral("SELECT region, price FROM frame_reference('%1') WHERE price > 40")
            .arg(QString::fromStdString(frame->flowDataFrame()->id().toString()));
    }
    // How many rows the query pane has to report, worked out apart from the query. The formula
    // must give the same prices as the CSV the tests open, or the status check fails although the
    // query ran well.
    static int rowsOverForty()
    {
        int count = 0;
        // The sum is taken before the comparison, so each turn adds 1 or 0. Row 4 has 10 + 28 +
        // 0.5 = 38.5 and does not count, row 5 has 10 + 35 + 0.5 = 45.5 and does. The remainder
        // must be 30 or more, which holds 20 times in the first 50 rows and 12 times in the 30
        // after them, 32 in all.
        for (int i = 0; i < 80; ++i)
            count += 10 + (i * 7) % 50 + 0.5 > 40 ? 1 : 0;
        return count;
    }
    bool previewShown() const { return page->queryPreviewOverlay()->isVisible(); }
    // The chart's bottom pane open (it slides into place), the query
    // written in its editor, the editor with the keyboard.
    void queryWritten()
    {
        onTheChart();
        // The button toggles, so it is clicked only on a collapsed pane. The rows leave the pane
        // open, and a second click would shut it again.
        if (page->bottomSplit()->isCollapsed())
            click(page->contentDivider()->toggleButton()->button());
        // While the pane slides, its controls are still moving and the editor may not be visible,
        // so the end of the slide is awaited as well as the collapsed flag.
        processEventsUntil([&] { return !page->bottomSplit()->isCollapsed() && !page->bottomSplit()->isSliding() && page->queryPanel()->isVisible(); },
            10000);
        ExplorationQueryPanel* panel = page->queryPanel();
        // A query left by a former row is kept, as writing it again would change nothing. The
        // enabled Run button below is the sign that the panel has taken the text and that a run
        // can start.
        if (panel->queryText() != overForty())
            panel->editor()->setText(overForty());
        processEventsUntil([&] { return panel->queryText() == overForty() && panel->runButton()->isEnabled(); }, 10000);
        // The keyboard goes to the text view inside the editor, the widget that takes typed keys,
        // and not to the editor around it.
        panel->editor()->textView()->setFocus(Qt::TabFocusReason);
        settle();
    }
    // The same, with the query's preview over the chart.
    void queryRun()
    {
        queryWritten();
        // Run by a call and not by Ctrl+Return, so the Ctrl+K row does not fail for a fault in the
        // other key.
        page->queryPanel()->runQuery();
        processEventsUntil([&] { return previewShown(); }, roadTimeoutMs);
        // The keyboard is put back in the editor once the preview shows, whatever the overlay's
        // appearance did to it, because Ctrl+K is pressed from there.
        page->queryPanel()->editor()->textView()->setFocus(Qt::TabFocusReason);
        settle();
    }
    // Undoes the chart's edits until `done` holds.
    void undoChartUntil(const std::function<bool()>& done)
    {
        // The goal is tested before the first undo, so nothing is undone when the row changed
        // nothing. The limit of 6 steps ends the loop when undoing cannot reach the goal, and
        // settled() is awaited between steps so that done reads a finished chart.
        ObservableUndoManager* undo = ObservableUndoManager::forScope(&page->controller()->exploration());
        for (int step = 0; step < 6 && !done() && undo && undo->canUndo(); ++step) {
            undo->undo();
            processEventsUntil([&] { return settled(); }, roadTimeoutMs);
        }
    }
    // The Structure scope with a text's field open over the chart (as a
    // click with the text tool opens it), "Peak" typed in it.
    void textBeingTyped()
    {
        editingTheChart();
        // The text is placed by a call, so the rows on typing do not rest on the tool or on a
        // mouse click.
        page->controller()->insertion().beginTextPlacement(ItemPosition::relative(Anchor::topLeft, 200, 120), QPointF(300, 160));
        QTextEdit* field = nullptr;
        // The field is looked up anew at each pass, since it appears some time after the placement
        // begins. The lambda hands it out through field, which the lines below use.
        processEventsUntil([&] { return (field = page->chartView()->inlineTextEditor().textField()) && field->isVisible(); }, 10000);
        // With no field there is nothing to type in. The row still presses its key, and its check
        // reports the field or the text that is missing.
        if (!field)
            return;
        field->setFocus(Qt::OtherFocusReason);
        settle();
        // Typed as keys and not set as text, so that the field goes through the same changes as
        // under a user's hands before Return or Escape arrives.
        type(field, QStringLiteral("Peak"));
        settle();
    }
    // Counts instead of answering yes or no, so a row can demand exactly one such text and a
    // put-back can demand none. The comparison is of the whole text: "Peak" does not count a text
    // that reads "Peak" and "Top" on two lines.
    int textsReading(const std::string& wanted) const
    {
        int texts = 0;
        for (const ChartItem& each : live().items)
            texts += each.as<TextItem>() && each.as<TextItem>()->text == wanted ? 1 : 0;
        return texts;
    }
    // `column` on the Filter shelf, its edit done and its pill shown.
    void filtered(const std::string& column)
    {
        // Adds the column if the shelf lacks it and does not touch the keyboard. The row that adds
        // region while the price pill has the focus depends on that.
        ExplorationFilterShelf* shelf = page->shelvesView()->filterShelf();
        if (!shelf->pill(column))
            page->controller()->shelves().addFilterColumn(column);
        // The pill alone is not enough: an edit still in flight could change the shelf again under
        // the next key. The pill is asked for at every pass and not held, as the shelf may build
        // another one meanwhile.
        processEventsUntil([&] { return shelf->pill(column) && shelf->pill(column)->isVisible() && !page->controller()->shelves().hasEditInFlight() && settled(); },
            roadTimeoutMs);
    }
    // The price column on the Filter shelf, its pill with the keyboard.
    void filterPillFocused()
    {
        onTheChart();
        filtered("price");
        // Focused after the shelf has come to rest, for a pill taken earlier might not be the one
        // that stays. With no pill the keyboard remains on the chart, and the Delete row then
        // reports that price is still in the filter.
        if (ExplorationFilterPill* pill = page->shelvesView()->filterShelf()->pill("price"))
            pill->setFocus(Qt::TabFocusReason);
        settle();
    }

    // The id of the first chart's tab, which is also the id of the chart in the document and of
    // its card on the canvas. The tests use it for all three, so it can be looked up again after
    // the card was deleted and brought back. Each test sets it right after drawing its chart.
    Uuid chartTab;
    // Where the text stood before the row's key, noted by textKept. It is the base for the nudge
    // and paste checks and the goal of undoChartToKept.
    std::optional<ItemPosition> keptAt;
    // The text's place in the stack before a menu row. It starts at -1, the same value stackPlace
    // gives for a text that is not there.
    int keptPlace = -1;
    // The number of chart items before the row's key, the other half of what undoChartToKept
    // returns to.
    size_t keptItems = 0;
};

// What the user sees of a copy: a chart item on the clipboard.
QString chartItemCopied()
{
    // The clipboard may hold no data at all, so the pointer is tested first. This asks for the
    // format alone, so a row that uses it has to clear the clipboard beforehand, or an earlier
    // copy would let it pass.
    const QMimeData* held = QGuiApplication::clipboard()->mimeData();
    return held && held->hasFormat(chartItemMimeType) ? QString() : QStringLiteral("no chart item on the clipboard");
}

// Every key of the chart tab, each in its state, by its key and where there
// is one by its menu entry.
TEST_F(ChartKeys, EveryKeyOfTheChartTab)
{
    // An ASSERT inside a helper leaves that helper and not the test. The macro around the call
    // stops the test as well, so the steps below do not run on a project without its frame, chart
    // or tab. The other tests begin the same way.
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("sales.csv"), regionPriceCsv()));
    ASSERT_NO_FATAL_FAILURE(newChart(2));
    ASSERT_NO_FATAL_FAILURE(drawPriceByRegion());
    // Read while the new chart's tab is still the selected one. The states built below look for
    // this id, so it is set before the table runs.
    chartTab = tabs().selectedTab()->id();
    QMenuBar* bar = window->menuBar();
    const QString dataMode = QStringLiteral("the chart tab in its Columns scope, the chart with the keyboard");
    const QString onText = QStringLiteral("the Structure scope, the text \"Note\" chosen, the chart with the keyboard");
    const auto data = [this] { onTheChart(); };
    const auto editing = [this] { editingTheChart(); };
    const auto text = [this] { textChosen(); };
    // Makes a check for one interaction. The interaction is captured by value because the check
    // runs later, from the table, when this call has long returned.
    const auto toggles = [this](ExplorationChartInteraction interaction) {
        return [this, interaction]() -> QString { return interactionOn(interaction) ? QString() : QStringLiteral("the interaction stays off"); };
    };
    // Makes a check that the text moved by exactly this much from keptAt. Down is positive:
    // Shift+Down takes offsetY from 60 to 70, which is 0,10, and Up gives 0,-1. The offsets are
    // small whole numbers, so comparing the doubles for equality is exact. Both axes are compared,
    // so a slanting move is a fault as well.
    const auto nudged = [this](double dx, double dy) {
        return [this, dx, dy]() -> QString {
            const std::optional<ItemPosition> now = textPosition();
            // Null when nothing was noted or when the position is of another kind than the
            // relative one. Either way there are no offsets to subtract, and the check says so
            // instead of reading them.
            const auto* was = keptAt ? std::get_if<ItemPosition::Relative>(&keptAt->value) : nullptr;
            const auto* is = now ? std::get_if<ItemPosition::Relative>(&now->value) : nullptr;
            if (!was || !is)
                return QStringLiteral("no text where it was");
            return is->offsetX - was->offsetX == dx && is->offsetY - was->offsetY == dy
                ? QString()
                : QStringLiteral("moved by %1,%2").arg(is->offsetX - was->offsetX).arg(is->offsetY - was->offsetY);
        };
    };
    // Counts by the words and not by the id, since a duplicate or a pasted copy has an id of its
    // own. Two is the sign that one copy was made and the first text is still there.
    const auto notes = [this](int wanted) {
        return [this, wanted]() -> QString {
            int texts = 0;
            for (const ChartItem& each : live().items)
                texts += each.as<TextItem>() && each.as<TextItem>()->text == "Note" ? 1 : 0;
            return texts == wanted ? QString() : QStringLiteral("%1 texts \"Note\"").arg(texts);
        };
    };
    // The text is made sure of and chosen first, then its place and the number of items are noted.
    // In the reverse order the first call would note a chart without the text, and the put-back
    // would undo its adding.
    const auto textKept = [this, text] {
        text();
        keptAt = textPosition();
        keptItems = live().items.size();
    };
    // The undo has to come before text(). After a deletion text() would otherwise find no
    // keys-text and add a new one by a further edit, on top of the deletion that was to be undone.
    const auto putBack = [this, text] {
        undoChartToKept();
        text();
    };
    // The items of the document before the table runs, not charts alone. The New Chart rows look
    // for one more than this, and dropNewCharts returns to it.
    const size_t charts = document->items().size();
    // The chart tab with the frame chosen on the canvas, where New Chart
    // takes its frame from (the chart's tab names no frame).
    const auto framePicked = [this] {
        // onTheChart comes first and the choice on the canvas after it. The choice belongs to the
        // document and not to the page, so it holds while the chart's tab is shown.
        onTheChart();
        document->updateSelectionManager([&](DocumentSelectionManager& manager) { manager.select({frame->id()}); });
        page->columnsView()->listView()->setFocus(Qt::TabFocusReason);
        settle();
    };

    // The outline with the keyboard on the title's row.
    const auto outlineOnTitle = [this] {
        editingTheChart();
        ExplorationStructureView* outline = page->structureView();
        outline->setCurrentIndex(outline->structureModel().indexOfId("chart-title"));
        outline->setFocus(Qt::TabFocusReason);
        settle();
    };
    // The outline with the keyboard on the text's row.
    const auto outlineOnText = [this] {
        // textChosen leaves the keyboard on the chart, so the outline is given the row and the
        // focus after it. The row is found by the item's id, as its number depends on what else
        // the chart holds.
        textChosen();
        ExplorationStructureView* outline = page->structureView();
        outline->setCurrentIndex(outline->structureModel().indexOfId("keys-text"));
        outline->setFocus(Qt::TabFocusReason);
        settle();
    };
    // The text's name field open in the outline (by Return), "Renamed" typed.
    const auto renaming = [this, textKept, outlineOnText] {
        textKept();
        outlineOnText();
        // The name field is opened with the key itself. The field is made by the outline when it
        // is needed, so the wait asks which widget has the keyboard and not for a widget known
        // beforehand.
        pressKeys(QKeySequence(Qt::Key_Return));
        processEventsUntil([&] { return qobject_cast<QLineEdit*>(keyboard()) != nullptr; }, 5000);
        if (auto* field = qobject_cast<QLineEdit*>(keyboard())) {
            // Selecting the old name makes the typing replace it. The row's check wants the text
            // to read "Renamed" exactly, which an addition to "Note" would not give.
            field->selectAll();
            type(field, QStringLiteral("Renamed"));
        }
        settle();
    };
    // A rename moves nothing: undone until the text reads as before.
    const auto renamedBack = [this, text] {
        // A field still open is closed with Escape before the undo, so that no half-finished name
        // stays in the outline while the chart changes under it.
        if (qobject_cast<QLineEdit*>(keyboard()))
            pressKeys(QKeySequence(Qt::Key_Escape));
        // undoChartToKept would stop at once here, since a rename alters neither the count nor the
        // position it compares. The words are the goal instead, together with the text's presence,
        // so that undoing too far would not pass for success.
        undoChartUntil([this] { return textsReading("Renamed") == 0 && item("keys-text"); });
        text();
    };
    // Looks at both sides: the column has to be out of the chart's filter and its pill off the
    // shelf. A shelf that was not redrawn and a filter that was not changed are told apart in the
    // fault.
    const auto filterGone = [this]() -> QString {
        const std::vector<std::string> columns = page->controller()->exploration().filterState().columns();
        if (std::find(columns.begin(), columns.end(), "price") != columns.end())
            return QStringLiteral("price stays in the filter");
        return page->shelvesView()->filterShelf()->pill("price") ? QStringLiteral("the pill stays") : QString();
    };
    // Takes away the results but leaves the query written and the pane open, so the next query row
    // finds its text in place. The preview has to be gone before data() gives the chart the
    // keyboard.
    const auto clearPreview = [this, data] {
        page->queryPanel()->clearResults();
        processEventsUntil([&] { return !previewShown(); }, 10000);
        data();
    };

    // A row holds its name, the state in words, the step that builds the state, the key, the menu
    // path, a further step, the check and the put-back, and in some rows a time limit in
    // milliseconds. The further step comes after the key, as typing "Top" after Return shows. Rows
    // whose key goes through the display leave the key out and press it in that step.
    std::vector<KeyRow> rows{
        {QStringLiteral("L switches on the hover line"), dataMode, data, QKeySequence(Qt::Key_L), {}, {}, toggles(ExplorationChartInteraction::line), data},
        {QStringLiteral("R switches on the range selection"), dataMode, data, QKeySequence(Qt::Key_R), {}, {},
            toggles(ExplorationChartInteraction::rangeSelection), data},
        {QStringLiteral("B switches on the box selection"), dataMode, data, QKeySequence(Qt::Key_B), {}, {},
            toggles(ExplorationChartInteraction::boxSelection), data},
        {QStringLiteral("P switches on the value selection"), dataMode, data, QKeySequence(Qt::Key_P), {}, {},
            toggles(ExplorationChartInteraction::valueSelection), data},
        {QStringLiteral("L with a shelf's pill holding the keyboard switches on the hover line"), QStringLiteral("the price pill with the keyboard"),
            [this] {
                onTheChart();
                // The pills are searched by what they tell a screen reader, and hidden ones are
                // passed over because they cannot hold the keyboard. The row shows that L works
                // from a pill too, not just from the chart.
                for (ExplorationShelfPill* pill : page->shelvesView()->findChildren<ExplorationShelfPill*>())
                    if (pill->isVisible() && pill->accessibleName().contains(QStringLiteral("price")))
                        pill->setFocus(Qt::TabFocusReason);
                settle();
            },
            QKeySequence(Qt::Key_L), {}, {}, toggles(ExplorationChartInteraction::line), data},
        {QStringLiteral("L again switches the hover line off"), QStringLiteral("the hover line on"),
            [this] {
                onTheChart();
                // Switched on by a call, so the row presses L a single time and sees the toggle's
                // other half: on before, off after.
                page->controller()->setInteraction(ExplorationChartInteraction::line, true);
                settle();
            },
            QKeySequence(Qt::Key_L), {}, {},
            [this]() -> QString { return interactionOn(ExplorationChartInteraction::line) ? QStringLiteral("the line stays on") : QString(); }, data},
        {QStringLiteral("the scope control: Right from Columns chooses Structure"), QStringLiteral("the Columns button with the keyboard"),
            [this] {
                onTheChart();
                // The first button is Columns and the second Structure, in the order the control
                // gives them. The row moves from 0 to 1 with the arrow.
                page->sidebar()->scopeControl()->buttons()[0]->setFocus(Qt::TabFocusReason);
                settle();
            },
            QKeySequence(Qt::Key_Right), {}, {},
            [this]() -> QString {
                // Two things must follow from one arrow: the page goes into editing, and the
                // keyboard moves along to the button now chosen. An arrow that moved the focus
                // without changing the scope is caught here.
                if (!page->controller()->isEditingMode())
                    return QStringLiteral("the Columns scope stays");
                return keyboard() == page->sidebar()->scopeControl()->buttons()[1] ? QString()
                                                                                   : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            data},
        {QStringLiteral("T in the Structure scope switches the text tool on"), QStringLiteral("the Structure scope, the chart with the keyboard"), editing,
            QKeySequence(Qt::Key_T), {}, {},
            [this]() -> QString { return page->controller()->insertion().isTextToolActive() ? QString() : QStringLiteral("no text tool"); },
            editing},
        {QStringLiteral("T with the sidebar's Structure button holding the keyboard switches the text tool on"),
            QStringLiteral("the Structure scope, its button with the keyboard"),
            [this] {
                // editingTheChart ends with the keyboard on the chart, so the button is focused
                // after it. T has to reach the text tool although a button of the sidebar holds
                // the keyboard.
                editingTheChart();
                page->sidebar()->scopeControl()->buttons()[1]->setFocus(Qt::TabFocusReason);
                settle();
            },
            QKeySequence(Qt::Key_T), {}, {},
            [this]() -> QString { return page->controller()->insertion().isTextToolActive() ? QString() : QStringLiteral("no text tool"); },
            editing},
        {QStringLiteral("Escape ends the text tool"), QStringLiteral("the text tool on"),
            [this] {
                editingTheChart();
                // The tool is switched on with its key and awaited. If Escape came before the tool
                // was on, the check would find no tool and pass without having tested the key.
                pressKeys(QKeySequence(Qt::Key_T));
                processEventsUntil([&] { return page->controller()->insertion().isTextToolActive(); }, 5000);
            },
            QKeySequence(Qt::Key_Escape), {}, {},
            [this]() -> QString { return page->controller()->insertion().isTextToolActive() ? QStringLiteral("the text tool stays") : QString(); },
            editing},
        {QStringLiteral("Escape ends the choice of an element"), onText, text, QKeySequence(Qt::Key_Escape), {}, {},
            [this]() -> QString { return page->selection().current() ? QStringLiteral("the text stays chosen") : QString(); }, editing},
        {QStringLiteral("Right nudges the chosen text a point right"), onText, textKept, QKeySequence(Qt::Key_Right), {}, {}, nudged(1, 0), putBack},
        {QStringLiteral("Shift+Down nudges it ten points down"), onText, textKept, QKeySequence(Qt::SHIFT | Qt::Key_Down), {}, {}, nudged(0, 10), putBack},
        {QStringLiteral("Ctrl+D duplicates the chosen text"), onText, textKept, QKeySequence(Qt::CTRL | Qt::Key_D), {QStringLiteral("Edit"), QStringLiteral("Duplicate")},
            {},
            [this]() -> QString {
                // The copy is recognised by its words, since the duplicate has its own id. One
                // text means that nothing was duplicated, three that the command ran twice.
                int texts = 0;
                for (const ChartItem& each : live().items)
                    texts += each.as<TextItem>() && each.as<TextItem>()->text == "Note" ? 1 : 0;
                return texts == 2 ? QString() : QStringLiteral("%1 texts \"Note\"").arg(texts);
            },
            putBack},
        {QStringLiteral("Delete removes the chosen text"), onText, textKept, QKeySequence(Qt::Key_Delete), {QStringLiteral("Edit"), QStringLiteral("Delete")}, {},
            [this]() -> QString { return item("keys-text") ? QStringLiteral("the text stays") : QString(); }, putBack},
        {QStringLiteral("Up nudges the chosen text a point up"), onText, textKept, QKeySequence(Qt::Key_Up), {}, {}, nudged(0, -1), putBack},
        {QStringLiteral("Left nudges the chosen text a point left"), onText, textKept, QKeySequence(Qt::Key_Left), {}, {}, nudged(-1, 0), putBack},
        {QStringLiteral("Ctrl+Shift+D duplicates the chosen text"), onText, textKept, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D), {}, {},
            notes(2), putBack},
        {QStringLiteral("Backspace removes the chosen text"), onText, textKept, QKeySequence(Qt::Key_Backspace), {}, {},
            [this]() -> QString { return item("keys-text") ? QStringLiteral("the text stays") : QString(); }, putBack},
        {QStringLiteral("Edit › Copy puts the chosen text on the clipboard"), onText,
            [&] {
                textKept();
                // Cleared after the text is chosen and before the key is pressed. An item copied
                // by an earlier run would otherwise satisfy the check.
                QGuiApplication::clipboard()->clear();
            },
            QKeySequence(Qt::CTRL | Qt::Key_C), {QStringLiteral("Edit"), QStringLiteral("Copy")}, {},
            chartItemCopied,
            putBack},
        {QStringLiteral("Edit › Paste puts a copy of the copied text 14 points right and down"), QStringLiteral("the text \"Note\" copied and chosen"),
            [&] {
                textKept();
                // Copied by a call and not by Ctrl+C, so a fault in copying by key shows in its
                // own row and not in this one.
                page->controller()->items().copyElement("keys-text");
                settle();
            },
            QKeySequence(Qt::CTRL | Qt::Key_V), {QStringLiteral("Edit"), QStringLiteral("Paste")}, {},
            [this, notes]() -> QString {
                // The count is settled first, so that below there is one copy to find and not
                // several to choose from. The copy is then the text "Note" whose id differs from
                // keys-text.
                if (const QString count = notes(2)(); !count.isEmpty())
                    return count;
                const auto* was = keptAt ? std::get_if<ItemPosition::Relative>(&keptAt->value) : nullptr;
                for (const ChartItem& each : live().items)
                    if (const auto* copy = each.as<TextItem>(); copy && copy->text == "Note" && each.id() != "keys-text") {
                        const auto* at = std::get_if<ItemPosition::Relative>(&copy->position.value);
                        // Measured from the first text's noted place: with the text at 120,60 the
                        // copy has to stand at 134,74. Either end without a relative position
                        // counts as a fault.
                        return was && at && at->offsetX - was->offsetX == 14 && at->offsetY - was->offsetY == 14
                            ? QString()
                            : QStringLiteral("the copy is not 14 points right and down");
                    }
                return QStringLiteral("no copy");
            },
            putBack},
        {QStringLiteral("the Menu key on the chart opens the chosen text's menu; Bring Forward raises it"),
            QStringLiteral("the text \"Note\" chosen, one step behind the front"),
            [&] {
                textKept();
                // Bring Forward can do nothing for a text already in front, so the row first makes
                // room by sending it one step back. Here +1 means away from the front, just as
                // stackPlace counts: the text goes from 0 to 1, and Bring Forward then has to
                // bring it to 0.
                if (stackPlace() == 0)
                    page->controller()->items().moveElementInStack("keys-text", +1, QStringLiteral("Send Backward"));
                processEventsUntil([&] { return settled(); }, roadTimeoutMs);
                // Noted after the step back has settled, so the check compares with the place the
                // menu starts from. text() then chooses the text again, for the menu is that of
                // the chosen element.
                keptPlace = stackPlace();
                text();
            },
            {}, {}, [this] { chooseInContextMenu(QStringLiteral("Bring Forward")); },
            [this]() -> QString { return stackPlace() == keptPlace - 1 ? QString() : QStringLiteral("at %1 from the front, was %2").arg(stackPlace()).arg(keptPlace); },
            putBack},
        {QStringLiteral("the Menu key on the chart opens the chosen text's menu; Send Backward lowers it"), onText,
            [&] {
                // No room is made here: the text needs at least one item behind it. From place 0
                // Send Backward has to give 1. The place is read at this point because the row
                // before may have left the text elsewhere in the stack.
                textKept();
                keptPlace = stackPlace();
            },
            {}, {}, [this] { chooseInContextMenu(QStringLiteral("Send Backward")); },
            [this]() -> QString { return stackPlace() == keptPlace + 1 ? QString() : QStringLiteral("at %1 from the front, was %2").arg(stackPlace()).arg(keptPlace); },
            putBack},
        {QStringLiteral("the structure outline: Return renames the chosen row"), QStringLiteral("the outline with the keyboard, the title chosen"),
            outlineOnTitle,
            QKeySequence(Qt::Key_Return), {}, {},
            [this]() -> QString {
                // A line edit with the keyboard could belong to another part of the page, so it
                // also has to lie inside the outline.
                auto* field = qobject_cast<QLineEdit*>(keyboard());
                return field && page->structureView()->isAncestorOf(field) ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            [this, editing] {
                // Escape closes the field without a new name, so the title keeps its words and
                // nothing has to be undone.
                pressKeys(QKeySequence(Qt::Key_Escape));
                editing();
            }},
        {QStringLiteral("the structure outline: the keypad's Enter renames the chosen row"), QStringLiteral("the outline with the keyboard, the title chosen"),
            outlineOnTitle,
            std::nullopt, {}, [] { keyOnDisplay(QStringLiteral("KP_Enter")); },
            [this]() -> QString {
                // Qt tells the keypad's Enter from Return as a separate key, so a handler for one
                // does not cover the other. That is why this row repeats the check above with the
                // key sent through the display.
                auto* field = qobject_cast<QLineEdit*>(keyboard());
                return field && page->structureView()->isAncestorOf(field) ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            [this, editing] {
                pressKeys(QKeySequence(Qt::Key_Escape));
                editing();
            }},
        {QStringLiteral("the structure outline: Delete removes the chosen text"), QStringLiteral("the outline with the keyboard, the text chosen"),
            [this] {
                textChosen();
                ExplorationStructureView* outline = page->structureView();
                outline->setCurrentIndex(outline->structureModel().indexOfId("keys-text"));
                outline->setFocus(Qt::TabFocusReason);
                settle();
            },
            QKeySequence(Qt::Key_Delete), {}, {}, [this]() -> QString { return item("keys-text") ? QStringLiteral("the text stays") : QString(); },
            putBack},
        {QStringLiteral("a shelf's pill: Delete takes its column off the shelf"), QStringLiteral("the price pill with the keyboard"),
            [this] {
                onTheChart();
                for (ExplorationShelfPill* pill : page->shelvesView()->findChildren<ExplorationShelfPill*>())
                    if (pill->isVisible() && pill->accessibleName().contains(QStringLiteral("price")))
                        pill->setFocus(Qt::TabFocusReason);
                settle();
            },
            QKeySequence(Qt::Key_Delete), {}, {},
            [this]() -> QString {
                // Reads the chart and not the shelf: the first mark's left axis must have lost its
                // column. A pill that vanished while the chart still drew price would not pass.
                return firstMarkAxisColumns(live()).count(ExplorationShelfKey::left) ? QStringLiteral("price stays on its shelf") : QString();
            },
            [this, data] {
                ObservableUndoManager* undo = ObservableUndoManager::forScope(&page->controller()->exploration());
                // Neither the text's place nor the item count tells that a column is back, so this
                // undo has its own goal, a column on the left shelf. It takes at most 4 steps and
                // none if Delete did nothing.
                for (int step = 0; step < 4 && !firstMarkAxisColumns(live()).count(ExplorationShelfKey::left) && undo && undo->canUndo(); ++step) {
                    undo->undo();
                    processEventsUntil([&] { return settled(); }, roadTimeoutMs);
                }
                data();
            }},
        {QStringLiteral("the Columns list: Space shows the chosen column's details"), QStringLiteral("the Columns list with the keyboard, region chosen"),
            [this] {
                onTheChart();
                QListView* list = page->columnsView()->listView();
                // The first row of the list is region, the CSV's first column. Setting it as
                // current gives Space a column to show even if no row was chosen before.
                list->setCurrentIndex(list->model()->index(0, 0));
                list->setFocus(Qt::TabFocusReason);
                settle();
            },
            QKeySequence(Qt::Key_Space), {}, {},
            [this]() -> QString {
                // The popover may not exist before details were first asked for, so the pointer is
                // tested before its state.
                Popover* details = page->columnsView()->detailPopover();
                return details && details->isPopoverShown() ? QString() : QStringLiteral("no details show");
            },
            [this, data] {
                // togglePopover opens a closed popover, so it is called only while the details
                // show. Left open, it could take the keys of the next row.
                if (Popover* details = page->columnsView()->detailPopover(); details && details->isPopoverShown())
                    details->togglePopover();
                data();
            }},
        {QStringLiteral("Visualize › New Chart from the frame's tab makes a second chart (the first is built)"), QStringLiteral("the frame's tab"),
            [this] {
                closeMenus();
                // The row starts away from the chart's tab, and dropNewCharts brings that tab back
                // at its end after undoing the new chart.
                tabs().openTab(DocumentTabBarItem::frame(*frame), false);
                settle();
            },
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B), {QStringLiteral("Visualize"), QStringLiteral("New Chart")}, {},
            [this, charts]() -> QString { return aSecondChartShows(charts); }, [this, charts] { dropNewCharts(charts); }},
        {QStringLiteral("Visualize › New Chart on the chart's tab charts the frame chosen on the canvas"),
            QStringLiteral("the chart tab, the frame chosen on the canvas"), framePicked,
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B), {QStringLiteral("Visualize"), QStringLiteral("New Chart")}, {},
            [this, charts]() -> QString { return aSecondChartShows(charts); }, [this, charts] { dropNewCharts(charts); }},
        {QStringLiteral("Ctrl+Shift+B on the chart's tab with no frame chosen makes nothing"),
            QStringLiteral("the chart tab, nothing chosen on the canvas"),
            [this] {
                onTheChart();
                // An empty choice is set on purpose, since the row before chose the frame and the
                // shortcut would then make a chart.
                document->updateSelectionManager([&](DocumentSelectionManager& manager) { manager.select({}); });
                settle();
            },
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B), {}, {},
            [this, charts]() -> QString {
                // The check is for something that must not happen, so the page is given time
                // first. Without it a chart made a moment later would be missed and the row would
                // pass too soon.
                settle();
                if (document->items().size() != charts)
                    return QStringLiteral("%1 items").arg(document->items().size());
                return tabs().selectedTab() && tabs().selectedTab()->id() == chartTab ? QString() : QStringLiteral("the chart's tab went");
            },
            [this, charts] { dropNewCharts(charts); }},
        {QStringLiteral("the structure outline: Ctrl+D duplicates the chosen text"), QStringLiteral("the outline with the keyboard, the text chosen"),
            outlineOnText, QKeySequence(Qt::CTRL | Qt::Key_D), {QStringLiteral("Edit"), QStringLiteral("Duplicate")}, {}, notes(2), putBack},
        {QStringLiteral("the structure outline: Ctrl+C puts the chosen text on the clipboard"), QStringLiteral("the outline with the keyboard, the text chosen"),
            [&] {
                outlineOnText();
                // Cleared after outlineOnText, for the same reason as in the chart's own copy row:
                // what is found afterwards must come from this key.
                QGuiApplication::clipboard()->clear();
            },
            QKeySequence(Qt::CTRL | Qt::Key_C), {QStringLiteral("Edit"), QStringLiteral("Copy")}, {},
            chartItemCopied,
            putBack},
        {QStringLiteral("the structure outline: Ctrl+V pastes the copied text"), QStringLiteral("the outline with the keyboard, the text copied and chosen"),
            [&] {
                outlineOnText();
                page->controller()->items().copyElement("keys-text");
                settle();
            },
            QKeySequence(Qt::CTRL | Qt::Key_V), {QStringLiteral("Edit"), QStringLiteral("Paste")}, {}, notes(2), putBack},
        {QStringLiteral("the structure outline: Return in a row's name field renames the text"),
            QStringLiteral("the outline's name field open on the text, \"Renamed\" typed"), renaming, QKeySequence(Qt::Key_Return), {}, {},
            [this]() -> QString {
                // Exactly one text must read the new name, and the keyboard must be back on the
                // outline itself, so that the next key acts on the row and not on a closed field.
                if (textsReading("Renamed") != 1)
                    return QStringLiteral("the text does not read \"Renamed\"");
                return keyboard() == page->structureView() ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            renamedBack},
        {QStringLiteral("the structure outline: Escape in a row's name field keeps the old name"),
            QStringLiteral("the outline's name field open on the text, \"Renamed\" typed"), renaming, QKeySequence(Qt::Key_Escape), {}, {},
            [this]() -> QString {
                // The field is looked at first: while it is open the text still has its old name,
                // and the check below would pass although Escape did nothing.
                if (qobject_cast<QLineEdit*>(keyboard()))
                    return QStringLiteral("the name field stays open");
                if (textsReading("Renamed") != 0 || !item("keys-text"))
                    return QStringLiteral("the text was renamed");
                return keyboard() == page->structureView() ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            renamedBack},
        {QStringLiteral("a text typed on the chart: Return adds a line and keeps the field"), QStringLiteral("a text's field open on the chart, \"Peak\" typed"),
            [this] { textBeingTyped(); }, QKeySequence(Qt::Key_Return), {}, [] { type(keyboard(), QStringLiteral("Top")); },
            [this]() -> QString {
                // Return must go into the field as a line break and not end it. "Peak" is typed by
                // the setup, Return is the row's key and "Top" follows, so the field has to hold
                // the two words on two lines. Typing on after the key proves that the field kept
                // the keyboard.
                QTextEdit* field = page->chartView()->inlineTextEditor().textField();
                if (!field || !field->isVisible())
                    return QStringLiteral("the field closed");
                if (focusedControl() != field)
                    return QStringLiteral("%1 has the keyboard").arg(named(focusedControl()));
                return field->toPlainText() == QStringLiteral("Peak\nTop") ? QString() : QStringLiteral("the field holds \"%1\"").arg(field->toPlainText());
            },
            [this, editing] {
                // The field is dismissed before the undo. Should the two lines have become a text
                // on the chart, it is undone until none reads so, and if there is none nothing is
                // undone.
                page->chartView()->inlineTextEditor().dismiss();
                undoChartUntil([this] { return textsReading("Peak\nTop") == 0; });
                editing();
            }},
        {QStringLiteral("a text typed on the chart: Escape ends it, keeping the text"), QStringLiteral("a text's field open on the chart, \"Peak\" typed"),
            [this] { textBeingTyped(); }, QKeySequence(Qt::Key_Escape), {}, {},
            [this]() -> QString {
                if (QTextEdit* field = page->chartView()->inlineTextEditor().textField(); field && field->isVisible())
                    return QStringLiteral("the field stays open");
                // Here the closed field is half of the promise, the other half is the text itself:
                // one item reading "Peak" must be on the chart. Escape that threw the words away
                // would leave none.
                return textsReading("Peak") == 1 ? QString() : QStringLiteral("no text \"Peak\" on the chart");
            },
            [this, editing] {
                undoChartUntil([this] { return textsReading("Peak") == 0; });
                editing();
            }},
        {QStringLiteral("the Filter shelf: Delete on a pill takes its column off the filter"), QStringLiteral("price on the Filter shelf, its pill with the keyboard"),
            [this] { filterPillFocused(); }, QKeySequence(Qt::Key_Delete), {}, {}, filterGone, data},
        {QStringLiteral("the Filter shelf: Backspace on a pill takes its column off the filter"),
            QStringLiteral("price on the Filter shelf, its pill with the keyboard"), [this] { filterPillFocused(); }, QKeySequence(Qt::Key_Backspace), {}, {},
            filterGone, data},
        {QStringLiteral("the Filter shelf: a pill keeps the keyboard while the shelf shows another filter, and Delete takes its column off"),
            QStringLiteral("price on the Filter shelf, its pill with the keyboard, then region added to the filter"),
            [this] {
                // The order is the point of the row. The price pill gets the keyboard first, then
                // region makes the shelf show another filter, and nothing focuses the pill again.
                // If the shelf replaced the pill and lost the focus, Delete would not reach it.
                filterPillFocused();
                filtered("region");
            },
            QKeySequence(Qt::Key_Delete), {}, {},
            [this, filterGone]() -> QString {
                // price has to be gone and region still there, so a Delete that cleared the whole
                // shelf is a fault too.
                if (const QString fault = filterGone(); !fault.isEmpty())
                    return fault;
                return page->shelvesView()->filterShelf()->pill("region") ? QString() : QStringLiteral("region went too");
            },
            [this, data] {
                // region was added by this row alone, so it is taken away here. The wait includes
                // the edit in flight, as the next row starts by pressing a key on the chart.
                page->controller()->shelves().removeFilter("region");
                processEventsUntil([&] { return !page->shelvesView()->filterShelf()->pill("region") && !page->controller()->shelves().hasEditInFlight() && settled(); },
                    roadTimeoutMs);
                data();
            }},
        {QStringLiteral("the query pane: Ctrl+Return runs the query into a preview over the chart"), QStringLiteral("the query written, its editor with the keyboard"),
            [this] { queryWritten(); }, QKeySequence(Qt::CTRL | Qt::Key_Return), {}, {},
            [this]() -> QString {
                if (!previewShown())
                    return QStringLiteral("no preview shows");
                // The status has to name the number of rows the prices give, "32 rows" by
                // rowsOverForty. A preview that opened on the whole frame or on no rows would show
                // but not pass.
                const QString status = page->queryPanel()->statusLabel()->text();
                return status == QStringLiteral("%1 rows").arg(rowsOverForty()) ? QString() : QStringLiteral("the status reads \"%1\"").arg(status);
            },
            clearPreview, roadTimeoutMs},
        {QStringLiteral("the query pane: Ctrl+K clears the preview, typing nothing"), QStringLiteral("the query's preview over the chart, its editor with the keyboard"),
            [this] { queryRun(); }, QKeySequence(Qt::CTRL | Qt::Key_K), {}, {},
            [this]() -> QString {
                // The results show in two places, the overlay on the chart and a control on the
                // divider, and both have to go. The status must be empty as well, and the query
                // must be unchanged, since a shortcut that also typed into the editor would spoil
                // it.
                if (previewShown() || page->contentDivider()->previewResults()->isVisible())
                    return QStringLiteral("the preview stays");
                if (!page->queryPanel()->statusLabel()->text().isEmpty())
                    return QStringLiteral("the status stays");
                return page->queryPanel()->queryText() == overForty() ? QString() : QStringLiteral("the query reads \"%1\"").arg(page->queryPanel()->queryText());
            },
            clearPreview, roadTimeoutMs},
        {QStringLiteral("the query pane: Ctrl+Shift+Return binds the chart to the query"), QStringLiteral("the query written, its editor with the keyboard"),
            [this] { queryWritten(); }, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return), {}, {},
            [this]() -> QString {
                // An id of a dynamic frame on the exploration is the sign that the chart now reads
                // from the query. The preview must have closed, since the chart itself shows the
                // result.
                if (!page->controller()->exploration().dynamicFrameId())
                    return QStringLiteral("the chart reads no query");
                return previewShown() ? QStringLiteral("the preview stays") : QString();
            },
            [this, data] {
                // Binding is an edit of the chart, so undoing until the id is gone gives the chart
                // its own frame back for what follows.
                undoChartUntil([this] { return !page->controller()->exploration().dynamicFrameId(); });
                data();
            },
            roadTimeoutMs},
    };
    // The faults come back as lines of text, and comparing them with an empty string makes a
    // failure print them. EXPECT is used and not ASSERT, so the picture below is taken after a
    // failure too.
    EXPECT_EQ(lines(runKeyTable(rows, bar)), "");
    shoot("1-chart-keys");
}

// The chart's card on the canvas, by keys alone: the chart put there with
// the inspector's Add Chart (Tab to it, Space, its name given in the sheet),
// then, the card chosen with the arrows and the canvas with the keyboard,
// the canvas's keys on it: Return (its name in place), the Menu key and
// Shift+F10 (the card's menu beside it, Edit Chart among its entries),
// Delete and Backspace (Ctrl+Z brings it back), Down, and Tab past it.
TEST_F(ChartKeys, TheChartsCardOnTheCanvas)
{
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("sales.csv"), regionPriceCsv()));
    ASSERT_NO_FATAL_FAILURE(newChart(2));
    ASSERT_NO_FATAL_FAILURE(drawPriceByRegion());
    chartTab = tabs().selectedTab()->id();
    // Read by the first four rows, which come before the ones that delete the card. The rows from
    // there on go by chartTab and look up the item, so keep new rows that use this pointer above
    // the deletions.
    DataChart* chart = &page->controller()->exploration();
    // A copy of the name, since the rows rename the chart and the put-back needs what it was
    // called at the start.
    const std::string chartName = chart->name();
    // Looked up at each use and not kept, because it is null while a tab covers the canvas. The
    // states and checks below go back and forth between the two.
    const auto canvas = [this] { return visibleChild<CanvasView>(window); };
    // The chart's card drawn live over its place (as the chosen chart's card is).
    const auto card = [this, canvas]() -> CanvasChartView* {
        CanvasView* shown = canvas();
        CanvasChartView* live = shown && shown->element(chartTab) ? shown->liveChart() : nullptr;
        return live && live->chart()->id() == chartTab ? live : nullptr;
    };
    // The ids are compared as a whole set with the chart's alone, so a card chosen together with
    // others does not count as chosen.
    const auto chosen = [this] { return document->selectionManager().selectedItemIds(); };
    const auto noNameOpen = [card] {
        // A name field left open by a failed row would take the arrows that are meant for the
        // canvas, so it is closed before the card is chosen again.
        if (CanvasChartView* shown = card(); shown && shown->titleLabel()->isEditing())
            shown->titleLabel()->stopEditing(false);
    };
    // The canvas shown, nothing chosen, the keyboard on the canvas itself (as
    // a click on its background gives it), then the chart's card chosen with
    // the arrows.
    const auto cardChosen = [this, canvas, card, chosen, noNameOpen] {
        closeMenus();
        noNameOpen();
        // With no tab selected the window shows the canvas.
        tabs().setSelectedTab(nullptr);
        if (!window->isActiveWindow()) {
            window->activateWindow();
            (void)QTest::qWaitForWindowActive(window, 10000);
        }
        // The card must be there and the view at rest. A canvas still moving to its place would
        // give the menu row a position for the card that no longer holds when the menu opens.
        processEventsUntil([&] { return canvas() && canvas()->element(chartTab) && !canvas()->isAnimatingView(); }, 10000);
        CanvasView* shown = canvas();
        if (!shown)
            return;
        document->updateSelectionManager([](DocumentSelectionManager& manager) { manager.select({}); });
        // A graphics scene hands keys to its focus item, if it has one, so a card that still has
        // the focus would take the arrows. Clearing it and then focusing the view leaves the keys
        // to the canvas.
        shown->scene()->setFocusItem(nullptr);
        shown->setFocus(Qt::OtherFocusReason);
        settle();
        // Right is pressed until the choice is the chart's card alone, at most 4 times. How many
        // presses it takes depends on where the cards lie, the frame's card being on the canvas as
        // well, so the number is not fixed. If the card is not reached, the row's check reports
        // it.
        for (int press = 0; press < 4 && chosen() != std::set<Uuid>{chartTab}; ++press)
            pressKeys(QKeySequence(Qt::Key_Right));
        // The live chart appears over the card after the card is chosen. The rows read its title
        // label, so they need it to be there.
        processEventsUntil([&] { return card() != nullptr; }, 5000);
        settle();
    };
    const auto onTheCanvasWithTheCard = [this, canvas, chosen]() -> QString {
        if (focusedControl() != canvas() || !canvas())
            return QStringLiteral("%1 has the keyboard").arg(named(focusedControl()));
        return chosen() == std::set<Uuid>{chartTab} ? QString() : QStringLiteral("the chart's card is not chosen");
    };
    const auto nameField = [card]() -> QString {
        CanvasChartView* shown = card();
        if (!shown || !shown->titleLabel()->isEditing())
            return QStringLiteral("the card's name field is not open");
        // The label itself is the focused control while it is being edited. An open field without
        // the keyboard would let the typed name go elsewhere, so both are asked for.
        return focusedControl() == shown->titleLabel() ? QString() : QStringLiteral("%1 has the keyboard").arg(named(focusedControl()));
    };
    const auto renamedBack = [this, chart, chartName, cardChosen] {
        // Goes through the items manager, as the name belongs to the document's item, and is left
        // out when the name did not change. cardChosen then also closes a field that is still
        // open.
        if (chart->name() != chartName)
            (void)document->itemsManager()->renameItem(chartTab, chartName, &document->undoManager());
        cardChosen();
    };
    // The card's name field opened with Return, `name` typed over the name.
    const auto typedInTheName = [this, card](const QString& name) {
        // Gives back a step with the name held by value, so a row can build it and run it at once.
        // It waits for the field because the row's Return has just been pressed and the editing
        // starts on its own time.
        return [this, card, name] {
            if (!processEventsUntil([&] { return card() && card()->titleLabel()->isEditing(); }, 5000))
                return;
            // Selects the old name, so that the typing replaces it and the checks can compare the
            // whole name.
            press(keyboard(), Qt::Key_A, Qt::ControlModifier);
            type(keyboard(), name);
        };
    };
    // Read from the list of tabs by id, as the canvas shows at that time and the chart's tab is
    // not the selected one. A closed tab gives an empty title, which the check reports as a wrong
    // name.
    const auto chartTabTitle = [this]() -> QString {
        for (const DocumentTabBarItemPtr& each : tabs().tabs())
            if (each->id() == chartTab)
                return each->name();
        return {};
    };
    // Deleting must be seen on three levels: no live chart, no element on the canvas and no item
    // in the project. The keyboard has to stay on the canvas too, or Ctrl+Z could not be pressed
    // right after.
    const auto cardGone = [this, canvas, card]() -> QString {
        if (card() || (canvas() && canvas()->element(chartTab)))
            return QStringLiteral("the chart's card stays");
        if (document->item(chartTab))
            return QStringLiteral("the chart stays in the project");
        return focusedControl() == canvas() && canvas() ? QString() : QStringLiteral("%1 has the keyboard").arg(named(focusedControl()));
    };
    const auto undoDeletion = [this, card, cardChosen] {
        // Undoes on the document's stack until the chart is in the project again, at most 3 steps.
        // In the Ctrl+Z row the key has already brought it back, so the loop does nothing there
        // and no older step is undone.
        for (int step = 0; step < 3 && !document->item(chartTab) && document->observableUndoManager()->canUndo(); ++step) {
            document->observableUndoManager()->undo();
            processEventsUntil([&] { return document->item(chartTab) != nullptr; }, 5000);
        }
        cardChosen();
    };
    // The card's menu as the window system's key opens it, and what it shows.
    struct MenuKey {
        // The name is what the row is called, onDisplay the key as it is sent to the display. Both
        // keys must open the same menu, so the rows are made from this list.
        QString name;
        QString onDisplay;
    };
    const std::vector<MenuKey> menuKeys{{QStringLiteral("the Menu key"), QStringLiteral("Menu")},
        {QStringLiteral("Shift+F10"), QStringLiteral("shift+F10")}};
    // The entries in their order, compared exactly. A change to the card's menu has to be made
    // here too, and the number of Down presses follows from the length of this list.
    const QStringList cardMenu{QStringLiteral("Rename"), QStringLiteral("Edit Chart"), QStringLiteral("Resize"), QStringLiteral("Copy"),
        QStringLiteral("Delete")};
    const auto menuShown = [](const QMenu* menu) {
        QStringList entries;
        // Separators and hidden entries are left out, so the list holds what a user reads. Entries
        // that are shown but disabled are kept in it.
        for (const QAction* entry : menu->actions())
            if (!entry->isSeparator() && entry->isVisible())
                entries << menuText(entry);
        return entries;
    };
    // Filled by walkTheMenu while the menu is open and read by the check afterwards. Both hold it
    // by reference, so it must live until the table has run.
    QStringList walked;
    const auto menuAtTheCard = [&, canvas]() -> QString {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return QStringLiteral("no menu shows");
        if (menuShown(menu) != cardMenu)
            return QStringLiteral("the menu shows %1").arg(menuShown(menu).join(u", "));
        const CanvasElementItem* element = canvas() ? canvas()->element(chartTab) : nullptr;
        // The card's rectangle goes from the scene to the viewport and from there to the screen,
        // where the menu's geometry is given. Without the last step the two would be compared in
        // different coordinates.
        const QRect shownCard = element
            ? canvas()->mapFromScene(element->sceneBoundingRect()).boundingRect().translated(canvas()->viewport()->mapToGlobal(QPoint(0, 0)))
            : QRect();
        // The menu's top left corner has to lie on the card, with 4 pixels of slack on each side.
        // A card that covers x 100 to 299 accepts a menu opening at 96 to 303. A menu opened at
        // the mouse pointer or in a corner of the window falls outside.
        if (!shownCard.adjusted(-4, -4, 4, 4).contains(menu->geometry().topLeft()))
            return QStringLiteral("the menu opens at %1,%2, away from the card").arg(menu->x()).arg(menu->y());
        return walked == cardMenu ? QString() : QStringLiteral("the arrows walk %1").arg(walked.join(u", "));
    };
    // Down from the top of the open menu, once per entry: the entry shown active each time.
    const auto walkTheMenu = [&] {
        // Emptied at each run, since both menu keys use the same list and the entries of the first
        // would precede those of the second.
        walked.clear();
        QMenu* menu = openedPopup(5000);
        if (!menu)
            return;
        screenshot(menu, "5-card-menu", window);
        // One press for each of the 5 entries. The first Down must land on Rename and the last on
        // Delete, so the walk also shows that the menu opens with no entry active: if Rename were
        // active already, the walk would begin at Edit Chart.
        for (int step = 0; step < cardMenu.size(); ++step) {
            press(menu, Qt::Key_Down);
            if (const QAction* active = menu->activeAction())
                walked << menuText(active);
        }
    };

    std::vector<KeyRow> rows{
        {QStringLiteral("Add Chart, reached by Tab and pressed with Space, its name given and Return, puts the chart's card on the canvas"),
            QStringLiteral("the chart tab, the chart with the keyboard"),
            [this] {
                onTheChart();
                // Tab is pressed until the button has the keyboard, with 60 as the limit so that a
                // chain that never reaches it comes to an end. The step that follows tests again
                // whether it got there.
                for (int step = 0; step < 60 && keyboard() != page->addChartButton(); ++step)
                    pressKeys(QKeySequence(Qt::Key_Tab));
            },
            std::nullopt, {},
            [this] {
                // Space on another control could set off something else, so nothing is pressed
                // unless the button was reached.
                if (keyboard() != page->addChartButton())
                    return;
                pressKeys(QKeySequence(Qt::Key_Space));
                QLineEdit* field = nullptr;
                // Waits for the keyboard to arrive in a line edit of the sheet, and not just for
                // the sheet, because the name is typed right after. The field is handed out
                // through field.
                processEventsUntil([&] {
                    QWidget* sheet = shownNamed(QStringLiteral("AddChartToCanvasSheet"));
                    return sheet && (field = qobject_cast<QLineEdit*>(keyboard())) && sheet->isAncestorOf(field);
                }, 10000);
                if (!field)
                    return;
                press(field, Qt::Key_A, Qt::ControlModifier);
                type(field, QStringLiteral("Sales by region"));
                pressKeys(QKeySequence(Qt::Key_Return));
                // The sheet gone, the window active again as the window
                // manager makes it (the virtual display has none).
                processEventsUntil([] { return !shownNamed(QStringLiteral("AddChartToCanvasSheet")); }, 10000);
                if (!window->isActiveWindow()) {
                    window->activateWindow();
                    (void)QTest::qWaitForWindowActive(window, 10000);
                }
            },
            [this, chart, canvas, card, chosen]() -> QString {
                // Without a link the chart was not put on the canvas. The two messages separate
                // the causes: a button reached or a sheet still open points to the adding,
                // anything else to the Tab chain.
                if (!chart->canvasLink())
                    return keyboard() == page->addChartButton() || shownNamed(QStringLiteral("AddChartToCanvasSheet"))
                        ? QStringLiteral("the chart is not on the canvas")
                        : QStringLiteral("Tab from the chart never reaches Add Chart (%1 has the keyboard)").arg(named(keyboard()));
                if (tabs().selectedTab())
                    return QStringLiteral("the canvas does not show");
                if (!card() || !card()->isVisible())
                    return QStringLiteral("no card of the chart on the canvas");
                // The name typed in the sheet has to be on the chart and on the card's label,
                // which are read separately so that a label left at the old name is found.
                if (chart->name() != "Sales by region" || card()->titleLabel()->text() != QStringLiteral("Sales by region"))
                    return QStringLiteral("the card reads \"%1\"").arg(card()->titleLabel()->text());
                if (chosen() != std::set<Uuid>{chartTab})
                    return QStringLiteral("the chart's card is not chosen");
                return focusedControl() == canvas() ? QString()
                                                    : QStringLiteral("%1 has the keyboard (in %2)").arg(named(focusedControl()), named(QApplication::activeWindow()));
            },
            [this, chart, chartName, cardChosen] {
                // The name goes back but the card stays on the canvas. The rows after this one
                // begin with cardChosen and need the card, so this row has to remain the first.
                if (chart->name() != chartName)
                    (void)document->itemsManager()->renameItem(chartTab, chartName, &document->undoManager());
                cardChosen();
            },
            20000},
        {QStringLiteral("Return opens the chosen chart card's name field"), QStringLiteral("the canvas with the keyboard, the chart's card chosen"), cardChosen,
            QKeySequence(Qt::Key_Return), {}, {}, nameField, renamedBack},
        {QStringLiteral("Return, a name typed and Return renames the chart, its tab's title too"),
            QStringLiteral("the canvas with the keyboard, the chart's card chosen"), cardChosen, QKeySequence(Qt::Key_Return), {},
            [typedInTheName] {
                typedInTheName(QStringLiteral("Regional sales"))();
                pressKeys(QKeySequence(Qt::Key_Return));
            },
            [this, chart, card, chartTabTitle, onTheCanvasWithTheCard]() -> QString {
                // The open field is looked at before the name, as a name not yet taken over is
                // then the consequence and not the cause. After that the chart, its tab's title
                // and the keyboard on the canvas are checked in turn.
                if (card() && card()->titleLabel()->isEditing())
                    return QStringLiteral("the name field stays open");
                if (chart->name() != "Regional sales")
                    return QStringLiteral("the chart is named \"%1\"").arg(QString::fromStdString(chart->name()));
                if (chartTabTitle() != QStringLiteral("Regional sales"))
                    return QStringLiteral("the chart's tab reads \"%1\"").arg(chartTabTitle());
                return onTheCanvasWithTheCard();
            },
            renamedBack},
        {QStringLiteral("Return, a name typed and Escape keeps the old name"), QStringLiteral("the canvas with the keyboard, the chart's card chosen"),
            cardChosen, QKeySequence(Qt::Key_Return), {},
            [typedInTheName] {
                typedInTheName(QStringLiteral("Never kept"))();
                pressKeys(QKeySequence(Qt::Key_Escape));
            },
            [chart, chartName, card, onTheCanvasWithTheCard]() -> QString {
                if (card() && card()->titleLabel()->isEditing())
                    return QStringLiteral("the name field stays open");
                // Chart and label are both compared with the old name. A label that still showed
                // "Never kept" over an unchanged chart would be a fault as well.
                if (chart->name() != chartName || card()->titleLabel()->text() != QString::fromStdString(chartName))
                    return QStringLiteral("the card reads \"%1\"").arg(card()->titleLabel()->text());
                return onTheCanvasWithTheCard();
            },
            renamedBack},
        {QStringLiteral("Delete removes the chart's card"), QStringLiteral("the canvas with the keyboard, the chart's card chosen"), cardChosen,
            QKeySequence(Qt::Key_Delete), {}, {}, cardGone, undoDeletion},
        {QStringLiteral("Backspace removes the chart's card"), QStringLiteral("the canvas with the keyboard, the chart's card chosen"), cardChosen,
            QKeySequence(Qt::Key_Backspace), {}, {}, cardGone, undoDeletion},
        {QStringLiteral("Ctrl+Z brings the deleted chart's card back"), QStringLiteral("the chart's card deleted with Delete, the canvas with the keyboard"),
            [this, cardChosen, card] {
                cardChosen();
                pressKeys(QKeySequence(Qt::Key_Delete));
                // The deletion has to be seen before Ctrl+Z is pressed, otherwise the check could
                // find a card that had not yet gone and take it for one brought back.
                processEventsUntil([&] { return !card(); }, 5000);
            },
            QKeySequence(Qt::CTRL | Qt::Key_Z), {}, {},
            [this, canvas]() -> QString {
                if (!document->item(chartTab))
                    return QStringLiteral("the chart stays deleted");
                // Looks for the canvas's element and not for the live chart, which is there for a
                // chosen card, while the undo is asked for the card alone. An element without a
                // size would show nothing, so its frame must not be empty.
                const CanvasElementItem* element = canvas() ? canvas()->element(chartTab) : nullptr;
                return element && element->isVisible() && !element->frame().isEmpty() ? QString()
                                                                                       : QStringLiteral("no card of the chart on the canvas");
            },
            undoDeletion, 20000},
        {QStringLiteral("Down on the chart's card does nothing"), QStringLiteral("the canvas with the keyboard, the chart's card chosen"), cardChosen,
            QKeySequence(Qt::Key_Down), {}, {},
            [this, card, onTheCanvasWithTheCard]() -> QString {
                if (!card())
                    return QStringLiteral("no card of the chart on the canvas");
                // The document's choice can be of cards or of columns. Down must not turn the
                // chart's card into a choice of columns, and the check after this one sees that
                // the card is still chosen.
                if (std::holds_alternative<ColumnsSelection>(document->selectionManager().selection))
                    return QStringLiteral("columns are chosen");
                return onTheCanvasWithTheCard();
            },
            cardChosen},
    };
    // Makes two rows for each key: one walks the menu and leaves it open for its check, the other
    // closes it with Escape. cardChosen shuts the menu that the first leaves.
    for (const MenuKey& key : menuKeys) {
        rows.push_back({QStringLiteral("%1 opens the chart card's menu beside it, the arrows walk its entries").arg(key.name),
            QStringLiteral("the canvas with the keyboard, the chart's card chosen"), cardChosen, std::nullopt, {},
            [&walkTheMenu, display = key.onDisplay] {
                // The key's name is copied into the row, which runs after the loop has ended,
                // while walkTheMenu is held by reference because it lives as long as the table.
                keyOnDisplay(display);
                walkTheMenu();
            },
            menuAtTheCard, cardChosen});
        rows.push_back({QStringLiteral("%1, then Escape closes the card's menu, the canvas keeps the keyboard").arg(key.name),
            QStringLiteral("the canvas with the keyboard, the chart's card chosen"), cardChosen, std::nullopt, {},
            [display = key.onDisplay] {
                keyOnDisplay(display);
                // Escape is sent to the menu that has opened and not to the display. If no menu
                // opens nothing is pressed, so this row alone does not show that the key works.
                // The row before it does.
                if (QMenu* menu = openedPopup(5000))
                    press(menu, Qt::Key_Escape);
                settle(10);
            },
            [onTheCanvasWithTheCard]() -> QString {
                return QApplication::activePopupWidget() ? QStringLiteral("the menu stays") : onTheCanvasWithTheCard();
            },
            cardChosen});
    }
    rows.push_back({QStringLiteral("the Menu key, then Edit Chart shows the chart's tab"), QStringLiteral("the canvas with the keyboard, the chart's card chosen"),
        cardChosen, std::nullopt, {},
        [] {
            keyOnDisplay(QStringLiteral("Menu"));
            if (QMenu* menu = openedPopup(5000))
                (void)chooseWithKeys(menu, QStringLiteral("Edit Chart"));
            settle(10);
        },
        [this]() -> QString {
            const DocumentTabBarItemPtr shown = tabs().selectedTab();
            if (!shown || shown->id() != chartTab)
                return QStringLiteral("the chart's tab does not show");
            // The tab's page is looked up in the window as the user sees it, and the keyboard has
            // to lie within it. Showing the tab while the keys still went to the canvas would be a
            // fault.
            auto* shownPage = visibleChild<ExplorationPage>(window);
            return shownPage && keyboard() && shownPage->isAncestorOf(keyboard()) ? QString()
                                                                                  : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
        },
        cardChosen, 20000});
    // Tab with the chart's card chosen: the card holds no control that takes
    // the keys, so the keyboard goes on past the canvas (never into another
    // card) to a stop drawn focused; Shift+Tab comes back.
    TabStep tabbed;
    // Set by the row's step and read by its check, like tabbed, which the Shift+Tab row uses
    // again. The rows hold both by reference, so they are declared outside them.
    bool landingShowsFocus = false;
    rows.push_back({QStringLiteral("Tab goes on from the canvas past the chosen chart's card to the stop after the canvas"),
        QStringLiteral("the canvas with the keyboard, the chart's card chosen"), cardChosen, std::nullopt, {},
        [&, canvas] {
            // The step records where the keyboard was, where it went and whether the start showed
            // its focus. The check works from this record, since the step below moves the focus
            // again for its pictures.
            tabbed = tabStep(true);
            landingShowsFocus = false;
            if (!tabbed.to || tabbed.to == canvas())
                return;
            screenshot(window, "6-tab-past-the-chart-card");
            // The stop with the keyboard, then without it: the screen around it differs.
            const QImage focused = shownAround(tabbed.to);
            // The focus is taken away to the canvas for the second picture, so the stop is seen
            // with and without it. At least 6 clearly different pixels count as a focus drawn, so
            // a stray pixel does not. Then the stop gets the keyboard back, as Tab left it.
            canvas()->setFocus(Qt::OtherFocusReason);
            settle(3);
            landingShowsFocus = clearlyDifferentPixels(focused, shownAround(tabbed.to)) >= 6;
            tabbed.to->setFocus(Qt::TabFocusReason);
            settle(3);
        },
        [&, canvas, chosen]() -> QString {
            if (tabbed.from != canvas())
                return QStringLiteral("Tab started from %1").arg(named(tabbed.from));
            // The record names no new stop in two cases, told apart by who has the keyboard now:
            // if it is not the canvas, Tab went into a card, otherwise the canvas swallowed the
            // key.
            if (!tabbed.to || tabbed.to == canvas())
                return focusedControl() != canvas() ? QStringLiteral("Tab lands in a card on %1").arg(named(focusedControl()))
                                                    : QStringLiteral("the canvas keeps Tab");
            if (canvas()->isAncestorOf(tabbed.to) && tabbed.to->window() != window)
                return QStringLiteral("Tab lands in a card on %1").arg(named(tabbed.to));
            // A hidden stop or one less than 2 pixels wide or high has the keyboard where the user
            // cannot see it.
            if (!tabbed.to->isVisible() || tabbed.to->width() < 2 || tabbed.to->height() < 2)
                return QStringLiteral("Tab lands on %1, which shows nothing").arg(named(tabbed.to));
            if (!tabbed.fromShowedFocus)
                return QStringLiteral("the canvas showed no focus");
            if (!landingShowsFocus)
                return QStringLiteral("%1 shows no focus").arg(named(tabbed.to));
            return chosen() == std::set<Uuid>{chartTab} ? QString() : QStringLiteral("the chart's card is no longer chosen");
        },
        cardChosen});
    rows.push_back({QStringLiteral("Shift+Tab from the stop after the canvas comes back to the canvas, the chart's card still chosen"),
        QStringLiteral("the chart's card chosen, Tab pressed from the canvas"),
        [&, cardChosen] {
            cardChosen();
            // Tab is pressed here as part of the state, and the row's own step is the way back.
            // Starting from the real stop, and not from a focus set by a call, shows that the two
            // directions belong together.
            pressKeys(QKeySequence(Qt::Key_Tab));
            settle(3);
        },
        std::nullopt, {}, [&] { tabbed = tabStep(false); },
        [&, canvas, onTheCanvasWithTheCard]() -> QString {
            return tabbed.to == canvas() ? onTheCanvasWithTheCard() : QStringLiteral("Shift+Tab goes to %1").arg(named(tabbed.to));
        },
        cardChosen});
    EXPECT_EQ(lines(runKeyTable(rows, window->menuBar())), "");
    shoot("5-chart-card-keys");
}

// The chart's export sheet (File › Export…'s key on the chart tab): the
// stage's zoom keys, from the stage and from the sheet's fields, and Return
// as the sheet's Export.
TEST_F(ChartKeys, TheChartExportSheetsKeys)
{
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("sales.csv"), regionPriceCsv()));
    ASSERT_NO_FATAL_FAILURE(newChart(2));
    ASSERT_NO_FATAL_FAILURE(drawPriceByRegion());
    chartTab = tabs().selectedTab()->id();
    onTheChart();
    pressKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    ChartExportSheet* sheet = nullptr;
    // ASSERT, since what follows uses the sheet and its stage. Three things are awaited: the sheet
    // visible, its chart rendered, without which there is no paper to measure the fit on, and the
    // keyboard inside the sheet. The message names who has the keyboard instead.
    ASSERT_TRUE(processEventsUntil(
        [&] {
            sheet = window->findChild<ChartExportSheet*>();
            return sheet && sheet->isVisible() && sheet->stage()->hasRendered() && keyboard() && sheet->isAncestorOf(keyboard());
        },
        roadTimeoutMs))
        << "Ctrl+Shift+E gave no export sheet with its chart and the keyboard (" << named(keyboard()).toStdString() << " has it)";
    ChartExportStage* stage = sheet->stage();
    // The magnification that fits the paper, as the sheet opens with it.
    stage->zoom(ChartExportStage::ZoomCommand::zoomToFit);
    // The reference for the whole table: the states are multiples of it and the Ctrl+0 rows have
    // to return to it. It is read once, so the sheet must keep its size while the rows run.
    const double fit = stage->magnification();
    double before = fit;
    // The stage at a magnification of its own (`times` the fitting one),
    // `holder` with the keyboard.
    const auto at = [&](double times, const std::function<QWidget*()>& holder) {
        // times and holder are captured by value because the step runs after at has returned. The
        // sheet, the stage, fit and before live in the test and are shared by reference.
        return [&, times, holder] {
            sheet->activateWindow();
            // The magnification is set anew for each row, which is why the zoom rows need no
            // put-back. before is read back from the stage and not computed, as the stage may hold
            // the value within its limits.
            stage->setMagnification(fit * times);
            before = stage->magnification();
            holder()->setFocus(Qt::TabFocusReason);
            settle();
        };
    };
    const auto onStage = [&] { return static_cast<QWidget*>(stage); };
    // Asked for when the row runs. The field inside the input is used, as that is the widget the
    // keys go to.
    const auto inWidth = [&] { return static_cast<QWidget*>(sheet->optionsPanel()->widthInput()->inputTextField()); };
    const auto magnified = [&](double factor) {
        return [&, factor]() -> QString {
            // Zooming in multiplies by 1.25 and zooming out by 0.8, its inverse: from 0.5 the
            // stage goes to 0.625 or to 0.4. The wanted value is clamped to the stage's limits, so
            // a fit close to a limit does not make the row fail. Rounding is allowed for with
            // 1e-6.
            const double wanted = std::clamp(before * factor, ChartExportStage::minimumMagnification, ChartExportStage::maximumMagnification);
            return std::abs(stage->magnification() - wanted) < 1e-6
                ? QString()
                : QStringLiteral("the magnification is %1, not %2").arg(stage->magnification()).arg(wanted);
        };
    };
    // Compared with fit and not with before. The rows that use it start at twice the fit, so a
    // Ctrl+0 that did nothing would be noticed.
    const auto fits = [&]() -> QString {
        return std::abs(stage->magnification() - fit) < 1e-6 ? QString() : QStringLiteral("the magnification is %1, not %2").arg(stage->magnification()).arg(fit);
    };
    const auto saveDialogShows = [&]() -> QString {
        QFileDialog* dialog = sheet->saveDialog();
        return dialog && dialog->isVisible() ? QString() : QStringLiteral("no save dialog shows");
    };
    const auto noSaveDialog = [&] {
        // The dialog is rejected, so no file is written. The next row's Return needs the Export
        // button enabled again, and that may come after the dialog has gone, so both are awaited.
        if (QFileDialog* dialog = sheet->saveDialog(); dialog && dialog->isVisible())
            dialog->reject();
        processEventsUntil([&] { return sheet->optionsPanel()->exportButton()->isEnabled() && !(sheet->saveDialog() && sheet->saveDialog()->isVisible()); },
            10000);
    };
    const QString stageHas = QStringLiteral("the stage with the keyboard, at the fitting magnification");
    const QString widthHas = QStringLiteral("the width field with the keyboard, at the fitting magnification");

    // The keys are tried from the stage and from the width field. The field is a text input with
    // uses of its own for keys, so the rows show that zooming and exporting still reach the sheet
    // from there.
    std::vector<KeyRow> rows{
        {QStringLiteral("Ctrl+= zooms the stage in"), stageHas, at(1, onStage), QKeySequence(Qt::CTRL | Qt::Key_Equal), {}, {}, magnified(1.25), {}},
        {QStringLiteral("Ctrl+- zooms the stage out"), stageHas, at(1, onStage), QKeySequence(Qt::CTRL | Qt::Key_Minus), {}, {}, magnified(0.8), {}},
        {QStringLiteral("Ctrl+0 fits the paper"), QStringLiteral("the stage with the keyboard, at twice the fitting magnification"), at(2, onStage),
            QKeySequence(Qt::CTRL | Qt::Key_0), {}, {}, fits, {}},
        {QStringLiteral("Ctrl+= from the sheet's width field zooms the stage in"), widthHas, at(1, inWidth), QKeySequence(Qt::CTRL | Qt::Key_Equal), {},
            {}, magnified(1.25), {}},
        {QStringLiteral("Ctrl+0 from the sheet's width field fits the paper"), QStringLiteral("the width field with the keyboard, at twice the fitting magnification"),
            at(2, inWidth), QKeySequence(Qt::CTRL | Qt::Key_0), {}, {}, fits, {}},
        {QStringLiteral("Return exports: the save dialog shows"), stageHas, at(1, onStage), QKeySequence(Qt::Key_Return), {}, {}, saveDialogShows,
            noSaveDialog},
        {QStringLiteral("Return in the width field exports: the save dialog shows"), widthHas, at(1, inWidth), QKeySequence(Qt::Key_Return), {}, {},
            saveDialogShows, noSaveDialog},
    };
    EXPECT_EQ(lines(runKeyTable(rows, window->menuBar())), "");
    shoot("4-export-sheet-keys", sheet);
    // Closed after the picture, which needs the sheet open.
    sheet->reject();
}

// The chart tab's Tab chain, in the Columns scope and in the Structure
// scope: every stop of the tab (the sidebar, the toolbar, the chart) draws
// its focus, Shift+Tab is the reverse, and every control is reached.
TEST_F(ChartKeys, TheChartTabsTabChain)
{
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("sales.csv"), regionPriceCsv()));
    ASSERT_NO_FATAL_FAILURE(newChart(2));
    ASSERT_NO_FATAL_FAILURE(drawPriceByRegion());
    chartTab = tabs().selectedTab()->id();
    // Collected over both scopes and judged at the end, so a fault in the Columns scope does not
    // hide those in the Structure scope.
    QStringList faults;
    for (const bool structure : {false, true}) {
        // The same states as in the keys' table. Both end with the keyboard on the chart, so the
        // two walks begin at the same place.
        structure ? editingTheChart() : onTheChart();
        QTest::qWait(300);
        // The scope control is one stop, as a radio group: its other
        // button is reached with the arrows (a row of the keys' table).
        QList<QWidget*> byArrows;
        // Whichever button of the scope control is out of the Tab chain at this time is excused
        // from being reached by Tab. It is found by its focus policy and not by its place, because
        // the scope decides which of the two it is.
        for (QPushButton* button : page->sidebar()->scopeControl()->buttons())
            if (button->focusPolicy() == Qt::NoFocus)
                byArrows << button;
        // The walk goes through the window, with the page as the part whose stops are judged. The
        // scope's name is put before each fault, since the same control can fail in one scope and
        // pass in the other.
        for (const QString& fault : tabChainFaults(window, TabChainRules{{}, byArrows}, page))
            faults << QStringLiteral("%1: %2").arg(structure ? u"Structure" : u"Columns", fault);
        shoot(structure ? "3-tab-chain-structure" : "2-tab-chain-columns");
    }
    EXPECT_EQ(lines(faults), "");
}

} // namespace
} // namespace vorn

int main(int argc, char** argv)
{
    return vorn::test::runChartRoadTests(argc, argv);
}
