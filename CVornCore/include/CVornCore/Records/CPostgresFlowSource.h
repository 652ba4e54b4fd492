/*
 * Describes one PostgreSQL table as a flow source and derives an internal name for it. The
 * constructor fills the fields and no member changes them afterwards; hash() folds the kind code
 * and the connection fields together, and InternalTableName() is built on that hash.
 */
#pragma once
// The source record of a PostgreSQL table.
// Its credentials travel with each request (CExternalCredentials).

#include "CVornCore/Records/CFlowSource.h"
#include "CVornCore/Records/PostgresSslMode.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace cvorn {

class CPostgresFlowSource : public CFlowSourceRecord<CPostgresFlowSource> {
public:
    static constexpr CFlowSourceType kind = CFlowSourceType::postgres;

    // Nothing is checked here: an empty name, port 0 or PostgresSslMode::unknown (-1) is stored as
    // given.
    CPostgresFlowSource(std::string id, std::string host, uint16_t port, PostgresSslMode sslMode, std::string database, std::string schema, std::string table)
        : m_id(std::move(id))
        , m_host(std::move(host))
        , m_port(port)
        , m_sslMode(sslMode)
        , m_database(std::move(database))
        , m_schema(std::move(schema))
        , m_table(std::move(table))
    {
    }

    // Left out of the hash, so two records that differ only in id share one hash and one internal
    // table name.
    [[nodiscard]] const std::string& id() const noexcept { return m_id; }
    [[nodiscard]] const std::string& host() const noexcept { return m_host; }
    [[nodiscard]] uint16_t port() const noexcept { return m_port; }
    [[nodiscard]] PostgresSslMode sslMode() const noexcept { return m_sslMode; }
    [[nodiscard]] const std::string& database() const noexcept { return m_database; }
    [[nodiscard]] const std::string& schema() const noexcept { return m_schema; }
    [[nodiscard]] const std::string& table() const noexcept { return m_table; }

    // Seed: the kind code; then S(host), port, sslMode's code, S(database), S(schema), S(table).
    [[nodiscard]] uint64_t hash() const override;
    // [postgres].
    [[nodiscard]] std::vector<CSourceLocation> sourceLocation() const override { return {CSourceLocation::postgres}; }
    // "postgres_" and the hash in hexadecimal.
    [[nodiscard]] std::string InternalTableName() const override;

private:
    std::string m_id;
    std::string m_host;
    uint16_t m_port;
    // Enters the hash by its code, so the same table with require (3) and with verifyFull (5)
    // feeds different input to the hash.
    PostgresSslMode m_sslMode;
    std::string m_database;
    std::string m_schema;
    std::string m_table;
};

} // namespace cvorn
