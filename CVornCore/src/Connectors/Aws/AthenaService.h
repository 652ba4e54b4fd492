#pragma once
// An Athena catalog of one AWS account and region as a RemoteService.
//
// Reading: the columns come from GetTableMetadata (the table's columns,
// then its partition keys, as a SELECT * orders them); a scan is one query,
// SELECT <projected columns> FROM "catalog"."database"."table" [WHERE …]
// [GROUP BY …] [ORDER BY …] [LIMIT n], run in the account's workgroup with
// its result location, and read back page by page (GetQueryResults). Every
// name is quoted; a plan's values (computes: the rule of boundPlanFits, on
// integer, string/varchar, date and boolean columns) are
// ExecutionParameters for "?", never SQL text. Cancelling the request stops
// the query on Athena.
//
// Athena's tables are written through S3 (AthenaTableLoad), not as rows:
// createTable is refused. One thread at a time (RemoteService).

#include "AthenaClient.h"

#include "Connectors/TextTableService.h"

#include "CVornCore/Records/CExternalCredentials.h"


namespace cvorn {

// What an Athena service is made with: the account's keys and settings for
// one region, and where its services answer.
struct AthenaAccount {
    uint64_t accountId = 0;
    std::string region;
    CAwsCredentials credentials;
    CCloudEndpoints endpoints;

    [[nodiscard]] sigv4::Keys keys() const
    {
        return {credentials.accessKey, credentials.secretKey, credentials.sessionToken};
    }
    [[nodiscard]] AthenaQueryContext queryContext(std::string catalog, std::string database) const
    {
        return {std::move(catalog), std::move(database), credentials.outputLocation, credentials.workgroup};
    }
};

// A column: its name, how its cells read, and the catalog's type name.
struct AthenaColumn {
    std::string name;
    TextColumnType type;
    std::string sqlType;
};

// RemoteTableName: database = the data catalog, schema = the database.
class AthenaService : public TextTableService<AthenaColumn> {
public:
    AthenaService(AthenaAccount account, Cancellation cancellation);

    void testConnection() override;
    [[nodiscard]] bool computes(const RemoteTableName& name, const RemotePlan& plan) override;
    std::unique_ptr<RemoteRowReader> scanTable(const RemoteTableName& name, const std::vector<size_t>& columns,
        const RemotePlan& plan, std::optional<uint64_t> rowLimit) override;
    [[nodiscard]] DuckLogicalType writableType(duckdb_logical_type type) const override;
    std::unique_ptr<RemoteTableWriter> createTable(const RemoteTableName& name,
        const std::vector<RemoteColumn>& columns) override;

private:
    std::vector<AthenaColumn> describeColumns(const RemoteTableName& name) override;

    AthenaAccount m_account;
    AthenaClient m_athena;
};

// "catalog"."database"."table", each quoted.
[[nodiscard]] std::string athenaQualifiedName(const RemoteTableName& name);
// The columns of an Athena table (GetTableMetadata: columns, then partition
// keys) as name and Hive type; nothing when there is no such table.
[[nodiscard]] std::optional<std::vector<std::pair<std::string, std::string>>> athenaTableColumns(
    const AthenaClient& athena, const RemoteTableName& name, const std::string& workgroup);

} // namespace cvorn
