#include "VornCore/Sources/BigQueryFlowSource.h"

#include "VornCore/Foundation/Json.h"
#include "LocationText.h"

namespace vorn {

BigQueryFlowSource::BigQueryFlowSource(const Uuid& id, std::string projectId, std::string dataset, std::string table)
    : m_id(id)
    , m_projectId(std::move(projectId))
    , m_dataset(std::move(dataset))
    , m_table(std::move(table))
{
}

BigQueryFlowSource::BigQueryFlowSource(std::string projectId, std::string dataset, std::string table)
    : BigQueryFlowSource(Uuid::random(), std::move(projectId), std::move(dataset), std::move(table))
{
}

std::string BigQueryFlowSource::description() const
{
    return "BigQuery > " + m_projectId + " > " + m_dataset + " > " + m_table;
}

RichText BigQueryFlowSource::formattedUserFriendlyLocation() const
{
    return detail::breadcrumb({ "BigQuery", m_projectId, m_dataset, m_table });
}

Json BigQueryFlowSource::toJson() const
{
    Json out = Json::object();
    out["id"] = vorn::toJson(m_id);
    out["projectId"] = m_projectId;
    out["dataset"] = m_dataset;
    out["table"] = m_table;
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
    return a.m_id == b.m_id && a.m_projectId == b.m_projectId && a.m_dataset == b.m_dataset && a.m_table == b.m_table;
}

} // namespace vorn
