#pragma once
// Small builders and probes shared by the source tests.

#include "CoreTestSupport.h"

#include "VornCore/Sources/AthenaFlowSource.h"

#include <string>

namespace vorn::testing {

inline FlowDataFramePtr athenaFrame(
    const std::string& table, const std::string& region = "eu-west-1", int64_t accountId = 123456789012)
{
    return FlowDataFrame::make(
        Uuid::random(), table, AnyFlowSource(AthenaFlowSource(accountId, region, "AwsDataCatalog", "sales", table)));
}

} // namespace vorn::testing
