#pragma once
// A chart tab's query applied and removed: each one step on the chart's own
// undo manager, the one the tab's Undo reaches ("Apply Chart Query" for an
// apply), not the document's. The preview just run for the text goes with
// the apply: when it still fits, the applied query's record takes it as its
// content and the query does not run again; otherwise the record's content
// is built once (a computation of it already under way is kept).
//
// Main thread only.

#include "VornTrevani/Document/DynamicFrameRecord.h"
#include "VornTrevani/Exploration/DynamicFrameContent.h"

#include <VornCore/Frame/FlowDataFrame.h>

#include <memory>
#include <optional>
#include <string>

namespace vorn {

class DataChart;
class Document;

// The run that made a preview: its rows and the flow it read.
struct RanQueryPreview {
    std::shared_ptr<const DynamicFrameContent> content;
    FlowDataFramePtr flow;
};

// The record the chart now reads, or none (nothing changed).
DynamicFrameRecordPtr applyTabChartQuery(
    Document& document, DataChart& chart, const std::string& query, const std::optional<RanQueryPreview>& preview);
void removeTabChartQuery(Document& document, DataChart& chart);

} // namespace vorn
