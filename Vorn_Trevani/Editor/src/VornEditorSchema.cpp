/*
 * Builds the snapshot in two stages: a frame is first taken apart into plain values and an
 * optional dictionary, then snapshot() boils the dictionary down to the descriptions worth showing
 * and hands everything to the memberwise constructor. The JSON pair writes the result and reads it
 * back through that same constructor, without consulting a frame or dictionary again.
 */
#include "VornTrevani/Editor/VornEditorSchema.h"

#include "VornCore/Foundation/Json.h"
#include "VornCore/Frame/FlowDataFrame.h"
#include "VornTrevani/Dictionary/FrameDictionaries.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/FrameState.h"

#include <utility>

namespace vorn {

VornEditorSchema::VornEditorSchema(Uuid id, std::string name, std::optional<Schema> schema, std::optional<FrameShape> shape,
    std::map<std::string, std::string> columnDescriptions, std::optional<std::string> frameDescription)
    : id(id)
    , name(std::move(name))
    , schema(std::move(schema))
    , shape(std::move(shape))
    , columnDescriptions(std::move(columnDescriptions))
    , frameDescription(std::move(frameDescription))
{
}

VornEditorSchema::VornEditorSchema(const DataFrame& frame)
    : VornEditorSchema([&] {
        // The dictionary needs a named local because snapshot() takes a pointer to it; the lambda
        // gives the delegating initializer room for one and keeps it alive until the call returns.
        const std::optional<FrameDictionary> dictionary = readFrameDictionary(frame);
        // The state holds its schema behind a pointer, so the schema is copied by value here; a
        // null pointer becomes an absent schema.
        return snapshot(frame.id(), frame.flowDataFrame()->name(),
            frame.state()->schema ? std::optional<Schema>(*frame.state()->schema) : std::nullopt, frame.state()->shape,
            dictionary ? &*dictionary : nullptr);
    }())
{
}

VornEditorSchema VornEditorSchema::snapshot(const Uuid& id, std::string name, std::optional<Schema> schema,
    std::optional<FrameShape> shape, const FrameDictionary* dictionary)
{
    std::map<std::string, std::string> columnDescriptions;
    std::optional<std::string> frameDescription;
    if (dictionary) {
        ColumnEntries entries;
        dictionary->collectColumnEntries(entries);
        for (auto& [column, entry] : entries) {
            // Overriding is already settled when this test runs, so a winning entry with an empty
            // description drops its column instead of bringing back an inherited text.
            if (entry.description && !entry.description->empty())
                columnDescriptions.emplace(column, std::move(*entry.description));
        }
        if (const DescriptionEntry* frameEntry = dictionary->frameEntry(); frameEntry && frameEntry->description
            && !frameEntry->description->empty())
            frameDescription = frameEntry->description;
    }
    return VornEditorSchema(id, std::move(name), std::move(schema), std::move(shape), std::move(columnDescriptions),
        std::move(frameDescription));
}

Json VornEditorSchema::toJson() const
{
    // Keys are written in the order readers of the JSON see them, and the tests compare that
    // order.
    Json out = Json::object();
    out["id"] = id.toString();
    out["name"] = name;
    if (schema)
        out["schema"] = schema->toJson();
    if (shape)
        out["shape"] = shape->toJson();
    // Written even when empty, as {}, because fromJson requires the key.
    Json descriptions = Json::object();
    for (const auto& [column, description] : columnDescriptions)
        descriptions[column] = description;
    out["columnDescriptions"] = std::move(descriptions);
    if (frameDescription)
        out["frameDescription"] = *frameDescription;
    return out;
}

VornEditorSchema VornEditorSchema::fromJson(const Json& value)
{
    const std::string idText = json::string(value, "id");
    const auto id = Uuid::fromString(idText);
    if (!id)
        throw DecodingError(DecodingError::Kind::dataCorrupted, "\"" + idText + "\" is not a UUID.");
    std::string name = json::string(value, "name");
    std::map<std::string, std::string> columnDescriptions;
    const Json& descriptions = json::object(value, "columnDescriptions");
    // Descriptions are taken as stored; the filter for empty ones belongs to snapshot().
    for (auto it = descriptions.begin(); it != descriptions.end(); ++it)
        columnDescriptions.emplace(it.key(), json::asString(it.value(), it.key()));
    std::optional<Schema> schema;
    // A null pointer means the member is absent and leaves the optional empty; a schema that is
    // there must decode.
    if (const Json* stored = json::optionalMember(value, "schema"))
        schema = Schema::fromJson(*stored);
    std::optional<FrameShape> shape;
    if (const Json* stored = json::optionalMember(value, "shape"))
        shape = FrameShape::fromJson(*stored);
    return VornEditorSchema(*id, std::move(name), std::move(schema), std::move(shape), std::move(columnDescriptions),
        json::optionalString(value, "frameDescription"));
}

} // namespace vorn
