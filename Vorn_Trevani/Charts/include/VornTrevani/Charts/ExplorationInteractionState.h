#pragma once
// Which pointer interactions an exploration's chart shows (the hover line
// and at most one of range, box and value selection) and whether they run
// along x (vertical lines, readout above the plot) or along y (horizontal
// lines, readout right of the plot). Stored in the chart's record under
// "interactionState"; the chart handed to the chart view carries the
// matching interaction configurations and room for the readout.
//
// JSON {"enabled": [raw values sorted ascending], "orientation"?}: reading
// needs "enabled" as an array of strings (unknown names are skipped,
// duplicates collapse); an "orientation" that is missing, null or no known
// name leaves the orientation to the chart.
//
// Plain values; any thread.

#include <VornCore/Foundation/JsonFwd.h>

#include <optional>
#include <set>
#include <string_view>

// Only declared: the state is kept in every chart's record, and most of its
// readers never see a chart specification.
namespace vorn::chart {
struct Chart;
struct Color;
}

namespace vorn {

enum class ExplorationChartInteraction { line, rangeSelection, boxSelection, valueSelection };
enum class ExplorationInteractionOrientation { vertical, horizontal };

[[nodiscard]] std::string_view rawValue(ExplorationChartInteraction interaction);
[[nodiscard]] std::optional<ExplorationChartInteraction> explorationChartInteraction(std::string_view raw);
[[nodiscard]] std::string_view rawValue(ExplorationInteractionOrientation orientation);
[[nodiscard]] std::optional<ExplorationInteractionOrientation> explorationInteractionOrientation(std::string_view raw);
// The id of the page interaction that draws it ("exploration-line" …).
[[nodiscard]] std::string_view pageInteractionId(ExplorationChartInteraction interaction);
// Range, box and value selection: at most one of them is on.
[[nodiscard]] bool isSelectionInteraction(ExplorationChartInteraction interaction);

struct ExplorationInteractionState {
    std::set<ExplorationChartInteraction> enabled;
    std::optional<ExplorationInteractionOrientation> orientation;

    friend bool operator==(const ExplorationInteractionState&, const ExplorationInteractionState&) = default;

    [[nodiscard]] static ExplorationInteractionState empty() { return {}; }
    [[nodiscard]] bool isEnabled(ExplorationChartInteraction interaction) const { return enabled.count(interaction) > 0; }

    // Enabling a selection switches the other selections off; the line
    // combines with any of them.
    [[nodiscard]] ExplorationInteractionState setting(ExplorationChartInteraction interaction, bool on) const;
    [[nodiscard]] ExplorationInteractionState toggling(ExplorationChartInteraction interaction) const
    {
        return setting(interaction, !isEnabled(interaction));
    }

    [[nodiscard]] Json toJson() const;
    // Throws DecodingError without "enabled" or for a value of the wrong type.
    static ExplorationInteractionState fromJson(const Json& value);
};

// Horizontal when the chart's first mark is a bar, vertical otherwise (a
// line, area, point or cell mark, or no mark).
[[nodiscard]] ExplorationInteractionOrientation inferredInteractionOrientation(const chart::Chart& chart);

// The strip the readout needs beside the chart view: 0 with nothing on,
// else 96 points right of it (horizontal) or 28 above it (vertical).
[[nodiscard]] double interactionGutterInset(const ExplorationInteractionState& state,
    ExplorationInteractionOrientation orientation);

// The chart as the chart view shows it: its interactions replaced by the
// enabled ones' configurations (line, range, box, value, in that order;
// none with nothing on), drawn in `accent`. The gutter's strip is laid out
// beside the chart view, so the chart itself keeps its axes' insets. A strip
// on the right stands where the chart's right margin was: that margin is
// less the strip (never below 0), so the plot does not keep both empty
// beside it; whatever the page puts there (a right axis, the legends)
// still widens it as it needs.
[[nodiscard]] chart::Chart chartApplyingInteractions(const ExplorationInteractionState& state,
    ExplorationInteractionOrientation orientation, chart::Chart chart, const chart::Color& accent);

} // namespace vorn
