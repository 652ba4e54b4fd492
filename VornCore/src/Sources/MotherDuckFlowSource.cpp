/*
 * Describes a MotherDuck table by database, schema and table name, the last kept with the id in
 * the base class. It builds its own rich location instead of using the shared breadcrumb, because
 * its spacing differs. JSON reading requires each key that writing produces, so the two must
 * change together.
 */
#include "VornCore/Sources/MotherDuckFlowSource.h"

#include "VornCore/Foundation/Json.h"
#include "LocationText.h"

namespace vorn {

MotherDuckFlowSource::MotherDuckFlowSource(const Uuid& id, std::string database, std::string schema, std::string table)
    : FlowSourceKind(id, std::move(table))
    , m_database(std::move(database))
    , m_schema(std::move(schema))
{
}

// Spaced unlike the other services: two spaces before the first separator,
// none before the others.
RichText MotherDuckFlowSource::formattedUserFriendlyLocation() const
{
    RichText text;
    // For database "db", schema "main" and table "t" the runs are "MotherDuck  ", symbol, " db",
    // symbol, " main", symbol, " t". The symbols keep the plain runs from merging.
    detail::appendPlain(text, "MotherDuck  ");
    detail::appendChevron(text);
    detail::appendPlain(text, " " + m_database);
    detail::appendChevron(text);
    detail::appendPlain(text, " " + m_schema);
    detail::appendChevron(text);
    detail::appendPlain(text, " " + table());
    return text;
}

std::vector<std::string_view> MotherDuckFlowSource::locationPath() const
{
    // The views borrow the source's strings, so the list must not outlive the source.
    return { "MotherDuck", m_database, table() };
}

Json MotherDuckFlowSource::toJson() const
{
    Json out = Json::object();
    out["id"] = vorn::toJson(id());
    out["database"] = m_database;
    out["schema"] = m_schema;
    out["table"] = table();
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
    return a.sameIdAndTable(b) && a.m_database == b.m_database && a.m_schema == b.m_schema;
}

} // namespace vorn
