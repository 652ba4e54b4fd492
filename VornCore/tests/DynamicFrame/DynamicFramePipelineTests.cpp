/*
 * Checks how buildFlowDataFrame turns a DynamicFrame's query, base, resolver and shaping into a
 * FlowDataFrame over a UserProvidedQueryFlowSource. The frame_reference calls in the query give
 * the ids to read; each distinct id is looked up through the resolver first and then, if it is the
 * base's id, in the stored base, and an id found in neither place raises a VornError. Grouping,
 * filter and sort settings become transforms on the result, in that order. The last test covers
 * queryReferencedIds, which lists the referenced ids without a build.
 */
#include "DynamicFrameTestSupport.h"

#include "VornCore/Transforms/FilterTransform.h"
#include "VornCore/Transforms/GroupByTransform.h"
#include "VornCore/Transforms/SortTransform.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;

namespace {

// A copy: the frame is often a temporary.
UserProvidedQueryFlowSource querySource(const FlowDataFramePtr& frame)
{
    // as<> gives null for another kind of source; throwing makes the test fail there instead of
    // dereferencing null.
    const auto* source = frame->source().as<UserProvidedQueryFlowSource>();
    if (!source)
        throw std::logic_error("not a user-query source");
    return *source;
}

std::string defaultQueryOver(const Uuid& id) { return "SELECT * FROM " + reference(id); }

} // namespace

TEST(DynamicFrameBuild, AnAbsentOrEmptyQueryReadsTheWholeBaseFrame)
{
    // An empty string is treated like an absent query: both are replaced by a SELECT * over a
    // reference to the base.
    for (const std::optional<std::string>& query : {std::optional<std::string>(), std::optional<std::string>("")}) {
        SCOPED_TRACE(query ? "empty query" : "no query");
        const auto base = localFrame("/data/sales.csv", "Sales");
        const auto dynamic = DynamicFrame::make(Uuid::random(), "Chart data", base);
        dynamic->setQuery(query);

        const auto built = dynamic->buildFlowDataFrame();
        const auto& source = querySource(built);
        EXPECT_EQ(source.query(), defaultQueryOver(base->id()));
        ASSERT_EQ(source.referencedFrames().size(), 1u);
        EXPECT_EQ(source.referencedFrames()[0], base) << "the stored base frame, shared, not a copy";
        // The location is the zero-based offset of the word frame_reference: "SELECT * FROM " is
        // 14 characters long.
        EXPECT_EQ(source.frameReferenceLocations(),
            std::vector<FrameReferenceLocation>{FrameReferenceLocation(base->id().toString(), 14)});
        EXPECT_TRUE(built->transforms().empty());
    }
}

// The default query replaces one that is absent or empty, not one that is merely blank. Three
// spaces are passed on as they are, and since they contain no reference, the base isn't read
// either.
TEST(DynamicFrameBuild, AQueryOfBlanksIsTheUsersAndIsKept)
{
    const auto dynamic = DynamicFrame::make(Uuid::random(), "Chart data", localFrame("/data/sales.csv", "Sales"));
    dynamic->setQuery("   ");
    const auto& source = querySource(dynamic->buildFlowDataFrame());
    EXPECT_EQ(source.query(), "   ");
    EXPECT_TRUE(source.referencedFrames().empty());
    EXPECT_TRUE(source.frameReferenceLocations().empty());
}

TEST(DynamicFrameBuild, TheResolverIsAskedFirstEvenForTheBase)
{
    const auto stored = localFrame("/data/stale.csv", "Sales");
    const auto dynamic = DynamicFrame::make(Uuid::random(), "Chart data", stored);
    // Shares the stored base's id but has another source, so the test can tell which of the two
    // was used.
    const auto current = FlowDataFrame::make(stored->id(), "Current", localFrame("/data/current.csv", "Sales")->source());
    RecordingResolver resolver;
    resolver.add(current);
    dynamic->setFrameResolver(resolver.resolver());

    const auto& source = querySource(dynamic->buildFlowDataFrame());
    ASSERT_EQ(source.referencedFrames().size(), 1u);
    EXPECT_EQ(source.referencedFrames()[0], current);
    EXPECT_EQ(*resolver.asked, std::vector<Uuid>{stored->id()});

    // A resolver that does not know the base id falls back to the stored base.
    dynamic->setFrameResolver(RecordingResolver().resolver());
    // The temporary RecordingResolver may go: the function it returned holds its own copy of the
    // frames and shares ownership of the log.
    EXPECT_EQ(querySource(dynamic->buildFlowDataFrame()).referencedFrames()[0], stored);
}

TEST(DynamicFrameBuild, EachFrameIsReadOnceWhileEveryReferenceKeepsItsLocation)
{
    const auto base = localFrame("/data/sales.csv", "Sales");
    const auto regions = localFrame("/data/regions.csv", "Sales");
    const auto dynamic = DynamicFrame::make(Uuid::random(), "Chart data", base);
    RecordingResolver resolver;
    // The resolver knows regions but not the base, so the base is asked for, not found, and taken
    // from the stored frame.
    resolver.add(regions);
    dynamic->setFrameResolver(resolver.resolver());
    // The lower-case spelling names the same frame; 'sales' is no UUID.
    std::string lowerBase = base->id().toString();
    for (auto& c : lowerBase)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Five references in order: regions, base, regions, the base in lower case, and 'sales'. They
    // give five locations but two frames, listed by first occurrence.
    const std::string query = "SELECT * FROM " + reference(regions) + " r JOIN " + reference(base) + " b USING (k) JOIN "
        + reference(regions) + " USING (k) UNION ALL SELECT * FROM frame_reference('" + lowerBase
        + "') UNION ALL SELECT * FROM frame_reference('sales')";
    dynamic->setQuery(query);

    const auto& source = querySource(dynamic->buildFlowDataFrame());
    EXPECT_EQ(source.query(), query);
    EXPECT_EQ(source.referencedFrames(), (std::vector<FlowDataFramePtr>{regions, base}));
    ASSERT_EQ(source.frameReferenceLocations().size(), 5u);
    EXPECT_EQ(source.frameReferenceLocations()[0], FrameReferenceLocation(regions->id().toString(), 14));
    // A location keeps the id as the query spells it, although finding the frame ignores case.
    EXPECT_EQ(source.frameReferenceLocations()[3].frameId(), lowerBase);
    EXPECT_EQ(source.frameReferenceLocations()[4].frameId(), "sales");
    // rfind gives the last frame_reference in the text, the 'sales' one, so the expected offset
    // needs no counting by hand.
    EXPECT_EQ(static_cast<size_t>(source.frameReferenceLocations()[4].index()), query.rfind("frame_reference"));
    EXPECT_EQ(*resolver.asked, (std::vector<Uuid>{regions->id(), base->id()})) << "each id asked once";

    EXPECT_EQ(dynamic->queryReferencedIds(), (std::vector<Uuid>{regions->id(), base->id()}));
}

TEST(DynamicFrameBuild, AFrameNoOneKnowsFailsNamingItsId)
{
    const auto dynamic = DynamicFrame::make(Uuid::random(), "Chart data", localFrame("/data/sales.csv", "Sales"));
    const Uuid missing = Uuid::random();
    // The base reference comes first and resolves from the stored frame, so the error must name
    // the second id.
    dynamic->setQuery("SELECT * FROM " + reference(dynamic->baseFrameId()) + ", " + reference(missing));
    // The pass without a resolver has to run first, since a resolver once set stays on the frame.
    for (const bool withResolver : {false, true}) {
        SCOPED_TRACE(withResolver ? "resolver knows nothing" : "no resolver");
        if (withResolver)
            dynamic->setFrameResolver(RecordingResolver().resolver());
        const VornError error = errorOf<VornError>([&] { (void)dynamic->buildFlowDataFrame(); });
        EXPECT_EQ(error.message(), unresolvedMessage(missing));
        EXPECT_EQ(error.errorCode(), "");
        EXPECT_EQ(error.domain(), "");
        EXPECT_TRUE(error.userInfo().empty());
    }
}

TEST(DynamicFrameBuild, ADecodedFrameNeverReadsItsPlaceholderForTheBase)
{
    const auto base = localFrame("/data/sales.csv", "Sales");
    const auto original = DynamicFrame::make(Uuid::random(), "Chart data", base);
    // The JSON round trip keeps the base's id but no usable base; until resolveBase or a resolver
    // supplies one, a query that reads the base fails.
    const auto decoded = DynamicFrame::fromJson(original->toJson());

    const VornError error = errorOf<VornError>([&] { (void)decoded->buildFlowDataFrame(); });
    EXPECT_EQ(error.message(), unresolvedMessage(base->id()));

    // A query that does not read the base needs no base.
    const auto other = localFrame("/data/other.csv", "Sales");
    RecordingResolver resolver;
    resolver.add(other);
    decoded->setFrameResolver(resolver.resolver());
    decoded->setQuery("SELECT * FROM " + reference(other));
    EXPECT_EQ(querySource(decoded->buildFlowDataFrame()).referencedFrames(), std::vector<FlowDataFramePtr>{other});

    // The document's resolver knows the base: it serves.
    decoded->setQuery(std::nullopt);
    resolver.add(base);
    // resolver() copies the frames at the time of the call, so the function set earlier doesn't
    // know the base added since; a new one has to be set.
    decoded->setFrameResolver(resolver.resolver());
    EXPECT_EQ(querySource(decoded->buildFlowDataFrame()).referencedFrames(), std::vector<FlowDataFramePtr>{base});

    // Resolved by the document, the stored base serves without a resolver.
    decoded->setFrameResolver(nullptr);
    decoded->resolveBase(base);
    EXPECT_EQ(querySource(decoded->buildFlowDataFrame()).referencedFrames(), std::vector<FlowDataFramePtr>{base});
}

TEST(DynamicFrameBuild, ShapingBecomesGroupByThenFilterThenSort)
{
    const auto dynamic = DynamicFrame::make(Uuid::random(), "Chart data", localFrame("/data/sales.csv", "Sales"));
    const std::vector<GroupByAggregateItem> aggregates{{"price", AggregationType::Sum}};
    // The filter and the sort name "price-Sum", the column that summing price produces, so the
    // grouping step has to come before both.
    const std::vector<FilterRule> rules{FilterRule{"price-Sum", ComparisonOperator::GREATER_THAN, {AnyDatabaseValue(100.0)}}};
    const std::vector<FrameSortDescriptor> keys{{"price-Sum", SortOrder::reverse}};

    struct Case {
        std::string label;
        std::vector<std::string> grouping;
        std::vector<GroupByAggregateItem> aggregates;
        std::vector<FilterRule> rules;
        std::vector<FrameSortDescriptor> keys;
        std::vector<TransformType> expected;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, {}, {}, {}, {}},
        {"aggregates alone still group", {}, aggregates, {}, {}, {TransformType::groupBy}},
        {"grouping alone", {"region"}, {}, {}, {}, {TransformType::groupBy}},
        {"filter alone", {}, {}, rules, {}, {TransformType::filter}},
        {"sort alone", {}, {}, {}, keys, {TransformType::sort}},
        {"all", {"region"}, aggregates, rules, keys, {TransformType::groupBy, TransformType::filter, TransformType::sort}},
    };
    // One DynamicFrame serves all the cases, so each case sets all four lists, empty ones
    // included; otherwise steps from the case before would remain.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        dynamic->setGroupingColumns(c.grouping);
        dynamic->setGroupingAggregates(c.aggregates);
        dynamic->setFilterRules(c.rules);
        dynamic->setSortDescriptors(c.keys);
        const auto built = dynamic->buildFlowDataFrame();
        std::vector<TransformType> kinds;
        for (const auto& step : built->transforms())
            kinds.push_back(step.transformType());
        EXPECT_EQ(kinds, c.expected);
    }

    // Relies on the settings of the last case, "all", still being in place: with them transforms
    // 0, 1 and 2 exist.
    const auto built = dynamic->buildFlowDataFrame();
    const auto* groupBy = built->transforms()[0].as<GroupByTransform>();
    ASSERT_TRUE(groupBy);
    EXPECT_EQ(*groupBy, GroupByTransform({"region"}, aggregates, {}));
    EXPECT_EQ(*built->transforms()[1].as<FilterTransform>(), FilterTransform(rules));
    EXPECT_EQ(*built->transforms()[2].as<SortTransform>(), SortTransform(keys));
}

TEST(DynamicFrameBuild, EveryBuildIsNewCarriesTheDynamicIdsAndIgnoresTheLimit)
{
    const auto dynamic = DynamicFrame::make(Uuid::random(), "Chart data", localFrame("/data/sales.csv", "Sales"));
    dynamic->setGroupingColumns({"region"});
    dynamic->setSortDescriptors({{"region", SortOrder::forward}});

    const auto first = dynamic->buildFlowDataFrame();
    dynamic->setLimit(10);
    const auto second = dynamic->buildFlowDataFrame();

    // The pointers differ while the contents compare equal. That equality ignores the step ids,
    // which are new in each build, as the loop below shows.
    EXPECT_NE(first, second);
    EXPECT_EQ(*first, *second) << "the limit is no step";
    // The result and its source both take the dynamic frame's id, not the base's.
    EXPECT_EQ(first->id(), dynamic->id());
    EXPECT_EQ(first->source().id(), dynamic->id());
    EXPECT_EQ(first->name(), "Chart data");
    for (size_t i = 0; i < first->transforms().size(); ++i)
        EXPECT_NE(first->transforms()[i].id(), second->transforms()[i].id()) << "step " << i;
}

TEST(DynamicFrameReferences, ListsDistinctUuidsInFirstOccurrenceOrder)
{
    const auto dynamic = DynamicFrame::make(Uuid::random(), "Chart data", localFrame("/data/sales.csv", "Sales"));
    EXPECT_TRUE(dynamic->queryReferencedIds().empty()) << "no query: the base is not listed";
    dynamic->setQuery("");
    EXPECT_TRUE(dynamic->queryReferencedIds().empty());
    // Everything after "--" is an SQL comment, so the random id isn't listed.
    dynamic->setQuery("SELECT 42 -- " + reference(Uuid::random()));
    EXPECT_TRUE(dynamic->queryReferencedIds().empty()) << "a reference in a comment is none";

    const Uuid a = Uuid::random();
    const Uuid b = Uuid::random();
    const Uuid quoted = Uuid::random();
    // The list must be b, a: 'x' is no UUID, the second b is a repeat, and the quoted id sits
    // inside a string literal, where the doubled quotes stand for single ones.
    dynamic->setQuery("SELECT * FROM " + reference(b) + " JOIN frame_reference('x') JOIN " + reference(a) + " JOIN "
        + reference(b) + " WHERE name = 'frame_reference(''" + quoted.toString() + "'')'");
    EXPECT_EQ(dynamic->queryReferencedIds(), (std::vector<Uuid>{b, a}));
}
