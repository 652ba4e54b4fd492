#pragma once
// A PostgreSQL server as a RemoteService, through libpq.
//
// Reading: the columns come from a zero-row SELECT (no rows are read); a
// scan is one COPY (SELECT <columns> FROM <schema>.<table> [WHERE …]
// [ORDER BY …] [LIMIT n]) TO STDOUT in binary format, decoded message by
// message straight into DuckDB's vectors (PgTypes.h). The WHERE and ORDER BY
// are a plan's (computes): conditions and sort keys on integer, real,
// text/varchar (compared under "C", byte order, as DuckDB), boolean, date and
// timestamp columns, with values of the column's kind. Names are quoted by
// libpq and text values by libpq's literal quoting (a COPY of a query takes
// no parameters); numbers, dates and timestamps are written by the engine.
// A grouping's sums and averages of integer, float and numeric(p, s)
// columns are computed too (a sum of floats written so that one past the
// largest double is an infinity, as DuckDB's is, never an overflow error).
//
// Writing: one transaction creates the table and fills it with a binary
// COPY … FROM STDIN; it commits only when every row is in, so a failure or a
// cancellation leaves no table behind (the server rolls the transaction back
// when the connection closes).
//
// Splitting (scanInSplits): a plain table of at least two parts of 1,024
// pages, on a server from 14 on, with no order or grouping to compute, is
// read in ranges of its pages (ctid) by as many connections at once, all in
// one exported snapshot, each holding the table's ACCESS SHARE lock from
// before any part reads (a part that cannot connect or lock at once is left
// out, its pages shared by the others).
//
// No statement waits for a lock longer than the server's lock timeout.
//
// One connection, opened on first use and kept for the next call while it is
// clean. One thread at a time (RemoteService); the parts of a split scan run
// on connections of their own.

#include "PgConnection.h"
#include "PgTypes.h"

#include "Connectors/DescribedTables.h"
#include "Connectors/GroupedAnswer.h"
#include "Connectors/PlanSql.h"
#include "Remote/RemoteService.h"

#include <memory>

namespace cvorn {

class PostgresService : public RemoteService {
public:
    PostgresService(PostgresServer server, Cancellation cancellation);
    ~PostgresService() override;

    void testConnection() override;
    std::vector<RemoteColumn> describeTable(const RemoteTableName& name) override;
    [[nodiscard]] bool computes(const RemoteTableName& name, const RemotePlan& plan) override;
    std::unique_ptr<RemoteRowReader> scanTable(const RemoteTableName& name, const std::vector<size_t>& columns,
        const RemotePlan& plan, std::optional<uint64_t> rowLimit) override;
    std::unique_ptr<RemoteSplitScan> scanInSplits(const RemoteTableName& name, const std::vector<size_t>& columns,
        const RemotePlan& plan, size_t maxSplits) override;
    [[nodiscard]] DuckLogicalType writableType(duckdb_logical_type type) const override;
    std::unique_ptr<RemoteTableWriter> createTable(const RemoteTableName& name,
        const std::vector<RemoteColumn>& columns) override;

    // The open connection (connecting first when there is none or the last
    // one was left unclean).
    PgConnection& connection();

private:
    struct Described;
    // A scan's SELECT up to its WHERE (no ORDER BY, GROUP BY or LIMIT), the
    // columns it answers, and (for a grouping) the columns it delivers made
    // of them.
    struct ScanSelect {
        std::string sql;
        std::vector<PgColumnPlan> columns;
        GroupedAnswer answer;
    };
    ScanSelect scanSelect(const RemoteTableName& name, const std::vector<size_t>& columns, const RemotePlan& plan,
        PlanSqlDialect& dialect);
    const Described& described(const RemoteTableName& name);
    [[nodiscard]] std::string qualifiedName(const RemoteTableName& name);

    PostgresServer m_server;
    Cancellation m_cancellation;
    std::unique_ptr<PgConnection> m_connection;
    DescribedTables<std::shared_ptr<const Described>> m_described;
};

} // namespace cvorn
