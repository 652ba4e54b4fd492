#pragma once
// One table of a PostgreSQL server, named by host, port, SSL mode,
// database, schema and table.
//
// A value type holding names only (RemoteTableFlowSource.h).

#include "VornCore/Sources/RemoteTableFlowSource.h"

#include <cstdint>
#include <string>

namespace vorn {

class PostgresFlowSource final : public FlowSourceKind<PostgresFlowSource, RemoteTableFlowSource> {
public:
    PostgresFlowSource(const Uuid& id, std::string host, int64_t port, std::string sslMode, std::string database,
        std::string schema, std::string table);

    [[nodiscard]] const std::string& host() const noexcept { return m_host; }
    void setHost(std::string host) { m_host = std::move(host); }
    [[nodiscard]] int64_t port() const noexcept { return m_port; }
    void setPort(int64_t port) noexcept { m_port = port; }
    // "disable", "allow", "prefer", "require", "verify-ca" or "verify-full"
    [[nodiscard]] const std::string& sslMode() const noexcept { return m_sslMode; }
    void setSslMode(std::string sslMode) { m_sslMode = std::move(sslMode); }
    [[nodiscard]] const std::string& database() const noexcept { return m_database; }
    void setDatabase(std::string database) { m_database = std::move(database); }
    [[nodiscard]] const std::string& schema() const noexcept { return m_schema; }
    void setSchema(std::string schema) { m_schema = std::move(schema); }

    [[nodiscard]] FlowSourceType flowSourceType() const override { return FlowSourceType::postgres; }
    [[nodiscard]] FlowSourceLocation flowSourceLocation() const override { return FlowSourceLocation::postgres; }

    // {"id", "host", "port", "sslMode", "database", "schema", "table"}; reading requires every key.
    [[nodiscard]] Json toJson() const override;
    static PostgresFlowSource fromJson(const Json& value);

    // Every field compared, the id included.
    friend bool operator==(const PostgresFlowSource& a, const PostgresFlowSource& b);

private:
    [[nodiscard]] std::vector<std::string_view> locationPath() const override;

    std::string m_host;
    int64_t m_port = 0;
    std::string m_sslMode;
    std::string m_database;
    std::string m_schema;
};

} // namespace vorn
