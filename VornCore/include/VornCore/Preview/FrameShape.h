#pragma once
// The row and column counts of a frame's result.

#include "VornCore/Foundation/JsonFwd.h"

#include "CVornCore/Preview/CFrameShape.h"

#include <cstdint>

namespace vorn {

struct FrameShape {
    uint64_t nRows = 0;
    uint64_t nColumns = 0;

    FrameShape() = default;
    FrameShape(uint64_t rows, uint64_t columns)
        : nRows(rows)
        , nColumns(columns)
    {
    }

    // {"nRows", "nColumns"}.
    [[nodiscard]] Json toJson() const;
    // Both members required, unsigned integers; else DecodingError.
    static FrameShape fromJson(const Json& value);
};

} // namespace vorn
