#pragma once
// The engine's Snowflake catalog: a connection test and the tables of an
// account, over Snowflake's SQL API.
//
// Signing in: a key pair (a JWT signed RS256 with the user's private key,
// read from its PEM file, for the account and user) or an OAuth token. The
// SQL API takes no password and no browser sign-in: those forms fail with
// error.credentials.unsupported. Calls run on the caller's thread and block
// until Snowflake answers; the URL is the configured one with "{account}".
// No secret reaches a URL, a log or an error text.

#include "CVornCore/Records/CloudEndpoints.h"
#include "CVornCore/Preview/COutcome.h"
#include "CVornCore/Records/CExternalCredentials.h"

#include <cstddef>
#include <string>
#include <vector>

namespace cvorn {

struct CSnowflakeTableResult {
    std::string database;
    std::string schema;
    std::string table;
    std::string table_type; // "TABLE", "VIEW", …
};

class SnowflakeConnection {
public:
    static constexpr size_t maximumListedEntries = 100'000;

    // True when Snowflake runs a statement for the key pair's user.
    static bool TestServerAccess(const std::string& account, const std::string& user, const std::string& privateKeyPath,
        const CCloudEndpoints& endpoints);
    // The tables and views of the account (SHOW TERSE OBJECTS), in Snowflake's order.
    static COutcome<std::vector<CSnowflakeTableResult>> ListSnowflakeTables(const std::string& account,
        const std::string& user, const std::string& privateKeyPath, const CCloudEndpoints& endpoints);
    static bool TestServerAccessWithCredentials(const std::string& account, const CSnowflakeCredentials& credentials,
        const CCloudEndpoints& endpoints);
    static COutcome<std::vector<CSnowflakeTableResult>> ListSnowflakeTablesWithCredentials(const std::string& account,
        const CSnowflakeCredentials& credentials, const CCloudEndpoints& endpoints);
};

} // namespace cvorn
