// The smaller jobs of a frame against the engine: custom-column pages and
// the filtered preview.

#include "PipelineTestSupport.h"

#include "VornTrevani/Pipeline/CustomColumnsPreview.h"

#include <VornCore/Filters/FilterRule.h>
#include <VornCore/Preview/ArrowPreviewData.h>
#include <VornCore/Preview/Schema.h>
#include <VornCore/Transforms/FilterTransform.h>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Computes generated files with the engine, then changes a frame's custom column, filters or steps
// and waits for the stored state to follow. Results arrive through the event loop, so the tests
// poll the frame's state and then drain events to catch late or stale results. The generated ids
// count up from 1, which lets row counts and first values be worked out by hand. The rollback and
// flow replacement tests use frames without a document and compute nothing.
std::shared_ptr<DataFrame> settledFrame(PipelineDocument& fixture, int rows)
{
    auto frame = fixture.addFileFrame(fixture.writeFile("sales.csv", generatedCsv(rows)));
    EXPECT_TRUE(settleFrame(fixture, *frame));
    return frame;
}

FilterRule rule(const std::string& column, ComparisonOperator op, int64_t value)
{
    return FilterRule{column, op, {AnyDatabaseValue(value)}};
}

// The text of a number or text cell.
std::string cellText(const AnyMaterializedColumn& column, int64_t row)
{
    // The cell is optional: a null in the data is told apart from an empty text.
    const auto cell = column[row];
    if (!cell)
        return "null";
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            // The branches are chosen at compile time because std::to_string does not compile for
            // every type a cell can hold.
            if constexpr (std::is_same_v<T, std::string>)
                return value;
            else if constexpr (std::is_arithmetic_v<T>)
                return std::to_string(value);
            else
                return "?";
        },
        *cell);
}

struct PageCase {
    const char* name;
    int32_t recordLimit;
    int64_t page;
    // Rows the page must hold after both the data and the row limit have cut it.
    int64_t expectedRows;
    int64_t expectedFirstValue; // id * 2 of the page's first row, or -1
};

void PrintTo(const PageCase& c, std::ostream* out)
{
    *out << c.name;
}

class CustomColumnPaging : public ::testing::TestWithParam<PageCase> { };

} // namespace

TEST_P(CustomColumnPaging, APageCoversItsRowsUpToTheRowLimit)
{
    const PageCase& c = GetParam();
    PipelineDocument fixture;
    // Pages hold 10000 rows, so 25000 rows make two full pages and one half page.
    const auto frame = settledFrame(fixture, 25000);
    frame->recordLimit = c.recordLimit;
    editState(*frame, [&](FrameState& s) { s.customColumnIndex = 5; });
    editState(*frame, [&](FrameState& s) { s.customColumnName = "double"; });
    // Set before the expression, since setting the expression asks for whichever page is current
    // at that moment.
    frame->customColumnPage = c.page;
    frame->setCustomColumnExpression("id * 2"); // asks for the current page
    // Waits for an entry, not for rows: a page past the limit is stored as an empty column, and
    // the wait would fail if it were left out.
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->customColumnResults.count(c.page) > 0; }, 20000));
    const auto& column = frame->state()->customColumnResults.at(c.page);
    EXPECT_EQ(column->count(), c.expectedRows);
    // An empty page has no row 0 to read, which -1 marks.
    if (c.expectedFirstValue >= 0) {
        EXPECT_EQ(cellText(*column, 0), std::to_string(c.expectedFirstValue));
    }
    EXPECT_TRUE(frame->state()->customColumnOutcome && frame->state()->customColumnOutcome->isValid);
    EXPECT_FALSE(frame->state()->customColumnError);
    // A page must leave the in-progress set once its result is stored.
    EXPECT_TRUE(frame->state()->customColumnPagesInProgress.empty());
}

// Page 1 starts at id 10001, so its first value is 20002; page 2 starts at id 20001 and gives
// 40002. With 25000 rows page 2 has 5000 left. A limit of 15000 leaves 5000 on page 1 and nothing
// on page 2.
INSTANTIATE_TEST_SUITE_P(Cases, CustomColumnPaging,
    ::testing::Values(PageCase{"first", 50000, 0, 10000, 2}, PageCase{"second", 50000, 1, 10000, 20002},
        PageCase{"clippedByTheData", 50000, 2, 5000, 40002}, PageCase{"clippedByTheLimit", 15000, 1, 5000, 20002},
        PageCase{"pastTheLimit", 15000, 2, 0, -1}),
    [](const ::testing::TestParamInfo<PageCase>& param) { return std::string(param.param.name); });

TEST(CustomColumn, AnInvalidExpressionStoresItsOutcomeWithoutAnEngineCallAndAPageIsFetchedOnce)
{
    PipelineDocument fixture;
    const auto frame = settledFrame(fixture, 100);
    editState(*frame, [&](FrameState& s) { s.customColumnIndex = 5; });
    editState(*frame, [&](FrameState& s) { s.customColumnName = "broken"; });
    fixture.changes->clear();
    frame->setCustomColumnExpression("id +* ");
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->customColumnOutcome.has_value(); }));
    // A rejected expression is recorded as an invalid outcome with a message; the separate error
    // field stays empty, and no page is stored.
    EXPECT_FALSE(frame->state()->customColumnOutcome->isValid);
    EXPECT_TRUE(frame->state()->customColumnOutcome->errorMessage);
    EXPECT_TRUE(frame->state()->customColumnResults.empty());
    EXPECT_FALSE(frame->state()->customColumnError);

    // A valid expression after a broken one must load normally, so the earlier outcome may not
    // block it.
    frame->setCustomColumnExpression("name || '!'");
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->customColumnResults.count(0) > 0; }));
    const auto page = frame->state()->customColumnResults.at(0);
    // Asks for a page that is already stored.
    fixture.controller(*frame)->loadCustomColumnPage(0, DataFrame::customColumnPreviewPageSize);
    // Gives a mistaken second fetch the chance to deliver before the stored page is compared with
    // the first one.
    drainEvents();
    EXPECT_EQ(frame->state()->customColumnResults.at(0), page) << "a page received is not fetched again";
    EXPECT_EQ(cellText(*frame->state()->customColumnResults.at(0), 0), "name1!");
}

TEST(FilteredPreview, TheNewestFilterWinsAndTheLoadingFlagEnds)
{
    PipelineDocument fixture;
    const auto frame = settledFrame(fixture, 300);
    const auto controller = fixture.controller(*frame);
    controller->setShowFilters(true);
    fixture.changes->clear();

    // Two filters in a row with no events processed between them: the first would keep 99 rows,
    // the second keeps 10.
    frame->setFilters({rule("id", ComparisonOperator::LESS_THAN, 100)});
    frame->setFilters({rule("id", ComparisonOperator::LESS_THAN, 11)});
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->previewType == PreviewType::Filters && !frame->state()->isLoadingPreview; }, 20000));
    drainEvents();
    // Extra time for the first filter's result to arrive late; it must be dropped, not stored over
    // the newer one.
    processEventsFor(200);
    ASSERT_TRUE(frame->state()->shape);
    EXPECT_EQ(frame->state()->shape->nRows, 10u);
    ASSERT_TRUE(frame->state()->preview);
    // A filtered preview is stored in the materialized form, so the streamed one is emptied and
    // the frame's own moves to the original fields.
    EXPECT_EQ(frame->state()->arrowPreview, nullptr);
    ASSERT_TRUE(frame->state()->originalArrowPreview) << "the frame's own preview is kept";
    EXPECT_EQ(frame->state()->originalShape->nRows, 300u);
    // Every announcement carries the state it was made with, so a stale result shown for just a
    // moment would be found here too.
    for (const auto& announcement : fixture.changes->naming(FrameChangeSets::previewDidUpdate))
        EXPECT_EQ(announcement.state->shape->nRows, 10u) << "a stale filter result never reached the frame";
    EXPECT_FALSE(frame->state()->isLoadingPreview);
}

// The last filter cleared while its preview is still reading (a filter that
// keeps the last rows scans the whole file, the frame's own first rows come
// at once): the frame's own rows show, not the cleared filter's.
TEST(FilteredPreview, ClearingTheFiltersWhileOneReadsShowsTheFramesOwnRows)
{
    PipelineDocument fixture;
    // Large enough that the filter is still reading when it is cleared; with a small file the race
    // under test might not happen.
    const int rows = 1000000;
    const auto frame = settledFrame(fixture, rows);
    fixture.controller(*frame)->setShowFilters(true);
    // Keeps ids 999996 to 1000000, so a result wrongly left in place would show 5 rows.
    frame->setFilters({rule("id", ComparisonOperator::GREATER_THAN, rows - 5)});
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->isLoadingPreview; }, 20000)) << "the filter runs";
    frame->setFilters({});
    ASSERT_TRUE(processEventsUntil([&] { return !frame->state()->isLoadingPreview; }, 30000));
    // The cleared filter's read has to finish and its result be delivered before the checks,
    // otherwise a late overwrite would go unseen.
    ASSERT_TRUE(backgroundPool().waitForDone(30000));
    drainEvents();
    EXPECT_EQ(frame->state()->previewType, PreviewType::DataFrame);
    // The row count can arrive after the rows themselves, so it is waited for separately.
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->shape.has_value(); }, 30000));
    EXPECT_EQ(frame->state()->shape->nRows, uint64_t(rows)) << "every row is back";
}

// The frame computed again under the open panel's rules (its steps changed,
// or its first rows were still reading when the rules were set): its own rows
// and count land over the filtered ones, and the rules are applied again
// over the new rows.
TEST(FilteredPreview, TheRulesApplyAgainOverTheRowsOfAFrameComputedUnderThem)
{
    PipelineDocument fixture;
    const auto frame = settledFrame(fixture, 300);
    fixture.controller(*frame)->setShowFilters(true);
    frame->setFilters({rule("id", ComparisonOperator::LESS_THAN, 11)});
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->previewType == PreviewType::Filters && !frame->state()->isLoadingPreview; }, 20000));

    std::vector<AnyTransform> steps;
    steps.emplace_back(FilterTransform({rule("id", ComparisonOperator::GREATER_THAN, 5)}));
    // Changing the steps makes the frame compute again while the panel is open and its rule is
    // set.
    frame->flowDataFrame()->setTransforms(std::move(steps));
    ASSERT_TRUE(settleFrame(fixture, *frame));
    // The frame's own rows land first and the rule runs over them afterwards, so settling the
    // frame is not enough.
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->previewType == PreviewType::Filters && !frame->state()->isLoadingPreview; }, 20000))
        << "the frame's own rows stayed under the rules";
    ASSERT_TRUE(backgroundPool().waitForDone(30000));
    drainEvents();
    // Checked again once all background work has landed, in case a late result of the frame put
    // its own rows back.
    EXPECT_EQ(frame->state()->previewType, PreviewType::Filters);
    ASSERT_TRUE(frame->state()->shape);
    EXPECT_EQ(frame->state()->shape->nRows, 5u) << "ids 6 to 10: the rules over the new step";
    ASSERT_TRUE(frame->state()->originalShape);
    // The new step drops ids 1 to 5 of 300, and this count leaves the panel's rule out.
    EXPECT_EQ(frame->state()->originalShape->nRows, 295u) << "the frame's own count is kept";
}

// The filtered count beside the preview's row limit (50): a preview shorter
// than the limit is the count itself, one as long is not.
class FilteredCount : public ::testing::TestWithParam<int> { };

TEST_P(FilteredCount, TheShapeCountsEveryKeptRowWhateverTheLimit)
{
    const int kept = GetParam();
    PipelineDocument fixture;
    const auto frame = settledFrame(fixture, 300);
    // Lowered after the frame has settled, so the filtered preview is the one that meets the limit
    // of 50.
    frame->recordLimit = 50;
    fixture.controller(*frame)->setShowFilters(true);
    // Ids start at 1, so id < kept + 1 keeps exactly that many rows: 0 gives id < 1 and no row,
    // 300 keeps them all.
    frame->setFilters({rule("id", ComparisonOperator::LESS_THAN, kept + 1)});
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->previewType == PreviewType::Filters && !frame->state()->isLoadingPreview; }, 20000));
    ASSERT_TRUE(frame->state()->shape);
    EXPECT_EQ(frame->state()->shape->nRows, uint64_t(kept));
    EXPECT_EQ(frame->state()->shape->nColumns, frame->state()->schema->columns.size());
    ASSERT_TRUE(frame->state()->preview);
    // The preview stops at the limit while the shape goes on: with 51 kept rows the preview has 50
    // and the shape says 51.
    EXPECT_EQ(frame->state()->preview->nRows(), std::min(kept, 50));
}

// 49 is the last count a preview can prove by itself. At 50 and 51 the previews are equally long,
// so the count must come from elsewhere.
INSTANTIATE_TEST_SUITE_P(AroundTheLimit, FilteredCount, ::testing::Values(0, 49, 50, 51, 300));

TEST(FilteredPreview, AFailingFilterBecomesTheFramesFilterErrorAndAClosedPanelDoesNothing)
{
    PipelineDocument fixture;
    const auto frame = settledFrame(fixture, 30);
    const auto controller = fixture.controller(*frame);
    // The rule names a column that does not exist, but with the panel closed it is stored and not
    // run.
    frame->setFilters({rule("no such column", ComparisonOperator::EQUALS, 1)});
    drainEvents();
    EXPECT_EQ(frame->state()->previewType, PreviewType::DataFrame) << "the panel is closed";

    controller->setShowFilters(true);
    controller->computeFilteredPreview();
    ASSERT_TRUE(processEventsUntil([&] { return !fixture.errorAdvisories().empty(); }, 20000));
    EXPECT_EQ(fixture.errorAdvisories().front().type(), AdvisoryType::errorFilter);
    // The loading flag has to end after a failure too, or the frame would seem to load for ever.
    ASSERT_TRUE(processEventsUntil([&] { return !frame->state()->isLoadingPreview; }));
    EXPECT_EQ(frame->state()->previewType, PreviewType::DataFrame) << "the previous preview stays";
}

TEST(CustomColumnsPreview, AFailingExpressionGivesAnEmptyColumnAndTheOthersTheirRows)
{
    PipelineDocument fixture;
    const auto frame = settledFrame(fixture, 50);
    // The failing expression stands between two good ones, so the test shows that neither the one
    // before nor the one after is lost.
    const auto preview = previewCustomColumns(*frame,
        {{"twice", "id * 2"}, {"broken", "no_such_column + 1"}, {"shout", "upper(name)"}}, 0, 10);
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->columns().size(), 3u);
    EXPECT_EQ(preview->columnNames(), (std::vector<std::string>{"twice", "broken", "shout"}));
    EXPECT_EQ(preview->columns()[0]->count(), 10);
    EXPECT_EQ(cellText(*preview->columns()[0], 0), "2");
    // The failed column keeps its place and name with no rows and a text type, so columns of one
    // preview can differ in length and a reader must check each count.
    EXPECT_EQ(preview->columns()[1]->count(), 0);
    EXPECT_EQ(preview->columns()[1]->castableType().id, CastableTypeId::String);
    EXPECT_EQ(cellText(*preview->columns()[2], 0), "NAME1");

    // The flow is the same, but without a document the whole result is null, not a preview of
    // empty columns.
    const auto orphan = DataFrame::make(nullptr, frame->flowDataFrame());
    EXPECT_EQ(previewCustomColumns(*orphan, {{"twice", "id * 2"}}, 0, 10), nullptr) << "no document, no result";
}

namespace {

// The index is that of the last step kept, so index + 1 steps stay, held between none and all: 1
// keeps two, -1 keeps none, and 9 keeps all five.
struct RollbackCase {
    const char* name;
    int64_t lastKeptStep;
    size_t stepsLeft;
};

void PrintTo(const RollbackCase& c, std::ostream* out)
{
    *out << c.name;
}

class Rollback : public ::testing::TestWithParam<RollbackCase> { };

} // namespace

TEST_P(Rollback, KeepsTheStepsUpToTheIndexAndUndoes)
{
    const RollbackCase& c = GetParam();
    std::vector<AnyTransform> steps;
    for (int i = 0; i < 5; ++i)
        steps.emplace_back(FilterTransform({rule("id", ComparisonOperator::GREATER_THAN, i)}));
    const auto frame = DataFrame::make(nullptr, FlowDataFrame::make(Uuid::random(), "f", localSource("/x.csv"), steps));
    UndoManager undo;
    frame->rollback(c.lastKeptStep, &undo);
    EXPECT_EQ(frame->flowDataFrame()->transforms().size(), c.stepsLeft);
    // A rollback that drops nothing must not leave an undo entry that would do nothing; otherwise
    // one undo brings back all five steps and one redo drops them again.
    if (c.stepsLeft < 5) {
        undo.undo();
        EXPECT_EQ(frame->flowDataFrame()->transforms().size(), 5u);
        undo.redo();
        EXPECT_EQ(frame->flowDataFrame()->transforms().size(), c.stepsLeft);
    } else {
        EXPECT_FALSE(undo.canUndo());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Rollback,
    ::testing::Values(RollbackCase{"toTheLastStep", 4, 5}, RollbackCase{"keepTwo", 1, 2}, RollbackCase{"keepNone", -1, 0},
        RollbackCase{"pastTheEnd", 9, 5}),
    [](const ::testing::TestParamInfo<RollbackCase>& param) { return std::string(param.param.name); });

TEST(ReplaceFlowDataFrame, UndoAndRedoAlternateTheTwoFlows)
{
    const auto first = flowFrame("first");
    const auto second = flowFrame("second");
    const auto frame = DataFrame::make(nullptr, first);
    UndoManager undo;
    frame->replaceFlowDataFrame(second, &undo);
    // The flows are compared by identity: the frame holds the given object itself, and undo puts
    // the very same one back.
    EXPECT_EQ(frame->flowDataFrame(), second);
    undo.undo();
    EXPECT_EQ(frame->flowDataFrame(), first);
    undo.redo();
    EXPECT_EQ(frame->flowDataFrame(), second);
}
