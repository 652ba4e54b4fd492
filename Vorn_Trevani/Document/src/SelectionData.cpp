/*
 * Converts selections and data frame selection types to and from JSON objects with one member,
 * whose name is the case and whose value is the payload. Name tables tie each case to a position:
 * writing goes from position to name, reading from name back to position through onlyCaseIndex.
 * The order of a table therefore has to match the order of the variant or enum it describes.
 */
#include "VornTrevani/Document/SelectionData.h"

#include "VornCore/Foundation/Json.h"
#include <algorithm>
#include <array>
#include <string_view>

namespace vorn {

namespace {

// Indexed by the variant's index() when writing and matched by the case numbers in
// selectionFromJson when reading. A new alternative needs its name at the same position, and a
// changed spelling makes stored selections unreadable.
constexpr std::array<std::string_view, 5> selectionCaseNames{
    "canvasItems", "columns", "previewValues", "distributionValues", "unset"};

// The one member of `value` whose name is among `names`.
template <size_t N>
std::pair<size_t, const Json*> onlyCaseIndex(const Json& value, const std::array<std::string_view, N>& names)
{
    // The names are their own keys, so the callback hands each back unchanged. The returned
    // payload points into `value` and is valid as long as that is.
    const auto [name, payload] = json::onlyCase(value, "an enumeration value", names,
        [](std::string_view candidate) { return candidate; });
    return {static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin()), payload};
}

// The set is walked in sorted order, so equal selections give equal arrays.
Json uuidArray(const std::set<Uuid>& ids)
{
    Json out = Json::array();
    for (const Uuid& id : ids)
        out.push_back(toJson(id));
    return out;
}

} // namespace

Json selectionToJson(const SelectionData& selection)
{
    // The payload stays empty for an unset selection, which is written as {"unset":{}}. Selected
    // columns give {"columns":{"frameId":...,"values":[...]}}.
    Json payload = Json::object();
    const std::string_view name = selectionCaseNames[selection.index()];
    if (const auto* items = std::get_if<CanvasItemsSelection>(&selection)) {
        payload["_0"] = uuidArray(items->ids);
    } else if (const auto* columns = std::get_if<ColumnsSelection>(&selection)) {
        payload["frameId"] = toJson(columns->frameId);
        Json values = Json::array();
        for (const std::string& value : columns->values)
            values.push_back(value);
        payload["values"] = std::move(values);
    } else if (const auto* cells = std::get_if<PreviewValuesSelection>(&selection)) {
        payload["frameId"] = toJson(cells->frameId);
        payload["columnIndexes"] = cells->columnIndexes.toJson();
        payload["rowIndexes"] = cells->rowIndexes.toJson();
    } else if (const auto* values = std::get_if<DistributionValuesSelection>(&selection)) {
        payload["frameId"] = toJson(values->frameId);
        payload["column"] = values->column;
        payload["indexes"] = values->indexes.toJson();
    }
    Json out = Json::object();
    out[std::string(name)] = std::move(payload);
    return out;
}

SelectionData selectionFromJson(const Json& value)
{
    const auto [index, payload] = onlyCaseIndex(value, selectionCaseNames);
    // Checked ahead of the switch, so it applies to "unset" as well, although nothing is read from
    // that payload.
    json::requireObject(*payload, "the selection payload");
    switch (index) {
    case 0: {
        CanvasItemsSelection items;
        // Goes into a set, so an id listed twice is selected once.
        for (const Json& id : json::array(*payload, "_0"))
            items.ids.insert(uuidFromJson(id, "a selected item id"));
        return items;
    }
    case 1: {
        ColumnsSelection columns;
        columns.frameId = uuidFromJson(json::member(*payload, "frameId"), "\"frameId\"");
        for (const Json& name : json::array(*payload, "values"))
            columns.values.insert(json::asString(name, "a selected column name"));
        return columns;
    }
    case 2: {
        PreviewValuesSelection cells;
        cells.frameId = uuidFromJson(json::member(*payload, "frameId"), "\"frameId\"");
        cells.columnIndexes = IndexSet::fromJson(json::member(*payload, "columnIndexes"));
        cells.rowIndexes = IndexSet::fromJson(json::member(*payload, "rowIndexes"));
        return cells;
    }
    case 3: {
        DistributionValuesSelection values;
        values.frameId = uuidFromJson(json::member(*payload, "frameId"), "\"frameId\"");
        values.column = json::string(*payload, "column");
        values.indexes = IndexSet::fromJson(json::member(*payload, "indexes"));
        return values;
    }
    // Position 4, "unset"; onlyCaseIndex yields positions in the table, and the other four are
    // handled above.
    default:
        return UnsetSelection{};
    }
}

// The result points into `selection`, so it must not be used after the selection is destroyed or
// assigned another value. Canvas items and an unset selection belong to no single frame and give
// null.
const Uuid* selectionFrameId(const SelectionData& selection) noexcept
{
    if (const auto* columns = std::get_if<ColumnsSelection>(&selection))
        return &columns->frameId;
    if (const auto* cells = std::get_if<PreviewValuesSelection>(&selection))
        return &cells->frameId;
    if (const auto* values = std::get_if<DistributionValuesSelection>(&selection))
        return &values->frameId;
    return nullptr;
}

namespace {
// In the order of the enum's values, since toJson indexes the table with the value and reading
// casts the position back.
constexpr std::array<std::string_view, 3> selectionTypeNames{"NoSelected", "Selected", "SomeDataSelected"};
}

Json toJson(DataFrameSelectionType type)
{
    return json::caseObject(selectionTypeNames[static_cast<size_t>(type)]);
}

DataFrameSelectionType dataFrameSelectionTypeFromJson(const Json& value)
{
    const auto [index, payload] = onlyCaseIndex(value, selectionTypeNames);
    json::requireObject(*payload, "the selection type payload");
    return static_cast<DataFrameSelectionType>(index);
}

} // namespace vorn
