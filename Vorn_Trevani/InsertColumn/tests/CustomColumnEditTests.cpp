// The edit of a new column on a frame without a computation: what opening,
// committing and cancelling change, the refusals the user reads, and the
// preview text of a row from the pages the frame holds.

#include "DocumentTestSupport.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/InsertColumn/CustomColumnEdit.h"

#include <VornCore/Preview/MaterializedFrame.h>
#include <VornCore/Preview/Schema.h>
#include <VornCore/Transforms/CustomColumnTransform.h>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

// A page of `count` integers numbered from `first`, with NULL at `nullAt`.
AnyMaterializedColumnPtr page(int64_t first, int64_t count, std::optional<int64_t> nullAt = std::nullopt)
{
    std::vector<std::optional<int64_t>> values;
    // `nullAt` counts from the start of the page, not from row 0: page(10000, 10000, 5) leaves row
    // 10005 NULL, and row 10006 holds 10006.
    for (int64_t i = 0; i < count; ++i)
        values.push_back(nullAt == i ? std::nullopt : std::optional(first + i));
    return std::make_shared<const AnyMaterializedColumn>(
        MaterializedColumn<int64_t>(0, "New Column", std::move(values), CastableType(CastableTypeId::BigInt)));
}

Schema schemaOf(const std::vector<std::string>& names)
{
    Schema schema;
    for (const std::string& name : names)
        schema.columns.push_back(SchemaItem(name, CastableType(CastableTypeId::Integer), "INTEGER"));
    return schema;
}

// Gives each test its own document with the single frame "orders", and an environment whose alerts
// and tracked events can be read back.
class CustomColumnEdit : public ::testing::Test {
protected:
    CustomColumnEdit()
    {
        frame = DataFrame::make(&document, flowFrame("orders"), QRectF(0, 0, 300, 200));
        document.itemsManager()->addItem({frame}, false);
    }

    // The order of these members matters: the document is built from the environment's services,
    // so the environment must be constructed before it and destroyed after it.
    RecordingEnvironment environment;
    Document document {environment.services()};
    std::shared_ptr<DataFrame> frame;
};

struct TextCase {
    // Becomes part of the test's name through the generator below, so it must be unique within the
    // suite and hold only letters, digits or underscores.
    const char* name;
    int64_t row;
    QString text;
};

// The fixture is already a ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class CustomColumnTextOfRow : public CustomColumnEdit, public ::testing::WithParamInterface<TextCase> { };

TEST_P(CustomColumnTextOfRow, ReadsThePageOfTheRow)
{
    // Pages 1 and 9 are held (as around a row far down); 0 is not.
    editState(*frame, [&](FrameState& s) { s.customColumnResults[1] = page(10000, 10000, 5); });
    // Ten values fill rows 90000 to 90009 only, so row 90010 falls in a held page but past its
    // values.
    editState(*frame, [&](FrameState& s) { s.customColumnResults[9] = page(90000, 10); });
    EXPECT_EQ(customColumnText(*frame, GetParam().row), GetParam().text);
}

// Rows 10000 and 19999 are index 0 and index 9999 of page 1, the two borders of a page. Row 42
// belongs to page 0, which is not in the map, and row 10005 meets the NULL at index 5.
INSTANTIATE_TEST_SUITE_P(Rows, CustomColumnTextOfRow,
    ::testing::Values(TextCase {"FirstRowOfPageOne", 10000, "10000"}, TextCase {"LastRowOfPageOne", 19999, "19999"},
        TextCase {"PageNotHeld", 42, "###"}, TextCase {"NullValue", 10005, "###"},
        TextCase {"PastTheValuesOfItsPage", 90010, "###"}, TextCase {"HeldPageFarDown", 90003, "90003"},
        TextCase {"NegativeRow", -1, "###"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(CustomColumnEdit, BeginResetsTheEditAndSelectsTheFrame)
{
    // The name, the page and the open filters stand for leftovers of earlier work; the checks
    // below fail if opening keeps one of them.
    editState(*frame, [&](FrameState& s) { s.customColumnName = "old"; });
    editState(*frame, [&](FrameState& s) { s.customColumnResults[0] = page(0, 3); });
    frame->showFilters = true;
    beginCustomColumn(*frame, 2);
    EXPECT_EQ(frame->state()->customColumnIndex, 2);
    EXPECT_EQ(frame->state()->customColumnName, "New Column");
    EXPECT_EQ(frame->customColumnExpression(), "");
    // beginCustomColumn does not clear the pages itself; they go when it sets the empty
    // expression.
    EXPECT_TRUE(frame->state()->customColumnResults.empty());
    EXPECT_FALSE(frame->showFilters);
    EXPECT_EQ(document.selectionManager().selection, SelectionData(CanvasItemsSelection {{frame->id()}}));
    EXPECT_EQ(environment.events.back(), "Start Adding Custom Column");

    // The edit opened above is still at 2, so this call has to return before it writes anything.
    beginCustomColumn(*frame, -1);
    EXPECT_EQ(frame->state()->customColumnIndex, 2) << "a negative position is ignored";
}

TEST_F(CustomColumnEdit, FinishAddsOneUndoableStepAfterTheColumnBeforeThePosition)
{
    editState(*frame, [&](FrameState& s) { s.schema = std::make_shared<const Schema>(schemaOf({"a", "b", "c", "d"})); });
    // Position 3 lies between "c" and "d", hence the "c" expected in placedAfterColumn.
    beginCustomColumn(*frame, 3);
    frame->setCustomColumnExpression("a + b");
    editState(*frame, [&](FrameState& s) { s.customColumnName = "total"; });
    // The page goes in after the expression, because setting an expression drops the pages held.
    // Put in earlier it would be gone, and finishing would refuse.
    editState(*frame, [&](FrameState& s) { s.customColumnResults[0] = page(0, 3); });

    // The result is a refusal's text, so an empty optional is the success.
    EXPECT_FALSE(finishCustomColumn(*frame));
    const auto& steps = frame->flowDataFrame()->transforms();
    // An ASSERT, because steps[0] is read next and must exist.
    ASSERT_EQ(steps.size(), 1u);
    const auto* step = steps[0].as<CustomColumnTransform>();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->name, "total");
    EXPECT_EQ(step->expression, "a + b");
    EXPECT_EQ(step->placedAfterColumn, std::optional<std::string>("c"));
    // The schema's columns are INTEGER and the preview page is BIGINT, so this type can only have
    // come from the page.
    EXPECT_EQ(step->outputType, CastableType(CastableTypeId::BigInt));
    EXPECT_FALSE(frame->state()->customColumnIndex);
    EXPECT_EQ(document.selectionManager().selection, SelectionData(ColumnsSelection {frame->id(), {"total"}}));

    // A single undo empties the list, so the commit is one entry in the history.
    document.undoManager().undo();
    EXPECT_TRUE(frame->flowDataFrame()->transforms().empty());
}

TEST_F(CustomColumnEdit, FinishAtPositionZeroGoesFirst)
{
    editState(*frame, [&](FrameState& s) { s.schema = std::make_shared<const Schema>(schemaOf({"a"})); });
    beginCustomColumn(*frame, 0);
    frame->setCustomColumnExpression("a");
    editState(*frame, [&](FrameState& s) { s.customColumnResults[0] = page(0, 1); });
    EXPECT_FALSE(finishCustomColumn(*frame));
    ASSERT_EQ(frame->flowDataFrame()->transforms().size(), 1u);
    // Empty rather than a name: with position 0 there is no column to stand after.
    EXPECT_FALSE(frame->flowDataFrame()->transforms()[0].as<CustomColumnTransform>()->placedAfterColumn);
}

// Walks through the checks of finishCustomColumn in their order. Each stage supplies what the one
// before was missing, so the next check is the one that refuses.
TEST_F(CustomColumnEdit, FinishRefusesWithTheReasonAndKeepsTheEditOpen)
{
    beginCustomColumn(*frame, 1);
    // The answer is queued beforehand, because the alert is presented and answered inside
    // finishCustomColumn.
    environment.alerts.answer("OK");
    EXPECT_EQ(finishCustomColumn(*frame), "The column preview hasn't finished yet. Wait a moment and try again.");

    editState(*frame, [&](FrameState& s) { s.customColumnResults[0] = page(0, 1); });
    environment.alerts.answer("OK");
    EXPECT_EQ(finishCustomColumn(*frame), "The dataset's schema isn't loaded yet.");

    // Columns went away while the editor was open.
    editState(*frame, [&](FrameState& s) { s.schema = std::make_shared<const Schema>(schemaOf({})); });
    environment.alerts.answer("OK");
    // Position 1 is past the end of a schema with no columns; position 0 would still be accepted.
    EXPECT_EQ(finishCustomColumn(*frame), "The column editor lost its position. Close it and try again.");

    ASSERT_EQ(environment.alerts.presented().size(), 3);
    EXPECT_EQ(environment.alerts.presented().front().message, "Can't add the column yet");
    EXPECT_TRUE(frame->flowDataFrame()->transforms().empty());
    // Still the position given at the start: none of the three refusals resets or moves it.
    EXPECT_EQ(frame->state()->customColumnIndex, 1);
}

TEST_F(CustomColumnEdit, EndClosesTheEditWithoutAStep)
{
    beginCustomColumn(*frame, 0);
    endCustomColumn(*frame);
    EXPECT_FALSE(frame->state()->customColumnIndex);
    EXPECT_TRUE(frame->flowDataFrame()->transforms().empty());
}

} // namespace
} // namespace vorn

namespace vorn {
namespace {

// The footer's reasons, in order: the first that holds is the one shown.
struct BlockerCase {
    const char* name;
    // Applied to a state that passes as it stands, so a case spells out only what differs from it.
    std::function<void(FrameState&)> edit;
    // Empty where the column can be applied.
    std::optional<QString> reason;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name with it;
// a struct it cannot print would appear as raw bytes.
void PrintTo(const BlockerCase& row, std::ostream* out) { *out << row.name; }

// Needs no document or frame, since customColumnBlocker takes a bare FrameState.
class CustomColumnBlocker : public ::testing::TestWithParam<BlockerCase> { };

TEST_P(CustomColumnBlocker, GivesTheFirstReasonWhyTheColumnCannotBeApplied)
{
    // The starting state passes each check: an expression, no outcome or error, no aggregates, and
    // a short name the schema does not have.
    FrameState state;
    state.customColumnExpression = "amount * 2";
    state.customColumnName = "Doubled";
    state.schema = std::make_shared<const Schema>(schemaOf({"amount", "id"}));
    GetParam().edit(state);
    EXPECT_EQ(customColumnBlocker(state), GetParam().reason);
}

// At namespace scope, so that the lambdas of the cases can use it without a capture.
const QString name256 = QString(256, u'x');
// 256 characters of two code points each (e + combining acute).
const QString composed256 = QString(QStringLiteral("e\u0301")).repeated(256);

INSTANTIATE_TEST_SUITE_P(Cases, CustomColumnBlocker,
    ::testing::Values(BlockerCase {"Applicable", [](FrameState&) {}, std::nullopt},
        BlockerCase {"EmptyExpressionWhateverTheName", [](FrameState& s) {
                         // Both fields are emptied, so two reasons hold and the expression's must
                         // win.
                         s.customColumnExpression.clear();
                         s.customColumnName.clear();
                     }, QStringLiteral("The expression cannot be empty")},
        BlockerCase {"InvalidExpression", [](FrameState& s) { s.customColumnOutcome = VornParserOutcome {false, "bad", 0}; },
            QStringLiteral("The expression contains errors")},
        BlockerCase {"NoOutcomeYetPasses", [](FrameState& s) { s.customColumnOutcome.reset(); }, std::nullopt},
        BlockerCase {"PreviewErrorWinsOverABadName", [](FrameState& s) {
                         s.customColumnError = VornError(std::string("Binder Error: no column x"));
                         // This name clashes with the schema too; the error is reported because it
                         // is checked before the name.
                         s.customColumnName = "amount";
                     }, QStringLiteral("Binder Error: no column x")},
        BlockerCase {"Aggregates", [](FrameState& s) { s.customColumnHasAggregates = true; },
            QStringLiteral("Preview is paused. Expression contains aggregates")},
        BlockerCase {"EmptyName", [](FrameState& s) { s.customColumnName.clear(); },
            QStringLiteral("The column name cannot be empty")},
        BlockerCase {"TwoHundredFiftySixCharacters", [](FrameState& s) { s.customColumnName = name256.toStdString(); }, std::nullopt},
        BlockerCase {"TwoHundredFiftySevenCharacters", [](FrameState& s) { s.customColumnName = (name256 + u'x').toStdString(); },
            QStringLiteral("The column name is too long")},
        BlockerCase {"ComposedCharactersCountOnce", [](FrameState& s) { s.customColumnName = composed256.toStdString(); }, std::nullopt},
        BlockerCase {"ExactNameIsUsed", [](FrameState& s) { s.customColumnName = "amount"; },
            QStringLiteral("The column name is already used")},
        // The engine binds «Amount» to «amount»: applied, it would clash.
        BlockerCase {"OtherCaseIsUsedToo", [](FrameState& s) { s.customColumnName = "AMOUNT"; },
            QStringLiteral("The column name is already used")},
        BlockerCase {"NoSchemaNoClash", [](FrameState& s) {
                         // The same name as in ExactNameIsUsed, but with no schema there is
                         // nothing to compare it with.
                         s.schema.reset();
                         s.customColumnName = "amount";
                     }, std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace vorn
