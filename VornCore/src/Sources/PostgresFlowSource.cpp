/*
 * Describes a Postgres table together with the server settings needed to tell one connection from
 * another. Those settings are saved and compared but stay out of the displayed path. Reading
 * requires each key that writing produces, the id included.
 */
#include "VornCore/Sources/PostgresFlowSource.h"

#include "VornCore/Foundation/Json.h"

namespace vorn {

PostgresFlowSource::PostgresFlowSource(const Uuid& id, std::string host, int64_t port, std::string sslMode,
    std::string database, std::string schema, std::string table)
    : FlowSourceKind(id, std::move(table))
    , m_host(std::move(host))
    , m_port(port)
    , m_sslMode(std::move(sslMode))
    , m_database(std::move(database))
    , m_schema(std::move(schema))
{
}

// Host, port and SSL mode are left out, so tables of the same name on two servers show the same
// path. The views borrow from this object and must not outlive it.
std::vector<std::string_view> PostgresFlowSource::locationPath() const
{
    return { "Postgres", m_database, m_schema, table() };
}

Json PostgresFlowSource::toJson() const
{
    Json out = Json::object();
    out["id"] = vorn::toJson(id());
    out["host"] = m_host;
    out["port"] = m_port;
    out["sslMode"] = m_sslMode;
    out["database"] = m_database;
    out["schema"] = m_schema;
    out["table"] = table();
    return out;
}

PostgresFlowSource PostgresFlowSource::fromJson(const Json& value)
{
    json::requireObject(value, "PostgresFlowSource");
    // The port is taken as any 64-bit integer, with no range check here.
    return PostgresFlowSource(uuidFromJson(json::member(value, "id"), "\"id\""), json::string(value, "host"),
        json::int64(value, "port"), json::string(value, "sslMode"), json::string(value, "database"),
        json::string(value, "schema"), json::string(value, "table"));
}

bool operator==(const PostgresFlowSource& a, const PostgresFlowSource& b)
{
    return a.sameIdAndTable(b) && a.m_host == b.m_host && a.m_port == b.m_port && a.m_sslMode == b.m_sslMode
        && a.m_database == b.m_database && a.m_schema == b.m_schema;
}

} // namespace vorn
