#pragma once
// Filters written back from a chart on the canvas into its data: a range or
// box selected in the chart becomes filter rules on the columns its axes are
// bound to, and "Keep Only in Dataset" / "Remove from Dataset" append them,
// as one filter step, to every frame that feeds the chart through a
// read/write connection.
//
// The rules name the chart's source columns. A frame connected read/write
// that lacks one of them is skipped (its pipeline would only fail) and named
// to the user; every frame that is filtered changes in one undo step.
//
// Main thread only (reads and changes the document's frames).

#include "VornTrevani/Charts/ExplorationAggregateState.h"
#include "VornTrevani/Charts/ExplorationInteractionState.h"

#include <ChartSpec/Chart/Chart.h>
#include <ChartSpec/Interactions/InteractionEvent.h>
#include <ChartSpec/Values/DataTable.h>
#include <VornCore/Filters/FilterRule.h>
#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Preview/Schema.h>

#include <QString>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vorn {

class Document;

// Which axis a range selection runs along: x for vertical interactions, y
// for horizontal ones (the chart's interaction orientation).
using ChartSelectionOrientation = ExplorationInteractionOrientation;

using DataDomain = std::pair<double, double>; // lower, upper
using ColumnKinds = std::map<std::string, chart::DataKind>;
using ChartSelectionEvent = std::variant<chart::RangeEvent, chart::RectSelectEvent>;

struct DatasetFilterSelection {
    std::vector<FilterRule> keepRules;
    // Only when one axis qualifies.
    std::optional<std::vector<FilterRule>> removeRules;
    std::optional<DataDomain> xDomain;
    std::optional<DataDomain> yDomain;
    std::string interactionId;
};

// The kinds of the schema's columns by their types.
[[nodiscard]] ColumnKinds datasetColumnKinds(const std::vector<SchemaItem>& schema);

// What a selection filters. An axis qualifies when its channel in the
// chart's first mark is bound to a column known here as numeric or temporal,
// the selection has both bounds on it, and, while the aggregate is active,
// the column is one it groups by (its series column included). A range uses
// the orientation's axis; a box each qualifying axis, x first. Temporal
// bounds (milliseconds since 1970) become dates. None when nothing qualifies.
[[nodiscard]] std::optional<DatasetFilterSelection> datasetFilter(const ChartSelectionEvent& event,
    const chart::Chart& chart, ChartSelectionOrientation orientation, const ExplorationAggregateState& aggregate,
    const ColumnKinds& kinds);

// Whether a read/write connection runs into the chart.
[[nodiscard]] bool hasReadWriteConnection(const Document& document, const Uuid& chartId);

// The menu items a selection offers, in menu order.
struct DatasetFilterMenuEntry {
    enum class Action { keepOnly, remove };
    Action action = Action::keepOnly;
    QString title;
    bool enabled = true;
    QString toolTip;
    std::vector<FilterRule> rules;
    // Keep only: the domains the chart zooms to.
    std::optional<DataDomain> xDomain;
    std::optional<DataDomain> yDomain;
    // The interaction whose selection it filters by (cleared after the zoom).
    std::string interactionId;
};
[[nodiscard]] std::vector<DatasetFilterMenuEntry> datasetFilterMenuEntries(const DatasetFilterSelection& selection,
    bool hasReadWriteConnection);

struct DatasetFilterOutcome {
    // The frames given the filter step, in connection order.
    std::vector<Uuid> filteredFrames;
    // The names of read/write-connected frames lacking a rule's column.
    std::vector<std::string> skippedFrameNames;
};

// Appends one filter step with `rules` to every frame connected read/write
// into the chart, all in one undo step named `actionName`. Connections to an
// item that is no frame are passed over.
DatasetFilterOutcome applyDatasetFilter(Document& document, const Uuid& chartId, const std::vector<FilterRule>& rules,
    const QString& actionName);

// The alert's text for skipped frames; empty when none was skipped.
[[nodiscard]] QString skippedFramesMessage(const std::vector<std::string>& names);

} // namespace vorn
