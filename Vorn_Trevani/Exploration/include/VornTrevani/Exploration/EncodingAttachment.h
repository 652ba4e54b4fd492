#pragma once
// Attaching a column to an encoding channel of a mark, as values: the
// question the chart page answers (which channels can take the column), the
// channels offered from its answer and in which order, the chart with a
// resolved binding written into its mark or a channel cleared again, and the
// encodings the chart's marks carry (the attribute pills).
//
// The page decides which channels take which columns; this only describes
// the column (its kind, how many values fall on one mark, its categories)
// and uses the answers.
//
// Pure values; any thread.

#include "VornTrevani/Charts/ExplorationAggregateState.h"
#include "VornTrevani/Exploration/ExplorationEncodingAttribute.h"
#include "VornTrevani/Exploration/ExplorationMark.h"

#include <ChartSpec/Chart/Chart.h>
#include <ChartSpec/Messages/EncodingMessages.h>
#include <ChartSpec/Themes/ChartTheme.h>
#include <VornCore/Types/CastableType.h>

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// The order channels are offered in: colour first, shape last.
inline constexpr std::array<chart::EncodingChannel, 5> encodingOfferOrder {chart::EncodingChannel::color,
    chart::EncodingChannel::opacity, chart::EncodingChannel::size, chart::EncodingChannel::label,
    chart::EncodingChannel::shape};

// A column's kind for charts: times and dates are temporal, integers,
// floats and decimals numeric, everything else categorical.
[[nodiscard]] chart::DataKind dataKindOfColumnType(const CastableType& type);

[[nodiscard]] chart::MarkKind markKindOf(const ExplorationMark& mark);
// The chart's first bar, line, area, point or cell item, by id and kind.
[[nodiscard]] std::optional<chart::EncodingDropTarget> firstEncodableMark(const chart::Chart& chart);

// What one drawn instance of a mark stands for: a bar its x value, a line
// or area the whole series, a cell its x and y values, a point one row.
struct MarkPartition {
    bool wholeSeries = false;
    std::vector<std::string> fields;
    friend bool operator==(const MarkPartition&, const MarkPartition&) = default;
};
[[nodiscard]] MarkPartition markPartitionFields(const ExplorationMark& mark);

using DistinctCountOf = std::function<std::optional<int64_t>(const std::string& column)>;
using ColumnTypeOf = std::function<std::optional<CastableType>(const std::string& column)>;

// Whether one mark instance meets one value of the column or several:
// several only when the distinct counts show the column varies within an
// instance (unknown counts read as one value).
[[nodiscard]] chart::EncodingGrain encodingGrain(const MarkPartition& partition, const std::string& column,
    const DistinctCountOf& distinctCountOf);

struct EncodingQuestion {
    chart::EncodingCapabilitiesQuery query;
    chart::EncodingCandidate candidate;
};
// The page's question for the column on the mark: none for a column the
// source lacks or an id that is no data mark of the chart. Over aggregated
// rows each bar or cell is one group's row, so it meets one value of any
// column the rows carry, whatever the source's counts say.
[[nodiscard]] std::optional<EncodingQuestion> encodingCapabilityQuery(const chart::Chart& chart,
    const std::string& markId, const std::string& column, const ColumnTypeOf& typeOf,
    const DistinctCountOf& distinctCountOf, bool aggregatedRows = false);

// Whether colouring the question's mark by its column means splitting the
// mark into series (stacked or grouped bars, one line or area per value):
// a category on a bar, line or area whose instances each meet several of
// its values — over aggregated rows, any column the rows are not grouped by
// (each bar then stands for rows of several of its values).
[[nodiscard]] bool colourSplitsIntoSeries(const EncodingQuestion& question, const ExplorationAggregateState& aggregate);

// One tile of the channel choice: a channel with a plan is enabled; without
// one it is shown disabled with its reason.
struct EncodingChannelOption {
    chart::EncodingChannel channel = chart::EncodingChannel::color;
    std::optional<chart::EncodingPlan> plan;
    std::optional<QString> disabledReason;
    friend bool operator==(const EncodingChannelOption&, const EncodingChannelOption&) = default;
};
// The channels the answer lets take the column, in offering order.
[[nodiscard]] std::vector<EncodingChannelOption> encodingOptions(const chart::EncodingCapabilities& capabilities);
// The plan for one channel, when the answer lets it take the column.
[[nodiscard]] std::optional<chart::EncodingPlan> encodingPlan(const chart::EncodingCapabilities& capabilities,
    chart::EncodingChannel channel);

// "Color", "Size", "Opacity", "Shape", "Label".
[[nodiscard]] QString displayName(chart::EncodingChannel channel);

// The binding in the theme's colours and shapes (a field's scale takes the
// theme's categorical, sequential or diverging palette; a shape field its
// shapes); constants and labels as they are.
[[nodiscard]] chart::ResolvedEncodingBinding bindingApplyingTheme(chart::ResolvedEncodingBinding binding,
    const chart::ChartTheme& theme);
// An ordinal colour by a field that names no categories of its own keeps
// the ones given, in their order: each value keeps its colour when the rows
// come in another order (aggregated or raw, filtered, sorted). Any other
// binding, or no categories, is returned as it is.
[[nodiscard]] chart::ResolvedEncodingBinding bindingWithCategoryDomain(chart::ResolvedEncodingBinding binding,
    const std::vector<std::string>& categories);
// The chart with the binding written into every data mark of that id, its
// animation removed. Other items stay.
[[nodiscard]] chart::Chart chartApplyingEncoding(const chart::Chart& chart, const std::string& markId,
    const chart::ResolvedEncodingBinding& binding);
// The chart with the channel of every data mark of that id back to the
// theme's constant, its animation removed.
[[nodiscard]] chart::Chart chartClearingEncoding(const chart::Chart& chart, const std::string& markId,
    chart::EncodingChannel channel, const chart::ChartTheme& theme);

// The column-bound channels of the chart's data marks, in item order and
// channel order, duplicates kept; the colour the series column sets is no
// attribute.
[[nodiscard]] std::vector<ExplorationEncodingAttribute> encodingAttributes(const chart::Chart& chart,
    const ExplorationAggregateState& aggregate);

} // namespace vorn
