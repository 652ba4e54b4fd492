#pragma once
// The engine's findings about one column of a frame.

#include "CVornCore/Records/CAnyDBValue.h"
#include "CVornCore/Records/CCastableType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cvorn {

// Categories: 0 suggestion, 1 warning. Kinds:
// 0 trailing characters (text values with blanks around them; values are
//   the affected distinct values, counts their rows),
// 1 potential NULLs (texts that stand for a missing value: "", "null",
//   "none", "n/a", …; values and counts as above),
// 2 float stored as integer (every finite value of a floating column is a
//   whole number; values are samples, counts holds the number of such rows),
// 3 numbers stored as text (every non-blank text reads as a number; values
//   are samples, counts holds the number of such rows).
struct CAdvisory {
    std::string column_name;
    int32_t category = 0;
    int32_t type = 0;
    CCastableType values_type;
    std::vector<CAnyDBValue> values;
    std::vector<int64_t> counts;
};

struct CColumnAdvisoryResult {
    std::string column;
    std::vector<CAdvisory> advisories;
};

} // namespace cvorn
