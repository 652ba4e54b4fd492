#pragma once
// One frame as the code editors describe it: which frame, its name, its
// columns with their types, its shape, and the descriptions its data
// dictionary keeps for the frame and its columns. The editor hosts turn it
// into frame and column completions.
//
// A value snapshot, built on demand from a frame and never updated: whoever
// needs fresh data builds a new one. It travels only in memory (method
// arguments, the "updateVornEditorSchemas" notification). Built on the main
// thread, where frames live; once built it shares nothing with the frame.

#include <VornCore/Foundation/JsonFwd.h>
#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Preview/FrameShape.h>
#include <VornCore/Preview/Schema.h>

#include <QMetaType>

#include <map>
#include <vector>
#include <optional>
#include <string>

namespace vorn {

class DataFrame;
class FrameDictionary;

struct VornEditorSchema {
    Uuid id;
    std::string name; // the frame's name when the snapshot was taken
    std::optional<Schema> schema;
    std::optional<FrameShape> shape;
    // Column name to description: only columns with a description that is
    // present and not empty.
    std::map<std::string, std::string> columnDescriptions;
    // Absent when the dictionary has none or it is empty.
    std::optional<std::string> frameDescription;

    VornEditorSchema(Uuid id, std::string name, std::optional<Schema> schema, std::optional<FrameShape> shape,
        std::map<std::string, std::string> columnDescriptions, std::optional<std::string> frameDescription);

    // The snapshot of `frame`: its id, its flow frame's name, its schema and
    // shape, and the descriptions of its dictionary (the stored record it
    // keeps; one that does not read counts as no dictionary). Cannot fail.
    explicit VornEditorSchema(const DataFrame& frame);

    // The snapshot of a frame's values and its dictionary (null: none). Column
    // descriptions: the entries of the dictionary's whole chain, the
    // frame's own overriding inherited ones and within one dictionary the
    // later entry winning; a winning entry whose description is absent or
    // empty leaves its column without one. Frame description: the first frame
    // entry of the own dictionary, else of its parent chain; the search stops
    // there even when that entry's description is empty.
    static VornEditorSchema snapshot(const Uuid& id, std::string name, std::optional<Schema> schema,
        std::optional<FrameShape> shape, const FrameDictionary* dictionary);

    // {"id", "name", "schema", "shape", "columnDescriptions",
    // "frameDescription"}; the absent optional ones are left out. Reading
    // requires "id", "name" and "columnDescriptions" and ignores unknown keys.
    [[nodiscard]] Json toJson() const;
    static VornEditorSchema fromJson(const Json& value);
};

// The payload of "updateVornEditorSchemas" (key "vornEditorSchemas"): the
// schemas of a document's frames in item order.
using VornEditorSchemaList = std::vector<VornEditorSchema>;

} // namespace vorn

Q_DECLARE_METATYPE(vorn::VornEditorSchemaList)
