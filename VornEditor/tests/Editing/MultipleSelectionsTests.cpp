// The next occurrence, an added caret and collapsing several selections.

#include "EditorTestSupport.h"

#include "VornEditor/Editing/MultipleSelections.h"

#include <gtest/gtest.h>

namespace vorn::editor {
namespace {

using Ranges = SelectedRanges;

TEST(MultipleSelections, NextOccurrenceWalksOnAndWrapsToAnAlreadySelectedOne)
{
    const QString text = QStringLiteral("ab x ab y ab");
    // The search goes on from the last selection: 0, then 5, then 10. ASSERT_TRUE comes before
    // each dereference because the result is an optional and stays empty once the search wraps to
    // a range already held.
    auto ranges = MultipleSelections::selectingNextOccurrence({{0, 2}}, text);
    ASSERT_TRUE(ranges);
    EXPECT_EQ(*ranges, (Ranges {{0, 2}, {5, 2}}));
    ranges = MultipleSelections::selectingNextOccurrence(*ranges, text);
    ASSERT_TRUE(ranges);
    EXPECT_EQ(*ranges, (Ranges {{0, 2}, {5, 2}, {10, 2}}));
    EXPECT_FALSE(MultipleSelections::selectingNextOccurrence(*ranges, text)) << "wraps to the first, already selected";
}

TEST(MultipleSelections, NextOccurrenceCases)
{
    // The first call on a caret only selects the word around it, here "total" at 4 with length 5,
    // and adds no second range. A caret at 9, just past the word, still counts as touching it.
    EXPECT_EQ(MultipleSelections::selectingNextOccurrence({{4, 0}}, QStringLiteral("x = total + 1")),
        (Ranges {{4, 5}})) << "a caret inside an identifier selects it";
    EXPECT_EQ(MultipleSelections::selectingNextOccurrence({{9, 0}}, QStringLiteral("x = total + 1")),
        (Ranges {{4, 5}})) << "right after it too";
    EXPECT_FALSE(MultipleSelections::selectingNextOccurrence({{2, 0}}, QStringLiteral("a   b"))) << "between spaces";
    // Only the last selection decides here, although the first one does have a further occurrence.
    EXPECT_FALSE(MultipleSelections::selectingNextOccurrence({{0, 2}, {5, 0}}, QStringLiteral("ab x ab")))
        << "the last selection is an empty caret";
    EXPECT_FALSE(MultipleSelections::selectingNextOccurrence({{0, 4}}, QStringLiteral("Name name")))
        << "case-sensitive";
    EXPECT_FALSE(MultipleSelections::selectingNextOccurrence({}, QStringLiteral("a")));
}

TEST(MultipleSelections, IdentifiersAreAsciiWords)
{
    EXPECT_EQ(MultipleSelections::identifierRange(1, QStringLiteral("a_b1 c")), (TextRange {0, 4}));
    EXPECT_EQ(MultipleSelections::identifierRange(4, QStringLiteral("a_b1 c")), (TextRange {0, 4}));
    // A negative position is clamped to 0, where "ab" begins.
    EXPECT_EQ(MultipleSelections::identifierRange(-3, QStringLiteral("ab")), (TextRange {0, 2}));
    EXPECT_FALSE(MultipleSelections::identifierRange(0, QStringLiteral("é")));
    EXPECT_FALSE(MultipleSelections::identifierRange(0, QString()));
}

TEST(MultipleSelections, InsertionPointsAndCollapsing)
{
    // The caret at 1 is added in front of the range at 5, so the result is in text order and not
    // in order of adding.
    EXPECT_EQ(MultipleSelections::addingInsertionPoint({{5, 2}}, 1), (Ranges {{1, 0}, {5, 2}}));
    EXPECT_FALSE(MultipleSelections::addingInsertionPoint({{1, 0}, {5, 2}}, 1));
    // The flag picks the side: (1,2) collapses to 1 when true and to 3 when false. The caret at 6
    // stays where it is both times.
    EXPECT_EQ(MultipleSelections::collapsing({{1, 2}, {6, 0}}, true), (Ranges {{1, 0}, {6, 0}}));
    EXPECT_EQ(MultipleSelections::collapsing({{1, 2}, {6, 0}}, false), (Ranges {{3, 0}, {6, 0}}));
    EXPECT_FALSE(MultipleSelections::collapsing({{1, 0}, {3, 0}, {6, 0}}, true)) << "all carets: the arrows move them";
    EXPECT_FALSE(MultipleSelections::collapsing({{1, 2}}, true)) << "a single selection";
}

} // namespace
} // namespace vorn::editor
