#pragma once
// Builders shared by the conversion tests: fixed identifiers (the content
// hash of a user query reads its frames' ids, so pinned hashes need them)
// and frames over each source kind.

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace vorn::testing {

inline Uuid fixedUuid(std::string_view text)
{
    auto uuid = Uuid::fromString(text);
    EXPECT_TRUE(uuid.has_value()) << text;
    return uuid.value_or(Uuid());
}

template <class Kind>
FlowDataFramePtr frameWith(const Kind& source, std::vector<AnyTransform> steps = {}, std::string name = "Frame",
    std::string_view id = "00000000-0000-4000-8000-000000000001")
{
    return FlowDataFrame::make(fixedUuid(id), std::move(name), AnyFlowSource(source), std::move(steps));
}

} // namespace vorn::testing
