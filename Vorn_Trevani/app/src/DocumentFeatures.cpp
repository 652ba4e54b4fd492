/*
 * Gathers in one value the item kind and the manager types that the application adds to its
 * documents. Most managers need nothing from the caller; the asset store takes the chart scheme,
 * and the core engine manager takes the two callbacks.
 */
#include "VornTrevani/App/DocumentFeatures.h"

#include "VornTrevani/Assets/DocumentAssetStore.h"
#include "VornTrevani/Canvas/CanvasConnections.h"
#include "VornTrevani/Canvas/CanvasZoomController.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Dictionary/DocumentAdvisoryCenterManager.h"
#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"
#include "VornTrevani/Pipeline/DocumentAutoRefreshCoordinator.h"
#include "VornTrevani/Pipeline/DocumentCoreEngineManager.h"
#include "VornTrevani/Pipeline/DocumentLocalSourceMonitor.h"
#include "VornTrevani/Profile/ProfileController.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"

#include <utility>

namespace vorn {

// The arguments are taken by value and moved on, so each may be used only once below.
// `credentials` and `engine` are handed over uncalled: no engine is made and no credentials are
// read while the list is put together. The core engine manager takes them in the reverse order of
// this signature.
DocumentFeatures applicationDocumentFeatures(ChartAssetScheme chartAssets, std::function<ExternalCredentials()> credentials,
    std::function<std::shared_ptr<PreviewEngine>()> engine)
{
    DocumentFeatures features;
    features.itemKinds = {DataChart::itemKind()};
    features.managers = {
        CanvasConnections::managerType(),
        DocumentTabBarAdapter::managerType(),
        CanvasZoomController::managerType(),
        DocumentAssetStore::managerType(std::move(chartAssets)),
        DocumentCoreEngineManager::managerType(std::move(engine), std::move(credentials)),
        DocumentActivityCenterManager::managerType(),
        DocumentAutoRefreshCoordinator::managerType(),
        DocumentAdvisoryCenterManager::managerType(),
        DocumentLocalSourceMonitor::managerType(),
        ProfileController::managerType(),
    };
    return features;
}

} // namespace vorn
