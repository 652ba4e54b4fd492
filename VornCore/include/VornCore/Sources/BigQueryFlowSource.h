#pragma once
// One table of Google BigQuery, named by project, dataset and table.
//
// A value type holding names only (RemoteTableFlowSource.h).

#include "VornCore/Sources/RemoteTableFlowSource.h"

#include <string>

namespace vorn {

class BigQueryFlowSource final : public FlowSourceKind<BigQueryFlowSource, RemoteTableFlowSource> {
public:
    BigQueryFlowSource(const Uuid& id, std::string projectId, std::string dataset, std::string table);
    // A new source with a fresh id.
    BigQueryFlowSource(std::string projectId, std::string dataset, std::string table);

    // The Google Cloud project
    [[nodiscard]] const std::string& projectId() const noexcept { return m_projectId; }
    void setProjectId(std::string projectId) { m_projectId = std::move(projectId); }
    [[nodiscard]] const std::string& dataset() const noexcept { return m_dataset; }
    void setDataset(std::string dataset) { m_dataset = std::move(dataset); }

    [[nodiscard]] FlowSourceType flowSourceType() const override { return FlowSourceType::bigQuery; }
    [[nodiscard]] FlowSourceLocation flowSourceLocation() const override { return FlowSourceLocation::bigQuery; }

    // {"id", "projectId", "dataset", "table"}; reading requires every key.
    [[nodiscard]] Json toJson() const override;
    static BigQueryFlowSource fromJson(const Json& value);

    // Every field compared, the id included.
    friend bool operator==(const BigQueryFlowSource& a, const BigQueryFlowSource& b);

private:
    [[nodiscard]] std::vector<std::string_view> locationPath() const override;

    std::string m_projectId;
    std::string m_dataset;
};

} // namespace vorn
