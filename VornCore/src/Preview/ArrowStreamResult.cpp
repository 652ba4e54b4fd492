/*
 * Reads query results that arrive as an Arrow C data stream and turns their cells into C++ values
 * or display text. The stream side lists columns from the schema and pulls one batch per nextBatch
 * call; the caller passes back the column formats, and optionally the schema nodes, which the
 * batch then relies on to read its buffers. Inside a batch, getters first resolve a cell to a
 * slot, stepping through a dictionary where there is one, then check the format and hand the slot
 * to the readers in arrowvalue. A wrong format, a NULL or a position outside the batch gives an
 * empty optional, not an exception; exceptions come from stream calls that report an error code.
 */
#include "VornCore/Preview/ArrowStreamResult.h"

#include "VornCore/Errors/VornError.h"

#include "Support/Utf8.h"
#include "ArrowBuffers.h"
#include "ArrowValueText.h"
#include "PreviewText.h"

#include <cstdio>

namespace vorn {

// --- Column descriptors.

std::string ArrowStreamResult::ColumnDescriptor::typeName() const
{
    // Formats matched whole. They are tested before the prefixes below; a format found in neither,
    // such as "+ud:0,1", is returned unchanged as its own name.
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
    // Must come before the "w:" test, which would otherwise claim 16-byte values as
    // FixedSizeBinary.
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

// The pointer stays owned by the handle, so it is usable only as long as this result is.
ArrowArrayStream* ArrowStreamResult::streamPointer() const noexcept
{
    return m_handle.get() ? &m_handle.get()->stream : nullptr;
}

// A negative count in the handle means no count is given, which is kept apart from a real count of
// 0.
std::optional<int64_t> ArrowStreamResult::rowCount() const noexcept
{
    if (!m_handle.get() || m_handle.get()->rowCount < 0)
        return std::nullopt;
    return m_handle.get()->rowCount;
}

namespace {

// Copies a C string that may be null into an owned string. The copy matters because the schema
// that holds the bytes is released as soon as withSchema returns.
std::string textOf(const char* bytes) { return bytes ? detail::validUtf8(bytes) : std::string(); }

// A dictionary-encoded column is described by its values.
const ArrowSchema& valuesOf(const ArrowSchema& schema) { return schema.dictionary ? *schema.dictionary : schema; }

// Builds the tree that nested values are read with. For a dictionary-encoded column the name comes
// from the outer schema, the format and children from the dictionary's values, and the outer
// format, which is that of the indexes, is kept as indexFormat; for other columns indexFormat is
// empty.
ArrowStreamResult::SchemaNode nodeOf(const ArrowSchema& schema, int depth)
{
    const ArrowSchema& values = valuesOf(schema);
    ArrowStreamResult::SchemaNode node(textOf(schema.name), textOf(values.format), {},
        schema.dictionary ? textOf(schema.format) : std::string());
    // A schema nested deeper than any real one is cut rather than walked.
    if (depth < 64 && values.children) {
        // Absent children are skipped here, so a node's children are numbered by the entries that
        // are present. Columns start at depth 0, so a node at depth 64 is still made but gets no
        // children.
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
    // A stream whose release is null has already been released under the Arrow C interface, so its
    // callbacks must not be called. The visitor is then not run, and callers such as schema()
    // return an empty list instead of throwing.
    if (!stream || !stream->get_schema || !stream->release)
        return;
    cvorn::ArrowSchemaOwner schema;
    const int code = stream->get_schema(stream, schema.resetAndGet());
    if (code != 0) {
        schema.get()->release = nullptr; // nothing was produced to release
        throw VornError("Failed to read Arrow schema (error code " + std::to_string(code) + ")");
    }
    // The visitor runs while the owner still holds the schema. References it receives end with
    // this call, so it must copy what it keeps.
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

// Asks the stream for its schema on each call; nothing is cached here. The formats are those of
// the values, so a dictionary-encoded string column is listed as "u" and not by its index type,
// which is also what a batch expects in its columnFormats.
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

// Gives the full trees that nextBatch takes as columnSchemas. Lists, structs, maps and unions need
// them, since a bare format such as "+l" does not tell what the elements are.
std::vector<ArrowStreamResult::SchemaNode> ArrowStreamResult::schemaNodes() const
{
    std::vector<SchemaNode> nodes;
    withSchema(streamPointer(), [&](const ArrowSchema& root) {
        forEachColumn(root, [&](const ArrowSchema& child) { nodes.push_back(nodeOf(child, 0)); });
    });
    return nodes;
}

// The integer formats of the dictionary indexes, read on first use and then kept. Columns without
// a dictionary hold an empty string, so that the list can be looked up by column number.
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
        // A failed read is stored as well, as an empty list, so later batches do not ask the
        // stream for its schema again.
        m_indexFormats = std::move(formats);
    }
    return *m_indexFormats;
}

// Without schema nodes the batch still reads flat columns, but getList, getFixedSizeList,
// getStruct and getMap give nothing.
std::shared_ptr<const ArrowStreamResult::RecordBatch> ArrowStreamResult::nextBatch(
    std::vector<std::string> columnFormats) const
{
    return nextBatch(std::move(columnFormats), {});
}

// Pulls the next batch and passes its array to a new RecordBatch. A null result means there is no
// stream to read or that it has ended; an error code from the stream throws instead, so the two
// can be told apart.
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
    // Under the Arrow C stream interface, success with a null release callback marks the end of
    // the stream. An empty batch is different: it has a callback and a length of 0.
    if (!array.release)
        return nullptr;
    // The index formats cost a schema request the first time, so they are fetched only if a column
    // of this batch has a dictionary.
    bool dictionaries = false;
    for (int64_t i = 0; array.children && i < array.n_children; ++i)
        dictionaries = dictionaries || (array.children[i] && array.children[i]->dictionary);
    return std::make_shared<const RecordBatch>(&array, std::move(columnFormats), std::move(columnSchemas),
        dictionaries ? indexFormats() : std::vector<std::string>());
}

// --- Batches.

using RecordBatch = ArrowStreamResult::RecordBatch;
// The buffer and value readers the accessors below hand their cells to.
using namespace arrowvalue;

// Takes over the array, which must not be null. The three lists are looked up by column number and
// may be shorter than the batch; the lookups below check their bounds.
RecordBatch::RecordBatch(ArrowArray* array, std::vector<std::string> columnFormats,
    std::vector<SchemaNode> columnSchemas, std::vector<std::string> indexFormats)
    // A released array owns nothing that may be read: the batch stays empty.
    : m_array(array->release ? cvorn::ArrowArrayOwner(array) : cvorn::ArrowArrayOwner())
    , m_formats(std::move(columnFormats))
    , m_schemas(std::move(columnSchemas))
    , m_indexFormats(std::move(indexFormats))
{
    // After this, an index below n_children implies that the children pointer exists, so
    // columnArray can index it without a null check. The column's own entry can still be null.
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

// The common gate for reading one cell. Besides the row it requires that the column has a format,
// and that is why callers that got a cell or a slot may dereference formatOf(column) unchecked.
// The row is tested against the child's length too, as a child may be shorter than the batch.
const ArrowArray* RecordBatch::cell(int64_t column, int64_t row) const
{
    const ArrowArray* child = columnArray(column);
    if (!child || column >= int64_t(m_formats.size()) || row < 0 || row >= m_array->length || row >= child->length)
        return nullptr;
    return child;
}

// Points into the batch's own list, so the pointer must not outlive the batch.
const std::string* RecordBatch::formatOf(int64_t column) const
{
    return column >= 0 && column < int64_t(m_formats.size()) ? &m_formats[size_t(column)] : nullptr;
}

const ArrowStreamResult::SchemaNode* RecordBatch::schemaOf(int64_t column) const
{
    return column >= 0 && column < int64_t(m_schemas.size()) ? &m_schemas[size_t(column)] : nullptr;
}

// The format read from the stream itself comes first; the caller's schema node fills in when that
// is missing or empty. With neither the view is empty.
std::string_view RecordBatch::indexFormatOf(int64_t column) const
{
    if (column >= 0 && column < int64_t(m_indexFormats.size()) && !m_indexFormats[size_t(column)].empty())
        return m_indexFormats[size_t(column)];
    const SchemaNode* node = schemaOf(column);
    return node ? std::string_view(node->indexFormat) : std::string_view();
}

// Nothing is returned for an unknown column and also for one without a bitmap, which in Arrow
// means that no value is NULL. The bits are not shifted: the caller adds the offset, so with
// offset 3 the bit for row 2 is bit 5.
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

// Finds where the value of a cell really lies. With a dictionary of "a", "b" and indexes 1, 0, row
// 0 resolves to entry 1 of the dictionary array, so readers need not know about the encoding.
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
    // Checked after the dictionary step, since a valid index can still point at an entry that is
    // NULL.
    if (!isValidAt(*slot.array, slot.index))
        return std::nullopt;
    return slot;
}

// A cell outside the batch counts as NULL. A value that is present but cannot be read does not, so
// a false result does not promise that a typed getter returns something.
bool RecordBatch::isNull(int64_t column, int64_t row) const
{
    const ArrowArray* child = cell(column, row);
    if (!child)
        return true;
    if (const SchemaNode* node = schemaOf(column))
        return isNullAt(*child, *node, row, indexFormatOf(column));
    // A stand-alone node with just the format is enough for flat columns. It has no children, so a
    // union's member cannot be found and the cell is reported as not NULL.
    return isNullAt(*child, SchemaNode({}, *formatOf(column)), row, indexFormatOf(column));
}

// The display text for a column of any format. Empty means NULL or outside the batch; an
// unreadable value yields a "(cannot be shown: ...)" text, unlike the typed getters, which give
// nothing in both cases.
std::optional<std::string> RecordBatch::getText(int64_t column, int64_t row) const
{
    const ArrowArray* child = cell(column, row);
    if (!child)
        return std::nullopt;
    if (const SchemaNode* node = schemaOf(column))
        return valueText(*child, *node, row, Placement::cell, indexFormatOf(column));
    // The text is returned by value, so the temporary node may end with this statement. A list
    // read this way has no element node and shows the "cannot be shown" text.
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
    // The slot may lie in a dictionary. The width test above still fits it, because the column's
    // format describes the dictionary's values and not the indexes.
    const auto slot = valueAt(column, row);
    const uint8_t* data = slot ? bufferOf(*slot->array, 1) : nullptr;
    if (!data)
        return std::nullopt;
    return readAt<T>(data, slot->position());
}

// Needs its own reader because Arrow packs booleans eight to a byte: position 10 is bit 2 of byte
// 1, so no whole-byte read could fetch it.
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

// These getters differ just in the type they pass to fixed, which compares widths and not kinds.
// The caller picks the getter that suits the column's format.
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
// The same read as getInt64: the number is in the unit the column's format names and is not
// converted.
std::optional<int64_t> RecordBatch::getRawTimestamp(int64_t c, int64_t r) const { return fixed<int64_t>(c, r); }
std::optional<int32_t> RecordBatch::getRawDate32(int64_t c, int64_t r) const { return fixed<int32_t>(c, r); }

std::optional<Date> RecordBatch::getDate(int64_t column, int64_t row) const
{
    const auto days = fixed<int32_t>(column, row);
    if (!days)
        return std::nullopt;
    // The stored number counts days from 1970-01-01, so 1 becomes 86400 seconds, which is
    // 1970-01-02.
    return Date::fromSecondsSince1970(double(*days) * 86400.0);
}

std::optional<Date> RecordBatch::getTimestamp(int64_t column, int64_t row) const
{
    const std::string* format = formatOf(column);
    // The shortest form is "tss:", with a possible time zone after the colon. The size test also
    // makes reading the unit at index 2 valid.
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
    // Seconds as a double: 1500 in a "tsm:" column gives 1.5. A double holds whole numbers exactly
    // up to 2^53, so present-day nanosecond values are rounded; getRawTimestamp gives the exact
    // integer. The time zone in the format plays no part here.
    return Date::fromSecondsSince1970(double(*raw) / divisor);
}

std::optional<std::string_view> RecordBatch::getStringBuffer(int64_t column, int64_t row) const
{
    const std::string* format = formatOf(column);
    const auto slot = valueAt(column, row);
    // The slot is tested first on purpose: a slot implies that the column has a format, so the
    // dereferences after it are valid.
    if (!slot || (*format != "u" && *format != "U"))
        return std::nullopt;
    const auto bytes = bytesAt(*slot->array, slot->index, *format);
    // Bytes that are not valid UTF-8 give nothing here instead of a repaired string; getString
    // inherits this.
    if (!bytes || !preview::isValidUtf8(*bytes))
        return std::nullopt;
    return bytes;
}

std::optional<std::string> RecordBatch::getString(int64_t column, int64_t row) const
{
    const auto bytes = getStringBuffer(column, row);
    if (!bytes)
        return std::nullopt;
    // Copies the bytes, so unlike the view from getStringBuffer the result does not depend on the
    // batch staying alive.
    return std::string(*bytes);
}

std::optional<std::vector<uint8_t>> RecordBatch::getBinary(int64_t column, int64_t row) const
{
    const auto slot = valueAt(column, row);
    if (!slot)
        return std::nullopt;
    // Passes the logical index, as binaryValue adds the array's offset itself; passing position()
    // would count the offset twice. Formats other than "z", "Z" and "w:n" give nothing.
    return binaryValue(*slot->array, slot->index, *formatOf(column));
}

std::optional<std::string> RecordBatch::getBinaryHex(int64_t column, int64_t row) const
{
    // The bytes 0A FF become "\x0A\xFF". A missing value stays missing, while an empty one becomes
    // an empty string.
    return hexText(getBinary(column, row));
}

std::optional<std::string> RecordBatch::getUUID(int64_t column, int64_t row) const
{
    const std::string* format = formatOf(column);
    if (!format || *format != "w:16")
        return std::nullopt;
    // Lower-case hex digits with dashes after bytes 4, 6, 8 and 10.
    return uuidText(getBinary(column, row));
}

// --- Decimals.

std::optional<RecordBatch::DecimalFormat> RecordBatch::parseDecimalFormat(std::string_view format)
{
    // Splits "d:precision,scale" with an optional third number for the bit width. "d:10,2" gives
    // 10, 2 and 128; "d:10,2,64" gives 64 for the width.
    if (!format.starts_with("d:"))
        return std::nullopt;
    std::vector<std::string_view> pieces;
    std::string_view rest = format.substr(2);
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view piece = rest.substr(0, comma);
        // Empty pieces are dropped, so the positions below count the non-empty ones.
        if (!piece.empty())
            pieces.push_back(piece);
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    if (pieces.size() < 2)
        return std::nullopt;
    // Takes the minus sign off before parseWhole and puts it back after, so a scale such as "-3"
    // is accepted.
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
    // The width when the third piece is absent or not a number. decimalText uses it to choose how
    // many bytes to read per value, and gives nothing for a width it does not handle.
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
        // The remainder carried in is below 10, so the quotient fits in 32 bits again. For 2^64
        // (high 1, low 0) the remainders run 0, 1, 6, 6, and the last is the final digit of
        // 18446744073709551616.
        const uint64_t current = (remainder << 32) | part;
        part = current / 10;
        remainder = current % 10;
    }
    high = (parts[0] << 32) | parts[1];
    low = (parts[2] << 32) | parts[3];
    return uint32_t(remainder);
}

} // namespace

// Writes a signed 128-bit integer, given as two halves, as decimal text with the point placed by
// scale.
std::string RecordBatch::formatDecimal128(uint64_t high, uint64_t low, int scale)
{
    const bool negative = (high >> 63) != 0;
    if (negative) {
        // The magnitude of a two's-complement value.
        low = ~low + 1;
        // The +1 of the negation carries into the high half only when the low half wraps to 0. For
        // -1 low becomes 1 and high 0; for -2^64 low stays 0 and high becomes 1.
        high = ~high + (low == 0 ? 1 : 0);
    }
    std::string digits;
    // Digits come out last first, hence the insertion at the front. The body runs before the test
    // so that zero gives "0" and not an empty string.
    do {
        digits.insert(digits.begin(), char('0' + divideByTen(high, low)));
    } while (high != 0 || low != 0);
    if (scale > 0) {
        // Pads so that at least one digit stands before the point: 5 with scale 2 becomes "005"
        // and then "0.05".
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
    // Takes position(), which counts from the start of the buffers with the offset included, while
    // the readers for binary and nested values take the index.
    return decimalText(*slot->array, slot->position(), *format);
}

// --- Times and intervals.

std::string RecordBatch::formatMicrosAsTime(int64_t microseconds)
{
    // One sign, in front of the whole time; the magnitude of the most
    // negative value too.
    const uint64_t u = microseconds < 0 ? 0 - uint64_t(microseconds) : uint64_t(microseconds);
    char text[64];
    // Hours are not wrapped at 24, because intervals are written with this too: 90000000000
    // microseconds gives "25:00:00".
    std::snprintf(text, sizeof text, "%s%02llu:%02llu:%02llu", microseconds < 0 ? "-" : "",
        (unsigned long long)(u / 3600000000ULL), (unsigned long long)(u / 60000000ULL % 60),
        (unsigned long long)(u / 1000000ULL % 60));
    std::string out = text;
    if (const uint64_t fraction = u % 1000000ULL; fraction != 0) {
        std::snprintf(text, sizeof text, ".%06llu", (unsigned long long)fraction);
        out += text;
        // Cuts trailing zeros, so -250000 microseconds reads "-00:00:00.25". The fraction is not 0
        // here, so the loop stops at a digit before it reaches the point.
        while (out.back() == '0')
            out.pop_back();
    }
    return out;
}

std::string RecordBatch::formatDayTimeInterval(int32_t days, int32_t milliseconds)
{
    // Widened before multiplying, as an int32 count of milliseconds times 1000 can exceed 32 bits.
    // One day and -3600000 ms gives "1 day -01:00:00".
    return intervalPartsText(0, days, int64_t(milliseconds) * 1000);
}

std::string RecordBatch::formatMonthDayNanoInterval(int32_t months, int32_t days, int64_t nanoseconds)
{
    // Division drops what is below a microsecond, toward zero: 14 months and 1500 ns gives "1 year
    // 2 months 00:00:00.000001", and 999 ns alone gives "00:00:00".
    return intervalPartsText(months, days, nanoseconds / 1000);
}

std::optional<std::string> RecordBatch::getTime(int64_t column, int64_t row) const
{
    const std::string* format = formatOf(column);
    const auto slot = valueAt(column, row);
    if (!format || !slot)
        return std::nullopt;
    // The unit is taken from the format, and formats other than seconds, milliseconds,
    // microseconds or nanoseconds of time give nothing.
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
    // The node is required because the element type is recorded only there. For a
    // dictionary-encoded column the node describes the values and the slot points into the
    // dictionary, so the two still match.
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
    // There are no offsets to read: the elements follow from the size in the format. For "+w:3"
    // with no offset, index 2 covers elements 6 to 8.
    return fixedSizeListText(*slot->array, *node, slot->index);
}

std::optional<std::string> RecordBatch::getStruct(int64_t column, int64_t row) const
{
    const std::string* format = formatOf(column);
    const auto slot = valueAt(column, row);
    const SchemaNode* node = schemaOf(column);
    if (!format || *format != "+s" || !slot || !node)
        return std::nullopt;
    // Unnamed structs come out in parentheses and named ones in braces. The text is missing if the
    // node has fewer children than the array.
    return structText(*slot->array, *node, slot->index);
}

std::optional<std::string> RecordBatch::getMap(int64_t column, int64_t row) const
{
    const std::string* format = formatOf(column);
    const auto slot = valueAt(column, row);
    const SchemaNode* node = schemaOf(column);
    if (!format || *format != "+m" || !slot || !node)
        return std::nullopt;
    // The node's first child must describe the entries, with the key and the value as its first
    // two children; otherwise nothing is returned.
    return mapText(*slot->array, *node, slot->index);
}

// --- Whole-column views.

template <class T>
std::optional<std::span<const T>> RecordBatch::view(int64_t column) const
{
    // Buffer 1 holds the column's values only at the view's width, and never
    // those of a dictionary-encoded column (it holds their indexes).
    const std::string* format = formatOf(column);
    // Goes through columnArray and not cell, as no row is involved. The length of the result is
    // therefore the child's own and not the batch's.
    const ArrowArray* child = columnArray(column);
    if (!format || fixedWidthOf(*format) != int64_t(sizeof(T)) || !child || child->dictionary)
        return std::nullopt;
    const uint8_t* data = bufferOf(*child, 1);
    if (!data || child->length < 0)
        return std::nullopt;
    // The offset counts elements and not bytes, so it is added after the cast: offset 2 in an
    // int32 column skips 8 bytes. Nothing is copied, so the span must not outlive the batch.
    return std::span<const T>(reinterpret_cast<const T*>(data) + child->offset, size_t(child->length));
}

// NULL rows keep their place in these spans with unspecified contents. To skip them, test bit
// offset + i of validityBitmap for element i.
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
