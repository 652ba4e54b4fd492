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

// Opens a chart of the frame in a tab and returns it: the frame's first chart
// that was never configured (pristineChart), else a new one, named after the
// frame followed by " Chart" (made unique among the items) and added with
// undo. So a frame whose chart was built gets a second chart.
DataChartPtr openExploration(Document& document, const DataFrame& frame);

} // namespace vorn
