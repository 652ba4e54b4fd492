#pragma once
// A stable merge sort that stays within its range whatever the comparison
// does. Completion orders candidates with comparisons built from several
// rules; std::stable_sort's guarantees (and its bounds) rest on a strict
// weak ordering, which a rule chain must not be trusted to give.

#include <algorithm>
#include <vector>

namespace vorn::editor {

template <typename T, typename Less>
void stableMergeSort(std::vector<T>& values, Less less)
{
    const size_t count = values.size();
    if (count < 2)
        return;
    std::vector<T> buffer(values);
    for (size_t width = 1; width < count; width *= 2) {
        for (size_t left = 0; left < count; left += 2 * width) {
            const size_t middle = std::min(left + width, count);
            const size_t right = std::min(left + 2 * width, count);
            size_t i = left;
            size_t j = middle;
            size_t out = left;
            // Take from the right half only when it is strictly smaller, so
            // equal elements keep their order.
            while (i < middle && j < right)
                buffer[out++] = less(values[j], values[i]) ? values[j++] : values[i++];
            while (i < middle)
                buffer[out++] = values[i++];
            while (j < right)
                buffer[out++] = values[j++];
        }
        values.swap(buffer);
    }
}

} // namespace vorn::editor
