#pragma once
// Charts as the window's tabs show them.
//
// Main thread only.

#include "VornTrevani/Charts/DataChart.h"

namespace vorn {

class DataFrame;
class Document;

// The chart item of the document's selected tab when that tab shows a chart
// (kind Exploration); none otherwise, also when the document has no tabs.
[[nodiscard]] DataChartPtr selectedExplorationChart(const Document& document);

// Which existing chart of a frame is opened again: New Chart reuses only one
// never configured (pristineChart), so a frame whose chart was built gets a
// second chart; the assistant's chart opening goes on with the chart the
// frame has (the first that reads it), whatever it holds.
enum class ChartReuse { pristineOnly, anyOfFrame };

// Opens a chart of the frame in a tab and returns it: the chart `reuse`
// names, else a new one, named after the frame followed by " Chart" (made
// unique among the items) and added with undo.
DataChartPtr openExploration(Document& document, const DataFrame& frame, ChartReuse reuse = ChartReuse::pristineOnly);

} // namespace vorn
