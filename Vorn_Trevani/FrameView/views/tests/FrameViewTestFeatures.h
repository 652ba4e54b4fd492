#pragma once
// The document features a frame view's tests need: the pipeline's managers
// and the tab bar (profile and change-history buttons open tabs), and the
// menus' page entries, registered as the application registers them.

#include "PipelineTestSupport.h"

#include "VornTrevani/ChangeHistory/ChangeHistoryMenuEntries.h"
#include "VornTrevani/Dictionary/DictionaryMenuEntries.h"
#include "VornTrevani/Pages/PageMenuEntries.h"
#include "VornTrevani/Profile/ProfileMenuEntries.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"

namespace vorn::test {

inline DocumentFeatures featuresWithTabs()
{
    PageMenuRegistry& menus = PageMenuRegistry::application();
    registerChangeHistoryMenuEntries(menus);
    registerDictionaryMenuEntries(menus);
    registerProfileMenuEntries(menus);
    DocumentFeatures features = pipelineFeatures();
    features.managers.push_back(DocumentTabBarAdapter::managerType());
    return features;
}

} // namespace vorn::test
