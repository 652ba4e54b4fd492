#pragma once
// One table of Google BigQuery, named by project, dataset and table.
//
// A value type holding names only: no credentials, no query, no rows. The
// request's credentials are matched to it by its key fields.

#include "VornCore/Sources/FlowSource.h"

#include <string>

namespace vorn {

class BigQueryFlowSource final : public FlowSourceKind<BigQueryFlowSource> {
public:
    BigQueryFlowSource(const Uuid& id, std::string projectId, std::string dataset, std::string table);
    // A new source with a fresh id.
    BigQueryFlowSource(std::string projectId, std::string dataset, std::string table);

    [[nodiscard]] Uuid id() const override { return m_id; }
    void setId(const Uuid& id) noexcept { m_id = id; }
    // The Google Cloud project
    [[nodiscard]] const std::string& projectId() const noexcept { return m_projectId; }
    void setProjectId(std::string projectId) { m_projectId = std::move(projectId); }
    [[nodiscard]] const std::string& dataset() const noexcept { return m_dataset; }
    void setDataset(std::string dataset) { m_dataset = std::move(dataset); }
    [[nodiscard]] const std::string& table() const noexcept { return m_table; }
    void setTable(std::string table) { m_table = std::move(table); }

    [[nodiscard]] FlowSourceType flowSourceType() const override { return FlowSourceType::bigQuery; }
    [[nodiscard]] FlowSourceLocation flowSourceLocation() const override { return FlowSourceLocation::bigQuery; }
    // The table's name.
    [[nodiscard]] std::string title() const override { return m_table; }
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] RichText formattedUserFriendlyLocation() const override;

    // {"id", "projectId", "dataset", "table"}; reading requires every key.
    [[nodiscard]] Json toJson() const override;
    static BigQueryFlowSource fromJson(const Json& value);

    // Every field compared, the id included.
    friend bool operator==(const BigQueryFlowSource& a, const BigQueryFlowSource& b);

private:
    Uuid m_id;
    std::string m_projectId;
    std::string m_dataset;
    std::string m_table;
};

} // namespace vorn
