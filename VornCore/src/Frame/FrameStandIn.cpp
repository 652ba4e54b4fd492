// Temporary stand-in until the frame module provides it; removed before merge.
#include "VornCore/Frame/CombinedSourceLocation.h"
#include "VornCore/Frame/FlowDataFrame.h"

#include <set>

namespace vorn {

// Reduces the frames' locations to one value, from the coarsest test to the finest. The order
// matters, since each test relies on what the earlier ones have ruled out. The pointers in the
// list must not be null.
FlowSourceLocation combinedFlowSourceLocation(const std::vector<FlowDataFramePtr>& frames)
{
    if (frames.empty())
        return FlowSourceLocation::local;
    std::set<FlowSourceLocation> locations;
    for (const auto& frame : frames)
        locations.insert(frame->source().flowSourceLocation());
    if (locations.size() == 1 && *locations.begin() == FlowSourceLocation::local)
        return FlowSourceLocation::local;
    // All-local lists have already returned, so a local entry here sits beside at least one other
    // location: local plus motherduck gives mixedLocation.
    if (locations.count(FlowSourceLocation::local))
        return FlowSourceLocation::mixedLocation;
    if (locations.size() >= 2)
        return FlowSourceLocation::mixedInformation;
    // Exactly one location is left, and it is not local.
    const FlowSourceLocation only = *locations.begin();
    if (only == FlowSourceLocation::motherduck || only == FlowSourceLocation::mixedLocation
        || only == FlowSourceLocation::mixedInformation)
        return only;
    // Each frame is compared with the first one, which is enough to show that they all agree.
    const AnyFlowSource& first = frames.front()->source();
    for (const auto& frame : frames) {
        const AnyFlowSource& s = frame->source();
        if (s.flowSourceType() != first.flowSourceType())
            return FlowSourceLocation::mixedInformation;
        if (auto a = s.as<AthenaFlowSource>()) {
            // The type test above guarantees that the first source has this kind too, so its cast
            // can be dereferenced.
            auto f = first.as<AthenaFlowSource>();
            if (a->accountId() != f->accountId() || a->region() != f->region())
                return FlowSourceLocation::mixedInformation;
        } else if (auto b = s.as<BigQueryFlowSource>()) {
            if (b->projectId() != first.as<BigQueryFlowSource>()->projectId())
                return FlowSourceLocation::mixedInformation;
        } else if (!s.as<ClickHouseFlowSource>() && !s.as<SnowflakeFlowSource>() && !s.as<PostgresFlowSource>()) {
            return FlowSourceLocation::mixedInformation;
        }
    }
    return only;
}

} // namespace vorn
