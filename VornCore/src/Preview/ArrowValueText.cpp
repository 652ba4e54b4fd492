#include "ArrowValueText.h"

#include "ArrowBuffers.h"
#include "ArrowFormats.h"
#include "PreviewText.h"
#include "Values/NestedValueText.h"
#include "Values/NumberText.h"

#include <cstdio>
#include <cstring>

namespace vorn::arrowvalue {

using RecordBatch = ArrowStreamResult::RecordBatch;

namespace {

const ArrowArray* childArray(const ArrowArray& array, int64_t index)
{
    if (!array.children || index < 0 || index >= array.n_children)
        return nullptr;
    return array.children[index];
}

bool isUnion(std::string_view format) { return format.starts_with("+us:") || format.starts_with("+ud:"); }

// A value inside another array: the array, its schema node and the logical
// position in it.
struct Member {
    const ArrowArray* array;
    const SchemaNode* node;
    int64_t index;
};

// The member value at logical position `index` of the union `array`
// ("+us:" sparse or "+ud:" dense): the child its type id names (the format
// lists the type id of each child, in order) at the same position of a
// sparse union, at the position the offsets give of a dense one. Nothing for
// a type id the format does not list, or a child or schema node missing.
std::optional<Member> unionMember(const ArrowArray& array, const SchemaNode& node, int64_t index)
{
    const uint8_t* typeIds = bufferOf(array, 0);
    if (!typeIds)
        return std::nullopt;
    const int64_t p = index + array.offset;
    const int8_t typeId = readAt<int8_t>(typeIds, p);
    std::string_view ids = std::string_view(node.format).substr(4);
    int64_t child = 0;
    for (;; ++child) {
        const size_t comma = ids.find(',');
        if (parseWhole(ids.substr(0, comma)) == typeId)
            break;
        if (comma == std::string_view::npos)
            return std::nullopt;
        ids.remove_prefix(comma + 1);
    }
    const ArrowArray* member = childArray(array, child);
    if (!member || child >= int64_t(node.children.size()))
        return std::nullopt;
    int64_t memberIndex = p;
    if (node.format[2] == 'd') {
        const uint8_t* offsets = bufferOf(array, 1);
        if (!offsets)
            return std::nullopt;
        memberIndex = readAt<int32_t>(offsets, p);
    }
    if (memberIndex < 0 || memberIndex >= member->length)
        return std::nullopt;
    return Member{member, &node.children[size_t(child)], memberIndex};
}

} // namespace

// True when position `index` of `array` is NULL: outside the array, NULL
// by its validity, or a dictionary entry or union member that is. A value
// that is there but cannot be read (an index outside its dictionary, a type
// id no member has) is no NULL.
bool isNullAt(const ArrowArray& array, const SchemaNode& node, int64_t index, std::string_view indexFormat)
{
    if (index < 0 || index >= array.length)
        return true;
    if (array.dictionary) {
        if (!isValidAt(array, index))
            return true;
        const auto entry = dictionaryEntry(array, indexFormat, index);
        return entry && isNullAt(*array.dictionary, node, *entry, node.indexFormat);
    }
    // A union has no validity bitmap of its own: its member says.
    if (isUnion(node.format)) {
        const auto member = unionMember(array, node, index);
        return member && isNullAt(*member->array, *member->node, member->index, member->node->indexFormat);
    }
    return !isValidAt(array, index);
}

namespace {

// Whether a value of `format` has a reader here (leafText, or a nested
// value's).
bool readsFormat(std::string_view format)
{
    if (format.size() == 1)
        return std::string_view("bcCsSiIlLfguUzZ").find(format[0]) != std::string_view::npos;
    return format == "tdD" || format.starts_with("ts") || format.starts_with("tt") || format == "tiM" || format == "tiD"
        || format == "tin" || format.starts_with("d:") || format.starts_with("w:") || format == "+l" || format == "+s"
        || format == "+m" || format.starts_with("+w:");
}

// What a cell shows for a value that is there but that no reader here can
// read (a type this view does not know, bytes that point outside the
// batch): said so, never shown as NULL, which it is not.
std::string unreadableText(std::string_view why) { return "(cannot be shown: " + std::string(why) + ")"; }

// The readers of one value, shared by a column's cells and the elements of
// nested values. `position` counts from the start of the array's buffers
// (its offset included), `index` from its offset.

// A value of a fixed-width `format` at `position`; nothing for another width.
template <class T>
std::optional<T> fixedAt(const ArrowArray& array, int64_t position, std::string_view format)
{
    const uint8_t* data = bufferOf(array, 1);
    if (!data || fixedWidthOf(format) != int64_t(sizeof(T)))
        return std::nullopt;
    return readAt<T>(data, position);
}

} // namespace

std::optional<std::string> decimalText(const ArrowArray& array, int64_t position, const std::string& format)
{
    const auto decimal = RecordBatch::parseDecimalFormat(format);
    const uint8_t* data = bufferOf(array, 1);
    if (!decimal || !data)
        return std::nullopt;
    uint64_t low = 0;
    uint64_t high = 0;
    switch (decimal->bitWidth) {
    case 32: {
        const int64_t value = readAt<int32_t>(data, position);
        low = uint64_t(value);
        high = value < 0 ? ~uint64_t(0) : 0;
        break;
    }
    case 64: {
        const int64_t value = readAt<int64_t>(data, position);
        low = uint64_t(value);
        high = value < 0 ? ~uint64_t(0) : 0;
        break;
    }
    case 128:
    case 256: {
        const uint8_t* value = data + position * (decimal->bitWidth / 8);
        std::memcpy(&low, value, 8);
        std::memcpy(&high, value + 8, 8);
        if (decimal->bitWidth == 256) {
            // Only values inside the 128-bit range are shown.
            const uint8_t sign = (high >> 63) ? 0xFF : 0x00;
            for (int i = 16; i < 32; ++i) {
                if (value[i] != sign)
                    return std::nullopt;
            }
        }
        break;
    }
    default:
        return std::nullopt;
    }
    return RecordBatch::formatDecimal128(high, low, decimal->scale);
}

std::optional<std::string> timeText(const ArrowArray& array, int64_t position, const std::string& format)
{
    std::optional<int64_t> micros;
    if (format.starts_with("tts")) {
        if (const auto value = fixedAt<int32_t>(array, position, format))
            micros = int64_t(*value) * 1000000;
    } else if (format.starts_with("ttm")) {
        if (const auto value = fixedAt<int32_t>(array, position, format))
            micros = int64_t(*value) * 1000;
    } else if (format.starts_with("ttu")) {
        micros = fixedAt<int64_t>(array, position, format);
    } else if (format.starts_with("ttn")) {
        if (const auto value = fixedAt<int64_t>(array, position, format))
            micros = *value / 1000;
    }
    if (!micros)
        return std::nullopt;
    return RecordBatch::formatMicrosAsTime(*micros);
}

namespace {

// "1 year", "-2 months": a part of an interval, singular for one either way.
void appendIntervalPart(std::string& text, int64_t count, const char* unit)
{
    if (!text.empty())
        text += ' ';
    text += std::to_string(count) + ' ' + unit + (count == 1 || count == -1 ? "" : "s");
}

} // namespace

// An interval as the engine writes one: its months as years and months, its
// days, then its time, each part with its own sign ("1 year -2 months",
// "1 day -01:00:00", "-00:00:00.25"); "00:00:00" when all are zero.
std::string intervalPartsText(int64_t months, int64_t days, int64_t micros)
{
    std::string text;
    if (months / 12 != 0)
        appendIntervalPart(text, months / 12, "year");
    if (months % 12 != 0)
        appendIntervalPart(text, months % 12, "month");
    if (days != 0)
        appendIntervalPart(text, days, "day");
    if (micros != 0)
        text += (text.empty() ? "" : " ") + RecordBatch::formatMicrosAsTime(micros);
    return text.empty() ? "00:00:00" : text;
}

std::optional<std::string> intervalText(const ArrowArray& array, int64_t position, const std::string& format)
{
    const uint8_t* data = bufferOf(array, 1);
    if (!data)
        return std::nullopt;
    if (format == "tiM")
        return intervalPartsText(readAt<int32_t>(data, position), 0, 0);
    if (format == "tiD") {
        const uint8_t* value = data + position * 8;
        return RecordBatch::formatDayTimeInterval(readAt<int32_t>(value, 0), readAt<int32_t>(value, 1));
    }
    if (format == "tin") {
        const uint8_t* value = data + position * 16;
        int64_t nanoseconds = 0;
        std::memcpy(&nanoseconds, value + 8, 8);
        return RecordBatch::formatMonthDayNanoInterval(readAt<int32_t>(value, 0), readAt<int32_t>(value, 1), nanoseconds);
    }
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> binaryValue(const ArrowArray& array, int64_t index, const std::string& format)
{
    if (format == "z" || format == "Z") {
        const auto bytes = bytesAt(array, index, format);
        if (!bytes)
            return std::nullopt;
        return std::vector<uint8_t>(bytes->begin(), bytes->end());
    }
    if (format.starts_with("w:")) {
        const auto width = parseWhole(std::string_view(format).substr(2));
        const uint8_t* data = bufferOf(array, 1);
        if (!width || *width < 0 || !data)
            return std::nullopt;
        const uint8_t* start = data + (index + array.offset) * *width;
        return std::vector<uint8_t>(start, start + *width);
    }
    return std::nullopt;
}

std::optional<std::string> hexText(const std::optional<std::vector<uint8_t>>& bytes)
{
    if (!bytes)
        return std::nullopt;
    std::string text;
    char piece[5];
    for (uint8_t byte : *bytes) {
        std::snprintf(piece, sizeof piece, "\\x%02X", byte);
        text += piece;
    }
    return text;
}

std::optional<std::string> uuidText(const std::optional<std::vector<uint8_t>>& bytes)
{
    if (!bytes || bytes->size() != 16)
        return std::nullopt;
    std::string text;
    char piece[3];
    for (size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        std::snprintf(piece, sizeof piece, "%02x", (*bytes)[i]);
        text += piece;
    }
    return text;
}

namespace {

// The value at logical position `index` of a valid slot of `array` of a
// format that is neither nested nor a union, as a column of its type shows
// it; nothing for a format no cell reads.
std::optional<std::string> leafText(const ArrowArray& array, const std::string& format, int64_t index)
{
    const int64_t p = index + array.offset;
    if (format == "u" || format == "U") {
        const auto bytes = bytesAt(array, index, format);
        if (!bytes || !preview::isValidUtf8(*bytes))
            return std::nullopt;
        return std::string(*bytes);
    }
    if (format == "z" || format == "Z" || (format.starts_with("w:") && format != "w:16"))
        return hexText(binaryValue(array, index, format));
    if (format == "w:16")
        return uuidText(binaryValue(array, index, format));
    if (format == "tdD") {
        const auto days = fixedAt<int32_t>(array, p, format);
        return days ? std::optional<std::string>(preview::dateText(*days)) : std::nullopt;
    }
    if (format.starts_with("ts")) {
        const auto raw = fixedAt<int64_t>(array, p, format);
        return raw ? std::optional<std::string>(preview::timestampText(*raw, format)) : std::nullopt;
    }
    if (format.starts_with("tt"))
        return timeText(array, p, format);
    if (format.starts_with("ti"))
        return intervalText(array, p, format);
    if (format.starts_with("d:"))
        return decimalText(array, p, format);
    const uint8_t* data = bufferOf(array, 1);
    if (format.size() != 1 || !data)
        return std::nullopt;
    switch (format[0]) {
    case 'b':
        return bitSet(data, p) ? "true" : "false";
    case 'c':
        return std::to_string(readAt<int8_t>(data, p));
    case 'C':
        return std::to_string(readAt<uint8_t>(data, p));
    case 's':
        return std::to_string(readAt<int16_t>(data, p));
    case 'S':
        return std::to_string(readAt<uint16_t>(data, p));
    case 'i':
        return std::to_string(readAt<int32_t>(data, p));
    case 'I':
        return std::to_string(readAt<uint32_t>(data, p));
    case 'l':
        return std::to_string(readAt<int64_t>(data, p));
    case 'L':
        return std::to_string(readAt<uint64_t>(data, p));
    case 'f':
        return detail::floatingPointText(readAt<float>(data, p));
    case 'g':
        return detail::floatingPointText(readAt<double>(data, p));
    default:
        return std::nullopt;
    }
}

// "[a, b]" of the elements [begin, end) of `elements`.
std::optional<std::string> elementsText(const ArrowArray& elements, const SchemaNode& element, int64_t begin, int64_t end)
{
    if (begin < 0 || end < begin || end > elements.length)
        return std::nullopt;
    std::string text = "[";
    for (int64_t i = begin; i < end; ++i) {
        if (i > begin)
            text += ", ";
        text += valueText(elements, element, i, Placement::element, element.indexFormat).value_or("NULL");
    }
    return text + "]";
}

} // namespace

// The value at `index` of a "+l" array described by `node`.
std::optional<std::string> listText(const ArrowArray& array, const SchemaNode& node, int64_t index)
{
    const ArrowArray* elements = childArray(array, 0);
    const auto range = rangeAt(array, index, false);
    if (node.children.empty() || !elements || !range)
        return std::nullopt;
    return elementsText(*elements, node.children[0], range->first, range->second);
}

// …of a "+w:n" array.
std::optional<std::string> fixedSizeListText(const ArrowArray& array, const SchemaNode& node, int64_t index)
{
    const auto size = parseWhole(std::string_view(node.format).substr(3));
    const ArrowArray* elements = childArray(array, 0);
    if (node.children.empty() || !size || *size < 0 || !elements)
        return std::nullopt;
    const int64_t p = index + array.offset;
    return elementsText(*elements, node.children[0], *size * p, *size * p + *size);
}

// …of a "+s" array: {'name': value, …}, or (value, …) for a struct the
// engine counts unnamed, whose first field has no name (a row value, or
// fields whose names were empty or repeated in a file, which the engine
// names "", "_1", …): the engine writes it so, and so must every view.
std::optional<std::string> structText(const ArrowArray& array, const SchemaNode& node, int64_t index)
{
    if (int64_t(node.children.size()) < array.n_children)
        return std::nullopt;
    const int64_t p = index + array.offset;
    const bool unnamed = !node.children.empty() && node.children.front().name.empty();
    std::string text = unnamed ? "(" : "{";
    bool first = true;
    for (int64_t i = 0; i < array.n_children; ++i) {
        const ArrowArray* field = childArray(array, i);
        if (!field)
            continue;
        const SchemaNode& fieldNode = node.children[size_t(i)];
        if (!first)
            text += ", ";
        first = false;
        if (!unnamed)
            text += detail::quotedFieldName(fieldNode.name) + ": ";
        text += valueText(*field, fieldNode, p, Placement::element, fieldNode.indexFormat).value_or("NULL");
    }
    return text + (unnamed ? ")" : "}");
}

// …of a "+m" array: {key=value, …}.
std::optional<std::string> mapText(const ArrowArray& array, const SchemaNode& node, int64_t index)
{
    if (node.children.empty() || node.children[0].children.size() < 2)
        return std::nullopt;
    const ArrowArray* entries = childArray(array, 0);
    if (!entries || entries->n_children < 2)
        return std::nullopt;
    const ArrowArray* keys = childArray(*entries, 0);
    const ArrowArray* values = childArray(*entries, 1);
    const auto range = rangeAt(array, index, false);
    if (!keys || !values || !range || range->second > entries->length)
        return std::nullopt;
    const SchemaNode& keyNode = node.children[0].children[0];
    const SchemaNode& valueNode = node.children[0].children[1];
    std::string text = "{";
    for (int64_t i = range->first; i < range->second; ++i) {
        if (i > range->first)
            text += ", ";
        const int64_t position = i + entries->offset;
        text += valueText(*keys, keyNode, position, Placement::element, keyNode.indexFormat).value_or("NULL") + "="
            + valueText(*values, valueNode, position, Placement::element, valueNode.indexFormat).value_or("NULL");
    }
    return text + "}";
}

// The value at logical position `index` of `array` (described by `node`, a
// dictionary's indexes of integer format `indexFormat`), as the engine writes
// it; nothing (shown "NULL") only for a NULL, and a value that is there but
// cannot be read says so (unreadableText).
std::optional<std::string> valueText(
    const ArrowArray& array, const SchemaNode& node, int64_t index, Placement placement, std::string_view indexFormat)
{
    if (index < 0 || index >= array.length)
        return std::nullopt;
    if (array.dictionary) {
        if (!isValidAt(array, index))
            return std::nullopt;
        const auto entry = dictionaryEntry(array, indexFormat, index);
        return entry ? valueText(*array.dictionary, node, *entry, placement, node.indexFormat)
                     : unreadableText("its dictionary does not hold it");
    }
    // A union shows its member's value, written as the engine writes a
    // union: as the member's own text, unquoted even inside a nested value.
    if (isUnion(node.format)) {
        const auto member = unionMember(array, node, index);
        return member ? valueText(*member->array, *member->node, member->index, Placement::cell,
                            member->node->indexFormat)
                      : unreadableText("its union's member cannot be read");
    }
    if (!isValidAt(array, index))
        return std::nullopt;
    const std::string& format = node.format;
    std::optional<std::string> text;
    if (format == "+l")
        text = listText(array, node, index);
    else if (format.starts_with("+w:"))
        text = fixedSizeListText(array, node, index);
    else if (format == "+s")
        text = structText(array, node, index);
    else if (format == "+m")
        text = mapText(array, node, index);
    else if ((text = leafText(array, format, index)) && placement == Placement::element)
        return detail::nestedElementText(*text);
    if (text)
        return text;
    return unreadableText(readsFormat(format) ? "its bytes cannot be read" : "its type is not read here");
}

} // namespace vorn::arrowvalue
