/*
 * Covers dragging columns to a new place, from picking what moves to recording the change. The
 * first tests call plain functions that work out the dragged set, the drop index and the new
 * order. The DropColumns tests then run a whole drop on a document and check the step, the
 * selection and undo. Drop indexes count positions in the order before anything is taken out.
 */
#include "DocumentTestSupport.h"

#include "VornTrevani/Distributions/ColumnDrag.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"

#include <VornCore/Foundation/UndoManager.h>
#include <VornCore/Preview/Schema.h>
#include <VornCore/Transforms/ReorderColumnsTransform.h>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using Names = std::vector<std::string>;

struct MoveCase {
    const char* name;
    std::set<std::string> moved;
    // An index into the original list. The list's size means the end, and anything larger is
    // treated the same way, as the case with 99 shows.
    int to;
    Names expected;
};

class ColumnMoves : public ::testing::TestWithParam<MoveCase> {};

// The moved columns keep their order and land before the column that was at
// `to`; a drop where they stand changes nothing.
TEST_P(ColumnMoves, LandBeforeTheColumnThatWasAtTheDropIndex)
{
    const Names names {"a", "b", "c", "d", "e"};
    EXPECT_EQ(movedColumnOrder(names, GetParam().moved, GetParam().to), GetParam().expected);
}

// Moving b to 4 puts it before e, giving a, c, d, b, e. When the column at the index is itself
// moving, the group lands before the next one that stays: {"e", "b"} to 1 gives a, b, e, c, d, in
// list order whatever the order of the set.
INSTANTIATE_TEST_SUITE_P(Cases, ColumnMoves,
    ::testing::Values(MoveCase {"oneRight", {"b"}, 4, {"a", "c", "d", "b", "e"}},
        MoveCase {"oneLeft", {"d"}, 0, {"d", "a", "b", "c", "e"}},
        MoveCase {"toTheEnd", {"a"}, 5, {"b", "c", "d", "e", "a"}},
        MoveCase {"twoApartKeepTheirOrder", {"e", "b"}, 1, {"a", "b", "e", "c", "d"}},
        MoveCase {"ontoItself", {"c"}, 2, {"a", "b", "c", "d", "e"}},
        MoveCase {"justAfterItself", {"c"}, 3, {"a", "b", "c", "d", "e"}},
        MoveCase {"pastTheEnd", {"b"}, 99, {"a", "c", "d", "e", "b"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ColumnDrop, TheMiddleOfACardDecidesBeforeOrAfterIt)
{
    // Each span is a start and a width, so the middles lie at 150, 452 and 754. An x of 149 is
    // still before the first card, while 150 already counts as after it; the 2-wide gaps need no
    // case of their own.
    const std::vector<CardSpan> cards {{0, 300}, {302, 300}, {604, 300}};
    const struct {
        int x;
        int index;
    } cases[] = {{-10, 0}, {149, 0}, {150, 1}, {451, 1}, {452, 2}, {753, 2}, {754, 3}, {5000, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(columnDropIndex(cards, c.x), c.index) << c.x;
    EXPECT_EQ(columnDropIndex({}, 10), 0);
}

TEST(ColumnDrag, CarriesTheSelectionOnlyWhenItHoldsTheDraggedColumn)
{
    EXPECT_EQ(draggedColumns({"a", "c"}, "c"), (std::set<std::string> {"a", "c"}));
    EXPECT_EQ(draggedColumns({"a", "c"}, "b"), (std::set<std::string> {"b"})) << "an unselected column moves alone";
    EXPECT_EQ(draggedColumns({}, "b"), (std::set<std::string> {"b"}));
}

class DropColumns : public ::testing::Test {
protected:
    DropColumns()
        : document(environment.services())
    {
        frame = DataFrame::make(&document, test::flowFrame("orders"));
        test::editState(*frame, [](FrameState& s) {
            s.schema = std::make_shared<const Schema>(std::vector<SchemaItem> {SchemaItem("a", CastableType::Integer(), "INTEGER"),
                SchemaItem("b", CastableType::String(), "VARCHAR"), SchemaItem("c", CastableType::Bool(), "BOOLEAN")});
        });
    }
    size_t steps() const { return frame->flowDataFrame()->transforms().size(); }

    // The document is built from this environment, so it has to be declared first.
    test::RecordingEnvironment environment;
    Document document;
    DataFramePtr frame;
};

TEST_F(DropColumns, AMoveIsOneReorderStepThatSelectsTheMovedColumnsAndUndoes)
{
    ASSERT_TRUE(dropColumns(*frame, {"c"}, 0, &document.undoManager()));
    ASSERT_EQ(steps(), 1u);
    const auto* step = frame->flowDataFrame()->transforms().front().as<ReorderColumnsTransform>();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->columns, (Names {"c", "a", "b"}));
    // get_if yields null when the selection is of another kind, so the assertion below also proves
    // that columns are what is selected.
    const auto* selection = std::get_if<ColumnsSelection>(&document.selectionManager().selection);
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->values, (std::set<std::string> {"c"}));
    document.undoManager().undo();
    EXPECT_EQ(steps(), 0u);
}

TEST_F(DropColumns, ADropThatChangesNothingOrMovesNoKnownColumnAddsNoStep)
{
    // With b at position 1, index 1 is before itself and index 2 just after itself; both leave the
    // order as it was. An unknown name or an empty set has nothing to move.
    EXPECT_FALSE(dropColumns(*frame, {"b"}, 1, &document.undoManager()));
    EXPECT_FALSE(dropColumns(*frame, {"b"}, 2, &document.undoManager()));
    EXPECT_FALSE(dropColumns(*frame, {"gone"}, 0, &document.undoManager()));
    EXPECT_FALSE(dropColumns(*frame, {}, 0, &document.undoManager()));
    EXPECT_EQ(steps(), 0u);
}

} // namespace
} // namespace vorn
