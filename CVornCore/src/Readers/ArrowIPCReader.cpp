#include "CVornCore/Readers/ArrowIPCReader.h"

#include "CVornCore/Sql/EngineFailure.h"

#include "FlatBufferReader.h"
#include "Support/Int128.h"
#include "Support/Utf8.h"

#include <lz4frame.h>
#include <zstd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cvorn {

namespace {

using fbread::malformed;
using fbread::Table;
using fbread::Bytes;

// --- Bytes.

class MappedFile final : public IPCBytes {
public:
    MappedFile(void* address, size_t size)
        : m_address(address)
        , m_size(size)
    {
    }
    ~MappedFile() override
    {
        if (m_address)
            ::munmap(m_address, m_size);
    }
    const uint8_t* data() const noexcept override { return static_cast<const uint8_t*>(m_address); }
    size_t size() const noexcept override { return m_size; }

private:
    void* m_address;
    size_t m_size;
};

class HeldBytes final : public IPCBytes {
public:
    explicit HeldBytes(std::vector<uint8_t> bytes)
        : m_bytes(std::move(bytes))
    {
    }
    const uint8_t* data() const noexcept override { return m_bytes.data(); }
    size_t size() const noexcept override { return m_bytes.size(); }

private:
    std::vector<uint8_t> m_bytes;
};

// --- The schema.

enum class Layout { null, bits, fixed, binary32, binary64, list32, list64, fixedList, structure };

struct Field {
    std::string name;
    bool nullable = true;
    std::string format;
    Layout layout = Layout::null;
    int64_t byteWidth = 0; // fixed
    int64_t listSize = 0;  // fixedList
    int32_t decimalDigits = 0; // a decimal's precision
    bool utf8 = false;
    std::string metadata; // C data interface encoding of the key/value pairs
    std::vector<Field> children;
    // Dictionary encoding: this field's layout and format are the index's;
    // `values` describes the dictionary.
    std::optional<int64_t> dictionaryId;
    bool dictionaryOrdered = false;
    std::shared_ptr<const Field> values;
};

std::string timeUnitLetter(int16_t unit)
{
    switch (unit) {
    case 0:
        return "s";
    case 1:
        return "m";
    case 2:
        return "u";
    case 3:
        return "n";
    default:
        malformed("a column has an unknown time unit (" + std::to_string(unit) + ")");
    }
}

void setInteger(Field& field, int32_t bitWidth, bool isSigned)
{
    field.layout = Layout::fixed;
    switch (bitWidth) {
    case 8:
        field.format = isSigned ? "c" : "C";
        break;
    case 16:
        field.format = isSigned ? "s" : "S";
        break;
    case 32:
        field.format = isSigned ? "i" : "I";
        break;
    case 64:
        field.format = isSigned ? "l" : "L";
        break;
    default:
        malformed("an integer column has a width of " + std::to_string(bitWidth) + " bits");
    }
    field.byteWidth = bitWidth / 8;
}

[[noreturn]] void unsupported(const std::string& what)
{
    throw EngineFailure(errorcode::fileUnsupportedFormat, "The Arrow file holds " + what + ", which cannot be read");
}

Field readField(const Table& table, int depth);

void readChildren(const Table& table, Field& field, int depth)
{
    const fbread::Vector children = table.vector(5, 4);
    for (uint32_t i = 0; i < children.count; ++i)
        field.children.push_back(readField(children.table(i), depth + 1));
}

// The type of `table` (a Field) into `field`: format, layout and children.
void readType(const Table& table, Field& field, int depth)
{
    const auto tag = table.scalar<uint8_t>(2, 0);
    const std::optional<Table> type = table.optionalTable(3);
    const auto param = [&]<class T>(int slot, T fallback) { return type ? type->scalar<T>(slot, fallback) : fallback; };
    const auto fixed = [&](std::string format, int64_t width) {
        field.format = std::move(format);
        field.layout = Layout::fixed;
        field.byteWidth = width;
    };
    const auto nested = [&](std::string format, Layout layout, size_t childCount) {
        field.format = std::move(format);
        field.layout = layout;
        readChildren(table, field, depth);
        if (childCount && field.children.size() != childCount)
            malformed("a nested column has " + std::to_string(field.children.size()) + " children instead of "
                + std::to_string(childCount));
    };
    switch (tag) {
    case 1:
        field.format = "n";
        field.layout = Layout::null;
        return;
    case 2:
        setInteger(field, param(0, int32_t(0)), param(1, uint8_t(0)) != 0);
        return;
    case 3:
        switch (param(0, int16_t(0))) {
        case 0:
            return fixed("e", 2);
        case 1:
            return fixed("f", 4);
        case 2:
            return fixed("g", 8);
        default:
            malformed("a floating-point column has an unknown precision");
        }
    case 4:
        field.format = "z";
        field.layout = Layout::binary32;
        return;
    case 5:
        field.format = "u";
        field.layout = Layout::binary32;
        field.utf8 = true;
        return;
    case 6:
        field.format = "b";
        field.layout = Layout::bits;
        return;
    case 7: {
        const int32_t precision = param(0, int32_t(0));
        const int32_t scale = param(1, int32_t(0));
        const int32_t bitWidth = param(2, int32_t(128));
        if (bitWidth != 128)
            unsupported("a decimal column of " + std::to_string(bitWidth) + " bits");
        if (precision < 1 || precision > 38 || scale < 0 || scale > precision)
            unsupported("a decimal column of precision " + std::to_string(precision) + " and scale "
                + std::to_string(scale));
        field.decimalDigits = precision;
        return fixed("d:" + std::to_string(precision) + "," + std::to_string(scale), 16);
    }
    case 8:
        return param(0, int16_t(1)) == 0 ? fixed("tdD", 4) : fixed("tdm", 8);
    case 9: {
        const int16_t unit = param(0, int16_t(1));
        const int32_t bitWidth = param(1, int32_t(32));
        if ((unit <= 1 && bitWidth != 32) || (unit >= 2 && bitWidth != 64))
            malformed("a time column's width does not fit its unit");
        return fixed("tt" + timeUnitLetter(unit), bitWidth / 8);
    }
    case 10: {
        std::string format = "ts" + timeUnitLetter(param(0, int16_t(0))) + ":";
        if (type)
            format += std::string(type->string(1));
        return fixed(std::move(format), 8);
    }
    case 11:
        switch (param(0, int16_t(0))) {
        case 0:
            return fixed("tiM", 4);
        case 1:
            return fixed("tiD", 8);
        case 2:
            return fixed("tin", 16);
        default:
            malformed("an interval column has an unknown unit");
        }
    case 12:
        return nested("+l", Layout::list32, 1);
    case 13:
        return nested("+s", Layout::structure, 0);
    case 15: {
        const int32_t width = param(0, int32_t(0));
        if (width <= 0)
            malformed("a fixed-size binary column has a width of " + std::to_string(width));
        return fixed("w:" + std::to_string(width), width);
    }
    case 16: {
        const int32_t size = param(0, int32_t(0));
        if (size < 0)
            malformed("a fixed-size list column has a negative size");
        nested("+w:" + std::to_string(size), Layout::fixedList, 1);
        field.listSize = size;
        return;
    }
    case 17: {
        nested("+m", Layout::list32, 1);
        const Field& entries = field.children.front();
        if (entries.layout != Layout::structure || entries.children.size() != 2 || entries.dictionaryId)
            malformed("a map column's entries are not a struct of key and value");
        return;
    }
    case 18:
        return fixed("tD" + timeUnitLetter(param(0, int16_t(1))), 8);
    case 19:
        field.format = "Z";
        field.layout = Layout::binary64;
        return;
    case 20:
        field.format = "U";
        field.layout = Layout::binary64;
        field.utf8 = true;
        return;
    case 21:
        return nested("+L", Layout::list64, 1);
    case 14:
        unsupported("a union column");
    case 22:
        unsupported("a run-end encoded column");
    case 23:
    case 24:
    case 25:
    case 26:
        unsupported("a view column");
    default:
        malformed("a column has an unknown type (" + std::to_string(tag) + ")");
    }
}

// Key/value metadata in the C data interface's encoding.
std::string readMetadata(const Table& table, int slot)
{
    const fbread::Vector pairs = table.vector(slot, 4);
    if (pairs.count == 0)
        return {};
    std::string out;
    const auto put = [&out](std::string_view text) {
        const auto length = static_cast<int32_t>(text.size());
        out.append(reinterpret_cast<const char*>(&length), 4);
        out.append(text);
    };
    const auto count = static_cast<int32_t>(pairs.count);
    out.append(reinterpret_cast<const char*>(&count), 4);
    for (uint32_t i = 0; i < pairs.count; ++i) {
        const Table pair = pairs.table(i);
        put(pair.string(0));
        put(pair.string(1));
    }
    return out;
}

Field readField(const Table& table, int depth)
{
    if (depth > 64)
        malformed("the schema nests more than 64 levels deep");
    Field field;
    field.name = std::string(table.string(0));
    field.nullable = table.scalar<uint8_t>(1, 0) != 0;
    field.metadata = readMetadata(table, 6);
    if (const std::optional<Table> encoding = table.optionalTable(4)) {
        auto values = std::make_shared<Field>();
        values->name = field.name;
        values->nullable = true;
        readType(table, *values, depth);
        field.values = std::move(values);
        field.dictionaryId = encoding->scalar<int64_t>(0, 0);
        field.dictionaryOrdered = encoding->scalar<uint8_t>(2, 0) != 0;
        if (const std::optional<Table> index = encoding->optionalTable(1))
            setInteger(field, index->scalar<int32_t>(0, 0), index->scalar<uint8_t>(1, 0) != 0);
        else
            setInteger(field, 32, true);
        return field;
    }
    readType(table, field, depth);
    return field;
}

std::vector<Field> readSchema(const Table& schema)
{
    if (schema.scalar<int16_t>(0, 0) != 0)
        unsupported("big-endian data");
    std::vector<Field> fields;
    const fbread::Vector list = schema.vector(1, 4);
    for (uint32_t i = 0; i < list.count; ++i)
        fields.push_back(readField(list.table(i), 0));
    return fields;
}

// --- C schemas.

struct SchemaHolder {
    std::deque<ArrowSchema> schemas;
    std::deque<std::vector<ArrowSchema*>> childLists;
    std::deque<std::string> texts;
};

void releaseSchema(ArrowSchema* schema)
{
    if (schema->private_data)
        delete static_cast<SchemaHolder*>(schema->private_data);
    schema->release = nullptr;
}

void releaseChildSchema(ArrowSchema* schema) { schema->release = nullptr; }

ArrowSchema* buildSchema(SchemaHolder& holder, const Field& field)
{
    ArrowSchema& schema = holder.schemas.emplace_back();
    schema.format = holder.texts.emplace_back(field.format).c_str();
    schema.name = holder.texts.emplace_back(field.name).c_str();
    schema.metadata = field.metadata.empty() ? nullptr : holder.texts.emplace_back(field.metadata).data();
    schema.flags = field.nullable ? ARROW_FLAG_NULLABLE : 0;
    std::vector<ArrowSchema*>& children = holder.childLists.emplace_back();
    for (const Field& child : field.children)
        children.push_back(buildSchema(holder, child));
    schema.n_children = int64_t(children.size());
    schema.children = children.empty() ? nullptr : children.data();
    if (field.values) {
        schema.dictionary = buildSchema(holder, *field.values);
        if (field.dictionaryOrdered)
            schema.flags |= ARROW_FLAG_DICTIONARY_ORDERED;
    }
    schema.release = releaseChildSchema;
    return &schema;
}

// --- Record batches.

// Everything one decoded batch (or dictionary) points into.
struct BatchData {
    std::shared_ptr<const IPCBytes> bytes;
    std::deque<std::vector<uint64_t>> owned; // inflated or realigned buffers, 8-byte aligned
    std::deque<ArrowArray> arrays;
    std::deque<std::vector<const void*>> bufferLists;
    std::deque<std::vector<ArrowArray*>> childLists;
    std::vector<std::shared_ptr<const BatchData>> dictionaries;
};

struct Dictionary {
    std::shared_ptr<const BatchData> data;
    const ArrowArray* values = nullptr;
    // The type the values were decoded as (typeSignature).
    std::string type;
};

// The type of a field's values as its readers lay them out: formats of the
// field and of its children, and of its dictionary's values. Columns that
// share one dictionary id must agree on it, or a reader of one would walk the
// other's buffers with the wrong widths.
std::string typeSignature(const Field& field)
{
    std::string out = field.format;
    if (field.values)
        out += "{" + typeSignature(*field.values) + "}";
    if (!field.children.empty()) {
        out += "(";
        for (const Field& child : field.children)
            out += typeSignature(child) + ",";
        out += ")";
    }
    return out;
}

// Stand-in for buffers of zero-length columns, which IPC may leave empty.
alignas(16) constexpr uint8_t zeros[16] = {};

void releaseChildArray(ArrowArray* array) { array->release = nullptr; }

struct BufferView {
    const uint8_t* data = nullptr;
    int64_t size = 0;
};

// Decodes one RecordBatch table and its body.
class BatchDecoder {
public:
    BatchDecoder(const Table& batch, Bytes body, std::shared_ptr<const IPCBytes> bytes,
        const std::map<int64_t, Dictionary>& dictionaries)
        : m_nodes(batch.vector(1, 16))
        , m_buffers(batch.vector(2, 16))
        , m_body(body)
        , m_dictionaries(dictionaries)
        , m_data(std::make_shared<BatchData>())
    {
        m_data->bytes = std::move(bytes);
        m_length = batch.scalar<int64_t>(0, 0);
        if (m_length < 0 || m_length > std::numeric_limits<int32_t>::max())
            malformed("a record batch has " + std::to_string(m_length) + " rows");
        if (const std::optional<Table> compression = batch.optionalTable(3)) {
            m_codec = compression->scalar<int8_t>(0, 0);
            if (m_codec != 0 && m_codec != 1)
                malformed("a record batch names an unknown compression");
            if (compression->scalar<int8_t>(1, 0) != 0)
                malformed("a record batch names an unknown compression method");
        }
        if (batch.vector(4, 8).count != 0)
            unsupported("a view column");
    }

    [[nodiscard]] int64_t length() const noexcept { return m_length; }

    // A struct array of `fields`, each `length()` rows long.
    std::shared_ptr<BatchData> decodeColumns(const std::vector<Field>& fields, ArrowArray** root)
    {
        std::vector<ArrowArray*>& columns = m_data->childLists.emplace_back();
        for (const Field& field : fields) {
            ArrowArray* column = decode(field, 0);
            if (column->length != m_length)
                malformed("column \"" + field.name + "\" has " + std::to_string(column->length) + " rows in a batch of "
                    + std::to_string(m_length));
            columns.push_back(column);
        }
        ArrowArray& top = m_data->arrays.emplace_back();
        top.length = m_length;
        top.n_buffers = 1;
        top.buffers = m_data->bufferLists.emplace_back(1, nullptr).data();
        top.n_children = int64_t(columns.size());
        top.children = columns.empty() ? nullptr : columns.data();
        top.release = releaseChildArray;
        *root = &top;
        return m_data;
    }

private:
    // Reads FieldNode and Buffer entries from the metadata.
    std::pair<int64_t, int64_t> nextNode()
    {
        if (m_nodeIndex >= m_nodes.count)
            malformed("a record batch lists fewer columns than its schema");
        const size_t at = m_nodes.element(m_nodeIndex++);
        const auto length = m_nodes.bytes.read<int64_t>(at);
        const auto nulls = m_nodes.bytes.read<int64_t>(at + 8);
        // No real column comes near 2^48 values; the limit keeps every size
        // computed from a length far from overflowing.
        if (length < 0 || nulls < 0 || nulls > length || length > (int64_t(1) << 48))
            malformed("a column declares " + std::to_string(length) + " rows with " + std::to_string(nulls) + " nulls");
        return {length, nulls};
    }

    BufferView nextBuffer(int64_t alignment)
    {
        if (m_bufferIndex >= m_buffers.count)
            malformed("a record batch lists fewer buffers than its columns need");
        const size_t at = m_buffers.element(m_bufferIndex++);
        const auto offset = m_buffers.bytes.read<int64_t>(at);
        const auto length = m_buffers.bytes.read<int64_t>(at + 8);
        if (offset < 0 || length < 0 || uint64_t(offset) > m_body.size || uint64_t(length) > m_body.size - uint64_t(offset))
            malformed("a buffer lies outside its message body");
        BufferView view{m_body.data + offset, length};
        if (length == 0)
            return {};
        if (m_codec >= 0)
            view = inflate(view);
        if (reinterpret_cast<uintptr_t>(view.data) % uintptr_t(alignment) != 0)
            view = ownCopy(view.data, size_t(view.size));
        return view;
    }

    BufferView ownCopy(const uint8_t* data, size_t size)
    {
        std::vector<uint64_t>& storage = m_data->owned.emplace_back((size + 7) / 8);
        std::memcpy(storage.data(), data, size);
        return {reinterpret_cast<const uint8_t*>(storage.data()), int64_t(size)};
    }

    BufferView inflate(BufferView compressed)
    {
        if (compressed.size < 8)
            malformed("a compressed buffer lacks its length");
        int64_t expected = 0;
        std::memcpy(&expected, compressed.data, 8);
        const uint8_t* source = compressed.data + 8;
        const auto sourceSize = size_t(compressed.size - 8);
        if (expected == -1)
            return {source, int64_t(sourceSize)};
        if (expected < 0 || expected > ArrowIPCReader::maximumInflatedBuffer)
            malformed("a compressed buffer declares " + std::to_string(expected) + " bytes");
        if (expected == 0)
            return {};
        std::vector<uint64_t>& storage = m_data->owned.emplace_back((size_t(expected) + 7) / 8);
        auto* target = reinterpret_cast<uint8_t*>(storage.data());
        if (m_codec == 1) {
            const size_t produced = ZSTD_decompress(target, size_t(expected), source, sourceSize);
            if (ZSTD_isError(produced) || produced != size_t(expected))
                malformed("a Zstandard buffer does not inflate to its declared size");
        } else {
            LZ4F_dctx* context = nullptr;
            if (LZ4F_isError(LZ4F_createDecompressionContext(&context, LZ4F_VERSION)))
                throw EngineFailure(errorcode::internalError, "LZ4 cannot be started");
            size_t produced = 0;
            size_t consumed = 0;
            size_t status = 1;
            while (status != 0 && consumed < sourceSize && produced < size_t(expected)) {
                size_t out = size_t(expected) - produced;
                size_t in = sourceSize - consumed;
                status = LZ4F_decompress(context, target + produced, &out, source + consumed, &in, nullptr);
                if (LZ4F_isError(status))
                    break;
                produced += out;
                consumed += in;
                if (out == 0 && in == 0)
                    break;
            }
            LZ4F_freeDecompressionContext(context);
            if (LZ4F_isError(status) || produced != size_t(expected))
                malformed("an LZ4 buffer does not inflate to its declared size");
        }
        return {target, expected};
    }

    static int64_t bitmapBytes(int64_t length) { return (length + 7) / 8; }

    const void* validity(const BufferView& view, int64_t length, int64_t nulls, const std::string& name)
    {
        if (!view.data) {
            if (nulls != 0)
                malformed("column \"" + name + "\" has nulls but no validity bitmap");
            return nullptr;
        }
        if (view.size < bitmapBytes(length))
            malformed("the validity bitmap of column \"" + name + "\" is too short");
        return view.data;
    }

    static bool isValid(const void* bitmap, int64_t row)
    {
        return !bitmap || (static_cast<const uint8_t*>(bitmap)[row / 8] >> (row % 8) & 1) != 0;
    }

    // Checks the offsets of `length` rows; returns the last one.
    template <class Offset>
    int64_t checkOffsets(const BufferView& view, int64_t length, const std::string& name)
    {
        if (length == 0 && !view.data)
            return 0;
        if (view.size / int64_t(sizeof(Offset)) < length + 1)
            malformed("the offsets of column \"" + name + "\" are too short");
        const auto* offsets = reinterpret_cast<const Offset*>(view.data);
        if (offsets[0] < 0)
            malformed("the offsets of column \"" + name + "\" start below zero");
        for (int64_t i = 0; i < length; ++i) {
            if (offsets[i + 1] < offsets[i])
                malformed("the offsets of column \"" + name + "\" run backwards");
        }
        return int64_t(offsets[length]);
    }

    template <class Offset>
    void checkTexts(const BufferView& offsetsView, const BufferView& data, const void* bitmap, int64_t length,
        const std::string& name)
    {
        if (length == 0)
            return;
        const auto* offsets = reinterpret_cast<const Offset*>(offsetsView.data);
        for (int64_t i = 0; i < length; ++i) {
            if (!isValid(bitmap, i))
                continue;
            const auto begin = size_t(offsets[i]);
            const auto end = size_t(offsets[i + 1]);
            if (!utf8::isValid(std::string_view(reinterpret_cast<const char*>(data.data) + begin, end - begin)))
                malformed("column \"" + name + "\" holds text that is not UTF-8 (row " + std::to_string(i + 1) + ")");
        }
    }

    // Every decimal must fit its precision: DuckDB takes the column as a
    // DECIMAL of that width and cannot write, compare or sum a wider value
    // (HUGEINT's smallest value written as a 38-digit decimal is one).
    void checkDecimals(const BufferView& values, const void* bitmap, int64_t length, const Field& field)
    {
        UInt128 limit = 1;
        for (int32_t i = 0; i < field.decimalDigits; ++i)
            limit *= 10;
        for (int64_t i = 0; i < length; ++i) {
            if (!isValid(bitmap, i))
                continue;
            Int128 value = 0;
            std::memcpy(&value, values.data + i * 16, 16);
            const UInt128 magnitude = value < 0 ? UInt128(0) - UInt128(value) : UInt128(value);
            if (magnitude >= limit)
                malformed("column \"" + field.name + "\" holds the value " + decimalText(value, 0)
                    + " (unscaled), wider than its " + std::to_string(field.decimalDigits) + " digits (row "
                    + std::to_string(i + 1) + ")");
        }
    }

    ArrowArray& newArray(int64_t length, int64_t nulls, std::vector<const void*> buffers)
    {
        ArrowArray& array = m_data->arrays.emplace_back();
        array.length = length;
        array.null_count = nulls;
        std::vector<const void*>& list = m_data->bufferLists.emplace_back(std::move(buffers));
        array.n_buffers = int64_t(list.size());
        array.buffers = list.empty() ? nullptr : list.data();
        array.release = releaseChildArray;
        return array;
    }

    void setChildren(ArrowArray& array, std::vector<ArrowArray*> children)
    {
        std::vector<ArrowArray*>& list = m_data->childLists.emplace_back(std::move(children));
        array.n_children = int64_t(list.size());
        array.children = list.empty() ? nullptr : list.data();
    }

    ArrowArray* decode(const Field& field, int depth)
    {
        if (depth > 64)
            malformed("a record batch nests more than 64 levels deep");
        const auto [length, nulls] = nextNode();
        const std::string& name = field.name;
        switch (field.layout) {
        case Layout::null:
            return &newArray(length, length, {});
        case Layout::bits:
        case Layout::fixed: {
            const void* bitmap = validity(nextBuffer(1), length, nulls, name);
            const BufferView values = nextBuffer(field.layout == Layout::bits ? 1 : std::min<int64_t>(field.byteWidth, 8));
            int64_t needed = bitmapBytes(length);
            if (field.layout == Layout::fixed && __builtin_mul_overflow(length, field.byteWidth, &needed))
                malformed("the values of column \"" + name + "\" would exceed any file");
            if (needed > 0 && values.size < needed)
                malformed("the values of column \"" + name + "\" are too short");
            if (field.decimalDigits > 0)
                checkDecimals(values, bitmap, length, field);
            ArrowArray& array = newArray(length, nulls, {bitmap, values.data ? values.data : zeros});
            if (field.dictionaryId)
                attachDictionary(array, field, bitmap);
            return &array;
        }
        case Layout::binary32:
        case Layout::binary64: {
            const bool wide = field.layout == Layout::binary64;
            const void* bitmap = validity(nextBuffer(1), length, nulls, name);
            const BufferView offsets = nextBuffer(wide ? 8 : 4);
            const BufferView data = nextBuffer(1);
            const int64_t end = wide ? checkOffsets<int64_t>(offsets, length, name) : checkOffsets<int32_t>(offsets, length, name);
            if (end > data.size)
                malformed("the offsets of column \"" + name + "\" point past its data");
            if (field.utf8)
                wide ? checkTexts<int64_t>(offsets, data, bitmap, length, name)
                     : checkTexts<int32_t>(offsets, data, bitmap, length, name);
            return &newArray(length, nulls, {bitmap, offsets.data ? offsets.data : zeros, data.data ? data.data : zeros});
        }
        case Layout::list32:
        case Layout::list64: {
            const bool wide = field.layout == Layout::list64;
            const void* bitmap = validity(nextBuffer(1), length, nulls, name);
            const BufferView offsets = nextBuffer(wide ? 8 : 4);
            const int64_t end = wide ? checkOffsets<int64_t>(offsets, length, name) : checkOffsets<int32_t>(offsets, length, name);
            ArrowArray* child = decode(field.children.front(), depth + 1);
            if (end > child->length)
                malformed("the offsets of column \"" + name + "\" point past its values");
            ArrowArray& array = newArray(length, nulls, {bitmap, offsets.data ? offsets.data : zeros});
            setChildren(array, {child});
            return &array;
        }
        case Layout::fixedList: {
            const void* bitmap = validity(nextBuffer(1), length, nulls, name);
            ArrowArray* child = decode(field.children.front(), depth + 1);
            if (field.listSize > 0 && child->length / field.listSize < length)
                malformed("column \"" + name + "\" has fewer values than its lists need");
            ArrowArray& array = newArray(length, nulls, {bitmap});
            setChildren(array, {child});
            return &array;
        }
        case Layout::structure: {
            const void* bitmap = validity(nextBuffer(1), length, nulls, name);
            std::vector<ArrowArray*> children;
            for (const Field& childField : field.children) {
                ArrowArray* child = decode(childField, depth + 1);
                if (child->length < length)
                    malformed("a field of column \"" + name + "\" is shorter than the column");
                children.push_back(child);
            }
            ArrowArray& array = newArray(length, nulls, {bitmap});
            setChildren(array, std::move(children));
            return &array;
        }
        }
        malformed("a column has an unknown layout");
    }

    template <class Index>
    void checkIndices(const ArrowArray& array, const void* bitmap, int64_t dictionaryLength, const std::string& name)
    {
        const auto* indices = static_cast<const Index*>(array.buffers[1]);
        for (int64_t i = 0; i < array.length; ++i) {
            if (!isValid(bitmap, i))
                continue;
            const auto index = indices[i];
            if (index < 0 || int64_t(index) >= dictionaryLength)
                malformed("column \"" + name + "\" refers to dictionary value " + std::to_string(int64_t(index))
                    + " of " + std::to_string(dictionaryLength));
        }
    }

    void attachDictionary(ArrowArray& array, const Field& field, const void* bitmap)
    {
        const auto found = m_dictionaries.find(*field.dictionaryId);
        if (found == m_dictionaries.end())
            malformed("column \"" + field.name + "\" uses a dictionary the file never sent");
        if (!field.values || typeSignature(*field.values) != found->second.type)
            malformed("column \"" + field.name + "\" shares dictionary " + std::to_string(*field.dictionaryId)
                + " with a column of another type");
        const int64_t size = found->second.values->length;
        switch (field.byteWidth) {
        case 1:
            field.format == "c" ? checkIndices<int8_t>(array, bitmap, size, field.name)
                                : checkIndices<uint8_t>(array, bitmap, size, field.name);
            break;
        case 2:
            field.format == "s" ? checkIndices<int16_t>(array, bitmap, size, field.name)
                                : checkIndices<uint16_t>(array, bitmap, size, field.name);
            break;
        case 4:
            field.format == "i" ? checkIndices<int32_t>(array, bitmap, size, field.name)
                                : checkIndices<uint32_t>(array, bitmap, size, field.name);
            break;
        default:
            field.format == "l" ? checkIndices<int64_t>(array, bitmap, size, field.name)
                                : checkIndices<uint64_t>(array, bitmap, size, field.name);
            break;
        }
        array.dictionary = const_cast<ArrowArray*>(found->second.values);
        m_data->dictionaries.push_back(found->second.data);
    }

    fbread::Vector m_nodes;
    fbread::Vector m_buffers;
    Bytes m_body;
    const std::map<int64_t, Dictionary>& m_dictionaries;
    std::shared_ptr<BatchData> m_data;
    int64_t m_length = 0;
    int8_t m_codec = -1;
    uint32_t m_nodeIndex = 0;
    uint32_t m_bufferIndex = 0;
};

// A message: its header table, type and body.
struct Message {
    uint8_t headerType = 0;
    std::optional<Table> header;
    Bytes body;
};

void releaseBatch(ArrowArray* array)
{
    delete static_cast<std::shared_ptr<const BatchData>*>(array->private_data);
    array->release = nullptr;
}

void exportBatch(std::shared_ptr<const BatchData> data, const ArrowArray& root, ArrowArray* out)
{
    *out = root;
    out->private_data = new std::shared_ptr<const BatchData>(std::move(data));
    out->release = releaseBatch;
}

const Field* findDictionaryField(const std::vector<Field>& fields, int64_t id)
{
    for (const Field& field : fields) {
        if (field.dictionaryId == id)
            return &field;
        if (field.values) {
            if (const Field* inner = findDictionaryField(field.values->children, id))
                return inner;
        }
        if (const Field* inner = findDictionaryField(field.children, id))
            return inner;
    }
    return nullptr;
}

} // namespace

// --- IPCBytes.

std::shared_ptr<const IPCBytes> IPCBytes::mapFile(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        throw EngineFailure(error == ENOENT ? errorcode::fileNotFound : errorcode::fileUnreadable,
            "The file \"" + path + "\" cannot be read: " + std::strerror(error), {{"path", path}});
    }
    struct ::stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw EngineFailure(errorcode::fileUnreadable, "\"" + path + "\" is not a file", {{"path", path}});
    }
    const auto size = size_t(status.st_size);
    if (size == 0) {
        ::close(descriptor);
        return hold({});
    }
    void* address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
    ::close(descriptor);
    if (address == MAP_FAILED)
        throw EngineFailure(errorcode::fileUnreadable, "The file \"" + path + "\" cannot be mapped", {{"path", path}});
    return std::make_shared<MappedFile>(address, size);
}

std::shared_ptr<const IPCBytes> IPCBytes::hold(std::vector<uint8_t> bytes)
{
    return std::make_shared<HeldBytes>(std::move(bytes));
}

// --- The reader.

struct ArrowIPCReader::Impl {
    std::shared_ptr<const IPCBytes> bytes;
    Bytes all;
    std::vector<Field> fields;
    std::map<int64_t, Dictionary> dictionaries;
    // File: the record batch blocks (offset, metadata length, body length).
    bool isFile = false;
    std::vector<std::tuple<int64_t, int32_t, int64_t>> batchBlocks;
    size_t nextBlock = 0;
    // Stream: where the next message begins; at the end once the marker is read.
    size_t position = 0;
    bool ended = false;

    // The message whose prefix begins at `at`, with a body of `bodyLength`
    // bytes (or as the message says when negative); `next` gets the position
    // after its body. Nothing for the end-of-stream marker.
    std::optional<Message> readMessage(size_t at, size_t limit, int64_t bodyLength, size_t* next)
    {
        const Bytes region{all.data, limit};
        auto length = region.read<int32_t>(at);
        size_t prefix = 4;
        if (uint32_t(length) == 0xFFFFFFFFu) {
            length = region.read<int32_t>(at + 4);
            prefix = 8;
        }
        if (length == 0)
            return std::nullopt;
        if (length < 0 || size_t(length) > limit - at - prefix)
            malformed("a message's metadata runs past the end of the file");
        const size_t metadataAt = at + prefix;
        const Bytes metadata{all.data + metadataAt, size_t(length)};
        const Table message = Table::root(metadata);
        Message out;
        out.headerType = message.scalar<uint8_t>(1, 0);
        out.header = message.optionalTable(2);
        const int64_t declared = message.scalar<int64_t>(3, 0);
        const int64_t body = bodyLength >= 0 ? bodyLength : declared;
        const size_t bodyAt = metadataAt + size_t(length);
        if (body < 0 || uint64_t(body) > limit - bodyAt)
            malformed("a message's body runs past the end of the file");
        out.body = Bytes{all.data + bodyAt, size_t(body)};
        *next = bodyAt + size_t(body);
        return out;
    }

    void loadDictionary(const Message& message)
    {
        if (!message.header)
            malformed("a dictionary message has no header");
        const Table& batch = *message.header;
        const int64_t id = batch.scalar<int64_t>(0, 0);
        if (batch.scalar<uint8_t>(2, 0) != 0)
            unsupported("a delta dictionary");
        const Field* field = findDictionaryField(fields, id);
        if (!field)
            malformed("a dictionary names no column of the schema (id " + std::to_string(id) + ")");
        const std::optional<Table> data = batch.optionalTable(1);
        if (!data)
            malformed("a dictionary message holds no values");
        BatchDecoder decoder(*data, message.body, bytes, dictionaries);
        ArrowArray* root = nullptr;
        const std::vector<Field> single{*field->values};
        std::shared_ptr<BatchData> decoded = decoder.decodeColumns(single, &root);
        dictionaries[id] = Dictionary{decoded, root->children[0], typeSignature(*field->values)};
    }

    bool decodeBatch(const Message& message, ArrowArray* out)
    {
        if (!message.header)
            malformed("a record batch message has no header");
        BatchDecoder decoder(*message.header, message.body, bytes, dictionaries);
        ArrowArray* root = nullptr;
        std::shared_ptr<BatchData> data = decoder.decodeColumns(fields, &root);
        exportBatch(std::move(data), *root, out);
        return true;
    }

    void openFile()
    {
        const size_t size = all.size;
        if (size < 22 || std::memcmp(all.data + size - 6, "ARROW1", 6) != 0)
            malformed("the file does not end with the Arrow file marker");
        const auto footerLength = all.read<int32_t>(size - 10);
        if (footerLength <= 0 || size_t(footerLength) > size - 18)
            malformed("the file's footer has a length of " + std::to_string(footerLength));
        const size_t footerAt = size - 10 - size_t(footerLength);
        const Table footer = Table::root(Bytes{all.data + footerAt, size_t(footerLength)});
        const std::optional<Table> schema = footer.optionalTable(1);
        if (!schema)
            malformed("the file's footer holds no schema");
        fields = readSchema(*schema);
        const auto readBlocks = [&](int slot) {
            std::vector<std::tuple<int64_t, int32_t, int64_t>> blocks;
            const fbread::Vector list = footer.vector(slot, 24);
            for (uint32_t i = 0; i < list.count; ++i) {
                const size_t at = list.element(i);
                const auto offset = list.bytes.read<int64_t>(at);
                const auto metadataLength = list.bytes.read<int32_t>(at + 8);
                const auto bodyLength = list.bytes.read<int64_t>(at + 16);
                if (offset < 8 || uint64_t(offset) >= footerAt || metadataLength <= 0 || bodyLength < 0
                    || uint64_t(metadataLength) > footerAt - uint64_t(offset)
                    || uint64_t(bodyLength) > footerAt - uint64_t(offset) - uint64_t(metadataLength))
                    malformed("a block of the file lies outside its data");
                blocks.emplace_back(offset, metadataLength, bodyLength);
            }
            return blocks;
        };
        for (const auto& [offset, metadataLength, bodyLength] : readBlocks(2)) {
            size_t next = 0;
            const std::optional<Message> message
                = readMessage(size_t(offset), size_t(offset) + size_t(metadataLength) + size_t(bodyLength), bodyLength, &next);
            if (!message || message->headerType != 2)
                malformed("a dictionary block holds no dictionary");
            if (message->header && dictionaries.contains(message->header->scalar<int64_t>(0, 0)))
                unsupported("a dictionary that changes between batches");
            loadDictionary(*message);
        }
        batchBlocks = readBlocks(3);
    }

    void openStream()
    {
        size_t next = 0;
        const std::optional<Message> message = readMessage(0, all.size, -1, &next);
        if (!message || message->headerType != 1 || !message->header)
            malformed("the stream does not begin with a schema");
        fields = readSchema(*message->header);
        position = next;
    }

    bool next(ArrowArray* out)
    {
        if (isFile) {
            if (nextBlock >= batchBlocks.size())
                return false;
            const auto [offset, metadataLength, bodyLength] = batchBlocks[nextBlock++];
            size_t after = 0;
            const std::optional<Message> message = readMessage(
                size_t(offset), size_t(offset) + size_t(metadataLength) + size_t(bodyLength), bodyLength, &after);
            if (!message || message->headerType != 3)
                malformed("a record batch block holds no record batch");
            return decodeBatch(*message, out);
        }
        while (!ended) {
            if (position >= all.size) {
                ended = true; // a stream may end without its marker
                break;
            }
            size_t after = 0;
            const std::optional<Message> message = readMessage(position, all.size, -1, &after);
            if (!message) {
                ended = true;
                break;
            }
            position = after;
            switch (message->headerType) {
            case 2:
                loadDictionary(*message);
                break;
            case 3:
                return decodeBatch(*message, out);
            case 1:
                malformed("the stream holds a second schema");
            default:
                unsupported("a tensor message");
            }
        }
        return false;
    }

    // Zero-length arrays of `field`.
    ArrowArray* emptyArray(BatchData& data, const Field& field) const
    {
        ArrowArray& array = data.arrays.emplace_back();
        size_t buffers = 0;
        switch (field.layout) {
        case Layout::null:
            buffers = 0;
            break;
        case Layout::bits:
        case Layout::fixed:
        case Layout::list32:
        case Layout::list64:
            buffers = 2;
            break;
        case Layout::binary32:
        case Layout::binary64:
            buffers = 3;
            break;
        case Layout::fixedList:
        case Layout::structure:
            buffers = 1;
            break;
        }
        std::vector<const void*>& list = data.bufferLists.emplace_back(buffers, zeros);
        if (!list.empty())
            list[0] = nullptr;
        array.n_buffers = int64_t(list.size());
        array.buffers = list.empty() ? nullptr : list.data();
        std::vector<ArrowArray*>& children = data.childLists.emplace_back();
        for (const Field& child : field.children)
            children.push_back(emptyArray(data, child));
        array.n_children = int64_t(children.size());
        array.children = children.empty() ? nullptr : children.data();
        if (field.values)
            array.dictionary = emptyArray(data, *field.values);
        array.release = releaseChildArray;
        return &array;
    }
};

ArrowIPCReader::ArrowIPCReader(std::shared_ptr<const IPCBytes> bytes)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->bytes = std::move(bytes);
    m_impl->all = Bytes{m_impl->bytes->data(), m_impl->bytes->size()};
    if (m_impl->all.size >= 4 && std::memcmp(m_impl->all.data, "FEA1", 4) == 0)
        unsupported("Feather version 1 data (save it again as Feather version 2)");
    if (m_impl->all.size < 8)
        malformed("the file is too short to hold Arrow data");
    m_impl->isFile = std::memcmp(m_impl->all.data, "ARROW1", 6) == 0;
    if (m_impl->isFile)
        m_impl->openFile();
    else
        m_impl->openStream();
}

ArrowIPCReader::~ArrowIPCReader() = default;

void ArrowIPCReader::exportSchema(ArrowSchema* out) const
{
    auto* holder = new SchemaHolder();
    Field root;
    root.format = "+s";
    root.nullable = false;
    root.children = m_impl->fields;
    ArrowSchema* schema = buildSchema(*holder, root);
    *out = *schema;
    out->private_data = holder;
    out->release = releaseSchema;
}

bool ArrowIPCReader::next(ArrowArray* out) { return m_impl->next(out); }

void ArrowIPCReader::exportEmptyBatch(ArrowArray* out) const
{
    auto data = std::make_shared<BatchData>();
    Field root;
    root.format = "+s";
    root.layout = Layout::structure;
    root.children = m_impl->fields;
    ArrowArray* array = m_impl->emptyArray(*data, root);
    exportBatch(std::move(data), *array, out);
}

} // namespace cvorn
