#pragma once
// One table of Snowflake, named by account, database, schema and table.
//
// A value type holding names only (RemoteTableFlowSource.h).

#include "VornCore/Sources/RemoteTableFlowSource.h"

#include <string>

namespace vorn {

class SnowflakeFlowSource final : public FlowSourceKind<SnowflakeFlowSource, RemoteTableFlowSource> {
public:
    SnowflakeFlowSource(
        const Uuid& id, std::string account, std::string database, std::string schema, std::string table);

    // The Snowflake account identifier
    [[nodiscard]] const std::string& account() const noexcept { return m_account; }
    void setAccount(std::string account) { m_account = std::move(account); }
    [[nodiscard]] const std::string& database() const noexcept { return m_database; }
    void setDatabase(std::string database) { m_database = std::move(database); }
    [[nodiscard]] const std::string& schema() const noexcept { return m_schema; }
    void setSchema(std::string schema) { m_schema = std::move(schema); }

    [[nodiscard]] FlowSourceType flowSourceType() const override { return FlowSourceType::snowflake; }
    [[nodiscard]] FlowSourceLocation flowSourceLocation() const override { return FlowSourceLocation::snowflake; }

    // {"id", "account", "database", "schema", "table"}; reading requires every key.
    [[nodiscard]] Json toJson() const override;
    static SnowflakeFlowSource fromJson(const Json& value);

    // Every field compared, the id included.
    friend bool operator==(const SnowflakeFlowSource& a, const SnowflakeFlowSource& b);

private:
    [[nodiscard]] std::vector<std::string_view> locationPath() const override;

    std::string m_account;
    std::string m_database;
    std::string m_schema;
};

} // namespace vorn
