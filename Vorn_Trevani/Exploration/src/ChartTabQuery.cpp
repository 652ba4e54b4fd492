/*
 * Applies a query to a chart in a document, or removes it, through the undo manager of the chart's
 * scope. Applying offers a preview that has already run, binds the chart to the query's frame, and
 * then makes sure that frame has content.
 */
#include "VornTrevani/Exploration/ChartTabQuery.h"

#include "VornTrevani/Canvas/ChartQueries.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Exploration/DynamicFrameContents.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include <QCoreApplication>

namespace vorn {

DynamicFrameRecordPtr applyTabChartQuery(
    Document& document, DataChart& chart, const std::string& query, const std::optional<RanQueryPreview>& preview)
{
    ObservableUndoManager* undo = ObservableUndoManager::forScope(&chart);
    // Offered before the record changes: it is taken before the chart,
    // bound, asks for a computation.
    DynamicFrameContents& contents = DynamicFrameContents::of(document);
    if (preview)
        contents.offerPreview(preview->content, preview->flow);
    const DynamicFrameRecordPtr frame = applyChartQuery(document, chart, query, undo->core());
    // Comes before the null check so that a failed query does not leave its preview on offer.
    contents.withdrawPreview();
    if (!frame)
        return nullptr;
    // Named only after success, so a failed query sets no action name.
    undo->setActionName(QCoreApplication::translate("ChartTabQuery", "Apply Chart Query"));
    contents.ensureContent(frame->id());
    return frame;
}

void removeTabChartQuery(Document& document, DataChart& chart)
{
    removeChartQuery(document, chart, ObservableUndoManager::forScope(&chart)->core());
}

} // namespace vorn
