/*
 * Stores a set of non-negative positions as ranges that are sorted, do not overlap and do not
 * touch. Lookups can therefore use binary search, and equal sets have equal range lists. Insertion
 * clips to [0, maximumPosition) and merges at once, while fromJson collects, sorts and merges in
 * one pass.
 */
#include "VornTrevani/Document/IndexSet.h"

#include "VornCore/Foundation/Json.h"
#include <algorithm>

namespace vorn {

IndexSet::IndexSet(std::initializer_list<int64_t> positions)
{
    for (int64_t position : positions)
        insert(position);
}

IndexSet IndexSet::fromRange(int64_t location, int64_t length)
{
    IndexSet set;
    set.insertRange(location, length);
    return set;
}

void IndexSet::insert(int64_t position)
{
    insertRange(position, 1);
}

// A range partly below zero keeps its valid part: location -3 with length 5 covers -3 to 1 and is
// stored as location 0, length 2. One wholly outside adds nothing.
void IndexSet::insertRange(int64_t location, int64_t length)
{
    if (length <= 0)
        return;
    // Clip to [0, maximumPosition) without overflowing on huge inputs.
    int64_t start = std::clamp<int64_t>(location, 0, maximumPosition);
    // The test subtracts from maximumPosition instead of adding first, so location + length is
    // computed only when it cannot overflow.
    int64_t end = location > maximumPosition - std::min(length, maximumPosition) ? maximumPosition
                                                                                  : std::max<int64_t>(location + length, 0);
    end = std::min(end, maximumPosition);
    if (end <= start)
        return;
    // Merge with every range that overlaps or touches [start, end).
    auto first = std::lower_bound(m_ranges.begin(), m_ranges.end(), start,
        [](const Range& range, int64_t value) { return range.end() < value; });
    auto last = first;
    // Using <= also joins ranges that merely touch. With [2,5) and [8,10) stored, inserting [5,8)
    // absorbs both and leaves [2,10).
    while (last != m_ranges.end() && last->location <= end) {
        start = std::min(start, last->location);
        end = std::max(end, last->end());
        ++last;
    }
    first = m_ranges.erase(first, last);
    m_ranges.insert(first, Range{start, end - start});
}

// Finds the last range that starts at or before the position, the only one that could hold it.
// With [2,10) and [20,25), position 12 leads to [2,10) and fails on its end.
bool IndexSet::contains(int64_t position) const noexcept
{
    auto it = std::upper_bound(m_ranges.begin(), m_ranges.end(), position,
        [](int64_t value, const Range& range) { return value < range.location; });
    if (it == m_ranges.begin())
        return false;
    --it;
    return position < it->end();
}

int64_t IndexSet::count() const noexcept
{
    int64_t total = 0;
    for (const Range& range : m_ranges)
        total += range.length;
    return total;
}

// Ranges are sorted, so the first one at or past the limit ends the loop. A limit of 22 cuts
// [20,25) to location 20, length 2.
IndexSet IndexSet::clampedTo(int64_t limit) const
{
    IndexSet out;
    for (const Range& range : m_ranges) {
        if (range.location >= limit)
            break;
        out.m_ranges.push_back(Range{range.location, std::min(range.end(), limit) - range.location});
    }
    return out;
}

// Makes one element per position, so a single long range can need a lot of memory.
std::vector<int64_t> IndexSet::positions() const
{
    std::vector<int64_t> out;
    for (const Range& range : m_ranges)
        for (int64_t position = range.location; position < range.end(); ++position)
            out.push_back(position);
    return out;
}

Json IndexSet::toJson() const
{
    Json ranges = Json::array();
    for (const Range& range : m_ranges) {
        Json entry = Json::object();
        entry["location"] = range.location;
        entry["length"] = range.length;
        ranges.push_back(std::move(entry));
    }
    Json out = Json::object();
    out["indexes"] = std::move(ranges);
    return out;
}

IndexSet IndexSet::fromJson(const Json& value)
{
    json::requireObject(value, "an index set");
    const Json& ranges = json::array(value, "indexes");
    // Clip each range, sort once and merge, so a long stored list in any order
    // reads in n log n.
    std::vector<Range> clipped;
    clipped.reserve(ranges.size());
    for (const Json& range : ranges) {
        json::requireObject(range, "an index range");
        // One range gives at most one clipped range, which is why taking front is enough; empty
        // ones are skipped.
        IndexSet one = fromRange(json::int64(range, "location"), json::int64(range, "length"));
        if (!one.m_ranges.empty())
            clipped.push_back(one.m_ranges.front());
    }
    std::sort(clipped.begin(), clipped.end(), [](const Range& a, const Range& b) { return a.location < b.location; });
    IndexSet set;
    for (const Range& range : clipped) {
        // After sorting by start, only the last merged range can meet the next one. Stored [5,8)
        // and [0,5) become [0,8).
        if (!set.m_ranges.empty() && range.location <= set.m_ranges.back().end()) {
            Range& last = set.m_ranges.back();
            last.length = std::max(last.end(), range.end()) - last.location;
        } else {
            set.m_ranges.push_back(range);
        }
    }
    return set;
}

} // namespace vorn
