/*
 * Tracks which chart interactions are switched on, saves them by name, and builds the matching
 * interaction objects on a chart. Within setting(), the selection interactions exclude one
 * another, while the line can accompany any of them. Orientation can be stored in the state or
 * inferred from the chart's marks; the gutter and chart functions take it as an argument and do
 * not read the stored one. The gutter widths are shared by interactionGutterInset and
 * chartApplyingInteractions, which therefore have to be used with the same orientation.
 */
#include "VornTrevani/Charts/ExplorationInteractionState.h"

#include "VornCore/Foundation/Json.h"

#include <ChartSpec/Chart/Chart.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

using namespace chart;

namespace {

// Read in both directions, by rawValue and by the parser. The names are what toJson saves, so
// renaming one makes states saved earlier lose that interaction on loading. The array length is
// part of the type and has to grow with the list.
constexpr std::array<std::pair<ExplorationChartInteraction, std::string_view>, 4> interactionNames {{
    {ExplorationChartInteraction::line, "line"},
    {ExplorationChartInteraction::rangeSelection, "rangeSelection"},
    {ExplorationChartInteraction::boxSelection, "boxSelection"},
    {ExplorationChartInteraction::valueSelection, "valueSelection"},
}};

// Used for parsing; rawValue below spells out the same two names itself, so the two places must
// agree.
constexpr std::array<std::pair<ExplorationInteractionOrientation, std::string_view>, 2> orientationNames {{
    {ExplorationInteractionOrientation::vertical, "vertical"},
    {ExplorationInteractionOrientation::horizontal, "horizontal"},
}};

// The gutter's width for each orientation: one line of readout above the
// plot, or a column of pills 80 points wide right of it.
constexpr double verticalGutter = 28;
constexpr double horizontalGutter = 96;

} // namespace

std::string_view rawValue(ExplorationChartInteraction interaction)
{
    for (const auto& [value, name] : interactionNames)
        if (value == interaction)
            return name;
    // A value missing from the table yields an empty name.
    return {};
}

std::optional<ExplorationChartInteraction> explorationChartInteraction(std::string_view raw)
{
    for (const auto& [value, name] : interactionNames)
        if (name == raw)
            return value;
    return std::nullopt;
}

std::string_view rawValue(ExplorationInteractionOrientation orientation)
{
    // Whatever is not horizontal is named vertical.
    return orientation == ExplorationInteractionOrientation::horizontal ? "horizontal" : "vertical";
}

std::optional<ExplorationInteractionOrientation> explorationInteractionOrientation(std::string_view raw)
{
    for (const auto& [value, name] : orientationNames)
        if (name == raw)
            return value;
    return std::nullopt;
}

// These ids mark the interactions placed on the chart and are separate from the names used in
// saved states.
std::string_view pageInteractionId(ExplorationChartInteraction interaction)
{
    switch (interaction) {
    case ExplorationChartInteraction::line: return "exploration-line";
    case ExplorationChartInteraction::rangeSelection: return "exploration-range-selection";
    case ExplorationChartInteraction::boxSelection: return "exploration-box-selection";
    case ExplorationChartInteraction::valueSelection: return "exploration-value-selection";
    }
    return {};
}

bool isSelectionInteraction(ExplorationChartInteraction interaction)
{
    // Defined by exclusion: a newly added interaction counts as a selection, and becomes exclusive
    // with the others, unless it is excluded here too.
    return interaction != ExplorationChartInteraction::line;
}

// Works on a copy and returns it; the state it is called on does not change.
ExplorationInteractionState ExplorationInteractionState::setting(ExplorationChartInteraction interaction, bool on) const
{
    ExplorationInteractionState out = *this;
    if (!on) {
        out.enabled.erase(interaction);
        return out;
    }
    // Turning on one selection first removes the others. From {line, boxSelection}, setting
    // rangeSelection gives {line, rangeSelection}. Turning a selection off does not bring an
    // earlier one back.
    if (isSelectionInteraction(interaction))
        std::erase_if(out.enabled, [](ExplorationChartInteraction other) { return isSelectionInteraction(other); });
    out.enabled.insert(interaction);
    return out;
}

Json ExplorationInteractionState::toJson() const
{
    std::vector<std::string> names;
    for (const ExplorationChartInteraction interaction : enabled)
        names.emplace_back(rawValue(interaction));
    // Sorting by name keeps the saved list independent of the order in which enabled iterates.
    std::sort(names.begin(), names.end());
    Json out = Json::object();
    out["enabled"] = names;
    if (orientation)
        out["orientation"] = std::string(rawValue(*orientation));
    return out;
}

ExplorationInteractionState ExplorationInteractionState::fromJson(const Json& value)
{
    json::requireObject(value, "an interaction state");
    ExplorationInteractionState state;
    // Names a later version adds are skipped rather than failing the state.
    for (const std::string& name : json::stringList(value, "enabled"))
        if (const auto interaction = explorationChartInteraction(name))
            state.enabled.insert(*interaction);
    // An unknown orientation name leaves the orientation unset, the same as a missing one.
    if (const auto orientation = json::optionalString(value, "orientation"))
        state.orientation = explorationInteractionOrientation(*orientation);
    return state;
}

// The first item of a listed kind decides and other kinds are passed over. An unlisted kind
// followed by a bar and then a line gives horizontal; a chart with no listed kind gives vertical.
ExplorationInteractionOrientation inferredInteractionOrientation(const Chart& chart)
{
    for (const ChartItem& item : chart.items) {
        switch (item.kind()) {
        case ChartItemKind::bar: return ExplorationInteractionOrientation::horizontal;
        case ChartItemKind::line:
        case ChartItemKind::area:
        case ChartItemKind::point:
        case ChartItemKind::cell: return ExplorationInteractionOrientation::vertical;
        default: break;
        }
    }
    return ExplorationInteractionOrientation::vertical;
}

double interactionGutterInset(const ExplorationInteractionState& state, ExplorationInteractionOrientation orientation)
{
    // With nothing switched on there is no readout, so no room is reserved.
    if (state.enabled.empty())
        return 0;
    return orientation == ExplorationInteractionOrientation::horizontal ? horizontalGutter : verticalGutter;
}

// The chart is taken by value, so the caller's own chart stays as it was unless it is moved in.
Chart chartApplyingInteractions(const ExplorationInteractionState& state, ExplorationInteractionOrientation orientation,
    Chart chart, const Color& accent)
{
    const bool vertical = orientation == ExplorationInteractionOrientation::vertical;
    // Interactions the chart arrived with are dropped; those built from the state replace them.
    chart.interactions.clear();
    // In the horizontal case the gutter lies right of the plot, so its width is taken out of the
    // chart's right margin, stopping at zero. A margin of 120 becomes 24, and one of 40 becomes 0.
    if (!vertical && !state.enabled.empty())
        chart.margin.right = std::max(0.0, chart.margin.right - horizontalGutter);
    using Interaction = ExplorationChartInteraction;
    // The blocks run in a fixed order, so the chart lists line, range, box and value in that order
    // however they were switched on.
    if (state.isEnabled(Interaction::line)) {
        PointHoverInteraction hover;
        hover.id = std::string(pageInteractionId(Interaction::line));
        hover.radiusPx = 9999;
        hover.emitLeave = true;
        // Vertical orientation follows x and horizontal follows y; the range selection below uses
        // the same mapping. The box and value selections do not depend on orientation.
        hover.mode = vertical ? PointHoverMode::x : PointHoverMode::y;
        hover.showIndicator = true;
        hover.indicatorStyle = PointHoverIndicatorStyle::rule;
        hover.indicatorColor = accent;
        hover.indicatorWidth = 1;
        hover.haptics = HapticConfig::none();
        chart.interactions.emplace_back(std::move(hover));
    }
    if (state.isEnabled(Interaction::rangeSelection)) {
        RangeInteraction range;
        range.id = std::string(pageInteractionId(Interaction::rangeSelection));
        range.orientation = vertical ? RangeOrientation::x : RangeOrientation::y;
        range.suppressPeerChrome = true;
        range.edgeStroke = accent;
        range.edgeStrokeWidth = 2;
        chart.interactions.emplace_back(std::move(range));
    }
    if (state.isEnabled(Interaction::boxSelection)) {
        RectSelectInteraction box;
        box.id = std::string(pageInteractionId(Interaction::boxSelection));
        box.dragThresholdPx = 3;
        box.haptics = HapticConfig::none();
        box.dimOpacity = 0.3;
        box.edgeStroke = accent;
        box.edgeStrokeWidth = 2;
        chart.interactions.emplace_back(std::move(box));
    }
    if (state.isEnabled(Interaction::valueSelection)) {
        PointSelectInteraction value;
        value.id = std::string(pageInteractionId(Interaction::valueSelection));
        value.radiusPx = 16;
        value.dimOpacity = 0.3;
        value.haptics = HapticConfig::none();
        chart.interactions.emplace_back(std::move(value));
    }
    return chart;
}

} // namespace vorn
