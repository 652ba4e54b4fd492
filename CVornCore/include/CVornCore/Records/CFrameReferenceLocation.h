#pragma once
// Where a query text refers to a frame: frame_reference('<frameId>') at
// `index` (the position the engine's query parser reported).

#include <cstdint>
#include <string>

namespace cvorn {

struct CFrameReferenceLocation {
    std::string frameId;
    int64_t index = 0;

    friend bool operator==(const CFrameReferenceLocation&, const CFrameReferenceLocation&) = default;
};

} // namespace cvorn
