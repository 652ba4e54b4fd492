#include "PostgresCatalog.h"

#include "Preview/EngineCalls.h"

namespace cvorn {

namespace postgrescatalog {

std::vector<CPostgresTableResult> listTables(const PostgresServer& server, size_t maximum,
    const Cancellation& cancellation)
{
    PgConnection connection(server, cancellation);
    // Partitions are left out: their parent table reads them all.
    const PgResult result = connection.exec(
        "SELECT pg_catalog.current_database(), n.nspname, c.relname,"
        " CASE c.relkind WHEN 'v' THEN 'VIEW' WHEN 'm' THEN 'MATERIALIZED VIEW' WHEN 'f' THEN 'FOREIGN TABLE'"
        " ELSE 'BASE TABLE' END"
        " FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
        " WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') AND NOT c.relispartition"
        " AND n.nspname <> 'information_schema' AND n.nspname NOT LIKE 'pg\\_%'"
        " AND pg_catalog.has_schema_privilege(n.oid, 'USAGE') AND pg_catalog.has_table_privilege(c.oid, 'SELECT')"
        " ORDER BY n.nspname, c.relname LIMIT $1",
        {std::to_string(maximum)});
    std::vector<CPostgresTableResult> tables;
    tables.reserve(size_t(result.rows()));
    for (int row = 0; row < result.rows(); ++row)
        tables.push_back({server.host, server.port, result.text(row, 0), result.text(row, 1), result.text(row, 2),
            result.text(row, 3)});
    return tables;
}

std::vector<std::string> listDatabases(const PostgresServer& server, size_t maximum, const Cancellation& cancellation)
{
    PgConnection connection(server, cancellation);
    const PgResult result = connection.exec("SELECT datname FROM pg_catalog.pg_database"
                                            " WHERE datallowconn AND NOT datistemplate ORDER BY datname LIMIT $1",
        {std::to_string(maximum)});
    std::vector<std::string> names;
    names.reserve(size_t(result.rows()));
    for (int row = 0; row < result.rows(); ++row)
        names.push_back(result.text(row, 0));
    return names;
}

} // namespace postgrescatalog

using namespace postgrescatalog;

namespace {

PostgresServer serverOf(const std::string& host, uint16_t port, const std::string& user, const std::string& password,
    PostgresSslMode sslMode, const std::string& database)
{
    return PostgresServer{host, port, sslMode, database, user, password};
}

} // namespace

COutcome<bool> PostgresConnection::TestServerAccess(const std::string& host, uint16_t port, const std::string& user,
    const std::string& password, PostgresSslMode sslMode, const std::string& database)
{
    return guarded<bool>([&] {
        PgConnection connection(serverOf(host, port, user, password, sslMode, database), Cancellation());
        (void)connection.exec("SELECT 1");
        return true;
    });
}

COutcome<std::vector<CPostgresTableResult>> PostgresConnection::ListPostgresTables(const std::string& host,
    uint16_t port, const std::string& user, const std::string& password, PostgresSslMode sslMode,
    const std::string& database)
{
    return guarded<std::vector<CPostgresTableResult>>([&] {
        return listTables(serverOf(host, port, user, password, sslMode, database), maximumListedEntries, Cancellation());
    });
}

COutcome<std::vector<std::string>> PostgresConnection::ListPostgresDatabases(const std::string& host, uint16_t port,
    const std::string& user, const std::string& password, PostgresSslMode sslMode,
    const std::string& bootstrapDatabase)
{
    return guarded<std::vector<std::string>>([&] {
        return listDatabases(
            serverOf(host, port, user, password, sslMode, bootstrapDatabase), maximumListedEntries, Cancellation());
    });
}

} // namespace cvorn
