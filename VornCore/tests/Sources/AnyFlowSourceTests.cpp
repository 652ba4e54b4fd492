/*
 * Checks the wrapper that holds a source of any kind behind one interface: its JSON envelope,
 * equality, conversion to concrete kinds, and the walk from unions, joins and queries down to
 * their leaf sources. Composite sources hold frames by shared pointer and frames hold sources, so
 * a frame can be changed after it was wrapped, and can even contain itself. A test that builds
 * such a cycle has to replace the frame's source before it ends, or the frame keeps itself alive.
 */
#include "VornCore/Sources/AnyFlowSource.h"

#include "VornCore/Errors/VornError.h"

#include "SourceTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vorn;
using namespace vorn::testing;

namespace {

// Gives null when the source is of another kind. The pointer is borrowed and stays valid only
// while a shared pointer holds the source.
const LocalFlowSource* asLocal(const std::shared_ptr<const FlowSource>& source)
{
    return dynamic_cast<const LocalFlowSource*>(source.get());
}

} // namespace

TEST(AnyFlowSource, EnvelopeHasIdTypeAndBaseAndReadsBackTheSame)
{
    const AnyFlowSource source(LocalFlowSource(FileUrl("/data/monthly-sales.csv")));
    const Json json = source.toJson();
    // The order of the keys is compared too: id, type, base is the order of writing, not the
    // alphabetical one.
    EXPECT_EQ(keysOf(json), (std::vector<std::string> { "id", "type", "base" }));
    EXPECT_EQ(json["type"], "Local source");
    EXPECT_EQ(json["id"], source.id().toString());
    EXPECT_EQ(json["base"], source.base().toJson());

    const AnyFlowSource back = AnyFlowSource::fromJson(json);
    EXPECT_EQ(back.id(), source.id());
    EXPECT_EQ(back.flowSourceType(), FlowSourceType::local);
    // The title comes from the file name: "monthly-sales.csv" loses its extension, and the parts
    // around the hyphen are capitalised and joined.
    EXPECT_EQ(back.title(), "MonthlySales");
    EXPECT_EQ(back.description(), source.description());
    EXPECT_EQ(back, source);
}

TEST(AnyFlowSource, EnvelopeIdWinsOverTheIdInsideBase)
{
    Json json = AnyFlowSource(SnowflakeFlowSource(Uuid::random(), "acct", "DB", "S", "T")).toJson();
    const Uuid envelopeId = Uuid::random();
    // Only the outer id is replaced, so the envelope and its base now disagree. Reading must give
    // the wrapper the outer one and leave the base with its own.
    json["id"] = envelopeId.toString();
    const AnyFlowSource back = AnyFlowSource::fromJson(json);
    EXPECT_EQ(back.id(), envelopeId);
    EXPECT_NE(back.base().id(), envelopeId);
}

TEST(AnyFlowSource, ReadingFailsOnABadEnvelopeOrABaseOfAnotherKind)
{
    const Json good = AnyFlowSource(LocalFlowSource(FileUrl("/data/a.csv"))).toJson();
    // Each change is made to a fresh copy of one valid envelope, so a failure to read can only
    // come from that change. The last row shows that the type text must match in case.
    const std::vector<std::pair<const char*, std::function<void(Json&)>>> breakages = {
        { "no id", [](Json& j) { j.erase("id"); } },
        { "no type", [](Json& j) { j.erase("type"); } },
        { "no base", [](Json& j) { j.erase("base"); } },
        { "base not an object", [](Json& j) { j["base"] = "file:///data/a.csv"; } },
        { "unknown type", [](Json& j) { j["type"] = "Excel source"; } },
        { "type in other case", [](Json& j) { j["type"] = "local source"; } },
    };
    for (const auto& [what, breakIt] : breakages) {
        SCOPED_TRACE(what);
        Json bad = good;
        breakIt(bad);
        EXPECT_THROW((void)AnyFlowSource::fromJson(bad), DecodingError);
    }

    // A remote table's fields under the local kind: the local kind's own error.
    Json mixed = AnyFlowSource(AthenaFlowSource(1, "eu-west-1", "c", "d", "t")).toJson();
    // The type text picks the reader for the base. The local reader then looks for "url" among
    // Athena fields, so the error is a missing key and not an unknown type.
    mixed["type"] = "Local source";
    const DecodingError error = errorOf<DecodingError>([&] { (void)AnyFlowSource::fromJson(mixed); });
    EXPECT_EQ(error.kind(), DecodingError::Kind::keyNotFound);
    EXPECT_NE(std::string(error.what()).find("url"), std::string::npos);
}

TEST(AnyFlowSource, EqualityNeedsTheSameKindAndEqualValues)
{
    const LocalFlowSource local(FileUrl("/data/a.csv"));
    EXPECT_EQ(AnyFlowSource(local), AnyFlowSource(local));
    AnyFlowSource other(local);
    other.setId(Uuid::random());
    EXPECT_EQ(other, AnyFlowSource(local)); // the wrapper's own id takes no part

    AthenaFlowSource athena(1, "eu-west-1", "c", "d", "t");
    // With equal ids, only the kind can make the two unequal. Both directions are compared because
    // the result must not depend on which side is asked.
    athena.setId(local.id());
    EXPECT_FALSE(AnyFlowSource(local) == AnyFlowSource(athena));
    EXPECT_FALSE(AnyFlowSource(athena) == AnyFlowSource(local));
}

TEST(AnyFlowSource, ConvertsToItsOwnKindOnly)
{
    const AnyFlowSource source(PostgresFlowSource(Uuid::random(), "h", 5432, "prefer", "d", "s", "t"));
    // Ends the test if the conversion is empty, because the next line dereferences it.
    ASSERT_TRUE(source.toPostgresFlowSource().has_value());
    EXPECT_EQ(source.toPostgresFlowSource()->host(), "h");
    EXPECT_FALSE(source.toLocalFlowSource().has_value());
    EXPECT_FALSE(source.toAthenaFlowSource().has_value());
    EXPECT_FALSE(source.toUnionFlowSource().has_value());
    EXPECT_FALSE(source.toUserProvidedQueryFlowSource().has_value());
    EXPECT_NE(source.as<PostgresFlowSource>(), nullptr);
    // A null source is refused at construction, so the error appears where the wrapper is made and
    // not at its first use.
    EXPECT_THROW(AnyFlowSource(std::shared_ptr<const FlowSource>()), std::invalid_argument);
}

TEST(AnyFlowSource, TitleAndDescriptionAreSnapshotsWhileTheLocationReadsNow)
{
    const auto first = localFrame("/data/first.csv", "first");
    const AnyFlowSource source(UnionFlowSource(first, localFrame("/data/second.csv", "second"), {}));
    // The union holds this same frame, so the new name reaches it. Title and description were
    // fixed when the source was wrapped and still say "first", while the formatted location asks
    // the frame for its name on each call.
    first->setName("renamed");
    EXPECT_EQ(source.title(), "Union source");
    EXPECT_EQ(source.description(), "Union between **first** and **second**");
    EXPECT_EQ(plainText(source.formattedUserFriendlyLocation()), "Union between renamed and second");
}

TEST(AnyFlowSource, BaseSourcesOfAUnionOfAUnionAndATable)
{
    const auto a = localFrame("/data/a.csv", "a");
    const auto b = localFrame("/data/b.csv", "b");
    const auto inner = frameOver(UnionFlowSource(a, b, {}), "inner");
    const auto table = athenaFrame("orders");
    const AnyFlowSource source(UnionFlowSource(inner, table, {}));

    // The walk goes depth first, in member order: inner opens into a and b, then the table
    // follows, which makes three leaves.
    const auto leaves = source.getBaseSources();
    ASSERT_EQ(leaves.size(), 3u);
    ASSERT_NE(asLocal(leaves[0]), nullptr);
    EXPECT_EQ(asLocal(leaves[0])->url().path(), "/data/a.csv");
    EXPECT_EQ(asLocal(leaves[1])->url().path(), "/data/b.csv");
    EXPECT_EQ(leaves[2]->flowSourceType(), FlowSourceType::athena);

    const AnyFlowSource leaf(LocalFlowSource(FileUrl("/x.csv")));
    ASSERT_EQ(leaf.getBaseSources().size(), 1u);
    // Compares pointers: a source without members returns the object it holds, not a copy.
    EXPECT_EQ(leaf.getBaseSources()[0], leaf.underlyingFlowSource());
}

TEST(AnyFlowSource, BaseSourcesKeepAFrameReachedTwiceAndFollowQueryOrder)
{
    const auto shared = localFrame("/data/shared.csv", "shared");
    const auto join = frameOver(JoinFlowSource(shared, athenaFrame("t"), {}, FrameJoinType::inner), "join");
    const AnyFlowSource query(UserProvidedQueryFlowSource("SELECT 1", { join, shared }, {}));
    // Repeats are kept. The join gives shared and the Athena table, then the query's second member
    // gives shared again: three leaves, two of them the same object.
    const auto leaves = query.getBaseSources();
    ASSERT_EQ(leaves.size(), 3u);
    EXPECT_EQ(leaves[0], shared->source().underlyingFlowSource());
    EXPECT_EQ(leaves[1]->flowSourceType(), FlowSourceType::athena);
    EXPECT_EQ(leaves[2], shared->source().underlyingFlowSource());
}

TEST(AnyFlowSource, CyclicFrameGraphIsWalkedOnceAndRefusesToBeWritten)
{
    const auto self = localFrame("/data/self.csv", "self");
    const auto other = localFrame("/data/other.csv", "other");
    // From here self is a member of its own source.
    self->setSource(AnyFlowSource(UnionFlowSource(self, other, {})));

    // The walk starts at the source, so self is opened once. Inside it, self is met again and adds
    // nothing, and other gives the first leaf. Back outside, other gives the second.
    const auto leaves = self->source().getBaseSources();
    ASSERT_EQ(leaves.size(), 2u);
    EXPECT_EQ(leaves[0], other->source().underlyingFlowSource());
    EXPECT_EQ(leaves[1], other->source().underlyingFlowSource());

    // A written cycle would have no end, so writing has to throw, and the message quotes the name
    // of the frame.
    try {
        (void)self->toJson();
        ADD_FAILURE() << "wrote a cyclic frame graph";
    } catch (const VornError& error) {
        EXPECT_NE(std::string(error.what()).find("\"self\""), std::string::npos);
    }
    self->setSource(AnyFlowSource(LocalFlowSource(FileUrl("/data/self.csv")))); // break the ownership cycle
}

TEST(AnyFlowSource, EndlesslyNestedDocumentFailsToReadInsteadOfExhaustingTheStack)
{
    // Built by moving members into objects sized up front: braced
    // initialisers, or an object growing, would copy the tree at every level.
    const Json leaf = localFrame("/data/leaf.csv", "leaf")->toJson();
    Json frame = leaf;
    // Each round wraps the previous frame as frame1 of a new union, which gives 300 nested levels.
    for (int level = 0; level < 300; ++level) {
        Json base = Json::object();
        // Four is the exact number of members set below. A fifth would make the object grow after
        // the deep tree is inside, so the number has to rise with it; the same holds for the frame
        // object.
        base.get_ref<Json::object_t&>().reserve(4);
        base["id"] = Uuid::random().toString();
        base["frame1"] = std::move(frame);
        base["frame2"] = leaf;
        base["columnMatches"] = Json::array();
        Json source = Json::object();
        source["id"] = Uuid::random().toString();
        source["type"] = "Union source";
        // Nothing is reserved for this object, because the deep tree goes in last and no later
        // member can make it grow.
        source["base"] = std::move(base);
        frame = Json::object();
        frame.get_ref<Json::object_t&>().reserve(4);
        frame["id"] = Uuid::random().toString();
        frame["source"] = std::move(source);
        frame["transforms"] = Json::array();
        frame["name"] = "level";
    }
    // The reader must stop at a depth limit below 300 levels and report it as an ordinary decoding
    // error.
    const DecodingError error = errorOf<DecodingError>([&] { (void)AnyFlowSource::fromJson(frame["source"]); });
    EXPECT_NE(std::string(error.what()).find("nested"), std::string::npos) << error.what();
}

TEST(AnyFlowSource, CompositeLocationFollowsTheMemberFrames)
{
    struct Case {
        const char* name;
        FlowDataFramePtr first;
        FlowDataFramePtr second;
        FlowSourceLocation expected;
    };
    // Taken alone this union is located in Athena, but as a member it is not itself an Athena
    // table. Next to a table of the same account it therefore gives mixedInformation.
    const auto sameAccount = frameOver(UnionFlowSource(athenaFrame("a"), athenaFrame("b"), {}), "inner");
    const std::vector<Case> cases = {
        { "two local files", localFrame("/data/a.csv", "a"), localFrame("/data/b.csv", "b"), FlowSourceLocation::local },
        { "local and athena", localFrame("/data/a.csv", "a"), athenaFrame("b"), FlowSourceLocation::mixedLocation },
        { "one athena account", athenaFrame("a"), athenaFrame("b"), FlowSourceLocation::athena },
        { "two athena regions", athenaFrame("a"), athenaFrame("b", "us-east-1"), FlowSourceLocation::mixedInformation },
        { "union is no athena table", sameAccount, athenaFrame("c"), FlowSourceLocation::mixedInformation },
    };
    // A union, a join and a query over the same two frames must agree, since the location depends
    // on the members and not on how they are combined.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AnyFlowSource(UnionFlowSource(row.first, row.second, {})).flowSourceLocation(), row.expected);
        EXPECT_EQ(AnyFlowSource(JoinFlowSource(row.first, row.second, {}, FrameJoinType::inner)).flowSourceLocation(),
            row.expected);
        EXPECT_EQ(AnyFlowSource(UserProvidedQueryFlowSource("q", { row.first, row.second }, {})).flowSourceLocation(),
            row.expected);
    }
}
