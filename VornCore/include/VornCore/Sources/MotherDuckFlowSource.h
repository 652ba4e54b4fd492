#pragma once
// One table of MotherDuck, named by database, schema and table (the
// account is the single MotherDuck token of the request).
//
// A value type holding names only (RemoteTableFlowSource.h).

#include "VornCore/Sources/RemoteTableFlowSource.h"

#include <string>

namespace vorn {

class MotherDuckFlowSource final : public FlowSourceKind<MotherDuckFlowSource, RemoteTableFlowSource> {
public:
    MotherDuckFlowSource(const Uuid& id, std::string database, std::string schema, std::string table);

    [[nodiscard]] const std::string& database() const noexcept { return m_database; }
    void setDatabase(std::string database) { m_database = std::move(database); }
    [[nodiscard]] const std::string& schema() const noexcept { return m_schema; }
    void setSchema(std::string schema) { m_schema = std::move(schema); }

    [[nodiscard]] FlowSourceType flowSourceType() const override { return FlowSourceType::motherduck; }
    [[nodiscard]] FlowSourceLocation flowSourceLocation() const override { return FlowSourceLocation::motherduck; }
    // Spaced unlike the other services (two spaces before the first
    // separator, none before the others), with the schema the description
    // leaves out.
    [[nodiscard]] RichText formattedUserFriendlyLocation() const override;

    // {"id", "database", "schema", "table"}; reading requires every key.
    [[nodiscard]] Json toJson() const override;
    static MotherDuckFlowSource fromJson(const Json& value);

    // Every field compared, the id included.
    friend bool operator==(const MotherDuckFlowSource& a, const MotherDuckFlowSource& b);

private:
    [[nodiscard]] std::vector<std::string_view> locationPath() const override;

    std::string m_database;
    std::string m_schema;
};

} // namespace vorn
