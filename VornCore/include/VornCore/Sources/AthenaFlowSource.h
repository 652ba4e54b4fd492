#pragma once
// One table of Amazon Athena, named by account, region, catalog,
// database and table.
//
// A value type holding names only: no credentials, no query, no rows. The
// request's credentials are matched to it by its key fields.

#include "VornCore/Sources/FlowSource.h"

#include <cstdint>
#include <string>

namespace vorn {

class AthenaFlowSource final : public FlowSourceKind<AthenaFlowSource> {
public:
    AthenaFlowSource(const Uuid& id, int64_t accountId, std::string region, std::string catalog, std::string database,
        std::string table);
    // A new source with a fresh id.
    AthenaFlowSource(
        int64_t accountId, std::string region, std::string catalog, std::string database, std::string table);

    [[nodiscard]] Uuid id() const override { return m_id; }
    void setId(const Uuid& id) noexcept { m_id = id; }
    // The AWS account id
    [[nodiscard]] int64_t accountId() const noexcept { return m_accountId; }
    void setAccountId(int64_t accountId) noexcept { m_accountId = accountId; }
    // The AWS region
    [[nodiscard]] const std::string& region() const noexcept { return m_region; }
    void setRegion(std::string region) { m_region = std::move(region); }
    // The Athena data catalog
    [[nodiscard]] const std::string& catalog() const noexcept { return m_catalog; }
    void setCatalog(std::string catalog) { m_catalog = std::move(catalog); }
    [[nodiscard]] const std::string& database() const noexcept { return m_database; }
    void setDatabase(std::string database) { m_database = std::move(database); }
    [[nodiscard]] const std::string& table() const noexcept { return m_table; }
    void setTable(std::string table) { m_table = std::move(table); }

    [[nodiscard]] FlowSourceType flowSourceType() const override { return FlowSourceType::athena; }
    [[nodiscard]] FlowSourceLocation flowSourceLocation() const override { return FlowSourceLocation::athena; }
    // The table's name.
    [[nodiscard]] std::string title() const override { return m_table; }
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] RichText formattedUserFriendlyLocation() const override;

    // {"id", "accountId", "region", "catalog", "database", "table"}; reading requires every key.
    [[nodiscard]] Json toJson() const override;
    static AthenaFlowSource fromJson(const Json& value);

    // Every field compared, the id included.
    friend bool operator==(const AthenaFlowSource& a, const AthenaFlowSource& b);

private:
    Uuid m_id;
    int64_t m_accountId = 0;
    std::string m_region;
    std::string m_catalog;
    std::string m_database;
    std::string m_table;
};

} // namespace vorn
