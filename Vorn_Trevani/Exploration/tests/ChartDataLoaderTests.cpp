// Loading an exploration chart's rows on DuckDB: the point limit, column
// matching, and one outcome (and one completion) per edit however loads
// overlap.

#include "VornTrevani/Exploration/ChartDataLoader.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Preview/ArrowStreamResult.h>
#include <VornCore/Preview/EngineCacheFolders.h>
#include <VornCore/Preview/PreviewEngine.h>
#include <VornCore/Sources/LocalFlowSource.h>
#include <VornCore/Sources/UserProvidedQueryFlowSource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace vorn;

namespace {

// The engine is made on the first call and then shared by the tests that ask for it. The test
// about dropped caches makes its own, because it depends on what its engine has cached.
std::shared_ptr<const PreviewEngine> sharedEngine()
{
    static const auto engine = std::make_shared<const PreviewEngine>(EngineCacheFolders {"", ""});
    return engine;
}

// The query gives two columns, n and text: three rows are 0, 1, 2 and r0, r1, r2. In a
// RequestColumn the chart's name comes first and the query's name second, so by default text is
// loaded as label. Each call makes a frame with a new random id, so two requests never share one.
ChartDataRequest rowsRequest(int64_t rows, std::vector<RequestColumn> columns = {{"n", "n"}, {"label", "text"}})
{
    const auto flow = FlowDataFrame::make(Uuid::random(), "rows",
        AnyFlowSource(UserProvidedQueryFlowSource(
            "SELECT range AS n, 'r' || range AS text FROM range(" + std::to_string(rows) + ")", {}, {})));
    ChartDataRequest request;
    request.input.engine = sharedEngine();
    request.input.frame = std::make_shared<const AnalysisFrame>(*flow);
    request.input.columns = std::move(columns);
    return request;
}

// Counts and keeps what a loader emits. It has to be made before the first load, or willLoad is
// missed, and it must stay at its address while the loader can emit, since the connected lambdas
// hold its this pointer.
struct Recorder {
    explicit Recorder(ChartDataLoader& loader)
    {
        QObject::connect(&loader, &ChartDataLoader::willLoad, [this] { ++willLoad; });
        // The data and the action name are appended together, so the same index in both lists
        // means the same load.
        QObject::connect(&loader, &ChartDataLoader::didLoad, [this](const ChartData& data, const ChartDataRequest& request) {
            loaded.push_back(data);
            actions.push_back(request.actionName);
        });
        QObject::connect(&loader, &ChartDataLoader::didPause,
            [this](qint64 rows, const ChartDataRequest&) { paused.push_back(rows); });
        QObject::connect(&loader, &ChartDataLoader::didFail, [this](const ChartDataRequest&, const QString& text) {
            ++failed;
            failureTexts.push_back(text);
        });
        QObject::connect(&loader, &ChartDataLoader::didFinish, [this] { ++finished; });
    }
    int willLoad = 0;
    int failed = 0;
    std::vector<QString> failureTexts;
    int finished = 0;
    std::vector<ChartData> loaded;
    std::vector<std::string> actions;
    std::vector<qint64> paused;
};

// Runs the event loop until the loader is idle. The 60 second cap ends the loop for a load that
// never finishes, and the test's own expectations then report it.
void waitUntilIdle(ChartDataLoader& loader)
{
    QElapsedTimer timer;
    timer.start();
    while (loader.isLoading() && timer.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // A replaced or cancelled job can still be running in the pool when the loader is idle.
    // Waiting for the pool and then handling events once more lets a late result arrive before the
    // test counts signals, so a stray second outcome is seen and not missed.
    backgroundPool().waitForDone();
    QCoreApplication::processEvents();
}

// An edit being committed whose completion records each call in `calls`.
ChartDataRequest editRequest(ChartDataRequest request, std::vector<bool>& calls, std::string actionName = "Edit")
{
    request.purpose = ChartDataRequest::Purpose::commitEdit;
    request.actionName = std::move(actionName);
    // The completion holds a reference to the vector, so the vector has to live until the
    // completion has run. Copies of the request share this one completion, so an edit that is
    // copied or taken back still has a single answer to give.
    request.completion = std::make_shared<ChartEditCompletion>([&calls](bool applied) { calls.push_back(applied); });
    return request;
}

} // namespace

struct PointLimitCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and has to be unique among the cases.
    const char* name;
    int64_t rows;
    bool isAggregated;
    bool plotsAllPoints;
    bool loads;
};

class ChartDataLoaderPointLimit : public testing::TestWithParam<PointLimitCase> {};

// A load ends in one of two ways, with rows or with a pause, and didFinish comes once for either.
TEST_P(ChartDataLoaderPointLimit, ReadsUpToTheLimitAndPausesAboveIt)
{
    ChartDataLoader loader;
    Recorder seen(loader);
    ChartDataRequest request = rowsRequest(GetParam().rows);
    request.input.isAggregated = GetParam().isAggregated;
    request.input.plotsAllPoints = GetParam().plotsAllPoints;
    loader.load(request);
    waitUntilIdle(loader);
    EXPECT_EQ(seen.finished, 1);
    if (GetParam().loads) {
        ASSERT_EQ(seen.loaded.size(), 1u);
        // Holds for the case without rows too: an Arrow stream carries its schema even when no row
        // follows, so an empty result is still a load and not a failure.
        EXPECT_FALSE(seen.loaded[0].arrowData.empty());
        EXPECT_FALSE(loader.pausedRequest());
    } else {
        // The pause reports the full row count, here one more than the limit, and the request is
        // kept so that it can be taken up again.
        EXPECT_EQ(seen.paused, std::vector<qint64> {GetParam().rows});
        EXPECT_TRUE(loader.pausedRequest());
    }
}

// The limit itself still loads and one row more pauses. The next two cases use that same row
// count, so what lets them load is the flag alone.
INSTANTIATE_TEST_SUITE_P(Cases, ChartDataLoaderPointLimit,
    testing::Values(PointLimitCase {"exactlyTheLimit", chartPointLimit, false, false, true},
        PointLimitCase {"oneMore", chartPointLimit + 1, false, false, false},
        PointLimitCase {"aggregatedRowsHaveNoLimit", chartPointLimit + 1, true, false, true},
        PointLimitCase {"allPointsAsked", chartPointLimit + 1, false, true, true},
        PointLimitCase {"noRows", 0, false, false, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Aggregated rows and all points asked for are read without counting them
// first: what arrives is every row, as the counted load reads them.
TEST(ChartDataLoader, RowsReadWithoutACountAreEveryRowTheCountedLoadReads)
{
    // Gives back the rows' bytes, or an empty vector when there was not exactly one load. Every
    // call makes its own frame, so equal bytes mean equal rows and not one result read twice.
    const auto loaded = [](int64_t rows, bool isAggregated, bool plotsAllPoints) {
        ChartDataLoader loader;
        Recorder seen(loader);
        ChartDataRequest request = rowsRequest(rows);
        request.input.isAggregated = isAggregated;
        request.input.plotsAllPoints = plotsAllPoints;
        loader.load(request);
        waitUntilIdle(loader);
        EXPECT_EQ(seen.finished, 1);
        return seen.loaded.size() == 1 ? seen.loaded[0].arrowData : std::vector<uint8_t> {};
    };
    // The largest count has to stay within the point limit, or the counted load would pause and
    // leave nothing to compare with.
    for (const int64_t rows : {int64_t(0), int64_t(1), int64_t(70'000)}) {
        SCOPED_TRACE(rows);
        const std::vector<uint8_t> counted = loaded(rows, false, false);
        // Without this check two loads that both failed would compare as equal.
        ASSERT_FALSE(counted.empty());
        EXPECT_EQ(loaded(rows, true, false), counted) << "aggregated";
        EXPECT_EQ(loaded(rows, false, true), counted) << "all points";
    }
    // Above the point limit nothing is cut: more rows than the limit's own.
    const std::vector<uint8_t> atLimit = loaded(chartPointLimit, false, false);
    // The counted load pauses at this size, so there are no bytes to match exactly. Being larger
    // than the full limit's result shows that the rows were not cut there.
    const std::vector<uint8_t> above = loaded(chartPointLimit + 1000, true, false);
    EXPECT_GT(above.size(), atLimit.size());
}

// A requested column that the query lacks is left out while the others load. The load fails only
// when none is left.
TEST(ChartDataLoader, MatchesRequestedColumnsByQueryNameAndNamesThemAsTheChartDoes)
{
    ChartDataLoader loader;
    Recorder seen(loader);
    // SUM(n) is the chart's name for the query's n. The second pair asks for a query column that
    // does not exist.
    loader.load(rowsRequest(10, {{"SUM(n)", "n"}, {"gone", "missing"}, {"label", "text"}}));
    waitUntilIdle(loader);
    ASSERT_EQ(seen.loaded.size(), 1u);
    const auto& columns = seen.loaded[0].columns;
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].name(), "SUM(n)");
    EXPECT_EQ(columns[0].kind(), chart::DataKind::numeric);
    EXPECT_EQ(columns[1].kind(), chart::DataKind::categorical);
    // The map runs from query name to chart name and keeps the missing column as well, so it can
    // have more entries than there are loaded columns.
    EXPECT_EQ(seen.loaded[0].columnRenames,
        (std::map<std::string, std::string> {{"n", "SUM(n)"}, {"missing", "gone"}, {"text", "label"}}));

    // The request names no column at all, so nothing can match. The failure carries an empty text
    // because no query error caused it, and the edit is answered with false.
    std::vector<bool> calls;
    loader.load(editRequest(rowsRequest(10, {}), calls));
    waitUntilIdle(loader);
    EXPECT_EQ(seen.failed, 1) << "no requested column exists";
    EXPECT_EQ(seen.failureTexts, std::vector<QString> {QString()}) << "the engine said nothing";
    EXPECT_EQ(calls, std::vector<bool> {false});
}

// The series column's values come with the rows, as a table of them would
// give them: first-occurrence order, a missing value as "NULL".
TEST(ChartDataLoader, NamesTheSeriesValuesOfTheRowsInTheOrderTheyComeIn)
{
    // Runs one query through a new loader and returns the series values that came with the rows,
    // or nothing when none were given.
    const auto loadedValues = [](const std::string& query, std::vector<RequestColumn> columns,
                                  std::optional<std::string> series) {
        ChartDataLoader loader;
        Recorder seen(loader);
        const auto flow = FlowDataFrame::make(Uuid::random(), "rows", AnyFlowSource(UserProvidedQueryFlowSource(query, {}, {})));
        ChartDataRequest request;
        request.input.engine = sharedEngine();
        request.input.frame = std::make_shared<const AnalysisFrame>(*flow);
        request.input.columns = std::move(columns);
        request.input.seriesColumn = std::move(series);
        loader.load(request);
        waitUntilIdle(loader);
        // An EXPECT and not an ASSERT, because an ASSERT can't be used where a value is returned.
        // The next line therefore guards the empty list itself.
        EXPECT_EQ(seen.loaded.size(), 1u);
        return seen.loaded.empty() ? std::nullopt : seen.loaded[0].seriesValues;
    };
    // ORDER BY fixes the order of the rows, and the order of first occurrence depends on it. Toys
    // comes in rows 1 and 4 but is named once, in first place, and the missing product of row 3
    // takes the third.
    const std::string products = "SELECT * FROM (VALUES (1, 'Toys'), (2, 'Tools'), (3, NULL), (4, 'Toys'), (5, 'Books')) "
                                 "AS t(n, product) ORDER BY n";
    EXPECT_EQ(loadedValues(products, {{"n", "n"}, {"product", "product"}}, "product"),
        (std::vector<std::string> {"Toys", "Tools", "NULL", "Books"}));
    // The series is given by the chart's name, Product, while the query calls it product, so it
    // has to be found through the requested columns.
    EXPECT_EQ(loadedValues(products, {{"n", "n"}, {"Product", "product"}}, "Product"),
        (std::vector<std::string> {"Toys", "Tools", "NULL", "Books"}))
        << "found under its query name";
    EXPECT_FALSE(loadedValues(products, {{"n", "n"}, {"product", "product"}}, std::nullopt)) << "no series asked for";
    EXPECT_FALSE(loadedValues(products, {{"n", "n"}, {"product", "product"}}, "n")) << "numbers are no series values";
    // One distinct value above the limit gives no list at all, not a shortened one.
    const std::string many = "SELECT 'v' || range AS label FROM range(" + std::to_string(seriesValueLimit + 1) + ")";
    EXPECT_FALSE(loadedValues(many, {{"label", "label"}}, "label")) << "too many to name";
    // The limit is on distinct values and not on rows: 70,000 rows with three labels still get
    // their list.
    const std::string enough = "SELECT 'v' || (range % 3) AS label FROM range(70000)";
    EXPECT_EQ(loadedValues(enough, {{"label", "label"}}, "label"), (std::vector<std::string> {"v0", "v1", "v2"}))
        << "every batch of the rows is read";
}

TEST(ChartDataLoader, AFailedQueryCarriesTheEnginesTextAndAppliesNoEdit)
{
    ChartDataLoader loader;
    Recorder seen(loader);
    ChartDataRequest request = rowsRequest(10);
    const auto broken = FlowDataFrame::make(Uuid::random(), "broken",
        AnyFlowSource(UserProvidedQueryFlowSource("SELECT n FROM table_that_is_not_there", {}, {})));
    // Only the frame is replaced and the requested columns stay, so the failure comes from running
    // the query.
    request.input.frame = std::make_shared<const AnalysisFrame>(*broken);
    std::vector<bool> calls;
    loader.load(editRequest(request, calls));
    waitUntilIdle(loader);
    ASSERT_EQ(seen.failed, 1);
    // Looks for the table's name alone, so the test does not depend on how the engine words the
    // rest.
    EXPECT_TRUE(seen.failureTexts[0].contains(QStringLiteral("table_that_is_not_there"))) << seen.failureTexts[0].toStdString();
    EXPECT_TRUE(seen.loaded.empty());
    EXPECT_EQ(calls, std::vector<bool> {false});
}

// Loading again is enough to replace a load in flight, with no cancel in between. The replaced
// load emits no rows and no didFinish, so two willLoad signals are followed by one finish.
TEST(ChartDataLoader, ANewerLoadSupersedesTheOneInFlight)
{
    ChartDataLoader loader;
    Recorder seen(loader);
    std::vector<bool> first;
    loader.load(editRequest(rowsRequest(500'000), first, "first"));
    ChartDataRequest fast = rowsRequest(5);
    fast.actionName = "second";
    loader.load(fast);
    // Checked before any event is handled: the older edit gets its answer inside the second load()
    // call, not when its job ends.
    EXPECT_EQ(first, std::vector<bool> {false}) << "told at once";
    waitUntilIdle(loader);
    EXPECT_EQ(seen.willLoad, 2);
    EXPECT_EQ(seen.actions, std::vector<std::string> {"second"});
    EXPECT_EQ(seen.finished, 1);
    EXPECT_EQ(first, std::vector<bool> {false}) << "never twice";
}

// A cancelled load still emits didFinish, unlike one that is replaced, where the newer load's
// finish stands for both. The edit is answered with false once.
TEST(ChartDataLoader, CancelDeliversNothingButFinish)
{
    ChartDataLoader loader;
    Recorder seen(loader);
    std::vector<bool> calls;
    loader.load(editRequest(rowsRequest(500'000), calls));
    loader.cancel();
    waitUntilIdle(loader);
    EXPECT_EQ(calls, std::vector<bool> {false});
    EXPECT_TRUE(seen.loaded.empty());
    EXPECT_EQ(seen.finished, 1);
}

// A cancelled load leaves nothing cached for its frame, so the next load
// reads the file afresh; another frame's cached rows stay. The files are
// rewritten with labels of the same length and their old modification time,
// which only a dropped cache notices.
TEST(ChartDataLoader, CancelDropsTheFramesCachedResultsAndNoOtherFrames)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Writes the two-row file. If the file is already there, its modification time is read before
    // the rewrite and put back after it.
    const auto writeCsv = [&](const std::string& name, const std::string& prefix) {
        const std::string path = folder.filePath(QString::fromStdString(name)).toStdString();
        std::optional<std::filesystem::file_time_type> time;
        if (std::filesystem::exists(path))
            time = std::filesystem::last_write_time(path);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement. That has to happen before the old time is put back, as a later write would
        // change the time again.
        std::ofstream(path, std::ios::trunc) << "n,label\n1," << prefix << " 1\n2," << prefix << " 2\n";
        if (time)
            std::filesystem::last_write_time(path, *time);
        return path;
    };
    const auto frameOver = [](const std::string& path) {
        return std::make_shared<const AnalysisFrame>(
            *FlowDataFrame::make(Uuid::random(), "Data", AnyFlowSource(LocalFlowSource(FileUrl(path)))));
    };
    // The loader below has to get this same engine, because the label is read through it and the
    // cached rows belong to it.
    const auto engine = std::make_shared<const PreviewEngine>(EngineCacheFolders {"", ""});
    // The first label as a cached preview of the frame gives it.
    const auto cachedLabel = [&](const AnalysisFrame& frame) -> std::string {
        const auto rows = engine->getPreviewAsArrow(frame, {}, 2, true);
        std::vector<std::string> formats;
        for (const auto& column : rows->schema())
            formats.push_back(column.format);
        const auto batch = rows->nextBatch(formats);
        // Column 1 is label and row 0 is the first row. Without a batch the text is empty, which
        // matches neither label and so fails the check.
        return batch ? batch->getText(1, 0).value_or("") : "";
    };

    const auto cancelled = frameOver(writeCsv("cancelled.csv", "old"));
    const auto other = frameOver(writeCsv("other.csv", "old"));
    ASSERT_EQ(cachedLabel(*cancelled), "old 1");
    ASSERT_EQ(cachedLabel(*other), "old 1");
    writeCsv("cancelled.csv", "new");
    writeCsv("other.csv", "new");
    // Shows that the cache hides the rewrite. Without this step, reading the new label at the end
    // would not prove that cancelling dropped anything.
    ASSERT_EQ(cachedLabel(*cancelled), "old 1") << "the rewrite is not noticed while the rows are cached";

    ChartDataLoader loader;
    Recorder seen(loader);
    ChartDataRequest request;
    request.input.engine = engine;
    request.input.frame = cancelled;
    request.input.columns = {{"label", "label"}};
    loader.load(request);
    // Follows the load directly, with no events handled in between, so no rows have been delivered
    // yet.
    loader.cancel();
    waitUntilIdle(loader);
    EXPECT_TRUE(seen.loaded.empty());
    EXPECT_EQ(cachedLabel(*cancelled), "new 1") << "the cancelled frame's cache is gone";
    EXPECT_EQ(cachedLabel(*other), "old 1") << "another frame's cache stays";
}

TEST(ChartDataLoader, APausedEditIsToldFalseWhenReplacedDiscardedOrTheLoaderGoes)
{
    // Declared outside the inner block because the last answer is given while the loader is being
    // destroyed, and it is read after that.
    std::vector<bool> calls;
    {
        ChartDataLoader loader;
        // Leaves the loader with a paused edit: one row above the limit, with neither flag set
        // that would let it load.
        const auto paused = [&] {
            loader.load(editRequest(rowsRequest(chartPointLimit + 1), calls));
            waitUntilIdle(loader);
            ASSERT_TRUE(loader.pausedRequest());
        };
        paused();
        loader.load(rowsRequest(3));
        waitUntilIdle(loader);
        EXPECT_EQ(calls, std::vector<bool> {false}) << "a load clears the paused request";
        paused();
        loader.discardPausedRequest();
        EXPECT_EQ(calls, (std::vector<bool> {false, false}));
        // Nothing is paused now, so this must add no answer. The count of two checked further down
        // covers it.
        loader.discardPausedRequest();
        paused();
        // Taking the request hands it to the caller together with its open completion, and the
        // loader no longer answers for it.
        auto taken = loader.takePausedRequest();
        ASSERT_TRUE(taken);
        EXPECT_EQ(calls.size(), 2u) << "taking it to load all points resolves nothing";
        // With this flag the same rows load and do not pause. A successful load adds no answer to
        // the list, so the third false at the end belongs to the edit paused last.
        taken->input.plotsAllPoints = true;
        loader.load(*taken);
        waitUntilIdle(loader);
        paused();
    }
    EXPECT_EQ(calls, (std::vector<bool> {false, false, false})) << "the loader went with a paused edit";
}
