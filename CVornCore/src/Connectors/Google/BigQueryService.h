#pragma once
// A BigQuery project as a RemoteService.
//
// Reading: the columns come from tables.get (the table's schema); a scan is
// one GoogleSQL query, SELECT <projected columns> FROM `project`.`dataset`.
// `table` [LIMIT n], run by jobs.query and read back page by page
// (jobs.getQueryResults, pageToken), timestamps as whole microseconds
// (formatOptions.useInt64Timestamp). Records and repeated columns arrive as
// their JSON text (TO_JSON_STRING). Every name is quoted; a plan's values are
// named query parameters (@p0, …), never SQL text.
//
// A plan is taken (computes) where GoogleSQL gives DuckDB's rows: conditions,
// sort keys, group keys and distinct counts and extremes on INT64, STRING
// (compared by code point, as DuckDB compares its bytes), DATE (years 1 to
// 9999 on both sides) and BOOL columns, date parts by EXTRACT, counts of any
// column. Floats are never compared (NaN orders first there, last in
// DuckDB) and sums are not taken (an INT64 sum fails on overflow where
// DuckDB's widens). Cancelling the request cancels the job
// (jobs.cancel). Writing is not built: createTable is refused.
// One thread at a time (RemoteService).

#include "GoogleClient.h"

#include "Connectors/TextTableService.h"

#include <memory>
#include <optional>

namespace cvorn {

// What a BigQuery service is made with: the project and the credentials the
// request carries for it.
struct BigQueryAccount {
    std::string projectId;
    CGCPCredentials credentials;
    CCloudEndpoints endpoints;
};

struct BigQueryColumn {
    std::string name;
    TextColumnType type;
    bool asJson = false; // a record or repeated column, read as its JSON text
    std::string sqlType; // the schema's type name ("INTEGER", "STRING", …)
};

// RemoteTableName: database = the project, schema = the dataset.
class BigQueryService : public TextTableService<BigQueryColumn> {
public:
    BigQueryService(BigQueryAccount account, Cancellation cancellation);

    void testConnection() override;
    [[nodiscard]] bool computes(const RemoteTableName& name, const RemotePlan& plan) override;
    std::unique_ptr<RemoteRowReader> scanTable(const RemoteTableName& name, const std::vector<size_t>& columns,
        const RemotePlan& plan, std::optional<uint64_t> rowLimit) override;
    [[nodiscard]] DuckLogicalType writableType(duckdb_logical_type type) const override;
    std::unique_ptr<RemoteTableWriter> createTable(const RemoteTableName& name,
        const std::vector<RemoteColumn>& columns) override;

private:
    const GoogleClient& client();
    std::vector<BigQueryColumn> describeColumns(const RemoteTableName& name) override;

    BigQueryAccount m_account;
    Cancellation m_cancellation;
    std::shared_ptr<GoogleClient> m_client;
};

// A GoogleSQL identifier in back quotes (`my\`name`).
[[nodiscard]] std::string bigQueryQuote(std::string_view name);

} // namespace cvorn
