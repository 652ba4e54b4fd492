#pragma once
// One table of a ClickHouse server, named by host, port, TLS use,
// database and table.
//
// A value type holding names only: no credentials, no query, no rows. The
// request's credentials are matched to it by its key fields.

#include "VornCore/Sources/FlowSource.h"

#include <cstdint>
#include <string>

namespace vorn {

class ClickHouseFlowSource final : public FlowSourceKind<ClickHouseFlowSource> {
public:
    ClickHouseFlowSource(
        const Uuid& id, std::string host, int64_t port, bool useSsl, std::string database, std::string table);

    [[nodiscard]] Uuid id() const override { return m_id; }
    void setId(const Uuid& id) noexcept { m_id = id; }
    [[nodiscard]] const std::string& host() const noexcept { return m_host; }
    void setHost(std::string host) { m_host = std::move(host); }
    [[nodiscard]] int64_t port() const noexcept { return m_port; }
    void setPort(int64_t port) noexcept { m_port = port; }
    [[nodiscard]] bool useSsl() const noexcept { return m_useSsl; }
    void setUseSsl(bool useSsl) noexcept { m_useSsl = useSsl; }
    [[nodiscard]] const std::string& database() const noexcept { return m_database; }
    void setDatabase(std::string database) { m_database = std::move(database); }
    [[nodiscard]] const std::string& table() const noexcept { return m_table; }
    void setTable(std::string table) { m_table = std::move(table); }

    [[nodiscard]] FlowSourceType flowSourceType() const override { return FlowSourceType::clickhouse; }
    [[nodiscard]] FlowSourceLocation flowSourceLocation() const override { return FlowSourceLocation::clickhouse; }
    // The table's name.
    [[nodiscard]] std::string title() const override { return m_table; }
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] RichText formattedUserFriendlyLocation() const override;

    // {"id", "host", "port", "useSsl", "database", "table"}; reading requires every key.
    [[nodiscard]] Json toJson() const override;
    static ClickHouseFlowSource fromJson(const Json& value);

    // Every field compared, the id included.
    friend bool operator==(const ClickHouseFlowSource& a, const ClickHouseFlowSource& b);

private:
    Uuid m_id;
    std::string m_host;
    int64_t m_port = 0;
    bool m_useSsl = false;
    std::string m_database;
    std::string m_table;
};

} // namespace vorn
