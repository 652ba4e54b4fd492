/*
 * Checks toCFlowDataFrame, which turns a DynamicFrame into the engine's CFlowDataFrame record with
 * a CUserProvidedQuerySource and step records. It differs from buildFlowDataFrame in how frames
 * are found: the base comes from the stored frame without a question to the resolver, and a
 * reference is matched to a frame record by its exact text. A base that was decoded from JSON and
 * not yet resolved makes the call throw where the query reads it.
 */
#include "DynamicFrameTestSupport.h"

#include "CVornCore/Records/CFilterTransform.h"
#include "CVornCore/Records/CGroupByTransform.h"
#include "CVornCore/Records/CSortTransform.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;

namespace {

// A copy: the record is often a temporary.
cvorn::CUserProvidedQuerySource querySource(const cvorn::CFlowDataFrame& frame)
{
    const auto* source = frame.source().as<cvorn::CUserProvidedQuerySource>();
    if (!source)
        throw std::logic_error("not a user-query source record");
    return *source;
}

// Keeps the source's order, so tests compare both which frames are carried and their sequence.
std::vector<std::string> frameIds(const cvorn::CUserProvidedQuerySource& source)
{
    std::vector<std::string> ids;
    for (const auto& frame : source.referencedFrames())
        ids.push_back(frame->id());
    return ids;
}

} // namespace

TEST(DynamicFrameRecord, WithoutAQueryTheBaseIsTheOnlyFrameAndNoResolverIsNeeded)
{
    const auto base = localFrame("/data/sales.csv", "Sales");
    const auto dynamic = DynamicFrame::make(Uuid::random(), "Chart data", base);
    const cvorn::CFlowDataFrame record = dynamic->toCFlowDataFrame();

    EXPECT_EQ(record.id(), dynamic->id().toString());
    EXPECT_EQ(record.name(), "Chart data");
    const auto& source = querySource(record);
    EXPECT_EQ(source.id(), dynamic->id().toString());
    EXPECT_EQ(source.query(), "SELECT * FROM frame_reference('" + base->id().toString() + "')");
    EXPECT_EQ(frameIds(source), std::vector<std::string>{base->id().toString()});
    // The nested record's hash equals the content hash of the frame it was made from, which lets a
    // test tell apart two frames that share an id.
    EXPECT_EQ(source.referencedFrames()[0]->hash(), base->contentHash());
    // Offset 14 is the length of "SELECT * FROM ", counted from zero.
    EXPECT_EQ(source.frameReferenceLocations(),
        (std::vector<cvorn::CFrameReferenceLocation>{{base->id().toString(), 14}}));
    EXPECT_TRUE(record.transforms().empty());
}

TEST(DynamicFrameRecord, OnlyTheFramesBesidesTheBaseAreAskedOfTheResolver)
{
    const auto base = localFrame("/data/sales.csv", "Sales");
    const auto regions = localFrame("/data/regions.csv", "Sales");
    const auto dynamic = DynamicFrame::make(Uuid::random(), "Chart data", base);
    dynamic->setQuery("SELECT * FROM " + reference(base) + " JOIN " + reference(regions) + " USING (k) JOIN "
        + reference(regions) + " USING (k)");

    // The base needs no resolver, so the error names regions, the first id that does.
    const VornError error = errorOf<VornError>([&] { (void)dynamic->toCFlowDataFrame(); });
    EXPECT_EQ(error.message(), unresolvedMessage(regions->id())) << "no resolver: the other frame cannot resolve";

    RecordingResolver resolver;
    resolver.add(regions);
    // Same id as the stored base but other content: if the resolver's frame were used for the
    // base, the hash check below would fail.
    resolver.add(FlowDataFrame::make(base->id(), "Newer base", localFrame("/data/newer.csv", "Sales")->source()));
    dynamic->setFrameResolver(resolver.resolver());
    const auto& source = querySource(dynamic->toCFlowDataFrame());
    EXPECT_EQ(*resolver.asked, std::vector<Uuid>{regions->id()}) << "the base is never asked of the resolver";
    EXPECT_EQ(frameIds(source), (std::vector<std::string>{base->id().toString(), regions->id().toString()}));
    EXPECT_EQ(source.referencedFrames()[0]->hash(), base->contentHash()) << "the stored base, not the resolver's";
    EXPECT_EQ(source.frameReferenceLocations().size(), 3u) << "one frame, every reference";
}

TEST(DynamicFrameRecord, AReferenceSpelledInLowerCaseMatchesNoRecordAndIsDropped)
{
    const auto base = localFrame("/data/sales.csv", "Sales");
    const auto dynamic = DynamicFrame::make(Uuid::random(), "Chart data", base);
    std::string lower = base->id().toString();
    for (auto& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The UUID is the same, but its text no longer equals the id in the base's record. Both the
    // frame and the location are dropped and no error is raised, whereas buildFlowDataFrame
    // accepts this spelling.
    dynamic->setQuery("SELECT * FROM frame_reference('" + lower + "')");
    const auto& source = querySource(dynamic->toCFlowDataFrame());
    EXPECT_TRUE(source.referencedFrames().empty());
    EXPECT_TRUE(source.frameReferenceLocations().empty());
}

TEST(DynamicFrameRecord, ShapingBecomesStepRecordsWithEngineCodes)
{
    const auto dynamic = DynamicFrame::make(Uuid::random(), "Chart data", localFrame("/data/sales.csv", "Sales"));
    dynamic->setGroupingAggregates({{"price", AggregationType::Sum}, {"id", AggregationType::Count}});
    // Filter and sort name the aggregates' results by column and type, as in "price-Sum" and
    // "id-Count".
    dynamic->setFilterRules({FilterRule{"price-Sum", ComparisonOperator::GREATER_THAN, {AnyDatabaseValue(10.0)}}});
    dynamic->setSortDescriptors({{"price-Sum", SortOrder::reverse}, {"id-Count", SortOrder::forward}});
    // Differs from the default, so that the hash comparison at the end covers a real difference in
    // the limit.
    dynamic->setLimit(7);

    const auto record = dynamic->toCFlowDataFrame();
    ASSERT_EQ(record.transforms().size(), 3u) << "aggregates without grouping columns still group";
    const auto* groupBy = record.transforms()[0].as<cvorn::CGroupByTransform>();
    ASSERT_TRUE(groupBy);
    EXPECT_TRUE(groupBy->groupingColumns().empty());
    ASSERT_EQ(groupBy->aggregates().size(), 2u);
    EXPECT_EQ(groupBy->aggregates()[0].aggregateType, cvorn::CAggregateType::Sum);
    EXPECT_EQ(groupBy->aggregates()[1].aggregateType, cvorn::CAggregateType::Count);
    EXPECT_TRUE(groupBy->granularities().empty());

    const auto* filter = record.transforms()[1].as<cvorn::CFilterTransform>();
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->rules(), toCFilterRules(dynamic->filterRules()));

    const auto* sort = record.transforms()[2].as<cvorn::CSortTransform>();
    ASSERT_TRUE(sort);
    ASSERT_EQ(sort->descriptors().size(), 2u);
    // SortOrder::reverse becomes descending and forward becomes ascending; the keys keep the order
    // in which they were set.
    EXPECT_EQ(sort->descriptors()[0].order, cvorn::CSortOrder::descending);
    EXPECT_EQ(sort->descriptors()[1].order, cvorn::CSortOrder::ascending);

    // The earlier record was made with limit 7; one made now with 50000 must have the same hash.
    dynamic->setLimit(50000);
    EXPECT_EQ(dynamic->toCFlowDataFrame().hash(), record.hash()) << "the limit is not part of the frame record";
}

TEST(DynamicFrameRecord, ADecodedFrameFailsWhereItWouldReadThePlaceholder)
{
    const auto base = localFrame("/data/sales.csv", "Sales");
    const auto decoded = DynamicFrame::fromJson(DynamicFrame::make(Uuid::random(), "Chart data", base)->toJson());

    // The default query and an explicit reference both read the base, so both must fail with the
    // same message.
    EXPECT_EQ(errorOf<VornError>([&] { (void)decoded->toCFlowDataFrame(); }).message(), unresolvedMessage(base->id()));
    decoded->setQuery("SELECT * FROM " + reference(base));
    EXPECT_EQ(errorOf<VornError>([&] { (void)decoded->toCFlowDataFrame(); }).message(), unresolvedMessage(base->id()));

    const auto other = localFrame("/data/other.csv", "Sales");
    RecordingResolver resolver;
    resolver.add(other);
    decoded->setFrameResolver(resolver.resolver());
    decoded->setQuery("SELECT * FROM " + reference(other));
    EXPECT_EQ(frameIds(querySource(decoded->toCFlowDataFrame())), std::vector<std::string>{other->id().toString()})
        << "a query that does not read the base carries no placeholder";

    // resolveBase has to come before the conversion: the resolver set above knows just the other
    // frame, and the base isn't asked of it anyway.
    decoded->resolveBase(base);
    decoded->setQuery(std::nullopt);
    EXPECT_EQ(frameIds(querySource(decoded->toCFlowDataFrame())), std::vector<std::string>{base->id().toString()});
}
