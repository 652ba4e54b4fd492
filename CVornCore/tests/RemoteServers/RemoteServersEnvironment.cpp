/*
 * Runs one PostgreSQL and one ClickHouse server for the test program. The first call to shared()
 * registers the environment, GoogleTest then calls SetUp() and TearDown(), and tests reach the
 * servers through the two accessors in between. A failed start is kept as text and reported by the
 * accessor.
 */
#include "RemoteServersEnvironment.h"

#include <cstdlib>
#include <stdexcept>

namespace vorntest {

RemoteServers& RemoteServers::shared()
{
    // GoogleTest owns and deletes a registered environment, so this pointer is not deleted here.
    // The static initializer runs once, which keeps the registration single.
    static RemoteServers* environment = [] {
        auto* made = new RemoteServers();
        ::testing::AddGlobalTestEnvironment(made);
        return made;
    }();
    return *environment;
}

void RemoteServers::SetUp()
{
    try {
        m_postgres = std::make_unique<PostgresTestServer>();
        ::setenv("PGSSLROOTCERT", m_postgres->certificate().c_str(), 1);
    } catch (const std::exception& error) {
        m_postgresError = error.what();
    }
    // Its own try block lets ClickHouse start even when PostgreSQL did not.
    try {
        m_clickhouse = std::make_unique<ClickHouseTestServer>();
        ::setenv("SSL_CERT_FILE", m_clickhouse->certificate().c_str(), 1);
    } catch (const std::exception& error) {
        m_clickhouseError = error.what();
    }
}

void RemoteServers::TearDown()
{
    m_postgres.reset();
    m_clickhouse.reset();
}

const PostgresTestServer& RemoteServers::postgres() const
{
    if (!m_postgres) {
        // The recorded failure stays even if the test catches the exception below.
        ADD_FAILURE() << "PostgreSQL could not start: " << m_postgresError;
        throw std::runtime_error("no PostgreSQL server");
    }
    return *m_postgres;
}

const ClickHouseTestServer& RemoteServers::clickhouse() const
{
    if (!m_clickhouse) {
        ADD_FAILURE() << "ClickHouse could not start: " << m_clickhouseError;
        throw std::runtime_error("no ClickHouse server");
    }
    return *m_clickhouse;
}

ScopedEnvironment::ScopedEnvironment(std::string name, const std::string& value)
    : m_name(std::move(name))
{
    // The old value is copied before setenv, which may invalidate the pointer from getenv. An
    // unset variable leaves m_previous empty, unlike one set to "".
    if (const char* previous = std::getenv(m_name.c_str()))
        m_previous = previous;
    ::setenv(m_name.c_str(), value.c_str(), 1);
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (m_previous)
        ::setenv(m_name.c_str(), m_previous->c_str(), 1);
    else
        ::unsetenv(m_name.c_str());
}

} // namespace vorntest
