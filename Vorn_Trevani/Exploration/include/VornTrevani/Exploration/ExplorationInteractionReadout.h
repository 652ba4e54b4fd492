#pragma once
// What the readout beside an exploration chart says for the interaction
// event at hand (the hover line, a selected value, a brushed range or box):
// a primary text, an optional secondary text and where along the
// interaction axis it stands (chart-view points). And the axis zoom that a
// committed range or box offers ("Zoom to Selection").
//
// Values are the user's data: the texts are plain text, never markup.
// A row's value shows six significant digits, grouped in the user's locale
// (2,512.35: months of 2,512 and 2,487 read apart, as "2.5K" would not, and
// still fit the readout's strip; 95.123M from a million on); the ends of a
// brushed range, places rather than values, are abbreviated (1.2K, 3.4M). Temporal values
// (milliseconds since 1970 UTC) are medium-style dates. A column of calendar
// dates is shown as its day whatever the time zone; timestamps are shown as
// the local day they fall on.
//
// The axis fields are those of the chart's first mark (x, y). A field's kind
// comes from the chart view's data summary when it has the field, else from
// the chart's data table; without either it is formatted as a number.
//
// Pure functions; main thread (the date formatters are shared).

#include "VornTrevani/Charts/ExplorationInteractionState.h"

#include <VornCore/Preview/Schema.h>

#include <ChartSpec/Chart/Chart.h>
#include <ChartSpec/Interactions/InteractionEvent.h>

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include <vector>

namespace vorn {

namespace ExplorationInteractionReadout {

struct Content {
    std::optional<QString> primary;
    std::optional<QString> secondary;
    double position = 0;
    friend bool operator==(const Content&, const Content&) = default;
};

// What the readouts read besides the event and the chart.
struct Sources {
    // The kinds of the chart view's data summary by column; none without a summary.
    std::optional<std::map<std::string, chart::DataKind>> summaryKinds;
    // Temporal columns that hold calendar dates rather than instants.
    std::set<std::string> calendarDayColumns;
};

// The sources of a chart: the kinds of `summary` (the chart view's data
// summary, whose columns have a name and a kind), and as calendar days the
// DATE columns of `columns` (its dataset's schema): a DATE reads the same in
// every time zone.
template <class Summary>
[[nodiscard]] Sources sourcesOf(const std::optional<Summary>& summary, const std::vector<SchemaItem>& columns)
{
    Sources sources;
    if (summary) {
        std::map<std::string, chart::DataKind> kinds;
        for (const auto& column : summary->columns)
            kinds.emplace(column.name, column.kind);
        sources.summaryKinds = std::move(kinds);
    }
    for (const SchemaItem& column : columns)
        if (column.type.id == CastableTypeId::Date)
            sources.calendarDayColumns.insert(column.name);
    return sources;
}

// A range's end: abbreviated.
[[nodiscard]] QString numberText(double value);
// A row's value: six significant digits.
[[nodiscard]] QString valueText(double value);
// `calendarDay`: the UTC day of the value; otherwise the local day.
[[nodiscard]] QString dateText(double milliseconds, bool calendarDay);
// "lo – hi" (the smaller bound first), dates for a temporal kind and numbers
// otherwise; none when a bound is missing.
[[nodiscard]] std::optional<QString> rangeText(std::optional<double> first, std::optional<double> second,
    std::optional<chart::DataKind> kind, bool calendarDay = false);
[[nodiscard]] QString rowsText(int64_t count);
[[nodiscard]] std::optional<QString> rowValueText(const chart::RowValue& value, bool calendarDay = false);
[[nodiscard]] std::optional<QString> columnValueText(const chart::DataColumn& column, int64_t row, bool calendarDay = false);

[[nodiscard]] std::optional<Content> valueContent(int64_t rowIndex, const std::optional<std::vector<chart::RowValue>>& rowValues,
    const chart::Chart& chart, ExplorationInteractionOrientation orientation, double position, const Sources& sources = {});
[[nodiscard]] std::optional<Content> lineContent(const chart::PointHoverEvent& event, const chart::Chart& chart,
    ExplorationInteractionOrientation orientation, const Sources& sources = {});
[[nodiscard]] std::optional<Content> rangeContent(const chart::RangeEvent& event, const chart::Chart& chart,
    ExplorationInteractionOrientation orientation, const Sources& sources = {});
[[nodiscard]] std::optional<Content> boxContent(const chart::RectSelectEvent& event, const chart::Chart& chart,
    ExplorationInteractionOrientation orientation, const Sources& sources = {});

} // namespace ExplorationInteractionReadout

// The axis domains a committed selection zooms to: a range along the
// interaction axis (x for vertical), a box on each axis it spans. A domain
// whose two ends are equal or missing is absent.
struct ZoomTarget {
    std::optional<std::pair<double, double>> xDomain;
    std::optional<std::pair<double, double>> yDomain;
    std::string interactionId;
    friend bool operator==(const ZoomTarget&, const ZoomTarget&) = default;
};

// None for any event but the exploration's range or box selection, and when
// no domain is left.
[[nodiscard]] std::optional<ZoomTarget> zoomTarget(const chart::InteractionEvent& event,
    ExplorationInteractionOrientation orientation);
// Every top and bottom axis takes the x domain and every other axis the y
// domain, as fixed domains; none when no axis changes.
[[nodiscard]] std::optional<chart::Chart> zoomingTo(const chart::Chart& chart, const ZoomTarget& target);

} // namespace vorn
