#pragma once
// The source record of a ClickHouse table.
// Its credentials travel with each request (CExternalCredentials).

#include "CVornCore/Records/CFlowSource.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace cvorn {

class CClickHouseFlowSource : public CFlowSourceRecord<CClickHouseFlowSource> {
public:
    static constexpr CFlowSourceType kind = CFlowSourceType::clickhouse;

    CClickHouseFlowSource(std::string id, std::string host, uint16_t port, bool useSsl, std::string database, std::string table)
        : m_id(std::move(id))
        , m_host(std::move(host))
        , m_port(port)
        , m_useSsl(useSsl)
        , m_database(std::move(database))
        , m_table(std::move(table))
    {
    }

    [[nodiscard]] const std::string& id() const noexcept { return m_id; }
    [[nodiscard]] const std::string& host() const noexcept { return m_host; }
    [[nodiscard]] uint16_t port() const noexcept { return m_port; }
    [[nodiscard]] bool useSsl() const noexcept { return m_useSsl; }
    [[nodiscard]] const std::string& database() const noexcept { return m_database; }
    [[nodiscard]] const std::string& table() const noexcept { return m_table; }

    // Seed: the kind code; then S(host), port, useSsl as 0/1, S(database), S(table).
    [[nodiscard]] uint64_t hash() const override;
    // [clickhouse].
    [[nodiscard]] std::vector<CSourceLocation> sourceLocation() const override { return {CSourceLocation::clickhouse}; }
    // "clickhouse_" and the hash in hexadecimal.
    [[nodiscard]] std::string InternalTableName() const override;

private:
    std::string m_id;
    std::string m_host;
    uint16_t m_port;
    bool m_useSsl;
    std::string m_database;
    std::string m_table;
};

} // namespace cvorn
