#pragma once
// The document features a frame view's tests need: the pipeline's managers
// and the tab bar (profile and change-history buttons open tabs).

#include "PipelineTestSupport.h"

#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"

namespace vorn::test {

inline DocumentFeatures featuresWithTabs()
{
    DocumentFeatures features = pipelineFeatures();
    features.managers.push_back(DocumentTabBarAdapter::managerType());
    return features;
}

} // namespace vorn::test
