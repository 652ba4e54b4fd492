/*
 * Tests a source made of a hand-written SQL query, the frames it refers to and the position of
 * each reference in the text. queryOver builds all three together, so the recorded positions match
 * the query. The location tests check the arithmetic on those positions, including its limits. The
 * others check that the three parts survive JSON, nested queries included, and that each of them
 * counts for equality.
 */
#include "VornCore/Sources/UserProvidedQueryFlowSource.h"

#include "SourceTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using namespace vorn;
using namespace vorn::testing;

namespace {

// Joins the frames into one query and records where each reference starts. With two frames, the
// first starts at 14, the length of "SELECT * FROM ". Its reference takes 55 characters and "
// NATURAL JOIN " another 14, so the second starts at 14 + 55 + 14 = 83.
UserProvidedQueryFlowSource queryOver(const std::vector<FlowDataFramePtr>& frames)
{
    std::string query = "SELECT * FROM ";
    std::vector<FrameReferenceLocation> locations;
    for (const auto& frame : frames) {
        // locations is still empty for the first frame, which therefore gets no join in front of
        // it.
        if (!locations.empty())
            query += " NATURAL JOIN ";
        const std::string id = frame->id().toString();
        // The size has to be read before the reference is appended; afterwards it would give the
        // end, not the start.
        locations.emplace_back(id, int64_t(query.size()));
        query += "frame_reference('" + id + "')";
    }
    return UserProvidedQueryFlowSource(query, frames, locations);
}

} // namespace

TEST(FrameReferenceLocation, MeasuresTheReferenceTextAroundTheIdentifier)
{
    const std::string id = "0F8FAD5B-D9CB-469F-A165-70867728950E";
    const FrameReferenceLocation location(id, 14);
    EXPECT_EQ(location.startIndex(), 14);
    // The length covers the whole call, not just the identifier: 17 characters for
    // "frame_reference('", 36 for the UUID and 2 for the closing quote and bracket. The end is
    // exclusive, 14 + 55 = 69.
    EXPECT_EQ(location.referenceLength(), 55);
    EXPECT_EQ(location.endIndex(), 69);
    EXPECT_EQ(location.endIndexWithOffset(0), location.endIndex());
    EXPECT_EQ(location.endIndexWithOffset(-4), 65);
    EXPECT_EQ(location.startIndexWithOffset(6), 20);

    const std::string query = "SELECT * FROM frame_reference('" + id + "') WHERE x";
    // Cutting the query at the computed start and length has to return exactly the reference text.
    EXPECT_EQ(query.substr(size_t(location.startIndex()), size_t(location.referenceLength())),
        "frame_reference('" + id + "')");
}

TEST(FrameReferenceLocation, PositionsSaturateInsteadOfOverflowing)
{
    // The start is 5 below the maximum and the reference is longer than that, so a plain addition
    // would overflow, which is undefined for signed integers. The result stops at the limit
    // instead, and likewise at the minimum below.
    const FrameReferenceLocation far("abc", std::numeric_limits<int64_t>::max() - 5);
    EXPECT_EQ(far.endIndex(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(far.startIndexWithOffset(10), std::numeric_limits<int64_t>::max());
    const FrameReferenceLocation low("abc", std::numeric_limits<int64_t>::min() + 1);
    EXPECT_EQ(low.startIndexWithOffset(-10), std::numeric_limits<int64_t>::min());
}

TEST(UserProvidedQueryFlowSource, QueryWithoutReferencesWritesEmptyLists)
{
    const UserProvidedQueryFlowSource source("SELECT 42", {}, {});
    const Json json = source.toJson();
    EXPECT_EQ(
        keysOf(json), (std::vector<std::string> { "id", "query", "referencedFrames", "frameReferenceLocations" }));
    EXPECT_EQ(json["referencedFrames"], Json::array());
    EXPECT_EQ(json["frameReferenceLocations"], Json::array());
    EXPECT_EQ(UserProvidedQueryFlowSource::fromJson(json), source);
    // With no frames to refer to, the query counts as local.
    EXPECT_EQ(source.flowSourceLocation(), FlowSourceLocation::local);
}

TEST(UserProvidedQueryFlowSource, NestedQueryRoundTripsWithItsFrames)
{
    // The inner query mixes a local and an Athena frame and is then wrapped in a frame itself, so
    // reading has to restore different kinds at different depths.
    const auto inner = frameOver(queryOver({ localFrame("/data/a.csv", "a"), athenaFrame("b") }), "inner");
    const UserProvidedQueryFlowSource outer = queryOver({ inner, localFrame("/data/c.csv", "c") });
    const Json json = outer.toJson();
    EXPECT_EQ(keysOf(json["frameReferenceLocations"][0]), (std::vector<std::string> { "frameId", "index" }));

    const UserProvidedQueryFlowSource back = UserProvidedQueryFlowSource::fromJson(json);
    EXPECT_EQ(back, outer);
    EXPECT_EQ(back.query(), outer.query());
    const auto innerBack = back.referencedFrames()[0]->source().toUserProvidedQueryFlowSource();
    ASSERT_TRUE(innerBack.has_value());
    // Has to stop the test on a wrong size, since the next line reads element 1.
    ASSERT_EQ(innerBack->referencedFrames().size(), 2u);
    EXPECT_EQ(innerBack->referencedFrames()[1]->source().flowSourceType(), FlowSourceType::athena);
    EXPECT_EQ(back.memberFrames().size(), 2u);
}

TEST(UserProvidedQueryFlowSource, EqualityNeedsTheSameLocationsInTheSameOrder)
{
    const UserProvidedQueryFlowSource source = queryOver({ localFrame("/data/a.csv", "a"), localFrame("/data/b.csv", "b") });
    // This is a copy, so swapping its entries leaves the source's own list alone.
    auto reversed = source.frameReferenceLocations();
    std::swap(reversed[0], reversed[1]);
    EXPECT_NE(UserProvidedQueryFlowSource(source.id(), source.query(), source.referencedFrames(), reversed), source);
    // One frame is dropped while both locations stay, so the frame list is compared in its own
    // right.
    EXPECT_NE(UserProvidedQueryFlowSource(
                  source.id(), source.query(), { source.referencedFrames()[0] }, source.frameReferenceLocations()),
        source);
    EXPECT_NE(UserProvidedQueryFlowSource(source.id(), source.query() + " LIMIT 1", source.referencedFrames(),
                  source.frameReferenceLocations()),
        source);
    EXPECT_EQ(UserProvidedQueryFlowSource(
                  source.id(), source.query(), source.referencedFrames(), source.frameReferenceLocations()),
        source);
}

TEST(UserProvidedQueryFlowSource, ReadingFailsInsideFramesAndLocationsToo)
{
    const Json good = queryOver({ localFrame("/data/a.csv", "a") }).toJson();
    // The index "14" is the right position for this query, but as text it is still refused. The
    // rows that reach into element 0 rely on the query having one frame.
    const std::vector<std::pair<const char*, std::function<void(Json&)>>> breakages = {
        { "no query", [](Json& j) { j.erase("query"); } },
        { "no frames", [](Json& j) { j.erase("referencedFrames"); } },
        { "no locations", [](Json& j) { j.erase("frameReferenceLocations"); } },
        { "location without index", [](Json& j) { j["frameReferenceLocations"][0].erase("index"); } },
        { "location index as text", [](Json& j) { j["frameReferenceLocations"][0]["index"] = "14"; } },
        { "frame without name", [](Json& j) { j["referencedFrames"][0].erase("name"); } },
    };
    for (const auto& [what, breakIt] : breakages) {
        SCOPED_TRACE(what);
        Json bad = good;
        breakIt(bad);
        EXPECT_THROW((void)UserProvidedQueryFlowSource::fromJson(bad), DecodingError);
    }
}

TEST(UserProvidedQueryFlowSource, TextsAreCustomSqlAndNullFramesAreRefused)
{
    const UserProvidedQueryFlowSource source("SELECT 1", {}, {});
    EXPECT_EQ(source.title(), "Custom SQL");
    EXPECT_EQ(source.description(), "Custom SQL");
    EXPECT_EQ(source.formattedUserFriendlyLocation(), (RichText { { TextRun::Style::plain, "Custom SQL" } }));
    // A single null in the frame list is enough to reject the whole source.
    EXPECT_THROW(UserProvidedQueryFlowSource("SELECT 1", { nullptr }, {}), std::invalid_argument);
}
