#pragma once
// The seam between the engine and one remote service (a PostgreSQL server, a
// ClickHouse server, later the HTTP services): everything a frame query, an
// export or a connection test needs of it, whatever protocol it speaks.
//
// A RemoteService is made for one server or account with its credentials
// already resolved (RemoteServices.h) and for one request: it may keep a
// connection open between calls and it stops waiting on the network once the
// request's Cancellation is set. Calls on one service come from one thread at
// a time; a reader or writer it hands out is used by one thread at a time and
// may outlive nothing but the service.
//
// Failures are thrown as EngineFailure with the engine's codes (RemoteFailure.h);
// their texts never hold a password, key or token.

#include "Sql/RemotePlan.h"

#include "CVornCore/Duck/DuckDB.h"
#include "CVornCore/Duck/DuckLogicalType.h"
#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Support/RandomText.h"

#include <duckdb.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cvorn {

// Where a table lives inside its service. Services with two levels leave
// `schema` empty (ClickHouse: database and table).
struct RemoteTableName {
    std::string database;
    std::string schema;
    std::string table;
};

// One column as the engine sees it: its name and the DuckDB type its values
// are delivered in.
struct RemoteColumn {
    std::string name;
    DuckLogicalType type;
};

// The rows of one scan, delivered batch by batch.
class RemoteRowReader {
public:
    virtual ~RemoteRowReader() = default;
    // Fills `chunk`, whose vectors are the scanned columns in the order the
    // scan asked for, with up to duckdb_vector_size() rows; returns how many
    // (and sets the chunk's size). 0 means the rows are all read. Abandoning a
    // reader before the end stops the remote query.
    virtual idx_t read(duckdb_data_chunk chunk) = 0;
};

// One scan cut into parts that several threads read at once, each part on
// a reader of its own; together the parts deliver exactly the rows of one
// scan, as one consistent read of the table, in no particular order. Made
// only for a scan whose order nothing downstream depends on; it needs
// nothing of the service that made it.
class RemoteSplitScan {
public:
    virtual ~RemoteSplitScan() = default;
    [[nodiscard]] virtual size_t splits() const = 0;
    // Starts reading part `index` (< splits()). Safe to call from several
    // threads at once for different parts; each part is opened once.
    virtual std::unique_ptr<RemoteRowReader> open(size_t index) = 0;
};

// A new table being written. Nothing is visible under the table's name until
// commit() returns; a writer destroyed before that (a failure, a
// cancellation) leaves the service as it was.
class RemoteTableWriter {
public:
    virtual ~RemoteTableWriter() = default;
    // Appends the rows of `chunk`, whose columns are those the table was
    // created with, in order.
    virtual void write(duckdb_data_chunk chunk) = 0;
    virtual void commit() = 0;
};

// A name for the table an export fills before renaming it to the
// destination: random, and marked as the engine's ("__vorn_export_…").
[[nodiscard]] inline std::string temporaryExportTableName()
{
    return "__vorn_export_" + randomHexDigits(16);
}

// For a service that computes no plan: one reaching its scan is the engine's
// fault, never to be read as the whole table.
inline void requireEmptyPlan(const RemotePlan& plan)
{
    if (!plan.empty())
        throw EngineFailure(errorcode::internalError, "A scan was handed a plan its service does not compute");
}

class RemoteService {
public:
    virtual ~RemoteService() = default;

    // Connects and checks that the credentials are accepted.
    virtual void testConnection() = 0;
    // The table's columns, learnt without reading its rows.
    virtual std::vector<RemoteColumn> describeTable(const RemoteTableName& name) = 0;
    // Whether the service computes `plan` over the table itself, giving
    // exactly the rows, in the order, that DuckDB would give over the whole
    // table. The default computes nothing but the empty plan.
    [[nodiscard]] virtual bool computes(const RemoteTableName& name, const RemotePlan& plan)
    {
        (void)name;
        return plan.empty();
    }
    // Streams the columns at `columns` (positions in describeTable's list,
    // or in the grouping's columns for a plan that groups) of the rows
    // `plan` keeps (one computes() took), at most `rowLimit` of them, in the
    // plan's order (else the server's).
    virtual std::unique_ptr<RemoteRowReader> scanTable(const RemoteTableName& name, const std::vector<size_t>& columns,
        const RemotePlan& plan, std::optional<uint64_t> rowLimit) = 0;
    // The scan of scanTable (without a row limit) cut into at most
    // `maxSplits` parts read at once, when the service can split it and the
    // table is large enough to gain from it; none otherwise (the caller then
    // scans it whole). The default never splits.
    virtual std::unique_ptr<RemoteSplitScan> scanInSplits(const RemoteTableName& name,
        const std::vector<size_t>& columns, const RemotePlan& plan, size_t maxSplits)
    {
        (void)name;
        (void)columns;
        (void)plan;
        (void)maxSplits;
        return nullptr;
    }
    // The DuckDB type a column of `type` is cast to before it is written (the
    // service stores a few types its own way and the rest as text).
    [[nodiscard]] virtual DuckLogicalType writableType(duckdb_logical_type type) const = 0;
    // Starts writing a new table of these columns, whose types are writable
    // types; the service picks its own type for each. Fails when the table
    // exists.
    virtual std::unique_ptr<RemoteTableWriter> createTable(const RemoteTableName& name,
        const std::vector<RemoteColumn>& columns) = 0;
};

} // namespace cvorn
