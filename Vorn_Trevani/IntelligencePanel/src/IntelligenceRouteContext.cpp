/*
 * Works out which surface and data frame a prompt refers to. The selected tab decides first;
 * without a usable one, a single selected frame is taken, then the document's only frame. A null
 * document returns early, with the context's default surface.
 */
#include "VornTrevani/IntelligencePanel/IntelligenceRouteContext.h"

#include <VornTrevani/Document/DataFrame.h>
#include <VornTrevani/Document/Document.h>
#include <VornTrevani/DocumentActions/SelectedFrames.h>
#include <VornTrevani/Tabs/DocumentTabBarAdapter.h>
#include <VornTrevani/Tabs/DocumentTabBarManager.h>

namespace vorn {

IntelligenceSubmissionContext routeContext(Document* document)
{
    IntelligenceSubmissionContext context;
    context.document = document;
    if (!document)
        return context;
    if (const DocumentTabBarItemPtr tab = selectedTab(*document)) {
        const DocumentItemPtr item = document->item(tab->id());
        // A tab whose item is not found gives a null frame here and falls through to the selection
        // below.
        if (auto frame = std::dynamic_pointer_cast<DataFrame>(item)) {
            context.surface = IntelligenceRouteSurface::dataset;
            context.dataFrame = frame;
            return context;
        }
        if (item && item->type() == DocumentItemType::Exploration) {
            context.surface = IntelligenceRouteSurface::chart;
            // A chart without a dataset id, or whose id does not lead to a DataFrame, still
            // returns the chart surface, with dataFrame unset.
            if (const std::optional<Uuid> dataset = item->datasetFrameId())
                context.dataFrame = std::dynamic_pointer_cast<DataFrame>(document->item(*dataset));
            return context;
        }
    }
    context.surface = IntelligenceRouteSurface::dataset;
    // Only an unambiguous frame is taken: with three frames in the document and none selected,
    // dataFrame stays unset.
    if (const auto selected = selectedDataFrames(*document); selected.size() == 1)
        context.dataFrame = selected.front();
    else if (const auto frames = document->frames(); frames.size() == 1)
        context.dataFrame = frames.front();
    return context;
}

} // namespace vorn
