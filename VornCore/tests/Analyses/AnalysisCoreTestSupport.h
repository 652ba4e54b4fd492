#pragma once
// Frames over generated rows for the core's analysis tests, and a fixture
// with a preview engine over private cache folders.

#include "CoreTestSupport.h"

#include "VornCore/Preview/EngineCacheFolders.h"
#include "VornCore/Preview/PreviewEngine.h"
#include "VornCore/Sources/UserProvidedQueryFlowSource.h"

namespace vorn::testing {

inline FlowDataFramePtr rowsFrame(const std::string& sql, std::vector<AnyTransform> steps = {},
    const std::string& name = "Rows")
{
    return FlowDataFrame::make(
        Uuid::random(), name, AnyFlowSource(UserProvidedQueryFlowSource(sql, {}, {})), std::move(steps));
}

class AnalysisTest : public ::testing::Test {
protected:
    TempFolder folder{"vorn-core-analyses"};
    PreviewEngine engine{EngineCacheFolders::inside(folder.file("cache"))};
    ExternalCredentials credentials;
};

} // namespace vorn::testing
