#include "VornCore/Preview/ArrowStreamResult.h"

#include "VornCore/Errors/VornError.h"

#include "Support/Utf8.h"
#include "PreviewText.h"
#include "Values/NestedValueText.h"
#include "Values/NumberText.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <cstdlib>

namespace vorn {

// --- Column descriptors.

std::string ArrowStreamResult::ColumnDescriptor::typeName() const
{
    static const std::pair<const char*, const char*> exact[] = {
        {"b", "Bool"}, {"c", "Int8"}, {"C", "UInt8"}, {"s", "Int16"}, {"S", "UInt16"}, {"i", "Int32"},
        {"I", "UInt32"}, {"l", "Int64"}, {"L", "UInt64"}, {"f", "Float"}, {"g", "Double"}, {"u", "String"},
        {"U", "LargeString"}, {"tdD", "Date"}, {"z", "Binary"}, {"Z", "LargeBinary"},
    };
    for (const auto& [key, name] : exact) {
        if (format == key)
            return name;
    }
    if (format.starts_with("ts"))
        return "Timestamp";
    if (format.starts_with("tt"))
        return "Time";
    if (format.starts_with("d:"))
        return "Decimal";
    if (format.starts_with("w:16"))
        return "UUID";
    if (format.starts_with("w:"))
        return "FixedSizeBinary";
    if (format.starts_with("ti"))
        return "Interval";
    if (format.starts_with("+l"))
        return "List";
    if (format.starts_with("+w:"))
        return "FixedSizeList";
    if (format == "+s")
        return "Struct";
    if (format == "+m")
        return "Map";
    return format;
}

// --- The stream.

ArrowStreamResult::ArrowStreamResult(cvorn::CArrowStreamResultHandle handle) noexcept
    : m_handle(std::move(handle))
{
}

bool ArrowStreamResult::isValid() const noexcept { return m_handle.get() && m_handle.get()->valid != 0; }

ArrowArrayStream* ArrowStreamResult::streamPointer() const noexcept
{
    return m_handle.get() ? &m_handle.get()->stream : nullptr;
}

std::optional<int64_t> ArrowStreamResult::rowCount() const noexcept
{
    if (!m_handle.get() || m_handle.get()->rowCount < 0)
        return std::nullopt;
    return m_handle.get()->rowCount;
}

namespace {

std::string textOf(const char* bytes) { return bytes ? detail::validUtf8(bytes) : std::string(); }

// A dictionary-encoded column is described by its values.
const ArrowSchema& valuesOf(const ArrowSchema& schema) { return schema.dictionary ? *schema.dictionary : schema; }

ArrowStreamResult::SchemaNode nodeOf(const ArrowSchema& schema, int depth)
{
    const ArrowSchema& values = valuesOf(schema);
    ArrowStreamResult::SchemaNode node(textOf(schema.name), textOf(values.format), {},
        schema.dictionary ? textOf(schema.format) : std::string());
    // A schema nested deeper than any real one is cut rather than walked.
    if (depth < 64 && values.children) {
        for (int64_t i = 0; i < values.n_children; ++i) {
            if (values.children[i])
                node.children.push_back(nodeOf(*values.children[i], depth + 1));
        }
    }
    return node;
}

// The stream's schema, handed to `visit` and released when done.
template <class Visit>
void withSchema(ArrowArrayStream* stream, Visit&& visit)
{
    if (!stream || !stream->get_schema || !stream->release)
        return;
    cvorn::ArrowSchemaOwner schema;
    const int code = stream->get_schema(stream, schema.resetAndGet());
    if (code != 0) {
        schema.get()->release = nullptr; // nothing was produced to release
        throw VornError("Failed to read Arrow schema (error code " + std::to_string(code) + ")");
    }
    visit(*schema.get());
}

// Each present top-level child of `schema`.
template <class Visit>
void forEachColumn(const ArrowSchema& schema, Visit&& visit)
{
    if (!schema.children)
        return;
    for (int64_t i = 0; i < schema.n_children; ++i) {
        if (schema.children[i])
            visit(*schema.children[i]);
    }
}

} // namespace

std::vector<ArrowStreamResult::ColumnDescriptor> ArrowStreamResult::schema() const
{
    std::vector<ColumnDescriptor> columns;
    withSchema(streamPointer(), [&](const ArrowSchema& root) {
        forEachColumn(root, [&](const ArrowSchema& child) {
            columns.push_back(ColumnDescriptor{textOf(child.name), textOf(valuesOf(child).format)});
        });
    });
    return columns;
}

std::vector<ArrowStreamResult::SchemaNode> ArrowStreamResult::schemaNodes() const
{
    std::vector<SchemaNode> nodes;
    withSchema(streamPointer(), [&](const ArrowSchema& root) {
        forEachColumn(root, [&](const ArrowSchema& child) { nodes.push_back(nodeOf(child, 0)); });
    });
    return nodes;
}

const std::vector<std::string>& ArrowStreamResult::indexFormats() const
{
    if (!m_indexFormats) {
        std::vector<std::string> formats;
        try {
            withSchema(streamPointer(), [&](const ArrowSchema& root) {
                // By the position of the column in a batch, absent entries included.
                for (int64_t i = 0; root.children && i < root.n_children; ++i) {
                    const ArrowSchema* child = root.children[i];
                    formats.push_back(child && child->dictionary ? textOf(child->format) : std::string());
                }
            });
        } catch (const VornError&) {
            // Without the stream's schema its dictionaries cannot be read:
            // their cells give nothing, and the batches still come.
            formats.clear();
        }
        m_indexFormats = std::move(formats);
    }
    return *m_indexFormats;
}

std::shared_ptr<const ArrowStreamResult::RecordBatch> ArrowStreamResult::nextBatch(
    std::vector<std::string> columnFormats) const
{
    return nextBatch(std::move(columnFormats), {});
}

std::shared_ptr<const ArrowStreamResult::RecordBatch> ArrowStreamResult::nextBatch(
    std::vector<std::string> columnFormats, std::vector<SchemaNode> columnSchemas) const
{
    ArrowArrayStream* stream = streamPointer();
    if (!stream || !stream->get_next || !stream->release)
        return nullptr;
    ArrowArray array{};
    const int code = stream->get_next(stream, &array);
    if (code != 0)
        throw VornError("Failed to fetch next Arrow batch (error code " + std::to_string(code) + ")");
    if (!array.release)
        return nullptr;
    bool dictionaries = false;
    for (int64_t i = 0; array.children && i < array.n_children; ++i)
        dictionaries = dictionaries || (array.children[i] && array.children[i]->dictionary);
    return std::make_shared<const RecordBatch>(&array, std::move(columnFormats), std::move(columnSchemas),
        dictionaries ? indexFormats() : std::vector<std::string>());
}

// --- Batches.

using RecordBatch = ArrowStreamResult::RecordBatch;

RecordBatch::RecordBatch(ArrowArray* array, std::vector<std::string> columnFormats,
    std::vector<SchemaNode> columnSchemas, std::vector<std::string> indexFormats)
    // A released array owns nothing that may be read: the batch stays empty.
    : m_array(array->release ? cvorn::ArrowArrayOwner(array) : cvorn::ArrowArrayOwner())
    , m_formats(std::move(columnFormats))
    , m_schemas(std::move(columnSchemas))
    , m_indexFormats(std::move(indexFormats))
{
    if (m_array->n_children < 0 || !m_array->children)
        m_array->n_children = 0;
    if (m_array->length < 0)
        m_array->length = 0;
}

const ArrowArray* RecordBatch::columnArray(int64_t column) const
{
    if (column < 0 || column >= m_array->n_children)
        return nullptr;
    return m_array->children[column];
}

const ArrowArray* RecordBatch::cell(int64_t column, int64_t row) const
{
    const ArrowArray* child = columnArray(column);
    if (!child || column >= int64_t(m_formats.size()) || row < 0 || row >= m_array->length || row >= child->length)
        return nullptr;
    return child;
}

const std::string* RecordBatch::formatOf(int64_t column) const
{
    return column >= 0 && column < int64_t(m_formats.size()) ? &m_formats[size_t(column)] : nullptr;
}

const ArrowStreamResult::SchemaNode* RecordBatch::schemaOf(int64_t column) const
{
    return column >= 0 && column < int64_t(m_schemas.size()) ? &m_schemas[size_t(column)] : nullptr;
}

std::string_view RecordBatch::indexFormatOf(int64_t column) const
{
    if (column >= 0 && column < int64_t(m_indexFormats.size()) && !m_indexFormats[size_t(column)].empty())
        return m_indexFormats[size_t(column)];
    const SchemaNode* node = schemaOf(column);
    return node ? std::string_view(node->indexFormat) : std::string_view();
}

namespace {

const uint8_t* bufferOf(const ArrowArray& array, int64_t index)
{
    if (!array.buffers || index >= array.n_buffers)
        return nullptr;
    return static_cast<const uint8_t*>(array.buffers[index]);
}

bool bitSet(const uint8_t* bits, int64_t index) { return (bits[index / 8] >> (index % 8)) & 1; }

// False for a NULL at logical position `index` of `array`.
bool isValidAt(const ArrowArray& array, int64_t index)
{
    const uint8_t* validity = bufferOf(array, 0);
    return !validity || bitSet(validity, index + array.offset);
}

template <class T>
T readAt(const uint8_t* data, int64_t position)
{
    T value;
    std::memcpy(&value, data + position * int64_t(sizeof(T)), sizeof(T));
    return value;
}

// [begin, end) of a variable-width value at logical position `index`.
std::optional<std::pair<int64_t, int64_t>> rangeAt(const ArrowArray& array, int64_t index, bool large)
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

std::optional<std::string_view> bytesAt(const ArrowArray& array, int64_t index, const std::string& format)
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

std::optional<int64_t> parseWhole(std::string_view text)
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
std::optional<int64_t> fixedWidthOf(std::string_view format)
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
    if (const auto decimal = RecordBatch::parseDecimalFormat(format))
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
std::optional<int64_t> dictionaryEntry(const ArrowArray& indices, std::string_view indexFormat, int64_t index)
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

using SchemaNode = ArrowStreamResult::SchemaNode;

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

// "1 year", "-2 months": a part of an interval, singular for one either way.
void appendIntervalPart(std::string& text, int64_t count, const char* unit)
{
    if (!text.empty())
        text += ' ';
    text += std::to_string(count) + ' ' + unit + (count == 1 || count == -1 ? "" : "s");
}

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

// Where a text stands: a column's cell, or an element of a nested value (of
// a list, a map's key or value, a struct's field), where a text that would
// read as something else is quoted.
enum class Placement { cell, element };

std::optional<std::string> valueText(
    const ArrowArray& array, const SchemaNode& node, int64_t index, Placement placement, std::string_view indexFormat);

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

} // namespace

std::optional<RecordBatch::ValidityBitmap> RecordBatch::validityBitmap(int64_t column) const
{
    const ArrowArray* child = columnArray(column);
    if (!child)
        return std::nullopt;
    const uint8_t* bits = bufferOf(*child, 0);
    if (!bits)
        return std::nullopt;
    return ValidityBitmap{bits, child->offset};
}

std::optional<RecordBatch::Slot> RecordBatch::valueAt(int64_t column, int64_t row) const
{
    const ArrowArray* child = cell(column, row);
    if (!child)
        return std::nullopt;
    Slot slot{child, row};
    if (child->dictionary) {
        const auto entry = dictionaryEntry(*child, indexFormatOf(column), row);
        if (!entry)
            return std::nullopt;
        slot = Slot{child->dictionary, *entry};
    }
    if (!isValidAt(*slot.array, slot.index))
        return std::nullopt;
    return slot;
}

bool RecordBatch::isNull(int64_t column, int64_t row) const
{
    const ArrowArray* child = cell(column, row);
    if (!child)
        return true;
    if (const SchemaNode* node = schemaOf(column))
        return isNullAt(*child, *node, row, indexFormatOf(column));
    return isNullAt(*child, SchemaNode({}, *formatOf(column)), row, indexFormatOf(column));
}

std::optional<std::string> RecordBatch::getText(int64_t column, int64_t row) const
{
    const ArrowArray* child = cell(column, row);
    if (!child)
        return std::nullopt;
    if (const SchemaNode* node = schemaOf(column))
        return valueText(*child, *node, row, Placement::cell, indexFormatOf(column));
    return valueText(*child, SchemaNode({}, *formatOf(column)), row, Placement::cell, indexFormatOf(column));
}

template <class T>
std::optional<T> RecordBatch::fixed(int64_t column, int64_t row) const
{
    // A value is read only at the width its format stores: anything else
    // would read another value's bytes, or past the end of the buffer.
    const std::string* format = formatOf(column);
    if (!format || fixedWidthOf(*format) != int64_t(sizeof(T)))
        return std::nullopt;
    const auto slot = valueAt(column, row);
    const uint8_t* data = slot ? bufferOf(*slot->array, 1) : nullptr;
    if (!data)
        return std::nullopt;
    return readAt<T>(data, slot->position());
}

std::optional<bool> RecordBatch::getBool(int64_t column, int64_t row) const
{
    const std::string* format = formatOf(column);
    if (!format || *format != "b")
        return std::nullopt;
    const auto slot = valueAt(column, row);
    const uint8_t* data = slot ? bufferOf(*slot->array, 1) : nullptr;
    if (!data)
        return std::nullopt;
    return bitSet(data, slot->position());
}

std::optional<int8_t> RecordBatch::getInt8(int64_t c, int64_t r) const { return fixed<int8_t>(c, r); }
std::optional<uint8_t> RecordBatch::getUInt8(int64_t c, int64_t r) const { return fixed<uint8_t>(c, r); }
std::optional<int16_t> RecordBatch::getInt16(int64_t c, int64_t r) const { return fixed<int16_t>(c, r); }
std::optional<uint16_t> RecordBatch::getUInt16(int64_t c, int64_t r) const { return fixed<uint16_t>(c, r); }
std::optional<int32_t> RecordBatch::getInt32(int64_t c, int64_t r) const { return fixed<int32_t>(c, r); }
std::optional<uint32_t> RecordBatch::getUInt32(int64_t c, int64_t r) const { return fixed<uint32_t>(c, r); }
std::optional<int64_t> RecordBatch::getInt64(int64_t c, int64_t r) const { return fixed<int64_t>(c, r); }
std::optional<uint64_t> RecordBatch::getUInt64(int64_t c, int64_t r) const { return fixed<uint64_t>(c, r); }
std::optional<float> RecordBatch::getFloat(int64_t c, int64_t r) const { return fixed<float>(c, r); }
std::optional<double> RecordBatch::getDouble(int64_t c, int64_t r) const { return fixed<double>(c, r); }
std::optional<int64_t> RecordBatch::getRawTimestamp(int64_t c, int64_t r) const { return fixed<int64_t>(c, r); }
std::optional<int32_t> RecordBatch::getRawDate32(int64_t c, int64_t r) const { return fixed<int32_t>(c, r); }

std::optional<Date> RecordBatch::getDate(int64_t column, int64_t row) const
{
    const auto days = fixed<int32_t>(column, row);
    if (!days)
        return std::nullopt;
    return Date::fromSecondsSince1970(double(*days) * 86400.0);
}

std::optional<Date> RecordBatch::getTimestamp(int64_t column, int64_t row) const
{
    const std::string* format = formatOf(column);
    if (!format || format->size() < 4 || !format->starts_with("ts"))
        return std::nullopt;
    double divisor = 0;
    switch ((*format)[2]) {
    case 's':
        divisor = 1;
        break;
    case 'm':
        divisor = 1e3;
        break;
    case 'u':
        divisor = 1e6;
        break;
    case 'n':
        divisor = 1e9;
        break;
    default:
        return std::nullopt;
    }
    const auto raw = fixed<int64_t>(column, row);
    if (!raw)
        return std::nullopt;
    return Date::fromSecondsSince1970(double(*raw) / divisor);
}

std::optional<std::string_view> RecordBatch::getStringBuffer(int64_t column, int64_t row) const
{
    const std::string* format = formatOf(column);
    const auto slot = valueAt(column, row);
    if (!slot || (*format != "u" && *format != "U"))
        return std::nullopt;
    const auto bytes = bytesAt(*slot->array, slot->index, *format);
    if (!bytes || !preview::isValidUtf8(*bytes))
        return std::nullopt;
    return bytes;
}

std::optional<std::string> RecordBatch::getString(int64_t column, int64_t row) const
{
    const auto bytes = getStringBuffer(column, row);
    if (!bytes)
        return std::nullopt;
    return std::string(*bytes);
}

std::optional<std::vector<uint8_t>> RecordBatch::getBinary(int64_t column, int64_t row) const
{
    const auto slot = valueAt(column, row);
    if (!slot)
        return std::nullopt;
    return binaryValue(*slot->array, slot->index, *formatOf(column));
}

std::optional<std::string> RecordBatch::getBinaryHex(int64_t column, int64_t row) const
{
    return hexText(getBinary(column, row));
}

std::optional<std::string> RecordBatch::getUUID(int64_t column, int64_t row) const
{
    const std::string* format = formatOf(column);
    if (!format || *format != "w:16")
        return std::nullopt;
    return uuidText(getBinary(column, row));
}

// --- Decimals.

std::optional<RecordBatch::DecimalFormat> RecordBatch::parseDecimalFormat(std::string_view format)
{
    if (!format.starts_with("d:"))
        return std::nullopt;
    std::vector<std::string_view> pieces;
    std::string_view rest = format.substr(2);
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view piece = rest.substr(0, comma);
        if (!piece.empty())
            pieces.push_back(piece);
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    if (pieces.size() < 2)
        return std::nullopt;
    auto signedWhole = [](std::string_view text) -> std::optional<int64_t> {
        if (!text.empty() && text.front() == '-') {
            const auto value = parseWhole(text.substr(1));
            return value ? std::optional<int64_t>(-*value) : std::nullopt;
        }
        return parseWhole(text);
    };
    const auto precision = signedWhole(pieces[0]);
    const auto scale = signedWhole(pieces[1]);
    if (!precision || !scale)
        return std::nullopt;
    int bitWidth = 128;
    if (pieces.size() >= 3) {
        if (const auto width = signedWhole(pieces[2]))
            bitWidth = int(*width);
    }
    return DecimalFormat{int(*precision), int(*scale), bitWidth};
}

namespace {

// Divides the unsigned 128-bit number (high, low) by 10 in place, in 32-bit
// steps; returns the remainder.
uint32_t divideByTen(uint64_t& high, uint64_t& low)
{
    uint64_t parts[4] = {high >> 32, high & 0xFFFFFFFFu, low >> 32, low & 0xFFFFFFFFu};
    uint64_t remainder = 0;
    for (uint64_t& part : parts) {
        const uint64_t current = (remainder << 32) | part;
        part = current / 10;
        remainder = current % 10;
    }
    high = (parts[0] << 32) | parts[1];
    low = (parts[2] << 32) | parts[3];
    return uint32_t(remainder);
}

} // namespace

std::string RecordBatch::formatDecimal128(uint64_t high, uint64_t low, int scale)
{
    const bool negative = (high >> 63) != 0;
    if (negative) {
        // The magnitude of a two's-complement value.
        low = ~low + 1;
        high = ~high + (low == 0 ? 1 : 0);
    }
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + divideByTen(high, low)));
    } while (high != 0 || low != 0);
    if (scale > 0) {
        if (size_t(scale) >= digits.size())
            digits.insert(0, size_t(scale) + 1 - digits.size(), '0');
        digits.insert(digits.size() - size_t(scale), ".");
    }
    return negative ? "-" + digits : digits;
}

std::optional<std::string> RecordBatch::getDecimal(int64_t column, int64_t row) const
{
    const std::string* format = formatOf(column);
    const auto slot = valueAt(column, row);
    if (!format || !slot)
        return std::nullopt;
    return decimalText(*slot->array, slot->position(), *format);
}

// --- Times and intervals.

std::string RecordBatch::formatMicrosAsTime(int64_t microseconds)
{
    // One sign, in front of the whole time; the magnitude of the most
    // negative value too.
    const uint64_t u = microseconds < 0 ? 0 - uint64_t(microseconds) : uint64_t(microseconds);
    char text[64];
    std::snprintf(text, sizeof text, "%s%02llu:%02llu:%02llu", microseconds < 0 ? "-" : "",
        (unsigned long long)(u / 3600000000ULL), (unsigned long long)(u / 60000000ULL % 60),
        (unsigned long long)(u / 1000000ULL % 60));
    std::string out = text;
    if (const uint64_t fraction = u % 1000000ULL; fraction != 0) {
        std::snprintf(text, sizeof text, ".%06llu", (unsigned long long)fraction);
        out += text;
        while (out.back() == '0')
            out.pop_back();
    }
    return out;
}

std::string RecordBatch::formatDayTimeInterval(int32_t days, int32_t milliseconds)
{
    return intervalPartsText(0, days, int64_t(milliseconds) * 1000);
}

std::string RecordBatch::formatMonthDayNanoInterval(int32_t months, int32_t days, int64_t nanoseconds)
{
    return intervalPartsText(months, days, nanoseconds / 1000);
}

std::optional<std::string> RecordBatch::getTime(int64_t column, int64_t row) const
{
    const std::string* format = formatOf(column);
    const auto slot = valueAt(column, row);
    if (!format || !slot)
        return std::nullopt;
    return timeText(*slot->array, slot->position(), *format);
}

std::optional<std::string> RecordBatch::getInterval(int64_t column, int64_t row) const
{
    const std::string* format = formatOf(column);
    const auto slot = valueAt(column, row);
    if (!format || !slot)
        return std::nullopt;
    return intervalText(*slot->array, slot->position(), *format);
}

// --- Nested values.

std::optional<std::string> RecordBatch::getList(int64_t column, int64_t row) const
{
    const std::string* format = formatOf(column);
    const auto slot = valueAt(column, row);
    const SchemaNode* node = schemaOf(column);
    if (!format || *format != "+l" || !slot || !node)
        return std::nullopt;
    return listText(*slot->array, *node, slot->index);
}

std::optional<std::string> RecordBatch::getFixedSizeList(int64_t column, int64_t row) const
{
    const std::string* format = formatOf(column);
    const auto slot = valueAt(column, row);
    const SchemaNode* node = schemaOf(column);
    if (!format || !format->starts_with("+w:") || !slot || !node)
        return std::nullopt;
    return fixedSizeListText(*slot->array, *node, slot->index);
}

std::optional<std::string> RecordBatch::getStruct(int64_t column, int64_t row) const
{
    const std::string* format = formatOf(column);
    const auto slot = valueAt(column, row);
    const SchemaNode* node = schemaOf(column);
    if (!format || *format != "+s" || !slot || !node)
        return std::nullopt;
    return structText(*slot->array, *node, slot->index);
}

std::optional<std::string> RecordBatch::getMap(int64_t column, int64_t row) const
{
    const std::string* format = formatOf(column);
    const auto slot = valueAt(column, row);
    const SchemaNode* node = schemaOf(column);
    if (!format || *format != "+m" || !slot || !node)
        return std::nullopt;
    return mapText(*slot->array, *node, slot->index);
}

// --- Whole-column views.

template <class T>
std::optional<std::span<const T>> RecordBatch::view(int64_t column) const
{
    // Buffer 1 holds the column's values only at the view's width, and never
    // those of a dictionary-encoded column (it holds their indexes).
    const std::string* format = formatOf(column);
    const ArrowArray* child = columnArray(column);
    if (!format || fixedWidthOf(*format) != int64_t(sizeof(T)) || !child || child->dictionary)
        return std::nullopt;
    const uint8_t* data = bufferOf(*child, 1);
    if (!data || child->length < 0)
        return std::nullopt;
    return std::span<const T>(reinterpret_cast<const T*>(data) + child->offset, size_t(child->length));
}

std::optional<std::span<const int8_t>> RecordBatch::getInt8Buffer(int64_t c) const { return view<int8_t>(c); }
std::optional<std::span<const uint8_t>> RecordBatch::getUInt8Buffer(int64_t c) const { return view<uint8_t>(c); }
std::optional<std::span<const int16_t>> RecordBatch::getInt16Buffer(int64_t c) const { return view<int16_t>(c); }
std::optional<std::span<const uint16_t>> RecordBatch::getUInt16Buffer(int64_t c) const { return view<uint16_t>(c); }
std::optional<std::span<const int32_t>> RecordBatch::getInt32Buffer(int64_t c) const { return view<int32_t>(c); }
std::optional<std::span<const uint32_t>> RecordBatch::getUInt32Buffer(int64_t c) const { return view<uint32_t>(c); }
std::optional<std::span<const int64_t>> RecordBatch::getInt64Buffer(int64_t c) const { return view<int64_t>(c); }
std::optional<std::span<const uint64_t>> RecordBatch::getUInt64Buffer(int64_t c) const { return view<uint64_t>(c); }
std::optional<std::span<const float>> RecordBatch::getFloatBuffer(int64_t c) const { return view<float>(c); }
std::optional<std::span<const double>> RecordBatch::getDoubleBuffer(int64_t c) const { return view<double>(c); }

} // namespace vorn
