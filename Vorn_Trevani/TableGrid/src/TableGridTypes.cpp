/*
 * Checks raw date input modes and provides the small index set helpers that yield the ends of a
 * set or build a contiguous one.
 */
#include "VornTrevani/TableGrid/TableGridTypes.h"

#include <algorithm>

namespace vorn {

std::optional<TableGridDateInputMode> tableGridDateInputModeFromRaw(int raw)
{
    // A mode numbered above 4 would be refused until this bound is raised.
    if (raw < 0 || raw > 4)
        return std::nullopt;
    return static_cast<TableGridDateInputMode>(raw);
}

namespace gridIndexes {

std::optional<int64_t> first(const IndexSet& set)
{
    if (set.isEmpty())
        return std::nullopt;
    return set.ranges().front().location;
}

std::optional<int64_t> last(const IndexSet& set)
{
    if (set.isEmpty())
        return std::nullopt;
    // A run's end is exclusive: location 3 with length 2 ends at 5, so the last index is 4.
    return set.ranges().back().end() - 1;
}

IndexSet closedRange(int64_t a, int64_t b)
{
    const int64_t low = std::min(a, b);
    const int64_t high = std::max(a, b);
    return IndexSet::fromRange(low, high - low + 1);
}

IndexSet all(int64_t count)
{
    return IndexSet::fromRange(0, count);
}

} // namespace gridIndexes

} // namespace vorn
