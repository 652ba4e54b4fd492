// Query-backed content over real DuckDB: one execution gives the first rows
// and the count of all rows, and the document's cache of dynamic frames
// follows the frames (a newer query wins over an older result, a changed
// source frame drops the content, a failed query keeps the engine's text).

#include "PipelineTestSupport.h"

#include "VornTrevani/Canvas/ChartQueries.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Exploration/DynamicFrameContent.h"
#include "VornTrevani/Exploration/ChartTabQuery.h"
#include "VornTrevani/Exploration/DynamicFrameContents.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include <VornCore/Errors/VornError.h>
#include <VornCore/Preview/PreviewEngine.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

constexpr int timeoutMs = 60000;

class DynamicFrameContentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = pipeline.addFileFrame(pipeline.writeFile("sales.csv", generatedCsv(120)), "sales");
        ASSERT_TRUE(settleFrame(pipeline, *frame));
        chart = DataChart::make(pipeline.document.get(), "Sales Chart", frame->id());
        pipeline.document->itemsManager()->addItem({chart}, false);
    }
    ~DynamicFrameContentTest() override
    {
        backgroundPool().waitForDone(30000);
        drainEvents();
    }

    std::string ref() const { return "frame_reference('" + frame->flowDataFrame()->id().toString() + "')"; }

    DynamicFrameContent run(const std::string& query, int limit)
    {
        return readCountedPreview(*coreEngineManager(*pipeline.document)->engine(),
            AnalysisFrame(*userQueryFlow(*pipeline.document, "q", query)), ExternalCredentials(), limit);
    }

    Uuid apply(const std::string& query)
    {
        const DynamicFrameRecordPtr record = applyChartQuery(*pipeline.document, *chart, query);
        EXPECT_TRUE(record);
        return record ? record->id() : Uuid();
    }

    PipelineDocument pipeline;
    std::shared_ptr<DataFrame> frame;
    std::shared_ptr<DataChart> chart;
};

} // namespace

TEST_F(DynamicFrameContentTest, OneRunGivesTheFirstRowsAndTheCountOfAll)
{
    struct Case {
        std::string where;
        int limit;
        int64_t rows;
        int64_t previewRows;
    };
    for (const Case& c : {Case {"id > 20", 50, 100, 50}, Case {"id <= 12", 50, 12, 12}, Case {"id < 0", 50, 0, 0}}) {
        SCOPED_TRACE(c.where);
        const DynamicFrameContent content = run("SELECT id, name FROM " + ref() + " WHERE " + c.where, c.limit);
        EXPECT_EQ(content.rowCount, c.rows);
        ASSERT_TRUE(content.preview);
        EXPECT_EQ(content.preview->nRows(), c.previewRows);
        // The count comes beside the rows, not as a column of theirs.
        ASSERT_EQ(content.columnCount(), 2);
        EXPECT_EQ(content.schema.columns[0].name, "id");
        EXPECT_EQ(content.schema.columns[1].name, "name");
        EXPECT_EQ(content.preview->columnCount(), 2);
    }
    EXPECT_TRUE(isBlankQuery(QStringLiteral(" \n\t ")));
    EXPECT_TRUE(isBlankQuery(QString()));
    EXPECT_FALSE(isBlankQuery(QStringLiteral(" SELECT 1 ")));
}

TEST_F(DynamicFrameContentTest, AQueryThatFailsOrNamesNoFrameThrowsTheEnginesText)
{
    // A reference to no frame of the document is left out of the flow: the
    // engine says what follows.
    try {
        (void)run("SELECT * FROM frame_reference('" + Uuid::random().toString() + "')", 10);
        FAIL() << "expected an engine error";
    } catch (const VornError& error) {
        EXPECT_FALSE(error.message().empty());
    }
    EXPECT_THROW((void)run("SELECT nonsense_column FROM " + ref(), 10), VornError);
}

TEST_F(DynamicFrameContentTest, ContentIsBuiltOnceAndStoredForTheCurrentQueryOnly)
{
    DynamicFrameContents& contents = DynamicFrameContents::of(*pipeline.document);
    EXPECT_EQ(&DynamicFrameContents::of(*pipeline.document), &contents);
    QSignalSpy updates(&contents, &DynamicFrameContents::contentDidUpdate);

    // An id that is no dynamic frame of the document: nothing.
    contents.ensureContent(Uuid::random());
    EXPECT_TRUE(contents.failure(Uuid::random()) == std::nullopt);

    const Uuid id = apply("SELECT id FROM " + ref() + " WHERE id <= 30");
    contents.ensureContent(id);
    contents.ensureContent(id); // while the first runs: no second computation
    ASSERT_TRUE(processEventsUntil([&] { return contents.content(id) != nullptr; }, timeoutMs));
    drainEvents();
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(contents.content(id)->rowCount, 30);

    // Cached: no work, no announcement.
    contents.ensureContent(id);
    drainEvents();
    EXPECT_EQ(updates.count(), 1);

    // A newer query applied while the older one computes: only the newer
    // query's content is stored.
    const Uuid again = apply("SELECT id FROM " + ref() + " WHERE id <= 10");
    EXPECT_EQ(again, id);
    EXPECT_EQ(contents.content(id), nullptr); // the old content went with its query
    contents.buildContent(id);
    apply("SELECT id, name FROM " + ref() + " WHERE id <= 5");
    contents.buildContent(id);
    ASSERT_TRUE(processEventsUntil([&] { return contents.content(id) != nullptr && !contents.isBuilding(id); }, timeoutMs));
    EXPECT_EQ(contents.content(id)->rowCount, 5);
    EXPECT_EQ(contents.content(id)->columnCount(), 2);
}

TEST_F(DynamicFrameContentTest, AFailedQueryKeepsTheEnginesTextAndAChangedSourceDropsTheContent)
{
    DynamicFrameContents& contents = DynamicFrameContents::of(*pipeline.document);
    const Uuid failing = apply("SELECT no_such_column FROM " + ref());
    contents.buildContent(failing);
    ASSERT_TRUE(processEventsUntil([&] { return contents.failure(failing).has_value(); }, timeoutMs));
    EXPECT_EQ(contents.content(failing), nullptr);
    EXPECT_FALSE(contents.failure(failing)->isEmpty());

    const Uuid id = apply("SELECT id FROM " + ref());
    contents.buildContent(id);
    ASSERT_TRUE(processEventsUntil([&] { return contents.content(id) != nullptr; }, timeoutMs));
    EXPECT_FALSE(contents.failure(id));
    EXPECT_EQ(contents.content(id)->rowCount, 120);

    // The frame the query reads changes: its content goes and the charts
    // are told, so they ask again.
    QSignalSpy updates(&contents, &DynamicFrameContents::contentDidUpdate);
    frame->replaceFlowDataFrame(FlowDataFrame::make(frame->flowDataFrame()->id(), "sales",
        AnyFlowSource(UserProvidedQueryFlowSource("SELECT 1 AS id", {}, {}))));
    EXPECT_EQ(contents.content(id), nullptr);
    EXPECT_GE(updates.count(), 1);
    contents.ensureContent(id);
    ASSERT_TRUE(processEventsUntil([&] { return contents.content(id) != nullptr; }, timeoutMs));
    EXPECT_EQ(contents.content(id)->rowCount, 1);
    ASSERT_TRUE(waitForComputation(*frame));
}

TEST_F(DynamicFrameContentTest, ARunsPreviewIsTakenAsTheContentOnlyWhileItIsWhatABuildWouldRead)
{
    DynamicFrameContents& contents = DynamicFrameContents::of(*pipeline.document);
    const std::string query = "SELECT id FROM " + ref() + " WHERE id <= 30";
    const FlowDataFramePtr ran = userQueryFlow(*pipeline.document, "q", query);
    const auto preview = [&](const FlowDataFramePtr& flow, int limit) {
        return readCountedPreview(*coreEngineManager(*pipeline.document)->engine(), AnalysisFrame(*flow),
            ExternalCredentials(), limit);
    };
    const DynamicFrameContent whole = preview(ran, 500);
    const DynamicFrameContent cut = preview(ran, 10); // 10 of 30 rows

    struct Case {
        const char* name;
        std::string applied;
        const DynamicFrameContent* content;
        bool taken;
    };
    const Case cases[] = {
        {"the same text, every row", "  " + query + "\n", &whole, true},
        {"rows cut by the preview's limit", query, &cut, false},
        {"another text", "SELECT id FROM " + ref() + " WHERE id <= 31", &whole, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Uuid id = apply(c.applied);
        QSignalSpy updates(&contents, &DynamicFrameContents::contentDidUpdate);
        EXPECT_EQ(contents.adoptPreview(id, *c.content, *ran), c.taken);
        EXPECT_EQ(updates.count(), c.taken ? 1 : 0);
        EXPECT_EQ(contents.content(id) != nullptr, c.taken);
        EXPECT_FALSE(contents.isBuilding(id)); // taken or not, nothing was run for it
        if (c.taken) {
            EXPECT_EQ(contents.content(id)->rowCount, 30);
        }
        removeChartQuery(*pipeline.document, *chart);
    }

    // While a build runs, the build's answer stands.
    const Uuid building = apply(query);
    contents.buildContent(building);
    EXPECT_FALSE(contents.adoptPreview(building, whole, *ran));
    ASSERT_TRUE(processEventsUntil([&] { return contents.content(building) != nullptr; }, timeoutMs));
    removeChartQuery(*pipeline.document, *chart);

    // A taken preview follows the frame it read like a built content; and a
    // preview of the frame as it was is not taken once it changed.
    const Uuid id = apply(query);
    ASSERT_TRUE(contents.adoptPreview(id, whole, *ran));
    frame->replaceFlowDataFrame(FlowDataFrame::make(frame->flowDataFrame()->id(), "sales",
        AnyFlowSource(UserProvidedQueryFlowSource("SELECT 1 AS id", {}, {}))));
    EXPECT_EQ(contents.content(id), nullptr);
    EXPECT_FALSE(contents.adoptPreview(id, whole, *ran));
    ASSERT_TRUE(waitForComputation(*frame));
}

// The tab's query steps are the chart's own: its manager names them and
// takes them back, and the applied record's content is asked for at once.
TEST_F(DynamicFrameContentTest, TheTabsQueryStepsAreTheChartsOwn)
{
    ObservableUndoManager* undo = ObservableUndoManager::forScope(chart.get());
    const DynamicFrameRecordPtr record
        = applyTabChartQuery(*pipeline.document, *chart, "SELECT id FROM " + ref(), std::nullopt);
    ASSERT_TRUE(record);
    EXPECT_EQ(chart->dynamicFrameId(), std::optional<Uuid>(record->id()));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Apply Chart Query"));
    const DynamicFrameContents& contents = DynamicFrameContents::of(*pipeline.document);
    EXPECT_TRUE(contents.isBuilding(record->id()) || contents.content(record->id()));

    removeTabChartQuery(*pipeline.document, *chart);
    EXPECT_FALSE(chart->dynamicFrameId());
    ASSERT_TRUE(undo->canUndo());
    undo->undo();
    EXPECT_EQ(chart->dynamicFrameId(), std::optional<Uuid>(record->id()));
    undo->undo();
    EXPECT_FALSE(chart->dynamicFrameId());
    EXPECT_FALSE(applyTabChartQuery(*pipeline.document, *DataChart::make(pipeline.document.get(), "Alone", std::nullopt),
        "SELECT 1", std::nullopt))
        << "a chart with no dataset frame takes no query";
}
