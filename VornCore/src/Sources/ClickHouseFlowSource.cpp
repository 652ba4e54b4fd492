/*
 * Describes a ClickHouse table by server connection and database, converts it to and from JSON and
 * compares it; id and table name are left to the FlowSourceKind base.
 */
#include "VornCore/Sources/ClickHouseFlowSource.h"

#include "VornCore/Foundation/Json.h"

namespace vorn {

ClickHouseFlowSource::ClickHouseFlowSource(
    const Uuid& id, std::string host, int64_t port, bool useSsl, std::string database, std::string table)
    : FlowSourceKind(id, std::move(table))
    , m_host(std::move(host))
    , m_port(port)
    , m_useSsl(useSsl)
    , m_database(std::move(database))
{
}

// Host, port and SSL are left out, so tables of the same name on two servers share a path, though
// operator== tells them apart. The database view borrows m_database and must not outlive the
// source.
std::vector<std::string_view> ClickHouseFlowSource::locationPath() const
{
    return { "ClickHouse", m_database, table() };
}

Json ClickHouseFlowSource::toJson() const
{
    Json out = Json::object();
    out["id"] = vorn::toJson(id());
    out["host"] = m_host;
    out["port"] = m_port;
    out["useSsl"] = m_useSsl;
    out["database"] = m_database;
    out["table"] = table();
    return out;
}

ClickHouseFlowSource ClickHouseFlowSource::fromJson(const Json& value)
{
    json::requireObject(value, "ClickHouseFlowSource");
    return ClickHouseFlowSource(uuidFromJson(json::member(value, "id"), "\"id\""), json::string(value, "host"),
        json::int64(value, "port"), json::boolean(value, "useSsl"), json::string(value, "database"),
        json::string(value, "table"));
}

bool operator==(const ClickHouseFlowSource& a, const ClickHouseFlowSource& b)
{
    return a.sameIdAndTable(b) && a.m_host == b.m_host && a.m_port == b.m_port && a.m_useSsl == b.m_useSsl
        && a.m_database == b.m_database;
}

} // namespace vorn
