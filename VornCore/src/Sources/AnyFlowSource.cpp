/*
 * Wraps a concrete flow source behind one value type and writes it to JSON as an envelope of id,
 * type and base. On decoding, the envelope's type picks the concrete class that reads base, and
 * the result goes through the same constructor as a source handed in directly. That constructor
 * reads id, type, title and description once from the source; location queries are passed on to
 * it.
 */
#include "VornCore/Sources/AnyFlowSource.h"

#include "VornCore/Foundation/Json.h"
#include <stdexcept>

namespace vorn {

namespace {

// Called from the initialiser list so that null is refused before the constructor body
// dereferences m_base.
std::shared_ptr<const FlowSource> requireSource(std::shared_ptr<const FlowSource> source)
{
    if (!source)
        throw std::invalid_argument("AnyFlowSource needs a source, not a null pointer.");
    return source;
}

template <class Kind>
std::shared_ptr<const FlowSource> decode(const Json& base)
{
    return std::make_shared<const Kind>(Kind::fromJson(base));
}

std::shared_ptr<const FlowSource> decodeSource(FlowSourceType type, const Json& base)
{
    switch (type) {
    case FlowSourceType::local:
        return decode<LocalFlowSource>(base);
    case FlowSourceType::athena:
        return decode<AthenaFlowSource>(base);
    case FlowSourceType::bigQuery:
        return decode<BigQueryFlowSource>(base);
    case FlowSourceType::clickhouse:
        return decode<ClickHouseFlowSource>(base);
    case FlowSourceType::motherduck:
        return decode<MotherDuckFlowSource>(base);
    case FlowSourceType::snowflake:
        return decode<SnowflakeFlowSource>(base);
    case FlowSourceType::postgres:
        return decode<PostgresFlowSource>(base);
    case FlowSourceType::union_:
        return decode<UnionFlowSource>(base);
    case FlowSourceType::join:
        return decode<JoinFlowSource>(base);
    case FlowSourceType::userProvidedQuery:
        return decode<UserProvidedQueryFlowSource>(base);
    }
    // Reached when type holds a number that matches no case; with no default label, compilers can
    // warn when a new enumerator is left out.
    throw DecodingError(DecodingError::Kind::dataCorrupted, "Unknown source type.");
}

} // namespace

AnyFlowSource::AnyFlowSource(std::shared_ptr<const FlowSource> source)
    : m_base(requireSource(std::move(source)))
{
    m_id = m_base->id();
    m_type = m_base->flowSourceType();
    m_title = m_base->title();
    m_description = m_base->description();
}

FlowSourceLocation AnyFlowSource::flowSourceLocation() const { return m_base->flowSourceLocation(); }

RichText AnyFlowSource::formattedUserFriendlyLocation() const { return m_base->formattedUserFriendlyLocation(); }

Json AnyFlowSource::toJson() const
{
    Json out = Json::object();
    out["id"] = vorn::toJson(m_id);
    out["type"] = vorn::toJson(m_type);
    out["base"] = m_base->toJson();
    return out;
}

AnyFlowSource AnyFlowSource::fromJson(const Json& value)
{
    json::requireObject(value, "source");
    const Uuid id = uuidFromJson(json::member(value, "id"), "\"id\"");
    const FlowSourceType type = flowSourceTypeFromJson(json::member(value, "type"));
    AnyFlowSource out(decodeSource(type, json::object(value, "base")));
    // The constructor took the id from base; the envelope's own id replaces it, while m_base keeps
    // the one it was decoded with.
    out.m_id = id;
    return out;
}

} // namespace vorn
