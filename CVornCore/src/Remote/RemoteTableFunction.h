#pragma once
// The DuckDB table function through which a frame query reads remote tables
// (vorn_remote_table('<internal table name>'), see Sql/RemoteTableSql.h).
//
// The function is registered once on each query database, with that
// database's RemoteTableRegistry. A request attaches its RemoteTableSet to
// its own connection (RemoteTableScope) before it compiles its query; the
// function finds the table under the connection that runs it, so a query can
// read only the remote tables of its own request — a user query that names
// the function reaches nothing else.
//
//   bind: the table's columns and DuckDB types (asked once per request), or
//         a grouping's; the plan the call names (plan := <number>), one the
//         table's service took while the query was compiled
//         (RemoteTableBinding::addPlan)
//   init: opens the remote scan of the projected columns (projection pushdown)
//         of the rows the plan keeps, with the row limit the request pushed
//         down; read by one thread in the server's order, or, when the call
//         says nothing depends on the order (any_order := true) and the
//         service splits the scan, in parts read by as many threads
//   scan: one batch of rows per call, straight into DuckDB's chunk; a
//         thread of a split scan takes the next part nobody took once its
//         own is read
//
// Failures are recorded in the table's binding (which the request reports)
// and handed to DuckDB as the query's error.

#include "RemoteTableBinding.h"

#include "CVornCore/Duck/DuckDB.h"

#include <duckdb.h>

#include <map>
#include <memory>
#include <mutex>

namespace cvorn {

// The tables each connection of one database may read. Thread-safe.
class RemoteTableRegistry {
public:
    void attach(idx_t connectionId, std::shared_ptr<const RemoteTableSet> tables);
    void detach(idx_t connectionId);
    [[nodiscard]] std::shared_ptr<const RemoteTableSet> tablesOf(idx_t connectionId) const;

private:
    mutable std::mutex m_mutex;
    std::map<idx_t, std::shared_ptr<const RemoteTableSet>> m_tables;
};

// Registers the function on the database of `connection`; the function keeps
// `registry` alive as long as the database. Throws EngineError.
void registerRemoteTableFunction(const DuckConnection& connection, std::shared_ptr<RemoteTableRegistry> registry);

// DuckDB's id of a connection, the key of the registry.
[[nodiscard]] idx_t connectionIdOf(duckdb_connection connection);

// Attaches a request's tables to its connection for the scope's lifetime.
class RemoteTableScope {
public:
    RemoteTableScope(std::shared_ptr<RemoteTableRegistry> registry, duckdb_connection connection,
        std::shared_ptr<const RemoteTableSet> tables);
    ~RemoteTableScope();
    RemoteTableScope(const RemoteTableScope&) = delete;
    RemoteTableScope& operator=(const RemoteTableScope&) = delete;

    [[nodiscard]] const RemoteTableSet& tables() const noexcept { return *m_tables; }

private:
    std::shared_ptr<RemoteTableRegistry> m_registry;
    idx_t m_connectionId;
    std::shared_ptr<const RemoteTableSet> m_tables;
};

} // namespace cvorn
