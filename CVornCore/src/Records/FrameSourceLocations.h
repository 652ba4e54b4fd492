#pragma once
// The locations of the frames a source reads (private to the engine).

#include "CVornCore/Records/CFlowDataFrame.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace cvorn {

// Each location of the frames' sources once, in the order first met.
inline std::vector<CSourceLocation> sourceLocationsOf(const std::vector<const CFlowDataFrame*>& frames)
{
    std::vector<CSourceLocation> locations;
    for (const auto* frame : frames) {
        for (const auto location : frame->source().sourceLocation()) {
            if (std::find(locations.begin(), locations.end(), location) == locations.end())
                locations.push_back(location);
        }
    }
    return locations;
}

} // namespace cvorn
