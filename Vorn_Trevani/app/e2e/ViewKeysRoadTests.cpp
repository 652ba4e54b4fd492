// The sweep of the project window's views' own keys through the composed
// application on a virtual display (xvfb-run, QT_QPA_PLATFORM=xcb): a
// project of three CSV frames, and one table per view — the canvas, the
// sidebar's outline, the distributions' cards and value tables, the change
// history's graph and its bars, and the Frame and Edit menus' entries that
// act on a frame's rows (Create Checkpoint, the find entries, the record
// limits) — each row put in its state, pressed where the keyboard is (or
// chosen with Alt and the menus' letters) and read from what the window
// then shows. See KeyboardSweep.h for how a row and a Tab walk are read.
//
// The keys of the other platform are the desktop's here: Command is Ctrl,
// Option is Alt; the Menu key and Shift+F10 open a context menu.

#include "KeyboardSweep.h"
#include "PipelineTestSupport.h"
#include "RoadFixture.h"
#include "WindowSystemInput.h"

#include "VornTrevani/Canvas/CanvasZoomController.h"
#include "VornTrevani/CanvasViews/CanvasElementItem.h"
#include "VornTrevani/CanvasViews/CanvasViewController.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryBars.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryBottomPanel.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryView.h"
#include "VornTrevani/ChangeHistoryViews/GraphCanvasView.h"
#include "VornTrevani/CanvasViews/ZoomControls.h"
#include "VornTrevani/ControlsViews/EditableLabel.h"
#include "VornTrevani/DistributionsViews/ColumnDistributionWindow.h"
#include "VornTrevani/DistributionsViews/DataFrameDistributions.h"
#include "VornTrevani/DistributionsViews/DistributionColumnChart.h"
#include "VornTrevani/Distributions/DistributionValueTableModel.h"
#include "VornTrevani/DistributionsViews/DistributionColumnItem.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Document/DocumentSelectionManager.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/DocumentActions/LocalFileSources.h"
#include "VornTrevani/FrameView/FooterText.h"
#include "VornTrevani/FrameViewViews/DataFrameTable.h"
#include "VornTrevani/Pasteboard/PasteboardTypes.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/Shell/FrameMenuCommands.h"
#include "VornTrevani/SidebarViews/DocumentNavigatorView.h"
#include "VornTrevani/SidebarViews/ProjectOutlineView.h"
#include "VornTrevani/SidebarViews/UsedSourcesView.h"
#include "VornTrevani/Sidebar/ProjectOutline.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridFindBar.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/Tabs/FramePageKinds.h"

#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Transforms/RenameColumnTransform.h>
#include <VornCore/Transforms/SortTransform.h>

#include <QClipboard>
#include <QDialog>
#include <QTimer>
#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;
using namespace vorn::test::sweep;

// The limit handed to waits on frames being read or computed. Waits for a field, a menu or the
// keyboard pass 5000 or 10000 in many places instead, so that a row whose key did nothing gives up
// sooner.
constexpr int timeoutMs = 60000;

// GoogleTest builds a new fixture for every TEST_F, so each test launches its own project, while
// the rows inside one test share it. That is why the helpers named onTheCanvas, inTheOutline,
// inTheStrip, inTheValues and inTheHistory build their whole state again, from closed menus to the
// focused widget. The tables call them before a key as the starting state and after it as the
// clean-up.
class ViewKeys : public RoadFixture {
protected:
    ViewKeys()
        : RoadFixture(QStringLiteral("view-keys"))
    {
    }

    // The files have to exist before openProject hands their paths over. Their contents are part
    // of the tests' expectations: the column names and their order, the number of cities and the
    // position of "Lima" are all repeated in the rows further down.
    void setUpBeforeApplication() override
    {
        // The column order is what the distribution rows walk: id, city, amount, qty, paid. A
        // sixth column would leave inTheStrip waiting for five cards, and a moved one would change
        // which neighbour Left and Right are expected to reach from "city".
        QString orders = QStringLiteral("id,city,amount,qty,paid\n");
        // Four names repeated over 80 records give "city" four distinct values, which the value
        // rows count on. "Lima" is the one name holding "Li", so a search for that text narrows
        // the list to a single value.
        const QStringList cities{QStringLiteral("Paris"), QStringLiteral("Oslo"), QStringLiteral("Lima"), QStringLiteral("Rome")};
        // The record number drives every field: i = 3 gives "3,Rome,4.5,3,true", since 3 % 4 picks
        // the fourth city, 3 * 1.5 is 4.5, 3 % 7 is 3 and 3 is odd. Record 2 is
        // "2,Lima,3,2,false", the one the find rows choose in the grid.
        for (int i = 0; i < 80; ++i)
            orders += QStringLiteral("%1,%2,%3,%4,%5\n").arg(i).arg(cities[i % 4]).arg(i * 1.5).arg(i % 7).arg(i % 2 ? u"true" : u"false");
        // openProject looks the frames up as "Orders", "Customers" and "Regions", the file names
        // capitalised and without their ending, so a file renamed here has to be renamed there as
        // well.
        ordersPath = writeTestFile(home, QStringLiteral("orders.csv"), orders.toUtf8());
        customersPath = writeTestFile(home, QStringLiteral("customers.csv"), QByteArray("id,name\n1,Ann\n2,Bo\n3,Cy\n"));
        regionsPath = writeTestFile(home, QStringLiteral("regions.csv"), QByteArray("code,region\nN,North\nS,South\n"));
    }

    // The project of the three files in its window, the orders' grid with the keyboard.
    void openProject()
    {
        // A failed ASSERT returns from the function it stands in and no further, so each helper
        // that can fail is wrapped, here and where the tests call openProject. Without the wrapper
        // the next line would run with a null document or window.
        ASSERT_NO_FATAL_FAILURE(launchAndOpen(ordersPath, document, window));
        ASSERT_NO_FATAL_FAILURE(waitForFrame(*document, "Orders"));
        // Orders comes in with the launch and the other two are added after it, which gives the
        // order Orders, Customers, Regions. The first canvas and outline rows rely on Customers
        // having a neighbour on both sides.
        addLocalFileSources(*document, {customersPath, regionsPath});
        // The sources become frames while events run, so the lookups by name wait until there are
        // three.
        ASSERT_TRUE(processEventsUntil([&] { return document->frames().size() == 3; }, timeoutMs));
        // The frames are held as shared pointers, so the handles stay valid when a row deletes a
        // card from the project. The rows compare ids they copied beforehand and do not ask a
        // deleted item for its own.
        orders = frameNamed(*document, "Orders");
        customersFrame = frameNamed(*document, "Customers");
        regionsFrame = frameNamed(*document, "Regions");
        ASSERT_TRUE(orders && customersFrame && regionsFrame);
        ASSERT_TRUE(processEventsUntil([&] { return visibleChild<TableGrid>(window) != nullptr; }, timeoutMs));
        ASSERT_NO_FATAL_FAILURE(activate(window));
        // The shape being known and the preview no longer loading are both needed: rows press Down
        // into a grid or choose columns straight away, and a frame still being read would make the
        // first of them depend on timing.
        for (const auto& frame : document->frames())
            ASSERT_TRUE(processEventsUntil([&] { return frame->state()->shape.has_value() && !frame->state()->isLoadingPreview; }, timeoutMs));
        drainEvents();
    }

    void screenshot(const char* stage, QWidget* over = nullptr)
    {
        // This method hides the fixture's own of the same name, so the call has to be qualified
        // here, and again where a test pictures a window of its own. Without `over` the project
        // window is taken; the cast gives both branches of the choice one type.
        RoadFixture::screenshot(over ? over : static_cast<QWidget*>(window.data()), stage, window);
    }

    // Dereferenced without a test, so it may be called only once openProject has filled
    // `document`.
    DocumentTabBarManager& tabs() const { return *tabBarManager(*document); }
    std::shared_ptr<DataFrame> customers() const { return customersFrame; }
    std::shared_ptr<DataFrame> regions() const { return regionsFrame; }
    TableGrid* grid() const { return visibleChild<TableGrid>(window); }
    std::set<Uuid> selectedIds() const { return document->selectionManager().selectedItemIds(); }
    size_t itemCount() const { return document->items().size(); }
    // Gives null when no tab has this id. The helpers that open a tab ask here first, so that
    // repeated rows reuse the tab already open and do not pile up new ones.
    DocumentTabBarItemPtr tabOf(const Uuid& id) const
    {
        for (const DocumentTabBarItemPtr& each : tabs().tabs())
            if (each->id() == id)
                return each;
        return nullptr;
    }
    // The project window active again, as the window manager would make it
    // once a dialog over it closed (there is none on the virtual display).
    void backInTheWindow()
    {
        if (!window->isActiveWindow()) {
            // The result of the wait is dropped, so a window that does not become active in ten
            // seconds does not end the row here; the row goes on and its own check has the last
            // word.
            window->activateWindow();
            (void)QTest::qWaitForWindowActive(window, 10000);
        }
    }
    // Undoes what a row did until the project has `items` items again.
    void undoTo(size_t items)
    {
        // The number of items is the one thing compared. After a duplicate, 4 items against 3
        // wanted, one undo is enough; after a plain rename the count already fits and nothing is
        // undone, so such rows have to restore the name themselves. The test of canUndo ends the
        // loop when the wanted count cannot be reached.
        while (itemCount() != items && document->observableUndoManager()->canUndo()) {
            const size_t before = itemCount();
            document->observableUndoManager()->undo();
            // An undo that leaves the count as it was costs the full five seconds before the next
            // one is tried, because nothing else tells the loop that the step is finished.
            processEventsUntil([&] { return itemCount() != before; }, 5000);
        }
    }
    // Undoes every step made on Orders.
    void undoSteps()
    {
        // Undo runs until the frame has no transforms left, so it also takes back steps on other
        // things that lie between them on the same undo stack. Rows that need an unchanged Orders
        // call this before they show the strip again.
        while (!orders->flowDataFrame()->transforms().empty() && document->observableUndoManager()->canUndo())
            document->observableUndoManager()->undo();
        processEventsUntil([&] { return orders->flowDataFrame()->transforms().empty(); }, timeoutMs);
    }

    // --- The canvas

    CanvasView* canvas() const { return visibleChild<CanvasView>(window); }
    // The canvas showing at 100 %, `selected` chosen on it, the canvas with the keyboard.
    void onTheCanvas(const std::set<Uuid>& selected)
    {
        // An open popup takes the keys in Qt, so menus go first; otherwise the key under test
        // would end in the menu of the row before.
        closeMenus();
        // A name still being edited holds the keyboard inside a card, and its field would get the
        // arrows and Delete meant for the canvas.
        if (EditableLabel* name = nameBeingEdited())
            name->stopEditing(false);
        // With no tab selected the window shows the canvas. Leaving this out after a row that
        // worked in a tab would make the wait for a visible canvas run to its end.
        tabs().setSelectedTab(nullptr);
        backInTheWindow();
        processEventsUntil([&] { return canvas() != nullptr; }, 10000);
        if (CanvasView* shown = canvas()) {
            // Rows before may have zoomed. Going back to 100 gives the zoom rows a fixed number to
            // compare with, and it is skipped when the level fits already, so that no needless
            // change starts.
            if (zoomController(*document)->zoomLevel() != 100)
                zoomController(*document)->setZoomLevel(100);
            // A view still moving would shift under the rows that note the scroll bars or ask
            // where a card stands, so the animation has to end before anything is measured.
            processEventsUntil([&] { return !shown->isAnimatingView(); }, 5000);
            // The given set replaces the choice of the row before; an empty set is how a row gets
            // a canvas with nothing chosen.
            document->updateSelectionManager([&](DocumentSelectionManager& manager) { manager.select(selected); });
            // The keyboard on the canvas itself, as a click on its background gives it.
            shown->scene()->setFocusItem(nullptr);
            // The scene's focus item is cleared before the view gets the focus, because a graphics
            // view passes its keys on to the item that has the focus in the scene, which could be
            // the content of a card.
            shown->setFocus(Qt::OtherFocusReason);
            // Every card in sight, live.
            for (const auto& each : document->frames())
                processEventsUntil([&] { return shown->element(each->id()) && shown->element(each->id())->content(); }, 10000);
        }
        settle();
    }
    // The shown cards in the project's order, as the arrows walk them.
    std::vector<Uuid> cardsInOrder() const
    {
        std::vector<Uuid> cards;
        // Hidden items are left out, so front() and back() are the ends an arrow can reach. A
        // caller that hides a card has to take this list first if it wants to name that card.
        for (const DocumentItemPtr& item : document->items())
            if (!item->isHidden())
                cards.push_back(item->id());
        return cards;
    }
    // The name of a card's frame while it is being edited in place.
    EditableLabel* nameBeingEdited() const
    {
        CanvasView* shown = canvas();
        if (!shown)
            return nullptr;
        // A card has a content widget only while it is live, so cards without one are passed over.
        // The first name found in edit is returned, and null means that no field is open on the
        // canvas.
        for (CanvasElementItem* card : shown->elements())
            if (QWidget* content = card->content())
                for (EditableLabel* name : content->findChildren<EditableLabel*>())
                    if (name->isEditing())
                        return name;
        return nullptr;
    }
    // Where a card stands on screen, in the canvas's viewport.
    QRect onScreen(const Uuid& id) const
    {
        CanvasView* shown = canvas();
        const CanvasElementItem* element = shown ? shown->element(id) : nullptr;
        // The scene rectangle becomes a polygon in the viewport's coordinates and its bounding
        // rectangle is returned, so scrolling and zoom are already counted in. An empty rectangle
        // stands for a canvas or a card that is not there.
        return element ? shown->mapFromScene(element->sceneBoundingRect()).boundingRect() : QRect();
    }

    // --- The outline

    ProjectOutlineView* outlineView() const { return visibleChild<ProjectOutlineView>(window); }
    // Reached through the navigator, so it is null while the navigator is not showing, for
    // instance with the sidebar shut. outlineSelection turns that into an empty list, while
    // callers that use the pointer directly rely on inTheOutline having run.
    ProjectOutline* outline() const
    {
        auto* navigator = visibleChild<DocumentNavigatorView>(window);
        return navigator ? navigator->outline() : nullptr;
    }
    std::vector<Uuid> outlineSelection() const { return outline() ? outline()->selectedIds() : std::vector<Uuid>{}; }
    // The sidebar open on the outline, its row of `id` current and
    // selected, the outline with the keyboard (Ctrl+1 as a person does).
    void inTheOutline(const Uuid& id)
    {
        closeMenus();
        backInTheWindow();
        // The test for null comes first because a window without a focused widget and a sidebar
        // without an outline would otherwise compare as equal, and Ctrl+1 would be left out just
        // when it is needed.
        if (!keyboard() || keyboard() != outlineView())
            pressKeys(QKeySequence(Qt::CTRL | Qt::Key_1));
        // The same null test again: the wait ends when a real outline has the keyboard and not
        // when both sides are null.
        processEventsUntil([&] { return outlineView() && keyboard() == outlineView(); }, 10000);
        if (ProjectOutline* shown = outline()) {
            // selectNode sets the choice in the outline's own model. The view's current row is a
            // separate thing in Qt, so it is brought along below; F2 and Return work on the
            // current row, Delete on the chosen ones.
            shown->selectNode(id);
            if (ProjectOutlineView* view = outlineView()) {
                const QModelIndexList chosen = view->selectionModel()->selectedIndexes();
                // NoUpdate moves the current row without touching the selection. With another flag
                // this step could change the choice that was just made.
                if (!chosen.isEmpty())
                    view->selectionModel()->setCurrentIndex(chosen.front(), QItemSelectionModel::NoUpdate);
                view->setFocus(Qt::OtherFocusReason);
            }
        }
        settle();
    }
    // The line edit a rename opened with the keyboard in it, if any.
    static QLineEdit* renameField()
    {
        // Any visible line edit that has the keyboard counts as the rename's field. This works
        // because the outline rows start with the keyboard in the outline; qobject_cast gives null
        // for a null or different widget.
        auto* field = qobject_cast<QLineEdit*>(keyboard());
        return field && field->isVisible() ? field : nullptr;
    }

    // --- The distributions

    DataFrameDistributions* strip() const { return visibleChild<DataFrameDistributions>(window); }
    // The project has one selection, which holds items, columns or values by turns. Another kind
    // of selection, or columns of another frame, reads as an empty set, so a check for named
    // columns fails and does not take a neighbouring frame's choice for its own.
    std::set<std::string> chosenColumns() const
    {
        const auto* columns = std::get_if<ColumnsSelection>(&document->selectionManager().selection);
        return columns && columns->frameId == orders->id() ? columns->values : std::set<std::string>{};
    }
    // The pointer leads into the project's live selection, so it holds until the selection
    // changes. The checks read it at once and do not keep it over a key press.
    const DistributionValuesSelection* chosenValues() const
    {
        const auto* values = std::get_if<DistributionValuesSelection>(&document->selectionManager().selection);
        return values && values->frameId == orders->id() ? values : nullptr;
    }
    void showOrdersAs(FrameView view)
    {
        if (!tabOf(orders->id()))
            tabs().addTab(DocumentTabBarItem::frame(*orders));
        tabs().setSelectedTab(tabOf(orders->id()));
        // The view is a member of the frame and not of its FrameState, which is why the function
        // handed to the controller is empty: the call carries the news that the view changed and
        // leaves the state as it is.
        if (orders->view != view) {
            orders->view = view;
            if (FrameController* controller = orders->controller())
                controller->update(FrameChange::view, [](FrameState&) {});
        }
        backInTheWindow();
    }
    // Orders' distributions in its tab, the strip with the keyboard and
    // `columns` chosen.
    void inTheStrip(std::set<std::string> columns)
    {
        closeMenus();
        showOrdersAs(FrameView::distributions);
        // Five cards, one for each column of orders.csv. A row that deleted a column has to undo
        // it before coming here, or this wait runs to its limit.
        processEventsUntil([&] { return strip() && strip()->items().size() == 5; }, timeoutMs);
        if (!strip())
            return;
        // toggleSearch turns the search over, so it is called just for the cards that show one;
        // called on all of them it would open the others.
        for (DistributionColumnItem* card : strip()->items())
            if (card->isSearchShown())
                card->toggleSearch();
        document->updateSelectionManager([&](DocumentSelectionManager& manager) { manager.selectColumns(orders->id(), columns); });
        // The scroll area is the widget that stands for the strip as far as the keyboard goes.
        // columnsAre compares with the same widget to tell the strip's focus from that of a card's
        // values.
        strip()->scrollArea()->setFocus(Qt::OtherFocusReason);
        settle();
    }
    // The value table of a card with the keyboard, `rows` chosen.
    void inTheValues(const std::string& column, IndexSet rows)
    {
        // The way goes through the strip so that the view, the tab and the closed searches are
        // settled before one table gets the keyboard.
        inTheStrip({column});
        DistributionColumnItem* card = strip() ? strip()->item(column) : nullptr;
        if (!card)
            return;
        // The frame computed again (after an earlier row's undo), the
        // column's values read: a merge needs them.
        processEventsUntil([&] {
            // The state is fetched anew at each try, since a computation may put another one in
            // its place. Both loading flags have to be down, the reader has to be there and at
            // least two rows listed, because the merge rows choose the indexes 0 and 1.
            const FrameStatePtr state = orders->state();
            return !state->isLoadingPreview && !state->isLoadingDistributions && card->valueModel()->reader()
                && card->valueTable()->model() && card->valueTable()->model()->rowCount() >= 2;
        }, timeoutMs);
        // The rows are chosen through the project and not by clicking them, so the value table has
        // to take its choice over from there. The row named "Up from the second value" tests that
        // this choice is also where the arrows start.
        document->updateSelectionManager([&](DocumentSelectionManager& manager) { manager.selectDistributionValues(orders->id(), column, rows); });
        card->valueTable()->setFocus(Qt::OtherFocusReason);
        settle();
    }

    // --- The change history

    ChangeHistoryView* history() const { return visibleChild<ChangeHistoryView>(window); }
    // Orders with two sorts, its change history shown, the graph with the
    // keyboard and the first sort chosen.
    void inTheHistory()
    {
        closeMenus();
        // The number of steps is the one thing looked at. With none, one or three steps the two
        // sorts are put in place again, which repairs what a delete or a rollback left; a row that
        // leaves two other steps has to empty the list itself first.
        if (orders->flowDataFrame()->transforms().size() != 2)
            orders->setFlowDataFrame(FlowDataFrame::make(orders->id(), orders->flowDataFrame()->name(), orders->flowDataFrame()->source(),
                {AnyTransform(SortTransform({FrameSortDescriptor("amount", SortOrder::forward)})),
                    AnyTransform(SortTransform({FrameSortDescriptor("id", SortOrder::reverse)}))}));
        // The tab item is made first because its id is needed to find out whether such a tab is
        // open. When there is one, the new item is dropped and the open tab is selected.
        const DocumentTabBarItemPtr item = DocumentTabBarItem::changeHistory(*orders);
        if (!tabOf(item->id()))
            tabs().addTab(item);
        tabs().setSelectedTab(tabOf(item->id()));
        backInTheWindow();
        processEventsUntil([&] { return history() && !history()->editor().graph().nodes().empty(); }, timeoutMs);
        if (ChangeHistoryView* page = history()) {
            // The nodes stand in the order of the changes: 0 is the source, 1 the sort by
            // "amount", 2 the sort by "id". Starting from 1 leaves one node to go to on either
            // side.
            const auto& nodes = page->editor().graph().nodes();
            if (nodes.size() >= 2)
                page->selectNode(nodes[1], false);
            page->canvas()->setFocus(Qt::OtherFocusReason);
        }
        settle();
    }
    // An empty text stands for no page or no chosen node, so the checks can compare and report it
    // without testing for null.
    QString selectedNodeTitle() const
    {
        ChangeHistoryView* page = history();
        return page && page->canvas()->selectedNode() ? QString::fromStdString(page->canvas()->selectedNode()->title) : QString();
    }

    // --- Menus and keys the window system gives

    // A key pressed on the display itself (xdotool), as the window system
    // delivers it: the Menu key comes with its context-menu event.
    static void keyOnDisplay(const QString& keys)
    {
        // execute returns when xdotool has ended, which says nothing about the application having
        // seen the key; the event still comes through the display, and settle gives it time. The
        // exit code is not read, so a key that could not be sent shows up as a failing check.
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
        settle(10);
    }
    // The entries of the menu open now, as a person reads them; empty without one.
    static QStringList openMenuEntries()
    {
        // Separators and hidden entries are left out, so a check can compare the list with the
        // exact entries it wants. A popup that is no menu reads the same as no popup: an empty
        // list.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QStringList entries;
        if (menu)
            for (const QAction* entry : menu->actions())
                if (!entry->isSeparator() && entry->isVisible())
                    entries << menuText(entry);
        return entries;
    }
    // The menu bar's entry at `path`, as its menu shows it when it opens.
    QAction* menuEntry(const QStringList& path) const { return menuBarEntry(*window, path); }

    QString ordersPath, customersPath, regionsPath;
    // Not owned here; nothing in the fixture deletes it. The window below is kept in a QPointer,
    // which turns null by itself when the window is destroyed.
    Document* document = nullptr;
    QPointer<QMainWindow> window;
    std::shared_ptr<DataFrame> orders, customersFrame, regionsFrame;
};

// ---------------------------------------------------------------------------
// The canvas: the arrows move the selection along the cards (Alt brings the
// card into view), Down hands the keyboard to the chosen frame's grid,
// Return opens the card's name, Delete and Backspace remove the chosen
// cards and choose the next, Ctrl and an arrow scroll, Space held pans,
// the Edit entries act on the chosen cards, the zoom keys zoom and the Menu
// key and Shift+F10 open the chosen card's menu (the background's without
// one).
TEST_F(ViewKeys, TheCanvasKeys)
{
    ASSERT_NO_FATAL_FAILURE(openProject());
    QMenuBar* bar = window->menuBar();
    // The ids are copied, so the lambdas below can still name a card after its item has been
    // deleted.
    const Uuid a = orders->id(), b = customers()->id(), c = regions()->id();
    const QString oneChosen = QStringLiteral("the canvas with the keyboard, Customers chosen");
    const QString noneChosen = QStringLiteral("the canvas with the keyboard, nothing chosen");
    // Customers is the second of three cards, so one state serves for Right, Left and Shift+Right
    // alike.
    const auto middle = [this, b] { onTheCanvas({b}); };
    const auto nothing = [this] { onTheCanvas({}); };
    // Makes the check for one expected choice. The set is copied into the inner lambda because
    // that runs much later, inside runKeyTable, when the argument given here is long gone. As in
    // all checks of this file, an empty text means right, and any other says what was found.
    const auto chosen = [this](std::set<Uuid> wanted) {
        return [this, wanted]() -> QString {
            return selectedIds() == wanted ? QString() : QStringLiteral("%1 chosen").arg(selectedIds().size());
        };
    };
    // The count before any row has run. Rows that add a card expect this number plus one, and
    // undoAll goes back to it.
    const size_t items = itemCount();
    const auto undoAll = [this, items] {
        undoTo(items);
        onTheCanvas({});
    };
    // Declared outside the lambdas because the state function writes it and the check reads it.
    // Both hold a reference, so it has to live as long as the table runs.
    QPoint scrolledFrom;
    // The position is noted after the canvas has been set up, since onTheCanvas may change the
    // zoom and with it the scroll bars' values.
    const auto scrollStart = [&] {
        middle();
        if (CanvasView* shown = canvas())
            scrolledFrom = QPoint(shown->horizontalScrollBar()->value(), shown->verticalScrollBar()->value());
    };
    const auto scrolledBy = [&](QPoint direction) {
        return [&, direction]() -> QString {
            CanvasView* shown = canvas();
            const QPoint now(shown->horizontalScrollBar()->value(), shown->verticalScrollBar()->value());
            const QPoint moved = now - scrolledFrom;
            // The product tests the sign and leaves the distance open, and the other axis must not
            // move at all. For {-1, 0} a move of -40,0 passes, as -40 * -1 is above 0, while -40,3
            // fails on the second half.
            const bool right = (direction.x() == 0 ? moved.x() == 0 : moved.x() * direction.x() > 0)
                && (direction.y() == 0 ? moved.y() == 0 : moved.y() * direction.y() > 0);
            return right ? QString() : QStringLiteral("the canvas moved by %1,%2").arg(moved.x()).arg(moved.y());
        };
    };
    // onTheCanvas goes back to 100 by itself, so the wanted level has to be set after it. With 50
    // the order gives 100 first and then 50; the other way round each row would start at 100.
    const auto zoomedFrom = [this](int level) {
        return [this, level] {
            onTheCanvas({});
            zoomController(*document)->setZoomLevel(level);
            settle();
        };
    };

    // The cards of three, the second hidden (its card leaves the canvas),
    // the first (Right) or the last (Left) chosen: the arrow goes to the other.
    std::set<Uuid> expected;
    // Keeps hold of the item that hiddenBetween hid, so that shownAgain can show the same one even
    // though the canvas no longer has an element for it.
    DocumentItemPtr hidden;
    // Reads `expected` when the check runs. The rows that use it find their cards while the table
    // is running, so chosen(expected) written into the table would have taken the empty set.
    const auto chosenExpected = [&]() -> QString { return chosen(expected)(); };
    // With the cards x, y, z and `right` true, x is chosen, y hidden and z expected; with false it
    // is z, y and x. It needs three cards in sight: with two, the hidden one would be the expected
    // one.
    const auto hiddenBetween = [&](bool right) {
        return [&, right] {
            const std::vector<Uuid> cards = cardsInOrder();
            onTheCanvas({right ? cards.front() : cards.back()});
            expected = {right ? cards.back() : cards.front()};
            hidden = document->item(cards[1]);
            hidden->setHidden(true);
            // The key may be pressed only once the element has left the canvas, otherwise the row
            // would test the arrows with the card still standing there.
            processEventsUntil([&] { return !canvas()->element(cards[1]); }, 5000);
            canvas()->setFocus(Qt::OtherFocusReason);
            settle();
        };
    };
    // The handle is emptied after use, so a later call without a newly hidden card changes nothing
    // but the choice.
    const auto shownAgain = [&] {
        if (hidden)
            hidden->setHidden(false);
        hidden.reset();
        nothing();
    };
    std::shared_ptr<const Schema> unreadSchema;

    // A row lists its title, the starting state in words, the function that makes it, the key, the
    // path in the menus, something more to do, the check and the clean-up, with empty braces where
    // a part is not needed. The rows run on one project, so what a row changes is undone by its
    // last function before the next relies on it.
    std::vector<KeyRow> rows{
        {QStringLiteral("Right chooses the next card"), oneChosen, middle, QKeySequence(Qt::Key_Right), {}, {}, chosen({c}), nothing},
        {QStringLiteral("Left chooses the card before"), oneChosen, middle, QKeySequence(Qt::Key_Left), {}, {}, chosen({a}), nothing},
        {QStringLiteral("Shift+Right adds the next card"), oneChosen, middle, QKeySequence(Qt::SHIFT | Qt::Key_Right), {}, {}, chosen({b, c}), nothing},
        {QStringLiteral("Right with nothing chosen chooses the last card"), noneChosen, nothing, QKeySequence(Qt::Key_Right), {}, {}, chosen({c}), nothing},
        {QStringLiteral("Left with nothing chosen chooses the first card"), noneChosen, nothing, QKeySequence(Qt::Key_Left), {}, {}, chosen({a}), nothing},
        {QStringLiteral("Alt+Right chooses the next card and brings it into view"), QStringLiteral("Customers chosen, Regions scrolled out of sight"),
            [this, b, c] {
                // Customers is chosen before the view is moved, because onTheCanvas settles zoom
                // and animation, and doing that afterwards could disturb the position set here.
                onTheCanvas({b});
                // Regions far off: the canvas scrolled away from it.
                CanvasView* shown = canvas();
                const QRectF card = shown->element(c)->sceneBoundingRect();
                // The view is centred two viewport widths to the right of Regions. With a viewport
                // 800 wide that is 1600 away from the card's centre, four times the 400 that would
                // still be in sight, so the card can come back only by being scrolled to.
                shown->centerOn(card.center() + QPointF(shown->viewport()->width() * 2, 0));
                settle();
            },
            QKeySequence(Qt::ALT | Qt::Key_Right), {}, {},
            [this, c]() -> QString {
                if (selectedIds() != std::set<Uuid>{c})
                    return QStringLiteral("Regions is not chosen");
                CanvasView* shown = canvas();
                // The animation has to be over as well: a centre that happens to pass through the
                // viewport while the canvas is still moving does not count as brought into view.
                return !shown->isAnimatingView() && shown->viewport()->rect().contains(onScreen(c).center())
                    ? QString()
                    : QStringLiteral("Regions stays out of sight");
            },
            nothing},
        {QStringLiteral("Down gives the chosen frame's grid the keyboard, its first column chosen"), oneChosen, middle, QKeySequence(Qt::Key_Down), {}, {},
            [this, b]() -> QString {
                auto* cells = qobject_cast<TableGrid*>(focusedControl());
                const CanvasElementItem* card = canvas()->element(b);
                // Live cards have grids of their own, so it is not enough that some grid has the
                // keyboard; it has to lie inside the content of the Customers card.
                if (!cells || !card || !card->content() || !card->content()->isAncestorOf(cells))
                    return QStringLiteral("%1 has the keyboard").arg(named(focusedControl()));
                const auto* columns = std::get_if<ColumnsSelection>(&document->selectionManager().selection);
                return columns && columns->frameId == b && !columns->values.empty() ? QString() : QStringLiteral("no column of Customers chosen");
            },
            nothing},
        {QStringLiteral("Down with nothing chosen does nothing"), noneChosen, nothing, QKeySequence(Qt::Key_Down), {}, {},
            [this]() -> QString {
                return focusedControl() == canvas() && selectedIds().empty() ? QString()
                                                                             : QStringLiteral("%1 has the keyboard").arg(named(focusedControl()));
            },
            nothing},
        {QStringLiteral("Return opens the chosen card's name, Escape closes it"), oneChosen, middle, QKeySequence(Qt::Key_Return), {},
            [this] {
                // The field is waited for before Escape is sent, since an Escape that came sooner
                // would go to the canvas and leave the field open behind it.
                if (!processEventsUntil([&] { return nameBeingEdited() != nullptr; }, 5000))
                    return;
                pressKeys(QKeySequence(Qt::Key_Escape));
            },
            [this, b]() -> QString {
                if (nameBeingEdited())
                    return QStringLiteral("the name's field stays open");
                return focusedControl() == canvas() && selectedIds() == std::set<Uuid>{b} && document->item(b)->name() == "Customers"
                    ? QString()
                    : QStringLiteral("%1 has the keyboard after Escape, \"%2\"").arg(named(focusedControl()), QString::fromStdString(document->item(b)->name()));
            },
            nothing},
        {QStringLiteral("Return with two cards chosen does nothing"), QStringLiteral("two cards chosen"), [this, a, b] { onTheCanvas({a, b}); },
            QKeySequence(Qt::Key_Return), {}, {},
            [this]() -> QString { return nameBeingEdited() ? QStringLiteral("a name's field opened") : QString(); }, nothing},
        {QStringLiteral("Delete removes the chosen card and chooses the first card left"), oneChosen, middle, QKeySequence(Qt::Key_Delete), {}, {},
            [this, a, b]() -> QString {
                // An undone deletion puts the card back at the end of the project's order. From
                // here on Customers no longer stands between the other two, which is why the rows
                // that name its neighbours by id come above this one.
                if (document->item(b))
                    return QStringLiteral("Customers stays");
                return selectedIds() == std::set<Uuid>{a} ? QString() : QStringLiteral("Orders is not chosen next");
            },
            undoAll},
        {QStringLiteral("Backspace removes the chosen card"), oneChosen, middle, QKeySequence(Qt::Key_Backspace), {}, {},
            [this, b]() -> QString { return document->item(b) ? QStringLiteral("Customers stays") : QString(); }, undoAll},
        {QStringLiteral("Edit › Delete removes the chosen card"), oneChosen, middle, {}, {QStringLiteral("Edit"), QStringLiteral("Delete")}, {},
            [this, b]() -> QString { return document->item(b) ? QStringLiteral("Customers stays") : QString(); }, undoAll},
        {QStringLiteral("Ctrl+Right scrolls right"), oneChosen, scrollStart, QKeySequence(Qt::CTRL | Qt::Key_Right), {}, {}, scrolledBy({1, 0}), nothing},
        {QStringLiteral("Ctrl+Left scrolls left"), oneChosen, scrollStart, QKeySequence(Qt::CTRL | Qt::Key_Left), {}, {}, scrolledBy({-1, 0}), nothing},
        {QStringLiteral("Ctrl+Down scrolls down"), oneChosen, scrollStart, QKeySequence(Qt::CTRL | Qt::Key_Down), {}, {}, scrolledBy({0, 1}), nothing},
        {QStringLiteral("Ctrl+Up scrolls up"), oneChosen, scrollStart, QKeySequence(Qt::CTRL | Qt::Key_Up), {}, {}, scrolledBy({0, -1}), nothing},
        {QStringLiteral("Space held pans (the open hand), released chooses again"), oneChosen, middle, {}, {},
            [this] {
                // Pressed without a release, because the check has to look while the key is down.
                // The event goes to the window, as a real key does, and not straight to the
                // canvas.
                QTest::keyPress(windowOf(canvas()), Qt::Key_Space);
                settle();
            },
            [this]() -> QString {
                CanvasView* shown = canvas();
                if (shown->selectionTool() != SelectionTool::drag || shown->viewport()->cursor().shape() != Qt::OpenHandCursor)
                    return QStringLiteral("no open hand while Space is held");
                // The check goes on acting: it has seen the hand with Space down, lets the key go
                // and reads the second half of the row, the tool and the cursor being back.
                QTest::keyRelease(windowOf(shown), Qt::Key_Space);
                settle();
                return shown->selectionTool() == SelectionTool::select && shown->viewport()->cursor().shape() != Qt::OpenHandCursor
                    ? QString()
                    : QStringLiteral("the hand stays after Space is released");
            },
            [this, nothing] {
                // Released once more because the check may have returned before its own release. A
                // Space left down would keep the canvas panning in the rows that follow.
                QTest::keyRelease(windowOf(canvas()), Qt::Key_Space);
                nothing();
            }},
        {QStringLiteral("Edit › Select All chooses every card"), oneChosen, middle, QKeySequence(Qt::CTRL | Qt::Key_A),
            {QStringLiteral("Edit"), QStringLiteral("Select All")}, {}, chosen({a, b, c}), nothing},
        {QStringLiteral("Edit › Copy puts the chosen card on the clipboard"), oneChosen,
            [&] {
                middle();
                // Emptied first, so that a card found afterwards was put there by this key and not
                // by a row before.
                QGuiApplication::clipboard()->clear();
            },
            QKeySequence(Qt::CTRL | Qt::Key_C), {QStringLiteral("Edit"), QStringLiteral("Copy")}, {},
            []() -> QString {
                const QMimeData* held = QGuiApplication::clipboard()->mimeData();
                return held && held->hasFormat(PasteboardTypes::canvasItems()) ? QString() : QStringLiteral("no card on the clipboard");
            },
            nothing},
        {QStringLiteral("Edit › Cut takes the chosen card away onto the clipboard"), oneChosen,
            [&] {
                middle();
                // The copy row leaves the same kind of data behind, and without this a Cut that
                // failed to write the clipboard would go unnoticed.
                QGuiApplication::clipboard()->clear();
            },
            QKeySequence(Qt::CTRL | Qt::Key_X), {QStringLiteral("Edit"), QStringLiteral("Cut")}, {},
            [this, b]() -> QString {
                const QMimeData* held = QGuiApplication::clipboard()->mimeData();
                if (!held || !held->hasFormat(PasteboardTypes::canvasItems()))
                    return QStringLiteral("no card on the clipboard");
                return document->item(b) ? QStringLiteral("Customers stays") : QString();
            },
            undoAll},
        {QStringLiteral("Edit › Paste puts a copy of the copied card on the canvas"), QStringLiteral("Customers copied"),
            [&] {
                middle();
                // The card is copied by a direct call and not with Ctrl+C, so the row depends on
                // pasting alone.
                canvas()->copyItems({b});
            },
            QKeySequence(Qt::CTRL | Qt::Key_V), {QStringLiteral("Edit"), QStringLiteral("Paste")}, {},
            [this, items]() -> QString {
                if (itemCount() != items + 1)
                    return QStringLiteral("%1 cards").arg(itemCount());
                // A pasted card joins the items at the end, so the last one is the copy. Its
                // element is asked for too, since the project could hold an item that the canvas
                // does not show.
                const auto& pasted = document->items().back();
                return pasted->name() == "Copy of Customers" && canvas()->element(pasted->id())
                    ? QString()
                    : QStringLiteral("no card \"Copy of Customers\" (the last is \"%1\")").arg(QString::fromStdString(pasted->name()));
            },
            undoAll},
        {QStringLiteral("Ctrl+Shift+V pastes the copied card under the pointer"), QStringLiteral("Customers copied, the pointer over the canvas"),
            [&] {
                middle();
                canvas()->copyItems({b});
                // The display's own pointer, which the key reads.
                const QPoint at = canvas()->viewport()->mapToGlobal(QPoint(300, 200));
                // The pointer is moved on the display itself because a synthetic mouse event would
                // leave the position that the system reports unchanged. The check uses the same
                // viewport point, 300,200, so the two have to be changed together.
                QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
                settle();
            },
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), {}, {},
            [this, items]() -> QString {
                if (itemCount() != items + 1)
                    return QStringLiteral("%1 cards").arg(itemCount());
                const QRect card = onScreen(document->items().back()->id());
                // The card's rectangle is widened by 40 on each side before the point is looked
                // for. A card whose left edge is at 330 still passes, since 330 - 40 is 290, while
                // one that starts at 345 does not.
                return card.adjusted(-40, -40, 40, 40).contains(QPoint(300, 200)) ? QString()
                                                                                  : QStringLiteral("the copy is not under the pointer");
            },
            undoAll},
        {QStringLiteral("Edit › Duplicate copies the chosen card"), oneChosen, middle, QKeySequence(Qt::CTRL | Qt::Key_D),
            {QStringLiteral("Edit"), QStringLiteral("Duplicate")}, {},
            [this, items]() -> QString { return itemCount() == items + 1 ? QString() : QStringLiteral("no copy"); }, undoAll},
        {QStringLiteral("View › Zoom In (the desktop's Ctrl+=)"), QStringLiteral("the canvas at 100 %"), zoomedFrom(100),
            QKeySequence(Qt::CTRL | Qt::Key_Equal), {}, {},
            [this]() -> QString { return zoomController(*document)->zoomLevel() > 100 ? QString() : QStringLiteral("the canvas did not zoom in"); },
            zoomedFrom(100)},
        {QStringLiteral("View › Zoom In (Ctrl+Shift+= on the display, its +)"), QStringLiteral("the canvas at 100 %"), zoomedFrom(100), {}, {},
            [] { keyOnDisplay(QStringLiteral("ctrl+plus")); },
            [this]() -> QString { return zoomController(*document)->zoomLevel() > 100 ? QString() : QStringLiteral("the canvas did not zoom in"); },
            zoomedFrom(100)},
        {QStringLiteral("View › Zoom Out (the keypad's Ctrl+minus on the display)"), QStringLiteral("the canvas at 100 %"), zoomedFrom(100), {}, {},
            [] { keyOnDisplay(QStringLiteral("ctrl+KP_Subtract")); },
            [this]() -> QString { return zoomController(*document)->zoomLevel() < 100 ? QString() : QStringLiteral("the canvas did not zoom out"); },
            zoomedFrom(100)},
        {QStringLiteral("View › Zoom › Actual Size from 50 %"), QStringLiteral("the canvas at 50 %"), zoomedFrom(50),
            QKeySequence(Qt::CTRL | Qt::Key_0), {QStringLiteral("View"), QStringLiteral("Zoom"), QStringLiteral("Actual Size")}, {},
            [this]() -> QString { return zoomController(*document)->zoomLevel() == 100 ? QString() : QStringLiteral("not at 100 %"); },
            zoomedFrom(100)},
        {QStringLiteral("Menu key opens the chosen card's menu"), oneChosen, middle, {}, {}, [] { keyOnDisplay(QStringLiteral("Menu")); },
            []() -> QString {
                // "New Source" belongs to the menu of the background, so its absence, together
                // with some entries being there, tells the card's menu from the canvas's.
                const QStringList entries = openMenuEntries();
                return !entries.isEmpty() && !entries.contains(QStringLiteral("New Source")) ? QString()
                                                                                            : QStringLiteral("menu: %1").arg(entries.join(u", "));
            },
            nothing},
        // The cards in the project's order, which the rows before may have
        // changed (an undone deletion puts the card back at the end).
        {QStringLiteral("Right from the last card wraps to the first"), QStringLiteral("the last card chosen"),
            [&] {
                // The order is read when the row runs and not when the table is built, because the
                // deletions and undos above have moved cards.
                const std::vector<Uuid> cards = cardsInOrder();
                onTheCanvas({cards.back()});
                expected = {cards.front()};
            },
            QKeySequence(Qt::Key_Right), {}, {}, chosenExpected, nothing},
        {QStringLiteral("Left from the first card wraps to the last"), QStringLiteral("the first card chosen"),
            [&] {
                const std::vector<Uuid> cards = cardsInOrder();
                onTheCanvas({cards.front()});
                expected = {cards.back()};
            },
            QKeySequence(Qt::Key_Left), {}, {}, chosenExpected, nothing},
        {QStringLiteral("Right passes a hidden card by"), QStringLiteral("the first card chosen, the second hidden"), hiddenBetween(true),
            QKeySequence(Qt::Key_Right), {}, {}, chosenExpected, shownAgain},
        {QStringLiteral("Left passes a hidden card by"), QStringLiteral("the last card chosen, the second hidden"), hiddenBetween(false),
            QKeySequence(Qt::Key_Left), {}, {}, chosenExpected, shownAgain},
        {QStringLiteral("Down on a card whose columns are not read yet does nothing"), QStringLiteral("Customers chosen, its columns not read yet"),
            [&] {
                middle();
                // The schema is kept through a shared pointer before the state lets go of it; the
                // clean-up hands the same one back.
                unreadSchema = customers()->state()->schema;
                // The change goes through the controller with FrameChange::schema, so that whoever
                // shows the frame hears of the missing columns, as while a frame is still being
                // read.
                if (FrameController* controller = customers()->controller())
                    controller->update(FrameChange::schema, [](FrameState& state) { state.schema.reset(); });
                settle();
            },
            QKeySequence(Qt::Key_Down), {}, {},
            [this, b]() -> QString {
                if (focusedControl() != canvas())
                    return QStringLiteral("%1 has the keyboard").arg(named(focusedControl()));
                // Two things could go wrong: another card chosen, or the selection turned into
                // columns of a frame that has none to offer. Both are looked at, after the
                // keyboard was found on the canvas still.
                return selectedIds() == std::set<Uuid>{b} && !std::holds_alternative<ColumnsSelection>(document->selectionManager().selection)
                    ? QString()
                    : QStringLiteral("the choice changed");
            },
            [&] {
                // The columns come back before the choice is reset; without them later work on
                // Customers would find a frame that is never read again.
                if (FrameController* controller = customers()->controller())
                    controller->update(FrameChange::schema, [&](FrameState& state) { state.schema = unreadSchema; });
                nothing();
            }},
        {QStringLiteral("Menu key with nothing chosen opens the canvas's menu"), noneChosen, nothing, {}, {},
            [] { keyOnDisplay(QStringLiteral("Menu")); },
            []() -> QString {
                const QStringList entries = openMenuEntries();
                // Compared as a whole list, so an entry too many, one missing or a different order
                // fails as well.
                return entries == QStringList{QStringLiteral("New Source"), QStringLiteral("Paste")} ? QString()
                                                                                                    : QStringLiteral("menu: %1").arg(entries.join(u", "));
            },
            nothing},
        {QStringLiteral("Shift+F10 with nothing chosen opens the canvas's menu"), noneChosen, nothing, {}, {},
            [] { keyOnDisplay(QStringLiteral("shift+F10")); },
            []() -> QString {
                const QStringList entries = openMenuEntries();
                return entries == QStringList{QStringLiteral("New Source"), QStringLiteral("Paste")} ? QString()
                                                                                                    : QStringLiteral("menu: %1").arg(entries.join(u", "));
            },
            nothing},
    };
    // EXPECT and not ASSERT, so the test goes on to the picture when rows fail. The faults of the
    // whole table are joined into one text, and an empty one is the pass.
    EXPECT_EQ(lines(runKeyTable(rows, bar)), "");
    screenshot("1-canvas-keys");
}

// ---------------------------------------------------------------------------
// The sidebar's outline (Ctrl+1 gives it the keyboard): F2 and Return rename
// the current row in place (Return takes the name, Escape and an emptied
// name keep the old one), Delete and Backspace delete the chosen rows (with
// none, nothing), the arrows move and widen the choice and open and close a
// folder, Ctrl+D duplicates the chosen frames, the Menu key and Shift+F10
// open the row's menu; in the list of the sources used, Return makes a new
// frame of the current source and Space shows what it is.
TEST_F(ViewKeys, TheOutlineKeys)
{
    ASSERT_NO_FATAL_FAILURE(openProject());
    QMenuBar* bar = window->menuBar();
    const Uuid a = orders->id(), b = customers()->id(), c = regions()->id();
    const QString onCustomers = QStringLiteral("the outline with the keyboard, Customers chosen");
    const auto customersRow = [this, b] { inTheOutline(b); };
    const size_t items = itemCount();
    // The order matters: an open rename field would take the keys, so it is left first; then the
    // count of items is brought back, then the name, and last the outline gets the keyboard with
    // Customers chosen.
    const auto undoAll = [this, items, b] {
        if (QLineEdit* field = renameField())
            press(field, Qt::Key_Escape);
        undoTo(items);
        // undoTo stops as soon as the number of items fits, which after a rename is at once. The
        // name is therefore set back directly, provided that the frame is there.
        if (document->item(b) && document->item(b)->name() != "Customers")
            (void)document->itemsManager()->renameItem(b, "Customers", nullptr);
        inTheOutline(b);
    };
    const auto nameOf = [this](const Uuid& id) { return document->item(id) ? QString::fromStdString(document->item(id)->name()) : QString(); };
    // Three conditions in one check: the field has closed, the frame has the wanted name, and the
    // keyboard is back in the outline, so that a person could go on with the arrows.
    const auto keptAs = [&, b](QString name) {
        return [&, b, name]() -> QString {
            if (renameField())
                return QStringLiteral("the name's field stays open");
            if (nameOf(b) != name)
                return QStringLiteral("named \"%1\"").arg(nameOf(b));
            return keyboard() == outlineView() ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
        };
    };
    // Expects the outline to have the keyboard on the wanted row. It may end without a field when
    // none opens in time, so its callers test renameField() before they type.
    const auto renaming = [this] {
        pressKeys(QKeySequence(Qt::Key_Return));
        processEventsUntil([] { return renameField() != nullptr; }, 5000);
    };
    // Both lists are sorted before comparing, since Shift+Down may report its rows in the order of
    // choosing; {b, c} and {c, b} count as the same choice.
    const auto choice = [this](std::vector<Uuid> wanted) {
        return [this, wanted]() -> QString {
            std::vector<Uuid> shown = outlineSelection();
            std::sort(shown.begin(), shown.end());
            std::vector<Uuid> expected = wanted;
            std::sort(expected.begin(), expected.end());
            return shown == expected ? QString() : QStringLiteral("%1 rows chosen").arg(shown.size());
        };
    };
    const auto gone = [this, b]() -> QString {
        if (document->item(b))
            return QStringLiteral("Customers stays");
        return keyboard() == outlineView() ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
    };
    // Looks for the named entries and lets others pass, so a menu may gain entries without
    // breaking these rows, unlike the exact comparison made for the canvas's background.
    const auto menuWith = [](QStringList wanted) {
        return [wanted]() -> QString {
            const QStringList entries = openMenuEntries();
            for (const QString& each : wanted)
                if (!entries.contains(each))
                    return QStringLiteral("menu: %1").arg(entries.join(u", "));
            return QString();
        };
    };
    // Empty until the first folder row runs. Both folder rows work on the same folder, and this
    // keeps the second from making another.
    std::optional<Uuid> folder;
    const auto folderRow = [&, c](bool open) {
        return [&, c, open] {
            inTheOutline(c);
            if (!folder) {
                outline()->createFolder(std::set<Uuid>{c});
                // Orders, Customers and the folder that took Regions in make three root nodes;
                // while Regions still stood beside the folder there would be four. Waiting for
                // that number and for a folder at the end covers the time the outline takes to be
                // built again.
                processEventsUntil([&] { return outline()->rootNodes().size() == 3 && outline()->rootNodes().back()->isFolder(); }, 5000);
                for (const auto& node : outline()->rootNodes())
                    if (node->isFolder())
                        folder = node->id();
            }
            if (folder) {
                inTheOutline(*folder);
                // inTheOutline has made the folder the current row, so the current index is the
                // folder's. It is opened or shut here directly, opposite to what the key is to do,
                // so that the key has something to change.
                outlineView()->setExpanded(outlineView()->currentIndex(), open);
                settle();
            }
        };
    };
    const auto folderOpen = [&](bool open) {
        return [&, open]() -> QString {
            const bool shown = outlineView()->isExpanded(outlineView()->currentIndex());
            if (!folder || outlineSelection() != std::vector<Uuid>{*folder})
                return QStringLiteral("the folder is no longer chosen");
            if (shown != open)
                return open ? QStringLiteral("the folder stays shut") : QStringLiteral("the folder stays open");
            // The view and the outline's model keep the open state separately. A folder that opens
            // on screen without the model knowing would shut again when the rows are next built.
            return outline()->isExpanded(*folder) == open ? QString() : QStringLiteral("the outline does not keep it");
        };
    };
    // Filled by inTheSources and read by the checks and clean-ups, which is why it is declared
    // outside them and captured by reference.
    UsedSourcesView* sources = nullptr;
    const auto inTheSources = [&] {
        closeMenus();
        // Going through the outline opens the sidebar, so the navigator asked for in the next step
        // is there. The three rows waited for below are the three CSV files, one source each.
        inTheOutline(b);
        sources = visibleChild<DocumentNavigatorView>(window)->usedSourcesView();
        processEventsUntil([&] { return sources->model() && sources->model()->rowCount() == 3; }, 10000);
        sources->setCurrentIndex(sources->model()->index(0, 0));
        sources->setFocus(Qt::OtherFocusReason);
        settle();
    };

    std::vector<KeyRow> rows{
        {QStringLiteral("F2 renames the current row: the name typed, Return takes it"), onCustomers, customersRow, QKeySequence(Qt::Key_F2), {},
            [] {
                if (!processEventsUntil([] { return renameField() != nullptr; }, 5000))
                    return;
                // The old name is selected first, so what is typed takes its place and is not
                // added to it.
                renameField()->selectAll();
                type(renameField(), QStringLiteral("Buyers"));
                pressKeys(QKeySequence(Qt::Key_Return));
            },
            keptAs(QStringLiteral("Buyers")), undoAll},
        {QStringLiteral("Edit › Undo brings back the name the outline changed"), QStringLiteral("Customers renamed \"Buyers\" in the outline"),
            [&] {
                customersRow();
                renaming();
                if (!renameField())
                    return;
                renameField()->selectAll();
                type(renameField(), QStringLiteral("Buyers"));
                pressKeys(QKeySequence(Qt::Key_Return));
                // The new name has to be in the project before Ctrl+Z is pressed. An undo that
                // came too early would take back whatever lay before the rename, or nothing.
                processEventsUntil([&] { return nameOf(b) == u"Buyers"; }, 5000);
            },
            QKeySequence(Qt::CTRL | Qt::Key_Z), {}, {}, keptAs(QStringLiteral("Customers")), undoAll},
        {QStringLiteral("Return renames the current row in place"), onCustomers, customersRow, QKeySequence(Qt::Key_Return), {}, {},
            []() -> QString {
                QLineEdit* field = renameField();
                return field && field->text() == u"Customers" ? QString() : QStringLiteral("no name's field with \"Customers\"");
            },
            undoAll},
        {QStringLiteral("Escape in the rename keeps the old name"), QStringLiteral("Customers being renamed, \"X\" typed"),
            [&] {
                customersRow();
                renaming();
                // A letter is typed so that Escape has a change to throw away; leaving an
                // untouched field would show "Customers" in either case.
                if (renameField())
                    type(renameField(), QStringLiteral("X"));
            },
            QKeySequence(Qt::Key_Escape), {}, {}, keptAs(QStringLiteral("Customers")), undoAll},
        {QStringLiteral("Return on an emptied name keeps the old name"), QStringLiteral("Customers being renamed, its name cleared"),
            [&] {
                customersRow();
                renaming();
                if (renameField())
                    renameField()->clear();
            },
            QKeySequence(Qt::Key_Return), {}, {}, keptAs(QStringLiteral("Customers")), undoAll},
        {QStringLiteral("Delete deletes the chosen row's frame"), onCustomers, customersRow, QKeySequence(Qt::Key_Delete), {}, {}, gone, undoAll},
        {QStringLiteral("Backspace deletes the chosen row's frame"), onCustomers, customersRow, QKeySequence(Qt::Key_Backspace), {}, {}, gone, undoAll},
        {QStringLiteral("Edit › Delete deletes the chosen row's frame"), onCustomers, customersRow, {}, {QStringLiteral("Edit"), QStringLiteral("Delete")},
            {}, gone, undoAll},
        {QStringLiteral("Delete with no row chosen deletes nothing"), QStringLiteral("the outline with the keyboard, nothing chosen"),
            [&] {
                customersRow();
                // The outline is set up with a row first, for the keyboard, and the choice is
                // taken away afterwards. Doing it the other way round would end with Customers
                // chosen and deleted.
                outline()->selectionModel()->clearSelection();
                settle();
            },
            QKeySequence(Qt::Key_Delete), {}, {},
            [this, items]() -> QString { return itemCount() == items ? QString() : QStringLiteral("something was deleted"); }, undoAll},
        {QStringLiteral("Down chooses the next row"), onCustomers, customersRow, QKeySequence(Qt::Key_Down), {}, {}, choice({c}), undoAll},
        {QStringLiteral("Up chooses the row above"), onCustomers, customersRow, QKeySequence(Qt::Key_Up), {}, {}, choice({a}), undoAll},
        {QStringLiteral("Shift+Down widens the choice"), onCustomers, customersRow, QKeySequence(Qt::SHIFT | Qt::Key_Down), {}, {}, choice({b, c}), undoAll},
        {QStringLiteral("Edit › Duplicate copies the chosen frame"), onCustomers, customersRow, QKeySequence(Qt::CTRL | Qt::Key_D),
            {QStringLiteral("Edit"), QStringLiteral("Duplicate")}, {},
            [this, items]() -> QString { return itemCount() == items + 1 ? QString() : QStringLiteral("no copy"); }, undoAll},
        {QStringLiteral("the Menu key opens the row's menu"), onCustomers, customersRow, {}, {}, [] { keyOnDisplay(QStringLiteral("Menu")); },
            menuWith({QStringLiteral("Open in Tab"), QStringLiteral("Rename"), QStringLiteral("Delete")}), undoAll},
        {QStringLiteral("Shift+F10 opens the row's menu"), onCustomers, customersRow, {}, {}, [] { keyOnDisplay(QStringLiteral("shift+F10")); },
            menuWith({QStringLiteral("Open in Tab"), QStringLiteral("Rename"), QStringLiteral("Delete")}), undoAll},
        {QStringLiteral("Return in the sources used makes a new frame of the source"), QStringLiteral("the sources used with the keyboard, the first current"),
            inTheSources, QKeySequence(Qt::Key_Return), {}, {},
            [this, items]() -> QString { return itemCount() == items + 1 ? QString() : QStringLiteral("no new frame"); }, undoAll},
        {QStringLiteral("Space in the sources used shows what the source is"), QStringLiteral("the sources used with the keyboard, the first current"),
            inTheSources, QKeySequence(Qt::Key_Space), {}, {},
            [&]() -> QString { return sources->infoPopover() && sources->infoPopover()->isVisible() ? QString() : QStringLiteral("nothing shows"); },
            [&] {
                // The popover is closed before undoAll sends its own keys. The tests for null
                // cover a row whose starting state never got as far as finding the list of
                // sources.
                if (sources && sources->infoPopover() && sources->infoPopover()->isVisible())
                    pressKeys(QKeySequence(Qt::Key_Escape));
                undoAll();
            }},
        // The folder stays to the end.
        {QStringLiteral("Right opens the chosen folder"), QStringLiteral("a shut folder chosen"), folderRow(false), QKeySequence(Qt::Key_Right), {}, {},
            folderOpen(true), {}},
        {QStringLiteral("Left shuts the chosen folder"), QStringLiteral("an open folder chosen"), folderRow(true), QKeySequence(Qt::Key_Left), {}, {},
            folderOpen(false), {}},
    };
    EXPECT_EQ(lines(runKeyTable(rows, bar)), "");
    screenshot("2-outline-keys");
}

// ---------------------------------------------------------------------------
// The distributions (Frame › Show Distributions) of a frame's tab: in the
// strip of cards the arrows move the column choice (Shift widens it, Alt
// goes to the ends, Ctrl changes nothing), Down goes into the column's
// values (Alt to the last, Alt+Shift all of them), Up goes to the outline
// with the frame chosen, Delete removes the chosen columns, Return renames
// (the keypad's Enter does not), Ctrl+F opens each chosen column's values'
// search (Ctrl+Shift+F is Show Filters), the Menu key the card's menu; in a
// value table Up from the first row goes back to the column, Left and Right
// (Shift or not) to the neighbours' values as last chosen there, Delete and
// Backspace turn the chosen values into NULL, Return with two values chosen
// merges them (the keypad's Enter does not), Escape goes back to the
// column, Ctrl+F searches and Escape or Ctrl+F in the search closes it. The
// cards' own controls are Tab stops that draw their focus, and so are those
// of the window a chart opens in (its open button, by Tab and Space).
TEST_F(ViewKeys, TheDistributionsKeys)
{
    ASSERT_NO_FATAL_FAILURE(openProject());
    QMenuBar* bar = window->menuBar();
    const QString onCity = QStringLiteral("the strip with the keyboard, \"city\" chosen");
    const auto city = [this] { inTheStrip({"city"}); };
    // The keyboard is part of the result: the same columns can be chosen while a card's values or
    // its search field have the focus, and that does not count as being back in the strip.
    const auto columnsAre = [this](std::set<std::string> wanted) {
        return [this, wanted]() -> QString {
            QStringList shown;
            for (const std::string& each : chosenColumns())
                shown << QString::fromStdString(each);
            if (chosenColumns() != wanted)
                return QStringLiteral("chosen: %1").arg(shown.join(u", "));
            return keyboard() == strip()->scrollArea() ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
        };
    };
    // The expected indexes come from a function because the number of values is not known while
    // the table is being built. For Alt+Down it gives rowsOf("city") - 1, which is 3 with the four
    // cities.
    const auto valuesAre = [this](std::string column, std::function<IndexSet()> wanted) {
        return [this, column, wanted]() -> QString {
            const DistributionValuesSelection* values = chosenValues();
            if (!values || values->column != column)
                return QStringLiteral("no values of %1 chosen").arg(QString::fromStdString(column));
            if (values->indexes != wanted())
                return QStringLiteral("%1 values chosen").arg(values->indexes.count());
            DistributionColumnItem* card = strip()->item(column);
            return card && keyboard() == card->valueTable() ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
        };
    };
    // Gives 0 for a card or a model that is not there, so the loops and waits that use it need no
    // tests of their own.
    const auto rowsOf = [this](const std::string& column) {
        DistributionColumnItem* card = strip() ? strip()->item(column) : nullptr;
        return card && card->valueTable()->model() ? card->valueTable()->model()->rowCount() : 0;
    };
    // The merge sheet and an open rename field go first, as either would hold the keyboard. The
    // steps are undone next, and only then can city() find its five cards again.
    const auto undoAll = [this, city] {
        escapeFrom(QStringLiteral("MergeValuesSheet"));
        for (DistributionColumnItem* card : strip() ? strip()->items() : std::vector<DistributionColumnItem*>{})
            if (card->renameField() && card->renameField()->isVisible())
                press(card->renameField(), Qt::Key_Escape);
        undoSteps();
        city();
    };
    // Returns the state function and does not run it, so it can stand in the table as it is; the
    // lambdas that use it in the middle of their work add a second pair of brackets to run it.
    const auto inCity = [this](IndexSet rows) { return [this, rows] { inTheValues("city", rows); }; };
    const QString cityValues = QStringLiteral("the values of \"city\" with the keyboard, the first chosen");
    const QString twoValues = QStringLiteral("the values of \"city\" with the keyboard, two chosen");
    const QString firstChosen = QStringLiteral("the strip with the keyboard, \"id\" chosen");
    const auto first = [this] { inTheStrip({"id"}); };
    // Ctrl+Shift+F shows the frame's filters: shut again.
    const auto filtersOff = [this, undoAll] {
        // The command turns the filters over, so it is given only when they show. Given blindly
        // after a failed row it would open them for the next one.
        if (orders->showFilters)
            (void)toggleFrameFilters(*document);
        undoAll();
    };

    const QString editingFirst = QStringLiteral("the first value of \"city\" edited in place (F2), \"Lyon\" typed");
    // The field of the value being edited, if one shows.
    const auto valueEditor = [this]() -> QLineEdit* {
        DistributionColumnItem* card = strip() ? strip()->item("city") : nullptr;
        if (!card)
            return nullptr;
        // An item view makes its editors children of its viewport, so the field is looked for
        // there. A closed editor can live on for a moment before it is deleted, and the test for
        // visibility passes it by.
        for (QLineEdit* field : card->valueTable()->viewport()->findChildren<QLineEdit*>())
            if (field->isVisible())
                return field;
        return nullptr;
    };
    const auto editFirst = [this, inCity, valueEditor] {
        inCity({0})();
        pressKeys(QKeySequence(Qt::Key_F2));
        if (!processEventsUntil([&] { return valueEditor() && keyboard() == valueEditor(); }, 5000))
            return;
        // Ctrl+A selects what the field holds, so "Lyon" replaces the old value. The key goes to
        // the focused widget directly, and the wait above made sure that this is the value's
        // field.
        QTest::keyClick(keyboard(), Qt::Key_A, Qt::ControlModifier);
        type(keyboard(), QStringLiteral("Lyon"));
        settle();
    };
    // The field closed, the keyboard back in the values, and a step of the
    // edit (or none).
    const auto editEnded = [this, valueEditor](bool committed) -> QString {
        DistributionColumnItem* card = strip() ? strip()->item("city") : nullptr;
        if (!card)
            return QStringLiteral("no card of \"city\"");
        if (valueEditor())
            return QStringLiteral("the value's field stays, %1 has the keyboard").arg(named(keyboard()));
        const size_t steps = orders->flowDataFrame()->transforms().size();
        // The rows that edit start from an Orders without steps, so a committed value makes
        // exactly one transform and a cancelled edit none. Two would mean that one key committed
        // twice.
        if (steps != (committed ? 1u : 0u))
            return QStringLiteral("%1 steps on Orders").arg(steps);
        // The table itself or something inside it may have the keyboard, since an item view can
        // keep the focus in a child.
        if (!card->valueTable()->isAncestorOf(keyboard()) && keyboard() != card->valueTable())
            return QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
        return QString();
    };

    // The expected columns follow the file: id, city, amount, qty, paid. "city" is second, so from
    // it Alt+Shift+Left has to give two columns, id and city, and Alt+Shift+Right four, city to
    // paid. The clean-up is city() where the frame itself is untouched and undoAll where a step, a
    // field or a sheet may be left.
    std::vector<KeyRow> rows{
        {QStringLiteral("strip: Right chooses the next column alone"), onCity, city, QKeySequence(Qt::Key_Right), {}, {}, columnsAre({"amount"}), city},
        {QStringLiteral("strip: Left chooses the column before alone"), onCity, city, QKeySequence(Qt::Key_Left), {}, {}, columnsAre({"id"}), city},
        {QStringLiteral("strip: Shift+Right adds the next column"), onCity, city, QKeySequence(Qt::SHIFT | Qt::Key_Right), {}, {},
            columnsAre({"city", "amount"}), city},
        {QStringLiteral("strip: Alt+Left chooses the first column"), onCity, city, QKeySequence(Qt::ALT | Qt::Key_Left), {}, {}, columnsAre({"id"}), city},
        {QStringLiteral("strip: Alt+Right chooses the last column"), onCity, city, QKeySequence(Qt::ALT | Qt::Key_Right), {}, {}, columnsAre({"paid"}), city},
        {QStringLiteral("strip: Alt+Shift+Left chooses every column to the first"), onCity, city, QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Left), {}, {},
            columnsAre({"id", "city"}), city},
        {QStringLiteral("strip: Right on the last column keeps it"), QStringLiteral("the strip with the keyboard, \"paid\" chosen"),
            [this] { inTheStrip({"paid"}); }, QKeySequence(Qt::Key_Right), {}, {}, columnsAre({"paid"}), city},
        {QStringLiteral("strip: Down goes into the column's values, the first chosen"), onCity, city, QKeySequence(Qt::Key_Down), {}, {},
            valuesAre("city", [] { return IndexSet{0}; }), city},
        {QStringLiteral("strip: Alt+Down goes to the column's last value"), onCity, city, QKeySequence(Qt::ALT | Qt::Key_Down), {}, {},
            valuesAre("city", [&] { return IndexSet{rowsOf("city") - 1}; }), city},
        {QStringLiteral("strip: Alt+Shift+Down chooses every value"), onCity, city, QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Down), {}, {},
            valuesAre("city", [&] {
                // Builds 0, 1, 2, 3 for the four cities, one index for each row the table lists at
                // the time of the check.
                IndexSet all;
                for (int row = 0; row < rowsOf("city"); ++row)
                    all.insert(row);
                return all;
            }),
            city},
        {QStringLiteral("strip: Up chooses the frame and gives the outline the keyboard"), onCity, city, QKeySequence(Qt::Key_Up), {}, {},
            [this]() -> QString {
                if (selectedIds() != std::set<Uuid>{orders->id()})
                    return QStringLiteral("Orders is not chosen");
                return keyboard() == outlineView() ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            [this, city] {
                // The key shows the sidebar to give the outline the keyboard, so the sidebar is
                // shut again before the strip is set up for the next row.
                document->layoutManager()->sidebarPane()->setCollapsed(true, false);
                city();
            }},
        {QStringLiteral("strip: Delete removes the chosen column, the next chosen"), onCity, city, QKeySequence(Qt::Key_Delete), {}, {},
            [this]() -> QString {
                const auto& schema = orders->state()->schema;
                // Five columns less one. The schema is read from the computed state, so the check
                // turns right once the frame has been computed again without the column, and not
                // already when the step is added.
                if (!schema || schema->columns.size() != 4)
                    return QStringLiteral("\"city\" stays");
                return chosenColumns() == std::set<std::string>{"amount"} ? QString() : QStringLiteral("\"amount\" is not chosen next");
            },
            undoAll},
        {QStringLiteral("strip: Backspace removes the chosen column"), onCity, city, QKeySequence(Qt::Key_Backspace), {}, {},
            [this]() -> QString {
                const auto& schema = orders->state()->schema;
                return schema && schema->columns.size() == 4 ? QString() : QStringLiteral("\"city\" stays");
            },
            undoAll},
        {QStringLiteral("strip: Return renames the chosen column in place"), onCity, city, QKeySequence(Qt::Key_Return), {}, {},
            [this]() -> QString {
                DistributionColumnItem* card = strip()->item("city");
                return card && card->renameField() && card->renameField()->isVisible() && keyboard() == card->renameField()
                    ? QString()
                    : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            undoAll},
        {QStringLiteral("strip: Ctrl+F opens the chosen column's value search"), onCity, city, QKeySequence(Qt::CTRL | Qt::Key_F), {}, {},
            [this]() -> QString {
                DistributionColumnItem* card = strip()->item("city");
                return card && card->isSearchShown() && keyboard() == card->searchField() ? QString()
                                                                                          : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            undoAll},
        {QStringLiteral("strip: the Menu key opens the chosen card's menu"), onCity, city, {}, {}, [] { keyOnDisplay(QStringLiteral("Menu")); },
            []() -> QString {
                const QStringList entries = openMenuEntries();
                return entries.contains(QStringLiteral("Rename...")) || entries.contains(QStringLiteral("Rename"))
                    ? QString()
                    : QStringLiteral("menu: %1").arg(entries.join(u", "));
            },
            city},
        {QStringLiteral("values: Up from the first value goes back to the column"), cityValues, inCity({0}), QKeySequence(Qt::Key_Up), {}, {},
            columnsAre({"city"}), city},
        {QStringLiteral("values: Down chooses the next value"), cityValues, inCity({0}), QKeySequence(Qt::Key_Down), {}, {},
            valuesAre("city", [] { return IndexSet{1}; }), city},
        {QStringLiteral("values: Right goes to the next column's values"), cityValues, inCity({0}), QKeySequence(Qt::Key_Right), {}, {},
            valuesAre("amount", [] { return IndexSet{0}; }), city},
        {QStringLiteral("values: Left goes to the column before's values"), cityValues, inCity({0}), QKeySequence(Qt::Key_Left), {}, {},
            valuesAre("id", [] { return IndexSet{0}; }), city},
        {QStringLiteral("values: Escape goes back to the column"), cityValues, inCity({0}), QKeySequence(Qt::Key_Escape), {}, {}, columnsAre({"city"}), city},
        {QStringLiteral("values: Delete turns the chosen value into NULL"), cityValues, inCity({0}), QKeySequence(Qt::Key_Delete), {}, {},
            [this]() -> QString { return orders->flowDataFrame()->transforms().size() == 1 ? QString() : QStringLiteral("no step"); }, undoAll},
        {QStringLiteral("values: Return with two values chosen merges them"), twoValues, inCity({0, 1}), QKeySequence(Qt::Key_Return), {}, {},
            [] { return showsWithTheKeyboard(QStringLiteral("MergeValuesSheet")); }, undoAll},
        {QStringLiteral("values: Return with one value chosen opens nothing"), cityValues, inCity({0}), QKeySequence(Qt::Key_Return), {}, {},
            []() -> QString { return shownNamed(QStringLiteral("MergeValuesSheet")) ? QStringLiteral("the merge sheet opened") : QString(); }, undoAll},
        {QStringLiteral("values: Ctrl+F opens the search, Escape in it closes it"), cityValues, inCity({0}), QKeySequence(Qt::CTRL | Qt::Key_F), {},
            [this, rowsOf] {
                DistributionColumnItem* card = strip()->item("city");
                // The field has to have the keyboard before anything is typed, and the list has to
                // be narrowed to "Lima" before Escape. Only then does the check's return to four
                // values prove that closing the search also drops its text.
                if (!processEventsUntil([&] { return keyboard() == card->searchField(); }, 5000))
                    return;
                type(card->searchField(), QStringLiteral("Li"));
                processEventsUntil([&] { return rowsOf("city") == 1; }, 5000);
                pressKeys(QKeySequence(Qt::Key_Escape));
            },
            [&]() -> QString {
                DistributionColumnItem* card = strip()->item("city");
                if (card->isSearchShown())
                    return QStringLiteral("the search stays");
                // Four again, one for each city: a search that closed but still filtered would
                // list one.
                if (rowsOf("city") != 4)
                    return QStringLiteral("%1 values listed").arg(rowsOf("city"));
                return columnsAre({"city"})();
            },
            undoAll},
        {QStringLiteral("values: the Menu key opens the values' menu"), cityValues, inCity({0}), {}, {}, [] { keyOnDisplay(QStringLiteral("Menu")); },
            []() -> QString {
                const QStringList entries = openMenuEntries();
                return entries.contains(QStringLiteral("Convert to NULL")) ? QString() : QStringLiteral("menu: %1").arg(entries.join(u", "));
            },
            city},
        {QStringLiteral("strip: Shift+Left adds the column before"), onCity, city, QKeySequence(Qt::SHIFT | Qt::Key_Left), {}, {},
            columnsAre({"id", "city"}), city},
        {QStringLiteral("strip: Alt+Shift+Right chooses every column to the last"), onCity, city, QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Right),
            {}, {}, columnsAre({"city", "amount", "qty", "paid"}), city},
        {QStringLiteral("strip: Ctrl+Right is Right (Ctrl changes no arrow)"), onCity, city, QKeySequence(Qt::CTRL | Qt::Key_Right), {}, {},
            columnsAre({"amount"}), city},
        {QStringLiteral("strip: Left on the first column keeps it"), firstChosen, first, QKeySequence(Qt::Key_Left), {}, {}, columnsAre({"id"}), city},
        {QStringLiteral("strip: Alt+Left on the first column does nothing"), firstChosen, first, QKeySequence(Qt::ALT | Qt::Key_Left), {}, {},
            columnsAre({"id"}), city},
        {QStringLiteral("strip: the keypad's Enter is not Return: no rename"), onCity, city, {}, {}, [] { keyOnDisplay(QStringLiteral("KP_Enter")); },
            [&]() -> QString {
                DistributionColumnItem* card = strip()->item("city");
                if (card && card->renameField() && card->renameField()->isVisible())
                    return QStringLiteral("the name's field opened");
                return columnsAre({"city"})();
            },
            undoAll},
        {QStringLiteral("strip: Delete removes both chosen columns, the one then at the first's place chosen"),
            QStringLiteral("the strip with the keyboard, \"city\" and \"amount\" chosen"), [this] { inTheStrip({"city", "amount"}); },
            QKeySequence(Qt::Key_Delete), {}, {},
            [this]() -> QString {
                const auto& schema = orders->state()->schema;
                if (!schema || schema->columns.size() != 3)
                    return QStringLiteral("%1 columns").arg(schema ? schema->columns.size() : 0);
                // With city and amount gone, id, qty and paid are left. "city" was in the second
                // place, and the second place now belongs to qty.
                return chosenColumns() == std::set<std::string>{"qty"} ? QString() : QStringLiteral("\"qty\" is not chosen next");
            },
            undoAll},
        {QStringLiteral("strip: Ctrl+F opens the search of each chosen column"), QStringLiteral("the strip with the keyboard, \"city\" and \"paid\" chosen"),
            [this] { inTheStrip({"city", "paid"}); }, QKeySequence(Qt::CTRL | Qt::Key_F), {}, {},
            [this]() -> QString {
                for (const std::string column : {"city", "paid"})
                    if (DistributionColumnItem* card = strip()->item(column); !card || !card->isSearchShown())
                        return QStringLiteral("no search over \"%1\"").arg(QString::fromStdString(column));
                // "amount" lies between the two chosen columns, so a search there would mean that
                // the key had taken the range and not the choice.
                return strip()->item("amount")->isSearchShown() ? QStringLiteral("a search over \"amount\" too") : QString();
            },
            undoAll},
        {QStringLiteral("strip: Ctrl+Shift+F is Show Filters, not the values' search"), onCity, city, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), {}, {},
            [this]() -> QString {
                if (strip()->item("city")->isSearchShown())
                    return QStringLiteral("the search opened");
                return orders->showFilters ? QString() : QStringLiteral("the filters do not show");
            },
            filtersOff},
        {QStringLiteral("values: Backspace turns the chosen value into NULL"), cityValues, inCity({0}), QKeySequence(Qt::Key_Backspace), {}, {},
            [this]() -> QString { return orders->flowDataFrame()->transforms().size() == 1 ? QString() : QStringLiteral("no step"); }, undoAll},
        {QStringLiteral("values: Delete with two values chosen turns both into NULL, the first place chosen again"),
            QStringLiteral("the values of \"city\" with the keyboard, the second and third chosen"), inCity({1, 2}), QKeySequence(Qt::Key_Delete), {}, {},
            [&]() -> QString {
                if (orders->flowDataFrame()->transforms().size() != 1)
                    return QStringLiteral("no step");
                // The second and third values were chosen, so the first place of that choice is
                // index 1, whatever value stands there after the frame has been computed again.
                return valuesAre("city", [] { return IndexSet{1}; })();
            },
            undoAll},
        {QStringLiteral("values: Shift+Right is Right (no modifier read)"), cityValues, inCity({0}), QKeySequence(Qt::SHIFT | Qt::Key_Right), {}, {},
            valuesAre("amount", [] { return IndexSet{0}; }), city},
        {QStringLiteral("values: Right takes back the values last chosen there"), QStringLiteral("the third value of \"amount\" chosen, then Left to \"city\""),
            [&] {
                inTheValues("amount", IndexSet{2});
                pressKeys(QKeySequence(Qt::Key_Left));
                // Left has to have arrived in "city" before Right is pressed. Otherwise the key
                // would go on from "amount", and the third value there would say nothing about
                // being remembered.
                processEventsUntil([&] { return valuesAre("city", [] { return IndexSet{0}; })().isEmpty(); }, 5000);
            },
            QKeySequence(Qt::Key_Right), {}, {}, valuesAre("amount", [] { return IndexSet{2}; }), city},
        {QStringLiteral("values: Left in the first column stays in its values"), QStringLiteral("the values of \"id\" with the keyboard, the first chosen"),
            [this] { inTheValues("id", IndexSet{0}); }, QKeySequence(Qt::Key_Left), {}, {}, valuesAre("id", [] { return IndexSet{0}; }), city},
        {QStringLiteral("values: Up from the second value chooses the first"),
            QStringLiteral("the values of \"city\" with the keyboard, the second chosen by the project (as Right or the chart chooses)"),
            inCity({1}), QKeySequence(Qt::Key_Up), {}, {}, valuesAre("city", [] { return IndexSet{0}; }), city},
        {QStringLiteral("values: the keypad's Enter with two values chosen merges nothing"), twoValues, inCity({0, 1}), {}, {},
            [] { keyOnDisplay(QStringLiteral("KP_Enter")); },
            []() -> QString { return shownNamed(QStringLiteral("MergeValuesSheet")) ? QStringLiteral("the merge sheet opened") : QString(); }, undoAll},
        {QStringLiteral("values: Ctrl+Shift+F is Show Filters, not the search"), cityValues, inCity({0}), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), {},
            {},
            [this]() -> QString {
                if (strip()->item("city")->isSearchShown())
                    return QStringLiteral("the search opened");
                return orders->showFilters ? QString() : QStringLiteral("the filters do not show");
            },
            filtersOff},
        // A value edited in place: the edit key (F2 here) opens the chosen
        // value's field with "Lyon" typed over it.
        {QStringLiteral("values: Return commits a value edited in place"), editingFirst, editFirst, QKeySequence(Qt::Key_Return), {}, {},
            [&]() -> QString { return editEnded(true); }, undoAll},
        {QStringLiteral("values: Tab ends a value edited in place and commits it"), editingFirst, editFirst, QKeySequence(Qt::Key_Tab), {}, {},
            [&]() -> QString { return editEnded(true); }, undoAll},
        {QStringLiteral("values: Escape cancels a value edited in place"), editingFirst, editFirst, QKeySequence(Qt::Key_Escape), {}, {},
            [&]() -> QString { return editEnded(false); }, undoAll},
        {QStringLiteral("values: Ctrl+F in the open search closes it, back to the column"), QStringLiteral("the search of \"city\" open, its field with the keyboard"),
            [&] {
                inCity({0})();
                pressKeys(QKeySequence(Qt::CTRL | Qt::Key_F));
                // The second Ctrl+F is the one under test, and it counts only with the keyboard in
                // the search field; pressed sooner it would be taken by the value table.
                processEventsUntil([&] { return keyboard() == strip()->item("city")->searchField(); }, 5000);
            },
            QKeySequence(Qt::CTRL | Qt::Key_F), {}, {},
            [&]() -> QString {
                if (strip()->item("city")->isSearchShown())
                    return QStringLiteral("the search stays");
                return columnsAre({"city"})();
            },
            undoAll},
    };
    EXPECT_EQ(lines(runKeyTable(rows, bar)), "");
    screenshot("3-distributions-keys");

    // Tab from the strip through the cards, all shut and then with the
    // chart of "city" expanded (Space on it): each card's controls (the
    // chart, its footer's buttons, the value table) draw their focus, and
    // Tab leaves the strip in the end.
    QStringList faults;
    // The walk with the chart expanded has to be the second: the part after this loop opens the
    // chart of "city" in its own window and counts on finding the card still expanded.
    for (const bool expanded : {false, true}) {
        inTheStrip({"city"});
        QWidget* cards = strip()->strip();
        if (expanded) {
            DistributionColumnItem* card = strip()->item("city");
            QWidget* cover = nullptr;
            // The button is found by the start of its accessible name, among the visible ones of
            // this card, so a change to that text has to be made here too.
            for (QAbstractButton* each : card->findChildren<QAbstractButton*>())
                if (each->isVisible() && each->accessibleName().startsWith(QStringLiteral("Expand the chart")))
                    cover = each;
            ASSERT_TRUE(cover);
            cover->setFocus(Qt::TabFocusReason);
            pressKeys(QKeySequence(Qt::Key_Space));
            ASSERT_TRUE(processEventsUntil([&] { return card->chart()->isExpanded(); }, timeoutMs));
            QTest::qWait(400);
            // Expanding left the focus on or near the chart's button. It goes back to the strip so
            // that both walks start at the same place and pass all the cards' controls.
            strip()->scrollArea()->setFocus(Qt::OtherFocusReason);
            settle();
        }
        bool left = false;
        // Eighty steps are the bound for a focus that goes round inside the strip. Without it a
        // Tab that never leaves would hang the test; with it, `left` stays false and becomes a
        // fault of its own.
        for (int step = 0; step < 80 && !left; ++step) {
            const TabStep moved = tabStep(true);
            // Prints the walk when VORN_SWEEP_TIMES is set in the environment, to find the control
            // where a failing walk went wrong.
            if (qEnvironmentVariableIsSet("VORN_SWEEP_TIMES"))
                std::fprintf(stderr, "card Tab: %s -> %s (%s)\n", qPrintable(named(moved.from)), qPrintable(named(moved.to)),
                    moved.fromShowedFocus ? "focus shown" : "no focus");
            // The focus is judged on the widget being left, since that one has had the time to
            // draw it. Widgets outside the cards, such as the scroll area the walk starts from,
            // are not judged.
            if (moved.from && cards->isAncestorOf(moved.from) && !moved.fromShowedFocus)
                faults << QStringLiteral("%1 shows no focus").arg(named(moved.from));
            // No focused widget at all counts as having left, as does any widget that does not lie
            // within the strip.
            left = !moved.to || !cards->isAncestorOf(moved.to);
        }
        if (!left)
            faults << QStringLiteral("Tab never leaves the strip");
        if (expanded)
            screenshot("4-distributions-card-expanded");
    }
    EXPECT_EQ(lines(faults), "");

    // The chart of "city" (still expanded) opened in a window of its own:
    // Tab from the strip to its open button, Space; the window's Tab chain
    // walked, every stop drawn focused.
    inTheStrip({"city"});
    QToolButton* openIn = strip()->item("city")->openInWindowButton();
    ASSERT_TRUE(openIn);
    // At most twenty steps, so a button that is missing from the Tab chain fails the assertion
    // below with the name of the widget that has the keyboard and does not loop for ever.
    for (int step = 0; step < 20 && keyboard() != openIn; ++step)
        (void)tabStep(true);
    ASSERT_EQ(keyboard(), openIn) << named(keyboard()).toStdString() << " has the keyboard, not the open button";
    pressKeys(QKeySequence(Qt::Key_Space));
    ColumnDistributionWindow* shown = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        shown = visibleTopLevel<ColumnDistributionWindow>();
        // The window being there is not enough: the walk through its Tab chain starts from the
        // keyboard, which has to have moved from the project window to this one.
        return shown && keyboard() && keyboard()->window() == shown;
    }, timeoutMs)) << "no distribution window with the keyboard";
    QTest::qWait(400);
    RoadFixture::screenshot(shown, "4b-column-distribution-window");
    EXPECT_EQ(lines(sweep::tabChainFaults(shown, TabChainRules{})), "");
    shown->close();
}

// ---------------------------------------------------------------------------
// The change history of a frame (Frame › Show Change History): in the graph
// the arrows move the node choice, the Menu key and Shift+F10 open the
// node's menu, Ctrl+=, Ctrl++ and Ctrl+- zoom; the divider bar's buttons,
// reached with Tab and pressed with Space, step through the changes,
// delete, roll back and make a frame of a change, and Edit › Undo takes the
// page's change back; Edit › Duplicate copies the frame. The page's Tab
// chain draws every stop and Shift+Tab is its reverse.
TEST_F(ViewKeys, TheChangeHistoryKeys)
{
    ASSERT_NO_FATAL_FAILURE(openProject());
    QMenuBar* bar = window->menuBar();
    const QString onFirstSort = QStringLiteral("the graph with the keyboard, the first sort chosen");
    const auto firstSort = [this] { inTheHistory(); };
    // The page and its nodes are asked for at each call, because a change to the steps builds the
    // graph again and a node kept from before could be out of date. A place past the end gives an
    // empty text.
    const auto nodeTitle = [this](size_t at) {
        ChangeHistoryView* page = history();
        const auto& nodes = page->editor().graph().nodes();
        return nodes.size() > at ? QString::fromStdString(nodes[at]->title) : QString();
    };
    const auto chosenIs = [&](size_t at) {
        return [&, at]() -> QString {
            if (selectedNodeTitle() != nodeTitle(at))
                return QStringLiteral("\"%1\" chosen").arg(selectedNodeTitle());
            return keyboard() == history()->canvas() ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
        };
    };
    // The graph has a zoom of its own, apart from the canvas's zoom controller, so it is set back
    // to 100 separately here.
    const auto zoomFrom = [this] {
        inTheHistory();
        history()->canvas()->zoom().setZoomLevel(100);
        settle();
    };
    const auto zoomed = [this](bool in) {
        return [this, in]() -> QString {
            const int level = history()->canvas()->zoom().zoomLevel();
            return (in ? level > 100 : level < 100) ? QString() : QStringLiteral("at %1 %").arg(level);
        };
    };
    const auto steps = [this] { return orders->flowDataFrame()->transforms().size(); };
    // Takes the getter of a button and not the button, because the bar belongs to a page that is
    // looked up when the row runs. The returned function ends with the keyboard on that button,
    // ready for Space.
    const auto barButton = [this](QToolButton* (ChangeHistoryActionBar::*button)() const) {
        return [this, button] {
            inTheHistory();
            // Tab from the graph to the button, as a person reads the bar.
            QToolButton* wanted = (history()->actionBar()->*button)();
            // Stops after twenty steps at the latest. If the button is out of reach, Space goes to
            // whatever has the keyboard then, and the row's check has to notice that nothing
            // changed.
            for (int step = 0; step < 20 && keyboard() != wanted; ++step)
                (void)tabStep(true);
        };
    };
    const size_t items = itemCount();
    const auto again = [this, items] {
        closeMenus();
        escapeFrom(QStringLiteral("CreateFrameFromChangePrompt"));
        // Dialogs still open are rejected before anything is undone, as a modal one would keep the
        // window from getting its keys. inTheHistory at the end then puts the two sorts back if
        // the undo went past them.
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (auto* prompt = qobject_cast<QDialog*>(shown); prompt && prompt->isVisible())
                prompt->reject();
        undoTo(items);
        inTheHistory();
    };

    // Set while the state is made and read by the check, so that a deletion that never showed its
    // conflict is told apart from one that Escape cancelled.
    bool conflictShown = false;
    std::vector<KeyRow> rows{
        {QStringLiteral("graph: Right chooses the next change"), onFirstSort, firstSort, QKeySequence(Qt::Key_Right), {}, {}, chosenIs(2), firstSort},
        {QStringLiteral("graph: Left chooses the source"), onFirstSort, firstSort, QKeySequence(Qt::Key_Left), {}, {}, chosenIs(0), firstSort},
        {QStringLiteral("graph: the Menu key opens the node's menu"), onFirstSort, firstSort, {}, {}, [] { keyOnDisplay(QStringLiteral("Menu")); },
            []() -> QString {
                const QStringList entries = openMenuEntries();
                return entries.contains(QStringLiteral("Delete")) && entries.contains(QStringLiteral("Edit"))
                    ? QString()
                    : QStringLiteral("menu: %1").arg(entries.join(u", "));
            },
            firstSort},
        {QStringLiteral("graph: Shift+F10 opens the node's menu"), onFirstSort, firstSort, {}, {}, [] { keyOnDisplay(QStringLiteral("shift+F10")); },
            []() -> QString {
                const QStringList entries = openMenuEntries();
                return entries.contains(QStringLiteral("Delete")) ? QString() : QStringLiteral("menu: %1").arg(entries.join(u", "));
            },
            firstSort},
        {QStringLiteral("graph: Ctrl+= zooms in"), QStringLiteral("the graph at 100 %"), zoomFrom, QKeySequence(Qt::CTRL | Qt::Key_Equal), {}, {},
            zoomed(true), zoomFrom},
        {QStringLiteral("graph: Ctrl++ zooms in"), QStringLiteral("the graph at 100 %"), zoomFrom, {}, {}, [] { keyOnDisplay(QStringLiteral("ctrl+plus")); },
            zoomed(true), zoomFrom},
        {QStringLiteral("graph: Ctrl+- zooms out"), QStringLiteral("the graph at 100 %"), zoomFrom, QKeySequence(Qt::CTRL | Qt::Key_Minus), {}, {},
            zoomed(false), zoomFrom},
        {QStringLiteral("bar: Next Change (Tab, Space) chooses the next change"), onFirstSort, barButton(&ChangeHistoryActionBar::nextButton),
            QKeySequence(Qt::Key_Space), {}, {},
            [&]() -> QString { return selectedNodeTitle() == nodeTitle(2) ? QString() : QStringLiteral("\"%1\" chosen").arg(selectedNodeTitle()); },
            firstSort},
        {QStringLiteral("bar: Previous Change (Tab, Space) chooses the change before"), QStringLiteral("the second sort chosen"),
            [&] {
                barButton(&ChangeHistoryActionBar::previousButton)();
                // The second sort is chosen after the way to the button, because barButton goes
                // through inTheHistory, which chooses the first one. Node 2 is the start, so
                // Previous Change has to end on node 1.
                history()->selectNode(history()->editor().graph().nodes()[2], false);
                settle();
            },
            QKeySequence(Qt::Key_Space), {}, {},
            [&]() -> QString { return selectedNodeTitle() == nodeTitle(1) ? QString() : QStringLiteral("\"%1\" chosen").arg(selectedNodeTitle()); },
            firstSort},
        {QStringLiteral("bar: Delete Change (Tab, Space) deletes the chosen change"), onFirstSort, barButton(&ChangeHistoryActionBar::deleteButton),
            QKeySequence(Qt::Key_Space), {}, {},
            [&]() -> QString { return steps() == 1 ? QString() : QStringLiteral("%1 steps").arg(steps()); }, firstSort},
        {QStringLiteral("Edit › Undo takes the deleted change back"), QStringLiteral("the first sort deleted from the bar"),
            [&] {
                barButton(&ChangeHistoryActionBar::deleteButton)();
                pressKeys(QKeySequence(Qt::Key_Space));
                // The deletion has to have reached the frame before Ctrl+Z: two steps less one is
                // one. The keyboard then goes to the graph, so that the undo is pressed in the
                // page and not on the bar's button.
                processEventsUntil([&] { return steps() == 1; }, 10000);
                history()->canvas()->setFocus(Qt::OtherFocusReason);
                settle();
            },
            QKeySequence(Qt::CTRL | Qt::Key_Z), {}, {},
            [&]() -> QString { return steps() == 2 ? QString() : QStringLiteral("%1 steps").arg(steps()); }, firstSort},
        {QStringLiteral("Edit › Redo deletes the change again, the graph keeps the keyboard"),
            QStringLiteral("the first sort deleted from the bar, then undone"),
            [&] {
                barButton(&ChangeHistoryActionBar::deleteButton)();
                pressKeys(QKeySequence(Qt::Key_Space));
                processEventsUntil([&] { return steps() == 1; }, 10000);
                history()->canvas()->setFocus(Qt::OtherFocusReason);
                pressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
                // Both halves are waited for, from two steps to one and back to two, so that
                // exactly one undone change is there for Redo to take up.
                processEventsUntil([&] { return steps() == 2; }, 10000);
                history()->canvas()->setFocus(Qt::OtherFocusReason);
                settle();
            },
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), {}, {},
            [&]() -> QString {
                if (steps() != 1)
                    return QStringLiteral("%1 steps").arg(steps());
                // The keyboard is looked at as well, since the graph is built again from the new
                // steps and must not lose the focus over it.
                return history() && keyboard() == history()->canvas() ? QString()
                                                                      : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            firstSort},
        {QStringLiteral("bar: Rollback to Change (Tab, Space) drops the later changes"), onFirstSort, barButton(&ChangeHistoryActionBar::rollbackButton),
            QKeySequence(Qt::Key_Space), {}, {},
            [&]() -> QString { return steps() == 1 ? QString() : QStringLiteral("%1 steps").arg(steps()); }, firstSort},
        {QStringLiteral("bar: Create New Frame at Change (Tab, Space), the name typed, Return"), onFirstSort,
            barButton(&ChangeHistoryActionBar::createFrameButton), QKeySequence(Qt::Key_Space),
            {},
            [this] {
                // The name's prompt runs its own loop: typed into from a timer.
                QTimer typer;
                typer.setInterval(100);
                QObject::connect(&typer, &QTimer::timeout, [&] {
                    auto* field = qobject_cast<QLineEdit*>(keyboard());
                    // The timer ticks on while the prompt is opening. Typing waits for a line edit
                    // with the keyboard and a modal window, so the text cannot end in a field of
                    // the page.
                    if (!field || !QApplication::activeModalWidget())
                        return;
                    // Stopped before typing, because typing can run events and a further tick
                    // would then start the same work again in the middle of it.
                    typer.stop();
                    field->selectAll();
                    type(field, QStringLiteral("Early"));
                    press(field, Qt::Key_Return);
                });
                typer.start();
                // Keeps the function, and with it the timer and its captured references, alive
                // until the name has been typed or ten seconds have passed. When the function
                // returns the timer is destroyed and ticks no more.
                processEventsUntil([&] { return !typer.isActive(); }, 10000);
            },
            [this, items]() -> QString {
                if (itemCount() != items + 1)
                    return QStringLiteral("no new frame");
                return document->items().back()->name() == "Early" ? QString() : QStringLiteral("not named \"Early\"");
            },
            again},
        {QStringLiteral("conflict bar: Escape cancels the deletion, both changes stay and the graph keeps the keyboard"),
            QStringLiteral("a rename and a sort by its new name, the rename deleted into a conflict"),
            [&] {
                inTheHistory();
                conflictShown = false;
                // The sort is by "town", a column that exists only because of the rename before
                // it. Deleting the rename at node 1 takes that column away from the sort, and this
                // is the conflict the row needs.
                orders->setFlowDataFrame(FlowDataFrame::make(orders->id(), orders->flowDataFrame()->name(), orders->flowDataFrame()->source(),
                    {AnyTransform(RenameColumnTransform("city", "town")), AnyTransform(SortTransform({FrameSortDescriptor("town", SortOrder::forward)}))}));
                ChangeHistoryView* page = history();
                processEventsUntil([&] { return page->editor().graph().nodes().size() == 3; }, timeoutMs);
                page->editor().deleteNode(page->editor().graph().nodes()[1]);
                // The deletion is pending, its check is over and the bar is on screen: Escape
                // pressed while the check still ran would test something else.
                conflictShown = processEventsUntil(
                    [&] { return page->editor().pendingConflict() && !page->editor().checker().isChecking() && page->conflictBar()->isVisible(); },
                    timeoutMs);
                page->canvas()->setFocus(Qt::OtherFocusReason);
                settle();
            },
            QKeySequence(Qt::Key_Escape), {}, {},
            [&]() -> QString {
                if (!conflictShown)
                    return QStringLiteral("the deletion showed no conflict bar to start from");
                ChangeHistoryView* page = history();
                if (page->editor().pendingConflict() || page->conflictBar()->isVisible())
                    return QStringLiteral("the conflict bar stays");
                const auto& kept = orders->flowDataFrame()->transforms();
                // The number alone could also fit other steps, so the first is compared with the
                // rename that was to be deleted.
                if (kept.size() != 2 || kept.front() != AnyTransform(RenameColumnTransform("city", "town")))
                    return QStringLiteral("%1 changes left").arg(kept.size());
                return keyboard() == page->canvas() ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            [this] {
                // Needed when Escape did not do its work: the steps should not be replaced while a
                // deletion is still waiting for an answer.
                if (ChangeHistoryView* page = history(); page && page->editor().pendingConflict())
                    page->editor().cancelConflictResolution();
                // Back to the two sorts the table starts from.
                orders->setFlowDataFrame(FlowDataFrame::make(orders->id(), orders->flowDataFrame()->name(), orders->flowDataFrame()->source(), {}));
                // inTheHistory finds no steps, which is not two, and so puts the sorts back. The
                // rename and its sort are two steps as well and would have been taken for the
                // right ones had the list not been emptied.
                inTheHistory();
            }},
        {QStringLiteral("Edit › Duplicate copies the frame"), onFirstSort, firstSort, QKeySequence(Qt::CTRL | Qt::Key_D),
            {QStringLiteral("Edit"), QStringLiteral("Duplicate")}, {},
            [this, items]() -> QString { return itemCount() == items + 1 ? QString() : QStringLiteral("no copy"); }, again},
    };
    EXPECT_EQ(lines(runKeyTable(rows, bar)), "");
    screenshot("5-change-history-keys");

    // The page's Tab chain from the graph: the zoom controls, the bar, the
    // panel (whose grid keeps Tab) and round; every stop drawn focused.
    inTheHistory();
    TableGrid* cells = nullptr;
    for (TableGrid* each : history()->findChildren<TableGrid*>())
        if (each->isVisible())
            cells = each;
    QList<QWidget*> keepsTab;
    // The grid uses Tab for itself, so the walk would end there and call it a fault. It is named
    // to the rules as a widget that keeps Tab, provided that one is showing.
    if (cells)
        keepsTab << cells;
    QStringList faults;
    for (const QString& fault : tabChainFaults(window, TabChainRules{keepsTab, {}}, history()))
        faults << fault;
    EXPECT_EQ(lines(faults), "");
}

// ---------------------------------------------------------------------------
// The menus' entries that act on a frame's rows and were not in the
// window's first table: Frame › Create Checkpoint (the frame's result
// written to the checkpoints folder), Edit › Find › Use Selection for Find
// (the chosen cell's text becomes what the find bar looks for) and Hide Find
// Banner (its own key Shift+F as well, in the grid), and each of the eight
// entries of Frame › Record Limit (the limit taken and ticked).
TEST_F(ViewKeys, TheFrameEntries)
{
    ASSERT_NO_FATAL_FAILURE(openProject());
    QMenuBar* bar = window->menuBar();
    const auto ordersGrid = [this] {
        closeMenus();
        // The find bar of the row before is hidden while its table still shows, because the lookup
        // finds visible tables and the next steps may change what the tab shows.
        if (auto* table = visibleChild<DataFrameTable>(window); table && table->findBar() && table->findBar()->isBarVisible())
            table->findBar()->hideBar();
        showOrdersAs(FrameView::preview);
        processEventsUntil([&] { return grid() && grid()->isVisible(); }, 10000);
        // Orders is chosen as an item, which also replaces the cell or columns an earlier row
        // chose. The focus comes last, after the grid has become visible.
        document->updateSelectionManager([&](DocumentSelectionManager& manager) { manager.select({orders->id()}); });
        grid()->setFocus(Qt::OtherFocusReason);
        settle();
    };
    const auto findBar = [this]() -> TableGridFindBar* {
        auto* table = visibleChild<DataFrameTable>(window);
        return table ? table->findBar() : nullptr;
    };
    // "Lima" chosen in the grid (row 3, "city"), the grid with the keyboard.
    const auto limaChosen = [&, this](bool barOpen) {
        return [&, this, barOpen] {
            ordersGrid();
            if (barOpen) {
                pressKeys(QKeySequence(Qt::CTRL | Qt::Key_F));
                processEventsUntil([&] { return findBar() && findBar()->isBarVisible(); }, 5000);
                // A text other than the one chosen in the grid, so that the bar is open with
                // something in it. The row that types into the field has to clear it first.
                findBar()->searchField()->setText(QStringLiteral("Oslo"));
            }
            // The cell is read once the grid holds the frame's rows again
            // (an earlier row may have made it compute).
            processEventsUntil([&] { return grid() && grid()->objectValue(1, 2).toString() == u"Lima"; }, 10000);
            // Column 1 and row 2, both counted from zero, cross at one cell: the second column is
            // "city" and the record with the id 2 is in "Lima". The wait above asks for the same
            // cell, so the three places have to agree.
            grid()->selectColumns(IndexSet{1});
            grid()->selectRows(IndexSet{2});
            grid()->setFocus(Qt::OtherFocusReason);
            settle();
        };
    };
    // The search starts at the cache folder inside the test's home and goes through the folders
    // below it, so the checks do not depend on where exactly a checkpoint is put.
    const QDir checkpoints(home.filePath(QStringLiteral("XDG_CACHE_HOME")));
    const auto checkpointFiles = [checkpoints] {
        int files = 0;
        for (QDirIterator each(checkpoints.path(), {QStringLiteral("*.parquet")}, QDir::Files, QDirIterator::Subdirectories); each.hasNext();
             each.next())
            ++files;
        return files;
    };
    int filesBefore = 0;

    std::vector<KeyRow> rows{
        {QStringLiteral("Frame › Create Checkpoint writes the frame's checkpoint"),
            QStringLiteral("Orders' tab, Orders chosen, no checkpoint kept (the computation's own cleared)"),
            [&] {
                ordersGrid();
                // The checkpoints the frames' computations wrote by themselves
                // go (a reader without one reads the source again).
                for (QDirIterator each(checkpoints.path(), {QStringLiteral("*.parquet")}, QDir::Files, QDirIterator::Subdirectories);
                     each.hasNext();)
                    QFile::remove(each.next());
                // Counted after the clearing, so the check compares with what is really left and
                // needs one file more. Files that could not be removed are in the count and do no
                // harm.
                filesBefore = checkpointFiles();
            },
            {}, {QStringLiteral("Frame"), QStringLiteral("Create Checkpoint")}, {},
            [&]() -> QString { return checkpointFiles() > filesBefore ? QString() : QStringLiteral("no checkpoint written (%1 files before, %2 now in %3)").arg(filesBefore).arg(checkpointFiles()).arg(checkpoints.path()); }, ordersGrid, 30000},
        {QStringLiteral("Edit › Find › Use Selection for Find takes the chosen cell's text"), QStringLiteral("\"Lima\" chosen in the grid"),
            limaChosen(false), {}, {QStringLiteral("Edit"), QStringLiteral("Find"), QStringLiteral("Use Selection for Find")}, {},
            [&]() -> QString {
                TableGridFindBar* shown = findBar();
                return shown && shown->isBarVisible() && shown->searchField()->text() == u"Lima"
                    ? QString()
                    : QStringLiteral("the find bar looks for \"%1\"").arg(shown ? shown->searchField()->text() : QString());
            },
            ordersGrid},
        {QStringLiteral("Edit › Find › Hide Find Banner (Shift+F in the grid) hides the find bar"), QStringLiteral("the find bar open, the grid with the keyboard"),
            limaChosen(true), QKeySequence(Qt::SHIFT | Qt::Key_F), {QStringLiteral("Edit"), QStringLiteral("Find"), QStringLiteral("Hide Find Banner")}, {},
            [&]() -> QString {
                // No bar at all passes as hidden. The keyboard has to be in the grid in either
                // case, since the key was pressed there.
                TableGridFindBar* shown = findBar();
                if (shown && shown->isBarVisible())
                    return QStringLiteral("the find bar stays");
                return keyboard() == grid() ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            ordersGrid},
        {QStringLiteral("Shift+F in the find field types an F"), QStringLiteral("the find bar open, its field with the keyboard"),
            [&] {
                limaChosen(true)();
                // limaChosen(true) leaves "Oslo" in the field. Without clearing it the text would
                // read "OsloF" or similar, and the check wants exactly "F".
                findBar()->searchField()->clear();
                findBar()->searchField()->setFocus(Qt::OtherFocusReason);
                settle();
            },
            {}, {}, [] { keyOnDisplay(QStringLiteral("shift+f")); },
            [&]() -> QString {
                TableGridFindBar* shown = findBar();
                if (!shown || !shown->isBarVisible())
                    return QStringLiteral("the find bar went");
                // Both halves matter: in the grid Shift+F hides the bar, so here the bar must stay
                // and the letter must arrive in the field.
                return shown->searchField()->text() == u"F" ? QString() : QStringLiteral("\"%1\" typed").arg(shown->searchField()->text());
            },
            ordersGrid},
    };
    // The entries are read from rowLimitEntries with the current locale and not written out, so
    // the titles looked for in the menu are those it gives for this language.
    for (const RowLimitEntry& entry : rowLimitEntries(0, QLocale().name().toStdString())) {
        // Copied out of the entry because the lambdas outlive the loop and capture it by value;
        // the title is copied into the check for the same reason.
        const int64_t limit = entry.limit;
        rows.push_back({QStringLiteral("Frame › Record Limit › %1").arg(entry.title), QStringLiteral("Orders' tab at another limit"),
            [&, limit] {
                ordersGrid();
                // The start has to differ from the limit being chosen, or the row would pass
                // without the menu doing anything: the entry for 50000 starts at 10000, the others
                // start at 50000.
                orders->recordLimit = limit == 50000 ? 10000 : 50000;
            },
            {}, {QStringLiteral("Frame"), QStringLiteral("Record Limit"), entry.title}, {},
            [this, limit, title = entry.title]() -> QString {
                if (orders->recordLimit != limit)
                    return QStringLiteral("the limit is %1").arg(orders->recordLimit);
                // The entry is looked up after the choice, as the menu shows it on opening, so the
                // tick belongs to the new limit and not to the one before.
                QAction* shown = menuEntry({QStringLiteral("Frame"), QStringLiteral("Record Limit"), title});
                return shown && shown->isCheckable() && shown->isChecked() ? QString() : QStringLiteral("the entry is not ticked");
            },
            [this, ordersGrid] {
                // Back to 50000, so that a limit of one row does not decide how many records the
                // next one reads.
                orders->recordLimit = 50000;
                ordersGrid();
            }});
    }
    EXPECT_EQ(lines(runKeyTable(rows, bar)), "");
    screenshot("6-frame-entries");
}

} // namespace
} // namespace vorn
