#pragma once
// Small builders and probes shared by the source tests.

#include "VornCore/Frame/FlowDataFrame.h"
#include "VornCore/Sources/AnyFlowSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vorn::testing {

inline FlowDataFramePtr localFrame(const std::string& name)
{
    return FlowDataFrame::make(Uuid::random(), name, AnyFlowSource(LocalFlowSource(FileUrl("/data/" + name + ".csv"))));
}

inline FlowDataFramePtr athenaFrame(
    const std::string& table, const std::string& region = "eu-west-1", int64_t accountId = 123456789012)
{
    return FlowDataFrame::make(
        Uuid::random(), table, AnyFlowSource(AthenaFlowSource(accountId, region, "AwsDataCatalog", "sales", table)));
}

template <class Kind>
FlowDataFramePtr frameOver(const std::string& name, const Kind& source)
{
    return FlowDataFrame::make(Uuid::random(), name, AnyFlowSource(source));
}

inline std::vector<std::string> keysOf(const Json& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// The error a read throws; fails the test when it throws none.
inline DecodingError decodingErrorOf(const std::function<void()>& read)
{
    try {
        read();
    } catch (const DecodingError& error) {
        return error;
    }
    ADD_FAILURE() << "expected a DecodingError";
    return DecodingError(DecodingError::Kind::dataCorrupted, "none");
}

} // namespace vorn::testing
