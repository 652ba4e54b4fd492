#pragma once
// What a ClickHouse server holds, and whether its credentials work: the
// connection test and table listing that the account settings and the
// ClickHouse account monitor call.
//
// Each function runs on the caller's thread and blocks until the server
// answers (HTTPS when `useSsl`, the certificate always verified); it keeps
// nothing between calls. No error text holds the password.

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

struct ClickHouseTableProperties {
    std::string type;
    uint64_t nRows = 0;
    uint64_t dataLength = 0;
    uint64_t indexLength = 0;
    std::string collation;
    std::string comment;
    std::string engine;
};

struct ClickHouseTableResult {
    std::string host;
    uint16_t port = 0;
    std::string catalog;
    std::string schema;
    std::string table;
    ClickHouseTableProperties properties;

    // host, port, catalog, schema and table joined by "-" (not escaped).
    [[nodiscard]] std::string id() const;
};

// True when the server answers with these credentials; false for any failure.
[[nodiscard]] bool validateClickHouseConnection(const std::string& host, uint16_t port, const std::string& user,
    const std::string& password, bool useSsl);

// The tables and views outside the system databases, by database and name.
// Throws VornError.
[[nodiscard]] std::vector<ClickHouseTableResult> listClickHouseTables(const std::string& host, uint16_t port,
    const std::string& user, const std::string& password, bool useSsl);

} // namespace vorn
