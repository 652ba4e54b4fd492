#pragma once
// One data mark of a chart as a value an exploration edits: a bar, line,
// area, point or cell mark (in the order of the chart specification's mark
// kinds). Every component that changes a mark turns the chart item into an
// ExplorationMark, applies one operation and puts the resulting item, of
// the same concrete type and id, back in place of the old one. Axes,
// legends, text, rules and the other items are never marks.
//
// The axis operations here are the ones shelves and the swap command use.
// A required position without a column gets the literal number 0.
//
// Pure values; any thread.

#include "VornTrevani/Charts/ExplorationShelfKey.h"
#include "VornTrevani/Exploration/ExplorationChartType.h"

#include <ChartSpec/Chart/Chart.h>
#include <ChartSpec/Chart/ChartItem.h>

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace vorn {

class ExplorationMark {
public:
    using Payload = std::variant<chart::BarMark, chart::LineMark, chart::AreaMark, chart::PointMark, chart::CellMark>;

    // Nothing for an item that is not a data mark.
    [[nodiscard]] static std::optional<ExplorationMark> from(const chart::ChartItem& item);
    explicit ExplorationMark(Payload payload)
        : m_payload(std::move(payload))
    {
    }

    [[nodiscard]] const std::string& id() const;
    [[nodiscard]] const Payload& payload() const noexcept { return m_payload; }
    [[nodiscard]] chart::ChartItem item() const;

    // The mark with the shelf's position set: bottom, top and
    // horizontalCenter set x, left, right and verticalCenter y. No binding
    // clears a bar's x and sets every other required position to literal 0.
    // Nothing for the filter and group shelves.
    [[nodiscard]] std::optional<chart::ChartItem> bindingAxis(const std::optional<chart::ChannelBinding>& binding,
        ExplorationShelfKey shelf) const;
    // x and y exchanged; a bar also exchanges its baselines and turns its
    // corner radii a quarter turn clockwise (negative radii become 0).
    [[nodiscard]] chart::ChartItem swappingAxes() const;

private:
    Payload m_payload;
};

// An area laid out to grow along x (horizontal: baseline y0 = y, x0 = 0,
// a linear gradient at 180°) or along y (y0 = 0, no x0, gradient at 90°).
[[nodiscard]] chart::AreaMark areaMarkWithOrientation(chart::AreaMark area, bool horizontal);

// The columns of the chart's first data mark: its x field under bottom, its
// y field under left. Literal positions give no entry; no mark, an empty map.
[[nodiscard]] std::map<ExplorationShelfKey, std::string> firstMarkAxisColumns(const chart::Chart& chart);

// The index of the chart's first data mark.
[[nodiscard]] std::optional<size_t> firstMarkIndex(const chart::Chart& chart);

// The display name ("Bar Chart") and the toolbar symbol's name.
[[nodiscard]] const char* displayName(ExplorationChartType type);
[[nodiscard]] const char* symbolName(ExplorationChartType type);

} // namespace vorn
