/*
 * Describes a Snowflake table by account, database, schema and table name. The account is saved
 * and compared but not shown in the path. A new field has to be added to the constructor, both
 * JSON methods and the equality operator, or it would be lost on saving or ignored when comparing.
 */
#include "VornCore/Sources/SnowflakeFlowSource.h"

#include "VornCore/Foundation/Json.h"

namespace vorn {

SnowflakeFlowSource::SnowflakeFlowSource(
    const Uuid& id, std::string account, std::string database, std::string schema, std::string table)
    : FlowSourceKind(id, std::move(table))
    , m_account(std::move(account))
    , m_database(std::move(database))
    , m_schema(std::move(schema))
{
}

// The order runs from the service down to the table, as the display shows it. The views borrow
// this object's strings and are valid only while it lives unchanged.
std::vector<std::string_view> SnowflakeFlowSource::locationPath() const
{
    return { "Snowflake", m_database, m_schema, table() };
}

Json SnowflakeFlowSource::toJson() const
{
    Json out = Json::object();
    out["id"] = vorn::toJson(id());
    out["account"] = m_account;
    out["database"] = m_database;
    out["schema"] = m_schema;
    out["table"] = table();
    return out;
}

SnowflakeFlowSource SnowflakeFlowSource::fromJson(const Json& value)
{
    json::requireObject(value, "SnowflakeFlowSource");
    return SnowflakeFlowSource(uuidFromJson(json::member(value, "id"), "\"id\""), json::string(value, "account"),
        json::string(value, "database"), json::string(value, "schema"), json::string(value, "table"));
}

bool operator==(const SnowflakeFlowSource& a, const SnowflakeFlowSource& b)
{
    return a.sameIdAndTable(b) && a.m_account == b.m_account && a.m_database == b.m_database && a.m_schema == b.m_schema;
}

} // namespace vorn
