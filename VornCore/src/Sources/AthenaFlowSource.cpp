/*
 * Describes a table in Athena by account, region, catalog and database, with the id and table name
 * handed to the FlowSourceKind base. toJson and fromJson must agree on the key names, and the
 * stored object has no type tag of its own, so the reader has to know the kind beforehand.
 */
#include "VornCore/Sources/AthenaFlowSource.h"

#include "VornCore/Foundation/Json.h"

namespace vorn {

AthenaFlowSource::AthenaFlowSource(
    const Uuid& id, int64_t accountId, std::string region, std::string catalog, std::string database, std::string table)
    : FlowSourceKind(id, std::move(table))
    , m_accountId(accountId)
    , m_region(std::move(region))
    , m_catalog(std::move(catalog))
    , m_database(std::move(database))
{
}

// Draws a fresh random id, so two sources built from the same fields do not compare equal.
AthenaFlowSource::AthenaFlowSource(
    int64_t accountId, std::string region, std::string catalog, std::string database, std::string table)
    : AthenaFlowSource(
        Uuid::random(), accountId, std::move(region), std::move(catalog), std::move(database), std::move(table))
{
}

// The catalog and database views point into this object's strings and must not outlive it; account
// and region are not part of the path.
std::vector<std::string_view> AthenaFlowSource::locationPath() const
{
    return { "Athena", m_catalog, m_database, table() };
}

Json AthenaFlowSource::toJson() const
{
    Json out = Json::object();
    out["id"] = vorn::toJson(id());
    out["accountId"] = m_accountId;
    out["region"] = m_region;
    out["catalog"] = m_catalog;
    out["database"] = m_database;
    out["table"] = table();
    return out;
}

AthenaFlowSource AthenaFlowSource::fromJson(const Json& value)
{
    json::requireObject(value, "AthenaFlowSource");
    return AthenaFlowSource(uuidFromJson(json::member(value, "id"), "\"id\""), json::int64(value, "accountId"),
        json::string(value, "region"), json::string(value, "catalog"), json::string(value, "database"),
        json::string(value, "table"));
}

bool operator==(const AthenaFlowSource& a, const AthenaFlowSource& b)
{
    return a.sameIdAndTable(b) && a.m_accountId == b.m_accountId && a.m_region == b.m_region && a.m_catalog == b.m_catalog
        && a.m_database == b.m_database;
}

} // namespace vorn
