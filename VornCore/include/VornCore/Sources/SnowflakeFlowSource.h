#pragma once
// One table of Snowflake, named by account, database, schema and table.
//
// A value type holding names only: no credentials, no query, no rows. The
// request's credentials are matched to it by its key fields.

#include "VornCore/Sources/FlowSource.h"

#include <string>

namespace vorn {

class SnowflakeFlowSource final : public FlowSourceKind<SnowflakeFlowSource> {
public:
    SnowflakeFlowSource(
        const Uuid& id, std::string account, std::string database, std::string schema, std::string table);

    [[nodiscard]] Uuid id() const override { return m_id; }
    void setId(const Uuid& id) noexcept { m_id = id; }
    // The Snowflake account identifier
    [[nodiscard]] const std::string& account() const noexcept { return m_account; }
    void setAccount(std::string account) { m_account = std::move(account); }
    [[nodiscard]] const std::string& database() const noexcept { return m_database; }
    void setDatabase(std::string database) { m_database = std::move(database); }
    [[nodiscard]] const std::string& schema() const noexcept { return m_schema; }
    void setSchema(std::string schema) { m_schema = std::move(schema); }
    [[nodiscard]] const std::string& table() const noexcept { return m_table; }
    void setTable(std::string table) { m_table = std::move(table); }

    [[nodiscard]] FlowSourceType flowSourceType() const override { return FlowSourceType::snowflake; }
    [[nodiscard]] FlowSourceLocation flowSourceLocation() const override { return FlowSourceLocation::snowflake; }
    // The table's name.
    [[nodiscard]] std::string title() const override { return m_table; }
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] RichText formattedUserFriendlyLocation() const override;

    // {"id", "account", "database", "schema", "table"}; reading requires every key.
    [[nodiscard]] Json toJson() const override;
    static SnowflakeFlowSource fromJson(const Json& value);

    // Every field compared, the id included.
    friend bool operator==(const SnowflakeFlowSource& a, const SnowflakeFlowSource& b);

private:
    Uuid m_id;
    std::string m_account;
    std::string m_database;
    std::string m_schema;
    std::string m_table;
};

} // namespace vorn
