#pragma once
// What every document of the application is made with: the item kinds and
// managers of the features, registered with the document in the order the
// project file writes them. The document controller passes them, with the
// services, to each document it makes.
//
// Main thread only.

#include "VornTrevani/Assets/ChartAssetScheme.h"
#include "VornTrevani/Document/DocumentManager.h"

namespace vorn {

[[nodiscard]] DocumentFeatures applicationDocumentFeatures(ChartAssetScheme chartAssets = {});

} // namespace vorn
