/*
 * Gives a chart its own query through a dynamic frame, or takes it away, with undo. Both
 * operations build a new list of dynamic frames and a new binding, then hand them to
 * restoreChartQueryState, which puts them in place and registers the way back. The list and the
 * chart's binding change together, so a step in either direction restores both.
 */
#include "VornTrevani/Canvas/ChartQueries.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace vorn {

namespace {

// What a chart query changes: the document's dynamic frames (records are
// replaced, never edited, so a kept list is the old state) and the chart's
// binding.
struct ChartQueryState {
    std::vector<DynamicFrameRecordPtr> dynamicFrames;
    std::optional<Uuid> binding;
};

// Puts `state` in place and registers the step back to what was there.
void restoreChartQueryState(
    Document& document, UndoManager& undo, const std::shared_ptr<DataChart>& chart, ChartQueryState state)
{
    // Has to be read before anything is set, because this is the state the undo step returns to.
    ChartQueryState now{document.dynamicFrames(), chart->dynamicFrameId()};
    document.setDynamicFrames(std::move(state.dynamicFrames));
    document.bindDynamicFrames();
    chart->setDynamicFrameId(state.binding);
    // The undo step can outlive the document and the chart, so it holds neither alive and does
    // nothing once either is gone.
    QPointer<Document> guard(&document);
    std::weak_ptr<DataChart> weakChart = chart;
    UndoManager* manager = &undo;
    // Running the step calls this function again, which registers the opposite step. That is how
    // an undo becomes redoable.
    undo.registerUndo(&document, [guard, manager, weakChart, now] {
        if (const auto alive = weakChart.lock(); guard && alive)
            restoreChartQueryState(*guard, *manager, alive, now);
    });
}

std::shared_ptr<DataChart> sharedChart(Document& document, DataChart& chart)
{
    // Gets shared ownership of the chart through the document, as the undo step needs a weak
    // pointer. It is null when the document has no chart with this id, and both operations then
    // stop.
    return std::dynamic_pointer_cast<DataChart>(document.item(chart.id()));
}

DynamicFrameRecordPtr boundFrame(const Document& document, const DataChart& chart)
{
    if (!chart.dynamicFrameId())
        return nullptr;
    for (const DynamicFrameRecordPtr& frame : document.dynamicFrames())
        if (frame->id() == *chart.dynamicFrameId())
            return frame;
    // Also reached when the chart is bound to an id that is not in the list, which callers treat
    // as having no query.
    return nullptr;
}

} // namespace

DynamicFrameRecordPtr applyChartQuery(Document& document, DataChart& chart, const std::string& query)
{
    return applyChartQuery(document, chart, query, document.undoManager());
}

void removeChartQuery(Document& document, DataChart& chart)
{
    removeChartQuery(document, chart, document.undoManager());
}

DynamicFrameRecordPtr applyChartQuery(Document& document, DataChart& chart, const std::string& query, UndoManager& undo)
{
    const std::shared_ptr<DataChart> shared = sharedChart(document, chart);
    if (!shared)
        return nullptr;
    std::vector<DynamicFrameRecordPtr> frames = document.dynamicFrames();
    DynamicFrameRecordPtr existing = boundFrame(document, chart);
    if (!existing) {
        const auto dataset = chart.datasetFrameId()
            ? std::dynamic_pointer_cast<DataFrame>(document.item(*chart.datasetFrameId())) : nullptr;
        if (!dataset)
            return nullptr;
        // A first query needs a dataset frame to read from. The new record joins the list before
        // the replacement below, so new and existing records take the same path.
        existing = DynamicFrameRecord::make(Uuid::random(), chart.name(), dataset->flowDataFrame()->id());
        frames.push_back(existing);
    }
    const DynamicFrameRecordPtr queried = existing->withQuery(query);
    // Matches by pointer, so only this chart's record is swapped and the others stay shared with
    // the old list.
    std::replace(frames.begin(), frames.end(), existing, queried);
    restoreChartQueryState(document, undo, shared, {std::move(frames), queried->id()});
    return queried;
}

void removeChartQuery(Document& document, DataChart& chart, UndoManager& undo)
{
    const std::shared_ptr<DataChart> shared = sharedChart(document, chart);
    const DynamicFrameRecordPtr bound = shared ? boundFrame(document, chart) : nullptr;
    if (!bound)
        return;
    std::vector<DynamicFrameRecordPtr> frames = document.dynamicFrames();
    frames.erase(std::remove_if(frames.begin(), frames.end(),
                     [&](const DynamicFrameRecordPtr& frame) { return frame->id() == bound->id(); }),
        frames.end());
    restoreChartQueryState(document, undo, shared, {std::move(frames), std::nullopt});
    // Named after the step is registered, and only when there was a query to remove.
    undo.setActionName(
        QCoreApplication::translate("vorn::ChartQueries", "Remove Chart Query").toStdString());
}

} // namespace vorn
