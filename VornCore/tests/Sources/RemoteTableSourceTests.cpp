/*
 * Runs the same checks over the sources that name a table in a remote service. remoteCases pairs
 * one source of each kind with its expected JSON keys, texts and location, and two tests loop over
 * those rows. Reading goes through AnyFlowSource there, so the wrapper has to pick the right kind
 * again from the JSON. The remaining tests look closer at single services for number and boolean
 * types, required keys and equality by id.
 */
#include "VornCore/Sources/AnyFlowSource.h"

#include "SourceTestSupport.h"

#include <gtest/gtest.h>

using namespace vorn;
using vorn::testing::keysOf;

namespace {

// Shared by the rows so that the written id can be compared as exact text, in upper case. The
// parse result is dereferenced during static initialisation, before a test could report an error,
// so the text has to be a valid UUID.
const Uuid fixedId = *Uuid::fromString("0F8FAD5B-D9CB-469F-A165-70867728950E");

// One source of every remote kind, with the keys its JSON must have in order.
struct RemoteCase {
    // Passed to SCOPED_TRACE, so a failure inside a loop names its service.
    std::string name;
    std::shared_ptr<const FlowSource> source;
    std::vector<std::string> keys;
    std::string title;
    std::string description;
    std::string location; // plainText of the display location
    FlowSourceLocation where;
};

std::vector<RemoteCase> remoteCases()
{
    // A new row is picked up by both looping tests. The Athena account number 123456789012 doesn't
    // fit in 32 bits, so its round trip also needs a 64-bit integer. Host, port and SSL settings
    // appear among the JSON keys but not in the texts.
    return {
        { "athena", std::make_shared<AthenaFlowSource>(fixedId, 123456789012, "eu-west-1", "cat", "db", "orders"),
            { "id", "accountId", "region", "catalog", "database", "table" }, "orders", "Athena > cat > db > orders",
            "Athena \u276F cat \u276F db \u276F orders", FlowSourceLocation::athena },
        { "bigQuery", std::make_shared<BigQueryFlowSource>(fixedId, "proj", "ds", "orders"),
            { "id", "projectId", "dataset", "table" }, "orders", "BigQuery > proj > ds > orders",
            "BigQuery \u276F proj \u276F ds \u276F orders", FlowSourceLocation::bigQuery },
        { "clickhouse", std::make_shared<ClickHouseFlowSource>(fixedId, "ch.local", 8443, true, "db", "orders"),
            { "id", "host", "port", "useSsl", "database", "table" }, "orders", "ClickHouse > db > orders",
            "ClickHouse \u276F db \u276F orders", FlowSourceLocation::clickhouse },
        { "motherduck", std::make_shared<MotherDuckFlowSource>(fixedId, "db", "main", "orders"),
            { "id", "database", "schema", "table" }, "orders", "MotherDuck > db > orders",
            "MotherDuck  \u276F db\u276F main\u276F orders", FlowSourceLocation::motherduck },
        { "snowflake", std::make_shared<SnowflakeFlowSource>(fixedId, "acme-xy12345", "DB", "PUBLIC", "ORDERS"),
            { "id", "account", "database", "schema", "table" }, "ORDERS", "Snowflake > DB > PUBLIC > ORDERS",
            "Snowflake \u276F DB \u276F PUBLIC \u276F ORDERS", FlowSourceLocation::snowflake },
        { "postgres",
            std::make_shared<PostgresFlowSource>(fixedId, "pg.local", 5432, "verify-full", "shop", "public", "orders"),
            { "id", "host", "port", "sslMode", "database", "schema", "table" }, "orders",
            "Postgres > shop > public > orders", "Postgres \u276F shop \u276F public \u276F orders",
            FlowSourceLocation::postgres },
    };
}

} // namespace

TEST(RemoteTableSource, JsonHasExactlyItsKeysInOrderAndReadsBackEqual)
{
    for (const auto& row : remoteCases()) {
        SCOPED_TRACE(row.name);
        const AnyFlowSource wrapped(row.source);
        const Json base = row.source->toJson();
        EXPECT_EQ(keysOf(base), row.keys);
        EXPECT_EQ(base["id"], "0F8FAD5B-D9CB-469F-A165-70867728950E");
        // base was written by the source itself; here the wrapper writes and reads, so the
        // concrete kind has to survive as well as the members.
        const AnyFlowSource back = AnyFlowSource::fromJson(wrapped.toJson());
        EXPECT_EQ(back, wrapped);
        EXPECT_EQ(back.flowSourceType(), row.source->flowSourceType());
    }
}

TEST(RemoteTableSource, TextsAndLocationFollowTheService)
{
    for (const auto& row : remoteCases()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.source->title(), row.title);
        EXPECT_EQ(row.source->description(), row.description);
        EXPECT_EQ(plainText(row.source->formattedUserFriendlyLocation()), row.location);
        EXPECT_EQ(row.source->flowSourceLocation(), row.where);
    }
}

TEST(RemoteTableSource, DisplayLocationSeparatesPartsWithTheChevronSymbol)
{
    using S = TextRun::Style;
    const TextRun chevron { S::symbol, "chevron.compact.right" };
    // Compares the runs themselves, because plainText turns the chevron symbol into a character
    // and would hide its style. The spaces sit in the plain runs, and the last part, " t", has
    // none after it.
    EXPECT_EQ(AthenaFlowSource(1, "r", "cat", "db", "t").formattedUserFriendlyLocation(),
        (RichText { { S::plain, "Athena " }, chevron, { S::plain, " cat " }, chevron, { S::plain, " db " }, chevron,
            { S::plain, " t" } }));
}

TEST(RemoteTableSource, ClickHouseJsonKeepsNumberAndBooleanTypes)
{
    const ClickHouseFlowSource source(Uuid::random(), "ch", 65535, false, "db", "t");
    const Json json = source.toJson();
    // Type and value are checked separately, since reading refuses a port or flag given as a
    // string.
    EXPECT_TRUE(json["port"].is_number_integer());
    EXPECT_EQ(json["port"], 65535);
    EXPECT_TRUE(json["useSsl"].is_boolean());
    EXPECT_EQ(ClickHouseFlowSource::fromJson(json), source);
}

TEST(RemoteTableSource, ReadingRequiresEveryKeyAndIgnoresUnknownOnes)
{
    const PostgresFlowSource source(Uuid::random(), "pg", 5432, "prefer", "shop", "public", "orders");
    Json extra = source.toJson();
    // The source reads back equal, so an unknown key neither fails the read nor leaves a trace in
    // the result.
    extra["comment"] = "kept by a newer version";
    EXPECT_EQ(PostgresFlowSource::fromJson(extra), source);

    for (const char* key : { "id", "host", "port", "sslMode", "database", "schema", "table" }) {
        SCOPED_TRACE(key);
        // Starts again from complete JSON in each round, so the erased key is the sole cause of
        // the failure.
        Json missing = source.toJson();
        missing.erase(key);
        EXPECT_THROW((void)PostgresFlowSource::fromJson(missing), DecodingError);
    }
    Json stringPort = source.toJson();
    // Numbers and booleans given as text are refused, not converted, even when the text spells a
    // valid value.
    stringPort["port"] = "5432";
    EXPECT_THROW((void)PostgresFlowSource::fromJson(stringPort), DecodingError);
    Json badId = source.toJson();
    badId["id"] = "orders";
    EXPECT_THROW((void)PostgresFlowSource::fromJson(badId), DecodingError);
    Json stringFlag = ClickHouseFlowSource(Uuid::random(), "ch", 1, true, "db", "t").toJson();
    stringFlag["useSsl"] = "true";
    EXPECT_THROW((void)ClickHouseFlowSource::fromJson(stringFlag), DecodingError);
}

TEST(RemoteTableSource, EqualityCountsTheId)
{
    // The arguments are identical, so the generated ids alone make a and b unequal. A copy keeps
    // its id and stays equal until a member changes.
    const AthenaFlowSource a(1, "eu-west-1", "cat", "db", "t");
    const AthenaFlowSource b(1, "eu-west-1", "cat", "db", "t");
    EXPECT_NE(a, b);
    const AthenaFlowSource copy = a;
    EXPECT_EQ(copy, a);
    AthenaFlowSource changed = a;
    changed.setRegion("us-east-1");
    EXPECT_NE(changed, a);
    EXPECT_NE(BigQueryFlowSource("p", "d", "t"), BigQueryFlowSource("p", "d", "t"));
}
