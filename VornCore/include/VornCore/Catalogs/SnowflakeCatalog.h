#pragma once
// What a Snowflake account holds, and whether its credentials work. No
// caller in the application uses these yet (there is no Snowflake account
// kind); they are part of the core's interface.
//
// Each function runs on the caller's thread and blocks until Snowflake
// answers; `endpoints` say where it answers. The connection tests answer
// only true or false; a failed listing throws a message-only VornError (no
// code): the failure's description, or "Unknown exception" without one.

#include "VornCore/Credentials/SnowflakeCredentials.h"

#include "CVornCore/Records/CloudEndpoints.h"

#include <string>
#include <vector>

namespace vorn {

struct SnowflakeTable {
    std::string database;
    std::string schema;
    std::string table;
    std::string tableType;

    // database, schema and table joined by "-" (not escaped).
    [[nodiscard]] std::string id() const;
};

[[nodiscard]] bool validateSnowflakeConnection(const std::string& account, const std::string& user,
    const std::string& privateKeyPath, const cvorn::CCloudEndpoints& endpoints);
[[nodiscard]] std::vector<SnowflakeTable> listSnowflakeTables(const std::string& account, const std::string& user,
    const std::string& privateKeyPath, const cvorn::CCloudEndpoints& endpoints);
[[nodiscard]] bool validateSnowflakeConnectionWithCredentials(const std::string& account,
    const SnowflakeCredentials& credentials, const cvorn::CCloudEndpoints& endpoints);
[[nodiscard]] std::vector<SnowflakeTable> listSnowflakeTablesWithCredentials(const std::string& account,
    const SnowflakeCredentials& credentials, const cvorn::CCloudEndpoints& endpoints);

} // namespace vorn
