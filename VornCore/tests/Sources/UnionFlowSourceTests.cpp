/*
 * Covers a source that stacks two frames and lists which of their columns belong together. JSON
 * holds both frames whole, so a union of unions can be rebuilt and compared level by level. In
 * memory the frames are shared between copies of a source, and renaming one is visible through
 * each copy. Null frames are refused with std::invalid_argument, while bad JSON gives a
 * DecodingError.
 */
#include "VornCore/Sources/UnionFlowSource.h"

#include "SourceTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vorn;
using namespace vorn::testing;

namespace {

// The two matches have to differ, because the equality test swaps them and expects the order to
// matter.
std::vector<UnionColumnMatch> twoMatches()
{
    return { UnionColumnMatch("id", "ID", "id"), UnionColumnMatch("amount", "total", "amount") };
}

} // namespace

TEST(UnionFlowSource, JsonWritesBothFramesWholeAndReadsBackEqualWithItsId)
{
    const UnionFlowSource source(
        localFrame("/data/january.csv", "january"), localFrame("/data/february.csv", "february"), twoMatches());
    const Json json = source.toJson();
    EXPECT_EQ(keysOf(json), (std::vector<std::string> { "id", "frame1", "frame2", "columnMatches" }));
    // The frame is embedded with its own members, not just referred to by id.
    EXPECT_EQ(json["frame1"]["name"], "january");
    EXPECT_EQ(keysOf(json["columnMatches"][1]), (std::vector<std::string> { "column1", "column2", "finalName" }));

    const UnionFlowSource back = UnionFlowSource::fromJson(json);
    EXPECT_EQ(back, source);
    EXPECT_EQ(back.id(), source.id());
    EXPECT_EQ(back.frame2()->name(), "february");
    EXPECT_EQ(back.frame1()->id(), source.frame1()->id());
}

TEST(UnionFlowSource, NestedUnionReadsAndComparesRecursively)
{
    const auto inner = frameOver(
        UnionFlowSource(localFrame("/data/a.csv", "a"), localFrame("/data/b.csv", "b"), twoMatches()), "inner");
    const UnionFlowSource outer(inner, athenaFrame("c"), {});
    const UnionFlowSource back = UnionFlowSource::fromJson(outer.toJson());
    EXPECT_EQ(back, outer);
    const auto innerBack = back.frame1()->source().toUnionFlowSource();
    ASSERT_TRUE(innerBack.has_value());
    EXPECT_EQ(innerBack->frame1()->name(), "a");

    // innerBack is a separate value, so editing it does nothing to back until setSource puts it
    // into the shared frame. Only then do the outer sources differ, which shows that equality
    // reaches into nested unions.
    UnionFlowSource changedInner = *innerBack;
    changedInner.setColumnMatches({});
    back.frame1()->setSource(AnyFlowSource(changedInner));
    EXPECT_NE(back, outer);
}

TEST(UnionFlowSource, EqualityIgnoresFrameNamesAndIdsButNotTheSourceIdOrMatchOrder)
{
    const auto first = localFrame("/data/first.csv", "first");
    const auto second = localFrame("/data/second.csv", "second");
    const UnionFlowSource source(first, second, twoMatches());

    // A different frame name alone doesn't make the sources unequal, as long as the id is passed
    // on.
    const auto renamed = FlowDataFrame::copy(*first);
    renamed->setName("renamed");
    EXPECT_EQ(UnionFlowSource(source.id(), renamed, second, twoMatches()), source);

    EXPECT_NE(UnionFlowSource(first, second, twoMatches()), source);

    auto swapped = twoMatches();
    std::swap(swapped[0], swapped[1]);
    EXPECT_NE(UnionFlowSource(source.id(), first, second, swapped), source);
    // Position counts for the frames too: the same pair in reverse is another union.
    EXPECT_NE(UnionFlowSource(source.id(), second, first, twoMatches()), source);
}

TEST(UnionFlowSource, CopiesShareTheFramesSoNamesReadNow)
{
    const auto first = localFrame("/data/first.csv", "first");
    const UnionFlowSource source(first, localFrame("/data/second.csv", "second"), {});
    const UnionFlowSource copy = source;
    first->setName("First quarter");
    // Compares pointers: copying the source doesn't clone its frames, which is why the rename
    // above reaches the copy.
    EXPECT_EQ(copy.frame1(), first);
    EXPECT_EQ(copy.title(), "Union source");
    EXPECT_EQ(copy.description(), "Union between **First quarter** and **second**");
    using S = TextRun::Style;
    EXPECT_EQ(copy.formattedUserFriendlyLocation(),
        (RichText { { S::plain, "Union between " }, { S::bold, "First quarter" }, { S::plain, " and " },
            { S::bold, "second" } }));
}

TEST(UnionFlowSource, ReadingRequiresEveryKey)
{
    const Json good = UnionFlowSource(localFrame("/data/a.csv", "a"), localFrame("/data/b.csv", "b"), twoMatches()).toJson();
    // An empty list of matches is valid, while a missing one is refused below.
    Json emptyMatches = good;
    emptyMatches["columnMatches"] = Json::array();
    EXPECT_TRUE(UnionFlowSource::fromJson(emptyMatches).columnMatches().empty());

    for (const char* key : { "id", "frame1", "frame2", "columnMatches" }) {
        SCOPED_TRACE(key);
        Json bad = good;
        bad.erase(key);
        EXPECT_THROW((void)UnionFlowSource::fromJson(bad), DecodingError);
    }
    Json badMatch = good;
    badMatch["columnMatches"][0].erase("finalName");
    EXPECT_THROW((void)UnionFlowSource::fromJson(badMatch), DecodingError);
    Json badFrame = good;
    // The unknown type sits two levels down, inside frame2's source, and still has to fail the
    // whole read.
    badFrame["frame2"]["source"]["type"] = "Spreadsheet source";
    EXPECT_THROW((void)UnionFlowSource::fromJson(badFrame), DecodingError);
}

TEST(UnionFlowSource, RefusesNullFrames)
{
    // The constructor and the setter both enforce the rule, so null can't enter through either.
    EXPECT_THROW(UnionFlowSource(nullptr, localFrame("/data/b.csv", "b"), {}), std::invalid_argument);
    UnionFlowSource source(localFrame("/data/a.csv", "a"), localFrame("/data/b.csv", "b"), {});
    EXPECT_THROW(source.setFrame2(nullptr), std::invalid_argument);
}
