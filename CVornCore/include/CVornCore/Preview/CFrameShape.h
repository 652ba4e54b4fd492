#pragma once
// The row and column counts of a frame's result, as the engine reports them.

#include <cstdint>

namespace cvorn {

struct CFrameShape {
    int64_t nRows = 0;
    int64_t nColumns = 0;
};

} // namespace cvorn
