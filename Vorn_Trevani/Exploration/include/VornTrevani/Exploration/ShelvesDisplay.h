#pragma once
// What the shelves panel shows after each change of the chart, as a value:
// the column on each axis slot (the one the chart draws, a measure named by
// its source column: price, not SUM(price)), its aggregation, the grouping
// column with its date granularity, which of them the system placed
// (suggested) or the source lost (missing), and the series slot: its
// column and layout, the first mark's kind, and the axis slot it hangs
// under (the one whose column is no number; none for points and cells, or
// when neither axis says).
//
// Pure values; any thread.

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Exploration/ExplorationChartStates.h"
#include "VornTrevani/Exploration/ExplorationEncodingAttribute.h"
#include "VornTrevani/Exploration/ExplorationFilterCommands.h"
#include "VornTrevani/Exploration/SourceColumnFacts.h"

#include <ChartSpec/Chart/Chart.h>
#include <ChartSpec/Messages/EncodingMessages.h>
#include <VornCore/Types/CastableType.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorn {

struct ShelfSlotState {
    std::optional<std::string> column;
    std::optional<AggregationType> aggregate;
    DateGroupGranularity granularity = DateGroupGranularity::none;
    // The grouping slot offers the granularity popup (a temporal column).
    bool supportsGranularity = false;
    bool isSuggested = false;
    bool isMissing = false;
    friend bool operator==(const ShelfSlotState&, const ShelfSlotState&) = default;
};

struct ShelvesDisplay {
    // bottom, top, left and right, each present.
    std::map<ExplorationShelfKey, ShelfSlotState> axes;
    ShelfSlotState group;
    // Shown only with an insertion shelf.
    std::optional<std::string> seriesColumn;
    chart::SeriesLayout seriesLayout = chart::SeriesLayout::grouped;
    std::optional<ExplorationShelfKey> seriesInsertionShelf;
    std::optional<chart::MarkKind> markKind;
    bool seriesMissing = false;
    friend bool operator==(const ShelvesDisplay&, const ShelvesDisplay&) = default;
};

using ColumnTypeLookup = std::function<std::optional<CastableType>(const std::string& column)>;

// `live` is the chart shown (none before the first); `missing` the columns
// the source lost.
[[nodiscard]] ShelvesDisplay shelvesDisplay(const DataChart& chart, const std::optional<chart::Chart>& live,
    const ColumnTypeLookup& typeOf, const std::set<std::string>& missing);
// The same for a layout and aggregation not (yet) the item's: an edit's.
[[nodiscard]] ShelvesDisplay shelvesDisplay(const ShelfLayout& layout, const ExplorationAggregateState& state,
    const std::optional<chart::Chart>& live, const ColumnTypeLookup& typeOf, const std::set<std::string>& missing);

// The columns the shelves draw as lost: those the last load found missing
// and, once the source's columns are known, every axis binding, filter
// column and attribute column the source lacks.
[[nodiscard]] std::set<std::string> lostShelfColumns(std::set<std::string> missingAtLoad, const SourceColumnFacts& source,
    const ShelfLayout& layout, const ExplorationFilterState& filters,
    const std::vector<ExplorationEncodingAttribute>& attributes);

// Everything the shelves panel shows for the states the tab shows (an
// edit's while one is in flight): the source's columns it offers, in the
// source's order, the slots, the filters, the attributes, and the columns
// drawn as lost on the slots, filters and attributes alike.
struct ShelvesPresentation {
    std::vector<std::string> availableColumns;
    ShelvesDisplay shelves;
    std::vector<FilterShelfEntry> filters;
    std::vector<ExplorationEncodingAttribute> attributes;
    std::set<std::string> missing;
};
// `missingAtLoad` are the columns the last load found missing.
[[nodiscard]] ShelvesPresentation shelvesPresentation(const SourceColumnFacts& source,
    std::set<std::string> missingAtLoad, const ExplorationChartStates& shown, const std::optional<chart::Chart>& live,
    const std::vector<ExplorationEncodingAttribute>& attributes);

// The kind of the chart's first data mark, as the page names it.
[[nodiscard]] std::optional<chart::MarkKind> firstMarkKind(const chart::Chart& chart);

} // namespace vorn
