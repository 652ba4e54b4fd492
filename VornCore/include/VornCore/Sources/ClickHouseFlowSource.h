#pragma once
// One table of a ClickHouse server, named by host, port, TLS use,
// database and table.
//
// A value type holding names only (RemoteTableFlowSource.h).

#include "VornCore/Sources/RemoteTableFlowSource.h"

#include <cstdint>
#include <string>

namespace vorn {

class ClickHouseFlowSource final : public FlowSourceKind<ClickHouseFlowSource, RemoteTableFlowSource> {
public:
    ClickHouseFlowSource(
        const Uuid& id, std::string host, int64_t port, bool useSsl, std::string database, std::string table);

    [[nodiscard]] const std::string& host() const noexcept { return m_host; }
    void setHost(std::string host) { m_host = std::move(host); }
    [[nodiscard]] int64_t port() const noexcept { return m_port; }
    void setPort(int64_t port) noexcept { m_port = port; }
    [[nodiscard]] bool useSsl() const noexcept { return m_useSsl; }
    void setUseSsl(bool useSsl) noexcept { m_useSsl = useSsl; }
    [[nodiscard]] const std::string& database() const noexcept { return m_database; }
    void setDatabase(std::string database) { m_database = std::move(database); }

    [[nodiscard]] FlowSourceType flowSourceType() const override { return FlowSourceType::clickhouse; }
    [[nodiscard]] FlowSourceLocation flowSourceLocation() const override { return FlowSourceLocation::clickhouse; }

    // {"id", "host", "port", "useSsl", "database", "table"}; reading requires every key.
    [[nodiscard]] Json toJson() const override;
    static ClickHouseFlowSource fromJson(const Json& value);

    // Every field compared, the id included.
    friend bool operator==(const ClickHouseFlowSource& a, const ClickHouseFlowSource& b);

private:
    [[nodiscard]] std::vector<std::string_view> locationPath() const override;

    std::string m_host;
    int64_t m_port = 0;
    bool m_useSsl = false;
    std::string m_database;
};

} // namespace vorn
