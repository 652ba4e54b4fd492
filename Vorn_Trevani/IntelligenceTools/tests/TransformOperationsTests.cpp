// Every add_transform operation on a real frame: the sentence the model
// reads, one undo taking the change back, and the step count it adds.

#include "VornTrevani/IntelligenceTools/DocumentIntelligenceDataStore.h"
#include "VornTrevani/IntelligenceTools/IntelligenceTransformRequest.h"

#include "PipelineTestSupport.h"
#include "VornTrevani/Pipeline/FrameRunner.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// One row of the table below. The label becomes part of the test's name, so it has to be unique
// and made of letters, digits or underscores. The detail is the middle of the sentence the store
// returns, and steps is the number of transforms expected on the frame before the undo.
struct OperationCase {
    const char* label;
    std::function<void(IntelligenceTransformRequest&)> fill;
    std::string detail;
    size_t steps;
};

// Starts from a default request, so a field that the case doesn't fill keeps its default value.
IntelligenceTransformRequest requestOf(const OperationCase& operation)
{
    IntelligenceTransformRequest request;
    operation.fill(request);
    return request;
}

// The document and frame are built once and shared by the cases, so each case must leave the frame
// without transforms for the next one.
class TransformOperations : public ::testing::TestWithParam<OperationCase> {
protected:
    static void SetUpTestSuite()
    {
        s_fixture = new test::PipelineDocument;
        // The three lists unnest side by side into the rows (1, ' a', 1.5), (2, 'b', NULL) and (3,
        // 'b', 3.0). The leading space gives trim something to do, the second b serves the
        // duplicate cases and the NULL serves fill_nulls.
        s_frame = s_fixture->addQueryFrame("SELECT unnest([1, 2, 3]) AS id, unnest([' a', 'b', 'b']) AS kind, "
                                           "unnest([1.5::DOUBLE, NULL, 3.0]) AS price",
            "Items");
        ASSERT_TRUE(test::settleFrame(*s_fixture, *s_frame));
        // Leaves the undo stack empty, so that after one undo in a case canUndo() must be false.
        s_fixture->document->undoManager().removeAllActions();
    }
    // Waits for events, the frame's computation and the pool before anything is freed, since work
    // still running could reach the frame or the document.
    static void TearDownTestSuite()
    {
        test::processEventsFor(300);
        test::waitForComputation(*s_frame);
        backgroundPool().waitForDone(30000);
        test::drainEvents();
        // The static pointer would otherwise keep the frame alive past the document deleted on the
        // next line.
        s_frame.reset();
        delete s_fixture;
        s_fixture = nullptr;
    }

    static inline test::PipelineDocument* s_fixture = nullptr;
    static inline std::shared_ptr<DataFrame> s_frame;
};

// Applies one operation, compares the whole sentence and the step count, then undoes once. An
// operation of several steps must still be a single undo entry: removeValues adds three
// transforms, and one undo has to take away all three.
TEST_P(TransformOperations, SayWhatChangedAndAreOneUndo)
{
    DocumentIntelligenceDataStore store(s_fixture->document.get());
    const IntelligenceTransformRequest request = requestOf(GetParam());
    const std::string text = store.applyTransform("Items", request);
    EXPECT_EQ(text,
        "Applied " + request.operation + " to Items: " + GetParam().detail
            + " This is a new step in the change history; the user can undo it.");
    EXPECT_EQ(s_frame->flowDataFrame()->transforms().size(), GetParam().steps);
    s_fixture->document->undoManager().undo();
    // Also guards the other cases, because a step left behind would be added to their counts.
    EXPECT_TRUE(s_frame->flowDataFrame()->transforms().empty());
    EXPECT_FALSE(s_fixture->document->undoManager().canUndo());
}

using Request = IntelligenceTransformRequest;

// The rename case shows that a column is found whatever its case ("ID" finds id) and that the new
// name is trimmed. The two remove_rows cases differ in steps: removing NULLs turns into one filter
// that keeps the rest, while removing b takes three steps. In drop_duplicates an empty column list
// means the whole row. The merge sentence has two spaces after "merged" because the value " a" is
// printed with its own space.
INSTANTIATE_TEST_SUITE_P(Cases, TransformOperations,
    ::testing::Values(
        OperationCase{"rename", [](Request& r) { r.operation = "rename_column"; r.column = "ID"; r.newName = "  key  "; },
            "renamed \"id\" to \"key\".", 1},
        OperationCase{"cast", [](Request& r) { r.operation = "cast_column"; r.column = "id"; r.type = "Double"; },
            "cast \"id\" from INTEGER to DOUBLE.", 1},
        OperationCase{"delete", [](Request& r) { r.operation = "delete_columns"; r.columns = std::vector<std::string>{"kind", "price"}; },
            "deleted \"kind\", \"price\".", 1},
        OperationCase{"keep", [](Request& r) { r.operation = "keep_columns"; r.columns = std::vector<std::string>{"id"}; },
            "kept only \"id\".", 1},
        OperationCase{"reorder", [](Request& r) { r.operation = "reorder_columns"; r.columns = std::vector<std::string>{"price"}; },
            "moved \"price\" to the front; other columns keep their order.", 1},
        OperationCase{"filter",
            [](Request& r) {
                r.operation = "filter_rows";
                // An empty optional stands for NULL and prints as NULL. The rules are joined with
                // AND: kind leaves ids 2 and 3, and between 1 and 2 then leaves id 2.
                r.rules = std::vector<FilterRulePayload>{{"kind", "is_in", {"b", std::nullopt}}, {"id", "between", {"1", "2"}}};
            },
            "kept rows where \"kind\" is_in b, NULL AND \"id\" between 1, 2.", 1},
        OperationCase{"removeNulls",
            [](Request& r) { r.operation = "remove_rows"; r.rules = std::vector<FilterRulePayload>{{"price", "equals", {std::nullopt}}}; },
            "removed rows where \"price\" equals NULL \u2014 one filter step, undoable.", 1},
        OperationCase{"removeValues",
            [](Request& r) { r.operation = "remove_rows"; r.column = "kind"; r.comparisonOperator = "equals"; r.values = std::vector<std::string>{"b"}; },
            "removed rows where \"kind\" equals b; rows with NULL in a condition column only match when the condition names "
            "NULL. One undo reverts it (it shows as three internal steps: flag, filter, cleanup).",
            3},
        OperationCase{"sort", [](Request& r) { r.operation = "sort_rows"; r.columns = std::vector<std::string>{"price", "id"}; r.descending = true; },
            "sorted by \"price\", \"id\" descending.", 1},
        OperationCase{"replace", [](Request& r) { r.operation = "replace_value"; r.column = "kind"; r.fromValue = "b"; r.toValue = "c"; },
            "replaced b with c in \"kind\".", 1},
        OperationCase{"fill", [](Request& r) { r.operation = "fill_nulls"; r.column = "price"; r.toValue = "0"; },
            "filled NULLs in \"price\" with 0.", 1},
        OperationCase{"nullify", [](Request& r) { r.operation = "nullify_values"; r.column = "id"; r.values = std::vector<std::string>{"2"}; },
            "made 1 value NULL in \"id\".", 1},
        OperationCase{"merge",
            [](Request& r) { r.operation = "merge_values"; r.column = "kind"; r.values = std::vector<std::string>{" a", "b"}; r.toValue = "ab"; },
            "merged  a, b into ab in \"kind\".", 1},
        OperationCase{"trim", [](Request& r) { r.operation = "trim"; r.column = "kind"; }, "trimmed surrounding whitespace from all values in \"kind\".", 1},
        OperationCase{"lowercase", [](Request& r) { r.operation = "lowercase"; r.column = "kind"; r.values = std::vector<std::string>{"b"}; },
            "lowercased 1 value in \"kind\".", 1},
        OperationCase{"uppercase", [](Request& r) { r.operation = "uppercase"; r.column = "kind"; r.values = std::vector<std::string>{"b", " a"}; },
            "uppercased 2 values in \"kind\".", 1},
        OperationCase{"capitalize", [](Request& r) { r.operation = "capitalize"; r.column = "kind"; }, "capitalized all values in \"kind\".", 1},
        OperationCase{"dropAll", [](Request& r) { r.operation = "drop_duplicates"; r.columns = std::vector<std::string>{}; },
            "dropped rows that duplicate a whole earlier row.", 1},
        OperationCase{"dropBy", [](Request& r) { r.operation = "drop_duplicates"; r.columns = std::vector<std::string>{"kind"}; },
            "dropped rows duplicating an earlier row over \"kind\".", 1}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST(TransformOperationErrors, AreRefusedBeforeAnyStep)
{
    test::PipelineDocument fixture;
    auto frame = fixture.addQueryFrame("SELECT 1 AS id, 'x' AS Name", "Items");
    ASSERT_TRUE(test::settleFrame(fixture, *frame));
    DocumentIntelligenceDataStore store(fixture.document.get());
    // A request that goes through returns "(applied)", which matches none of the expected
    // messages, so a wrongly accepted request fails its comparison instead of passing unnoticed.
    const auto error = [&](std::function<void(Request&)> fill) {
        Request request;
        fill(request);
        try {
            (void)store.applyTransform("Items", request);
        } catch (const IntelligenceDataStoreError& failure) {
            return failure.message();
        }
        return std::string("(applied)");
    };
    // Operation names must match in case, unlike column names.
    EXPECT_EQ(error([](Request& r) { r.operation = "Filter_Rows"; }), "\"Filter_Rows\" is not a transform operation.");
    // The clash check ignores case and counts the renamed column itself, so a change of case alone
    // is refused.
    EXPECT_EQ(error([](Request& r) { r.operation = "rename_column"; r.column = "Name"; r.newName = "name"; }), "A column named \"name\" already exists.");
    // The new name is trimmed first, and a blank one is then reported as a missing argument.
    EXPECT_EQ(error([](Request& r) { r.operation = "rename_column"; r.column = "id"; r.newName = " "; }),
        "The rename_column operation needs the \"newName\" argument.");
    EXPECT_EQ(error([](Request& r) { r.operation = "cast_column"; r.column = "id"; r.type = "decimal"; }), "\"decimal\" is not a castable column type.");
    EXPECT_EQ(error([](Request& r) { r.operation = "delete_columns"; r.columns = std::vector<std::string>{"id", "id"}; }),
        "Deleting every column would leave the dataset empty.");
    // Cell values are not trimmed: " 5 " is refused for an INTEGER column, though 5 would parse.
    EXPECT_EQ(error([](Request& r) { r.operation = "fill_nulls"; r.column = "id"; r.toValue = " 5 "; }),
        "\" 5 \" doesn't parse as INTEGER, the type of column \"id\".");
    // An empty rule list counts as no rules. The operation then falls back to its single-condition
    // form, whose first need is a column.
    EXPECT_EQ(error([](Request& r) { r.operation = "filter_rows"; r.rules = std::vector<FilterRulePayload>{}; }),
        "The filter_rows operation needs the \"column\" argument.");
    // None of the refusals above may leave a partial step on the frame.
    EXPECT_TRUE(frame->flowDataFrame()->transforms().empty());
    test::processEventsFor(300);
    test::waitForComputation(*frame);
    backgroundPool().waitForDone(30000);
    test::drainEvents();
}

// A column the assistant just changed is the one whose distribution is
// computed first, as after the same change from a column menu; merging
// records its event as the merge sheet does.
TEST(TransformOperationEffects, PutTheChangedColumnsFirstAndRecordMerges)
{
    test::PipelineDocument fixture;
    auto frame = fixture.addQueryFrame("SELECT 1 AS id, 'x' AS kind, 2 AS price", "Items");
    ASSERT_TRUE(test::settleFrame(fixture, *frame));
    DocumentIntelligenceDataStore store(fixture.document.get());
    // Pairs a request with the columns expected at the front of the queue. After the rename that
    // is the new name, trimmed from " sort " to "sort", as the old one no longer exists.
    const struct {
        std::function<void(Request&)> fill;
        std::vector<std::string> first;
    } cases[] = {
        {[](Request& r) { r.operation = "rename_column"; r.column = "kind"; r.newName = " sort "; }, {"sort"}},
        {[](Request& r) { r.operation = "keep_columns"; r.columns = std::vector<std::string>{"price"}; }, {"price"}},
        {[](Request& r) { r.operation = "reorder_columns"; r.columns = std::vector<std::string>{"price"}; }, {"price"}},
        {[](Request& r) { r.operation = "merge_values"; r.column = "kind"; r.values = std::vector<std::string>{"x", "y"}; r.toValue = "z"; },
            {"kind"}},
    };
    for (const auto& testCase : cases) {
        Request request;
        testCase.fill(request);
        // Clears what the previous case set. Without this, the reorder case would find "price"
        // already there from the keep case and pass without proving anything.
        frameRunner(*frame).prioritizeColumns({});
        (void)store.applyTransform("Items", request);
        EXPECT_EQ(frameRunner(*frame).columnsPriority(), testCase.first) << request.operation;
        // The next case needs the original columns back: after keep_columns on price, for example,
        // there would be no kind left to merge.
        fixture.document->undoManager().undo();
    }
    // The events are those the test environment collected; undoing the merge doesn't remove its
    // entry.
    const auto& events = fixture.environment.events;
    const auto merge = std::find(events.begin(), events.end(), QStringLiteral("Merge Column Values"));
    // Must stop the test here, since the position found is used as an index on the next line.
    ASSERT_NE(merge, events.end());
    // Events and their properties are parallel lists, so the event's position finds its
    // properties. The count is of the values named in the request, x and y, even though the column
    // holds just x.
    EXPECT_EQ(fixture.environment.eventProperties[size_t(merge - events.begin())].value("n_values").toLongLong(), 2);
    test::processEventsFor(300);
    test::waitForComputation(*frame);
    backgroundPool().waitForDone(30000);
    test::drainEvents();
}

} // namespace
} // namespace vorn
