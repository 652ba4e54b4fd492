/*
 * Moves table schemas and frame sizes between the public value types, the engine's cvorn records
 * and JSON. Schema hands each column to SchemaItem for its JSON, while the engine conversions work
 * field by field here. Text coming from the engine's column names goes through detail::validUtf8
 * before it is stored, and column order is kept in each direction.
 */
#include "VornCore/Preview/Schema.h"
#include "VornCore/Foundation/Json.h"
#include "VornCore/Preview/FrameShape.h"

#include "CVornCore/Hashing/StableHash.h"

#include "Support/Utf8.h"

namespace vorn {

Json SchemaItem::toJson() const
{
    Json out = Json::object();
    out["name"] = name;
    out["type"] = type.toJson();
    return out;
}

// toJson writes no originalTypeName, so it is rebuilt from the decoded type; an engine spelling
// that differs from that text does not survive a round trip.
SchemaItem SchemaItem::fromJson(const Json& value)
{
    json::requireObject(value, "schema item");
    std::string name = json::string(value, "name");
    CastableType type = CastableType::fromJson(json::member(value, "type"));
    // Has to run before the return statement, where type is moved from.
    std::string original = type.stringTypeRepresentation();
    return SchemaItem(std::move(name), std::move(type), std::move(original));
}

// Leaves originalTypeName out although operator== compares it: equal items still hash alike, and
// items that differ only there collide.
uint64_t SchemaItem::hash() const noexcept
{
    uint64_t h = 0;
    cvorn::stablehash::combine(h, cvorn::stablehash::text(name));
    cvorn::stablehash::combine(h, type.hash());
    return h;
}

bool operator==(const SchemaItem& a, const SchemaItem& b)
{
    return a.name == b.name && a.type == b.type && a.originalTypeName == b.originalTypeName;
}

Schema::Schema(const cvorn::CSchema& cSchema)
{
    for (const cvorn::CSchemaItem& item : cSchema.items())
        columns.emplace_back(detail::validUtf8(item.column), CastableType(item.type), item.originalTypeName());
}

cvorn::CSchema Schema::toCSchema() const
{
    std::vector<cvorn::CSchemaItem> items;
    for (const SchemaItem& column : columns) {
        cvorn::CSchemaItem item;
        item.column = column.name;
        item.type = column.type.toCCastableType();
        // Both type fields come from column.type; originalTypeName is not consulted.
        item.original_type = column.type.toLogicalType();
        item.isPartitionKey = false;
        items.push_back(std::move(item));
    }
    return cvorn::CSchema(std::move(items));
}

Json Schema::toJson() const
{
    Json list = Json::array();
    for (const SchemaItem& column : columns)
        list.push_back(column.toJson());
    Json out = Json::object();
    out["columns"] = std::move(list);
    return out;
}

Schema Schema::fromJson(const Json& value)
{
    json::requireObject(value, "schema");
    Schema schema;
    for (const Json& item : json::array(value, "columns"))
        schema.columns.push_back(SchemaItem::fromJson(item));
    return schema;
}

std::unordered_map<std::string, cvorn::CSchema> toCSchemaMap(const std::map<std::string, Schema>& schemas)
{
    std::unordered_map<std::string, cvorn::CSchema> out;
    // Keys of a std::map are unique, so each emplace inserts; the sorted order is lost in the
    // result.
    for (const auto& [key, schema] : schemas)
        out.emplace(key, schema.toCSchema());
    return out;
}

Json FrameShape::toJson() const
{
    Json out = Json::object();
    out["nRows"] = nRows;
    out["nColumns"] = nColumns;
    return out;
}

FrameShape FrameShape::fromJson(const Json& value)
{
    json::requireObject(value, "frame shape");
    return FrameShape(json::uint64(value, "nRows"), json::uint64(value, "nColumns"));
}

} // namespace vorn
