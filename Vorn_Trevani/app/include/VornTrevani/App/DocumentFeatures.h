#pragma once
// What every document of the application is made with: the item kinds and
// managers of the features, registered with the document in the order the
// project file writes them. The document controller passes them, with the
// services, to each document it makes. `credentials` gives every engine
// request of a document the stored accounts' credentials (none when empty);
// `engine` makes a document's preview engine (a new one when empty).
//
// Main thread only.

#include "VornTrevani/Assets/ChartAssetScheme.h"
#include "VornTrevani/Document/DocumentManager.h"

#include <VornCore/Credentials/ExternalCredentials.h>

#include <functional>
#include <memory>

namespace vorn {

class PreviewEngine;

[[nodiscard]] DocumentFeatures applicationDocumentFeatures(ChartAssetScheme chartAssets = {},
    std::function<ExternalCredentials()> credentials = {}, std::function<std::shared_ptr<PreviewEngine>()> engine = {});

} // namespace vorn
