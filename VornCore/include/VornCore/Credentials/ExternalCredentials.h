#pragma once
// The credentials of every remote service for one request: Athena per AWS
// account and region, Google Cloud per project id, ClickHouse and PostgreSQL
// per server, Snowflake by a text key, and the one MotherDuck token.
//
// A plain value made per request from the accounts store and the keychain,
// read by the engine calls of that request, then dropped. It is never part
// of a document and has no text or JSON form: secrets in it must not reach a
// log, a dump, an error message or a file. Safe to share between threads
// (only the MotherDuck token can be reassigned, by its owner).

#include "VornCore/Credentials/AwsAccountRegion.h"
#include "VornCore/Credentials/AwsCredentialsConfig.h"
#include "VornCore/Credentials/ClickHouseCredentials.h"
#include "VornCore/Credentials/ClickHouseHostPort.h"
#include "VornCore/Credentials/GoogleCredentials.h"
#include "VornCore/Credentials/PostgresCredentials.h"
#include "VornCore/Credentials/PostgresHostConfig.h"
#include "VornCore/Credentials/SnowflakeCredentials.h"

#include "CVornCore/Records/CExternalCredentials.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace vorn {

class ExternalCredentials {
public:
    using AwsCredentialsMap = std::map<AwsAccountRegion, AwsCredentialsConfig>;
    using GcpCredentialsMap = std::map<std::string, GoogleCredentials>; // by project id
    using ClickHouseCredentialsMap = std::map<ClickHouseHostPort, ClickHouseCredentials>;
    using SnowflakeCredentialsMap = std::map<std::string, SnowflakeCredentials>;
    using PostgresCredentialsMap = std::map<PostgresHostConfig, PostgresCredentials>;

    // The empty set: no credentials for any service.
    ExternalCredentials() = default;
    ExternalCredentials(AwsCredentialsMap awsCredentialsMap, GcpCredentialsMap gcpCredentialsMap,
        ClickHouseCredentialsMap clickhouseCredentialsMap, SnowflakeCredentialsMap snowflakeCredentialsMap,
        std::optional<std::string> motherDuckCredentials, PostgresCredentialsMap postgresCredentialsMap);

    [[nodiscard]] const AwsCredentialsMap& awsCredentialsMap() const noexcept { return m_aws; }
    [[nodiscard]] const GcpCredentialsMap& gcpCredentialsMap() const noexcept { return m_gcp; }
    [[nodiscard]] const ClickHouseCredentialsMap& clickhouseCredentialsMap() const noexcept { return m_clickhouse; }
    [[nodiscard]] const SnowflakeCredentialsMap& snowflakeCredentialsMap() const noexcept { return m_snowflake; }
    [[nodiscard]] const PostgresCredentialsMap& postgresCredentialsMap() const noexcept { return m_postgres; }
    [[nodiscard]] const std::optional<std::string>& motherDuckCredentials() const noexcept { return m_motherDuck; }
    void setMotherDuckCredentials(std::optional<std::string> token) { m_motherDuck = std::move(token); }
    // Where the cloud services answer (not a secret); the application fills
    // them from its build environment. Empty URLs fail their services' calls.
    [[nodiscard]] const cvorn::CCloudEndpoints& cloudEndpoints() const noexcept { return m_endpoints; }
    void setCloudEndpoints(cvorn::CCloudEndpoints endpoints) { m_endpoints = std::move(endpoints); }

    // The engine's record for one call. Keys that convert to the same engine
    // key keep the value of the later one in key order. A key with no engine
    // form throws VornError, naming the field but never a secret: an AWS
    // account id or ClickHouse port below zero, a PostgreSQL port outside
    // 0…65535. An SSL mode that names no mode is not an error here: its key
    // matches no source, and a connection made with it fails on its own.
    [[nodiscard]] cvorn::CExternalCredentials toCExternalCredentials() const;

private:
    AwsCredentialsMap m_aws;
    GcpCredentialsMap m_gcp;
    ClickHouseCredentialsMap m_clickhouse;
    SnowflakeCredentialsMap m_snowflake;
    std::optional<std::string> m_motherDuck;
    PostgresCredentialsMap m_postgres;
    cvorn::CCloudEndpoints m_endpoints;
};

} // namespace vorn
