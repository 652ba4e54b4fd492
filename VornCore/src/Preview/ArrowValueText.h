#pragma once

// The readers that turn one value of an Arrow array into the text the engine
// writes for it, shared by a batch's cells and the elements of nested values
// (lists, fixed-size lists, structs, maps, unions, dictionary entries).
//
// `position` counts from the start of an array's buffers (its offset
// included), `index` from its offset. A reader gives nothing for a NULL or
// for a value of another format; a value that is there but cannot be read
// reads "(cannot be shown: …)", never NULL, which it is not. Pure functions
// over borrowed arrays: safe from any thread the batch is read on.

#include "VornCore/Preview/ArrowStreamResult.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::arrowvalue {

using SchemaNode = ArrowStreamResult::SchemaNode;

// True when position `index` of `array` is NULL, a dictionary entry or union
// member included.
[[nodiscard]] bool isNullAt(const ArrowArray& array, const SchemaNode& node, int64_t index, std::string_view indexFormat);

// Where a text stands: a column's cell, or an element of a nested value (of
// a list, a map's key or value, a struct's field), where a text that would
// read as something else is quoted.
enum class Placement { cell, element };

// The value at logical position `index` of `array`, whatever its format.
[[nodiscard]] std::optional<std::string> valueText(
    const ArrowArray& array, const SchemaNode& node, int64_t index, Placement placement, std::string_view indexFormat);

// Readers of one format each, at `position`.
[[nodiscard]] std::optional<std::string> decimalText(const ArrowArray& array, int64_t position, const std::string& format);
[[nodiscard]] std::optional<std::string> timeText(const ArrowArray& array, int64_t position, const std::string& format);
[[nodiscard]] std::optional<std::string> intervalText(
    const ArrowArray& array, int64_t position, const std::string& format);
[[nodiscard]] std::string intervalPartsText(int64_t months, int64_t days, int64_t micros);

// Binary values, at logical position `index`, and their texts.
[[nodiscard]] std::optional<std::vector<uint8_t>> binaryValue(
    const ArrowArray& array, int64_t index, const std::string& format);
[[nodiscard]] std::optional<std::string> hexText(const std::optional<std::vector<uint8_t>>& bytes);
[[nodiscard]] std::optional<std::string> uuidText(const std::optional<std::vector<uint8_t>>& bytes);

// Nested values at logical position `index` of an array described by `node`.
[[nodiscard]] std::optional<std::string> listText(const ArrowArray& array, const SchemaNode& node, int64_t index);
[[nodiscard]] std::optional<std::string> fixedSizeListText(
    const ArrowArray& array, const SchemaNode& node, int64_t index);
[[nodiscard]] std::optional<std::string> structText(const ArrowArray& array, const SchemaNode& node, int64_t index);
[[nodiscard]] std::optional<std::string> mapText(const ArrowArray& array, const SchemaNode& node, int64_t index);

} // namespace vorn::arrowvalue
