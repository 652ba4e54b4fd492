#pragma once
// A ClickHouse server as a RemoteService, over its HTTP interface
// (ClickHouseQuery).
//
// Reading: the columns come from DESCRIBE TABLE; a scan is one SELECT of the
// projected columns (WHERE and ORDER BY of a plan, LIMIT n when the request
// pushed a limit down) answered in the Native format, whose blocks are decoded straight into DuckDB's
// vectors (ChTypes.h, NativeFormat.h). Types the decoder does not read are
// converted to text by the query itself.
//
// Writing: ClickHouse has no transactions, so the rows go into a new table
// under a temporary name (a MergeTree table), in INSERT … FORMAT Native
// batches, and the table is renamed to its name only once every row is in.
// A failure or a cancellation drops the temporary table; a name that exists
// is refused before anything is written.
//
// Each call is an HTTP request of its own; nothing stays open between calls.

#include "ClickHouseQuery.h"

#include "Connectors/DescribedTables.h"
#include "Connectors/GroupedAnswer.h"
#include "Remote/RemoteService.h"

namespace cvorn {

class ClickHouseService : public RemoteService {
public:
    ClickHouseService(ClickHouseServer server, Cancellation cancellation);

    void testConnection() override;
    std::vector<RemoteColumn> describeTable(const RemoteTableName& name) override;
    // Plans on integer, String and Date columns (Nullable or not), with
    // values of the column's kind: the server compares them as DuckDB does
    // (strings by their bytes). Floating-point columns in conditions (NaN,
    // DuckDB's greatest number, written out) and as sort keys, never as
    // group keys or extremes; sums and averages of numbers (whole numbers
    // exactly, as DuckDB's HUGEINT). Not the types read as text or cast by
    // the query.
    // The test servers predate query parameters: values are written as
    // ClickHouse's quoted strings and the engine's own digits. A plan whose
    // query passes the server's max_query_size or max_ast_elements is left
    // to DuckDB.
    [[nodiscard]] bool computes(const RemoteTableName& name, const RemotePlan& plan) override;
    std::unique_ptr<RemoteRowReader> scanTable(const RemoteTableName& name, const std::vector<size_t>& columns,
        const RemotePlan& plan, std::optional<uint64_t> rowLimit) override;
    [[nodiscard]] DuckLogicalType writableType(duckdb_logical_type type) const override;
    std::unique_ptr<RemoteTableWriter> createTable(const RemoteTableName& name,
        const std::vector<RemoteColumn>& columns) override;

private:
    struct Column {
        std::string name;
        ChType type;
    };
    // A scan's SELECT … FORMAT Native, the DuckDB types (as text) its
    // columns arrive in, and for a grouping the delivered columns made of
    // them (with their types).
    struct ScanQuery {
        std::string sql;
        std::vector<std::string> declared;
        GroupedAnswer answer;
        std::vector<DuckLogicalType> answerTypes;
    };
    // How large a query the server parses (0: no limit).
    struct QueryLimits {
        uint64_t maxQueryBytes = 0;
        uint64_t maxSyntaxNodes = 0;
    };
    const std::vector<Column>& described(const RemoteTableName& name);
    ScanQuery scanQuery(const RemoteTableName& name, const std::vector<size_t>& columns, const RemotePlan& plan,
        std::optional<uint64_t> rowLimit);
    // Whether the longest query of `plan` is one the server parses (its
    // max_query_size and max_ast_elements, asked only of a large one): a
    // long IN list or value would fail the frame with "Max query size
    // exceeded" where DuckDB computes it.
    bool fitsTheServersLimits(const RemoteTableName& name, const RemotePlan& plan);
    QueryLimits queryLimits();

    ClickHouseServer m_server;
    Cancellation m_cancellation;
    DescribedTables<std::vector<Column>> m_described;
    std::optional<QueryLimits> m_limits;
};

// `database`.`table`, each quoted.
[[nodiscard]] std::string chQualifiedName(const RemoteTableName& name);

} // namespace cvorn
