/*
 * Picks the undo manager for what the window shows: the selected exploration chart's comes first,
 * then the current page's, and the document's when neither exists.
 */
#include "VornTrevani/Window/UndoRouting.h"

#include "VornTrevani/Charts/ChartTabs.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

namespace vorn {

ObservableUndoManager* undoManagerForCurrentContent(const Document& document)
{
    if (const DataChartPtr chart = selectedExplorationChart(document))
        return ObservableUndoManager::forScope(chart.get());
    if (ObservableUndoManager* page = document.pageUndoManager())
        return page;
    return document.observableUndoManager();
}

} // namespace vorn
