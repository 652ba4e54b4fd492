#pragma once
// The servers of one test executable, started once before its first test and
// stopped after its last (a GoogleTest global environment). It also points
// the clients at the servers' self-signed certificates through the standard
// variables: PGSSLROOTCERT for libpq, SSL_CERT_FILE for the HTTP client.
//
// A server that cannot start fails every test that asks for it.

#include "TestServers.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace vorntest {

class RemoteServers : public ::testing::Environment {
public:
    // The environment registered by the executable's main().
    static RemoteServers& shared();

    void SetUp() override;
    void TearDown() override;

    // The running server; fails the calling test (and throws) when it could not start.
    [[nodiscard]] const PostgresTestServer& postgres() const;
    [[nodiscard]] const ClickHouseTestServer& clickhouse() const;

private:
    std::unique_ptr<PostgresTestServer> m_postgres;
    std::unique_ptr<ClickHouseTestServer> m_clickhouse;
    std::string m_postgresError;
    std::string m_clickhouseError;
};

// Sets an environment variable for the scope's lifetime, then restores it.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const std::string& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_previous;
};

} // namespace vorntest
