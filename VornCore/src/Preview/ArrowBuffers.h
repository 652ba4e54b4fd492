#pragma once

// Reading the buffers of an Arrow array as the C data interface lays them
// out: validity bits, fixed-width values, variable-width offsets, dictionary
// indexes. Every reader checks what it follows and gives nothing where the
// bytes are not there; none of them decides how a value reads as text
// (ArrowValueText.h does).
//
// Small and read for every cell, so defined here to stay inlined into the
// batch's accessors.

#include "ArrowFormats.h"

#include "VornCore/Preview/ArrowStreamResult.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vorn::arrowvalue {

inline const uint8_t* bufferOf(const ArrowArray& array, int64_t index)
{
    if (!array.buffers || index >= array.n_buffers)
        return nullptr;
    return static_cast<const uint8_t*>(array.buffers[index]);
}

inline bool bitSet(const uint8_t* bits, int64_t index) { return (bits[index / 8] >> (index % 8)) & 1; }

// False for a NULL at logical position `index` of `array`.
inline bool isValidAt(const ArrowArray& array, int64_t index)
{
    const uint8_t* validity = bufferOf(array, 0);
    return !validity || bitSet(validity, index + array.offset);
}

template <class T>
inline T readAt(const uint8_t* data, int64_t position)
{
    T value;
    std::memcpy(&value, data + position * int64_t(sizeof(T)), sizeof(T));
    return value;
}

// [begin, end) of a variable-width value at logical position `index`.
inline std::optional<std::pair<int64_t, int64_t>> rangeAt(const ArrowArray& array, int64_t index, bool large)
{
    const uint8_t* offsets = bufferOf(array, 1);
    if (!offsets)
        return std::nullopt;
    const int64_t p = index + array.offset;
    const int64_t begin = large ? readAt<int64_t>(offsets, p) : readAt<int32_t>(offsets, p);
    const int64_t end = large ? readAt<int64_t>(offsets, p + 1) : readAt<int32_t>(offsets, p + 1);
    if (begin < 0 || end < begin)
        return std::nullopt;
    return std::pair{begin, end};
}

inline std::optional<std::string_view> bytesAt(const ArrowArray& array, int64_t index, const std::string& format)
{
    if (format != "u" && format != "U" && format != "z" && format != "Z")
        return std::nullopt;
    const auto range = rangeAt(array, index, format == "U" || format == "Z");
    const uint8_t* data = bufferOf(array, 2);
    if (!range || (!data && range->second > range->first))
        return std::nullopt;
    if (range->second == range->first)
        return std::string_view();
    return std::string_view(reinterpret_cast<const char*>(data) + range->first, size_t(range->second - range->first));
}

inline std::optional<int64_t> parseWhole(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// The bytes of one value of a fixed-width `format` in buffer 1; nothing for
// the bit-packed "b" and for every variable-width, nested or unknown format.
inline std::optional<int64_t> fixedWidthOf(std::string_view format)
{
    if (format.size() == 1) {
        switch (format[0]) {
        case 'c':
        case 'C':
            return 1;
        case 's':
        case 'S':
        case 'e':
            return 2;
        case 'i':
        case 'I':
        case 'f':
            return 4;
        case 'l':
        case 'L':
        case 'g':
            return 8;
        default:
            return std::nullopt;
        }
    }
    if (format == "tdD" || format == "tts" || format == "ttm" || format == "tiM")
        return 4;
    if (format == "tdm" || format == "ttu" || format == "ttn" || format == "tiD" || format.starts_with("ts")
        || format.starts_with("tD"))
        return 8;
    if (format == "tin")
        return 16;
    if (const auto decimal = ArrowStreamResult::RecordBatch::parseDecimalFormat(format))
        return decimal->bitWidth > 0 && decimal->bitWidth % 8 == 0 ? std::optional<int64_t>(decimal->bitWidth / 8)
                                                                    : std::nullopt;
    if (format.starts_with("w:")) {
        const auto width = parseWhole(format.substr(2));
        return width && *width > 0 ? width : std::nullopt;
    }
    return std::nullopt;
}

// The dictionary entry that position `index` of the dictionary-encoded
// `indices` names, their integer type being `indexFormat`; nothing for a
// NULL index, an unknown index type or an index outside the dictionary.
inline std::optional<int64_t> dictionaryEntry(const ArrowArray& indices, std::string_view indexFormat, int64_t index)
{
    const uint8_t* data = bufferOf(indices, 1);
    if (!indices.dictionary || !data || indexFormat.size() != 1 || !isValidAt(indices, index))
        return std::nullopt;
    const int64_t p = index + indices.offset;
    int64_t entry = 0;
    switch (indexFormat[0]) {
    case 'c':
        entry = readAt<int8_t>(data, p);
        break;
    case 'C':
        entry = readAt<uint8_t>(data, p);
        break;
    case 's':
        entry = readAt<int16_t>(data, p);
        break;
    case 'S':
        entry = readAt<uint16_t>(data, p);
        break;
    case 'i':
        entry = readAt<int32_t>(data, p);
        break;
    case 'I':
        entry = readAt<uint32_t>(data, p);
        break;
    case 'l':
        entry = readAt<int64_t>(data, p);
        break;
    default:
        // "L" too: Arrow's dictionary indexes are signed.
        return std::nullopt;
    }
    if (entry < 0 || entry >= indices.dictionary->length)
        return std::nullopt;
    return entry;
}

} // namespace vorn::arrowvalue
