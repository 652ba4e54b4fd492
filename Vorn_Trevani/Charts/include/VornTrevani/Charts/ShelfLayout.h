#pragma once
// What the user put on the shelves of one exploration: per shelf the columns
// bound to it and who bound them, the aggregates the user fixed per shelf,
// the columns the user grouped by, a date granularity per column, the BI
// mode switch and the series column with its layout. Stored in the chart's
// record under "shelfLayout"; the input of the shelf resolution.
//
// Shelf-keyed maps are keyed by the shelf's raw value. Only the first
// binding of a shelf's list counts; a longer list read from a file keeps its
// later entries until the shelf is rewritten. The edits keep the invariants
// the reader does not check: `granularities` never holds none and
// `seriesColumn` is never empty.
//
// Plain values; any thread.

#include "VornTrevani/Charts/ExplorationShelfKey.h"

#include <ChartSpec/Messages/ShelfMessages.h>
#include <ChartSpec/Values/DataTable.h>
#include <ChartSpec/Values/SeriesEncoding.h>
#include <VornCore/Foundation/JsonFwd.h>
#include <VornCore/Transforms/AggregationType.h>
#include <VornCore/Transforms/DateGroupGranularity.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

using chart::ItemOrigin;
using chart::SeriesLayout;

struct ShelfBinding {
    std::string column;
    ItemOrigin origin = ItemOrigin::user;
    friend bool operator==(const ShelfBinding&, const ShelfBinding&) = default;
};

// What the resolver needs to know of a column; never stored.
struct ShelfColumnStatistics {
    chart::DataKind kind = chart::DataKind::numeric;
    std::optional<int64_t> distinctCount;
    // Absent for columns that are not numeric.
    std::optional<bool> isInteger;
    friend bool operator==(const ShelfColumnStatistics&, const ShelfColumnStatistics&) = default;
};

struct ShelfLayout {
    std::map<std::string, std::vector<ShelfBinding>> bindingLists;
    std::map<std::string, AggregationType> pinnedAggregates;
    std::vector<std::string> explicitGroupColumns;
    std::map<std::string, DateGroupGranularity> granularities;
    bool isBIModeEnabled = true;
    std::optional<std::string> seriesColumn;
    SeriesLayout seriesLayout = SeriesLayout::grouped;

    friend bool operator==(const ShelfLayout&, const ShelfLayout&) = default;

    // A new chart's layout: nothing bound, BI mode on, series grouped.
    [[nodiscard]] static ShelfLayout defaultLayout() { return {}; }

    // The first binding of the shelf's list.
    [[nodiscard]] std::optional<ShelfBinding> binding(ExplorationShelfKey shelf) const;
    // A column makes the shelf's list exactly that binding and leaves its
    // pinned aggregate; no column removes the list and the pinned aggregate.
    void setBinding(const std::optional<std::string>& column, ItemOrigin origin, ExplorationShelfKey shelf);
    void setPinnedAggregate(std::optional<AggregationType> aggregate, ExplorationShelfKey shelf);
    // The first of bottom, top (horizontal) or left, right (vertical) with a
    // binding; bottom or left when neither has one.
    [[nodiscard]] ExplorationShelfKey firstBoundShelf(bool horizontal) const;
    // Each bound shelf's first binding.
    [[nodiscard]] std::map<std::string, ShelfBinding> primaryBindings() const;
    [[nodiscard]] static std::map<std::string, std::vector<ShelfBinding>> bindingListsFromSingles(
        const std::map<std::string, ShelfBinding>& singles);

    // {"bindings","pinnedAggregates","explicitGroupColumns","granularities",
    // "isBIModeEnabled","seriesColumn"?,"seriesLayout"}.
    [[nodiscard]] Json toJson() const;
    // Every key may be missing (or null) and falls back to the default.
    // "bindings" also reads the older form shelf → one binding object. Shelf
    // keys are migrated (migrateLegacyShelfKeys). Throws DecodingError on a
    // wrong type, a binding without "column" or "origin", or an unknown
    // aggregation, granularity, origin or series layout.
    static ShelfLayout fromJson(const Json& value);
};

// Older files named the axis shelves x1, x2, y1, y2: those become bottom,
// top, left, right; a current shelf name stays; any other key is dropped
// with its value. When an old and a current key meet, the one visited later
// (in key order) wins.
template <class Value>
std::map<std::string, Value> migrateLegacyShelfKeys(const std::map<std::string, Value>& stored);

// The name of a shelf key after migration; none for a key that names no shelf.
[[nodiscard]] std::optional<std::string> migratedShelfKey(const std::string& key);

template <class Value>
std::map<std::string, Value> migrateLegacyShelfKeys(const std::map<std::string, Value>& stored)
{
    std::map<std::string, Value> out;
    for (const auto& [key, value] : stored) {
        if (const auto migrated = migratedShelfKey(key))
            out.insert_or_assign(*migrated, value);
    }
    return out;
}

} // namespace vorn
