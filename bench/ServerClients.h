#pragma once
// The servers' own clients against the benchmarks' servers (the connector
// tests' fixtures): the tools a user compares a remote listing or read with.
// Their answers go to /dev/null, as the application's side keeps none either.

#include "TestServers.h"

#include <cstdint>
#include <string>

namespace vornbench {

// Runs psql with `command` on `database` of the server at `port`; its rows go
// to /dev/null. The password reaches psql through its standard variable, in
// its environment only. Throws std::runtime_error when psql fails.
void runPsql(uint16_t port, const std::string& database, const std::string& command);

// clickhouse-client (Debian's package, beside the server) against the
// ClickHouse test server's native port, as the fixture's user. The user and
// the password reach the client in a configuration file of its own (mode
// 0600, in a private folder), never on its command line.
class ClickHouseClient {
public:
    static constexpr const char* program = "/usr/bin/clickhouse-client";
    // Whether the client is installed (scripts/install-deps installs it).
    [[nodiscard]] static bool installed();

    explicit ClickHouseClient(uint16_t tcpPort);

    // Runs `query`; its answer goes to /dev/null. With `input`, that file is
    // the client's standard input (the rows of an INSERT … FORMAT). Throws
    // std::runtime_error when the client fails.
    void run(const std::string& query, const std::string& input = {}) const;

private:
    vorntest::PrivateFolder m_folder{"vorn-ch-client"};
};

} // namespace vornbench
