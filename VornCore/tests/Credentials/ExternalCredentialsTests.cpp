/*
 * Checks how stored credentials turn into the cvorn records, through toCExternalCredentials for
 * whole sets and through the single converters for SSL modes and for the Google and Snowflake
 * forms. Entries are mostly looked up by their converted key, so a lookup also proves that the key
 * was converted. Ports and account ids out of range must end in a VornError, while an SSL mode
 * that names no mode still converts, to unknown.
 */
#include "VornCore/Credentials/ExternalCredentials.h"
#include "Conversion/PostgresSslModeConversion.h"
#include "VornCore/Errors/VornError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using namespace vorn;
using testing::HasSubstr;
using testing::Not;

namespace {

// One recognisable value stands for passwords and secret keys, so the refusal cases can search an
// error's text for it.
const std::string secret = "s3cr3t-Pa55";

// Fills the Postgres map alone. The constructor takes the maps by position, with the MotherDuck
// token fifth and Postgres last, so the empty arguments must keep their places.
ExternalCredentials withPostgres(ExternalCredentials::PostgresCredentialsMap postgres)
{
    return ExternalCredentials({}, {}, {}, {}, std::nullopt, std::move(postgres));
}

TEST(ExternalCredentials, EmptySetConvertsToEmptyMapsAndNoToken)
{
    const auto record = ExternalCredentials().toCExternalCredentials();
    EXPECT_TRUE(record.awsCredentialsMap.empty());
    EXPECT_TRUE(record.gcpCredentialsMap.empty());
    EXPECT_TRUE(record.clickhouseCredentialsMap.empty());
    EXPECT_TRUE(record.snowflakeCredentialsMap.empty());
    EXPECT_TRUE(record.postgresCredentialsMap.empty());
    EXPECT_FALSE(record.motherDuckToken.has_value());
}

TEST(ExternalCredentials, AnEmptyMotherDuckTokenStaysPresent)
{
    ExternalCredentials credentials;
    credentials.setMotherDuckCredentials(std::string());
    const auto record = credentials.toCExternalCredentials();
    // Stops the test when the token is absent, because the next line dereferences the optional. A
    // token that is set but empty must not turn into "no token".
    ASSERT_TRUE(record.motherDuckToken.has_value());
    EXPECT_EQ(*record.motherDuckToken, "");
}

TEST(ExternalCredentials, TheCloudEndpointsTravelWithTheSet)
{
    ExternalCredentials credentials;
    EXPECT_EQ(credentials.toCExternalCredentials().endpoints.athena, "");
    // The endpoints are given by position. The four read back below are the first, second, fourth
    // and last of the eight, so a shifted order shows up.
    credentials.setCloudEndpoints({"s3-url", "athena-url", "sts-url", "token-url", "bq-url", "gcs-url", "rm-url", "sf-url"});
    const cvorn::CCloudEndpoints endpoints = credentials.toCExternalCredentials().endpoints;
    EXPECT_EQ(endpoints.s3, "s3-url");
    EXPECT_EQ(endpoints.athena, "athena-url");
    EXPECT_EQ(endpoints.googleOAuthToken, "token-url");
    EXPECT_EQ(endpoints.snowflake, "sf-url");
}

TEST(ExternalCredentials, ConvertsEveryServiceEntryByEntry)
{
    // One entry per service, with arguments in the order AWS, Google, ClickHouse, Snowflake,
    // MotherDuck token, Postgres.
    const ExternalCredentials credentials(
        {{AwsAccountRegion{123456789012, "eu-west-1"},
            AwsCredentialsConfig{"AKIA", secret, "", "s3://bucket/results", "primary"}}},
        {{"project-1", GoogleCredentials::withToken("ya29.token", {{"project-1", "bucket-1"}})}},
        {{ClickHouseHostPort{"ch.local", 9440, true}, ClickHouseCredentials{"default", secret}}},
        {{"acme", SnowflakeCredentials::withOAuthToken("oauth")}}, std::string("md-token"),
        {{PostgresHostConfig{"pg.local", 5432, "verify-full"}, PostgresCredentials{"postgres", secret}}});
    const auto record = credentials.toCExternalCredentials();

    // at() throws when the key is missing, so the lookup checks that account and region both
    // reached the converted key.
    const auto& aws = record.awsCredentialsMap.at(cvorn::CAwsAccountRegion{123456789012, "eu-west-1"});
    EXPECT_EQ(aws.accessKey, "AKIA");
    EXPECT_EQ(aws.secretKey, secret);
    // An empty session token arrives as an empty string.
    EXPECT_EQ(aws.sessionToken, "");
    EXPECT_EQ(aws.outputLocation, "s3://bucket/results");
    EXPECT_EQ(aws.workgroup, "primary");

    EXPECT_EQ(record.gcpCredentialsMap.at("project-1").token, "ya29.token");
    EXPECT_EQ(record.clickhouseCredentialsMap.at(cvorn::CClickHouseHostPort{"ch.local", 9440, true}).password, secret);
    EXPECT_EQ(record.snowflakeCredentialsMap.at("acme").kind, cvorn::CSnowflakeAuthKind::oauthToken);
    EXPECT_EQ(record.motherDuckToken, "md-token");
    // The stored key holds the SSL mode as text, the converted key as an enumerator: "verify-full"
    // must become verifyFull for this lookup to succeed.
    const auto& pg = record.postgresCredentialsMap.at(
        cvorn::CPostgresHostPort{"pg.local", 5432, cvorn::PostgresSslMode::verifyFull});
    EXPECT_EQ(pg.user, "postgres");
    EXPECT_EQ(pg.password, secret);
}

TEST(ExternalCredentials, SslModesInAnotherLetterCaseShareOneEngineKey)
{
    // The two keys differ in letter case alone, so the stored map holds both, but they convert to
    // the same host, port and mode and meet in one entry.
    const auto record = withPostgres({{PostgresHostConfig{"h", 5432, "prefer"}, PostgresCredentials{"a", "1"}},
                                         {PostgresHostConfig{"h", 5432, "PREFER"}, PostgresCredentials{"b", "2"}}})
                            .toCExternalCredentials();
    ASSERT_EQ(record.postgresCredentialsMap.size(), 1u);
    // The later key in key order wins ("PREFER" sorts before "prefer").
    EXPECT_EQ(record.postgresCredentialsMap.begin()->second.user, "a");
}

// Each case: credentials whose conversion must fail, and the words the
// message must hold.
struct RefusedKey {
    // Becomes part of the test's name, so it must be unique and hold just letters, digits and
    // underscores.
    const char* name;
    // A function rather than a finished value, so the credentials are built inside the test's try
    // block and not during static initialisation.
    std::function<ExternalCredentials()> make;
    // Matched as a substring of the message. It includes the offending number, so the error has to
    // say which value was refused.
    const char* mentions;
};

// The ports lie just outside the 16-bit range: 65536 is one above the highest port, 65535, and -1
// is one below zero. The AWS row puts the secret in both the secret key and the session token, so
// a message that repeats either one fails.
const RefusedKey refusedKeys[] = {
    {"postgres_port_too_large",
        [] { return withPostgres({{PostgresHostConfig{"h", 65536, "prefer"}, PostgresCredentials{"u", secret}}}); },
        "PostgreSQL port 65536"},
    {"postgres_port_negative",
        [] { return withPostgres({{PostgresHostConfig{"h", -1, "prefer"}, PostgresCredentials{"u", secret}}}); },
        "PostgreSQL port -1"},
    {"clickhouse_port_negative",
        [] {
            return ExternalCredentials(
                {}, {}, {{ClickHouseHostPort{"h", -5, false}, ClickHouseCredentials{"u", secret}}}, {}, {}, {});
        },
        "ClickHouse port -5"},
    {"aws_account_negative",
        [] {
            return ExternalCredentials({{AwsAccountRegion{-7, "r"}, AwsCredentialsConfig{"AKIA", secret, secret, "s3://x", "w"}}},
                {}, {}, {}, {}, {});
        },
        "AWS account id -7"},
};

// Adds no state of its own; it hands each test its row through GetParam().
class ExternalCredentialsRefusal : public testing::TestWithParam<RefusedKey> {};

TEST_P(ExternalCredentialsRefusal, ThrowsAClearErrorThatHoldsNoSecret)
{
    try {
        (void)GetParam().make().toCExternalCredentials();
        // Reached when the conversion succeeds. An exception of another type is not caught below
        // and also fails the test.
        FAIL() << "expected a VornError";
    } catch (const VornError& error) {
        EXPECT_THAT(error.message(), HasSubstr(GetParam().mentions));
        // what() and message() are searched separately, so that neither text can carry the secret
        // unnoticed.
        EXPECT_THAT(std::string(error.what()), Not(HasSubstr(secret)));
        EXPECT_THAT(error.message(), Not(HasSubstr(secret)));
    }
}

// Names each case after its row, as in
// Keys/ExternalCredentialsRefusal.ThrowsAClearErrorThatHoldsNoSecret/aws_account_negative.
INSTANTIATE_TEST_SUITE_P(Keys, ExternalCredentialsRefusal, testing::ValuesIn(refusedKeys),
    [](const testing::TestParamInfo<RefusedKey>& row) { return std::string(row.param.name); });

TEST(PostgresSslModeConversion, MapsTheSixModesIgnoringAsciiCase)
{
    using Mode = cvorn::PostgresSslMode;
    // The six modes in lower case, followed by two of them again in other letter cases.
    const std::pair<const char*, Mode> cases[] = {{"disable", Mode::disable}, {"allow", Mode::allow},
        {"prefer", Mode::prefer}, {"require", Mode::require}, {"verify-ca", Mode::verifyCa},
        {"verify-full", Mode::verifyFull}, {"Require", Mode::require}, {"VERIFY-FULL", Mode::verifyFull}};
    for (const auto& [text, mode] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(toCPostgresSslMode(text), mode);
        EXPECT_EQ(static_cast<int32_t>(toCPostgresSslMode(text)), static_cast<int32_t>(mode));
    }
    // Pins the number behind verifyCa. The loop compares enumerators with each other and would
    // still pass if they were renumbered.
    EXPECT_EQ(static_cast<int32_t>(toCPostgresSslMode("verify-ca")), 4);
}

TEST(PostgresSslModeConversion, AnEmptyModeIsPreferAndAnyOtherTextIsUnknown)
{
    EXPECT_EQ(toCPostgresSslMode(""), cvorn::PostgresSslMode::prefer);
    // Near misses: a longer word, a shortened one, an underscore for the hyphen, and a blank
    // before or after. The text is neither trimmed nor matched by prefix.
    for (const char* text : {"preferred", "requir", "verify_full", " prefer", "prefer "}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(toCPostgresSslMode(text), cvorn::PostgresSslMode::unknown);
    }
}

// A stored credential whose SSL mode names no mode must not stop the
// requests that do not use it: it converts, under a key no source matches.
TEST(ExternalCredentials, ACredentialWithAnUnknownSslModeConvertsBesideTheOthers)
{
    // The first two keys share host and port, and their modes convert to unknown and prefer. They
    // stay apart by mode alone, which gives three entries with the third host.
    const auto record = withPostgres({{PostgresHostConfig{"h", 5432, "requir"}, PostgresCredentials{"a", secret}},
                                         {PostgresHostConfig{"h", 5432, ""}, PostgresCredentials{"b", secret}},
                                         {PostgresHostConfig{"g", 5432, "require"}, PostgresCredentials{"c", secret}}})
                            .toCExternalCredentials();
    ASSERT_EQ(record.postgresCredentialsMap.size(), 3u);
    EXPECT_EQ(record.postgresCredentialsMap.at(cvorn::CPostgresHostPort{"h", 5432, cvorn::PostgresSslMode::unknown}).user,
        "a");
    EXPECT_EQ(record.postgresCredentialsMap.at(cvorn::CPostgresHostPort{"h", 5432, cvorn::PostgresSslMode::prefer}).user,
        "b");
    EXPECT_EQ(record.postgresCredentialsMap.at(cvorn::CPostgresHostPort{"g", 5432, cvorn::PostgresSslMode::require}).user,
        "c");
}

TEST(GoogleCredentials, EachFormConvertsToItsOwnPartAlone)
{
    // The bucket map goes into all three forms beside the credential; the last check reads it
    // back.
    const GoogleCredentials::ProjectBucketMap buckets{{"p1", "b1"}, {"p2", "b2"}};

    const auto token = GoogleCredentials::withToken("tok", buckets).toCGCPCredentials();
    EXPECT_EQ(token.token, "tok");
    // Absence is what counts here: a part that is present but empty would fail the check.
    EXPECT_FALSE(token.default_account_credentials_json);
    EXPECT_FALSE(token.service_account_json);

    const auto fallback = GoogleCredentials::withDefaultAccountCredentialsJson("{\"a\":1}", buckets).toCGCPCredentials();
    EXPECT_FALSE(fallback.token);
    EXPECT_EQ(fallback.default_account_credentials_json, "{\"a\":1}");
    EXPECT_FALSE(fallback.service_account_json);

    const auto service = GoogleCredentials::withServiceAccountJson("{\"b\":2}", buckets).toCGCPCredentials();
    EXPECT_FALSE(service.token);
    EXPECT_FALSE(service.default_account_credentials_json);
    EXPECT_EQ(service.service_account_json, "{\"b\":2}");
    EXPECT_EQ(service.project_bucket_map, buckets);
}

TEST(SnowflakeCredentials, EachFormConvertsToItsKindAndPartAlone)
{
    using Kind = cvorn::CSnowflakeAuthKind;

    const auto sso = SnowflakeCredentials::withSsoUser("ann").toCSnowflakeCredentials();
    EXPECT_EQ(sso.kind, Kind::singleSignOn);
    EXPECT_EQ(sso.ssoUser, "ann");
    // Tests whether the other parts are present, not what they hold. A reader that picks the part
    // by kind relies on the rest being absent.
    EXPECT_FALSE(sso.keyPair || sso.oauthToken || sso.userPassword);

    const auto mfa = SnowflakeCredentials::withMfaUser("bob", secret).toCSnowflakeCredentials();
    // An MFA user has no kind of its own in this check: it arrives as userPassword, with the user
    // and password filled in.
    EXPECT_EQ(mfa.kind, Kind::userPassword);
    // Guards the dereferences that follow, which need the part to be present.
    ASSERT_TRUE(mfa.userPassword);
    EXPECT_EQ(mfa.userPassword->user, "bob");
    EXPECT_EQ(mfa.userPassword->password, secret);
    EXPECT_FALSE(mfa.keyPair || mfa.oauthToken || mfa.ssoUser);

    const auto keyPair = SnowflakeCredentials::withKeyPair("cy", "/keys/rsa.p8").toCSnowflakeCredentials();
    EXPECT_EQ(keyPair.kind, Kind::keyPair);
    ASSERT_TRUE(keyPair.keyPair);
    EXPECT_EQ(keyPair.keyPair->user, "cy");
    // The record carries the path as given, not the content of the key file.
    EXPECT_EQ(keyPair.keyPair->privateKeyPath, "/keys/rsa.p8");
    EXPECT_FALSE(keyPair.userPassword || keyPair.oauthToken || keyPair.ssoUser);

    const auto oauth = SnowflakeCredentials::withOAuthToken("t").toCSnowflakeCredentials();
    EXPECT_EQ(oauth.kind, Kind::oauthToken);
    EXPECT_EQ(oauth.oauthToken, "t");
    EXPECT_FALSE(oauth.keyPair || oauth.userPassword || oauth.ssoUser);

    // isSSO() is asked of the stored credentials, before any conversion.
    EXPECT_TRUE(SnowflakeCredentials::withSsoUser("ann").isSSO());
    EXPECT_FALSE(SnowflakeCredentials::withMfaUser("bob", "p").isSSO());
}

} // namespace
