#pragma once
// The engine's PostgreSQL catalog: connection tests and the listings of a
// server's databases and tables, for the account settings and monitors.
//
// Each call connects with the given credentials (libpq; the SSL mode is
// passed through as it is), runs its statements and disconnects, on the
// caller's thread; it blocks until the server answers. The mode `unknown`
// fails the call with error.connection.invalid_ssl_mode. Failures come back
// as the outcome's error record; their texts never hold the password.

#include "CVornCore/Records/PostgresSslMode.h"
#include "CVornCore/Preview/COutcome.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cvorn {

struct CPostgresTableResult {
    std::string host;
    uint16_t port = 0;
    std::string catalog; // the database
    std::string schema_name;
    std::string table;
    // "BASE TABLE", "VIEW", "MATERIALIZED VIEW" or "FOREIGN TABLE".
    std::string table_type;
};

class PostgresConnection {
public:
    // Listings hold at most this many entries (the first ones in their order).
    static constexpr size_t maximumListedEntries = 100'000;

    // Connects and runs a trivial query. The value is always true.
    static COutcome<bool> TestServerAccess(const std::string& host, uint16_t port, const std::string& user,
        const std::string& password, PostgresSslMode sslMode, const std::string& database);
    // The tables and views of `database` that the user may read, outside the
    // system schemas, by schema then name.
    static COutcome<std::vector<CPostgresTableResult>> ListPostgresTables(const std::string& host, uint16_t port,
        const std::string& user, const std::string& password, PostgresSslMode sslMode, const std::string& database);
    // The databases that accept connections (no templates), by name, read
    // through a connection to `bootstrapDatabase`.
    static COutcome<std::vector<std::string>> ListPostgresDatabases(const std::string& host, uint16_t port,
        const std::string& user, const std::string& password, PostgresSslMode sslMode,
        const std::string& bootstrapDatabase);
};

} // namespace cvorn
