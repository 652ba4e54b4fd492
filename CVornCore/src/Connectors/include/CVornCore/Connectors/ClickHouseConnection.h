#pragma once
// The engine's ClickHouse catalog: the connection test and the listing of a
// server's tables, for the account settings and monitors.
//
// Each call talks to the server's HTTP interface (HTTPS when `useSsl`, the
// certificate always verified) on the caller's thread and blocks until it
// answers. The password travels in a request header, never in the URL, and
// no error text holds it.

#include "CVornCore/Preview/COutcome.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cvorn {

struct CClickHouseTableProperties {
    // "BASE TABLE", or "VIEW" for views and materialized views.
    std::string type;
    uint64_t n_rows = 0;
    // Bytes on disk of the table's active parts, and of its primary key in memory.
    uint64_t data_length = 0;
    uint64_t index_length = 0;
    std::string collation;
    std::string comment;
    std::string engine;
};

struct CClickHouseTableResult {
    std::string host;
    uint16_t port = 0;
    // ClickHouse has no catalogs: always "default".
    std::string catalog;
    // The database.
    std::string schema;
    std::string table;
    CClickHouseTableProperties properties;
};

class ClickHouseConnection {
public:
    // Listings hold at most this many entries (the first ones in their order).
    static constexpr size_t maximumListedEntries = 100'000;

    // Whether the server answers a query with these credentials.
    static bool TestServerAccess(const std::string& host, uint16_t port, const std::string& user,
        const std::string& password, bool useSsl);
    // The tables and views outside the system databases, by database then name.
    static COutcome<std::vector<CClickHouseTableResult>> ListClickHouseTables(const std::string& host, uint16_t port,
        const std::string& user, const std::string& password, bool useSsl);
};

} // namespace cvorn
