// An exploration chart's pointer interactions through its controller over
// real DuckDB (the page not loaded): the toolbar's switches and the keys,
// saved with the chart and handed to the chart view, the readout in the
// gutter for the page's events, and Zoom to Selection. And the gutter's
// layout of its pills beside the chart view.

#include "PipelineTestSupport.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Charts/ExplorationInteractionState.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/Exploration/ExplorationInteractionReadout.h"
#include "VornTrevani/ExplorationViews/ExplorationChartContainerView.h"
#include "VornTrevani/ExplorationViews/ExplorationChartLoading.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/ExplorationViews/ExplorationContentToolbar.h"
#include "VornTrevani/ExplorationViews/ExplorationInteractionGutterView.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfEditor.h"
#include "VornTrevani/Platform/BackgroundPool.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include "VornCharts/ChartViewCore.h"

#include <QAction>
#include <QKeyEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

#include <unicode/locid.h>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::chart;
using namespace vorn::test;

namespace {

// An upper limit in milliseconds for one wait on the frame or the chart. The waits end as soon as
// their condition holds, so a generous value costs time only when a test is about to fail.
constexpr int timeoutMs = 60000;
using I = ExplorationChartInteraction;
using O = ExplorationInteractionOrientation;

// Keeps the order of the chart's interactions, so comparing the result with an expected vector
// checks the order as well as the ids.
std::vector<std::string> interactionIds(const Chart& chart)
{
    std::vector<std::string> ids;
    for (const ChartInteraction& interaction : chart.interactions)
        ids.push_back(interaction.id());
    return ids;
}

// Returned straight from the constructor call, so the event is built in the caller's place and
// needs no copy. A caller can pass it as a temporary to the shortcut handler. The text is read as
// Latin-1.
QKeyEvent key(Qt::Key code, const char* text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return QKeyEvent(QEvent::KeyPress, code, modifiers, QString::fromLatin1(text));
}

// The texts stand in the gutter's own pill order, which the tests rely on: the primary text comes
// before the secondary one.
std::vector<QString> pillTexts(const ExplorationInteractionGutterView& gutter)
{
    std::vector<QString> out;
    for (const auto& pill : gutter.pills())
        out.push_back(pill.text);
    return out;
}

// The bounds go into the event as given, unsorted, so range(7, 3) stands for a selection dragged
// from right to left. The pixel bounds are fixed and independent of the values: they run from 100
// to 300, which puts the middle at 200, and the count of 2 is what the readout shows as rows.
RangeEvent range(double x0, double x1, InteractionPhase phase = InteractionPhase::commit)
{
    RangeEvent event;
    // The same id that the built chart lists once range selection is on; an event under another id
    // would not stand for this interaction.
    event.interactionId = "exploration-range-selection";
    event.phase = phase;
    event.x0 = x0;
    event.x1 = x1;
    event.count = 2;
    event.pixelMinX = 100;
    event.pixelMaxX = 300;
    event.pixelMaxY = 200;
    return event;
}

// Shares one document, chart view core and gutter between the interaction tests. The controller is
// given references to the document and the core, so both are declared before it and outlive it.
// openChart() has to succeed before a test uses the controller, the exploration chart or the
// enabled set, since these stay null until then.
class ExplorationInteractionsTest : public ::testing::Test {
protected:
    ExplorationInteractionsTest()
    {
        // ICU functions do nothing when handed a status that already holds a failure, so it must
        // start at zero. The fixed locale keeps texts such as "3K" from depending on the machine;
        // it is the default of the whole process.
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("en_US"), status);
        // The gutter beside a stand-in for the chart view, as the page lays them out.
        host.resize(600, 400);
        // The container is given a plain widget where the chart view would be. The gutter is kept
        // as a raw pointer as well, because the tests read its pills and geometry directly.
        host.setChartView(new QWidget);
        gutter = new ExplorationInteractionGutterView;
        host.setInteractionGutter(gutter);
    }
    ~ExplorationInteractionsTest() override
    {
        // The order matters: the controller goes first, so nothing is left to start new work for
        // it, then the frame's computation and the pool finish, and at last the events they posted
        // are delivered while the document still exists.
        controller.reset();
        // The frame is null when a test ended before openChart() made it.
        if (frame)
            (void)waitForComputation(*frame);
        backgroundPool().waitForDone(30000);
        drainEvents();
    }

    // A scatter chart of two numeric columns (its readout runs along x).
    void openChart()
    {
        // Three rows with sizes 1, 4 and 9. The hover test later names row index 1, the row (4,
        // 5), and the zoom test picks 3 to 7, which lies inside this span.
        frame = pipeline.addQueryFrame("SELECT * FROM (VALUES (1.0, 10.0), (4.0, 5.0), (9.0, 2.5)) t(size, price)", "sales");
        // The schema arrives through the event loop, and the chart's columns can be bound by name
        // only once it is known; the computation is then waited for separately.
        ASSERT_TRUE(processEventsUntil([&] { return frame->state()->schema != nullptr; }, timeoutMs));
        ASSERT_TRUE(waitForComputation(*frame));
        exploration = DataChart::make(pipeline.document.get(), "Sales Chart", frame->id());
        controller = std::make_unique<ExplorationContentController>(*pipeline.document, exploration, core);
        // Handed over before any column is bound, so the gutter already follows the controller
        // when the first chart is built.
        controller->setInteractionGutter(gutter);
        std::vector<bool> answers;
        // The answer comes back through the callback. The wait looks at the number of answers and
        // not at their value, so a refused column shows up at once in the comparison below and
        // does not run into the timeout.
        controller->shelves().bindColumn(ExplorationShelfKey::bottom, "size", std::nullopt, [&](bool c) { answers.push_back(c); });
        ASSERT_TRUE(processEventsUntil([&] { return answers.size() == 1; }, timeoutMs));
        // The second column is bound after the first has been answered, so the two edits cannot
        // overlap and the order of the answers is known.
        controller->shelves().bindColumn(ExplorationShelfKey::left, "price", std::nullopt, [&](bool c) { answers.push_back(c); });
        ASSERT_TRUE(processEventsUntil([&] { return answers.size() == 2; }, timeoutMs));
        ASSERT_EQ(answers, (std::vector<bool> {true, true}));
        // An accepted column is not yet a loaded chart: the live chart is asked for after the
        // loading has ended.
        ASSERT_TRUE(processEventsUntil([&] { return !controller->loading().isLoading(); }, timeoutMs));
        ASSERT_TRUE(controller->chartCommit().liveChart());
    }

    // Reads the chart as last handed to the chart view, not the stored one. The result is empty
    // both when no chart was built yet and when the built one carries no interactions.
    [[nodiscard]] std::vector<std::string> shownIds() const
    {
        return core.lastBuiltSpec() ? interactionIds(*core.lastBuiltSpec()) : std::vector<std::string> {};
    }
    // The saved side of the same matter: what is switched on in the chart's state, whether or not
    // the page shows it at the moment.
    [[nodiscard]] std::set<I> enabled() const { return exploration->interactionState().enabled; }

    PipelineDocument pipeline;
    charts::ChartViewCore core;
    ExplorationChartContainerView host;
    ExplorationInteractionGutterView* gutter = nullptr;
    std::shared_ptr<DataFrame> frame;
    std::shared_ptr<DataChart> exploration;
    std::unique_ptr<ExplorationContentController> controller;
};

} // namespace

// Follows one chart through switches, keys, editing mode, orientation and saving. After each step
// it compares three places that must agree: the enabled set in the chart's state, the ids in the
// built chart, and the edge and inset of the gutter.
TEST_F(ExplorationInteractionsTest, SwitchesAreSavedToldAndHandedToTheChartView)
{
    ASSERT_NO_FATAL_FAILURE(openChart());
    EXPECT_TRUE(shownIds().empty());
    EXPECT_EQ(controller->effectiveInteractionOrientation(), O::vertical) << "a point chart reads along x";
    EXPECT_EQ(controller->interactionGutterInset(), 0);

    // Opening the chart has edited the document. The count is cleared so that the edited flag seen
    // further down can come only from the switch.
    pipeline.document->updateChangeCount(Document::ChangeKind::cleared);
    // Both spies are connected after the chart is open, so the signals sent while it was being
    // built are not counted.
    QSignalSpy told(exploration.get(), &DataChart::chartChanged);
    QSignalSpy controls(controller.get(), &ExplorationContentController::interactionControlsChanged);
    controller->setInteraction(I::line, true);
    EXPECT_EQ(enabled(), std::set<I> {I::line});
    EXPECT_EQ(shownIds(), std::vector<std::string> {"exploration-line"});
    // The orientation decides the hover mode: vertical reads along x, and the horizontal
    // orientation set later gives y.
    EXPECT_EQ(core.lastBuiltSpec()->interactions[0].as<PointHoverInteraction>()->mode, PointHoverMode::x);
    EXPECT_FALSE(exploration->chartSpecJSON()->find("exploration-line") != std::string::npos)
        << "the stored chart keeps no interactions: they are the state's";
    EXPECT_TRUE(pipeline.document->isEdited());
    EXPECT_EQ(told.count(), 1);
    // The controls may be told more than once for a single switch, so just a lower bound is
    // checked, while the chart's own change signal must come exactly once.
    EXPECT_GE(controls.count(), 1);
    // With one interaction on, the strip takes 28 along the top. With none it takes 0, as seen
    // before the switch.
    EXPECT_EQ(controller->interactionGutterInset(), 28);
    EXPECT_EQ(gutter->gutterInset(), 28);
    EXPECT_EQ(gutter->edge(), ExplorationGutterEdge::top);

    // The keys toggle, a selection replacing the other selections; like the
    // toolbar they tell the chart's other views.
    struct Press {
        Qt::Key code;
        const char* text;
        std::set<I> after;
    };
    // Starting from line alone: B adds the box, R swaps the box for the range, the second R turns
    // the range off and leaves line, and P adds the value selection. Line is no selection, so it
    // stays through all four.
    for (const Press& press : std::vector<Press> {{Qt::Key_B, "b", {I::line, I::boxSelection}},
             {Qt::Key_R, "r", {I::line, I::rangeSelection}}, {Qt::Key_R, "r", {I::line}},
             {Qt::Key_P, "p", {I::line, I::valueSelection}}}) {
        EXPECT_TRUE(controller->handleInteractionShortcut(key(press.code, press.text))) << press.text;
        EXPECT_EQ(enabled(), press.after) << press.text;
    }
    // One signal from the switch and one from each of the four key presses.
    EXPECT_EQ(told.count(), 5);
    EXPECT_EQ(shownIds(), (std::vector<std::string> {"exploration-line", "exploration-value-selection"}));
    // The answer false tells the caller that the key was not used. A modifier makes L refuse, so a
    // shortcut such as Ctrl+L stays free for others, and K belongs to no interaction.
    EXPECT_FALSE(controller->handleInteractionShortcut(key(Qt::Key_L, "l", Qt::ControlModifier)));
    EXPECT_FALSE(controller->handleInteractionShortcut(key(Qt::Key_L, "l", Qt::AltModifier)));
    EXPECT_FALSE(controller->handleInteractionShortcut(key(Qt::Key_K, "k")));
    EXPECT_EQ(enabled(), (std::set<I> {I::line, I::valueSelection})) << "other keys go on";

    // Editing the elements: no interactions on the page, no gutter, no keys.
    controller->setEditingMode(true);
    EXPECT_TRUE(shownIds().empty());
    EXPECT_TRUE(gutter->isHidden());
    EXPECT_FALSE(controller->handleInteractionShortcut(key(Qt::Key_L, "l")));
    // Editing mode hides the interactions without touching the saved set. That is why leaving the
    // mode brings back the same two ids with no new switch.
    EXPECT_EQ(enabled(), (std::set<I> {I::line, I::valueSelection}));
    controller->setEditingMode(false);
    EXPECT_EQ(shownIds(), (std::vector<std::string> {"exploration-line", "exploration-value-selection"}));
    EXPECT_FALSE(gutter->isHidden());

    EXPECT_FALSE(core.legendsInRows()) << "a strip above leaves the legends beside the plot";
    // The one call has to move four things together: the strip's edge, its inset from 28 to 96,
    // the place of the legends, and the axis along which the hover reads.
    controller->setInteractionOrientation(O::horizontal);
    EXPECT_EQ(gutter->edge(), ExplorationGutterEdge::right);
    EXPECT_EQ(gutter->gutterInset(), 96);
    EXPECT_TRUE(core.legendsInRows()) << "the strip on the right: the legends lie under the plot";
    EXPECT_EQ(core.lastBuiltSpec()->interactions[0].as<PointHoverInteraction>()->mode, PointHoverMode::y);

    // Saved with the chart, nothing enabled shows nothing.
    const auto reopened = DataChart::fromJson(exploration->toJson());
    // The round trip through JSON compares the whole state, so losing the orientation would fail
    // here as much as losing an interaction.
    EXPECT_EQ(reopened->interactionState(), (ExplorationInteractionState {{I::line, I::valueSelection}, O::horizontal}));
    // Both are switched off one by one while the orientation stays horizontal. The strip must then
    // shrink to 0 because nothing is enabled, not because the edge changed.
    controller->setInteraction(I::line, false);
    controller->setInteraction(I::valueSelection, false);
    EXPECT_TRUE(shownIds().empty());
    EXPECT_EQ(gutter->gutterInset(), 0);
    EXPECT_FALSE(core.legendsInRows()) << "no strip, the legends beside the plot again";
}

// Feeds events into the chart view core as the page would send them and reads the outcome from the
// gutter. The committed range then goes the other way, through the context menu into the chart's
// axes and the undo stack.
TEST_F(ExplorationInteractionsTest, ThePagesEventsShowTheReadoutAndASelectionZooms)
{
    ASSERT_NO_FATAL_FAILURE(openChart());
    controller->setInteraction(I::rangeSelection, true);
    // This readout is put in by hand, so that there is something to lose when the next switch is
    // made.
    gutter->showReadout(QStringLiteral("old"), std::nullopt, 10);
    controller->setInteraction(I::line, true);
    EXPECT_TRUE(gutter->pills().empty()) << "every switch clears the readout";

    // The bounds come in falling order, as from a drag to the left. The readout sorts them, so
    // 7000 and 3000 become "3K – 7K", and the count of 2 becomes the second pill.
    core.routeInteractionEvent({range(7000, 3000, InteractionPhase::drag)});
    EXPECT_EQ(pillTexts(*gutter), (std::vector<QString> {QString::fromUtf8("3K – 7K"), QStringLiteral("2 rows")}));
    EXPECT_TRUE(gutter->pills()[0].isPrimary);
    // Measured from the left edge of the first pill to the right edge of the last. The range
    // covers pixels 100 to 300, so the middle is 200; half a pixel is allowed for rounding.
    const double pairMiddle = (gutter->pills().front().rect.left() + gutter->pills().back().rect.right()) / 2;
    EXPECT_NEAR(pairMiddle, 200, 0.5) << "the pair stands around the range's middle";
    // The bounds are the same as before and only the phase differs, so it is the phase that
    // empties the gutter.
    core.routeInteractionEvent({range(7000, 3000, InteractionPhase::cleared)});
    EXPECT_TRUE(gutter->pills().empty());

    // The event carries the row's values itself. With the vertical orientation the x column leads,
    // so the size 4 is the first pill and the price 5 the second.
    PointHoverEvent hover;
    hover.interactionId = "exploration-line";
    hover.rowIndex = 1;
    hover.cursorPixelX = 250;
    hover.rowValues = std::vector<RowValue> {{"size", DataKind::numeric, 4, std::nullopt},
        {"price", DataKind::numeric, 5, std::nullopt}};
    core.routeInteractionEvent({hover});
    EXPECT_EQ(pillTexts(*gutter), (std::vector<QString> {QStringLiteral("4"), QStringLiteral("5")}));
    // The row and its values stay in the event; a leave must clear the readout even though there
    // would still be something to show.
    hover.phase = HoverPhase::leave;
    core.routeInteractionEvent({hover});
    EXPECT_TRUE(gutter->pills().empty()) << "hovering ended";

    // The committed range's menu: the zoom first, then the view's own items.
    QMenu menu;
    menu.addAction(QStringLiteral("Copy as Text"));
    // Both bounds are 4. A zoom onto it would give an axis without any extent, so the menu comes
    // back with just its own item.
    charts::CachedSelection flat {InteractionEvent {range(4, 4)}};
    EXPECT_EQ(controller->selectionContextMenu(&menu, flat)->actions().size(), 1) << "a flat range offers no zoom";
    // Falling bounds again: 7 and 3 have to end up as the axis domain 3 to 7.
    charts::CachedSelection committed {InteractionEvent {range(7, 3)}};
    QMenu* shown = controller->selectionContextMenu(&menu, committed);
    ASSERT_EQ(shown->actions().size(), 3);
    EXPECT_EQ(shown->actions()[0]->text(), QStringLiteral("Zoom to Selection"));
    EXPECT_TRUE(shown->actions()[1]->isSeparator());
    EXPECT_EQ(shown->actions()[2]->text(), QStringLiteral("Copy as Text"));

    // The zoom takes effect within the trigger call: the live chart is read right after it, with
    // no turn of the event loop between.
    shown->actions()[0]->trigger();
    const auto& live = controller->chartCommit().liveChart();
    ASSERT_TRUE(live);
    for (const ChartItem& item : live->items) {
        if (const auto* axis = item.as<AxisItem>()) {
            // The range was selected along x, so the bottom or top axis must have the fixed domain
            // and the left axis must not. Comparing the equality with this flag checks both
            // directions in one line.
            const bool across = axis->axisEdge == AxisEdge::bottom || axis->axisEdge == AxisEdge::top;
            EXPECT_EQ(axis->domain == DomainSpec::fixed(3, 7), across) << item.id();
        }
    }
    // The undo manager is looked up by the chart as its scope, so this step belongs to the chart's
    // own stack.
    ObservableUndoManager* undo = ObservableUndoManager::forScope(exploration.get());
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Zoom"));
    ASSERT_TRUE(core.lastBuiltSpec()->animation);
    EXPECT_EQ(core.lastBuiltSpec()->animation->durationMs, 400);
    EXPECT_EQ(shownIds(), (std::vector<std::string> {"exploration-line", "exploration-range-selection"}))
        << "the zoomed chart keeps its interactions";
    // A single undo must take the zoom back from whichever axes had received it.
    undo->undo();
    for (const ChartItem& item : controller->chartCommit().liveChart()->items) {
        if (const auto* axis = item.as<AxisItem>()) {
            EXPECT_NE(axis->domain, DomainSpec::fixed(3, 7)) << "one undo step";
        }
    }

    // A box reads its interaction axis; equal bounds on y zoom only x.
    controller->setInteraction(I::boxSelection, true);
    // Switching the box on has replaced the range selection. The y bounds are left at their
    // defaults, so the text can come only from x: 1 to 9, with 3 rows.
    RectSelectEvent box;
    box.interactionId = "exploration-box-selection";
    box.phase = InteractionPhase::drag;
    box.x0 = 1;
    box.x1 = 9;
    box.count = 3;
    core.routeInteractionEvent({box});
    EXPECT_EQ(pillTexts(*gutter), (std::vector<QString> {QString::fromUtf8("1 – 9"), QStringLiteral("3 rows")}));
}

// Tests the two layout functions with plain numbers and no widget. They take the pill sizes, a
// position along the strip, the strip's size and the plot's rectangle in the strip's own
// coordinates.
TEST(ExplorationInteractionGutter, PillsStandInTheStripAlongThePlot)
{
    using Gutter = ExplorationInteractionGutterView;
    // A top strip 28 high above a chart view whose plot runs from x 40 to 580.
    const QSizeF top(600, 28);
    // The plot starts at y 58, below the strip's 28, because the rectangle is measured from the
    // strip's corner.
    const QRectF plotBelow(40, 58, 540, 332);

    // Widths 60 and 50 with a gap of 8 make 118. Centred on 590 the pair would run from 531 to
    // 649, past the plot's right edge at 580, so it moves left to 580 - 118 = 462, and the second
    // pill starts at 462 + 60 + 8 = 530.
    const auto limited = Gutter::layoutAlongTop({{60, 14}, {50, 13}}, 590, top, plotBelow);
    ASSERT_EQ(limited.size(), 2u);
    EXPECT_EQ(limited[0].left(), 462) << "T = 118, kept left of the plot's right";
    EXPECT_EQ(limited[1].left(), 530);
    EXPECT_EQ(limited[0].bottom(), 20) << "8 above the strip's bottom, next to the chart view";
    // The pills are 14 and 13 high and still end at the same height: they are lined up by their
    // bottoms.
    EXPECT_EQ(limited[1].bottom(), 20);
    EXPECT_EQ(Gutter::layoutAlongTop({{60, 14}}, 300, top, plotBelow)[0].center().x(), 300) << "centred on x";
    // Centred on 10 the pill would start at -20, so it is moved right to the plot's edge.
    EXPECT_EQ(Gutter::layoutAlongTop({{60, 14}}, 10, top, plotBelow)[0].left(), 40) << "never left of the plot";
    // At 800 the pill is wider than the plot's 540. The right limit alone would put it at 580 -
    // 800 = -220; the left limit is the one that holds when both cannot.
    EXPECT_EQ(Gutter::layoutAlongTop({{800, 14}}, 300, top, plotBelow)[0].left(), 40) << "the left limit wins";

    // A right strip 96 wide beside a chart view whose plot runs from y 30 to 390.
    const QSizeF right(96, 400);
    // The chart view lies to the left of this strip, so the plot has negative x: it runs from -464
    // to -20.
    const QRectF plotBeside(-464, 30, 444, 360);
    const auto narrowed = Gutter::layoutAlongRight({{120, 14}}, 200, right, plotBeside);
    // The strip's 96 less 8 on each side leaves 80, so the pill of 120 is narrowed to that.
    EXPECT_EQ(narrowed[0].width(), 80);
    EXPECT_EQ(narrowed[0].left(), 8);
    // A strip of 30 would leave 14 after its margins; the width does not go below 24.
    EXPECT_EQ(Gutter::layoutAlongRight({{120, 14}}, 200, QSizeF(30, 400), plotBeside)[0].width(), 24);
    const auto stacked = Gutter::layoutAlongRight({{40, 14}, {40, 13}}, 200, right, plotBeside);
    // Heights 14 and 13 with a gap of 2 make 29, so the stack starts at 200 - 14.5 = 185.5. The
    // second pill then follows 2 below the end of the first.
    EXPECT_EQ(stacked[0].top(), 200 - 29.0 / 2);
    EXPECT_EQ(stacked[1].top(), stacked[0].bottom() + 2);
    EXPECT_EQ(Gutter::layoutAlongRight({{40, 14}, {40, 13}}, 0, right, plotBeside)[0].top(), 30) << "never above the plot";
    // Centred on 399 the pill would reach down to 406; it is moved up to end with the plot.
    EXPECT_EQ(Gutter::layoutAlongRight({{40, 14}}, 399, right, plotBeside)[0].bottom(), 390);
}

// A range too wide for the narrow right strip breaks after its dash: both
// bounds stay whole, one a line; along the top it stays on one line.
TEST(ExplorationInteractionGutter, ARangeTooWideForTheRightStripBreaksAfterItsDash)
{
    ExplorationInteractionGutterView gutter;
    gutter.resize(96, 400);
    // There is no container here, so the test tells the gutter where the chart view is. Its right
    // edge at x 0 is where the strip begins.
    gutter.setChartFrame(QRectF(-464, 0, 464, 400));
    gutter.setEdge(ExplorationGutterEdge::right);
    const QString range = QString::fromUtf8("91.7K – 123.4K");
    gutter.showReadout(range, QStringLiteral("2 rows"), 200);
    ASSERT_EQ(gutter.pills().size(), 2u);
    // The space after the dash is what turns into the line break. The dash stays with the lower
    // bound, so the first line shows that more follows.
    EXPECT_EQ(gutter.pills()[0].text, QString::fromUtf8("91.7K –\n123.4K"));
    const QFontMetricsF metrics(ExplorationInteractionGutterView::pillFont(true));
    // The text gets the pill's width less 8, so the pill must be at least 8 wider than the longer
    // line. Rounding the advance up keeps a fraction of a pixel from cutting the last digit.
    EXPECT_GE(gutter.pills()[0].rect.width(), std::ceil(metrics.horizontalAdvance(QStringLiteral("123.4K"))) + 8)
        << "the wider bound fits whole";
    EXPECT_GE(gutter.pills()[0].rect.height(), 2 * std::floor(metrics.height())) << "two lines";
    EXPECT_EQ(gutter.pills()[1].text, QStringLiteral("2 rows"));
    gutter.showReadout(QString::fromUtf8("1 – 9"), std::nullopt, 200);
    EXPECT_EQ(gutter.pills()[0].text, QString::fromUtf8("1 – 9")) << "a range that fits stays on one line";
    // The edge and the size are changed before the readout is given again, so the range is laid
    // out afresh for the wide strip and needs no break.
    gutter.setEdge(ExplorationGutterEdge::top);
    gutter.resize(600, 28);
    gutter.showReadout(range, std::nullopt, 200);
    EXPECT_EQ(gutter.pills()[0].text, range);
}

// The strip on the right is wide enough for every readout it shows, drawn
// whole in the pills' fonts: a medium date, a negative number (never
// abbreviated), a row count. None is cut ("2,486.…").
TEST(ExplorationInteractionGutter, TheRightStripShowsEveryReadoutWhole)
{
    namespace Readout = ExplorationInteractionReadout;
    ExplorationChartContainerView container;
    container.resize(700, 400);
    container.setChartView(new QWidget);
    auto* gutter = new ExplorationInteractionGutterView;
    container.setInteractionGutter(gutter);
    // Shown before anything is measured, so that the container really lays out its children.
    container.show();
    gutter->setEdge(ExplorationGutterEdge::right);
    gutter->setGutterInset(96);
    // Each pair is a primary and a secondary text. They come from the readout's own formatting
    // functions and not from literals, so a change of format is measured here as well.
    const std::vector<std::pair<QString, QString>> readouts {
        {Readout::dateText(1727697600000.0, false), Readout::rowsText(888888)},
        {Readout::numberText(-2486.53), Readout::numberText(-888888.8)},
        {Readout::numberText(2486.53), Readout::rowsText(12345)},
    };
    for (const auto& [primary, secondary] : readouts) {
        gutter->showReadout(primary, secondary, 200);
        ASSERT_EQ(gutter->pills().size(), 2u);
        for (const auto& pill : gutter->pills()) {
            // The two kinds of pill use different fonts, so the metrics have to be taken for each
            // pill.
            const QFontMetricsF metrics(ExplorationInteractionGutterView::pillFont(pill.isPrimary));
            EXPECT_GE(pill.rect.width(), std::ceil(metrics.horizontalAdvance(pill.text)) + 8)
                << pill.text.toStdString() << ": the pill holds its whole text";
            // elidedText() gives the text back unchanged when it fits, so equality means that no
            // ellipsis would be drawn.
            EXPECT_EQ(metrics.elidedText(pill.text, Qt::ElideRight, pill.rect.width() - 8), pill.text)
                << pill.text.toStdString() << ": painted whole";
            EXPECT_LE(pill.rect.right(), gutter->width()) << pill.text.toStdString() << ": inside the strip";
        }
    }
}

// The chart page is composed above any widget over it, so the container lays
// the gutter out beside the chart view and maps the readout's positions.
TEST(ExplorationInteractionGutter, TheContainerLaysTheStripBesideTheChartView)
{
    ExplorationChartContainerView container;
    container.resize(600, 400);
    auto* chartView = new QWidget;
    container.setChartView(chartView);
    auto* gutter = new ExplorationInteractionGutterView;
    container.setInteractionGutter(gutter);
    auto* overlay = new QWidget;
    container.addLayer(overlay);
    auto* corner = new QLabel(QStringLiteral("warning"));
    container.addCornerView(corner);
    // The margins are left 40, top 30, right 20 and bottom 10. They say where the plot lies inside
    // the chart view, and the pills are kept within that part.
    gutter->setPlotMargin(QMarginsF(40, 30, 20, 10));
    container.show(); // a hidden widget is resized only once shown

    EXPECT_EQ(chartView->geometry(), QRect(0, 0, 600, 400)) << "no inset: the chart view takes the whole container";
    EXPECT_TRUE(gutter->geometry().isEmpty());

    struct Case {
        ExplorationGutterEdge edge;
        double inset;
        QRect strip;
        QRect chart;
    };
    // On the right the strip is as wide as its widest readout needs, at
    // least the inset.
    const int right = int(std::ceil(std::max(96.0, ExplorationInteractionGutterView::readoutStripWidth())));
    // At the top the chart view moves down by 28 and keeps 400 - 28 = 372 of the height; on the
    // right it keeps its height and loses the strip's width. Both cases use the same container, so
    // the second one also covers moving the strip from one edge to the other.
    for (const Case& c : {Case {ExplorationGutterEdge::top, 28, {0, 0, 600, 28}, {0, 28, 600, 372}},
             Case {ExplorationGutterEdge::right, 96, {600 - right, 0, right, 400}, {0, 0, 600 - right, 400}}}) {
        SCOPED_TRACE(c.inset);
        gutter->setEdge(c.edge);
        gutter->setGutterInset(c.inset);
        EXPECT_EQ(gutter->geometry(), c.strip);
        EXPECT_EQ(chartView->geometry(), c.chart);
        EXPECT_EQ(container.chartFrame(), c.chart);
        EXPECT_FALSE(gutter->geometry().intersects(chartView->geometry()));
        EXPECT_EQ(overlay->geometry(), container.rect()) << "other layers still fill the container";
        // QRect::right() is the last column inside the rectangle, on both sides of this
        // comparison, so the distance of 8 needs no correction by one.
        EXPECT_EQ(corner->geometry().right(), c.chart.right() - 8) << "the corner view keeps to the chart view";
        EXPECT_EQ(corner->y(), c.chart.top() + 8);

        // A position in the chart view's points lands on the same spot of the plot.
        gutter->showReadout(QStringLiteral("4.5"), std::nullopt, 150);
        ASSERT_EQ(gutter->pills().size(), 1u);
        // The pill's rectangle is in the gutter's coordinates and the chart view's geometry in the
        // container's. Moving it by the gutter's position makes the two comparable.
        const QRectF pill = gutter->pills()[0].rect.translated(gutter->pos());
        const QRectF plot = QRectF(chartView->geometry()).marginsRemoved(gutter->plotMargin());
        if (c.edge == ExplorationGutterEdge::top) {
            EXPECT_EQ(pill.center().x(), chartView->x() + 150);
            EXPECT_LE(pill.bottom(), chartView->y()) << "above the chart view";
        } else {
            EXPECT_EQ(pill.center().y(), chartView->y() + 150);
            EXPECT_GE(pill.left(), chartView->geometry().right()) << "right of the chart view";
        }
        EXPECT_TRUE(pill.intersects(QRectF(gutter->geometry())));
        EXPECT_GE(c.edge == ExplorationGutterEdge::top ? pill.left() : pill.top(),
            c.edge == ExplorationGutterEdge::top ? plot.left() : plot.top());
    }

    // The last case left the strip on the right, so its width stays and its height follows the
    // container.
    container.resize(700, 500);
    EXPECT_EQ(gutter->geometry(), QRect(700 - right, 0, right, 500)) << "laid out again on resize";
    EXPECT_EQ(chartView->geometry(), QRect(0, 0, 700 - right, 500));

    // Hiding keeps the edge and the inset, which is why showing the gutter again restores the same
    // strip without another call.
    gutter->hide();
    EXPECT_EQ(chartView->geometry(), container.rect()) << "a hidden gutter gives the chart view the whole container";
    gutter->show();
    EXPECT_EQ(chartView->geometry(), QRect(0, 0, 700 - right, 500));
    gutter->setGutterInset(0);
    EXPECT_EQ(chartView->geometry(), container.rect());
}

TEST(ExplorationInteractionGutter, ShowsPlainTextAndLetsClicksThrough)
{
    QWidget host;
    host.resize(400, 300);
    // The button fills the host and the gutter is created after it, so the gutter lies on top
    // where the two overlap.
    auto* under = new QPushButton(QStringLiteral("under"), &host);
    under->setGeometry(0, 0, 400, 300);
    auto* gutter = new ExplorationInteractionGutterView(&host);
    // A top strip above a chart view filling the rest.
    gutter->setGeometry(0, 0, 400, 28);
    gutter->setChartFrame(QRectF(0, 28, 400, 272));
    gutter->setGutterInset(28);

    gutter->showReadout(std::nullopt, QStringLiteral("12 rows"), 200);
    ASSERT_EQ(gutter->pills().size(), 1u);
    EXPECT_FALSE(gutter->pills()[0].isPrimary) << "only a secondary text: one pill in the smaller font";
    EXPECT_LT(ExplorationInteractionGutterView::pillFont(false).pointSizeF(), ExplorationInteractionGutterView::pillFont(true).pointSizeF());

    // Column values can contain markup. It has to reach the pill character by character and must
    // not be read as rich text.
    const QString hostile = QStringLiteral("<img src=x><b>East</b>");
    gutter->showReadout(hostile, std::nullopt, 200);
    EXPECT_EQ(gutter->pills()[0].text, hostile);
    // The image starts out transparent, so the alpha of a pixel tells whether the gutter painted
    // there.
    QImage image(host.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    gutter->render(&image);
    const QRect pill = gutter->pills()[0].rect.toAlignedRect();
    EXPECT_NE(image.pixelColor(pill.center()).alpha(), 0) << "the pill is drawn";
    // This point is inside the strip but far from the pill, which is centred on x 200.
    EXPECT_EQ(image.pixelColor(QPoint(5, 5)).alpha(), 0) << "nothing but the pills";

    // childAt() passes over widgets that are transparent to the mouse. Without that setting the
    // gutter, being on top, would be found here.
    EXPECT_EQ(host.childAt(pill.center()), under) << "a click where a pill stands reaches the chart";
    gutter->clearReadout();
    EXPECT_TRUE(gutter->pills().empty());
}

// The toolbar reports what was chosen and displays the state it is told. The test checks both
// directions, and that the display follows the told state even after a click has said otherwise.
TEST(ExplorationContentToolbarInteractions, TogglesReportAndShowTheState)
{
    ExplorationContentToolbar toolbar;
    QSignalSpy toggled(&toolbar, &ExplorationContentToolbar::interactionToggled);
    QSignalSpy oriented(&toolbar, &ExplorationContentToolbar::orientationChosen);
    QAction* range = toolbar.interactionAction(I::rangeSelection);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->objectName(), QStringLiteral("rangeSelection"));
    EXPECT_EQ(range->toolTip(), QStringLiteral("Range Selection (R)"));
    range->trigger();
    ASSERT_EQ(toggled.count(), 1);
    // The second argument of the signal is the new state of the switch, here on after the first
    // trigger.
    EXPECT_EQ(toggled[0][1].toBool(), true);

    toolbar.showActiveInteractions({I::line, I::boxSelection});
    EXPECT_TRUE(toolbar.interactionAction(I::line)->isChecked());
    // The click above had turned the range on. The set shown afterwards does not contain it, so
    // its action must go off again.
    EXPECT_FALSE(toolbar.interactionAction(I::rangeSelection)->isChecked());
    EXPECT_TRUE(toolbar.interactionAction(I::boxSelection)->isChecked());

    toolbar.showOrientation(O::vertical);
    toolbar.orientationAction(O::vertical)->trigger();
    EXPECT_TRUE(toolbar.orientationAction(O::vertical)->isChecked()) << "the chosen one stays chosen";
    // Showing vertical and then choosing it once more gives exactly one signal for the two calls
    // together.
    EXPECT_EQ(oriented.count(), 1);
    toolbar.orientationAction(O::horizontal)->trigger();
    EXPECT_FALSE(toolbar.orientationAction(O::vertical)->isChecked());
}
