/*
 * Checks the keys that AWS, ClickHouse and Postgres credentials are filed under: their JSON form,
 * what decoding refuses, and their equality and hashing. The cases share no state and compare
 * against literal JSON text, so a renamed or reordered member fails here.
 */
#include "VornCore/Credentials/AwsAccountRegion.h"
#include "VornCore/Foundation/Json.h"
#include "VornCore/Credentials/ClickHouseHostPort.h"
#include "VornCore/Credentials/PostgresHostConfig.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace vorn;

namespace {

TEST(CredentialKeys, AwsAccountRegionReadsBackEqualAndIgnoresExtraKeys)
{
    // The account number is larger than 32 bits can hold, so narrowing it while decoding would
    // break the comparison.
    const Json object = json::parse(R"({"account": 123456789012, "region": "eu-west-1", "extra": true})");
    EXPECT_EQ(AwsAccountRegion::fromJson(object), (AwsAccountRegion{123456789012, "eu-west-1"}));
    // An empty region is written as an empty string, not left out.
    EXPECT_EQ((AwsAccountRegion{5, ""}).toJson().dump(), R"({"account":5,"region":""})");
}

} // namespace

namespace {

TEST(CredentialKeys, MissingOrMistypedMembersFailToDecode)
{
    // In turn: no region, no account, an account given as text, and an array in place of the
    // object.
    const char* bad[] = {R"({"account": 1})", R"({"region": "r"})", R"({"account": "1", "region": "r"})", R"([1, "r"])"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(AwsAccountRegion::fromJson(json::parse(text)), DecodingError);
    }
    // Neither a missing useSsl here nor a missing port below is filled with a default.
    EXPECT_THROW(ClickHouseHostPort::fromJson(json::parse(R"({"host": "h", "port": 1})")), DecodingError);
    EXPECT_THROW(PostgresHostConfig::fromJson(json::parse(R"({"host": "h", "sslMode": "prefer"})")), DecodingError);
}

TEST(CredentialKeys, ServerKeysWriteTheirMembersInOrderAndReadBack)
{
    const ClickHouseHostPort clickhouse{"ch", 9440, true};
    EXPECT_EQ(clickhouse.toJson().dump(), R"({"host":"ch","port":9440,"useSsl":true})");
    EXPECT_EQ(ClickHouseHostPort::fromJson(clickhouse.toJson()), clickhouse);

    const PostgresHostConfig postgres{"pg", 5432, "require"};
    EXPECT_EQ(postgres.toJson().dump(), R"({"host":"pg","port":5432,"sslMode":"require"})");
    EXPECT_EQ(PostgresHostConfig::fromJson(postgres.toJson()), postgres);
}

TEST(CredentialKeys, EqualKeysHashAlikeAndEveryFieldCounts)
{
    // The first two entries are equal and collapse into one; the others differ from them in port,
    // host or SSL mode, so five entries leave four.
    const std::unordered_set<PostgresHostConfig> keys{
        {"h", 1, "prefer"}, {"h", 1, "prefer"}, {"h", 2, "prefer"}, {"g", 1, "prefer"}, {"h", 1, "require"}};
    EXPECT_EQ(keys.size(), 4u);
    EXPECT_EQ(std::hash<ClickHouseHostPort>{}({"h", 1, true}), std::hash<ClickHouseHostPort>{}({"h", 1, true}));
    EXPECT_NE((ClickHouseHostPort{"h", 1, true}), (ClickHouseHostPort{"h", 1, false}));
    EXPECT_NE((AwsAccountRegion{1, "a"}), (AwsAccountRegion{1, "b"}));
}

} // namespace
