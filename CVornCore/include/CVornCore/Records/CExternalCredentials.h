#pragma once
// The engine's record of the credentials of every remote service, for one
// engine call. (The core's value of the same role is vorn::ExternalCredentials;
// the engine's carries the C prefix so the two never clash in code that uses
// both.)
//
// Built right before the call, passed by const reference, dropped when the
// call returns. Deliberately without any text or JSON form: nothing here may
// reach a log, a dump, an error message or a file. The engine matches a
// source to its credentials by the source's server fields (the map keys).

#include "CVornCore/Records/CloudEndpoints.h"
#include "CVornCore/Records/PostgresSslMode.h"

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace cvorn {

struct CAwsAccountRegion {
    uint64_t account = 0;
    std::string region;

    friend auto operator<=>(const CAwsAccountRegion&, const CAwsAccountRegion&) = default;
};

struct CAwsCredentials {
    std::string accessKey;
    std::string secretKey;
    std::string sessionToken; // empty when the account has none
    std::string outputLocation; // "s3://…" of Athena's query results
    std::string workgroup;
};

// Exactly one of the three optional texts is present.
struct CGCPCredentials {
    std::map<std::string, std::string> project_bucket_map; // project id → storage bucket
    std::optional<std::string> token;
    std::optional<std::string> default_account_credentials_json;
    std::optional<std::string> service_account_json;
};

struct CClickHouseHostPort {
    std::string host;
    uint64_t port = 0;
    bool useSsl = false;

    friend auto operator<=>(const CClickHouseHostPort&, const CClickHouseHostPort&) = default;
};

struct CPostgresHostPort {
    std::string host;
    uint16_t port = 0;
    PostgresSslMode sslMode = PostgresSslMode::prefer;

    friend auto operator<=>(const CPostgresHostPort&, const CPostgresHostPort&) = default;
};

struct CUserPassword {
    std::string user;
    std::string password;
};

enum class CSnowflakeAuthKind : int32_t {
    keyPair = 0,
    singleSignOn = 1,
    oauthToken = 2,
    userPassword = 3,
};

struct CSnowflakeKeyPair {
    std::string user;
    std::string privateKeyPath;
};

// The part named by `kind` is present; the others are absent.
struct CSnowflakeCredentials {
    CSnowflakeAuthKind kind = CSnowflakeAuthKind::keyPair;
    std::optional<CSnowflakeKeyPair> keyPair;
    std::optional<std::string> ssoUser;
    std::optional<std::string> oauthToken;
    std::optional<CUserPassword> userPassword;
};

struct CExternalCredentials {
    std::map<CAwsAccountRegion, CAwsCredentials> awsCredentialsMap;
    std::map<std::string, CGCPCredentials> gcpCredentialsMap; // by Google Cloud project id
    std::map<CClickHouseHostPort, CUserPassword> clickhouseCredentialsMap;
    std::optional<std::string> motherDuckToken; // present but empty is passed on as such
    std::map<std::string, CSnowflakeCredentials> snowflakeCredentialsMap;
    std::map<CPostgresHostPort, CUserPassword> postgresCredentialsMap;
    // Where the cloud services of these credentials answer (no secret).
    CCloudEndpoints endpoints;
};

} // namespace cvorn
