#pragma once
// The arrays an Arrow reader makes itself (private to the engine): the
// memory of one batch's arrays, what is made for them counted against the
// batch's bound (ArrowIPCReader::maximumExpandedBatch), and the gathering
// of a handed-out array's values at chosen positions, which is how
// dictionaries inside other columns, runs, dense unions' members and list
// views are handed out as plain arrays.

#include "ArrowIPCSchema.h"

#include "CVornCore/Arrow/ArrowCData.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace cvorn::arrowipc {

// Everything one decoded batch (or dictionary) points into.
struct BatchData {
    std::vector<std::shared_ptr<const void>> read; // the parts of message bodies read, which buffers point into
    std::deque<std::unique_ptr<uint64_t[]>> owned; // inflated, realigned or made buffers, 8-byte aligned
    std::deque<ArrowArray> arrays;
    std::deque<std::vector<const void*>> bufferLists;
    std::deque<std::vector<ArrowArray*>> childLists;
    std::vector<std::shared_ptr<const BatchData>> dictionaries;
};

// Stand-in for buffers of zero-length columns, which IPC may leave empty.
alignas(16) inline constexpr uint8_t zeros[16] = {};

// The release of an array inside a batch, whose memory the batch owns.
void releaseChildArray(ArrowArray* array);

inline bool isValid(const void* bitmap, int64_t row)
{
    return !bitmap || (static_cast<const uint8_t*>(bitmap)[row / 8] >> (row % 8) & 1) != 0;
}

inline int64_t bitmapBytes(int64_t length) { return (length + 7) / 8; }

template <class T>
T readLittle(const uint8_t* at)
{
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

// The dictionary index at position `i` of the buffers of `indices` (its
// offset not applied), a column coded as `field` says (its index type);
// whoever reads one has checked that it names a value.
inline int64_t dictionaryIndex(const ArrowArray& indices, const Field& field, int64_t i)
{
    const auto* data = static_cast<const uint8_t*>(indices.buffers[1]);
    const bool isSigned = field.format == "c" || field.format == "s" || field.format == "i" || field.format == "l";
    switch (field.byteWidth) {
    case 1: return isSigned ? int64_t(readLittle<int8_t>(data + i)) : int64_t(readLittle<uint8_t>(data + i));
    case 2: return isSigned ? int64_t(readLittle<int16_t>(data + i * 2)) : int64_t(readLittle<uint16_t>(data + i * 2));
    case 4: return isSigned ? int64_t(readLittle<int32_t>(data + i * 4)) : int64_t(readLittle<uint32_t>(data + i * 4));
    default: return int64_t(readLittle<uint64_t>(data + i * 8));
    }
}

// The arrays of one batch, made into its BatchData.
class BatchArrays {
public:
    BatchArrays()
        : m_data(std::make_shared<BatchData>())
    {
    }

    [[nodiscard]] const std::shared_ptr<BatchData>& data() const noexcept { return m_data; }

    ArrowArray& newArray(int64_t length, int64_t nulls, std::vector<const void*> buffers);
    void setChildren(ArrowArray& array, std::vector<ArrowArray*> children);

    // Room for `bytes` bytes (zeroed, 8-byte aligned), counted against what
    // one batch may grow to: views, list views and run ends may name the
    // same values many times over, and the bytes must justify what is made.
    uint8_t* owned(int64_t bytes);
    // Room for `size` bytes, 8-byte aligned, its last word zeroed; the rest
    // is left for the caller to fill (a buffer declared large is never
    // zero-filled before its data is there). Not counted: its caller bounds it.
    uint8_t* room(size_t size);

    // Counts the positions a gathering lists (`values` more), or `bytes`
    // made, against the batch's bound.
    void charge(int64_t values);
    void spend(int64_t bytes);

    // The 1-bit validity of `length` values, all set except where `isNull`.
    template <class IsNull>
    const void* bitmapOf(int64_t length, IsNull isNull, int64_t& nulls)
    {
        uint8_t* bits = owned(bitmapBytes(length));
        nulls = 0;
        for (int64_t i = 0; i < length; ++i) {
            if (isNull(i))
                ++nulls;
            else
                bits[i / 8] = uint8_t(bits[i / 8] | (1 << (i % 8)));
        }
        return bits;
    }

    // The values of `source` (handed out as `field`) at `positions`, a
    // position below zero giving NULL. All positions lie inside `source`.
    ArrowArray* take(const Field& field, const ArrowArray& source, const std::vector<int64_t>& positions, int depth);

    // Lists made anew of the element ranges [begin, end) that `rangeOf` gives
    // each of `length` rows (nothing for a row without elements): their
    // offsets, 64-bit when `wide`, and the positions of their elements in turn.
    template <class RangeOf>
    std::pair<const uint8_t*, std::vector<int64_t>> gatheredLists(int64_t length, bool wide, RangeOf rangeOf)
    {
        std::vector<int64_t> elements;
        uint8_t* offsets = owned((length + 1) * (wide ? 8 : 4));
        for (int64_t i = 0; i <= length; ++i) {
            const auto at = int64_t(elements.size());
            if (!wide && at > std::numeric_limits<int32_t>::max())
                throw EngineFailure(errorcode::fileTooLarge, "The Arrow data's lists expand past 2^31 values in one column");
            if (wide)
                reinterpret_cast<int64_t*>(offsets)[i] = at;
            else
                reinterpret_cast<int32_t*>(offsets)[i] = int32_t(at);
            if (i == length)
                break;
            const std::optional<std::pair<int64_t, int64_t>> range = rangeOf(i);
            if (!range)
                continue;
            charge(range->second - range->first);
            for (int64_t e = range->first; e < range->second; ++e)
                elements.push_back(e);
        }
        return {offsets, std::move(elements)};
    }

private:
    // The rows a gather picks: a position in the source each, or -1 for NULL.
    struct Picked {
        const std::vector<int64_t>& positions;
        const void* sourceBits;

        [[nodiscard]] int64_t length() const { return int64_t(positions.size()); }
        [[nodiscard]] int64_t at(int64_t i) const { return positions[size_t(i)]; }
        [[nodiscard]] bool isNull(int64_t i) const { return at(i) < 0 || !isValid(sourceBits, at(i)); }
    };

    const void* bitmapOf(const Picked& picked, int64_t& nulls);
    ArrowArray* takeFixed(const Field& field, const ArrowArray& source, const Picked& picked);
    // The offset of element `i` in a source's 32- or 64-bit offsets.
    static int64_t offsetIn(const ArrowArray& source, bool wide, int64_t i);
    ArrowArray* takeBinary(bool wide, const ArrowArray& source, const Picked& picked);
    ArrowArray* takeList(const Field& field, const ArrowArray& source, const Picked& picked, int depth);
    ArrowArray* takeFixedList(const Field& field, const ArrowArray& source, const Picked& picked, int depth);
    ArrowArray* takeStruct(const Field& field, const ArrowArray& source, const Picked& picked, int depth);
    // A union has no validity of its own: NULL is a member's NULL.
    ArrowArray* takeSparseUnion(const Field& field, const ArrowArray& source, const Picked& picked, int depth);

    std::shared_ptr<BatchData> m_data;
    int64_t m_made = 0;
};

} // namespace cvorn::arrowipc
