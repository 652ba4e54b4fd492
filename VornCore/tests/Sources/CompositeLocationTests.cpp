#include "VornCore/Frame/CombinedSourceLocation.h"

#include "SourceTestSupport.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;

namespace {

struct PairCase {
    const char* name;
    FlowDataFramePtr first;
    FlowDataFramePtr second;
    FlowSourceLocation expected;
};

FlowDataFramePtr postgres(const std::string& host, int64_t port, const std::string& mode, const std::string& db,
    const std::string& schema = "public")
{
    return frameOver("pg", PostgresFlowSource(Uuid::random(), host, port, mode, db, schema, "t"));
}

FlowDataFramePtr clickhouse(const std::string& host, int64_t port, bool ssl, const std::string& db = "db")
{
    return frameOver("ch", ClickHouseFlowSource(Uuid::random(), host, port, ssl, db, "t"));
}

} // namespace

TEST(CombinedSourceLocation, OneServiceCountsOnlyWhenEveryTableSharesItsAccount)
{
    const std::vector<PairCase> cases = {
        { "athena same account", athenaFrame("a"), athenaFrame("b"), FlowSourceLocation::athena },
        { "athena other account", athenaFrame("a"), athenaFrame("b", "eu-west-1", 7),
            FlowSourceLocation::mixedInformation },
        { "bigquery same project", frameOver("a", BigQueryFlowSource("p", "d1", "t")),
            frameOver("b", BigQueryFlowSource("p", "d2", "u")), FlowSourceLocation::bigQuery },
        { "bigquery other project", frameOver("a", BigQueryFlowSource("p", "d", "t")),
            frameOver("b", BigQueryFlowSource("q", "d", "t")), FlowSourceLocation::mixedInformation },
        { "clickhouse same server", clickhouse("h", 9440, true, "a"), clickhouse("h", 9440, true, "b"),
            FlowSourceLocation::clickhouse },
        { "clickhouse other tls", clickhouse("h", 9440, true), clickhouse("h", 9440, false),
            FlowSourceLocation::mixedInformation },
        { "snowflake same account", frameOver("a", SnowflakeFlowSource(Uuid::random(), "acct", "D1", "S", "T")),
            frameOver("b", SnowflakeFlowSource(Uuid::random(), "acct", "D2", "S", "T")),
            FlowSourceLocation::snowflake },
        { "snowflake other account", frameOver("a", SnowflakeFlowSource(Uuid::random(), "acct", "D", "S", "T")),
            frameOver("b", SnowflakeFlowSource(Uuid::random(), "other", "D", "S", "T")),
            FlowSourceLocation::mixedInformation },
        { "postgres same database", postgres("h", 5432, "require", "shop", "a"),
            postgres("h", 5432, "require", "shop", "b"), FlowSourceLocation::postgres },
        { "postgres other database", postgres("h", 5432, "require", "shop"), postgres("h", 5432, "require", "crm"),
            FlowSourceLocation::mixedInformation },
        { "postgres other ssl mode", postgres("h", 5432, "require", "shop"), postgres("h", 5432, "disable", "shop"),
            FlowSourceLocation::mixedInformation },
        { "motherduck always", frameOver("a", MotherDuckFlowSource(Uuid::random(), "d1", "s", "t")),
            frameOver("b", MotherDuckFlowSource(Uuid::random(), "d2", "s", "t")), FlowSourceLocation::motherduck },
        { "two services", athenaFrame("a"), postgres("h", 5432, "prefer", "shop"),
            FlowSourceLocation::mixedInformation },
        { "local and remote", localFrame("a"), postgres("h", 5432, "prefer", "shop"),
            FlowSourceLocation::mixedLocation },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(combinedFlowSourceLocation({ row.first, row.second }), row.expected);
    }
}

TEST(CombinedSourceLocation, CompositeMembersPassOnTheirOwnLocation)
{
    const auto mixed = frameOver("mixed", UnionFlowSource(localFrame("a"), athenaFrame("b"), {}));
    const auto localUnion = frameOver("locals", UnionFlowSource(localFrame("a"), localFrame("b"), {}));
    const auto twoServices = frameOver("services", UnionFlowSource(athenaFrame("a"), clickhouse("h", 1, true), {}));
    const auto ducks = frameOver("ducks",
        UnionFlowSource(frameOver("x", MotherDuckFlowSource(Uuid::random(), "d", "s", "t")),
            frameOver("y", MotherDuckFlowSource(Uuid::random(), "d", "s", "u")), {}));

    EXPECT_EQ(combinedFlowSourceLocation({}), FlowSourceLocation::local);
    EXPECT_EQ(combinedFlowSourceLocation({ mixed }), FlowSourceLocation::mixedLocation);
    EXPECT_EQ(combinedFlowSourceLocation({ localUnion, localFrame("c") }), FlowSourceLocation::local);
    EXPECT_EQ(combinedFlowSourceLocation({ twoServices }), FlowSourceLocation::mixedInformation);
    EXPECT_EQ(
        combinedFlowSourceLocation({ ducks, frameOver("z", MotherDuckFlowSource(Uuid::random(), "e", "s", "t")) }),
        FlowSourceLocation::motherduck);
    EXPECT_EQ(combinedFlowSourceLocation({ mixed, twoServices }), FlowSourceLocation::mixedInformation);
}

TEST(CombinedSourceLocation, CyclicFrameIsLocatedOnceAndCountsAsNoTable)
{
    const auto self = localFrame("self");
    const auto table = athenaFrame("t");
    self->setSource(AnyFlowSource(UnionFlowSource(self, table, {})));
    // Inside, the frame met again adds nothing (athena); outside, it is a
    // union and so not itself an Athena table.
    EXPECT_EQ(self->source().flowSourceLocation(), FlowSourceLocation::mixedInformation);
    EXPECT_EQ(combinedFlowSourceLocation({ self, localFrame("l") }), FlowSourceLocation::mixedLocation);
    self->setSource(AnyFlowSource(LocalFlowSource(FileUrl("/data/self.csv")))); // break the ownership cycle
}
