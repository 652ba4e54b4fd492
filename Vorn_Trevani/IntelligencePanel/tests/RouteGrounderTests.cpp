// The route grounding is computed on a worker from copied texts, capped,
// and only the newest request's result is kept. Its texts are the frame's
// column names and the short cells of rows its preview has already read.

#include "VornTrevani/IntelligencePanel/IntelligenceRouteGrounder.h"

#include <VornTrevani/Document/FrameState.h>
#include <VornTrevani/Platform/BackgroundPool.h>
#include <VornTrevani/TestSupport/TestSupport.h>

#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Preview/AnalysisFrame.h>
#include <VornCore/Preview/ArrowPreviewData.h>
#include <VornCore/Preview/EngineCacheFolders.h>
#include <VornCore/Preview/MaterializedFrame.h>
#include <VornCore/Preview/PreviewEngine.h>
#include <VornCore/Sources/UserProvidedQueryFlowSource.h>

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace vorn {
namespace {

const PreviewEngine& engine()
{
    static const PreviewEngine shared(EngineCacheFolders{"", ""});
    return shared;
}

std::shared_ptr<FlowDataFrame> queryFrame(const std::string& sql)
{
    return FlowDataFrame::make(Uuid::random(), "rows", AnyFlowSource(UserProvidedQueryFlowSource(sql, {}, {})));
}

// The streamed preview of `sql`, nothing read yet.
std::shared_ptr<ArrowPreviewData> streamedPreview(const std::string& sql, int64_t rows)
{
    const auto flow = queryFrame(sql);
    return std::make_shared<ArrowPreviewData>(engine().getPreviewAsArrow(AnalysisFrame(*flow), {}, int32_t(rows), false), rows, rows);
}

std::shared_ptr<const Schema> schemaOf(const std::string& sql)
{
    const auto flow = queryFrame(sql);
    return std::make_shared<const Schema>(engine().getSchema(AnalysisFrame(*flow), {}));
}

// Two text columns and a number; "a very long text of more than twenty four
// characters" is never a grounding text, nor an empty cell or a null.
const std::string mixedRows = "SELECT * FROM (VALUES ('East', 'Año nuevo', 1), ('West', '', 2), "
                              "('Åland', NULL, 3), ('a very long text of more than twenty four characters', 'ok', 4)) "
                              "AS t(region, note, units)";

TEST(RouteGrounder, GroundsOnAWorkerAndKeepsOnlyTheNewestRequest)
{
    std::mutex mutex;
    std::vector<bool> onMain;
    std::vector<size_t> sizes;
    std::atomic<bool> releaseFirst = false;
    IntelligenceRouteGrounder grounder([&](const std::vector<std::string>& texts) {
        if (texts.front() == "first")
            while (!releaseFirst.load())
                QThread::msleep(2);
        {
            const std::lock_guard lock(mutex);
            onMain.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
            sizes.push_back(texts.size());
        }
        IntelligenceRouteGrounding grounding;
        grounding.terms.insert(texts.front());
        return grounding;
    });
    int ready = 0;
    QObject::connect(&grounder, &IntelligenceRouteGrounder::groundingReady, [&] { ++ready; });

    grounder.request({"first"});
    std::vector<std::string> many(IntelligenceRouteGrounder::maxTexts + 10, "second");
    grounder.request(many);
    ASSERT_TRUE(test::processEventsUntil([&] { return ready == 1; }, 10000));
    releaseFirst = true;
    backgroundPool().waitForDone(10000);
    test::drainEvents();
    EXPECT_EQ(ready, 1);
    ASSERT_TRUE(grounder.grounding());
    EXPECT_EQ(grounder.grounding()->terms, std::set<std::string>{"second"});
    const std::lock_guard lock(mutex);
    EXPECT_EQ(onMain, (std::vector<bool>{false, false}));
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), IntelligenceRouteGrounder::maxTexts), sizes.end());

    grounder.clear();
    EXPECT_FALSE(grounder.grounding());
}

TEST(RouteGroundingTexts, ColumnNamesThenTheShortCellsOfRowsAlreadyRead)
{
    const std::shared_ptr<const Schema> schema = schemaOf(mixedRows);
    const std::vector<std::string> names{"region", "note", "units"};

    // Nothing of the stream read yet: the names alone, and nothing is pulled.
    const std::shared_ptr<ArrowPreviewData> unread = streamedPreview(mixedRows, 4);
    EXPECT_EQ(IntelligenceRouteGrounder::groundingTexts(schema.get(), unread.get(), nullptr),
        (std::vector<std::string>{"region", "note", "units", "region", "note"}));
    EXPECT_EQ(unread->consumedRows(), 0);

    // Read (as the table does when it draws): each text column's name and
    // its short cells (24 characters, counted as characters), numbers left
    // out.
    const std::shared_ptr<ArrowPreviewData> read = streamedPreview(mixedRows, 4);
    read->loadBatches(3);
    EXPECT_EQ(IntelligenceRouteGrounder::groundingTexts(schema.get(), read.get(), nullptr),
        (std::vector<std::string>{"region", "note", "units", "region", "East", "West", "Åland", "note", "Año nuevo", "ok"}));

    // The materialised preview: every column's short cells, whatever their
    // type.
    const auto flow = queryFrame(mixedRows);
    const std::shared_ptr<MaterializedFrame> materialized = engine().getPreview(*flow, {}, 10);
    EXPECT_EQ(IntelligenceRouteGrounder::groundingTexts(schema.get(), nullptr, materialized.get()),
        (std::vector<std::string>{"region", "note", "units", "East", "West", "Åland", "Año nuevo", "ok", "1", "2", "3", "4"}));

    // No schema and no preview: nothing.
    EXPECT_TRUE(IntelligenceRouteGrounder::groundingTexts(nullptr, nullptr, nullptr).empty());
}

TEST(RouteGroundingTexts, AtMostTwoHundredRowsAndTheTextCap)
{
    const std::string sql = "SELECT 'v' || range AS label FROM range(500)";
    const std::shared_ptr<ArrowPreviewData> preview = streamedPreview(sql, 500);
    preview->loadAllBatches();
    const std::vector<std::string> texts = IntelligenceRouteGrounder::groundingTexts(nullptr, preview.get(), nullptr);
    ASSERT_EQ(texts.size(), size_t(1 + IntelligenceRouteGrounder::maxPreviewRows));
    EXPECT_EQ(texts.back(), "v199");

    // 2,000 columns: the names alone fill the cap.
    std::vector<SchemaItem> columns;
    for (int i = 0; i < 2000; ++i)
        columns.emplace_back("c" + std::to_string(i), CastableType::String(), "VARCHAR");
    const Schema wide(std::move(columns));
    EXPECT_EQ(IntelligenceRouteGrounder::groundingTexts(&wide, preview.get(), nullptr).size(), IntelligenceRouteGrounder::maxTexts);
}

// The lexical grounding of a request follows the frame's column names and
// cells: the same prompt is grounded on one frame and not on another.
TEST(RouteGroundingTexts, APromptsGroundingFollowsTheFramesColumnsAndCells)
{
    std::string problem;
    const std::shared_ptr<const IntelligenceRouteClassifier> classifier = IntelligenceRouteClassifier::shared(&problem);
    ASSERT_TRUE(classifier) << problem;
    struct Case {
        const char* sql;
        const char* prompt;
        float lexical;
    };
    const Case cases[] = {
        {"SELECT 'East' AS region, 10 AS sales", "sales in region 2024", 1.0f},
        {"SELECT 'East' AS area, 10 AS revenue", "sales in region 2024", 1.0f / 3.0f},
        {"SELECT 'East' AS area, 10 AS revenue", "only east", 1.0f},      // a cell's text
        {"SELECT 'North' AS area, 10 AS revenue", "only east", 0.0f},
        {"SELECT 'East' AS region, 10 AS revenue", "show me regions", 1.0f}, // a plural of a column
        {"SELECT 'East' AS area, 10 AS revenue", "show me regions", 0.0f},
    };
    for (const Case& row : cases) {
        FrameState state;
        state.schema = schemaOf(row.sql);
        state.arrowPreview = streamedPreview(row.sql, 1);
        state.arrowPreview->loadAllBatches();
        const IntelligenceRouteGrounding grounding = classifier->grounding(IntelligenceRouteGrounder::groundingTexts(state), true);
        EXPECT_FLOAT_EQ(IntelligenceRouteClassifier::lexicalGrounding(row.prompt, IntelligenceRouteSurface::dataset, &grounding),
            row.lexical)
            << row.sql << " / " << row.prompt;
        EXPECT_FALSE(grounding.termVectors.empty()) << row.sql;
        // Off the dataset surface a grounding counts for nothing.
        EXPECT_EQ(IntelligenceRouteClassifier::lexicalGrounding(row.prompt, IntelligenceRouteSurface::chart, &grounding), 0.0f);
    }
}

TEST(RouteGroundingTexts, AFrameIsGroundedAgainOnlyWhenWhatItShowsChanged)
{
    // Counted on the worker: a request replaced by a later one still computes.
    std::atomic<int> computed = 0;
    IntelligenceRouteGrounder grounder([&](const std::vector<std::string>& texts) {
        ++computed;
        IntelligenceRouteGrounding grounding;
        grounding.terms.insert(texts.begin(), texts.end());
        return grounding;
    });
    int ready = 0;
    QObject::connect(&grounder, &IntelligenceRouteGrounder::groundingReady, [&] { ++ready; });
    const Uuid frame = Uuid::random();
    FrameState state;
    state.schema = schemaOf(mixedRows);
    state.arrowPreview = streamedPreview(mixedRows, 4);

    grounder.requestForFrame(frame, state);
    ASSERT_TRUE(test::processEventsUntil([&] { return ready == 1; }, 10000));
    EXPECT_EQ(grounder.grounding()->terms, (std::set<std::string>{"region", "note", "units"}));
    grounder.requestForFrame(frame, state); // the same: nothing new
    backgroundPool().waitForDone(10000);
    test::drainEvents();
    EXPECT_EQ(computed, 1) << "the same frame showing the same was grounded again";
    EXPECT_EQ(ready, 1);
    // The table read its rows since: grounded again, with the cells.
    state.arrowPreview->loadAllBatches();
    grounder.requestForFrame(frame, state);
    ASSERT_TRUE(test::processEventsUntil([&] { return ready == 2; }, 10000));
    EXPECT_TRUE(grounder.grounding()->terms.count("East"));
    // Another frame with the same content, and a new schema: each grounded.
    grounder.requestForFrame(Uuid::random(), state);
    ASSERT_TRUE(test::processEventsUntil([&] { return ready == 3; }, 10000));
    state.schema = schemaOf("SELECT 1 AS other");
    grounder.requestForFrame(frame, state);
    ASSERT_TRUE(test::processEventsUntil([&] { return ready == 4; }, 10000));
    EXPECT_TRUE(grounder.grounding()->terms.count("other"));
    backgroundPool().waitForDone(10000);
    test::drainEvents();
    EXPECT_EQ(ready, 4);
}

} // namespace
} // namespace vorn
