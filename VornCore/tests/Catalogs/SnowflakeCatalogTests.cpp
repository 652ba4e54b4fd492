// The Snowflake catalog's records and failures that need no server: ids,
// message-only errors, and connection tests that answer false.

#include "VornCore/Catalogs/SnowflakeCatalog.h"
#include "VornCore/Errors/VornError.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

TEST(SnowflakeTableIds, JoinDatabaseSchemaAndTableButNotTheType)
{
    EXPECT_EQ((SnowflakeTable{"SALES", "PUBLIC", "ORDERS", "TABLE"}).id(), "SALES-PUBLIC-ORDERS");
    EXPECT_EQ((SnowflakeTable{"SALES", "PUBLIC", "ORDERS", "TABLE"}).id(), (SnowflakeTable{"SALES", "PUBLIC", "ORDERS", "VIEW"}).id());
}

TEST(SnowflakeCatalogFailures, AreMessageOnlyErrors)
{
    const cvorn::CCloudEndpoints nowhere{};
    try {
        (void)listSnowflakeTablesWithCredentials("xy12345", SnowflakeCredentials::withMfaUser("u", "sf-pass-2"), nowhere);
        FAIL() << "listed";
    } catch (const VornError& error) {
        EXPECT_EQ(error.errorCode(), "");
        EXPECT_EQ(error.domain(), "");
        EXPECT_NE(std::string(error.what()), "");
        EXPECT_EQ(std::string(error.what()).find("sf-pass-2"), std::string::npos);
    }
    EXPECT_THROW((void)listSnowflakeTables("xy12345", "u", "/nonexistent/key.pem", nowhere), VornError);
    EXPECT_FALSE(validateSnowflakeConnection("xy12345", "u", "/nonexistent/key.pem", nowhere));
    EXPECT_FALSE(validateSnowflakeConnectionWithCredentials("xy12345", SnowflakeCredentials::withSsoUser("u"), nowhere));
}

} // namespace
