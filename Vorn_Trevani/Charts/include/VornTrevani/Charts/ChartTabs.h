#pragma once
// Charts as the window's tabs show them.
//
// Main thread only.

#include "VornTrevani/Charts/DataChart.h"

namespace vorn {

class Document;

// The chart item of the document's selected tab when that tab shows a chart
// (kind Exploration); none otherwise, also when the document has no tabs.
[[nodiscard]] DataChartPtr selectedExplorationChart(const Document& document);

} // namespace vorn
