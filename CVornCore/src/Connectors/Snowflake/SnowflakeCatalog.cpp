// The Snowflake catalog: a statement that must run, and the account's
// tables and views from SHOW TERSE OBJECTS IN ACCOUNT (database_name,
// schema_name, name, kind), bounded.

#include "SnowflakeClient.h"

#include "CVornCore/Connectors/SnowflakeConnection.h"

#include "Preview/EngineCalls.h"

#include <algorithm>

namespace cvorn {

namespace {

// Collects the listing through run's callback, so partitions are fetched only while the callback
// still wants rows.
std::vector<CSnowflakeTableResult> tablesOf(const SnowflakeClient& client)
{
    std::vector<CSnowflakeTableResult> tables;
    client.run("SHOW TERSE OBJECTS IN ACCOUNT", [&](const std::vector<std::string>& columns, const SnowflakeClient::Row& row) {
        // A full list stops the run and is returned as it is: the caller gets a shortened list,
        // not a failure.
        if (tables.size() >= SnowflakeConnection::maximumListedEntries)
            return false;
        // Looks a cell up by column name, so the order of the columns does not matter. An unknown
        // name yields the index columns.size(), which the bounds check turns into an empty string;
        // a NULL cell reads as empty too.
        const auto cell = [&](std::string_view name) {
            const size_t at = static_cast<size_t>(std::find(columns.begin(), columns.end(), name) - columns.begin());
            return at < row.size() && row[at] ? *row[at] : std::string();
        };
        const std::string kind = cell("kind");
        if (kind == "TABLE" || kind == "VIEW" || kind == "MATERIALIZED_VIEW" || kind == "EXTERNAL_TABLE")
            tables.push_back({cell("database_name"), cell("schema_name"), cell("name"), kind});
        return true;
    });
    return tables;
}

// Reduces every standard exception to false, including those of the client's constructor, such as
// an unreadable key file. Callers that need the reason use the listing instead.
bool reachable(const std::string& account, const CSnowflakeCredentials& credentials, const CCloudEndpoints& endpoints)
{
    try {
        const SnowflakeClient client(account, credentials, endpoints, Cancellation());
        bool answered = false;
        client.run("SELECT 1", [&](const std::vector<std::string>&, const SnowflakeClient::Row&) {
            // Set only when a row arrives; one is enough, so false ends the run.
            answered = true;
            return false;
        });
        return answered;
    } catch (const std::exception&) {
        return false;
    }
}

// Only fills in the record; the key file is not opened until a SnowflakeClient is built from it.
CSnowflakeCredentials keyPair(const std::string& user, const std::string& privateKeyPath)
{
    CSnowflakeCredentials credentials;
    credentials.kind = CSnowflakeAuthKind::keyPair;
    credentials.keyPair = CSnowflakeKeyPair{user, privateKeyPath};
    return credentials;
}

} // namespace

bool SnowflakeConnection::TestServerAccess(const std::string& account, const std::string& user,
    const std::string& privateKeyPath, const CCloudEndpoints& endpoints)
{
    return reachable(account, keyPair(user, privateKeyPath), endpoints);
}

COutcome<std::vector<CSnowflakeTableResult>> SnowflakeConnection::ListSnowflakeTables(const std::string& account,
    const std::string& user, const std::string& privateKeyPath, const CCloudEndpoints& endpoints)
{
    return ListSnowflakeTablesWithCredentials(account, keyPair(user, privateKeyPath), endpoints);
}

bool SnowflakeConnection::TestServerAccessWithCredentials(const std::string& account,
    const CSnowflakeCredentials& credentials, const CCloudEndpoints& endpoints)
{
    return reachable(account, credentials, endpoints);
}

COutcome<std::vector<CSnowflakeTableResult>> SnowflakeConnection::ListSnowflakeTablesWithCredentials(
    const std::string& account, const CSnowflakeCredentials& credentials, const CCloudEndpoints& endpoints)
{
    // The client is built inside the lambda, so a failure to sign in is raised within guarded,
    // just like a failure of the statement.
    return guarded<std::vector<CSnowflakeTableResult>>(
        [&] { return tablesOf(SnowflakeClient(account, credentials, endpoints, Cancellation())); });
}

} // namespace cvorn
