#pragma once
// A frame of any number of steps over a CSV of the columns "n" (integer)
// and "label" (text), for the benchmarks of long pipelines. The steps
// repeat a cycle of eight that keeps the frame's columns: a filter, upper
// case, trim, a cast, a rename there and back, a custom column and its
// deletion, which fold into one SELECT.

#include "VornCore/Frame/FlowDataFrame.h"
#include "VornCore/Sources/AnyFlowSource.h"
#include "VornCore/Sources/LocalFlowSource.h"
#include "VornCore/Transforms/ColumnCastTransform.h"
#include "VornCore/Transforms/CustomColumnTransform.h"
#include "VornCore/Transforms/DeleteColumnsTransform.h"
#include "VornCore/Transforms/FilterTransform.h"
#include "VornCore/Transforms/RenameColumnTransform.h"
#include "VornCore/Transforms/TrimTransform.h"
#include "VornCore/Transforms/UppercaseTransform.h"

#include <string>
#include <vector>

namespace vornbench {

inline vorn::FlowDataFramePtr longPipelineFrame(const std::string& csv, int count)
{
    using namespace vorn;
    std::vector<AnyTransform> pipeline;
    for (int i = 0; int(pipeline.size()) < count; ++i) {
        const std::vector<AnyTransform> cycle = {
            AnyTransform(FilterTransform({FilterRule{"n", ComparisonOperator::GREATER_THAN_OR_EQUALS, {AnyDatabaseValue(int64_t(-i))}}})),
            AnyTransform(UppercaseTransform("label", {})),
            AnyTransform(TrimTransform("label", {})),
            AnyTransform(ColumnCastTransform("n", CastableType::BigInt())),
            AnyTransform(RenameColumnTransform("label", "title")),
            AnyTransform(RenameColumnTransform("title", "label")),
            AnyTransform(CustomColumnTransform("\"n\" + " + std::to_string(i), "scratch", CastableType::BigInt(), {"n"}, std::nullopt)),
            AnyTransform(DeleteColumnsTransform({"scratch"})),
        };
        for (const AnyTransform& step : cycle) {
            if (int(pipeline.size()) < count)
                pipeline.push_back(step);
        }
    }
    return FlowDataFrame::make(Uuid::random(), "Long", AnyFlowSource(LocalFlowSource(FileUrl(csv))), std::move(pipeline));
}

} // namespace vornbench
