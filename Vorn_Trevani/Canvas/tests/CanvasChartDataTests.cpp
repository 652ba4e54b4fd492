// A canvas chart's data request and the dataset filters its selections
// write back, over a real pipeline: which charts get a request and how its
// frame ends, which selections give which rules, and the filter step that
// one action appends to every read/write-connected frame in one undo step.

#include "PipelineTestSupport.h"

#include "VornTrevani/Canvas/CanvasConnections.h"
#include "VornTrevani/Canvas/ChartQueries.h"
#include "VornTrevani/Canvas/DatasetFilters.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Exploration/CanvasChartData.h"
#include "VornTrevani/Exploration/DynamicFrameContents.h"
#include "VornTrevani/Exploration/ExplorationMark.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Transforms/FilterTransform.h>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Bounds the waits for schemas and query results, so one that never arrives fails the test instead
// of hanging it.
constexpr int timeoutMs = 60000;

// The tests insert charts and read the document's connections, so the chart item kind and the
// connections manager are added to the plain pipeline features.
DocumentFeatures canvasFeatures()
{
    DocumentFeatures features = pipelineFeatures();
    features.itemKinds.push_back(DataChart::itemKind());
    features.managers.push_back(CanvasConnections::managerType());
    return features;
}

// The first field lands on the bottom axis and the second on the left one, which is where
// datasetFilter looks for its columns.
chart::Chart lineChart(const char* x, const char* y)
{
    chart::Chart chart;
    chart.items.push_back(chart::LineMark("line", chart::ChannelBinding::field(x), chart::ChannelBinding::field(y)));
    return chart;
}

// Reduces a pipeline to the types of its steps in order, so a test can compare length and order at
// once without spelling out parameters.
std::vector<TransformType> stepTypes(const FlowDataFramePtr& flow)
{
    std::vector<TransformType> types;
    for (const AnyTransform& step : flow->transforms())
        types.push_back(step.transformType());
    return types;
}

// Holds a document with a running pipeline and the frames added to it. Tests build frames through
// addFrame, which returns them fully computed, then attach charts and connections by id.
class CanvasChartDataTest : public ::testing::Test {
protected:
    ~CanvasChartDataTest() override
    {
        // Work still running at the end of a test could reach into the document, so teardown waits
        // for the frames while the members are still alive. A wait that fails here is ignored.
        for (const auto& frame : frames)
            (void)waitForComputation(*frame);
        backgroundPool().waitForDone(30000);
        // Comes last, because jobs that have just finished may have left events to deliver.
        drainEvents();
    }

    std::shared_ptr<DataFrame> addFrame(const std::string& query, const std::string& name)
    {
        auto frame = pipeline.addQueryFrame(query, name);
        // The schema is awaited on its own because tests dereference it directly, and the
        // computation so that later requests start from a settled frame.
        EXPECT_TRUE(processEventsUntil([&] { return frame->state()->schema != nullptr; }, timeoutMs));
        EXPECT_TRUE(waitForComputation(*frame));
        // Remembered for the destructor, which waits on these frames.
        frames.push_back(frame);
        return frame;
    }
    std::shared_ptr<DataFrame> sales()
    {
        // The columns cover the three kinds: x and amount are numeric, day is temporal and region
        // is categorical.
        return addFrame("SELECT * FROM (VALUES (1, 'east', 2.5, DATE '2024-01-01'), (7, 'west', 4.0, DATE "
                        "'2024-02-01'), (12, 'east', 1.0, DATE '2024-03-01')) t(x, region, amount, day)",
            "sales");
    }
    std::shared_ptr<DataChart> chartOn(const std::shared_ptr<DataFrame>& frame)
    {
        // The chart refers to its frame by id alone, which lets another test build one whose frame
        // does not exist.
        auto chart = DataChart::make(pipeline.document.get(), "Sales Chart", frame->id());
        pipeline.document->itemsManager()->insertItem({chart}, false);
        return chart;
    }
    ChartDataEngineAccess engine()
    {
        // Gives the engine the document itself uses, so requests run against the same tables as
        // the frames.
        DocumentCoreEngineManager* engines = coreEngineManager(*pipeline.document);
        return {engines->engine(), engines->externalCredentials()};
    }
    void connect(const DataFrame& frame, const DataChart& chart, CanvasConnection::Mode mode)
    {
        // The connection gets a fresh id, so the same frame and chart can be connected more than
        // once.
        canvasConnections(*pipeline.document)
            ->addConnection({Uuid::random(), frame.id(), chart.id(), mode, std::nullopt});
    }

    // Declared before frames and so destroyed after them: the fixture lets go of its frames while
    // the document still exists.
    PipelineDocument pipeline {true, canvasFeatures()};
    std::vector<std::shared_ptr<DataFrame>> frames;
};

} // namespace

TEST_F(CanvasChartDataTest, ChartsThatCannotBeFilledGetNoRequest)
{
    const auto frame = sales();
    const auto chart = chartOn(frame);

    // An empty chart on a valid frame with a valid engine, so the lack of content is the sole
    // reason for the refusal.
    EXPECT_FALSE(resolveChartData(chart::Chart {}, *chart, engine())) << "no field, no filter, no aggregation";
    EXPECT_FALSE(resolveChartData(lineChart("x", "gone"), *chart, engine())) << "a referenced field is gone";
    // The same chart gets a request in the next test, so the missing engine alone makes the
    // difference here.
    EXPECT_FALSE(resolveChartData(lineChart("x", "amount"), *chart, {})) << "no engine";
    // A random id matches no item in the document. The chart is not inserted either, as resolving
    // takes it directly.
    const auto orphan = DataChart::make(pipeline.document.get(), "Orphan", Uuid::random());
    EXPECT_FALSE(resolveChartData(lineChart("x", "amount"), *orphan, engine())) << "no dataset frame";

    // The group-by step names its own columns: the missing field is not
    // checked, the pipeline answers for it.
    ExplorationAggregateState aggregate;
    aggregate.groupingColumns = {"x"};
    // Shelf aggregates are keyed by the shelf's raw string value, not by the enum.
    aggregate.shelfAggregates[std::string(rawValue(ExplorationShelfKey::left))] = AggregationType::Sum;
    chart->setAggregateState(aggregate);
    const auto request = resolveChartData(lineChart("x", "gone"), *chart, engine());
    // An assertion rather than an expectation, since the next line dereferences the request.
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->input.isAggregated);
}

// One chart is taken through three states, plain, filtered and aggregated. The state set on it
// stays, so the last request carries the filter as well as the group-by.
TEST_F(CanvasChartDataTest, RequestFramesEndInTheChartsFilterAndGroupBySteps)
{
    const auto frame = sales();
    const auto chart = chartOn(frame);

    const auto plain = resolveChartData(lineChart("x", "amount"), *chart, engine());
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->input.isAggregated);
    // The request appends steps of its own, so it must not work on the frame the document owns.
    EXPECT_NE(plain->flow->id(), frame->flowDataFrame()->id()) << "a copy made for the request";
    // With neither filter nor grouping, the pipeline is cut down to the columns the chart uses.
    EXPECT_EQ(stepTypes(plain->flow), std::vector<TransformType> {TransformType::keepColumns});
    EXPECT_EQ(plain->purpose, ChartDataRequest::Purpose::fillTable);

    ExplorationFilterState filters;
    // The filter is on region, a column the chart does not draw.
    filters.entries.push_back({"region", {FilterRule {"region", ComparisonOperator::EQUALS, {AnyDatabaseValue("east")}}}});
    chart->setFilterState(filters);
    const auto filtered = resolveChartData(lineChart("x", "amount"), *chart, engine());
    ASSERT_TRUE(filtered);
    // Comparing the whole list also shows that the keepColumns step is gone once a filter is
    // present.
    EXPECT_EQ(stepTypes(filtered->flow), std::vector<TransformType> {TransformType::filter});
    EXPECT_FALSE(filtered->input.isAggregated);

    ExplorationAggregateState aggregate;
    aggregate.groupingColumns = {"x"};
    aggregate.shelfAggregates[std::string(rawValue(ExplorationShelfKey::left))] = AggregationType::Sum;
    chart->setAggregateState(aggregate);
    const auto aggregated = resolveChartData(lineChart("x", "amount"), *chart, engine());
    ASSERT_TRUE(aggregated);
    EXPECT_TRUE(aggregated->input.isAggregated);
    const auto steps = stepTypes(aggregated->flow);
    // A lower bound, as further steps may follow the group-by; the assertion guards the two index
    // reads below.
    ASSERT_GE(steps.size(), 2u);
    // Filtering has to come before grouping: region is not a grouping column and no longer exists
    // in the grouped rows.
    EXPECT_EQ(steps[0], TransformType::filter);
    EXPECT_EQ(steps[1], TransformType::groupBy);
    // Nothing of the document's own frame changed.
    EXPECT_TRUE(frame->flowDataFrame()->transforms().empty());

    // The series field of the first mark that has one stands in for an unset series column.
    chart::Chart series;
    // The first mark has no series on purpose, so the search has to go on to the second one.
    series.items.push_back(chart::PointMark("point", chart::ChannelBinding::field("x"), chart::ChannelBinding::field("amount")));
    chart::LineMark line("line", chart::ChannelBinding::field("x"), chart::ChannelBinding::field("amount"));
    line.series.push_back({"region"});
    series.items.push_back(line);
    EXPECT_EQ(firstSeriesField(series), std::optional<std::string>("region"));
    // Marks without a series give nothing, not an empty name.
    EXPECT_FALSE(firstSeriesField(lineChart("x", "amount")));
}

// A chart bound to an applied query is filled from the query's result, as
// its tab is: one chart, one data. The request comes once the result is
// computed (asking starts it), reads the query and knows its columns, not
// the dataset's.
TEST_F(CanvasChartDataTest, AChartBoundToAQueryReadsTheQuerysResult)
{
    const auto frame = sales();
    const auto chart = chartOn(frame);
    // The query names the dataset by the id of its flow frame, not by the document item's id or
    // its name.
    const std::string query = "SELECT region, SUM(amount) AS total FROM frame_reference('"
        + frame->flowDataFrame()->id().toString() + "') GROUP BY region";
    const DynamicFrameRecordPtr record = applyChartQuery(*pipeline.document, *chart, query);
    ASSERT_TRUE(record);
    DynamicFrameContents& contents = DynamicFrameContents::of(*pipeline.document);
    EXPECT_FALSE(resolveChartData(lineChart("region", "total"), *chart, engine())) << "none before the result is known";
    // Asserted, because without the result the requests below would fail for a reason that has
    // nothing to do with the test.
    ASSERT_TRUE(processEventsUntil([&] { return contents.content(record->id()) != nullptr; }, timeoutMs))
        << "asking started the query's computation";
    const auto request = resolveChartData(lineChart("region", "total"), *chart, engine());
    ASSERT_TRUE(request);
    // The applied query appears as the source of the request's frame, so its text can be compared
    // directly.
    const auto source = request->flow->source().toUserProvidedQueryFlowSource();
    ASSERT_TRUE(source);
    EXPECT_EQ(source->query(), query) << "the request reads the applied query";
    // These columns exist in the dataset, so the refusal shows that fields are checked against the
    // query's result of region and total.
    EXPECT_FALSE(resolveChartData(lineChart("x", "amount"), *chart, engine())) << "the dataset's columns are not the query's";

    // Removing the query restores the same fields that were refused a moment ago.
    removeChartQuery(*pipeline.document, *chart);
    const auto dataset = resolveChartData(lineChart("x", "amount"), *chart, engine());
    ASSERT_TRUE(dataset) << "back on its dataset";
    // The dataset frame was itself made from a query, so its source converts too and the texts can
    // be compared.
    EXPECT_NE(dataset->flow->source().toUserProvidedQueryFlowSource()->query(), query);
}

TEST_F(CanvasChartDataTest, SelectionsGiveFilterRulesOnQualifyingAxes)
{
    const auto frame = sales();
    // Safe to dereference without a check, as addFrame waited for the schema.
    const ColumnKinds kinds = datasetColumnKinds(frame->state()->schema->columns);
    EXPECT_EQ(kinds.at("x"), chart::DataKind::numeric);
    EXPECT_EQ(kinds.at("day"), chart::DataKind::temporal);
    EXPECT_EQ(kinds.at("region"), chart::DataKind::categorical);
    // A default aggregate state is inactive, so the grouping test in qualify is passed over.
    const ExplorationAggregateState none;

    // The bounds run backwards, 9 to 5, and the expected rules below hold 5 to 9.
    chart::RangeEvent range {"exploration-range-selection", chart::InteractionPhase::commit, 9.0, 5.0};
    const auto vertical = datasetFilter(range, lineChart("x", "amount"), ChartSelectionOrientation::vertical, none, kinds);
    ASSERT_TRUE(vertical);
    const FilterRule keep {"x", ComparisonOperator::BETWEEN, {AnyDatabaseValue(5.0), AnyDatabaseValue(9.0)}};
    const FilterRule remove {"x", ComparisonOperator::NOT_BETWEEN, {AnyDatabaseValue(5.0), AnyDatabaseValue(9.0)}};
    EXPECT_EQ(vertical->keepRules, std::vector<FilterRule> {keep});
    EXPECT_EQ(vertical->removeRules, std::optional<std::vector<FilterRule>>({remove}));
    EXPECT_EQ(vertical->xDomain, std::optional<DataDomain>({5.0, 9.0}));
    // The untouched axis must stay unset, otherwise a range on x would change y as well.
    EXPECT_FALSE(vertical->yDomain);
    const auto entries = datasetFilterMenuEntries(*vertical, true);
    // Checked first, as the entries are then read by index: keep at 0, remove at 1.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].title, QStringLiteral("Keep Only in Dataset"));
    EXPECT_EQ(entries[0].xDomain, vertical->xDomain);
    EXPECT_EQ(entries[1].title, QStringLiteral("Remove from Dataset"));
    EXPECT_EQ(entries[1].rules, std::vector<FilterRule> {remove});
    EXPECT_FALSE(entries[1].xDomain) << "removing never zooms";
    EXPECT_TRUE(entries[0].enabled && entries[1].enabled);

    // A horizontal range reads the y axis; a categorical or missing bound gives nothing.
    EXPECT_EQ(datasetFilter(range, lineChart("region", "x"), ChartSelectionOrientation::horizontal, none, kinds)
                  ->keepRules.front().column,
        "x");
    // Here the bounds fall on region, which is categorical, so the same event that worked for the
    // other orientation gives nothing.
    EXPECT_FALSE(datasetFilter(range, lineChart("region", "x"), ChartSelectionOrientation::vertical, none, kinds));
    // One end is open, and a single bound is not stretched to the end of the data.
    chart::RangeEvent open {"exploration-range-selection", chart::InteractionPhase::commit, 5.0, std::nullopt};
    EXPECT_FALSE(datasetFilter(open, lineChart("x", "amount"), ChartSelectionOrientation::vertical, none, kinds));

    // A box whose two axes qualify keeps both, x first, and offers no remove.
    chart::RectSelectEvent box {"exploration-box-selection", chart::InteractionPhase::commit, 1.0, 4.0, 3.0, 2.0};
    // The box lists x0, y0, x1, y1: x runs from 1 to 3 and y from 4 to 2. The orientation passed
    // has no effect on a box.
    const auto both = datasetFilter(box, lineChart("x", "amount"), ChartSelectionOrientation::vertical, none, kinds);
    ASSERT_TRUE(both);
    ASSERT_EQ(both->keepRules.size(), 2u);
    EXPECT_EQ(both->keepRules[0].column, "x");
    EXPECT_EQ(both->keepRules[1].column, "amount");
    // The y bounds 4 and 2 come out in order, just as a range's do.
    EXPECT_EQ(both->keepRules[1].values, (std::vector<OptionalDatabaseValue> {AnyDatabaseValue(2.0), AnyDatabaseValue(4.0)}));
    EXPECT_FALSE(both->removeRules);
    // With no remove rules the menu holds the keep entry alone.
    EXPECT_EQ(datasetFilterMenuEntries(*both, true).size(), 1u);
    EXPECT_EQ(both->yDomain, std::optional<DataDomain>({2.0, 4.0}));

    // Temporal bounds become dates; an aggregated axis qualifies only when it is grouped by.
    chart::RangeEvent days {"exploration-range-selection", chart::InteractionPhase::commit, 1704067200000.0, 1706745600000.0};
    const auto dated = datasetFilter(days, lineChart("day", "amount"), ChartSelectionOrientation::vertical, none, kinds);
    ASSERT_TRUE(dated);
    // The event gives milliseconds and the rule holds a date built from seconds, the same number
    // divided by 1000.
    EXPECT_EQ(dated->keepRules.front().values.front(), OptionalDatabaseValue(AnyDatabaseValue(Date::fromSecondsSince1970(1704067200.0))));
    ExplorationAggregateState aggregate;
    aggregate.groupingColumns = {"region"};
    aggregate.shelfAggregates[std::string(rawValue(ExplorationShelfKey::left))] = AggregationType::Sum;
    // Rows are grouped by region, so x does not identify source rows and the selection must not
    // filter by it.
    EXPECT_FALSE(datasetFilter(range, lineChart("x", "amount"), ChartSelectionOrientation::vertical, aggregate, kinds));
    aggregate.groupingColumns = {"x"};
    // Grouping by x alone changes the answer; event, chart and kinds are as before.
    EXPECT_TRUE(datasetFilter(range, lineChart("x", "amount"), ChartSelectionOrientation::vertical, aggregate, kinds));

    // Without a read/write connection both items are there, disabled, saying why.
    for (const DatasetFilterMenuEntry& entry : datasetFilterMenuEntries(*vertical, false)) {
        // Covers both entries, the keep one as well as the remove one.
        EXPECT_FALSE(entry.enabled);
        EXPECT_EQ(entry.toolTip, QStringLiteral("Set the connection to read/write to filter the dataset"));
    }
}

// Four frames stand for the cases: two that take the filter, one without the column and one
// connected for reading. A fifth connection points at no frame.
TEST_F(CanvasChartDataTest, FiltersGoIntoEveryReadWriteFrameInOneUndoStep)
{
    const auto first = sales();
    const auto second = addFrame("SELECT * FROM (VALUES (3, 1.5), (8, 2.0)) t(x, amount)", "second");
    // Has no x column, so a rule on x cannot apply although the connection is read/write.
    const auto other = addFrame("SELECT * FROM (VALUES (3, 1.5)) t(id, amount)", "other");
    // Has the column the rule needs, so its connection mode alone keeps it out.
    const auto readOnly = addFrame("SELECT * FROM (VALUES (3, 1.5)) t(x, amount)", "read only");
    const auto chart = chartOn(first);
    // Building the chart on a frame does not connect the two; writing back needs a connection of
    // its own.
    EXPECT_FALSE(hasReadWriteConnection(*pipeline.document, chart->id()));

    connect(*readOnly, *chart, CanvasConnection::Mode::read);
    EXPECT_FALSE(hasReadWriteConnection(*pipeline.document, chart->id()));
    connect(*first, *chart, CanvasConnection::Mode::readWrite);
    // Placed between the two frames that take the filter, so skipping it must not end the loop
    // early.
    connect(*other, *chart, CanvasConnection::Mode::readWrite);
    connect(*second, *chart, CanvasConnection::Mode::readWrite);
    EXPECT_TRUE(hasReadWriteConnection(*pipeline.document, chart->id()));
    // A connection whose frame is gone from the document is passed over.
    canvasConnections(*pipeline.document)
        ->addConnection({Uuid::random(), Uuid::random(), chart->id(), CanvasConnection::Mode::readWrite, std::nullopt});

    const FilterRule keep {"x", ComparisonOperator::BETWEEN, {AnyDatabaseValue(5.0), AnyDatabaseValue(9.0)}};
    UndoManager& undo = pipeline.document->undoManager();
    const auto outcome = applyDatasetFilter(*pipeline.document, chart->id(), {keep}, QStringLiteral("Keep Only in Dataset"));
    // The order is that of the connections. The one whose frame is gone shows up neither here nor
    // among the skipped names.
    EXPECT_EQ(outcome.filteredFrames, (std::vector<Uuid> {first->id(), second->id()}));
    EXPECT_EQ(outcome.skippedFrameNames, std::vector<std::string> {"other"});
    EXPECT_TRUE(skippedFramesMessage(outcome.skippedFrameNames).contains(QStringLiteral("“other”")));
    EXPECT_TRUE(skippedFramesMessage({}).isEmpty());
    for (const auto& frame : {first, second}) {
        // Asserted, since calling back() on an empty list is undefined.
        ASSERT_EQ(frame->flowDataFrame()->transforms().size(), 1u);
        const auto* step = frame->flowDataFrame()->transforms().back().as<FilterTransform>();
        // The conversion gives null for a step of another type, which would crash the comparison
        // below.
        ASSERT_TRUE(step);
        EXPECT_EQ(step->rules, std::vector<FilterRule> {keep});
    }
    // The skipped frame is left without any step, not with one that fails.
    EXPECT_TRUE(other->flowDataFrame()->transforms().empty());
    EXPECT_TRUE(readOnly->flowDataFrame()->transforms().empty());
    // The name handed to applyDatasetFilter ends up on the group, not a name from the single
    // filter steps.
    EXPECT_EQ(undo.undoActionName(), "Keep Only in Dataset");

    // Called once. With a step per frame, this would clear the last frame and leave the filter on
    // the first.
    undo.undo();
    EXPECT_TRUE(first->flowDataFrame()->transforms().empty());
    EXPECT_TRUE(second->flowDataFrame()->transforms().empty()) << "one undo step for every frame";
}
