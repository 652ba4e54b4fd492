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
#include "VornTrevani/Charts/FirstMarkColumns.h"
#include "VornTrevani/Exploration/ExplorationChartType.h"
#include "VornTrevani/Exploration/ExplorationEncodingAttribute.h"

#include <ChartSpec/Chart/ChartItem.h>
#include <ChartSpec/Themes/ChartTheme.h>

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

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

    // Encoding channels: color is a line's stroke and every other kind's
    // fill; size and shape exist on points only; opacity and label on all.
    //
    // The resolved binding replaces its target field whole; a target the
    // kind lacks (a fill on a line, a stroke on anything but a line or an
    // area, a size or shape off a point) leaves the mark as it is. A label
    // binding keeps the existing label's look and only changes its text.
    [[nodiscard]] chart::ChartItem applyingEncoding(const chart::ResolvedEncodingBinding& binding) const;
    // The channel set to the theme's constant whether bound or not; a
    // channel the kind lacks leaves the mark as it is. Clearing the label
    // removes it.
    [[nodiscard]] chart::ChartItem clearingEncoding(chart::EncodingChannel channel, const chart::ChartTheme& theme) const;
    // One attribute per channel bound to a column, in channel order (color,
    // size, opacity, shape, label).
    [[nodiscard]] std::vector<ExplorationEncodingAttribute> encodingBindings() const;
    // Every colour, size, opacity, shape, label and stroke binding of the
    // column named exactly oldName now reads newName, its scale, range,
    // domain or format kept. Positions and series are left alone.
    [[nodiscard]] chart::ChartItem replacingColumn(const std::string& oldName, const std::string& newName) const;

    // The label replaced whole; none removes it.
    [[nodiscard]] chart::ChartItem withLabel(const std::optional<chart::MarkLabel>& label) const;
    // The label's placement replaced; nothing when the mark has no label
    // (the caller records no change).
    [[nodiscard]] std::optional<chart::ChartItem> withLabelPlacement(const chart::LabelPlacement& placement) const;

private:
    Payload m_payload;
};

// The label with the given text: a copy of the current one keeping its
// placement, font, colour, opacity and rotation, or without one the default
// label (no placement, the label font, no colour, opacity 1, no rotation).
[[nodiscard]] chart::MarkLabel markLabelWithText(const std::optional<chart::MarkLabel>& current, chart::TextBinding text);

// An area laid out to grow along x (horizontal: baseline y0 = y, x0 = 0,
// a linear gradient at 180°) or along y (y0 = 0, no x0, gradient at 90°).
[[nodiscard]] chart::AreaMark areaMarkWithOrientation(chart::AreaMark area, bool horizontal);

// firstMarkIndex and firstMarkAxisColumns: VornTrevani/Charts/FirstMarkColumns.h.

// The display name ("Bar Chart") and the toolbar symbol's name.
[[nodiscard]] const char* displayName(ExplorationChartType type);
[[nodiscard]] const char* symbolName(ExplorationChartType type);

} // namespace vorn
