/*
 * Holds the credentials of six services and copies them into the single record the engine takes.
 * Account ids and ports are signed here but unsigned in that record, so each is checked before its
 * cast. The first bad key throws, and as the record is a local, a caller never receives a
 * half-filled one.
 */
#include "VornCore/Credentials/ExternalCredentials.h"

#include "Conversion/PostgresSslModeConversion.h"
#include "VornCore/Errors/VornError.h"

#include <limits>
#include <string>
#include <utility>

namespace vorn {

// m_endpoints is not among the arguments, so it keeps its initial value here and is passed on by
// toCExternalCredentials.
ExternalCredentials::ExternalCredentials(AwsCredentialsMap awsCredentialsMap, GcpCredentialsMap gcpCredentialsMap,
    ClickHouseCredentialsMap clickhouseCredentialsMap, SnowflakeCredentialsMap snowflakeCredentialsMap,
    std::optional<std::string> motherDuckCredentials, PostgresCredentialsMap postgresCredentialsMap)
    : m_aws(std::move(awsCredentialsMap))
    , m_gcp(std::move(gcpCredentialsMap))
    , m_clickhouse(std::move(clickhouseCredentialsMap))
    , m_snowflake(std::move(snowflakeCredentialsMap))
    , m_motherDuck(std::move(motherDuckCredentials))
    , m_postgres(std::move(postgresCredentialsMap))
{
}

cvorn::CExternalCredentials ExternalCredentials::toCExternalCredentials() const
{
    // Error texts name the key (an account id, a host, a port): never a secret.
    cvorn::CExternalCredentials record;

    for (const auto& [key, value] : m_aws) {
        // Must come before the cast: -1 would become 18446744073709551615 and look like a real id.
        if (key.account < 0)
            throw VornError("The AWS account id " + std::to_string(key.account) + " is not valid.");
        record.awsCredentialsMap.insert_or_assign(cvorn::CAwsAccountRegion{uint64_t(key.account), key.region},
            cvorn::CAwsCredentials{
                value.accessKey, value.secretKey, value.sessionToken, value.outputLocation, value.workgroup});
    }

    for (const auto& [projectId, value] : m_gcp)
        record.gcpCredentialsMap.insert_or_assign(projectId, value.toCGCPCredentials());

    for (const auto& [key, value] : m_clickhouse) {
        // The sign is the only check needed for the cast, as the target field has 64 bits and
        // holds every non-negative port value unchanged.
        if (key.port < 0)
            throw VornError("The ClickHouse port " + std::to_string(key.port) + " of server \"" + key.host
                + "\" is not valid.");
        record.clickhouseCredentialsMap.insert_or_assign(cvorn::CClickHouseHostPort{key.host, uint64_t(key.port), key.useSsl},
            cvorn::CUserPassword{value.user, value.password});
    }

    for (const auto& [key, value] : m_snowflake)
        record.snowflakeCredentialsMap.insert_or_assign(key, value.toCSnowflakeCredentials());

    for (const auto& [key, value] : m_postgres) {
        // The target has 16 bits, so without the upper limit 70000 would wrap to 4464. Both ends,
        // 0 and 65535, are accepted.
        if (key.port < 0 || key.port > std::numeric_limits<uint16_t>::max())
            throw VornError("The PostgreSQL port " + std::to_string(key.port) + " of server \"" + key.host
                + "\" is outside 0 to 65535.");
        // The SSL mode is part of the key. If two entries convert to the same engine key, the one
        // visited later replaces the earlier.
        record.postgresCredentialsMap.insert_or_assign(
            cvorn::CPostgresHostPort{key.host, uint16_t(key.port), toCPostgresSslMode(key.sslMode)},
            cvorn::CUserPassword{value.user, value.password});
    }

    record.motherDuckToken = m_motherDuck;
    record.endpoints = m_endpoints;
    return record;
}

} // namespace vorn
