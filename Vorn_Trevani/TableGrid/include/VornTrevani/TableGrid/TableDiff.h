#pragma once
// How one step of a frame's pipeline changes the table, column by column:
// which columns it adds, deletes, renames or retypes, where deleted columns
// used to stand, and the row counts before and after. Computed once from the
// step's input and output schemas; a plain value, safe on any thread.
//
// A column survives when the output has a column of the same name (names
// compare exactly, case included). A rename step's new name is `renamed`,
// not added, and its old name is neither deleted nor counted among the
// survivors. A column whose name is reused with another type is `retyped`.

#include <VornCore/Preview/Schema.h>
#include <VornCore/Transforms/AnyTransform.h>
#include <VornCore/Types/CastableType.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct ColumnChange {
    enum class Kind { renamed, typeChanged, added, deleted };
    Kind kind = Kind::added;
    // renamed: the name before the step.
    std::string oldName;
    // typeChanged: the types before and after.
    std::optional<CastableType> oldType;
    std::optional<CastableType> newType;

    static ColumnChange renamed(std::string from) { return {Kind::renamed, std::move(from), {}, {}}; }
    static ColumnChange typeChanged(CastableType from, CastableType to)
    {
        return {Kind::typeChanged, {}, std::move(from), std::move(to)};
    }
    static ColumnChange added() { return {Kind::added, {}, {}, {}}; }
    static ColumnChange deleted() { return {Kind::deleted, {}, {}, {}}; }

    friend bool operator==(const ColumnChange&, const ColumnChange&) = default;
};

// A run of deleted columns: `afterIndex` surviving input columns stand
// before it (the marker is drawn at the leading edge of that column).
struct DeletedColumnMarker {
    int64_t afterIndex = 0;
    std::vector<std::string> columnNames;
    friend bool operator==(const DeletedColumnMarker&, const DeletedColumnMarker&) = default;
};

struct TableDiff {
    // Keyed by the column's name after the step; a deleted column by its name before.
    std::map<std::string, ColumnChange> columnChanges;
    // In the order of the input columns.
    std::vector<DeletedColumnMarker> deletedColumnMarkers;
    std::optional<uint64_t> rowCountBefore;
    std::optional<uint64_t> rowCountAfter;
    std::optional<AnyTransform> transform;

    TableDiff() = default;
    // With two input columns of one name, the first is compared.
    TableDiff(const std::vector<SchemaItem>& before, const std::vector<SchemaItem>& after,
        std::optional<uint64_t> rowCountBefore, std::optional<uint64_t> rowCountAfter,
        std::optional<AnyTransform> transform);
};

} // namespace vorn
