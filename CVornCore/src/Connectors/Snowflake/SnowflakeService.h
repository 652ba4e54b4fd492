#pragma once
// A Snowflake account as a RemoteService, over the SQL API.
//
// Reading: the columns come from a SELECT of no rows (its rowType: name,
// type, precision, scale); a scan is one statement, SELECT <projected
// columns> FROM "database"."schema"."table" [LIMIT n], read partition by
// partition. The SQL API writes dates as day counts, times and timestamps
// as seconds (timestamp_tz with its offset), binary as hexadecimal: the
// cells are decoded as such. Every name is quoted. A request cancelled
// while Snowflake works cancels the statement. Writing: a new table under a
// temporary name filled by INSERTs of bound values, renamed when complete.
// One thread at a time (RemoteService).

#include "SnowflakeClient.h"

#include "Connectors/TextTableService.h"

#include <memory>

namespace cvorn {

struct SnowflakeAccount {
    std::string account;
    CSnowflakeCredentials credentials;
    CCloudEndpoints endpoints;
};

// RemoteTableName: database, schema, table.
class SnowflakeService : public TextTableService<> {
public:
    SnowflakeService(SnowflakeAccount account, Cancellation cancellation);

    void testConnection() override;
    std::unique_ptr<RemoteRowReader> scanTable(const RemoteTableName& name, const std::vector<size_t>& columns,
        const RemotePlan& plan, std::optional<uint64_t> rowLimit) override;
    [[nodiscard]] DuckLogicalType writableType(duckdb_logical_type type) const override;
    std::unique_ptr<RemoteTableWriter> createTable(const RemoteTableName& name,
        const std::vector<RemoteColumn>& columns) override;

private:
    const SnowflakeClient& client();
    std::vector<TextColumn> describeColumns(const RemoteTableName& name) override;

    SnowflakeAccount m_account;
    Cancellation m_cancellation;
    std::shared_ptr<SnowflakeClient> m_client;
};

} // namespace cvorn
