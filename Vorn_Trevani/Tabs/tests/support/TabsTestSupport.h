#pragma once
// A document with real tab state (DocumentTabBarAdapter) for the tests of the
// tabs and of the window, and frames added to it through its items manager.

#include "DocumentTestSupport.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <QRectF>

#include <memory>
#include <string>
#include <vector>

namespace vorn::test {

// A new project with the tab feature and `itemKinds` registered, using the
// environment's recording services.
inline std::unique_ptr<Document> tabbedDocument(RecordingEnvironment& environment,
                                                std::vector<DocumentItemKind> itemKinds = {})
{
    DocumentFeatures features;
    features.itemKinds = std::move(itemKinds);
    features.managers = {DocumentTabBarAdapter::managerType()};
    return std::make_unique<Document>(environment.services(), std::move(features));
}

// A visible frame named `name` over a local file, added to the document.
inline std::shared_ptr<DataFrame> addFrame(Document& document, const std::string& name,
                                           const std::string& path = "/data/orders.csv")
{
    auto frame = DataFrame::make(&document, flowFrame(name, path), QRectF(0, 0, 400, 300));
    document.itemsManager()->insertItem({frame}, false);
    return frame;
}

} // namespace vorn::test
