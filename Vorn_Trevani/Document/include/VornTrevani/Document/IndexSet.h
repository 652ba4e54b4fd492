#pragma once
// A set of non-negative positions kept as ascending, disjoint, non-adjacent
// ranges (a table's selected rows or columns).
//
// JSON form: {"indexes":[{"location":first,"length":count}, …]} with the
// ranges in ascending order. Stored sets are outside input and are never
// trusted: reading clips every range to [0, maximumPosition], drops empty and
// negative-length ranges and merges overlaps, so a crafted file cannot make a
// set that covers more than the positions a table can have. Callers that walk
// positions clamp further to their table with clampedTo().

#include <VornCore/Foundation/JsonFwd.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace vorn {

class IndexSet {
public:
    struct Range {
        int64_t location = 0;
        int64_t length = 0;
        [[nodiscard]] int64_t end() const noexcept { return location + length; }
        friend bool operator==(const Range&, const Range&) = default;
    };

    // One past the largest position a set can hold (2^48): more rows than any
    // preview or value table has, and far from int64 overflow.
    static constexpr int64_t maximumPosition = int64_t(1) << 48;

    IndexSet() = default;
    IndexSet(std::initializer_list<int64_t> positions);
    static IndexSet fromRange(int64_t location, int64_t length);

    void insert(int64_t position);
    void insertRange(int64_t location, int64_t length);

    [[nodiscard]] bool contains(int64_t position) const noexcept;
    [[nodiscard]] bool isEmpty() const noexcept { return m_ranges.empty(); }
    [[nodiscard]] int64_t count() const noexcept;
    [[nodiscard]] const std::vector<Range>& ranges() const noexcept { return m_ranges; }
    // The positions below `limit` only.
    [[nodiscard]] IndexSet clampedTo(int64_t limit) const;
    // Every position in ascending order; callers clamp first.
    [[nodiscard]] std::vector<int64_t> positions() const;

    friend bool operator==(const IndexSet&, const IndexSet&) = default;

    [[nodiscard]] Json toJson() const;
    // Throws DecodingError when the shape is wrong (not an object, no
    // "indexes" array, a range without integer "location" and "length").
    static IndexSet fromJson(const Json& value);

private:
    std::vector<Range> m_ranges;
};

} // namespace vorn
