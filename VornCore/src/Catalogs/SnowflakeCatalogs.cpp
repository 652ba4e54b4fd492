// The Snowflake catalog functions. Their failures are message-only
// VornErrors: the listings report the failure's description, not its code.

#include "VornCore/Catalogs/SnowflakeCatalog.h"

#include "VornCore/Errors/VornError.h"

#include "CVornCore/Connectors/SnowflakeConnection.h"

#include "Support/Utf8.h"

namespace vorn {

using detail::validUtf8;

namespace {

std::vector<SnowflakeTable> tablesOf(const cvorn::COutcome<std::vector<cvorn::CSnowflakeTableResult>>& outcome)
{
    if (!outcome.isSuccess()) {
        const std::string message = validUtf8(outcome.getError().message);
        throw VornError(message.empty() ? std::string("Unknown exception") : message);
    }
    std::vector<SnowflakeTable> tables;
    for (const cvorn::CSnowflakeTableResult& record : outcome.getValue())
        tables.push_back(
            {validUtf8(record.database), validUtf8(record.schema), validUtf8(record.table), validUtf8(record.table_type)});
    return tables;
}

} // namespace

std::string SnowflakeTable::id() const { return database + "-" + schema + "-" + table; }

bool validateSnowflakeConnection(const std::string& account, const std::string& user,
    const std::string& privateKeyPath, const cvorn::CCloudEndpoints& endpoints)
{
    return cvorn::SnowflakeConnection::TestServerAccess(account, user, privateKeyPath, endpoints);
}

std::vector<SnowflakeTable> listSnowflakeTables(const std::string& account, const std::string& user,
    const std::string& privateKeyPath, const cvorn::CCloudEndpoints& endpoints)
{
    return tablesOf(cvorn::SnowflakeConnection::ListSnowflakeTables(account, user, privateKeyPath, endpoints));
}

bool validateSnowflakeConnectionWithCredentials(const std::string& account, const SnowflakeCredentials& credentials,
    const cvorn::CCloudEndpoints& endpoints)
{
    return cvorn::SnowflakeConnection::TestServerAccessWithCredentials(
        account, credentials.toCSnowflakeCredentials(), endpoints);
}

std::vector<SnowflakeTable> listSnowflakeTablesWithCredentials(const std::string& account,
    const SnowflakeCredentials& credentials, const cvorn::CCloudEndpoints& endpoints)
{
    return tablesOf(cvorn::SnowflakeConnection::ListSnowflakeTablesWithCredentials(
        account, credentials.toCSnowflakeCredentials(), endpoints));
}

} // namespace vorn
