/*
 * Checks the joinKeys functions on plain values, with no document or engine. One parameterized
 * suite asks for suggested keys repeatedly and compares the column pairs; another clicks each
 * diagram region starting from each of the seven join types. A last test covers labels, list marks
 * and region lookups.
 */
#include "VornTrevani/MergeFrames/JoinKeys.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using joinKeys::Region;

// Suggestions look at names alone, so one type serves for all columns.
std::vector<MergeFramesColumn> columns(std::initializer_list<const char*> names)
{
    std::vector<MergeFramesColumn> out;
    for (const char* name : names)
        out.push_back({name, CastableType::String()});
    return out;
}

using Pair = std::pair<std::string, std::string>;

// Each suggestion goes back into the list before the next is asked for, as JoinSheetModel::addKey
// does. A press that yields no suggestion adds nothing, so the result can be shorter than the
// number of presses.
std::vector<Pair> pairsAfterPlus(const std::vector<MergeFramesColumn>& a, const std::vector<MergeFramesColumn>& b, int presses)
{
    std::vector<FrameJoinComparison> keys;
    for (int i = 0; i < presses; ++i)
        if (auto key = joinKeys::suggestedKey(keys, a, b)) {
            EXPECT_EQ(key->comparator(), JoinComparator::equal);
            keys.push_back(*key);
        }
    std::vector<Pair> pairs;
    for (const auto& key : keys)
        pairs.emplace_back(key.column1(), key.column2());
    return pairs;
}

struct SuggestionCase {
    const char* name;
    std::vector<MergeFramesColumn> first;
    std::vector<MergeFramesColumn> second;
    int presses; // the opening key, then "+"
    std::vector<Pair> expected;
};

class SuggestedKey : public testing::TestWithParam<SuggestionCase> {};

TEST_P(SuggestedKey, FollowsTheAddKeyRule)
{
    const SuggestionCase& c = GetParam();
    EXPECT_EQ(pairsAfterPlus(c.first, c.second, c.presses), c.expected);
}

// Shared names are taken in the order of the first frame: with a, b, c against c, b the pair b = b
// comes before c = c. Name and name do not count as shared; that pair comes from the first free
// column on each side.
INSTANTIATE_TEST_SUITE_P(Cases, SuggestedKey,
    testing::Values(
        SuggestionCase{"SharedNameThenFirstFreeThenRepeat", columns({"id", "name", "amount"}), columns({"key", "name"}), 3,
            {{"name", "name"}, {"id", "key"}, {"id", "key"}}},
        SuggestionCase{"NoNameInCommon", columns({"a", "b"}), columns({"c", "d"}), 1, {{"a", "c"}}},
        SuggestionCase{"LetterCaseMatters", columns({"Name", "x"}), columns({"name"}), 1, {{"Name", "name"}}},
        SuggestionCase{"SecondSharedNameComesNext", columns({"a", "b", "c"}), columns({"c", "b"}), 2, {{"b", "b"}, {"c", "c"}}},
        SuggestionCase{"ASideWithoutColumns", columns({"a"}), columns({}), 2, {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// One row of the transition table: a starting type and the type expected after a click on each
// region.
struct ClickCase {
    FrameJoinType current;
    FrameJoinType afterLeft;
    FrameJoinType afterBoth;
    FrameJoinType afterRight;
};

class DiagramClick : public testing::TestWithParam<ClickCase> {};

TEST_P(DiagramClick, AddsOrRemovesTheRegion)
{
    const ClickCase& c = GetParam();
    EXPECT_EQ(joinKeys::afterClick(c.current, Region::left), c.afterLeft);
    EXPECT_EQ(joinKeys::afterClick(c.current, Region::both), c.afterBoth);
    EXPECT_EQ(joinKeys::afterClick(c.current, Region::right), c.afterRight);
}

using T = FrameJoinType;
// outer has all three regions, so removing the left one leaves a right join, the middle one an
// outer exclusive join and the right one a left join. Where a type maps to itself, the click was
// on its sole region, as with the middle of inner.
INSTANTIATE_TEST_SUITE_P(EveryKind, DiagramClick,
    testing::Values(ClickCase{T::inner, T::left, T::inner, T::right}, ClickCase{T::outer, T::right, T::outerExclusive, T::left},
        ClickCase{T::left, T::inner, T::leftAnti, T::outer}, ClickCase{T::right, T::outer, T::rightAnti, T::inner},
        ClickCase{T::leftAnti, T::leftAnti, T::left, T::outerExclusive},
        ClickCase{T::rightAnti, T::outerExclusive, T::right, T::rightAnti},
        ClickCase{T::outerExclusive, T::rightAnti, T::outer, T::leftAnti}));

// The titles are compared with their source texts, which translate returns when it finds no
// translation.
TEST(JoinKeys, TextsOfComparatorsKindsAndMarks)
{
    EXPECT_EQ(joinKeys::comparatorSymbol(JoinComparator::notEqual), "<>");
    EXPECT_EQ(joinKeys::comparatorTitle(JoinComparator::greaterThanOrEqual), ">= Greater Than or Equal");
    EXPECT_EQ(joinKeys::joinTypeTitle(FrameJoinType::outerExclusive), "Outer Exclusive Join");
    EXPECT_EQ(joinKeys::markedEntry("name", true), QStringLiteral("\u2713  name"));
    EXPECT_EQ(joinKeys::markedEntry("id", false), QStringLiteral("     id"));
    EXPECT_TRUE(joinKeys::contains(FrameJoinType::outerExclusive, Region::right));
    EXPECT_FALSE(joinKeys::contains(FrameJoinType::outerExclusive, Region::both));
}

} // namespace
} // namespace vorn
