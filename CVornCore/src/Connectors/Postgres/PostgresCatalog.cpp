#include "PostgresCatalog.h"

#include "Preview/EngineCalls.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace cvorn {

namespace postgrescatalog {

namespace {

// The readable tables and views, partitions left out (their parent table
// reads them all). A table without an ACL has the default one: its owner
// holds every privilege and nobody else any, so membership of the owner's
// role answers without has_table_privilege's catalog look-up per table
// (which dominates a cold connection's listing of tens of thousands). The
// database's name is worked out once (a sub-select), not for every row.
constexpr const char* readableTables =
    "SELECT (SELECT pg_catalog.current_database()::text), n.nspname, c.relname, c.relkind"
    " FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
    " WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') AND NOT c.relispartition"
    " AND n.nspname <> 'information_schema' AND n.nspname NOT LIKE 'pg\\_%'"
    " AND pg_catalog.has_schema_privilege(n.oid, 'USAGE')"
    " AND CASE WHEN c.relacl IS NULL THEN pg_catalog.pg_has_role(c.relowner, 'USAGE')"
    " ELSE pg_catalog.has_table_privilege(c.oid, 'SELECT') END";

std::string tableTypeOf(const char* relkind)
{
    switch (relkind[0]) {
    case 'v':
        return "VIEW";
    case 'm':
        return "MATERIALIZED VIEW";
    case 'f':
        return "FOREIGN TABLE";
    default:
        return "BASE TABLE";
    }
}

} // namespace

std::vector<CPostgresTableResult> listTables(const PostgresServer& server, size_t maximum,
    const Cancellation& cancellation)
{
    PgConnection connection(server, cancellation);
    // The listing is ordered by schema and name ("name" compares bytewise).
    // The server's sort of tens of thousands of rows costs more than the
    // rest of its work, so a listing within the bound is sorted here; one
    // beyond it is asked again sorted, so the bound keeps the first tables.
    PgResult result = connection.exec(std::string(readableTables) + " LIMIT $1", {std::to_string(maximum + 1)});
    const bool sortedHere = size_t(result.rows()) <= maximum;
    if (!sortedHere)
        result = connection.exec(std::string(readableTables) + " ORDER BY n.nspname, c.relname LIMIT $1",
            {std::to_string(maximum)});
    PGresult* const rows = result.get();
    const auto cell = [rows](int row, int column) {
        return std::string_view(PQgetvalue(rows, row, column), size_t(PQgetlength(rows, row, column)));
    };
    // Sorted by each schema's rank among the few schemas, then by the name's
    // first bytes as one number, the whole names compared only after that.
    struct Listed {
        uint32_t schemaRank = 0;
        uint64_t tablePrefix = 0;
        std::string_view schema;
        std::string_view table;
        int row = 0;
    };
    const auto prefixOf = [](std::string_view text) {
        // Names hold no NUL: a shorter name padded with zeros sorts first, as it should.
        uint64_t prefix = 0;
        for (size_t i = 0; i < sizeof prefix; ++i)
            prefix = (prefix << 8) | (i < text.size() ? uint8_t(text[i]) : 0);
        return prefix;
    };
    std::vector<Listed> listed(size_t(result.rows()));
    std::unordered_map<std::string_view, uint32_t> ranks;
    for (int row = 0; row < result.rows(); ++row) {
        const std::string_view schema = cell(row, 1);
        const std::string_view table = cell(row, 2);
        listed[size_t(row)] = {ranks.try_emplace(schema, 0).first->second, prefixOf(table), schema, table, row};
    }
    if (sortedHere) {
        std::vector<std::string_view> schemas;
        schemas.reserve(ranks.size());
        for (const auto& [schema, rank] : ranks)
            schemas.push_back(schema);
        std::sort(schemas.begin(), schemas.end());
        for (uint32_t rank = 0; rank < schemas.size(); ++rank)
            ranks[schemas[rank]] = rank;
        for (Listed& each : listed)
            each.schemaRank = ranks[each.schema];
        std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
            if (a.schemaRank != b.schemaRank)
                return a.schemaRank < b.schemaRank;
            if (a.tablePrefix != b.tablePrefix)
                return a.tablePrefix < b.tablePrefix;
            return a.table < b.table;
        });
    }
    std::vector<CPostgresTableResult> tables;
    tables.reserve(listed.size());
    // Every row names the connection's database.
    const std::string catalog = listed.empty() ? std::string() : std::string(cell(0, 0));
    for (const Listed& each : listed)
        tables.push_back({server.host, server.port, catalog, std::string(each.schema), std::string(each.table),
            tableTypeOf(PQgetvalue(rows, each.row, 3))});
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
