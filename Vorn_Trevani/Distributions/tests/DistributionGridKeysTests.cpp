// The keyboard and click rules of a frame's distribution cards: which key
// asks for what, and where each move, click, step down or deletion leaves
// the column or value selection.

#include "VornTrevani/Distributions/DistributionGridKeys.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using Names = std::vector<std::string>;
using Selection = std::set<std::string>;
using K = DistributionGridKey;
using T = DistributionTableKey;

// The schema order that the move, click and deletion tests share. cN stands at index N, so an
// expected index can be read off its name.
const Names columns {"c0", "c1", "c2", "c3", "c4", "c5", "c6"};

// Left steps the same with no modifier, Shift or Control, while Alt turns Left and Right into
// jumps to the ends. Search needs exactly Control: adding Shift to Control+F asks for nothing.
// Enter with the keypad modifier is no Return and renames nothing.
TEST(DistributionGridKeys, EachKeyOfTheStripAsksForItsAction)
{
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<K> action;
    } cases[] = {
        {Qt::Key_Up, Qt::NoModifier, K::leaveGrid},
        {Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier, K::leaveGrid},
        {Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier, K::focusValueTable},
        {Qt::Key_Left, Qt::NoModifier, K::selectPrevious},
        {Qt::Key_Left, Qt::ShiftModifier, K::selectPrevious},
        {Qt::Key_Left, Qt::ControlModifier, K::selectPrevious},
        {Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier, K::selectFirst},
        {Qt::Key_Right, Qt::NoModifier, K::selectNext},
        {Qt::Key_Right, Qt::AltModifier, K::selectLast},
        {Qt::Key_Backspace, Qt::NoModifier, K::deleteColumns},
        {Qt::Key_Delete, Qt::NoModifier, K::deleteColumns},
        {Qt::Key_Return, Qt::NoModifier, K::renameColumn},
        {Qt::Key_Enter, Qt::KeypadModifier, std::nullopt},
        {Qt::Key_F, Qt::ControlModifier, K::toggleSearch},
        {Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier, std::nullopt},
        {Qt::Key_F, Qt::NoModifier, std::nullopt},
        {Qt::Key_Space, Qt::NoModifier, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(distributionGridKey(c.key, c.modifiers), c.action) << c.key << " " << int(c.modifiers);
}

// Unlike in the strip, Alt does not jump here: Alt+Left still asks for the previous column, as
// Control+Right asks for the next. Up goes back to the column, and plain Down has no action.
TEST(DistributionGridKeys, EachKeyOfAValueTableAsksForItsAction)
{
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        // True while the search field has the keyboard. Escape, Control+F and Return keep their
        // actions there; Left and Backspace lose theirs.
        bool inSearch;
        std::optional<T> action;
    } cases[] = {
        {Qt::Key_Backspace, Qt::ShiftModifier, false, T::convertToNull},
        {Qt::Key_Delete, Qt::NoModifier, false, T::convertToNull},
        {Qt::Key_Left, Qt::AltModifier, false, T::previousColumn},
        {Qt::Key_Right, Qt::ControlModifier, false, T::nextColumn},
        {Qt::Key_Up, Qt::ShiftModifier, false, T::upToColumn},
        {Qt::Key_Down, Qt::NoModifier, false, std::nullopt},
        {Qt::Key_F, Qt::ControlModifier, false, T::toggleSearch},
        {Qt::Key_Escape, Qt::NoModifier, false, T::closeSearch},
        {Qt::Key_Return, Qt::NoModifier, false, T::mergeValues},
        {Qt::Key_Enter, Qt::KeypadModifier, false, std::nullopt},
        // Typing in the search field keeps its arrows and deletions.
        {Qt::Key_Left, Qt::NoModifier, true, std::nullopt},
        {Qt::Key_Backspace, Qt::NoModifier, true, std::nullopt},
        {Qt::Key_Escape, Qt::NoModifier, true, T::closeSearch},
        {Qt::Key_F, Qt::ControlModifier, true, T::toggleSearch},
        {Qt::Key_Return, Qt::NoModifier, true, T::mergeValues},
    };
    for (const auto& c : cases)
        EXPECT_EQ(distributionTableKey(c.key, c.modifiers, c.inSearch), c.action) << c.key << " " << c.inSearch;
}

// A step starts from the outermost selected column on the side it heads for: with c2 and c5
// selected, right counts from 5 and lands on 6, left counts from 2 and lands on 1. Without Shift
// only the landing column stays selected. With Shift the old selection is kept, gaps included, and
// the columns up to the landing one join it.
TEST(DistributionGridKeys, ArrowsMoveOrExtendTheColumnSelection)
{
    const struct {
        const char* name;
        K key;
        Selection selected;
        bool shift;
        // The index the move lands on and the whole selection after it. A single step at an end
        // still answers with the end column (right on c6 gives 6), while a jump to the end already
        // reached gives none.
        std::optional<DistributionColumnMove> move;
    } cases[] = {
        {"right after 2 and 5", K::selectNext, {"c2", "c5"}, false, DistributionColumnMove {6, {"c6"}}},
        {"shift-right adds", K::selectNext, {"c2", "c5"}, true, DistributionColumnMove {6, {"c2", "c5", "c6"}}},
        {"left before 2 and 5", K::selectPrevious, {"c2", "c5"}, false, DistributionColumnMove {1, {"c1"}}},
        {"right on the last", K::selectNext, {"c6"}, false, DistributionColumnMove {6, {"c6"}}},
        {"left on the first", K::selectPrevious, {"c0"}, false, DistributionColumnMove {0, {"c0"}}},
        {"alt-shift-left from 3", K::selectFirst, {"c3"}, true, DistributionColumnMove {0, {"c0", "c1", "c2", "c3"}}},
        {"alt-left from 3", K::selectFirst, {"c3"}, false, DistributionColumnMove {0, {"c0"}}},
        {"alt-left on the first", K::selectFirst, {"c0"}, false, std::nullopt},
        {"alt-right on the last", K::selectLast, {"c6"}, false, std::nullopt},
        {"alt-shift-right from 4", K::selectLast, {"c4"}, true, DistributionColumnMove {6, {"c4", "c5", "c6"}}},
        {"nothing selected", K::selectNext, {}, false, std::nullopt},
        // A selected name the schema no longer has is no position.
        {"only a stale name", K::selectNext, {"gone"}, false, std::nullopt},
        {"a stale name beside", K::selectPrevious, {"gone", "c4"}, true, DistributionColumnMove {3, {"c3", "c4"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(distributionColumnMove(c.key, columns, c.selected, c.shift), c.move) << c.name;
    // With an empty schema even c0 is a name without a position, so there is nothing to move from.
    EXPECT_EQ(distributionColumnMove(K::selectNext, {}, {"c0"}, false), std::nullopt) << "no columns";
}

// Plain Down chooses row 0 and Alt the last row, 5 - 1 = 4. Shift matters only together with Alt,
// where it takes all of rows 0 to 4.
TEST(DistributionGridKeys, DownChoosesTheFirstTheLastOrEveryRow)
{
    const struct {
        bool alt;
        bool shift;
        // None when the count is not known, which is not the same as 0: Alt then falls back to row
        // 0, while a known count of 0 chooses nothing.
        std::optional<int64_t> rows;
        std::optional<IndexSet> chosen;
    } cases[] = {
        {false, false, 5, IndexSet {0}},
        {false, true, 5, IndexSet {0}},
        {true, false, 5, IndexSet {4}},
        {true, true, 5, IndexSet::fromRange(0, 5)},
        {true, false, std::nullopt, IndexSet {0}},
        {true, false, 0, std::nullopt},
        {true, true, 0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(distributionFocusRows(c.alt, c.shift, c.rows), c.chosen) << c.alt << c.shift;
}

// A plain click replaces the selection, Control toggles the clicked column, and Shift selects the
// run between anchor and click. The run replaces what lay outside it: with c1 and c4 selected,
// Shift on c2 gives c2 to c4 and drops c1.
TEST(DistributionGridKeys, ClicksSelectARunToggleOrReplace)
{
    const struct {
        const char* name;
        Selection selected;
        std::string clicked;
        // Shift needs an anchor that is still in the schema. Without one the click acts as if
        // Shift were up: alone it replaces the stale name, with Control it keeps that name and
        // adds c2.
        bool shift;
        bool control;
        Selection result;
    } cases[] = {
        {"plain", {"c1", "c4"}, "c2", false, false, {"c2"}},
        {"shift with nothing selected", {}, "c3", true, false, {"c3"}},
        {"shift to the right of the anchor", {"c1"}, "c3", true, false, {"c1", "c2", "c3"}},
        // The anchor is the selected column furthest right, whatever the click.
        {"shift to the left", {"c1", "c4"}, "c2", true, false, {"c2", "c3", "c4"}},
        {"shift wins over control", {"c4"}, "c6", true, true, {"c4", "c5", "c6"}},
        {"control adds", {"c1"}, "c3", false, true, {"c1", "c3"}},
        {"control removes the only one", {"c3"}, "c3", false, true, {}},
        {"shift with only a stale name", {"gone"}, "c2", true, false, {"c2"}},
        {"shift with a stale name and control", {"gone"}, "c2", true, true, {"gone", "c2"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(distributionClickSelection(columns, c.selected, c.clicked, c.shift, c.control), c.result) << c.name;
}

// The first place is the index of the first deleted column, looked up among the columns that
// remain. Deleting c2 and c5 leaves c0, c1, c3, c4 and c6, whose index 2 is c3.
TEST(DistributionGridKeys, ADeletionSelectsTheColumnThatTakesTheFirstPlace)
{
    EXPECT_EQ(columnSelectedAfterDeleting(columns, {"c2", "c5"}), "c3");
    // Place 5 lies past the five columns left, c0 to c4, so the choice falls back to c4.
    EXPECT_EQ(columnSelectedAfterDeleting(columns, {"c5", "c6"}), "c4") << "the last remaining";
    EXPECT_EQ(columnSelectedAfterDeleting(columns, {"c0"}), "c1");
    // A name outside the schema gives no place to fill.
    EXPECT_EQ(columnSelectedAfterDeleting(columns, {"gone"}), std::nullopt);
    EXPECT_EQ(columnSelectedAfterDeleting({"only"}, {"only"}), std::nullopt);
}

// A result holds the neighbour's index, its name and the rows to select in its table; no rows
// means that the column itself is selected. Remembered rows come before the default of row 0.
TEST(DistributionGridKeys, LeftAndRightReachTheNeighboursValuesOrTheNeighbourItself)
{
    const Names names {"a", "b", "c"};
    // Gives the three answers that must stay apart: a count for a, a known 0 for c, and none for
    // b.
    const auto rows = [](const std::string& name) -> std::optional<int64_t> {
        if (name == "a")
            return 4;
        if (name == "c")
            return 0; // lists no values
        return std::nullopt;
    };
    // Only a has remembered rows, 2 and 3, both within its count of 4.
    const auto remembered = [](const std::string& name) -> std::optional<IndexSet> {
        if (name == "a")
            return IndexSet {2, 3};
        return std::nullopt;
    };
    const auto none = [](const std::string&) -> std::optional<IndexSet> { return std::nullopt; };
    EXPECT_EQ(distributionNeighbourFocus(names, "b", -1, rows, remembered), (DistributionNeighbourFocus {0, "a", IndexSet {2, 3}}))
        << "the rows last selected there";
    EXPECT_EQ(distributionNeighbourFocus(names, "b", -1, rows, none), (DistributionNeighbourFocus {0, "a", IndexSet {0}}))
        << "the first row on a first visit";
    EXPECT_EQ(distributionNeighbourFocus(names, "b", 1, rows, none), (DistributionNeighbourFocus {2, "c", std::nullopt}))
        << "a neighbour without values is selected itself";
    // The count of b is none rather than 0, so there is no focus to give at all, not even b
    // itself.
    EXPECT_EQ(distributionNeighbourFocus(names, "a", 1, rows, none), std::nullopt) << "no reader yet";
    EXPECT_EQ(distributionNeighbourFocus(names, "a", -1, rows, none), std::nullopt) << "no column before the first";
    EXPECT_EQ(distributionNeighbourFocus(names, "c", 1, rows, none), std::nullopt) << "none after the last";
    EXPECT_EQ(distributionNeighbourFocus(names, "gone", 1, rows, none), std::nullopt);
}

} // namespace
} // namespace vorn
