#pragma once
// One suggested pairing of a union: a column of the first frame, one of the
// second (either may be absent when the other frame has no partner), and
// the type the stacked column takes.

#include "CVornCore/Records/CCastableType.h"

#include <optional>
#include <string>

namespace cvorn {

struct ColumnMatchResult {
    std::optional<std::string> dataset1Column;
    std::optional<std::string> dataset2Column;
    CCastableType finalType;
};

} // namespace cvorn
