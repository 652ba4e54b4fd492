#pragma once
// A chart's query: the query-backed dynamic frame a chart reads instead of
// its dataset frame. Applying a query makes that frame the first time (over
// the chart's dataset frame, named after the chart) and reuses it after;
// removing it unbinds the chart and drops the frame. Each is one undo step
// that puts back the previous query and binding exactly, so a second apply
// is undone to the first query, not to none.
//
// Main thread only.

#include "VornTrevani/Document/DynamicFrameRecord.h"

#include <string>

namespace vorn {

class DataChart;
class Document;
class UndoManager;

// The chart's dynamic frame with the query, or none (nothing changed) when
// the chart has neither a dynamic frame nor a dataset frame of the document.
DynamicFrameRecordPtr applyChartQuery(Document& document, DataChart& chart, const std::string& query);
// Nothing when the chart is bound to no dynamic frame of the document.
void removeChartQuery(Document& document, DataChart& chart);
// The same, with the step recorded on `undo` (the chart tab's own manager,
// which the tab's Undo reaches) instead of the document's.
DynamicFrameRecordPtr applyChartQuery(Document& document, DataChart& chart, const std::string& query, UndoManager& undo);
void removeChartQuery(Document& document, DataChart& chart, UndoManager& undo);

} // namespace vorn
