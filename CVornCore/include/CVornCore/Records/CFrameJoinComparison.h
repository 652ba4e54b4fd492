#pragma once
// One condition of a join: column1 of the first frame compared with column2
// of the second.

#include <cstdint>
#include <string>

namespace cvorn {

// Codes are the comparator's position in this list.
enum class CJoinComparator : int32_t {
    equal = 0,
    notEqual = 1,
    lessThan = 2,
    lessThanOrEqual = 3,
    greaterThan = 4,
    greaterThanOrEqual = 5,
};

struct CFrameJoinComparison {
    std::string column1;
    std::string column2;
    CJoinComparator comparator = CJoinComparator::equal;

    friend bool operator==(const CFrameJoinComparison&, const CFrameJoinComparison&) = default;
};

} // namespace cvorn
