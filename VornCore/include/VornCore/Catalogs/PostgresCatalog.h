#pragma once
// What a PostgreSQL server holds, and whether its credentials work: the
// connection test and the database and table listings that the account
// settings and the PostgreSQL account monitor call.
//
// Each function runs on the caller's thread and blocks until the server
// answers; it keeps nothing between calls. Failures throw the VornError of
// the engine's error record; no error text holds the password. The SSL mode
// is converted by toCPostgresSslMode: the empty text is "prefer", and a text
// that names no mode fails the call (error.connection.invalid_ssl_mode)
// instead of connecting with less protection than asked for.

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

struct PostgresTableResult {
    std::string host;
    uint16_t port = 0;
    std::string catalog;
    std::string schemaName;
    std::string table;
    std::string tableType;

    // host, port, catalog, schemaName and table joined by "-" (not escaped).
    [[nodiscard]] std::string id() const;
};

// Returns when the server accepts the credentials; throws VornError otherwise.
void validatePostgresConnection(const std::string& host, uint16_t port, const std::string& user,
    const std::string& password, const std::string& sslMode, const std::string& database);

// The tables and views of `database` the user may read, by schema and name.
[[nodiscard]] std::vector<PostgresTableResult> listPostgresTables(const std::string& host, uint16_t port,
    const std::string& user, const std::string& password, const std::string& sslMode, const std::string& database);

// The server's databases that accept connections, by name, read through a
// connection to `bootstrapDatabase`; each name can be listed with
// listPostgresTables.
[[nodiscard]] std::vector<std::string> listPostgresDatabases(const std::string& host, uint16_t port,
    const std::string& user, const std::string& password, const std::string& sslMode,
    const std::string& bootstrapDatabase);

} // namespace vorn
