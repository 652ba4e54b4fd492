/*
 * Exercises how a table's column widths and selection follow the frame's steps through carry. Each
 * call gives the number of steps before the change, the column names at that point and the steps
 * that now stand. Added steps rework the current state by column name, while going back to a step
 * count shown earlier brings back the state held for it.
 */
#include "VornTrevani/FrameView/PreviewTableViewState.h"

#include <VornCore/Transforms/ColumnOrderTransform.h>
#include <VornCore/Transforms/CustomColumnTransform.h>
#include <VornCore/Transforms/DeleteColumnsTransform.h>
#include <VornCore/Transforms/ReorderColumnsTransform.h>

#include <gtest/gtest.h>

namespace vorn {
namespace {

const std::vector<std::string> abc = {"a", "b", "c"};

PreviewTableViewState stateWith(std::vector<double> widths, IndexSet selected)
{
    PreviewTableViewState state;
    state.current.columnWidths = std::move(widths);
    state.current.selectedColumns = std::move(selected);
    return state;
}

TEST(PreviewTableViewState, CustomColumnAfterBIsSelectedWithTheDefaultWidth)
{
    auto state = stateWith({10, 20, 30}, IndexSet {0});
    state.carry(0, abc, {AnyTransform(CustomColumnTransform("1", "n", CastableType::String(), {}, std::string("b")))});
    // The new column lands after b at index 2 with width 100, so c's 30 shifts to index 3.
    EXPECT_EQ(state.current.columnWidths, (std::vector<double> {10, 20, 100, 30}));
    EXPECT_EQ(state.current.selectedColumns, IndexSet {2});

    auto unplaced = stateWith({10, 20, 30}, IndexSet {1});
    unplaced.carry(0, abc, {AnyTransform(CustomColumnTransform("1", "n", CastableType::String(), {}))});
    EXPECT_EQ(unplaced.current.selectedColumns, IndexSet {0});
}

TEST(PreviewTableViewState, ReorderingMovesWidthsAndSelectionWithTheNames)
{
    auto front = stateWith({10, 20, 30}, IndexSet {0});
    front.carry(0, abc, {AnyTransform(ReorderColumnsTransform({"c", "a"}))});
    // Unlisted b stays, behind the listed names: widths 10, 20, 30 become 30, 10, 20, and selected
    // a moves from 0 to 1.
    EXPECT_EQ(front.current.columnWidths, (std::vector<double> {30, 10, 20}));
    EXPECT_EQ(front.current.selectedColumns, IndexSet {1});

    auto exact = stateWith({10, 20, 30}, IndexSet {1});
    // Unlike the reordering above, this transform drops the columns it does not list.
    exact.carry(0, abc, {AnyTransform(ColumnOrderTransform({"c", "a"}))});
    EXPECT_EQ(exact.current.columnWidths, (std::vector<double> {30, 10}));
    EXPECT_TRUE(exact.current.selectedColumns.isEmpty()) << "b is gone and nothing else was selected";
}

TEST(PreviewTableViewState, DeletingTheSelectedColumnFallsBackAndUndoRestoresExactly)
{
    auto state = stateWith({10, 20, 30}, IndexSet {2});
    const AnyTransform drop(DeleteColumnsTransform({"c"}));
    state.carry(0, abc, {drop});
    EXPECT_EQ(state.current.columnWidths, (std::vector<double> {10, 20}));
    EXPECT_EQ(state.current.selectedColumns, IndexSet {1});

    // Widths that differ from the carried ones show that undo takes back the state held for zero
    // steps and does not rebuild it from the current one.
    state.current.columnWidths = {55, 66};
    state.carry(1, {"a", "b"}, {});
    EXPECT_EQ(state.current.columnWidths, (std::vector<double> {10, 20, 30}));
    EXPECT_EQ(state.current.selectedColumns, IndexSet {2});

    // Shrinking to a length never shown resets.
    auto fresh = stateWith({10}, IndexSet {0});
    fresh.carry(3, abc, {drop});
    EXPECT_EQ(fresh.current.selectedColumns, IndexSet {0});
    EXPECT_TRUE(fresh.current.columnWidths.empty());
}

} // namespace
} // namespace vorn
