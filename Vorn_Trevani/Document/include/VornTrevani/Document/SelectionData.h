#pragma once
// The document's one current selection: whole items, or part of one frame's
// data (columns, a block of preview cells, value rows of one column's
// distribution table), or nothing chosen yet (`unset`).
//
// JSON form: an object with one member named after the case whose value holds
// the payload, e.g. {"columns":{"frameId":"…","values":["a"]}} and
// {"unset":{}}. Reading ignores members that name no case and payload members
// it does not know; exactly one case member is required.

#include "VornTrevani/Document/IndexSet.h"

#include <VornCore/Foundation/Uuid.h>

#include <set>
#include <string>
#include <variant>

namespace vorn {

struct CanvasItemsSelection {
    std::set<Uuid> ids; // may be empty
    friend bool operator==(const CanvasItemsSelection&, const CanvasItemsSelection&) = default;
};

struct ColumnsSelection {
    Uuid frameId;
    std::set<std::string> values; // column names
    friend bool operator==(const ColumnsSelection&, const ColumnsSelection&) = default;
};

struct PreviewValuesSelection {
    Uuid frameId;
    IndexSet columnIndexes;
    IndexSet rowIndexes;
    friend bool operator==(const PreviewValuesSelection&, const PreviewValuesSelection&) = default;
};

struct DistributionValuesSelection {
    Uuid frameId;
    std::string column;
    IndexSet indexes; // rows of the column's value/count table
    friend bool operator==(const DistributionValuesSelection&, const DistributionValuesSelection&) = default;
};

struct UnsetSelection {
    friend bool operator==(const UnsetSelection&, const UnsetSelection&) = default;
};

// Alternatives in declaration order: canvasItems, columns, previewValues,
// distributionValues, unset.
using SelectionData = std::variant<CanvasItemsSelection, ColumnsSelection, PreviewValuesSelection,
    DistributionValuesSelection, UnsetSelection>;

[[nodiscard]] Json selectionToJson(const SelectionData& selection);
// Throws DecodingError; zero or several case members fail with
// "Invalid number of keys found, expected one.".
[[nodiscard]] SelectionData selectionFromJson(const Json& value);

// The frame a data selection names; none for canvasItems and unset.
[[nodiscard]] const Uuid* selectionFrameId(const SelectionData& selection) noexcept;

// How one frame takes part in the current selection.
enum class DataFrameSelectionType {
    NoSelected,
    Selected,         // the frame itself is selected on the canvas
    SomeDataSelected, // some of its columns, cells or values are selected
};

[[nodiscard]] Json toJson(DataFrameSelectionType type);
[[nodiscard]] DataFrameSelectionType dataFrameSelectionTypeFromJson(const Json& value);

} // namespace vorn
