// The page's direct edits on a tab's controller, the page scripted: a drag's
// previews record nothing and its end is one undo step, rotations and
// rectangle frames travel as patches without a new mount, the editing
// events reach the edits only while the tab shows, and the inspector is
// refreshed exactly when the committed edit concerns the selection.

#include "../src/ChartPreviewQueue.h"
#include "../src/ExplorationPanelDelegate.h"
#include "ChartStructureFixtures.h"
#include "PipelineTestSupport.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Exploration/ChartElementIds.h"
#include "VornTrevani/Exploration/ChartGeometryEdits.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/Exploration/ExplorationElementSelection.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/ExplorationViews/ExplorationEditingEventRouter.h"
#include "VornTrevani/ExplorationViews/ExplorationItemEdits.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include "VornCharts/ChartViewCore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::chart;
using namespace vorn::test;

namespace {

// Upper bound in milliseconds on the constructor's wait for the renderer to become ready. settle()
// passes its own shorter limit of 2000.
constexpr int timeoutMs = 30000;

// The corners start at zero, so the radii 1, 2 and 3 that the inspector refresh test commits one
// after another are real changes of the rectangle.
RectItem rectangle(std::string id, ItemPosition position)
{
    return RectItem(std::move(id), position,
        MarkStyle(FillStyle::solid(Color::srgb(0, 0, 1, 1)), std::nullopt, CornerRadii::zero(), std::nullopt, 1));
}

// Tests rely on the numbers here. The insets run top, right, bottom, left, so in a 460 by 340 view
// the plot is 460 - 30 - 30 = 400 wide and 340 - 20 - 20 = 300 high. The second rectangle's id
// begins with the first one's, which is what the test of longer ids needs.
Chart editedChart()
{
    Chart chart = test::structureChart();
    chart.margin = EdgeInsets {20, 30, 20, 30};
    chart.items.push_back(rectangle("box-rect", ItemPosition::absolute(100, 50)));
    chart.items.push_back(rectangle("box-rect-2", ItemPosition::absolute(0, 0)));
    return chart;
}

// A tab over a stored chart with a ready page that answers every call; the
// router is wired as the page wires it.
struct EditingTab {
    // Declaration order matters from here to the router. The controller is built over the
    // document, the exploration and the core, and the router holds on to the core, the item edits
    // and the selection. Members are destroyed in reverse, so the router goes before what it
    // refers to.
    PipelineDocument pipeline {true};
    charts::ChartViewCore core;
    std::shared_ptr<DataChart> exploration;
    std::unique_ptr<ExplorationContentController> controller;
    std::unique_ptr<ExplorationElementSelection> selection;
    std::unique_ptr<ExplorationEditingEventRouter> router;
    QStringList scripts;
    // Counts the calls of the selection's clearInspector sink, the one sink the constructor sets.
    // select() puts it back to zero.
    int refreshes = 0;
    // The router reads this through a lambda at the time of an event, so a test can hide the tab
    // by clearing the flag without rewiring anything.
    bool showing = true;

    EditingTab()
    {
        // The evaluator is installed before navigationFinished(), so the scripts that start the
        // renderer already find someone to answer them. The readiness probe gets true, a mount
        // gets "ok", and other scripts, patches included, get an empty value.
        core.setJavaScriptEvaluator([this](const QString& script, charts::ChartViewCore::EvaluationCompletion done) {
            scripts.append(script);
            const QVariant value = script.startsWith(QLatin1String("!!(window.__vornCharts"))
                ? QVariant(true)
                : (script.contains(QLatin1String(".mount")) ? QVariant(QStringLiteral("ok")) : QVariant());
            // The answer comes from a zero timer and not from inside the call, so a dispatch stays
            // in flight until the test processes events.
            QTimer::singleShot(0, [done = std::move(done), value] { done(value, std::nullopt); });
        });
        core.setSize({460, 340});
        core.navigationFinished(true, {});
        EXPECT_TRUE(processEventsUntil([&] { return core.isRendererReady(); }, timeoutMs));

        exploration = DataChart::make(pipeline.document.get(), "Chart");
        // The chart is stored before the controller is built, so live() has a chart to return from
        // the first test line on.
        exploration->setChartSpecJSON(editedChart().jsonString());
        controller = std::make_unique<ExplorationContentController>(*pipeline.document, exploration, core);
        ExplorationElementSelection::Sinks sinks;
        // Without panels every refresh ends in the empty inspector.
        sinks.clearInspector = [this] { ++refreshes; };
        // The return type is spelled out because a lambda without it would return a copy of the
        // optional, and the selection would be handed a reference to a temporary.
        selection = std::make_unique<ExplorationElementSelection>(
            [this]() -> const std::optional<Chart>& { return controller->chartCommit().liveChart(); }, sinks);
        router = std::make_unique<ExplorationEditingEventRouter>(core, controller->items(), *selection,
            [this] { return showing; });
        // Ends the first mount and empties the script list, so a test's counts start at zero.
        settle();
    }

    // Brings the tab to rest: the page reports its draw, then events run until no dispatch is in
    // flight and no chart is pending, for at most two seconds. Call it before counting scripts,
    // and again between the cases of a loop.
    void settle()
    {
        // The page drew what it was sent: a preview waiting for it goes.
        core.receiveScriptMessage(QStringLiteral("renderCompleted"), QStringLiteral("null"));
        processEventsUntil([&] { return !core.isDispatchInFlight() && !core.pendingSpec(); }, 2000);
        // Cleared last, so scripts sent while settling are not counted by calls() later.
        scripts.clear();
    }
    // The counter is reset after the selection, because selecting can itself refresh the
    // inspector. What a test reads afterwards comes from the edit alone.
    void select(const std::string& id)
    {
        selection->selectElement(id, "item");
        refreshes = 0;
    }
    // Spends the whole time given, whatever happens meanwhile. Tests that expect nothing to be
    // sent need this, since there is no condition to wait for.
    void processFor(int milliseconds)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Counts scripts that contain the text, not occurrences, so a script that matches twice still
    // counts once. The count covers what was sent since the last settle().
    [[nodiscard]] int calls(const char* function) const
    {
        int n = 0;
        for (const QString& script : scripts)
            n += script.contains(QLatin1String(function)) ? 1 : 0;
        return n;
    }
    // The reference follows the controller's live chart. A test that compares across an edit must
    // copy the chart first, as the "before" variables do.
    [[nodiscard]] const Chart& live() const { return *controller->chartCommit().liveChart(); }
    // Both the lookup by id and the cast are dereferenced unchecked, so the id must name an item
    // of the live chart and Kind must be its type.
    template <class Kind>
    [[nodiscard]] const Kind& item(const std::string& id) const
    {
        return *findItem(live(), id)->as<Kind>();
    }
    // The manager is looked up by the exploration and not by the document, so canUndo() and the
    // action name speak of this chart's scope.
    [[nodiscard]] ObservableUndoManager& undo() const { return *ObservableUndoManager::forScope(exploration.get()); }
};

} // namespace

// Follows one drag through its three stages: previews that only reach the page, a commit that is
// stored and confirmed by a patch, and one undo that takes the whole drag back.
TEST(ExplorationDirectEdits, ARotationDragPreviewsByPatchAndCommitsOneStepWithoutANewMount)
{
    EditingTab tab;
    const Chart before = tab.live();
    // The five previews are emitted without processing events in between, so they fall into one
    // turn of the event loop and 300 replaces the four angles before it.
    for (double angle : {10.0, 40.0, 90.0, 200.0, 300.0})
        emit tab.core.didRotateItem("text", angle, false);
    tab.processFor(50);
    // An assertion that stops the test, because the next line takes the last script and the list
    // must not be empty.
    ASSERT_EQ(tab.calls("update("), 1) << "the previews of one turn reach the page as one patch";
    EXPECT_TRUE(tab.scripts.last().contains(QLatin1String("300"))) << "the newest";
    EXPECT_EQ(tab.live(), before) << "previews leave the live chart";
    EXPECT_FALSE(tab.undo().canUndo());

    // The angle is kept as the page gave it: 370 is stored as 370, not reduced to 10.
    emit tab.core.didRotateItem("text", 370, true);
    EXPECT_EQ(tab.item<TextItem>("text").rotation, 370);
    EXPECT_EQ(tab.undo().undoActionName(), "Rotate Text");
    // No events are processed between the commit and this count, so the confirming patch is sent
    // within the commit itself.
    EXPECT_EQ(tab.calls("update("), 2) << "the commit confirms by its patch";
    EXPECT_FALSE(tab.core.pendingSpec()) << "no new mount";
    // The core's record of what the page shows has to match the live chart after a patch too,
    // although no chart was mounted.
    EXPECT_EQ(*tab.core.lastBuiltSpec(), tab.controller->chartForView(tab.live())) << "noted as applied";
    EXPECT_NE(tab.exploration->chartSpecJSON()->find("370"), std::string::npos) << "stored";

    // If any of the five previews had been recorded, one undo would not reach the starting chart,
    // or a further step would be left.
    tab.undo().undo();
    EXPECT_EQ(tab.live(), before);
    EXPECT_FALSE(tab.undo().canUndo()) << "one step for the whole drag";
}

// Runs three kinds of gesture on one tab, so the name of the latest undo step carries over from
// part to part and shows whether a new step was added.
TEST(ExplorationDirectEdits, MovesResizesAndLegendSizesAreOneStepEachAndRefreshTheSelectedItem)
{
    EditingTab tab;
    tab.select("text");

    // The preview and the commit carry the same position, so the difference in the live chart
    // comes from the last argument alone. The text stays at (10, 10) until that argument is true.
    emit tab.core.didMoveItem("text", ItemPosition::relative(Anchor::center, 4, 5), false);
    EXPECT_EQ(tab.item<TextItem>("text").position, ItemPosition::absolute(10, 10)) << "a preview";
    EXPECT_EQ(tab.refreshes, 0);
    emit tab.core.didMoveItem("text", ItemPosition::relative(Anchor::center, 4, 5), true);
    EXPECT_EQ(tab.item<TextItem>("text").position, ItemPosition::relative(Anchor::center, 4, 5));
    EXPECT_EQ(tab.undo().undoActionName(), "Move Element");
    EXPECT_EQ(tab.refreshes, 1);

    // A rectangle's frame: chart-view points into the live chart's plot
    // (margins 30 left, 20 top), previewed and confirmed by the frame patch.
    tab.settle();
    emit tab.core.didResizeItem("box-rect", QRectF(80, 60, 50, 40), false);
    tab.processFor(50);
    EXPECT_EQ(tab.calls("update("), 1);
    // The property name may stand in the script as plain JSON or inside a quoted string with
    // escaped quotes, so both spellings are accepted.
    EXPECT_TRUE(tab.calls("\\\"frame\\\"") + tab.calls("\"frame\"") >= 1);
    emit tab.core.didResizeItem("box-rect", QRectF(80, 60, 50, 40), true);
    // The stored position is the origin of the page's rectangle as it came, (80, 60). The margins
    // are not subtracted, although inside the plot the same point is (50, 40).
    EXPECT_EQ(tab.item<RectItem>("box-rect").position, ItemPosition::absolute(80, 60)) << "the chart's own point";
    EXPECT_EQ(tab.item<RectItem>("box-rect").size, ItemSize::fixed(50, 40));
    EXPECT_EQ(tab.undo().undoActionName(), "Resize Element");
    // The count is still the 1 left by the move of the text: the committed resize concerns the
    // rectangle while the text is selected.
    EXPECT_EQ(tab.refreshes, 1) << "another item is selected";
    EXPECT_FALSE(tab.core.pendingSpec());

    // Legend sizes: a preview is no step and no refresh; the commit is one.
    tab.select("legend::gradient");
    emit tab.core.didChangeLegendMetric("legend", 20.0, std::nullopt, std::nullopt, false);
    EXPECT_EQ(tab.item<LegendItem>("legend").style.symbolSize, LegendStyle {}.symbolSize);
    // The latest step is still the rectangle's resize, which shows that the legend preview
    // recorded none.
    EXPECT_EQ(tab.undo().undoActionName(), "Resize Element");
    EXPECT_EQ(tab.refreshes, 0);
    // A metric passed as nullopt is one the gesture did not touch. The thickness asked for is 1,
    // but the legend ends up with 4, so the value does not land as it came.
    emit tab.core.didChangeLegendMetric("legend", 20.0, std::nullopt, 1.0, true);
    EXPECT_EQ(tab.item<LegendItem>("legend").style.symbolSize, 20);
    EXPECT_EQ(tab.item<LegendItem>("legend").style.gradientThickness, 4);
    EXPECT_EQ(tab.undo().undoActionName(), "Resize Legend");
    EXPECT_EQ(tab.refreshes, 1) << "a part of the legend is selected";

    // Values from the page that are not finite change nothing.
    const Chart before = tab.live();
    // One bad number is enough to refuse an event: the frame below has a valid y, width and height
    // and only its x is not a number. The three events go to three different edits, and the
    // unchanged step name shows that none recorded anything.
    emit tab.core.didResizeItem("box-rect", QRectF(qQNaN(), 0, 10, 10), true);
    emit tab.core.didRotateItem("image", qInf(), true);
    emit tab.core.didChangeLegendMetric("legend", qQNaN(), std::nullopt, std::nullopt, true);
    EXPECT_EQ(tab.live(), before);
    EXPECT_EQ(tab.undo().undoActionName(), "Resize Legend");
}

// The rule under test: an edit of an item concerns the selection if the selected id is the item's
// own or that id followed by "::" and a part. A plain prefix is not enough, so "box-rect-2" is not
// refreshed by an edit of "box-rect".
TEST(ExplorationDirectEdits, TheInspectorRefreshFollowsTheItemItsPartsAndNotALongerId)
{
    EditingTab tab;
    struct Case {
        std::string selected;
        std::string item;
        bool refreshes;
    };
    // Gives the radii 1, 2 and 3, so every round commits a value the rectangle does not have yet.
    int round = 0;
    for (const Case& c : std::vector<Case> {{"box-rect", "box-rect", true}, {"box-rect::outline", "box-rect", true},
             {"box-rect-2", "box-rect", false}}) {
        // Selecting resets the counter, so each round expects exactly 1 or 0 whatever the round
        // before did.
        tab.select(c.selected);
        const double radius = ++round;
        emit tab.core.didChangeCornerRadius(QString::fromStdString(c.item), radius, radius, radius, radius, true);
        // The corner change lands in every round, also in the one without a refresh. Only the
        // inspector depends on the selection.
        EXPECT_EQ(tab.item<RectItem>("box-rect").style.cornerRadius(), CornerRadii::uniform(radius));
        EXPECT_EQ(tab.refreshes, c.refreshes ? 1 : 0) << c.selected;
    }
    tab.select("legend::gradient");
    // Here the event names a part and not an item. The id leads to the legend, and the radius goes
    // to its gradient.
    emit tab.core.didChangeCornerRadius("legend::gradient", 5, 5, 5, 5, true);
    EXPECT_EQ(tab.item<LegendItem>("legend").style.gradientCornerRadius, CornerRadii::uniform(5));
    EXPECT_EQ(tab.undo().undoActionName(), "Change Corner Radius");
    EXPECT_EQ(tab.refreshes, 1);

    // An axis range for an id that names no axis changes nothing, and still
    // refreshes the inspector showing that id; an empty range is refused.
    const Chart before = tab.live();
    tab.select("bar");
    emit tab.core.didChangeAxisDomain("bar", 0, 10, true);
    EXPECT_EQ(tab.live(), before);
    EXPECT_EQ(tab.refreshes, 1);
    tab.select("y-axis");
    // The range from 10 to 10 has no width and is refused even though it is committed and the axis
    // exists.
    emit tab.core.didChangeAxisDomain("y-axis", 10, 10, true);
    EXPECT_EQ(tab.live(), before);
    emit tab.core.didChangeAxisDomain("y-axis", 2, 8, false);
    EXPECT_EQ(tab.live(), before) << "a preview";
    emit tab.core.didChangeAxisDomain("y-axis", 2, 8, true);
    EXPECT_EQ(tab.item<AxisItem>("y-axis").domain, DomainSpec::fixed(2, 8));
    EXPECT_EQ(tab.undo().undoActionName(), "Adjust Axis Range");

    // A dragged annotation line refreshes whatever part of it is selected.
    tab.select("range::label");
    emit tab.core.didChangeAnnotationLine("range", "end", 6, true);
    EXPECT_EQ(std::get<AnnotationGeometry::Range>(tab.item<AnnotationItem>("range").geometry.shape).end,
        AnnotationAnchorValue::number(6));
    EXPECT_EQ(tab.undo().undoActionName(), "Adjust Annotation");
    EXPECT_EQ(tab.refreshes, 1);

    // While the tab does not show, events are dropped.
    tab.showing = false;
    const Chart hidden = tab.live();
    emit tab.core.didChangeAxisDomain("y-axis", 0, 1, true);
    emit tab.core.didMoveItem("text", ItemPosition::relative(Anchor::top), true);
    EXPECT_EQ(tab.live(), hidden);
    EXPECT_EQ(tab.refreshes, 1);
}

TEST(ExplorationDirectEdits, TextsAndLabelsGoToTheirEditsAndOnlyCommittedLabelDragsCount)
{
    EditingTab tab;
    // The id the page sends is that of the label. The ending "::label" is taken off to find the
    // annotation, here "range".
    emit tab.core.didCommitText("Peak", "range::label");
    EXPECT_EQ(tab.item<AnnotationItem>("range").label, std::optional<std::string>("Peak"));
    EXPECT_EQ(tab.undo().undoActionName(), "Change Annotation Label");
    emit tab.core.didCommitText("", "box::label");
    EXPECT_FALSE(tab.item<AnnotationItem>("box").label) << "an empty text removes the label";
    const Chart before = tab.live();
    emit tab.core.didCommitText("Peak", "::label"); // no annotation id: the whole id, which names nothing
    EXPECT_EQ(tab.live(), before);
    // An axis title is stored without the blanks around it.
    emit tab.core.didCommitText("  Sales  ", "x-axis");
    EXPECT_EQ(tab.item<AxisItem>("x-axis").label, std::optional<std::string>("Sales"));

    emit tab.core.didMoveAnnotationLabel("range::label", 8, 9, false);
    EXPECT_FALSE(tab.item<AnnotationItem>("range").labelOffsetX) << "drags are the page's until they end";
    // An offset of zero is still a value: after this commit the offset is present and 0.0, where
    // before it was absent. The undo below has to restore the absence, not another zero.
    emit tab.core.didMoveAnnotationLabel("range::label", 0, 0, true);
    EXPECT_EQ(tab.item<AnnotationItem>("range").labelOffsetX, 0.0);
    EXPECT_EQ(tab.undo().undoActionName(), "Move Annotation Label");
    tab.undo().undo();
    EXPECT_FALSE(tab.item<AnnotationItem>("range").labelOffsetX) << "undo brings back their absence";

    emit tab.core.didMoveAxisLabel("y-axis", 3, 4, false);
    EXPECT_EQ(tab.item<AxisItem>("y-axis").style.titleOffsetX, 0);
    emit tab.core.didMoveAxisLabel("y-axis", 3, 4, true);
    EXPECT_EQ(tab.item<AxisItem>("y-axis").style.titleOffsetY, 4);
    EXPECT_EQ(tab.undo().undoActionName(), "Move Axis Label");
    // The legend is an item of the chart but not an axis, so its id does not lead to an axis
    // title.
    emit tab.core.didMoveAxisLabel("legend", 3, 4, true);
    EXPECT_EQ(tab.undo().undoActionName(), "Move Axis Label");

    emit tab.core.didChangeMarkLabelPlacement("bar", Anchor::top, true, 0, -2, true);
    // The expected value stands in extra parentheses because the preprocessor would otherwise
    // split the macro's arguments at the commas inside the braces.
    EXPECT_EQ(tab.item<BarMark>("bar").label->placement, (LabelPlacement {Anchor::top, true, 0, -2}));
    EXPECT_EQ(tab.undo().undoActionName(), "Move Data Labels");

    // An item's own id is looked for first, however it ends.
    Chart chart = tab.live();
    chart.items.push_back(test::textItem("note::label", "Old"));
    ASSERT_TRUE(tab.controller->commitChartKeepingRows(chart, QStringLiteral("Add")));
    emit tab.core.didCommitText("New", "note::label");
    EXPECT_EQ(tab.item<TextItem>("note::label").text, "New");
}

// Page input the chart cannot take records nothing: a move of an item laid
// out by the chart, margins let go where they were.
TEST(ExplorationDirectEdits, PageInputThatChangesNothingIsNoStep)
{
    EditingTab tab;
    const Chart before = tab.live();
    // The chart lays out a mark, an axis, a range annotation and a rule by itself, so a free
    // position means nothing to them, even when the page commits one.
    for (const char* id : {"bar", "y-axis", "range", "rule"})
        emit tab.core.didMoveItem(id, ItemPosition::relative(Anchor::center, 40, 25), true);
    emit tab.core.didChangePlotMargin(before.margin, true);
    EXPECT_EQ(tab.live(), before);
    EXPECT_FALSE(tab.undo().canUndo());
}

// A gesture let go where it started changes nothing, and the page, which
// drew the gesture's previews, is shown the live item or margins again.
TEST(ExplorationDirectEdits, AGestureLetGoWhereItStartedShowsTheLiveChartAgain)
{
    EditingTab tab;
    const Chart before = tab.live();
    // The gesture takes two flags. (false, true) is a preview away from the start, and (true,
    // false) is the release back at the start, whose value equals the live one.
    struct Case {
        const char* name;
        std::function<void(bool committed, bool moved)> gesture;
        const char* shown;
    };
    const std::vector<Case> cases {
        {"move",
            [&](bool committed, bool moved) {
                // The fixture's text stands at (10, 10), so the unmoved variant sends exactly the
                // live position.
                emit tab.core.didMoveItem("text",
                    moved ? ItemPosition::relative(Anchor::center, 4, 5) : ItemPosition::absolute(10, 10), committed);
            },
            "absolute"},
        {"margins",
            [&](bool committed, bool moved) {
                emit tab.core.didChangePlotMargin(moved ? EdgeInsets {10, 10, 30, 60} : before.margin, committed);
            },
            "margin"},
    };
    for (const Case& c : cases) {
        tab.settle();
        c.gesture(false, true);
        tab.processFor(30);
        ASSERT_EQ(tab.calls("update("), 1) << c.name << ": the preview";
        // Reports the preview as drawn. Without it the patch that restores the live state could
        // still be waiting behind the preview when the scripts are counted.
        tab.core.receiveScriptMessage(QStringLiteral("renderCompleted"), QStringLiteral("null"));
        c.gesture(true, false);
        tab.processFor(30);
        ASSERT_EQ(tab.calls("update("), 2) << c.name << ": the live chart shown again";
        // For the move this tells the two patches apart: the preview carried a relative position,
        // and the restoring patch carries the live absolute one.
        EXPECT_TRUE(tab.scripts.last().contains(QLatin1String(c.shown))) << c.name << ": " << tab.scripts.last().toStdString();
        EXPECT_EQ(tab.live(), before) << c.name;
        EXPECT_FALSE(tab.undo().canUndo()) << c.name;
    }
}

// A panel's commit that changes nothing (the background it had, the theme
// it has) brings the page back from the panel's last preview.
TEST(ExplorationDirectEdits, APanelCommitThatChangesNothingShowsTheLiveChartAgain)
{
    EditingTab tab;
    // The delegate shares the controller's commit, preview queue and item edits, so its previews
    // and commits take the same path to the page as the direct edits.
    ExplorationPanelDelegate delegate(tab.controller->chartCommit(), tab.controller->previews(),
        tab.controller->items(), *tab.pipeline.document, tab.core, [](const QString&) { });
    const Chart before = tab.live();
    // Both commits hand the delegate what the chart already has: the background of the live chart
    // and the theme the delegate itself reports.
    const std::vector<std::pair<const char*, std::function<void()>>> commits {
        {"background", [&] { delegate.setChartBackground(before.background, QStringLiteral("Change Background")); }},
        {"theme", [&] { delegate.applyTheme(delegate.themeId()); }},
    };
    for (const auto& [name, commit] : commits) {
        tab.settle();
        // The red background exists on the page alone. The live chart never takes it, so a commit
        // that finds nothing to change must still repaint.
        delegate.applyLivePatches({PropertyPatch::background(Color::srgb(1, 0, 0, 1))});
        tab.processFor(30);
        ASSERT_EQ(tab.calls("update("), 1) << name << ": the preview";
        tab.core.receiveScriptMessage(QStringLiteral("renderCompleted"), QStringLiteral("null"));
        commit();
        tab.processFor(30);
        // The way back differs from that of the gestures: here the whole live chart is mounted
        // again, where a released gesture is answered by a patch.
        EXPECT_EQ(tab.calls(".mount"), 1) << name << ": the live chart shown again";
        EXPECT_EQ(tab.live(), before) << name;
        EXPECT_FALSE(tab.undo().canUndo()) << name;
    }
}

// A patch reaches the page only once the page holds the chart it patches: a
// whole chart on its way would otherwise be drawn over it.
TEST(ExplorationDirectEdits, PreviewPatchesWaitForAChartOnItsWay)
{
    EditingTab tab;
    // Completions of mounts the page has not answered yet. Calling one plays the page's answer at
    // a moment the test picks.
    std::vector<std::function<void()>> heldMounts;
    // Replaces the evaluator set by EditingTab. It differs in that a mount is recorded and then
    // left without an answer, so the dispatch stays in flight.
    tab.core.setJavaScriptEvaluator([&](const QString& script, charts::ChartViewCore::EvaluationCompletion done) {
        tab.scripts.append(script);
        if (script.contains(QLatin1String(".mount"))) {
            heldMounts.push_back([done] { done(QVariant(QStringLiteral("ok")), std::nullopt); });
            return;
        }
        const QVariant value = script.startsWith(QLatin1String("!!(window.__vornCharts")) ? QVariant(true) : QVariant();
        QTimer::singleShot(0, [done = std::move(done), value] { done(value, std::nullopt); });
    });
    Chart shown = tab.controller->chartForView(tab.live());
    shown.background = Color::srgb(1, 1, 1, 1);
    // Starts the mount that will be held. The next line makes sure it really is on its way, since
    // the rest of the test means nothing otherwise.
    tab.core.setSpec(shown);
    ASSERT_TRUE(tab.core.isDispatchInFlight());

    emit tab.core.didMoveItem("text", ItemPosition::relative(Anchor::center, 4, 5), false);
    tab.processFor(50);
    EXPECT_EQ(tab.calls("update("), 0) << "the chart on its way is not drawn yet";

    ASSERT_EQ(heldMounts.size(), 1u);
    // The answer to the mount ends the dispatch, and the report of the draw follows three lines
    // below. The patch is counted after both have arrived.
    heldMounts.front()();
    tab.processFor(20);
    ASSERT_FALSE(tab.core.isDispatchInFlight());
    tab.core.receiveScriptMessage(QStringLiteral("renderCompleted"), QStringLiteral("null"));
    tab.processFor(50);
    EXPECT_EQ(tab.calls("update("), 1) << "after its draw";
    // Compares the places of the last mount and the last patch in the order of sending. A mount
    // sent after the patch would draw over the preview and make this fail.
    qsizetype lastMount = -1;
    qsizetype lastUpdate = -1;
    for (qsizetype i = 0; i < tab.scripts.size(); ++i) {
        if (tab.scripts[i].contains(QLatin1String(".mount")))
            lastMount = i;
        if (tab.scripts[i].contains(QLatin1String("update(")))
            lastUpdate = i;
    }
    EXPECT_LT(lastMount, lastUpdate) << "the patch goes after the chart";
}

TEST(ExplorationDirectEdits, ReanchoringKeepsTheItemWhereTheLiveChartDrawsIt)
{
    EditingTab tab;
    const PlotFrame plot = tab.controller->items().livePlotFrame();
    EXPECT_EQ(plot.width, 400) << "460 wide less the live margins";
    EXPECT_EQ(plot.height, 300);
    // At the chart's (100, 50): the plot's (70, 30) with the live margins.
    tab.controller->items().setItemAnchor("box-rect", Anchor::center);
    // A reference into the live chart, read before the next edit. Fetch the item again after one,
    // as the lines further down do.
    const RectItem& anchored = tab.item<RectItem>("box-rect");
    EXPECT_EQ(anchored.position, ItemPosition::relative(Anchor::center, -130, -120));
    EXPECT_TRUE(anchored.positionPinned);
    EXPECT_EQ(tab.undo().undoActionName(), "Change Anchor");

    // Unpinning is a step of its own: one undo brings the pin back and leaves the anchor change in
    // place.
    tab.controller->items().setItemAnchorPosition("box-rect", false);
    EXPECT_FALSE(tab.item<RectItem>("box-rect").positionPinned);
    tab.undo().undo();
    EXPECT_TRUE(tab.item<RectItem>("box-rect").positionPinned);
}

// A drag of the plot's edges: previews record nothing, its end is one
// "Resize Plot Area" step; margins that would leave no plot are refused.
TEST(ExplorationDirectEdits, APlotMarginDragPreviewsAndCommitsOneStep)
{
    EditingTab tab;
    const Chart before = tab.live();
    // The left inset is the last of the four. These previews differ in it alone, as in a drag of
    // the plot's left edge.
    for (double left : {40.0, 50.0, 60.0})
        emit tab.core.didChangePlotMargin(EdgeInsets {10, 10, 30, left}, false);
    EXPECT_EQ(tab.live(), before) << "previews leave the live chart";
    EXPECT_FALSE(tab.undo().canUndo());

    emit tab.core.didChangePlotMargin(EdgeInsets {10, 10, 30, 60}, true);
    EXPECT_EQ(tab.live().margin, (EdgeInsets {10, 10, 30, 60}));
    EXPECT_EQ(tab.undo().undoActionName(), "Resize Plot Area");

    // A left margin of 5000 in a view 460 wide leaves no room for a plot. The single undo below
    // returns to the start, so the refused commit added no step either.
    emit tab.core.didChangePlotMargin(EdgeInsets {10, 10, 30, 5000}, true);
    EXPECT_EQ(tab.live().margin, (EdgeInsets {10, 10, 30, 60})) << "no plot left: refused";
    tab.undo().undo();
    EXPECT_EQ(tab.live(), before);
    EXPECT_FALSE(tab.undo().canUndo());
}

// The gestures without a patch of their own (a move, corners, legend sizes,
// an axis's range, an annotation's line, the plot's margins) preview by the
// item alone, or the margins alone, never a whole chart: each preview waits
// for the page's report that it drew the one before, the newest wins, and
// the commit drops what still waits.
TEST(ExplorationDirectEdits, PreviewsWithoutTheirOwnPatchGoAsPatchesThatWaitForThePagesDraw)
{
    EditingTab tab;
    // The step makes the previews of a case differ from one another, so the queue has something
    // newer to prefer. The property is the name the sent patch must contain.
    struct Case {
        const char* name;
        std::function<void(double step)> preview;
        const char* property;
    };
    const std::vector<Case> cases {
        {"move", [&](double v) { emit tab.core.didMoveItem("text", ItemPosition::relative(Anchor::center, v, 5), false); },
            "item"},
        {"corners", [&](double v) { emit tab.core.didChangeCornerRadius("box-rect", v, v, v, v, false); }, "item"},
        {"legend", [&](double v) { emit tab.core.didChangeLegendMetric("legend", 10 + v, std::nullopt, std::nullopt, false); },
            "item"},
        {"axis range", [&](double v) { emit tab.core.didChangeAxisDomain("y-axis", v, 100 + v, false); }, "item"},
        {"margins", [&](double v) { emit tab.core.didChangePlotMargin(EdgeInsets {10, 10, 30, 40 + v}, false); },
            "margin"},
    };
    for (const Case& c : cases) {
        // Each case starts with a page that has drawn what it was sent and with an empty script
        // list, so the counts 1 and 2 hold for every case.
        tab.settle();
        const Chart before = tab.live();
        c.preview(1);
        tab.processFor(30);
        ASSERT_EQ(tab.calls("update("), 1) << c.name;
        const QString property = QString::fromLatin1(c.property);
        // Refers to an element of the script list, so it is read before the next preview can
        // append to that list.
        const QString& sent = tab.scripts.last();
        EXPECT_TRUE(sent.contains(QStringLiteral("\\\"%1\\\"").arg(property)) || sent.contains(QStringLiteral("\"%1\"").arg(property)))
            << c.name << ": " << sent.toStdString();
        // The patch of step 1 has been sent but not reported as drawn, so step 2 waits and step 3
        // takes its place. The report below releases step 3 alone.
        c.preview(2);
        c.preview(3);
        tab.processFor(30);
        EXPECT_EQ(tab.calls("update("), 1) << c.name << ": the page has not drawn the first";
        tab.core.receiveScriptMessage(QStringLiteral("renderCompleted"), QStringLiteral("null"));
        tab.processFor(30);
        EXPECT_EQ(tab.calls("update("), 2) << c.name << ": then only the newest";
        EXPECT_EQ(tab.calls(".mount"), 0) << c.name << ": never a whole chart";
        // Step 4 waits because the page has not reported the draw of step 3. Dropping it empties
        // the queue, so the report that follows has nothing to release.
        c.preview(4);
        tab.controller->previews().drop(); // as a commit does
        tab.core.receiveScriptMessage(QStringLiteral("renderCompleted"), QStringLiteral("null"));
        tab.processFor(30);
        EXPECT_EQ(tab.calls("update("), 2) << c.name << ": a dropped preview is not drawn";
        EXPECT_EQ(tab.live(), before) << c.name;
        EXPECT_FALSE(tab.undo().canUndo()) << c.name;
    }
}

// One line of an annotation dragged: previews change nothing, the end is
// one "Adjust Annotation" step; a key the annotation cannot have is none.
TEST(ExplorationDirectEdits, AnAnnotationLineDragPreviewsThenCommitsOneStep)
{
    EditingTab tab;
    Chart chart = tab.live();
    // The annotation is added by a commit, which is an undo step too. The copy taken after it is
    // therefore the chart the later undo must reach, with the band still in it.
    chart.items.push_back(test::rangeAnnotation("band"));
    ASSERT_TRUE(tab.controller->commitChartKeepingRows(chart, QStringLiteral("Add")));
    tab.settle();
    const Chart before = tab.live();
    for (double v : {3.2, 3.4})
        emit tab.core.didChangeAnnotationLine("band", "end", v, false);
    EXPECT_EQ(tab.live(), before);
    emit tab.core.didChangeAnnotationLine("band", "end", 3.5, true);
    const auto& range = std::get<AnnotationGeometry::Range>(tab.item<AnnotationItem>("band").geometry.shape);
    EXPECT_EQ(range.end, AnnotationAnchorValue::number(3.5));
    // A line's key moves that line alone: the end goes to 3.5 and the start stays at 1.
    EXPECT_EQ(range.start, AnnotationAnchorValue::number(1));
    EXPECT_EQ(tab.undo().undoActionName(), "Adjust Annotation");
    // A range has no line called "middle". The step name would read the same either way; the undo
    // that follows lands exactly on the earlier chart and so shows that nothing was recorded.
    emit tab.core.didChangeAnnotationLine("band", "middle", 9, true);
    EXPECT_EQ(tab.undo().undoActionName(), "Adjust Annotation");
    tab.undo().undo();
    EXPECT_EQ(tab.live(), before);
}
