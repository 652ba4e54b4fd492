#pragma once
// The columns of a frame's result: name, column type and the engine's own
// type text. Plain values; safe on any thread.

#include "VornCore/Foundation/JsonFwd.h"
#include "VornCore/Types/CastableType.h"

#include "CVornCore/Preview/CSchema.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorn {

struct SchemaItem {
    SchemaItem(std::string name, CastableType type, std::string originalTypeName)
        : name(std::move(name))
        , type(std::move(type))
        , originalTypeName(std::move(originalTypeName))
    {
    }

    std::string name;
    CastableType type;
    // The engine's text of its DuckDB type ("INTEGER", "STRUCT(…)").
    std::string originalTypeName;

    // Columns are identified by name.
    [[nodiscard]] const std::string& id() const noexcept { return name; }
    // The engine's type has no counterpart among the column types.
    [[nodiscard]] bool isUnsupportedType() const noexcept { return type.id == CastableTypeId::Invalid; }

    // {"name", "type"}; originalTypeName is not written.
    [[nodiscard]] Json toJson() const;
    // Both members required; originalTypeName becomes the type's
    // stringTypeRepresentation().
    static SchemaItem fromJson(const Json& value);

    // Run-stable: the name, then the type; originalTypeName takes no part.
    [[nodiscard]] uint64_t hash() const noexcept;

    // Name, type and originalTypeName all equal.
    friend bool operator==(const SchemaItem& a, const SchemaItem& b);
};

struct Schema {
    std::vector<SchemaItem> columns;

    Schema() = default;
    explicit Schema(std::vector<SchemaItem> items)
        : columns(std::move(items))
    {
    }
    // A copy of the engine's schema: names decoded as UTF-8 (invalid
    // sequences replaced), types converted, the DuckDB type's text kept.
    explicit Schema(const cvorn::CSchema& cSchema);

    // One engine item per column, in order, with the logical type rebuilt
    // from `type` and isPartitionKey false.
    [[nodiscard]] cvorn::CSchema toCSchema() const;

    // {"columns": […]}.
    [[nodiscard]] Json toJson() const;
    static Schema fromJson(const Json& value);
};

// The schemas of frames by frame id, as the engine takes them.
[[nodiscard]] std::unordered_map<std::string, cvorn::CSchema> toCSchemaMap(const std::map<std::string, Schema>& schemas);

} // namespace vorn

template <>
struct std::hash<vorn::SchemaItem> {
    size_t operator()(const vorn::SchemaItem& item) const noexcept { return static_cast<size_t>(item.hash()); }
};
