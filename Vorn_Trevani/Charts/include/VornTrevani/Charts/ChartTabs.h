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

// Opens the frame's chart (the first chart that reads the frame) in a tab and
// returns it. A frame without a chart first gets one, named after the frame
// followed by " Chart" (made unique among the items) and added with undo.
DataChartPtr openExploration(Document& document, const DataFrame& frame);

} // namespace vorn
