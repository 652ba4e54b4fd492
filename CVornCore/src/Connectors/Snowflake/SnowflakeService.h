#pragma once
// A Snowflake account as a RemoteService, over the SQL API.
//
// Reading: the columns come from a SELECT of no rows (its rowType: name,
// type, precision, scale); a scan is one statement, SELECT <projected
// columns> FROM "database"."schema"."table" [LIMIT n], read partition by
// partition. The SQL API writes dates as day counts, times and timestamps
// as seconds (timestamp_tz with its offset), binary as hexadecimal: the
// cells are decoded as such. Every name is quoted.
//
// A plan is taken (computes) on fixed columns of scale 0 and at most 18
// digits, text (compared under COLLATE 'utf8', byte order whatever the
// column's own collation), date and boolean columns, date parts by YEAR(),
// MONTH(), DAY(); its values are the SQL API's typed bindings for "?",
// never SQL text. Not: floats (how NaN and -0 compare is not DuckDB's
// everywhere), sums (NUMBER(38) read back is no HUGEINT), the other types.
// A request cancelled
// while Snowflake works cancels the statement. Writing: a new table under a
// temporary name filled by INSERTs of bound values, renamed when complete.
// One thread at a time (RemoteService).

#include "SnowflakeClient.h"

#include "Connectors/TextTableService.h"

#include <memory>

namespace cvorn {

// A column: its name, how its cells read, and the rowType's type ("fixed",
// "text", …) with its scale and precision.
struct SnowflakeColumn {
    std::string name;
    TextColumnType type;
    std::string sqlType;
};

struct SnowflakeAccount {
    std::string account;
    CSnowflakeCredentials credentials;
    CCloudEndpoints endpoints;
};

// RemoteTableName: database, schema, table.
class SnowflakeService : public TextTableService<SnowflakeColumn> {
public:
    SnowflakeService(SnowflakeAccount account, Cancellation cancellation);

    void testConnection() override;
    [[nodiscard]] bool computes(const RemoteTableName& name, const RemotePlan& plan) override;
    std::unique_ptr<RemoteRowReader> scanTable(const RemoteTableName& name, const std::vector<size_t>& columns,
        const RemotePlan& plan, std::optional<uint64_t> rowLimit) override;
    [[nodiscard]] DuckLogicalType writableType(duckdb_logical_type type) const override;
    std::unique_ptr<RemoteTableWriter> createTable(const RemoteTableName& name,
        const std::vector<RemoteColumn>& columns) override;

private:
    const SnowflakeClient& client();
    std::vector<SnowflakeColumn> describeColumns(const RemoteTableName& name) override;

    SnowflakeAccount m_account;
    Cancellation m_cancellation;
    std::shared_ptr<SnowflakeClient> m_client;
};

} // namespace cvorn
