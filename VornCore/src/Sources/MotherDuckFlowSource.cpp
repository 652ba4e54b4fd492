#include "VornCore/Sources/MotherDuckFlowSource.h"

#include "VornCore/Foundation/Json.h"
#include "LocationText.h"

namespace vorn {

MotherDuckFlowSource::MotherDuckFlowSource(const Uuid& id, std::string database, std::string schema, std::string table)
    : m_id(id)
    , m_database(std::move(database))
    , m_schema(std::move(schema))
    , m_table(std::move(table))
{
}

std::string MotherDuckFlowSource::description() const { return "MotherDuck > " + m_database + " > " + m_table; }

// Spaced unlike the other services: two spaces before the first separator,
// none before the others.
RichText MotherDuckFlowSource::formattedUserFriendlyLocation() const
{
    RichText text;
    detail::appendPlain(text, "MotherDuck  ");
    detail::appendChevron(text);
    detail::appendPlain(text, " " + m_database);
    detail::appendChevron(text);
    detail::appendPlain(text, " " + m_schema);
    detail::appendChevron(text);
    detail::appendPlain(text, " " + m_table);
    return text;
}

Json MotherDuckFlowSource::toJson() const
{
    Json out = Json::object();
    out["id"] = vorn::toJson(m_id);
    out["database"] = m_database;
    out["schema"] = m_schema;
    out["table"] = m_table;
    return out;
}

MotherDuckFlowSource MotherDuckFlowSource::fromJson(const Json& value)
{
    json::requireObject(value, "MotherDuckFlowSource");
    return MotherDuckFlowSource(uuidFromJson(json::member(value, "id"), "\"id\""), json::string(value, "database"),
        json::string(value, "schema"), json::string(value, "table"));
}

bool operator==(const MotherDuckFlowSource& a, const MotherDuckFlowSource& b)
{
    return a.m_id == b.m_id && a.m_database == b.m_database && a.m_schema == b.m_schema && a.m_table == b.m_table;
}

} // namespace vorn
