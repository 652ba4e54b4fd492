#pragma once
// An inclusive range of cell values, as a nullify or merge step selects them.
// A range whose two ends are both NULL is "absent".

#include "CVornCore/Records/CAnyDBValue.h"

namespace cvorn {

struct CValueRange {
    CAnyDBValue rangeStart;
    CAnyDBValue rangeEnd;

    [[nodiscard]] bool isAbsent() const noexcept { return rangeStart.isNull() && rangeEnd.isNull(); }
};

} // namespace cvorn
