#pragma once
// The source record of a Google BigQuery table.
// Its credentials travel with each request (CExternalCredentials).

#include "CVornCore/Records/CFlowSource.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace cvorn {

class CBigQueryFlowSource : public CFlowSourceRecord<CBigQueryFlowSource> {
public:
    static constexpr CFlowSourceType kind = CFlowSourceType::bigQuery;

    CBigQueryFlowSource(std::string id, std::string projectId, std::string dataset, std::string table)
        : m_id(std::move(id))
        , m_projectId(std::move(projectId))
        , m_dataset(std::move(dataset))
        , m_table(std::move(table))
    {
    }

    [[nodiscard]] const std::string& id() const noexcept { return m_id; }
    [[nodiscard]] const std::string& projectId() const noexcept { return m_projectId; }
    [[nodiscard]] const std::string& dataset() const noexcept { return m_dataset; }
    [[nodiscard]] const std::string& table() const noexcept { return m_table; }

    // Seed: the kind code; then S(projectId), S(dataset), S(table).
    [[nodiscard]] uint64_t hash() const override;
    // [bigQuery].
    [[nodiscard]] std::vector<CSourceLocation> sourceLocation() const override { return {CSourceLocation::bigQuery}; }
    // "bigquery_" and the hash in hexadecimal.
    [[nodiscard]] std::string InternalTableName() const override;

private:
    std::string m_id;
    std::string m_projectId;
    std::string m_dataset;
    std::string m_table;
};

} // namespace cvorn
