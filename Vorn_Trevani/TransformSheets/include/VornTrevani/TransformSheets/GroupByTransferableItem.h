#pragma once
// One entry of the group-by sheet: a column of the frame, the list it was
// made in and (for the Aggregations area) its aggregation. Every row of the
// sheet's three lists is one, and every drag inside the sheet carries one.
//
// The drag payload is the entry's JSON under "com.vorn-trevani.group-by-item"
// ({"id", "schemaItem": {"name", "type"}, "source", "aggregationType"}),
// compact, with the id as plain text for ordinary text targets. A drag of
// several rows carries one payload (the window system's drag has one piece of
// data per type): then a JSON array of the entries, and their ids one a line.
// Only the sheet reads it; which sheet a drag belongs to is the sheet's own
// record of the drag in progress, not the payload.

#include <VornCore/Foundation/JsonFwd.h>
#include <VornCore/Preview/Schema.h>
#include <VornCore/Transforms/AggregationType.h>

#include <QString>

#include <optional>
#include <string>
#include <vector>

class QMimeData;

namespace vorn {

enum class GroupBySourceType { Items, SelectedColumns, SelectedAggregations };

[[nodiscard]] std::string_view rawValue(GroupBySourceType source);
[[nodiscard]] std::optional<GroupBySourceType> groupBySourceTypeFromRawValue(std::string_view text);

struct GroupByTransferableItem {
    std::string id;
    SchemaItem schemaItem;
    GroupBySourceType source = GroupBySourceType::Items;
    AggregationType aggregationType = AggregationType::Average;

    // A fresh id (a UUID's upper-case text).
    static GroupByTransferableItem make(SchemaItem column, GroupBySourceType source, AggregationType aggregation);

    [[nodiscard]] Json toJson() const;
    // Throws on a missing key, a wrong JSON type or an unknown text; the
    // engine type text is read back from the decoded type.
    static GroupByTransferableItem fromJson(const Json& value);

    friend bool operator==(const GroupByTransferableItem& a, const GroupByTransferableItem& b)
    {
        return a.id == b.id && a.schemaItem.name == b.schemaItem.name && a.schemaItem.type == b.schemaItem.type
            && a.schemaItem.originalTypeName == b.schemaItem.originalTypeName && a.source == b.source
            && a.aggregationType == b.aggregationType;
    }
};

// The pasteboard type of a dragged entry.
[[nodiscard]] QString groupByItemMimeType();

// A drag's payload: one entry's JSON object, or an array of several.
[[nodiscard]] QMimeData* makeGroupByMimeData(const std::vector<GroupByTransferableItem>& items);
// The entries of a payload; none for any other payload or one that does not
// decode.
[[nodiscard]] std::optional<std::vector<GroupByTransferableItem>> readGroupByMimeData(const QMimeData& data);

} // namespace vorn
