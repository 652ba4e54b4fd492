/*
 * Computes the order of the names after a drag and parses the row number that a drag carries.
 * moveRows splits the names into those carried and the rest, then inserts the carried ones as one
 * block.
 */
#include "VornTrevani/Inspector/ColumnMoves.h"

#include <algorithm>
#include <limits>

namespace vorn {

ColumnMove moveRows(const std::vector<std::string>& names, std::vector<int> moved, int dropRow)
{
    const int size = int(names.size());
    // Sorted and without duplicates, as the binary search below needs and so that `count` counts
    // each row once.
    std::sort(moved.begin(), moved.end());
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    moved.erase(std::remove_if(moved.begin(), moved.end(), [size](int row) { return row < 0 || row >= size; }),
        moved.end());
    dropRow = std::clamp(dropRow, 0, size);

    const int before = int(std::count_if(moved.begin(), moved.end(), [dropRow](int row) { return row < dropRow; }));
    // Moved rows above the drop leave gaps that close. With a b c d e, rows 1 and 3 dropped above
    // row 4 give a target of 4 − 2 = 2, and the order a c b d e.
    const int target = dropRow - before;
    std::vector<std::string> rest;
    std::vector<std::string> carried;
    rest.reserve(names.size());
    for (int row = 0; row < size; ++row)
        (std::binary_search(moved.begin(), moved.end(), row) ? carried : rest).push_back(names[size_t(row)]);
    rest.insert(rest.begin() + target, carried.begin(), carried.end());
    return {std::move(rest), target, int(carried.size())};
}

std::optional<int64_t> draggedRowNumber(const QByteArray& text)
{
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    if (at == text.size())
        return std::nullopt;
    // Accumulated as a negative number, whose range holds the smallest value.
    int64_t value = 0;
    for (; at < text.size(); ++at) {
        const char digit = text[at];
        if (digit < '0' || digit > '9')
            return std::nullopt;
        const int64_t d = digit - '0';
        // Tested before multiplying, since signed overflow is undefined.
        if (value < (std::numeric_limits<int64_t>::min() + d) / 10)
            return std::nullopt;
        value = value * 10 - d;
    }
    if (!negative) {
        // The smallest value has no positive counterpart, so its digits are accepted only with a
        // minus sign.
        if (value == std::numeric_limits<int64_t>::min())
            return std::nullopt;
        value = -value;
    }
    return value;
}

} // namespace vorn
