/*
 * Checks how a list of frames is reduced to one location. Local frames alone give local, a local
 * frame beside a remote one gives mixedLocation, and remote tables give their service's name only
 * if they share an account, otherwise mixedInformation. The first test compares pairs of plain
 * tables, and the later ones nest unions and a frame that contains itself.
 */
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

// The source id is random and the table name fixed, so two frames made with equal arguments still
// have different ids. Rows that expect one service show that the id plays no part.
FlowDataFramePtr postgres(const std::string& host, int64_t port, const std::string& mode, const std::string& db,
    const std::string& schema = "public")
{
    return frameOver(PostgresFlowSource(Uuid::random(), host, port, mode, db, schema, "t"), "pg");
}

// As above, the random id leaves only the arguments to decide whether two servers count as the
// same.
FlowDataFramePtr clickhouse(const std::string& host, int64_t port, bool ssl, const std::string& db = "db")
{
    return frameOver(ClickHouseFlowSource(Uuid::random(), host, port, ssl, db, "t"), "ch");
}

} // namespace

TEST(CombinedSourceLocation, OneServiceCountsOnlyWhenEveryTableSharesItsAccount)
{
    // What must agree differs by service. BigQuery compares the project but not the dataset, and
    // Snowflake the account but not the database. ClickHouse counts the TLS flag but not the
    // database. PostgreSQL counts the database and the SSL mode, but not the schema. MotherDuck
    // tables agree even across databases.
    const std::vector<PairCase> cases = {
        { "athena same account", athenaFrame("a"), athenaFrame("b"), FlowSourceLocation::athena },
        { "athena other account", athenaFrame("a"), athenaFrame("b", "eu-west-1", 7),
            FlowSourceLocation::mixedInformation },
        { "bigquery same project", frameOver(BigQueryFlowSource("p", "d1", "t"), "a"),
            frameOver(BigQueryFlowSource("p", "d2", "u"), "b"), FlowSourceLocation::bigQuery },
        { "bigquery other project", frameOver(BigQueryFlowSource("p", "d", "t"), "a"),
            frameOver(BigQueryFlowSource("q", "d", "t"), "b"), FlowSourceLocation::mixedInformation },
        { "clickhouse same server", clickhouse("h", 9440, true, "a"), clickhouse("h", 9440, true, "b"),
            FlowSourceLocation::clickhouse },
        { "clickhouse other tls", clickhouse("h", 9440, true), clickhouse("h", 9440, false),
            FlowSourceLocation::mixedInformation },
        { "snowflake same account", frameOver(SnowflakeFlowSource(Uuid::random(), "acct", "D1", "S", "T"), "a"),
            frameOver(SnowflakeFlowSource(Uuid::random(), "acct", "D2", "S", "T"), "b"),
            FlowSourceLocation::snowflake },
        { "snowflake other account", frameOver(SnowflakeFlowSource(Uuid::random(), "acct", "D", "S", "T"), "a"),
            frameOver(SnowflakeFlowSource(Uuid::random(), "other", "D", "S", "T"), "b"),
            FlowSourceLocation::mixedInformation },
        { "postgres same database", postgres("h", 5432, "require", "shop", "a"),
            postgres("h", 5432, "require", "shop", "b"), FlowSourceLocation::postgres },
        { "postgres other database", postgres("h", 5432, "require", "shop"), postgres("h", 5432, "require", "crm"),
            FlowSourceLocation::mixedInformation },
        { "postgres other ssl mode", postgres("h", 5432, "require", "shop"), postgres("h", 5432, "disable", "shop"),
            FlowSourceLocation::mixedInformation },
        { "motherduck always", frameOver(MotherDuckFlowSource(Uuid::random(), "d1", "s", "t"), "a"),
            frameOver(MotherDuckFlowSource(Uuid::random(), "d2", "s", "t"), "b"), FlowSourceLocation::motherduck },
        { "two services", athenaFrame("a"), postgres("h", 5432, "prefer", "shop"),
            FlowSourceLocation::mixedInformation },
        { "local and remote", localFrame("/data/a.csv", "a"), postgres("h", 5432, "prefer", "shop"),
            FlowSourceLocation::mixedLocation },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(combinedFlowSourceLocation({ row.first, row.second }), row.expected);
    }
}

TEST(CombinedSourceLocation, CompositeMembersPassOnTheirOwnLocation)
{
    const auto mixed = frameOver(UnionFlowSource(localFrame("/data/a.csv", "a"), athenaFrame("b"), {}), "mixed");
    const auto localUnion
        = frameOver(UnionFlowSource(localFrame("/data/a.csv", "a"), localFrame("/data/b.csv", "b"), {}), "locals");
    const auto twoServices = frameOver(UnionFlowSource(athenaFrame("a"), clickhouse("h", 1, true), {}), "services");
    const auto ducks = frameOver(UnionFlowSource(frameOver(MotherDuckFlowSource(Uuid::random(), "d", "s", "t"), "x"),
                                     frameOver(MotherDuckFlowSource(Uuid::random(), "d", "s", "u"), "y"), {}),
        "ducks");

    // An empty list counts as local.
    EXPECT_EQ(combinedFlowSourceLocation({}), FlowSourceLocation::local);
    EXPECT_EQ(combinedFlowSourceLocation({ mixed }), FlowSourceLocation::mixedLocation);
    EXPECT_EQ(combinedFlowSourceLocation({ localUnion, localFrame("/data/c.csv", "c") }), FlowSourceLocation::local);
    EXPECT_EQ(combinedFlowSourceLocation({ twoServices }), FlowSourceLocation::mixedInformation);
    // A MotherDuck union still combines to motherduck with a plain table, unlike an Athena union,
    // which does not count as a table of its account.
    EXPECT_EQ(
        combinedFlowSourceLocation({ ducks, frameOver(MotherDuckFlowSource(Uuid::random(), "e", "s", "t"), "z") }),
        FlowSourceLocation::motherduck);
    // Members are combined by their own locations, not by their leaves. One is mixedLocation and
    // the other mixedInformation, and the result is mixedInformation although the first contains a
    // local file.
    EXPECT_EQ(combinedFlowSourceLocation({ mixed, twoServices }), FlowSourceLocation::mixedInformation);
}

TEST(CombinedSourceLocation, CyclicFrameIsLocatedOnceAndCountsAsNoTable)
{
    const auto self = localFrame("/data/self.csv", "self");
    const auto table = athenaFrame("t");
    // The frame now contains itself, so locating it would never end if a frame already being
    // visited were entered again.
    self->setSource(AnyFlowSource(UnionFlowSource(self, table, {})));
    // Inside, the frame met again adds nothing (athena); outside, it is a
    // union and so not itself an Athena table.
    EXPECT_EQ(self->source().flowSourceLocation(), FlowSourceLocation::mixedInformation);
    // Seen from outside, self is mixedInformation, which counts as remote. Beside a local file
    // that gives mixedLocation.
    EXPECT_EQ(combinedFlowSourceLocation({ self, localFrame("/data/l.csv", "l") }), FlowSourceLocation::mixedLocation);
    self->setSource(AnyFlowSource(LocalFlowSource(FileUrl("/data/self.csv")))); // break the ownership cycle
}
