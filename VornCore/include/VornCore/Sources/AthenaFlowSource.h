#pragma once
// One table of Amazon Athena, named by account, region, catalog,
// database and table.
//
// A value type holding names only (RemoteTableFlowSource.h).

#include "VornCore/Sources/RemoteTableFlowSource.h"

#include <cstdint>
#include <string>

namespace vorn {

class AthenaFlowSource final : public FlowSourceKind<AthenaFlowSource, RemoteTableFlowSource> {
public:
    AthenaFlowSource(const Uuid& id, int64_t accountId, std::string region, std::string catalog, std::string database,
        std::string table);
    // A new source with a fresh id.
    AthenaFlowSource(
        int64_t accountId, std::string region, std::string catalog, std::string database, std::string table);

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

    [[nodiscard]] FlowSourceType flowSourceType() const override { return FlowSourceType::athena; }
    [[nodiscard]] FlowSourceLocation flowSourceLocation() const override { return FlowSourceLocation::athena; }

    // {"id", "accountId", "region", "catalog", "database", "table"}; reading requires every key.
    [[nodiscard]] Json toJson() const override;
    static AthenaFlowSource fromJson(const Json& value);

    // Every field compared, the id included.
    friend bool operator==(const AthenaFlowSource& a, const AthenaFlowSource& b);

private:
    [[nodiscard]] std::vector<std::string_view> locationPath() const override;

    int64_t m_accountId = 0;
    std::string m_region;
    std::string m_catalog;
    std::string m_database;
};

} // namespace vorn
