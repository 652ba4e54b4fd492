#pragma once
// What a shelf's pill offers, as values the pill's popups and context menus
// read: the aggregations a column can take (all fifteen for a number, the
// seven that count, pick or compare for anything else), the nine date
// granularities, and the series layouts of the chart's first mark (bars
// grouped or stacked, areas overlaid or stacked, nothing for the others).
// A popup's items carry tags: an aggregation's position in the case order
// (0–14, "Raw" −1), a granularity's raw value (none −1 … second 7), a
// layout option's index.
//
// Pure values; any thread.

#include <ChartSpec/Messages/EncodingMessages.h>
#include <ChartSpec/Values/SeriesEncoding.h>
#include <VornCore/Transforms/AggregationType.h>
#include <VornCore/Transforms/DateGroupGranularity.h>
#include <VornCore/Types/CastableType.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// The tag of the "Raw" item: no aggregation, no granularity.
inline constexpr int rawChoiceTag = -1;

// Every aggregation for a numeric column; the non-numerical ones for any
// other and for an unknown type.
[[nodiscard]] std::vector<AggregationType> allowedAggregations(const std::optional<CastableType>& type);
[[nodiscard]] int aggregationTag(AggregationType type);
// How the menus name an aggregation: its display name ("Geometric
// Average", "Population Std Dev."; a translation key), and how the pill's
// small popup does: the short upper-case title, words apart ("GEO AVG",
// "STDDEV POP", "SUM").
[[nodiscard]] const char* aggregationMenuName(AggregationType type);
[[nodiscard]] std::string aggregationShortTitle(AggregationType type);
// None for a tag outside 0–14 ("Raw").
[[nodiscard]] std::optional<AggregationType> aggregationForTag(int tag);
// None for a tag that is no granularity's raw value.
[[nodiscard]] DateGroupGranularity granularityForTag(int tag);

struct SeriesLayoutOption {
    std::string_view title; // "Grouped", "Stacked", "Overlaid"
    chart::SeriesLayout layout;
    friend bool operator==(const SeriesLayoutOption&, const SeriesLayoutOption&) = default;
};
// Bars: Grouped, Stacked; areas: Overlaid (split), Stacked; others none.
[[nodiscard]] std::vector<SeriesLayoutOption> seriesLayoutOptions(std::optional<chart::MarkKind> kind);
// The layout shown as chosen: for bars stacked or else grouped, for areas
// stacked or else split, for the others the stored one.
[[nodiscard]] chart::SeriesLayout shownSeriesLayout(std::optional<chart::MarkKind> kind, chart::SeriesLayout stored);

// A column can split a chart into series unless it is a number or a time
// (an unknown type can).
[[nodiscard]] bool isSeriesEligible(const std::optional<CastableType>& type);

} // namespace vorn
