/*
 * Describes a BigQuery table by project and dataset, leaving id and table name to the
 * FlowSourceKind base, and converts it to and from JSON.
 */
#include "VornCore/Sources/BigQueryFlowSource.h"

#include "VornCore/Foundation/Json.h"

namespace vorn {

BigQueryFlowSource::BigQueryFlowSource(const Uuid& id, std::string projectId, std::string dataset, std::string table)
    : FlowSourceKind(id, std::move(table))
    , m_projectId(std::move(projectId))
    , m_dataset(std::move(dataset))
{
}

// Gives the source a new random id; fromJson uses the other constructor so that the stored id is
// kept.
BigQueryFlowSource::BigQueryFlowSource(std::string projectId, std::string dataset, std::string table)
    : BigQueryFlowSource(Uuid::random(), std::move(projectId), std::move(dataset), std::move(table))
{
}

// Runs from the widest part to the narrowest; the project and dataset views borrow member strings,
// so the source must outlive the result.
std::vector<std::string_view> BigQueryFlowSource::locationPath() const
{
    return { "BigQuery", m_projectId, m_dataset, table() };
}

Json BigQueryFlowSource::toJson() const
{
    Json out = Json::object();
    out["id"] = vorn::toJson(id());
    out["projectId"] = m_projectId;
    out["dataset"] = m_dataset;
    out["table"] = table();
    return out;
}

BigQueryFlowSource BigQueryFlowSource::fromJson(const Json& value)
{
    json::requireObject(value, "BigQueryFlowSource");
    return BigQueryFlowSource(uuidFromJson(json::member(value, "id"), "\"id\""), json::string(value, "projectId"),
        json::string(value, "dataset"), json::string(value, "table"));
}

bool operator==(const BigQueryFlowSource& a, const BigQueryFlowSource& b)
{
    return a.sameIdAndTable(b) && a.m_projectId == b.m_projectId && a.m_dataset == b.m_dataset;
}

} // namespace vorn
