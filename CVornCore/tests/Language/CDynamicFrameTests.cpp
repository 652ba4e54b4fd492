// The dynamic-frame record and the frame record it turns into.

#include "CVornCore/Language/CDynamicFrame.h"
#include "CVornCore/Records/CFilterTransform.h"
#include "CVornCore/Records/CLocalFlowSource.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace cvorn;

namespace {

// Each call makes a new record, and the tests compare frames by pointer. Keep the returned pointer
// when a later check needs the same frame.
CFlowDataFramePtr fileFrame(const std::string& id, const std::string& path)
{
    return std::make_shared<const CFlowDataFrame>(id, "frame " + id, CAnyFlowSource(CLocalFlowSource("S-" + id, path)));
}

// A copy: the record is often a temporary.
CUserProvidedQuerySource querySource(const CFlowDataFrame& frame)
{
    // The cast gives null for a source of another kind; throwing then fails the test with a reason
    // instead of dereferencing null.
    const auto* source = frame.source().as<CUserProvidedQuerySource>();
    if (!source)
        throw std::logic_error("not a user-query source record");
    return *source;
}

// Upper case matters here: a test below writes this id in lower case and expects no match.
const std::string baseId = "7C9E6679-7425-40DE-944B-E07FC1F90AE7";
const std::string otherId = "0F8FAD5B-D9CB-469F-A165-70867728950E";

} // namespace

TEST(CDynamicFrame, StartsWithTheDefaultsAndNeedsABase)
{
    const CDynamicFrame record("D", "Chart", fileFrame(baseId, "/data/a.csv"));
    EXPECT_TRUE(record.query.empty());
    EXPECT_TRUE(record.referencedFrames.empty());
    EXPECT_TRUE(record.groupingColumns.empty());
    EXPECT_TRUE(record.aggregates.empty());
    EXPECT_TRUE(record.filterRules.empty());
    EXPECT_TRUE(record.sortDescriptors.empty());
    EXPECT_EQ(record.limit, 50000);
    EXPECT_THROW(CDynamicFrame("D", "Chart", nullptr), std::invalid_argument);
}

TEST(CDynamicFrame, AnEmptyQueryReadsTheBaseRecord)
{
    const auto base = fileFrame(baseId, "/data/a.csv");
    CDynamicFrame record("D", "Chart", base);
    // Listed in the record but not named by the generated query, so the result must leave it out.
    record.referencedFrames.push_back(fileFrame(otherId, "/data/b.csv"));
    const CFlowDataFrame frame = record.toFlowDataFrame();

    EXPECT_EQ(frame.id(), "D");
    EXPECT_EQ(frame.name(), "Chart");
    const auto& source = querySource(frame);
    EXPECT_EQ(source.id(), "D");
    EXPECT_EQ(source.query(), "SELECT * FROM frame_reference('" + baseId + "')");
    ASSERT_EQ(source.referencedFrames().size(), 1u) << "a frame the text does not name is not carried";
    EXPECT_EQ(source.referencedFrames()[0], base);
    // The location is where the call begins: "SELECT * FROM " is 14 characters long, so
    // frame_reference starts at 14.
    EXPECT_EQ(source.frameReferenceLocations(), (std::vector<CFrameReferenceLocation>{{baseId, 14}}));
    EXPECT_TRUE(frame.transforms().empty());
}

TEST(CDynamicFrame, ReferencesMatchRecordsByExactTextAndUnmatchedOnesAreDropped)
{
    const auto base = fileFrame(baseId, "/data/a.csv");
    const auto other = fileFrame(otherId, "/data/b.csv");
    CDynamicFrame record("D", "Chart", base);
    // The base is not listed here, yet the query may name it: it is a candidate for matching as
    // well.
    record.referencedFrames = {other};
    record.query = "SELECT * FROM frame_reference('" + otherId + "') JOIN frame_reference('"
        + "7c9e6679-7425-40de-944b-e07fc1f90ae7') USING (k) JOIN frame_reference('" + otherId
        + "') USING (k) JOIN frame_reference('" + baseId + "') USING (k)";

    // The frame is a temporary that ends with this statement. The source stays valid because it is
    // a returned copy, whose life the const reference extends.
    const auto& source = querySource(record.toFlowDataFrame());
    EXPECT_EQ(source.query(), record.query);
    // The query names the other frame twice, but it is carried once; the locations below keep both
    // uses.
    EXPECT_EQ(source.referencedFrames(), (std::vector<std::shared_ptr<const CFlowDataFrame>>{other, base}));
    ASSERT_EQ(source.frameReferenceLocations().size(), 3u) << "the lower-case spelling matched nothing";
    EXPECT_EQ(source.frameReferenceLocations()[0].frameId, otherId);
    EXPECT_EQ(source.frameReferenceLocations()[1].frameId, otherId);
    EXPECT_EQ(source.frameReferenceLocations()[2].frameId, baseId);
}

TEST(CDynamicFrame, StepsFollowInGroupFilterSortOrderAndTheLimitIsNotRead)
{
    CDynamicFrame record("D", "Chart", fileFrame(baseId, "/data/a.csv"));
    // Taken before any change, as the reference for both hash checks below.
    const uint64_t plain = record.toFlowDataFrame().hash();
    record.limit = 10;
    EXPECT_EQ(record.toFlowDataFrame().hash(), plain);

    // The grouping columns stay empty: an aggregate alone is enough to produce the group step.
    record.aggregates = {{"price", CAggregateType::Sum}};
    record.filterRules = {CFilterRule{"price-Sum", 4, {}}};
    record.sortDescriptors = {{"price-Sum", CSortOrder::descending}};
    const CFlowDataFrame frame = record.toFlowDataFrame();
    ASSERT_EQ(frame.transforms().size(), 3u);
    EXPECT_TRUE(frame.transforms()[0].as<CGroupByTransform>());
    EXPECT_TRUE(frame.transforms()[1].as<CFilterTransform>());
    EXPECT_TRUE(frame.transforms()[2].as<CSortTransform>());
    // Unlike the limit, the steps take part in the frame's hash.
    EXPECT_NE(frame.hash(), plain);
}
