// The Snowflake catalog against a fake of the SQL API that checks the
// key-pair JWT (signature, issuer fingerprint, subject, lifetime): the
// connection test for good and bad keys, the table listing across an
// answer that comes later and in two partitions, OAuth, and the forms the
// SQL API cannot take.

#include "RemoteTestSupport.h"

#include "CVornCore/Connectors/SnowflakeConnection.h"

#include <nlohmann/json.hpp>

using namespace cvorn;
using namespace vorntest;

namespace {

constexpr const char* oauthToken = "sf-oauth-token-7a2b";

class SnowflakeCatalog : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_keys = std::make_unique<PrivateFolder>("vorn-sf-keys");
        writeSelfSignedCertificate(s_keys->file("user.crt"), s_keys->file("user.pem"));
        writeSelfSignedCertificate(s_keys->file("other.crt"), s_keys->file("other.pem"));
        const nlohmann::ordered_json config = {{"account", "xy12345"}, {"user", "tester"},
            {"privateKeyFile", s_keys->file("user.pem")}, {"oauthToken", oauthToken},
            {"objects",
                {{"2024-01-01", "ORDERS", "TABLE", "SALES", "PUBLIC"}, {"2024-01-01", "ORDER_IDS", "SEQUENCE", "SALES", "PUBLIC"},
                    {"2024-01-01", "DAILY", "VIEW", "SALES", "REPORTS"}, {"2024-01-01", "EVENTS", "TABLE", "LOGS", "RAW"},
                    {"2024-01-01", "HITS", "TABLE", "LOGS", "RAW"}}}};
        s_server = std::make_unique<NodeFakeServer>("snowflake-fake.js", config.dump(), "vorn-snowflake");
    }
    static void TearDownTestSuite()
    {
        s_server.reset();
        s_keys.reset();
    }
    [[nodiscard]] static CCloudEndpoints endpoints() { return {{}, {}, {}, {}, {}, {}, {}, s_server->url()}; }

    static inline std::unique_ptr<PrivateFolder> s_keys;
    static inline std::unique_ptr<NodeFakeServer> s_server;
};

std::vector<std::string> namesOf(const std::vector<CSnowflakeTableResult>& tables)
{
    std::vector<std::string> names;
    for (const CSnowflakeTableResult& table : tables)
        names.push_back(table.database + "." + table.schema + "." + table.table + " " + table.table_type);
    return names;
}

TEST_F(SnowflakeCatalog, TheConnectionTestPassesOnlyForTheUsersKey)
{
    EXPECT_TRUE(SnowflakeConnection::TestServerAccess("xy12345", "tester", s_keys->file("user.pem"), endpoints()));
    EXPECT_TRUE(SnowflakeConnection::TestServerAccess("XY12345.eu-west-1", "TESTER", s_keys->file("user.pem"), endpoints()));
    EXPECT_FALSE(SnowflakeConnection::TestServerAccess("xy12345", "tester", s_keys->file("other.pem"), endpoints()));
    EXPECT_FALSE(SnowflakeConnection::TestServerAccess("xy12345", "someone", s_keys->file("user.pem"), endpoints()));
    EXPECT_FALSE(SnowflakeConnection::TestServerAccess("xy12345", "tester", s_keys->file("missing.pem"), endpoints()));
    EXPECT_FALSE(SnowflakeConnection::TestServerAccess("xy12345", "tester", s_keys->file("user.crt"), endpoints()));
}

TEST_F(SnowflakeCatalog, TablesAndViewsComeInSnowflakesOrderAcrossPartitions)
{
    const std::vector<std::string> expected
        = {"SALES.PUBLIC.ORDERS TABLE", "SALES.REPORTS.DAILY VIEW", "LOGS.RAW.EVENTS TABLE", "LOGS.RAW.HITS TABLE"};
    EXPECT_EQ(namesOf(valueOrThrow(SnowflakeConnection::ListSnowflakeTables("xy12345", "tester", s_keys->file("user.pem"), endpoints()))),
        expected);
    CSnowflakeCredentials oauth;
    oauth.kind = CSnowflakeAuthKind::oauthToken;
    oauth.oauthToken = oauthToken;
    EXPECT_EQ(namesOf(valueOrThrow(SnowflakeConnection::ListSnowflakeTablesWithCredentials("xy12345", oauth, endpoints()))),
        expected);
    EXPECT_THAT(s_server->requestsLog(), ::testing::HasSubstr("?partition=1"));
}

TEST_F(SnowflakeCatalog, RefusedAndUnsupportedCredentialsSayWhy)
{
    CSnowflakeCredentials wrongToken;
    wrongToken.kind = CSnowflakeAuthKind::oauthToken;
    wrongToken.oauthToken = "sf-wrong-token";
    const auto refused = SnowflakeConnection::ListSnowflakeTablesWithCredentials("xy12345", wrongToken, endpoints());
    ASSERT_FALSE(refused.isSuccess());
    EXPECT_EQ(refused.getError().code, errorcode::credentialsKeysRejected) << refused.getError().message;
    EXPECT_THAT(everyText(refused.getError()), ::testing::Not(::testing::HasSubstr("sf-wrong-token")));

    CSnowflakeCredentials password;
    password.kind = CSnowflakeAuthKind::userPassword;
    password.userPassword = CUserPassword{"tester", "sf-password-1"};
    CSnowflakeCredentials sso;
    sso.kind = CSnowflakeAuthKind::singleSignOn;
    sso.ssoUser = "tester";
    for (const CSnowflakeCredentials& credentials : {password, sso}) {
        const auto outcome = SnowflakeConnection::ListSnowflakeTablesWithCredentials("xy12345", credentials, endpoints());
        ASSERT_FALSE(outcome.isSuccess());
        EXPECT_EQ(outcome.getError().code, errorcode::credentialsUnsupported) << outcome.getError().message;
        EXPECT_THAT(everyText(outcome.getError()), ::testing::Not(::testing::HasSubstr("sf-password-1")));
        EXPECT_FALSE(SnowflakeConnection::TestServerAccessWithCredentials("xy12345", credentials, endpoints()));
    }
    EXPECT_THAT(s_server->requestsLog(), ::testing::Not(::testing::HasSubstr(oauthToken)));
}

} // namespace
