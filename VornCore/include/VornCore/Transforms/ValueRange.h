#pragma once
// A range of cell values given by its two ends, as merge and nullify steps use
// it. Nothing checks that `start` does not exceed `end`: the engine compares
// the values when the step runs.

#include "VornCore/Foundation/JsonFwd.h"
#include "VornCore/Values/AnyDatabaseValue.h"

#include <string>

namespace vorn {

struct ValueRange {
    AnyDatabaseValue start;
    AnyDatabaseValue end;

    ValueRange(AnyDatabaseValue start, AnyDatabaseValue end);

    // "Values from 1 to 10", the ends by their display text.
    [[nodiscard]] std::string summary() const;

    // {"start": …, "end": …}
    [[nodiscard]] Json toJson() const;
    // Both ends are required.
    static ValueRange fromJson(const Json& object);

    friend bool operator==(const ValueRange& a, const ValueRange& b) { return a.start == b.start && a.end == b.end; }
};

} // namespace vorn
