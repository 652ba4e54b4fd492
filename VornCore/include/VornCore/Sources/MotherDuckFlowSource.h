#pragma once
// One table of MotherDuck, named by database, schema and table (the
// account is the single MotherDuck token of the request).
//
// A value type holding names only: no credentials, no query, no rows. The
// request's credentials are matched to it by its key fields.

#include "VornCore/Sources/FlowSource.h"

#include <string>

namespace vorn {

class MotherDuckFlowSource final : public FlowSourceKind<MotherDuckFlowSource> {
public:
    MotherDuckFlowSource(const Uuid& id, std::string database, std::string schema, std::string table);

    [[nodiscard]] Uuid id() const override { return m_id; }
    void setId(const Uuid& id) noexcept { m_id = id; }
    [[nodiscard]] const std::string& database() const noexcept { return m_database; }
    void setDatabase(std::string database) { m_database = std::move(database); }
    [[nodiscard]] const std::string& schema() const noexcept { return m_schema; }
    void setSchema(std::string schema) { m_schema = std::move(schema); }
    [[nodiscard]] const std::string& table() const noexcept { return m_table; }
    void setTable(std::string table) { m_table = std::move(table); }

    [[nodiscard]] FlowSourceType flowSourceType() const override { return FlowSourceType::motherduck; }
    [[nodiscard]] FlowSourceLocation flowSourceLocation() const override { return FlowSourceLocation::motherduck; }
    // The table's name.
    [[nodiscard]] std::string title() const override { return m_table; }
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] RichText formattedUserFriendlyLocation() const override;

    // {"id", "database", "schema", "table"}; reading requires every key.
    [[nodiscard]] Json toJson() const override;
    static MotherDuckFlowSource fromJson(const Json& value);

    // Every field compared, the id included.
    friend bool operator==(const MotherDuckFlowSource& a, const MotherDuckFlowSource& b);

private:
    Uuid m_id;
    std::string m_database;
    std::string m_schema;
    std::string m_table;
};

} // namespace vorn
