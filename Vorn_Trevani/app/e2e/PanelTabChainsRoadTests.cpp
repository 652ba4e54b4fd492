// The Tab chains of the project window's panes, panels and the windows they
// open, through the composed application on a virtual display (xvfb-run,
// QT_QPA_PLATFORM=xcb; its own main registers the chart page's schemes, as
// the application's does): each opened as a person at the keyboard opens
// it, its Tab chain walked from where the keyboard lands (each stop drawn
// focused, every control reached, Shift+Tab the reverse; in a text where
// Tab is typed, Ctrl+Tab and Ctrl+Shift+Tab), then closed. See
// KeyboardSweep.h for how a walk is read.

#include "ChartRoadFixture.h"
#include "ChartRoadMain.h"
#include "KeyboardSweep.h"
#include "RoadFixture.h"
#include "WindowSystemInput.h"

#include "VornTrevani/ChangeHistoryViews/ChangeHistoryBars.h"
#include "VornTrevani/ChartExportViews/ChartExportOptionsPanel.h"
#include "VornTrevani/ChartExportViews/ChartExportSheet.h"
#include "VornTrevani/ChartExportViews/ChartExportStage.h"
#include "VornTrevani/ChartExportViews/ChartExportThumbnailView.h"
#include "VornTrevani/ChartInspectorViews/SegmentedControl.h"
#include "VornTrevani/ControlsViews/Popover.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryBottomPanel.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryView.h"
#include "VornTrevani/ChangeHistoryViews/GraphCanvasView.h"
#include "VornTrevani/DistributionsViews/ColumnDistributionWindow.h"
#include "VornTrevani/DistributionsViews/DataFrameDistributions.h"
#include "VornTrevani/DistributionsViews/DistributionColumnItem.h"
#include "VornTrevani/Distributions/DistributionValueTableModel.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSelectionManager.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/FiltersViews/FilterPanelMainView.h"
#include "VornTrevani/FrameViewViews/DataFrameView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligencePanel.h"
#include "VornTrevani/IntelligenceViews/IntelligenceConsentSheet.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/ShellViews/SettingsPanes.h"
#include "VornTrevani/ShellViews/SettingsWindow.h"
#include "VornTrevani/StepDetailsViews/ChangeHistoryDetailView.h"
#include "VornTrevani/StepDetailsViews/RenameColumnDetailView.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Transforms/CustomColumnTransform.h>
#include <VornCore/Transforms/RenameColumnTransform.h>
#include <VornCore/Transforms/SortTransform.h>

#include <QCheckBox>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;
using namespace vorn::test::sweep;

// Upper limit in milliseconds for waits on loading, queries and drawing. Reactions to a key mostly
// get 10000 or less, so a key that does nothing is reported sooner.
constexpr int timeoutMs = 60000;

// The helpers build on one another. openProject fills `document`, `window` and `orders`, and the
// other helpers need it to have run. showOrders brings Orders' tab to a known view and set of
// steps; inTheGrid and inTheStrip add a selection and the keyboard; openHistory starts from
// inTheGrid, and stepDetail takes the page openHistory returned.
class PanelTabChains : public RoadFixture {
protected:
    PanelTabChains()
        : RoadFixture(QStringLiteral("panel-tab-chains"))
    {
    }

    // Writes the CSV and keeps its path in `ordersPath`, which openProject later launches with.
    // The column order matters: the chains choose grid columns by index, from 0 for id and 1 for
    // city to 6 for done.
    void setUpBeforeApplication() override
    {
        // A column of each kind a filter window has: numbers, texts, days,
        // times of day and truths.
        QString text = QStringLiteral("id,city,amount,qty,day,clock,done\n");
        // Cycled by i % 3, so each city gets 20 of the 60 rows. The merge-values chain needs at
        // least two different values here.
        const QStringList cities{QStringLiteral("Paris"), QStringLiteral("Oslo"), QStringLiteral("Lima")};
        // The remainders keep each field valid: days 01 to 28, hours 00 to 23, minutes 00 to 59,
        // padded to two digits. Row 5 reads 5,Lima,7.5,5,2024-01-06,05:35:00,false, since 5 % 3 is
        // 2, 5 * 1.5 is 7.5 and 5 * 7 % 60 is 35.
        for (int i = 0; i < 60; ++i)
            text += QStringLiteral("%1,%2,%3,%4,2024-01-%5,%6:%7:00,%8\n")
                        .arg(i)
                        .arg(cities[i % 3])
                        .arg(i * 1.5)
                        .arg(i % 7)
                        .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                        .arg(i % 24, 2, 10, QLatin1Char('0'))
                        .arg(i * 7 % 60, 2, 10, QLatin1Char('0'))
                        .arg(i % 3 == 0 ? QStringLiteral("true") : QStringLiteral("false"));
        ordersPath = writeTestFile(home, QStringLiteral("orders.csv"), text.toUtf8());
    }

    // The project of the orders in its window, the grid with the keyboard.
    void openProject()
    {
        // A failed ASSERT inside a called function leaves just that function. The wrapper makes
        // openProject stop as well, before it would use a document or window that was not set.
        ASSERT_NO_FATAL_FAILURE(launchAndOpen(ordersPath, document, window));
        // The assignment inside the condition is meant: each poll looks the frame up again, and
        // the one found stays in `orders` for the rest of the test.
        ASSERT_TRUE(processEventsUntil([&] { return (orders = frameNamed(*document, "Orders")) != nullptr; }, timeoutMs));
        ASSERT_TRUE(processEventsUntil([&] { return visibleChild<TableGrid>(window) != nullptr; }, timeoutMs));
        ASSERT_NO_FATAL_FAILURE(activate(window));
        // A shape alone is not enough, as the preview's rows may still be loading. showOrders
        // waits for the same pair after each change it makes.
        ASSERT_TRUE(processEventsUntil(
            [&] { return orders->state()->shape.has_value() && !orders->state()->isLoadingPreview; }, timeoutMs));
        drainEvents();
    }

    // Dereferences both the document and its tab manager, so it may be called only once
    // openProject has succeeded.
    DocumentTabBarManager& tabs() const { return *tabBarManager(*document); }
    // Null when the frame has no open tab. showOrders relies on that to tell when Orders' tab has
    // to be added again.
    DocumentTabBarItemPtr tabOf(const Uuid& id) const
    {
        for (const DocumentTabBarItemPtr& each : tabs().tabs())
            if (each->id() == id)
                return each;
        return nullptr;
    }
    // This and the two lookups below search the window anew at each call, because switching the
    // view or the tab changes which of them is visible. They give null while theirs is not shown,
    // so callers check before using it.
    TableGrid* grid() const { return visibleChild<TableGrid>(window); }
    DataFrameDistributions* strip() const { return visibleChild<DataFrameDistributions>(window); }
    ChangeHistoryView* history() const { return visibleChild<ChangeHistoryView>(window); }

    // The project window active again, as the window manager would make it
    // once a window over it closed (there is none on the virtual display).
    void backInTheWindow()
    {
        if (!window->isActiveWindow()) {
            // The outcome of the wait is dropped on purpose: a window that does not become active
            // within ten seconds does not end the test here, and the chain goes on.
            window->activateWindow();
            (void)QTest::qWaitForWindowActive(window, 10000);
        }
    }
    // Orders' tab shown as `view`, with `steps` (none: as they are).
    void showOrders(FrameView view, std::optional<std::vector<AnyTransform>> steps = std::vector<AnyTransform>{})
    {
        // An open menu takes the keyboard, so one left by an earlier chain would swallow the keys
        // meant for the window.
        closeMenus();
        // The default argument is an empty list, which strips every step, while nullopt leaves the
        // steps alone. The new flow keeps the id, name and source, so lookups by orders->id()
        // still hold, and nothing is replaced when the steps already match.
        if (steps && orders->flowDataFrame()->transforms() != *steps)
            orders->setFlowDataFrame(FlowDataFrame::make(orders->id(), orders->flowDataFrame()->name(), orders->flowDataFrame()->source(), *steps));
        if (!tabOf(orders->id()))
            tabs().addTab(DocumentTabBarItem::frame(*orders));
        // Looked up again instead of kept from the test above, since the tab may have been added
        // just now.
        tabs().setSelectedTab(tabOf(orders->id()));
        if (orders->view != view) {
            // The view is written on the frame itself. The update that follows has an empty
            // lambda, so it changes no state and serves to pass FrameChange::view on to the
            // controller.
            orders->view = view;
            if (FrameController* controller = orders->controller())
                controller->update(FrameChange::view, [](FrameState&) {});
        }
        backInTheWindow();
        // Replaced steps can start a new preview, and keys pressed before it is there would meet a
        // grid that is still changing. A timeout is not reported here.
        processEventsUntil([&] { return orders->state()->shape.has_value() && !orders->state()->isLoadingPreview; }, timeoutMs);
        settle(6);
    }
    // Orders' rows, the grid with the keyboard and `column` chosen.
    void inTheGrid(int column = 1)
    {
        // nullopt matters here: openHistory calls this after historyStep has put its three steps
        // on Orders, and the default argument would strip them before the history opens.
        showOrders(FrameView::preview, std::nullopt);
        processEventsUntil([&] { return grid() && grid()->isVisible(); }, 10000);
        if (!grid())
            return;
        grid()->setFocus(Qt::OtherFocusReason);
        // Rows are cleared first so that the column is the whole selection, whatever an earlier
        // chain left chosen. The column chosen is the one Alt+Down later opens the filter for.
        grid()->selectRows(IndexSet{});
        grid()->selectColumns(IndexSet{column});
        settle();
    }
    // Orders' distributions, the strip with the keyboard and `column` chosen.
    void inTheStrip(const std::string& column)
    {
        // The default argument removes any steps, so the column is still called "city" and not
        // "town", as it would be after the history chains' rename.
        showOrders(FrameView::distributions);
        // The strip is ready once it has one card for each column of the schema, seven for this
        // file. Before that, strip()->item(name) might not find the card wanted.
        processEventsUntil([&] { return strip() && strip()->items().size() == orders->state()->schema->columns.size(); }, timeoutMs);
        if (!strip())
            return;
        // The column is chosen through the document's selection manager, not by a click, so no
        // card has to be scrolled into view first.
        document->updateSelectionManager([&](DocumentSelectionManager& manager) { manager.selectColumns(orders->id(), {column}); });
        // The cards' chart pages take the window's activation as they come.
        settle(10);
        backInTheWindow();
        // The focus goes on the scroll area and not on a card, which gives the distribution chain
        // a fixed place to start tabbing from.
        strip()->scrollArea()->setFocus(Qt::OtherFocusReason);
        settle();
    }
    // Frame › Show Change History by Alt and the letters, on Orders with
    // `steps`; the page's graph with the keyboard.
    ChangeHistoryView* openHistory()
    {
        inTheGrid();
        // chooseFromMenuBar answers with an empty string when the entry was chosen; other text
        // means that it was not, and there is no page to wait for.
        if (!chooseFromMenuBar(*window->menuBar(), {QStringLiteral("Frame"), QStringLiteral("Show Change History")}).isEmpty())
            return nullptr;
        ChangeHistoryView* page = nullptr;
        // The page, its nodes and the focus can arrive at different moments. All three are needed,
        // because stepDetail sends arrow keys that work only while the canvas has the keyboard.
        processEventsUntil([&] { return (page = history()) && !page->editor().graph().nodes().empty() && keyboard() == page->canvas(); },
            timeoutMs);
        return page;
    }
    // In the change history with the keyboard on the graph: Left (or Right)
    // until Orders' step `index` is chosen (none: its source, the first),
    // its detail shown below.
    QWidget* stepDetail(ChangeHistoryView& page, std::optional<size_t> index)
    {
        // A step is recognised by its title, so the titles in one history must differ from one
        // another and from the frame's name, which stands for the source. An index past the last
        // step throws from at().
        const std::string wanted = index ? orders->flowDataFrame()->transforms().at(*index).title() : orders->name();
        const auto chosen = [&] { return page.canvas()->selectedNode() && page.canvas()->selectedNode()->title == wanted; };
        // Up to six presses to the left, then up to six to the right, so the step is found
        // whichever node was chosen at first. The longest history here is a source and three
        // steps. `chosen` is tested before each press, so a step already chosen costs no key.
        for (const Qt::Key arrow : {Qt::Key_Left, Qt::Key_Right})
            for (int step = 0; step < 6 && !chosen(); ++step) {
                pressKeys(QKeySequence(arrow));
                settle(2);
            }
        if (!chosen())
            return nullptr;
        // The choice and its detail do not come together: the panel below is filled after the node
        // is selected, so its visibility is waited for separately.
        processEventsUntil([&] { return page.bottomPanel()->detailView() && page.bottomPanel()->detailView()->isVisible(); }, timeoutMs);
        settle(6);
        // Returns the whole bottom panel, not the detail view, so the walk must also reach the
        // controls around the detail, and the pointer still serves when the detail is exchanged
        // for an editor.
        return page.bottomPanel()->detailView() ? page.bottomPanel() : nullptr;
    }
    // Closes every tab but Orders'.
    void onlyOrders()
    {
        for (const DocumentTabBarItemPtr& each : tabs().tabs())
            if (each->id() != orders->id())
                tabs().closeTab(each);
        settle(4);
    }
    QString ordersPath;
    Document* document = nullptr;
    // Becomes null by itself once the window is destroyed, unlike the plain `document` pointer
    // above.
    QPointer<QMainWindow> window;
    // Shared ownership keeps the frame alive for the test even while its tab is closed.
    std::shared_ptr<DataFrame> orders;
};

// The first shown top-level widget of that class, or the shown one holding one.
template <class Widget>
Widget* shownAnywhere()
{
    // A window that is itself a Widget wins over one that holds a Widget. findChild yields one
    // child, so if that one is hidden the search moves on to the next window and does not try its
    // siblings.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (auto* itself = qobject_cast<Widget*>(top))
            return itself;
        if (auto* inside = top->findChild<Widget*>(); inside && inside->isVisible())
            return inside;
    }
    return nullptr;
}

// Each pane, panel and window the project window opens, opened by its keys:
// its Tab chain from where the keyboard lands, then Escape (or its key)
// closing it.
TEST_F(PanelTabChains, EveryPaneAndPanelsTabChainShowsEveryStop)
{
    // Only opening the project is fatal. After that each problem is added to a list, so one pane
    // that does not open leaves the others to be walked in the same run.
    ASSERT_NO_FATAL_FAILURE(openProject());
    // The order is fixed twice over: the sort uses "town", which exists only after the rename, and
    // the history chains ask for these steps by index, 0 for the rename, 1 for the sort and 2 for
    // the computed column.
    const std::vector<AnyTransform> renamedAndSorted{AnyTransform(RenameColumnTransform("city", "town")),
        AnyTransform(SortTransform({FrameSortDescriptor("town", SortOrder::forward)})),
        AnyTransform(CustomColumnTransform("\"amount\" * 2", "double_amount", CastableType::Double(), {"amount"}))};
    // The loop at the end calls the parts in the order open, rules, then, close. `then` comes last
    // and has a default, so that most chains can leave it out of their braces.
    struct Chain {
        QString name;
        // Opens it as a person does; the widget whose controls the walk
        // must reach (none: it did not open, `why` says what showed).
        std::function<QWidget*(QString& why)> open;
        // What the walk is told of the controls it finds.
        std::function<TabChainRules(QWidget* root)> rules;
        // Runs even when `open` gave nothing, so it has to cope with a half-opened pane and must
        // leave Orders fit for the next chain.
        std::function<void()> close;
        // What a stop the walk passed then does (empty: as it should).
        std::function<QString(QWidget* root)> then = {};
    };
    // A grid moves its selection with Tab (the walk goes on from its other
    // side); a text box's clear button is the field's Ctrl+A and Delete;
    // in a code editor Tab indents and Ctrl+Tab leaves.
    const auto rulesIn = [](QWidget* root) {
        // Built just before each walk, not once, because it looks at which widgets are visible and
        // where the keyboard is at that moment.
        TabChainRules rules;
        // Searches the whole window and not just `root`, since Tab can lead out of the pane into a
        // grid elsewhere in the same window.
        for (TableGrid* grid : root->window()->findChildren<TableGrid*>())
            if (grid->isVisible())
                rules.keepTab << grid;
        for (QWidget* clear : root->findChildren<QWidget*>(QStringLiteral("AccessoryBarTextInputClear")))
            rules.reachedOtherwise << clear;
        // Applies only if the editor has the keyboard when the rules are made, so a chain that
        // walks from an editor must leave the focus there when it opens.
        if (auto* editor = qobject_cast<QPlainTextEdit*>(keyboard()); editor && root->isAncestorOf(editor))
            rules.leftWithControl << editor;
        return rules;
    };
    const auto escape = [this] {
        pressKeys(QKeySequence(Qt::Key_Escape));
        settle(6);
        backInTheWindow();
    };
    // Makes the `open` function for one column. The inner lambda copies `column`, as it is called
    // long after this call has returned.
    const auto opensFilterOf = [this](int column) {
        return [this, column](QString& why) -> QWidget* {
            inTheGrid(column);
            // The shortcut is a toggle: pressed while the filter buttons are already shown, it
            // would hide them.
            if (!orders->showFilters)
                pressKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
            if (!processEventsUntil([&] { return orders->showFilters; }, 10000)) {
                why = QStringLiteral("Ctrl+Shift+F shows no filter buttons");
                return nullptr;
            }
            settle(4);
            pressKeys(QKeySequence(Qt::ALT | Qt::Key_Down));
            FilterPanelMainView* panel = nullptr;
            if (!processEventsUntil(
                    [&] {
                        // The window can be up before its values are. Walking it then would miss
                        // the controls that come with them, so the view, the values and the
                        // keyboard are all waited for. `panel` is assigned first, which the later
                        // conditions depend on.
                        return (panel = shownAnywhere<FilterPanelMainView>()) && panel->currentFilterView() && !panel->isWaitingForValues()
                            && keyboard() && panel->window()->isAncestorOf(keyboard());
                    },
                    timeoutMs)) {
                why = QStringLiteral("Alt+Down opened no filter window with the keyboard (%1 has it)").arg(named(keyboard()));
                return nullptr;
            }
            return panel->window();
        };
    };
    // Each other mode of the filter window, chosen with Down on the mode
    // picker, walked in turn.
    const auto everyOtherMode = [rulesIn](QWidget* root) -> QString {
        // The chain's main walk has already covered the mode the window opened in, so this one
        // starts at index 1: with three modes it presses Down twice and walks twice. A hidden mode
        // picker means no rounds at all.
        auto* panel = root->findChild<FilterPanelMainView*>();
        QStringList faults;
        for (int index = 1; panel && panel->modePopup()->isVisible() && index < panel->modePopup()->count(); ++index) {
            panel->modePopup()->setFocus(Qt::TabFocusReason);
            settle();
            // Noted before the key, because the wait below tells a new mode by its tag being
            // different from this one.
            const int before = panel->currentModeTag();
            pressKeys(QKeySequence(Qt::Key_Down));
            if (!processEventsUntil([&] { return panel->currentModeTag() != before && panel->currentFilterView() && !panel->isWaitingForValues(); }, 10000)) {
                faults << QStringLiteral("Down on the mode picker chooses no mode after %1").arg(panel->modePopup()->currentText());
                // The next round would press Down from the same mode and fail in the same way, so
                // one fault is enough.
                break;
            }
            settle(6);
            const QString mode = panel->modePopup()->currentText();
            // The rules are made afresh for each mode, since a new mode brings its own fields and
            // clear buttons.
            for (const QString& fault : tabChainFaults(root->window(), rulesIn(root), root))
                faults << QStringLiteral("%1: %2").arg(mode, fault);
        }
        // The next opening starts in the first mode again.
        if (panel && panel->modePopup()->isVisible()) {
            // The walk can end on another control, so the picker gets the focus back before Home
            // is pressed; otherwise the key would go to that control.
            panel->modePopup()->setFocus(Qt::TabFocusReason);
            pressKeys(QKeySequence(Qt::Key_Home));
            settle(4);
        }
        return faults.join(QStringLiteral("; "));
    };
    // Escape closes the filter window first, then the toggle hides the buttons, so the next filter
    // chain starts from the same state. The guard keeps the toggle from showing them again.
    const auto closeFilter = [this, escape] {
        escape();
        if (orders->showFilters)
            pressKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
        processEventsUntil([&] { return !orders->showFilters; }, 10000);
    };
    // Returns the `open` function for one history step; nullopt stands for the source. Steps and
    // index are copied into it because it outlives this call.
    const auto historyStep = [this, renamedAndSorted](std::optional<size_t> step) {
        return [this, renamedAndSorted, step](QString& why) -> QWidget* {
            // The steps are put back each time, as closeHistory takes them off after every history
            // chain.
            showOrders(FrameView::preview, renamedAndSorted);
            ChangeHistoryView* page = openHistory();
            if (!page) {
                why = QStringLiteral("Frame › Show Change History gave no graph with the keyboard (%1 has it)").arg(named(keyboard()));
                return nullptr;
            }
            QWidget* shown = stepDetail(*page, step);
            // The source has no index, so the message shows it as -1.
            if (!shown)
                why = QStringLiteral("the arrows choose no step %1 with its detail").arg(step ? int(*step) : -1);
            return shown;
        };
    };
    const auto closeHistory = [this] {
        // Closes the other tabs first, then showOrders with its default argument drops the three
        // steps, so later chains find "city" under its own name again.
        onlyOrders();
        showOrders(FrameView::preview);
    };

    // The braces fill Chain by position: name, open, rules, close and, where given, then. The
    // chains share one project and run in this order, each relying on the one before to have
    // cleaned up.
    const std::vector<Chain> chains{
        {QStringLiteral("the assistant panel (Ctrl+Shift+K)"),
            [this](QString& why) -> QWidget* {
                inTheGrid();
                pressKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
                // The helper returns an empty string when the panel is shown with the keyboard,
                // and otherwise a description of what showed, which serves as the reason.
                if (!processEventsUntil([] { return showsWithTheKeyboard(QStringLiteral("IntelligencePanel")).isEmpty(); }, timeoutMs)) {
                    why = showsWithTheKeyboard(QStringLiteral("IntelligencePanel"));
                    return nullptr;
                }
                return shownNamed(QStringLiteral("IntelligencePanel"))->window();
            },
            rulesIn, escape},
        {QStringLiteral("the filter window of a number column (Ctrl+Shift+F, Alt+Down on \"amount\"), each mode"), opensFilterOf(2), rulesIn,
            closeFilter, everyOtherMode},
        {QStringLiteral("the filter window of a text column (Ctrl+Shift+F, Alt+Down on \"city\"), each mode"), opensFilterOf(1), rulesIn,
            closeFilter, everyOtherMode},
        {QStringLiteral("the filter window of a date column (Ctrl+Shift+F, Alt+Down on \"day\"), each mode"), opensFilterOf(4), rulesIn,
            closeFilter, everyOtherMode},
        {QStringLiteral("the filter window of a time column (Ctrl+Shift+F, Alt+Down on \"clock\"), each mode"), opensFilterOf(5), rulesIn,
            closeFilter, everyOtherMode},
        {QStringLiteral("the filter window of a true-or-false column (Ctrl+Shift+F, Alt+Down on \"done\"), each mode"), opensFilterOf(6),
            rulesIn, closeFilter, everyOtherMode},
        {QStringLiteral("the SQL editor pane (Ctrl+E), a query run (Ctrl+Return)"),
            [this](QString& why) -> QWidget* {
                inTheGrid();
                pressKeys(QKeySequence(Qt::CTRL | Qt::Key_E));
                auto* editor = qobject_cast<QPlainTextEdit*>(keyboard());
                // The editor is looked up again on each poll, because the focus may arrive some
                // time after the key.
                if (!processEventsUntil([&] { return (editor = qobject_cast<QPlainTextEdit*>(keyboard())) && editor->isVisible(); }, 10000)) {
                    why = QStringLiteral("Ctrl+E: %1 has the keyboard").arg(named(keyboard()));
                    return nullptr;
                }
                // The frame is named by its id in the query. With qty being i % 7, the condition
                // keeps the values 3 to 6, which is 33 of the 60 rows, so the results are not
                // empty.
                type(editor, QStringLiteral("SELECT id, qty FROM frame_reference('%1') WHERE qty > 2").arg(QString::fromStdString(orders->id().toString())));
                pressKeys(QKeySequence(Qt::Key_Escape)); // a completion list left open
                pressKeys(QKeySequence(Qt::CTRL | Qt::Key_Return));
                // Both parts are needed: the preview must have become the query's, and its rows
                // must have finished loading.
                if (!processEventsUntil([&] { return orders->state()->previewType == PreviewType::Query && !orders->state()->isLoadingPreview; }, timeoutMs)) {
                    why = QStringLiteral("Ctrl+Return ran no query");
                    return nullptr;
                }
                settle(20);
                // Running the query may move the focus. Putting it back in the editor makes the
                // walk start there and lets rulesIn see the editor, so that Ctrl+Tab is used to
                // leave it.
                editor->setFocus(Qt::TabFocusReason);
                settle(4);
                return visibleChild<DataFrameView>(window);
            },
            rulesIn,
            [this] {
                pressKeys(QKeySequence(Qt::CTRL | Qt::Key_K)); // the results cleared
                // The pane is closed only once the preview is the frame's own again, so the next
                // chain does not begin on the query's results.
                processEventsUntil([&] { return orders->state()->previewType == PreviewType::DataFrame; }, timeoutMs);
                pressKeys(QKeySequence(Qt::CTRL | Qt::Key_E));
                settle(6);
                showOrders(FrameView::preview);
            }},
        {QStringLiteral("the insert-column pane (Ctrl+I)"),
            [this](QString& why) -> QWidget* {
                inTheGrid();
                pressKeys(QKeySequence(Qt::CTRL | Qt::Key_I));
                // The state shows that a column is being inserted, the cast that a text editor has
                // the keyboard. Either alone could hold before the formula can be typed.
                if (!processEventsUntil([&] { return orders->state()->customColumnIndex && qobject_cast<QPlainTextEdit*>(keyboard()); }, 10000)) {
                    why = QStringLiteral("Ctrl+I: %1 has the keyboard").arg(named(keyboard()));
                    return nullptr;
                }
                type(keyboard(), QStringLiteral("qty + 1"));
                settle(10);
                return visibleChild<DataFrameView>(window);
            },
            rulesIn,
            [this, escape] {
                escape();
                // Escape takes effect with a delay, and showOrders does not end an insertion
                // itself, so the state is watched until it is clear.
                processEventsUntil([&] { return !orders->state()->customColumnIndex; }, 10000);
                showOrders(FrameView::preview);
            }},
        {QStringLiteral("the change history's rename editor (Shift+F10 › Edit on the rename)"),
            [this, historyStep](QString& why) -> QWidget* {
                // Makes the opening function and calls it at once; on failure it has already
                // filled `why`.
                QWidget* panel = historyStep(0)(why);
                if (!panel)
                    return nullptr;
                pressKeys(QKeySequence(Qt::SHIFT | Qt::Key_F10));
                QMenu* menu = openedPopup(5000);
                QAction* edit = nullptr;
                // With no popup the list is empty, `edit` stays null, and the check below reports
                // it as a missing entry.
                for (QAction* each : menu ? menu->actions() : QList<QAction*>{})
                    if (withoutAcceleratorLetter(each->text()) == u"Edit")
                        edit = each;
                if (!edit || !edit->isEnabled()) {
                    closeMenus();
                    why = QStringLiteral("Shift+F10 offers no Edit");
                    return nullptr;
                }
                // Qt's codes for letter keys are the capital letters' own, so the accelerator is
                // made upper case first: "e" becomes "E", which is Qt::Key_E.
                press(menu, Qt::Key(acceleratorLetter(edit->text()).toUpper().unicode()));
                ChangeHistoryView* page = history();
                RenameColumnDetailView* rename = nullptr;
                if (!processEventsUntil(
                        [&] {
                            // The cast gives null while the read-only detail is still in place, so
                            // the wait ends only when the rename editor has replaced it and its
                            // name field has the keyboard.
                            return page && (rename = qobject_cast<RenameColumnDetailView*>(page->bottomPanel()->detailView()))
                                && keyboard() == rename->newNameField();
                        },
                        10000)) {
                    why = QStringLiteral("Edit: %1 has the keyboard").arg(named(keyboard()));
                    return nullptr;
                }
                // Whether the letter is added to the name or replaces it, the field no longer
                // holds "town", so the editor is walked with a change pending.
                type(keyboard(), QStringLiteral("s"));
                settle(6);
                return panel;
            },
            rulesIn, closeHistory},
        {QStringLiteral("the change history's source detail (the arrows to the source)"), historyStep(std::nullopt), rulesIn, closeHistory},
        {QStringLiteral("the change history's sort detail (the arrows to the sort)"), historyStep(1), rulesIn, closeHistory},
        {QStringLiteral("the change history's computed-column detail (the arrows to it)"), historyStep(2), rulesIn, closeHistory},
        {QStringLiteral("the merge-values sheet (two values chosen, Return)"),
            [this](QString& why) -> QWidget* {
                inTheStrip("city");
                DistributionColumnItem* card = strip() ? strip()->item("city") : nullptr;
                // Rows 0 and 1 are selected next, so at least two must have loaded; city has three
                // values.
                if (!card || !processEventsUntil([&] { return card->valueTable()->model() && card->valueTable()->model()->rowCount() >= 2; }, timeoutMs)) {
                    why = QStringLiteral("no values of city");
                    return nullptr;
                }
                document->updateSelectionManager(
                    [&](DocumentSelectionManager& manager) { manager.selectDistributionValues(orders->id(), "city", IndexSet{0, 1}); });
                // Return has to be pressed on the value table for it to act on the two chosen
                // values, and selecting them through the manager does not move the focus.
                card->valueTable()->setFocus(Qt::OtherFocusReason);
                settle();
                // Noted before the press, since by the time a failure is described the keyboard
                // may be elsewhere.
                const QString pressedOn = named(keyboard());
                pressKeys(QKeySequence(Qt::Key_Return));
                if (!processEventsUntil([] { return showsWithTheKeyboard(QStringLiteral("MergeValuesSheet")).isEmpty(); }, 10000)) {
                    why = QStringLiteral("%1 (Return pressed on %2)").arg(showsWithTheKeyboard(QStringLiteral("MergeValuesSheet")), pressedOn);
                    return nullptr;
                }
                settle(6);
                return shownNamed(QStringLiteral("MergeValuesSheet"));
            },
            rulesIn,
            [this] {
                escapeFrom(QStringLiteral("MergeValuesSheet"));
                showOrders(FrameView::preview);
            }},
        {QStringLiteral("the column's distribution window (Tab to the card's chart, Space, Tab to Open in Window, Space)"),
            [this](QString& why) -> QWidget* {
                inTheStrip("amount");
                DistributionColumnItem* card = strip() ? strip()->item("amount") : nullptr;
                auto* expand = card ? card->findChild<QAbstractButton*>(QStringLiteral("DistributionChartExpandButton")) : nullptr;
                if (!expand) {
                    why = QStringLiteral("the card of amount has no chart to expand");
                    return nullptr;
                }
                // Presses Tab at most 40 times and stops as soon as the wanted widget has the
                // keyboard, without a press if it has it already. The limit ends the search when
                // the widget is not in the chain.
                const auto tabTo = [](QWidget* wanted) {
                    for (int step = 0; step < 40 && keyboard() != wanted; ++step) {
                        pressKeys(QKeySequence(Qt::Key_Tab));
                        settle(2);
                    }
                    return keyboard() == wanted;
                };
                if (!tabTo(expand)) {
                    why = QStringLiteral("Tab never reaches the chart of amount (%1 has the keyboard)").arg(named(keyboard()));
                    return nullptr;
                }
                pressKeys(QKeySequence(Qt::Key_Space));
                // The button counts only once it is both visible and enabled; until then Tab would
                // pass it by.
                if (!processEventsUntil([&] { return card->openInWindowButton()->isVisible() && card->openInWindowButton()->isEnabled(); }, timeoutMs)) {
                    why = QStringLiteral("Space on the chart gives no Open in Window");
                    return nullptr;
                }
                if (!tabTo(card->openInWindowButton())) {
                    why = QStringLiteral("Tab never reaches the card's Open in Window (%1 has the keyboard)").arg(named(keyboard()));
                    return nullptr;
                }
                pressKeys(QKeySequence(Qt::Key_Space));
                ColumnDistributionWindow* opened = nullptr;
                // Being visible is not enough: the walk's keys go to the active window, so the new
                // one must be active first.
                if (!processEventsUntil([&] { return (opened = shownAnywhere<ColumnDistributionWindow>()) && opened->isActiveWindow(); }, timeoutMs)) {
                    why = QStringLiteral("Space opened no active distribution window");
                    return nullptr;
                }
                // Waits for the window's values to have a reader, so that its table does not fill
                // in the middle of the walk.
                processEventsUntil([&] { return opened->item()->valueModel()->reader() != nullptr; }, timeoutMs);
                settle(10);
                return opened->window();
            },
            rulesIn,
            [this] {
                // Looked up again, as this also runs when the window did not open; then there is
                // nothing to close.
                if (ColumnDistributionWindow* opened = shownAnywhere<ColumnDistributionWindow>())
                    opened->window()->close();
                settle(4);
                showOrders(FrameView::preview);
            }},
        {QStringLiteral("the consent sheet (Ctrl+, End on the pane list, Tab to Enable intelligence features, Space)"),
            [this](QString& why) -> QWidget* {
                inTheGrid();
                pressKeys(QKeySequence(Qt::CTRL | Qt::Key_Comma));
                SettingsWindow* settings = nullptr;
                if (!processEventsUntil([&] { return (settings = shownAnywhere<SettingsWindow>()) != nullptr; }, timeoutMs)) {
                    why = QStringLiteral("Ctrl+, showed no settings window");
                    return nullptr;
                }
                // Active, as a window manager makes a window it shows.
                settings->activateWindow();
                (void)QTest::qWaitForWindowActive(settings, 10000);
                const auto inPaneList = [settings] { return keyboard() && settings->toolBar()->isAncestorOf(keyboard()); };
                // Tab goes round until the focus is somewhere inside the tool bar, as End would
                // mean something else in a text field or list of the pane.
                for (int step = 0; step < 30 && !inPaneList(); ++step) {
                    pressKeys(QKeySequence(Qt::Key_Tab));
                    settle(2);
                }
                pressKeys(QKeySequence(Qt::Key_End));
                // End chooses the last entry, so this expects Intelligence to be the last pane in
                // the list.
                if (!processEventsUntil([&] { return settings->currentPane() == SettingsWindow::Pane::intelligence; }, 10000)) {
                    why = QStringLiteral("End on the pane list (%1 has the keyboard) shows no Intelligence pane").arg(named(keyboard()));
                    return nullptr;
                }
                // The cast is unchecked and holds only while the pane under this key is an
                // IntelligenceSettingsPane.
                QWidget* enable = static_cast<IntelligenceSettingsPane*>(settings->pane(SettingsWindow::Pane::intelligence))->enableCheckbox();
                for (int step = 0; step < 30 && keyboard() != enable; ++step) {
                    pressKeys(QKeySequence(Qt::Key_Tab));
                    settle(2);
                }
                if (keyboard() != enable) {
                    why = QStringLiteral("Tab never reaches Enable intelligence features");
                    return nullptr;
                }
                pressKeys(QKeySequence(Qt::Key_Space));
                IntelligenceConsentSheet* sheet = nullptr;
                // presented() can be null or give a sheet not yet visible, so both are tested
                // before the keyboard is looked for inside it.
                if (!processEventsUntil(
                        [&] { return (sheet = IntelligenceActivationGate::presented()) && sheet->isVisible() && keyboard() && sheet->isAncestorOf(keyboard()); },
                        timeoutMs)) {
                    why = QStringLiteral("Space showed no consent sheet with the keyboard (%1 has it)").arg(named(keyboard()));
                    return nullptr;
                }
                settle(6);
                // This build offers no model to download: the keyboard starts on Enable.
                if (keyboard() != sheet->enableButton()) {
                    why = QStringLiteral("the sheet opens with the keyboard on %1, not on Enable").arg(named(keyboard()));
                    return nullptr;
                }
                return sheet;
            },
            rulesIn,
            [this] {
                // Escape is sent only while the sheet is up; without it the key would go to
                // whatever window is active. The sheet goes first, then the settings window it
                // came from.
                if (IntelligenceConsentSheet* sheet = IntelligenceActivationGate::presented(); sheet && sheet->isVisible())
                    pressKeys(QKeySequence(Qt::Key_Escape));
                settle(6);
                if (SettingsWindow* settings = shownAnywhere<SettingsWindow>())
                    settings->close();
                settle(4);
                backInTheWindow();
                showOrders(FrameView::preview);
            },
            // Space on Data & Privacy shows the policy; Escape closes it, the sheet stays.
            [](QWidget* root) -> QString {
                // `root` is what this chain's `open` returned, which is the sheet itself, so the
                // cast succeeds.
                auto* sheet = qobject_cast<IntelligenceConsentSheet*>(root);
                sheet->privacyButton()->setFocus(Qt::TabFocusReason);
                settle();
                pressKeys(QKeySequence(Qt::Key_Space));
                // The popover may have no window of its own until it is shown, hence the null test
                // before isVisible().
                const auto policyShown = [sheet] { return sheet->privacyPopover()->popoverWindow() && sheet->privacyPopover()->popoverWindow()->isVisible(); };
                if (!processEventsUntil(policyShown, 5000))
                    return QStringLiteral("Space on Data & Privacy shows no policy");
                pressKeys(QKeySequence(Qt::Key_Escape));
                if (!processEventsUntil([&] { return !policyShown(); }, 5000))
                    return QStringLiteral("Escape leaves the policy open");
                settle(4);
                // The policy lies over the sheet, and one Escape should close the upper of the two
                // only. The sheet is checked after events have settled, so a late closing is seen
                // as well.
                return sheet->isVisible() ? QString() : QStringLiteral("Escape on the policy closed the sheet");
            }},
    };

    QStringList faults;
    int shot = 0;
    for (const Chain& chain : chains) {
        QString why;
        QWidget* root = chain.open(why);
        if (!root) {
            faults << QStringLiteral("%1: %2").arg(chain.name, why.isEmpty() ? QStringLiteral("it did not open") : why);
            // Closing even after a failed opening keeps a half-open pane or changed steps from
            // spoiling the chains that follow.
            chain.close();
            continue;
        }
        // Taken before the walk, so the picture shows the pane as it opened. The number rises only
        // for chains that did open, so after a failure it no longer matches the place in the list.
        screenshot(root, qPrintable(QStringLiteral("%1-chain").arg(++shot)));
        // The walk goes through the whole window, while `root` marks the part whose controls must
        // be reached.
        for (const QString& fault : tabChainFaults(root->window(), chain.rules(root), root))
            faults << QStringLiteral("%1: %2").arg(chain.name, fault);
        // Runs after the walk because it changes what is shown, such as the filter's mode, and
        // before close, while `root` is still open.
        if (const QString fault = chain.then ? chain.then(root) : QString(); !fault.isEmpty())
            faults << QStringLiteral("%1: %2").arg(chain.name, fault);
        chain.close();
    }
    // Comparing the joined text with an empty one makes a failure print all the faults found, each
    // under its chain's name.
    EXPECT_EQ(lines(faults), "");
}

// Starts from the chart fixture because the sheet needs a chart tab that has been drawn; `window`
// and `page` come from there.
class ChartSheetTabChains : public ChartRoadFixture {
protected:
    ChartSheetTabChains()
        : ChartRoadFixture(QStringLiteral("chart-sheet-tab-chains"), 400)
    {
    }
};

// A chart tab's export sheet, opened by File › Export…'s key once the chart
// is drawn: its Tab chain from where the keyboard lands, then Escape.
TEST_F(ChartSheetTabChains, TheChartExportSheetsTabChain)
{
    // The three steps depend on each other: the data has to be open before a chart can be made of
    // it, and the chart made before it can be drawn.
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("sales.csv"), regionPriceCsv()));
    ASSERT_NO_FATAL_FAILURE(newChart(2));
    ASSERT_NO_FATAL_FAILURE(drawPriceByRegion());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, roadTimeoutMs));
    // The shortcut is pressed from the chart, so the chart view must have the keyboard first.
    page->chartView()->setFocus(Qt::OtherFocusReason);
    settle();
    pressKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    ChartExportSheet* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            // Searched for at each poll, as the sheet does not exist until the shortcut has
            // worked. Stage and thumbnail must both have their picture, so that the sheet does not
            // change while it is walked.
            sheet = window->findChild<ChartExportSheet*>();
            return sheet && sheet->isVisible() && sheet->stage()->hasRendered() && !sheet->optionsPanel()->thumbnailView()->image().isNull()
                && keyboard() && sheet->isAncestorOf(keyboard());
        },
        roadTimeoutMs))
        << "Ctrl+Shift+E gave no export sheet with its chart and the keyboard (" << named(keyboard()).toStdString() << " has it)";
    settle(10);
    shoot("1-export-sheet", sheet);
    // A segmented control is one stop, as a radio group: the arrows go
    // along its segments, both ways.
    TabChainRules rules;
    QStringList faults;
    // Checks each control with the arrows first and then tells the walk which of its segments Tab
    // may leave out, so a segment excused from Tab has been covered by the arrows.
    for (inspector::SegmentedControl* control : sheet->findChildren<inspector::SegmentedControl*>()) {
        control->segment(0)->setFocus(Qt::TabFocusReason);
        settle();
        // Right comes first because Left starts where Right ended. With three segments, two
        // presses lead from 0 to 2 and two more back to 0; with a single one nothing is pressed
        // and segment 0 is expected both times.
        for (const auto& [arrow, wanted] : {std::pair{Qt::Key_Right, control->count() - 1}, std::pair{Qt::Key_Left, 0}}) {
            for (int presses = 1; presses < control->count(); ++presses)
                pressKeys(QKeySequence(arrow));
            settle();
            if (keyboard() != control->segment(wanted))
                faults << QStringLiteral("the arrows do not reach %1 (%2 has the keyboard)").arg(named(control->segment(wanted)), named(keyboard()));
        }
        // Only segments whose focus policy excludes Tab are excused. Any other segment is still
        // expected in the Tab chain.
        for (int index = 0; index < control->count(); ++index)
            if (!(control->segment(index)->focusPolicy() & Qt::TabFocus))
                rules.reachedOtherwise << control->segment(index);
    }
    // The arrow checks moved the keyboard into the segments, so it is set on the stage to give the
    // walk a fixed start.
    sheet->stage()->setFocus(Qt::TabFocusReason);
    settle();
    faults << tabChainFaults(sheet->window(), rules, sheet);
    EXPECT_EQ(lines(faults), "");
    // Comes last because it closes the sheet; an empty answer means that Escape left nothing open.
    EXPECT_EQ(escapeLeavesOpen(sheet->window()), QString());
}

} // namespace
} // namespace vorn

int main(int argc, char** argv)
{
    // The result becomes the process's exit code, which is how a test runner learns of a failure.
    return vorn::test::runChartRoadTests(argc, argv);
}

