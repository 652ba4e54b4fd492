#include "ArrowIPCDecoding.h"

#include "Arrow/ArrowIPCFormat.h"

#include "CVornCore/Sql/EngineFailure.h"

#include "Support/Int128.h"
#include "Support/Utf8.h"

#include <lz4frame.h>
#include <zstd.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

namespace cvorn::arrowipc {

using fbread::malformed;
using fbread::Table;

namespace {

struct BufferView {
    const uint8_t* data = nullptr;
    int64_t size = 0;
};

// Rows [begin, end) of a node, the part of it a window hands out.
struct Rows {
    int64_t begin = 0;
    int64_t end = 0;

    [[nodiscard]] int64_t count() const { return end - begin; }
};

// A buffer a batch lists: its size (inflated, for a compressed one), and
// its bytes in memory (inflated) or where they lie in the message's body,
// to be read as a column needs them.
struct Buffer {
    int64_t size = 0;
    const uint8_t* loaded = nullptr;
    uint64_t at = 0;

    [[nodiscard]] bool empty() const { return size == 0; }
};

// A node's length and nulls, as the batch lists them.
struct Node {
    int64_t length = 0;
    int64_t nulls = 0;
};

// The offsets of a window's rows of a variable-width or list column: its
// count + 1 offsets made to start at 0, and where they start and end in the
// column's data (or its child).
struct WindowOffsets {
    const uint8_t* data = zeros;
    int64_t first = 0;
    int64_t last = 0;
};

bool readsWhole(const Field& field)
{
    switch (field.layout) {
    case Layout::listView32:
    case Layout::listView64:
    case Layout::runEnd:
    case Layout::denseUnion:
        return true;
    default:
        break;
    }
    for (const Field& child : field.children) {
        if (readsWhole(child))
            return true;
    }
    return false;
}

// Decodes one RecordBatch table and what its rows need of the body.
class BatchDecoder {
public:
    // `version` is the message's metadata version (metadataVersion);
    // `bigEndian` that of the schema.
    BatchDecoder(const Table& batch, const MessageBody& body, const std::map<int64_t, Dictionary>& dictionaries,
        ReadBudget& budget, int16_t version, bool bigEndian)
        : m_nodes(batch.vector(slot::recordBatch::nodes, fieldNodeSize))
        , m_buffers(batch.vector(slot::recordBatch::buffers, bufferSize))
        , m_variadic(batch.vector(slot::recordBatch::variadicBufferCounts, 8))
        , m_body(body)
        , m_dictionaries(dictionaries)
        , m_budget(budget)
        , m_bigEndian(bigEndian)
        , m_version(version)
    {
        m_length = batchRows(batch);
        if (const std::optional<Table> compression = batch.optionalTable(slot::recordBatch::compression)) {
            m_codec = compression->scalar<int8_t>(slot::bodyCompression::codec, 0);
            if (m_codec != lz4Frame && m_codec != zstandard)
                malformed("a record batch names an unknown compression");
            // BodyCompressionMethod: BUFFER, each buffer compressed on its own.
            if (compression->scalar<int8_t>(slot::bodyCompression::method, 0) != 0)
                malformed("a record batch names an unknown compression method");
        }
    }

    [[nodiscard]] int64_t length() const noexcept { return m_length; }

    // Reads the whole body at once, for a batch whose body is small: one
    // read instead of one for each buffer of each column.
    void readWholeBody()
    {
        if (m_body.length > 0 && m_codec < 0)
            m_wholeBody = readBody(0, int64_t(m_body.length)).data;
    }

    // A struct array of `fields`, the rows `window` of each.
    std::shared_ptr<BatchData> decodeColumns(const std::vector<Field>& fields, RowWindow window, ArrowArray** root)
    {
        if (window.begin < 0 || window.end < window.begin || window.end > m_length)
            throw EngineFailure(errorcode::internalError, "A window of an Arrow batch lies outside it");
        const Rows rows{window.begin, window.end};
        std::vector<ArrowArray*>& columns = m_arrays.data()->childLists.emplace_back();
        for (const Field& field : fields) {
            if (const int64_t length = nodeAhead().length; length != m_length)
                malformed("column \"" + field.name + "\" has " + std::to_string(length) + " rows in a batch of "
                    + std::to_string(m_length));
            columns.push_back(decode(field, 0, rows));
        }
        // Every node and buffer the batch lists belongs to a column.
        if (m_nodeIndex != m_nodes.count || m_bufferIndex != m_buffers.count || m_variadicIndex != m_variadic.count)
            malformed("a record batch lists more columns or buffers than its schema has");
        ArrowArray& top = m_arrays.data()->arrays.emplace_back();
        top.length = rows.count();
        top.n_buffers = 1;
        top.buffers = m_arrays.data()->bufferLists.emplace_back(1, nullptr).data();
        top.n_children = int64_t(columns.size());
        top.children = columns.empty() ? nullptr : columns.data();
        top.release = releaseChildArray;
        *root = &top;
        return m_arrays.data();
    }

private:
    // The FieldNode entries of the metadata, in turn.
    Node nodeAt(uint32_t index) const
    {
        if (index >= m_nodes.count)
            malformed("a record batch lists fewer columns than its schema");
        const size_t at = m_nodes.element(index);
        const auto length = m_nodes.bytes.read<int64_t>(at);
        const auto nulls = m_nodes.bytes.read<int64_t>(at + 8);
        // No real column comes near 2^48 values; the limit keeps every size
        // computed from a length far from overflowing.
        if (length < 0 || nulls < 0 || nulls > length || length > (int64_t(1) << 48))
            malformed("a column declares " + std::to_string(length) + " rows with " + std::to_string(nulls) + " nulls");
        return Node{length, nulls};
    }

    // The next node, not yet taken: a parent checks that its child holds
    // the rows it will read of it.
    Node nodeAhead() const { return nodeAt(m_nodeIndex); }
    Node nextNode() { return nodeAt(m_nodeIndex++); }

    // The next Buffer entry: where it lies in the body (never read here,
    // unless it is compressed and so must be inflated whole).
    Buffer nextBuffer()
    {
        if (m_bufferIndex >= m_buffers.count)
            malformed("a record batch lists fewer buffers than its columns need");
        const size_t at = m_buffers.element(m_bufferIndex++);
        const auto offset = m_buffers.bytes.read<int64_t>(at);
        const auto length = m_buffers.bytes.read<int64_t>(at + 8);
        if (offset < 0 || length < 0 || uint64_t(offset) > m_body.length
            || uint64_t(length) > m_body.length - uint64_t(offset))
            malformed("a buffer lies outside its message body");
        if (length == 0)
            return {};
        if (m_codec < 0)
            return m_wholeBody ? Buffer{length, m_wholeBody + offset, 0} : Buffer{length, nullptr, uint64_t(offset)};
        const BufferView inflated = inflate(readBody(uint64_t(offset), length));
        return Buffer{inflated.size, inflated.data, 0};
    }

    // `count` bytes of the body at `at`, read from the file (or held), and
    // counted against what one window may read at once.
    BufferView readBody(uint64_t at, int64_t count)
    {
        if (count > ArrowIPCReader::maximumBatchRead - m_read)
            throw EngineFailure(errorcode::fileTooLarge,
                "A batch of the Arrow data needs more than " + std::to_string(ArrowIPCReader::maximumBatchRead)
                    + " bytes of the file at once, more than can be read");
        m_read += count;
        const IPCBytes::Piece piece = m_body.bytes->read(m_body.offset + at, uint64_t(count));
        m_arrays.data()->read.push_back(piece.owner);
        return {piece.data, count};
    }

    // Bytes [from, from + count) of `buffer`, which holds them (the caller
    // checked), aligned to `alignment`.
    BufferView bytesOf(const Buffer& buffer, int64_t from, int64_t count, int64_t alignment)
    {
        if (count <= 0)
            return {};
        BufferView view = buffer.loaded ? BufferView{buffer.loaded + from, count} : readBody(buffer.at + uint64_t(from), count);
        if (reinterpret_cast<uintptr_t>(view.data) % uintptr_t(alignment) != 0)
            view = ownCopy(view.data, size_t(view.size));
        return view;
    }

    // The bits of `rows` of a bitmap buffer (validity, or booleans), the
    // first of them at bit 0 (moved there when the window starts inside a byte).
    BufferView bitsOf(const Buffer& buffer, const Rows& rows)
    {
        if (rows.count() == 0)
            return {};
        const int64_t firstByte = rows.begin / 8;
        const BufferView stored = bytesOf(buffer, firstByte, bitmapBytes(rows.end) - firstByte, 1);
        const int shift = int(rows.begin % 8);
        if (shift == 0)
            return stored;
        const int64_t bytes = bitmapBytes(rows.count());
        uint8_t* moved = m_arrays.owned(bytes);
        for (int64_t i = 0; i < bytes; ++i) {
            const uint8_t low = stored.data[i];
            const uint8_t high = i + 1 < stored.size ? stored.data[i + 1] : 0;
            moved[i] = uint8_t((low >> shift) | (high << (8 - shift)));
        }
        return {moved, bytes};
    }

    BufferView ownCopy(const uint8_t* data, size_t size)
    {
        uint8_t* copy = m_arrays.room(size);
        std::memcpy(copy, data, size);
        return {copy, int64_t(size)};
    }

    // A compressed buffer: its inflated length, then an LZ4 frame or a
    // Zstandard frame (or, with the length -1, the bytes as they are).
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
        if (expected < 0 || expected > ArrowIPCReader::maximumInflatedBatch)
            malformed("a compressed buffer declares " + std::to_string(expected) + " bytes");
        if (expected == 0)
            return {};
        countInflated(expected);
        auto* target = m_codec == zstandard ? inflateZstandard(source, sourceSize, expected) : inflateLz4(source, sourceSize, expected);
        return {target, expected};
    }
    // The bound of what the batch and the whole file inflate to, before room
    // is made for it.
    void countInflated(int64_t bytes)
    {
        if (bytes > ArrowIPCReader::maximumInflatedBatch - m_inflated)
            throw EngineFailure(errorcode::fileTooLarge,
                "The Arrow data's compressed buffers inflate past "
                    + std::to_string(ArrowIPCReader::maximumInflatedBatch) + " bytes in one batch, more than can be read");
        if (bytes > m_budget.inflationLeft)
            throw EngineFailure(errorcode::fileTooLarge,
                "The Arrow data's compressed buffers inflate past " + std::to_string(m_budget.inflation)
                    + " bytes, far more than the file's size justifies");
        m_inflated += bytes;
        m_budget.inflationLeft -= bytes;
    }

    uint8_t* inflateZstandard(const uint8_t* source, size_t sourceSize, int64_t expected)
    {
        // What the first frame says it holds, where it says so, before room
        // is made: more than declared, or, as the buffer's only frame, any
        // other size, is refused at once.
        const unsigned long long content = ZSTD_getFrameContentSize(source, sourceSize);
        const bool onlyFrame = ZSTD_findFrameCompressedSize(source, sourceSize) == sourceSize;
        if (content == ZSTD_CONTENTSIZE_ERROR
            || (content != ZSTD_CONTENTSIZE_UNKNOWN
                && (content > uint64_t(expected) || (onlyFrame && content != uint64_t(expected)))))
            malformed("a Zstandard buffer does not inflate to its declared size");
        uint8_t* target = m_arrays.room(size_t(expected));
        const size_t produced = ZSTD_decompress(target, size_t(expected), source, sourceSize);
        if (ZSTD_isError(produced) || produced != size_t(expected))
            malformed("a Zstandard buffer does not inflate to its declared size");
        return target;
    }

    uint8_t* inflateLz4(const uint8_t* source, size_t sourceSize, int64_t expected)
    {
        LZ4F_dctx* context = nullptr;
        if (LZ4F_isError(LZ4F_createDecompressionContext(&context, LZ4F_VERSION)))
            throw EngineFailure(errorcode::internalError, "LZ4 cannot be started");
        const std::unique_ptr<LZ4F_dctx, decltype(&LZ4F_freeDecompressionContext)> owner(
            context, LZ4F_freeDecompressionContext);
        // The frame's header, which may say what the frame holds.
        LZ4F_frameInfo_t info{};
        size_t consumed = sourceSize;
        size_t status = LZ4F_getFrameInfo(context, &info, source, &consumed);
        if (LZ4F_isError(status) || (info.contentSize != 0 && info.contentSize != uint64_t(expected)))
            malformed("an LZ4 buffer does not inflate to its declared size");
        uint8_t* target = m_arrays.room(size_t(expected));
        size_t produced = 0;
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
        if (LZ4F_isError(status) || produced != size_t(expected))
            malformed("an LZ4 buffer does not inflate to its declared size");
        return target;
    }

    // The validity of `rows` of a node (the first at bit 0), or nothing for
    // a node without a bitmap, which must count no nulls; `nulls` the nulls
    // among those rows, counted from the bitmap whatever the node's count
    // says: DuckDB reads the bitmap only where the count says there are
    // nulls, so a bitmap with nulls behind a count of none would pass the
    // checks here row by row (which skip null rows) and hand DuckDB values
    // it then reads as set.
    const void* validity(const Buffer& buffer, const Node& node, const Rows& rows, int64_t& nulls, const std::string& name)
    {
        nulls = 0;
        if (buffer.empty()) {
            if (node.nulls != 0)
                malformed("column \"" + name + "\" has nulls but no validity bitmap");
            return nullptr;
        }
        if (buffer.size < bitmapBytes(rows.end))
            malformed("the validity bitmap of column \"" + name + "\" is too short");
        if (rows.count() == 0)
            return zeros;
        const BufferView bits = bitsOf(buffer, rows);
        nulls = unsetBits(bits.data, rows.count());
        return bits.data;
    }
    static int64_t unsetBits(const void* bitmap, int64_t length)
    {
        const auto* bytes = static_cast<const uint8_t*>(bitmap);
        int64_t set = 0;
        for (int64_t i = 0; i < length / 8; ++i)
            set += std::popcount(bytes[i]);
        for (int64_t i = length / 8 * 8; i < length; ++i)
            set += isValid(bitmap, i) ? 1 : 0;
        return length - set;
    }

    // The offsets of `rows` of a node (32- or 64-bit, `wide`), checked: they
    // start at zero or above and run forwards; handed out from 0 (made anew
    // when the window's first value is not the data's first byte).
    WindowOffsets windowOffsets(const Buffer& buffer, const Rows& rows, bool wide, const std::string& name)
    {
        if (rows.count() == 0)
            return {};
        const int64_t width = wide ? 8 : 4;
        if (buffer.size / width < rows.end + 1)
            malformed("the offsets of column \"" + name + "\" are too short");
        const BufferView stored = swapped(bytesOf(buffer, rows.begin * width, (rows.count() + 1) * width, width), {int(width)});
        const auto at = [&](int64_t i) {
            return wide ? readLittle<int64_t>(stored.data + i * 8) : int64_t(readLittle<int32_t>(stored.data + i * 4));
        };
        const int64_t first = at(0);
        if (first < 0)
            malformed("the offsets of column \"" + name + "\" start below zero");
        for (int64_t i = 0; i < rows.count(); ++i) {
            if (at(i + 1) < at(i))
                malformed("the offsets of column \"" + name + "\" run backwards");
        }
        WindowOffsets out{stored.data, first, at(rows.count())};
        if (first != 0) {
            uint8_t* moved = m_arrays.owned((rows.count() + 1) * width);
            for (int64_t i = 0; i <= rows.count(); ++i) {
                if (wide)
                    reinterpret_cast<int64_t*>(moved)[i] = at(i) - first;
                else
                    reinterpret_cast<int32_t*>(moved)[i] = int32_t(at(i) - first);
            }
            out.data = moved;
        }
        return out;
    }

    // `base` is the window's first row, for the messages' row numbers.
    template <class Offset>
    void checkTexts(const uint8_t* offsetsData, const BufferView& data, const void* bitmap, int64_t length,
        int64_t base, const std::string& name)
    {
        if (length == 0)
            return;
        const auto* offsets = reinterpret_cast<const Offset*>(offsetsData);
        for (int64_t i = 0; i < length; ++i) {
            if (!isValid(bitmap, i))
                continue;
            const auto begin = size_t(offsets[i]);
            const auto end = size_t(offsets[i + 1]);
            if (!utf8::isValid(std::string_view(reinterpret_cast<const char*>(data.data) + begin, end - begin)))
                malformed("column \"" + name + "\" holds text that is not UTF-8 (row " + std::to_string(base + i + 1) + ")");
        }
    }

    // Every decimal must fit its precision: DuckDB takes the column as a
    // DECIMAL of that width and cannot write, compare or sum a wider value
    // (HUGEINT's smallest value written as a 38-digit decimal is one).
    void checkDecimals(const BufferView& values, const void* bitmap, int64_t length, int64_t base, const Field& field)
    {
        UInt128 limit = 1;
        for (int32_t i = 0; i < field.decimalDigits; ++i)
            limit *= 10;
        const int64_t width = field.storedWidth;
        for (int64_t i = 0; i < length; ++i) {
            if (!isValid(bitmap, i))
                continue;
            const uint8_t* stored = values.data + i * width;
            Int128 value = 0;
            switch (width) {
            case 4: value = readLittle<int32_t>(stored); break;
            case 8: value = readLittle<int64_t>(stored); break;
            default: {
                std::memcpy(&value, stored, 16);
                // A 256-bit value past 128 bits is wider than any precision held.
                const uint8_t sign = value < 0 ? 0xFF : 0x00;
                if (width == 32 && std::any_of(stored + 16, stored + 32, [&](uint8_t byte) { return byte != sign; }))
                    malformed("column \"" + field.path + "\" holds a value wider than its "
                        + std::to_string(field.decimalDigits) + " digits (row " + std::to_string(base + i + 1) + ")");
                break;
            }
            }
            const UInt128 magnitude = value < 0 ? UInt128(0) - UInt128(value) : UInt128(value);
            if (magnitude >= limit)
                malformed("column \"" + field.path + "\" holds the value " + decimalText(value, 0)
                    + " (unscaled), wider than its " + std::to_string(field.decimalDigits) + " digits (row "
                    + std::to_string(base + i + 1) + ")");
        }
    }

    // A time of day lies within its day (24:00:00 included, as DuckDB allows).
    void checkTimes(const BufferView& values, const void* bitmap, int64_t length, int64_t base, const Field& field)
    {
        const char unit = field.format.size() == 3 ? field.format[2] : 0;
        const int64_t perSecond = unit == 's' ? 1 : unit == 'm' ? 1000 : unit == 'u' ? 1000000 : 1000000000;
        const int64_t day = 86400 * perSecond;
        for (int64_t i = 0; i < length; ++i) {
            if (!isValid(bitmap, i))
                continue;
            const int64_t value = field.byteWidth == 4 ? readLittle<int32_t>(values.data + i * 4)
                                                      : readLittle<int64_t>(values.data + i * 8);
            if (value < 0 || value > day)
                malformed("column \"" + field.path + "\" holds a time of day outside its day (row "
                    + std::to_string(base + i + 1) + ")");
        }
    }

    // A copy of `view` with the bytes of each value reversed, the values'
    // parts being `groups` bytes long in turn (an interval's two or three
    // numbers): big-endian numbers as this machine reads them.
    BufferView swapped(const BufferView& view, const std::vector<int>& groups)
    {
        if (!view.data || !m_bigEndian)
            return view;
        uint8_t* out = m_arrays.owned(view.size);
        std::memcpy(out, view.data, size_t(view.size));
        size_t group = 0;
        for (int64_t at = 0; at < view.size;) {
            const int size = groups[group];
            if (at + size > view.size)
                break;
            std::reverse(out + at, out + at + size);
            at += size;
            group = (group + 1) % groups.size();
        }
        return {out, view.size};
    }

    // How the numbers of one value of a fixed-width field are laid out, for
    // swapping; empty for bytes that are no numbers.
    static std::vector<int> numberGroups(const Field& field)
    {
        if (field.conversion == Conversion::dayTime)
            return {4, 4};
        if (field.format == "tin" && field.conversion == Conversion::none)
            return {4, 4, 8};
        if (field.format.starts_with("w:") || field.storedWidth <= 1)
            return {};
        return {int(field.storedWidth)};
    }

    // --- Decoding.

    // Rows `rows` of the next node, as `field`: its parent checked that the
    // node holds them.
    ArrowArray* decode(const Field& field, int depth, const Rows& rows)
    {
        if (depth > 64)
            malformed("a record batch nests more than 64 levels deep");
        const Node node = nextNode();
        if (rows.begin < 0 || rows.end < rows.begin || rows.end > node.length)
            malformed("column \"" + field.path + "\" holds fewer values than its parent names");
        switch (field.layout) {
        case Layout::null:
            return &m_arrays.newArray(rows.count(), rows.count(), {});
        case Layout::bits:
        case Layout::fixed:
            return decodeFixed(field, node, rows, depth);
        case Layout::binary32:
        case Layout::binary64:
            return decodeBinary(field, node, rows);
        case Layout::view:
            return decodeViews(field, node, rows);
        case Layout::list32:
        case Layout::list64:
            return decodeList(field, node, rows, depth);
        case Layout::listView32:
        case Layout::listView64:
            return decodeListViews(field, node, rows, depth);
        case Layout::fixedList:
            return decodeFixedList(field, node, rows, depth);
        case Layout::structure:
            return decodeStruct(field, node, rows, depth);
        case Layout::sparseUnion:
        case Layout::denseUnion:
            return decodeUnion(field, rows, depth);
        case Layout::runEnd:
            return decodeRunEnds(field, node, rows, depth);
        }
        malformed("a column has an unknown layout");
    }

    // All the rows of the next node (a child that is read whole: the
    // members of a dense union, the child of list views, runs and their values).
    ArrowArray* decodeWhole(const Field& field, int depth) { return decode(field, depth, Rows{0, nodeAhead().length}); }

    // Bits and fixed-width values, checked, byte-swapped and widened to the
    // width they are handed out with; a dictionary's indices inside another
    // field become the dictionary's values.
    ArrowArray* decodeFixed(const Field& field, const Node& node, const Rows& rows, int depth)
    {
        const std::string& name = field.path;
        const int64_t length = rows.count();
        int64_t nulls = 0;
        const void* bitmap = validity(nextBuffer(), node, rows, nulls, name);
        const Buffer valuesBuffer = nextBuffer();
        const int64_t stored = field.layout == Layout::bits ? 0 : field.storedWidth;
        int64_t needed = bitmapBytes(rows.end);
        if (field.layout == Layout::fixed && __builtin_mul_overflow(rows.end, stored, &needed))
            malformed("the values of column \"" + name + "\" would exceed any file");
        if (needed > 0 && valuesBuffer.size < needed)
            malformed("the values of column \"" + name + "\" are too short");
        BufferView values;
        if (field.layout == Layout::bits) {
            values = bitsOf(valuesBuffer, rows);
        } else if (length > 0) {
            values = bytesOf(valuesBuffer, rows.begin * stored, length * stored, std::min<int64_t>(stored, 8));
            if (const std::vector<int> groups = numberGroups(field); !groups.empty())
                values = swapped(values, groups);
        }
        if (field.decimalDigits > 0)
            checkDecimals(values, bitmap, length, rows.begin, field);
        if (field.format.starts_with("tt"))
            checkTimes(values, bitmap, length, rows.begin, field);
        if (field.nanosecondInstants && length > 0)
            bitmap = withoutNotATime(values, bitmap, length, nulls);
        if (field.conversion != Conversion::none && length > 0)
            values = converted(values, bitmap, length, rows.begin, field);
        ArrowArray& array = m_arrays.newArray(length, nulls, {bitmap, values.data ? values.data : zeros});
        if (!field.dictionaryId)
            return &array;
        const Dictionary& dictionary = attachDictionary(array, field, bitmap, rows.begin);
        if (!field.decodedDictionary)
            return &array;
        // Inside another field a dictionary is handed out as its values.
        m_arrays.charge(length);
        std::vector<int64_t> positions(size_t(length), -1);
        for (int64_t i = 0; i < length; ++i)
            if (isValid(bitmap, i))
                positions[size_t(i)] = dictionaryIndex(array, field, i);
        return m_arrays.take(handedOut(*field.values), *dictionary.values, positions, depth + 1);
    }

    ArrowArray* decodeBinary(const Field& field, const Node& node, const Rows& rows)
    {
        const std::string& name = field.path;
        const bool wide = field.layout == Layout::binary64;
        int64_t nulls = 0;
        const void* bitmap = validity(nextBuffer(), node, rows, nulls, name);
        const Buffer offsetsBuffer = nextBuffer();
        const Buffer dataBuffer = nextBuffer();
        const WindowOffsets offsets = windowOffsets(offsetsBuffer, rows, wide, name);
        if (offsets.last > dataBuffer.size)
            malformed("the offsets of column \"" + name + "\" point past its data");
        const BufferView data = bytesOf(dataBuffer, offsets.first, offsets.last - offsets.first, 1);
        if (field.utf8)
            wide ? checkTexts<int64_t>(offsets.data, data, bitmap, rows.count(), rows.begin, name)
                 : checkTexts<int32_t>(offsets.data, data, bitmap, rows.count(), rows.begin, name);
        return &m_arrays.newArray(rows.count(), nulls, {bitmap, offsets.data, data.data ? data.data : zeros});
    }

    ArrowArray* decodeList(const Field& field, const Node& node, const Rows& rows, int depth)
    {
        const std::string& name = field.path;
        const bool wide = field.layout == Layout::list64;
        int64_t nulls = 0;
        const void* bitmap = validity(nextBuffer(), node, rows, nulls, name);
        const WindowOffsets offsets = windowOffsets(nextBuffer(), rows, wide, name);
        if (offsets.last > nodeAhead().length)
            malformed("the offsets of column \"" + name + "\" point past its values");
        ArrowArray* child = decode(field.children.front(), depth + 1, Rows{offsets.first, offsets.last});
        if (field.format == "+m")
            checkMapEntries(*child, offsets.data, bitmap, rows, field);
        ArrowArray& array = m_arrays.newArray(rows.count(), nulls, {bitmap, offsets.data});
        m_arrays.setChildren(array, {child});
        return &array;
    }

    ArrowArray* decodeFixedList(const Field& field, const Node& node, const Rows& rows, int depth)
    {
        int64_t nulls = 0;
        const void* bitmap = validity(nextBuffer(), node, rows, nulls, field.path);
        Rows elements;
        if (field.listSize > 0) {
            if (nodeAhead().length / field.listSize < rows.end)
                malformed("column \"" + field.path + "\" has fewer values than its lists need");
            elements = Rows{rows.begin * field.listSize, rows.end * field.listSize};
        }
        ArrowArray* child = decode(field.children.front(), depth + 1, elements);
        ArrowArray& array = m_arrays.newArray(rows.count(), nulls, {bitmap});
        m_arrays.setChildren(array, {child});
        return &array;
    }

    ArrowArray* decodeStruct(const Field& field, const Node& node, const Rows& rows, int depth)
    {
        int64_t nulls = 0;
        const void* bitmap = validity(nextBuffer(), node, rows, nulls, field.path);
        std::vector<ArrowArray*> children;
        for (const Field& childField : field.children) {
            if (nodeAhead().length < rows.end)
                malformed("a field of column \"" + field.path + "\" is shorter than the column");
            children.push_back(decode(childField, depth + 1, rows));
        }
        ArrowArray& array = m_arrays.newArray(rows.count(), nulls, {bitmap});
        m_arrays.setChildren(array, std::move(children));
        return &array;
    }

    // The most negative value of a nanosecond timestamp, which DuckDB cannot
    // hold and which stands for "not a time", as NULL: the validity of
    // `length` values with those cleared (`nulls` counting them too).
    const void* withoutNotATime(const BufferView& values, const void* bitmap, int64_t length, int64_t& nulls)
    {
        uint8_t* bits = nullptr;
        for (int64_t i = 0; i < length; ++i) {
            if (!isValid(bitmap, i) || readLittle<int64_t>(values.data + i * 8) != std::numeric_limits<int64_t>::min())
                continue;
            if (!bits) {
                bits = m_arrays.owned(bitmapBytes(length));
                if (bitmap)
                    std::memcpy(bits, bitmap, size_t(bitmapBytes(length)));
                else
                    std::memset(bits, 0xFF, size_t(bitmapBytes(length)));
            }
            bits[i / 8] = uint8_t(bits[i / 8] & ~(1 << (i % 8)));
            ++nulls;
        }
        return bits ? bits : bitmap;
    }

    // The values of a fixed-width field as they are handed out (Conversion).
    BufferView converted(const BufferView& values, const void* bitmap, int64_t length, int64_t base, const Field& field)
    {
        uint8_t* out = m_arrays.owned(length * field.byteWidth);
        for (int64_t i = 0; i < length; ++i) {
            const uint8_t* from = values.data + i * field.storedWidth;
            uint8_t* to = out + i * field.byteWidth;
            switch (field.conversion) {
            case Conversion::halfFloat: {
                const float value = halfToFloat(readLittle<uint16_t>(from));
                std::memcpy(to, &value, 4);
                break;
            }
            case Conversion::dayTime: {
                const int32_t days = readLittle<int32_t>(from);
                const int64_t nanoseconds = int64_t(readLittle<int32_t>(from + 4)) * 1000000;
                std::memcpy(to + 4, &days, 4);
                std::memcpy(to + 8, &nanoseconds, 8);
                break;
            }
            case Conversion::duration:
                if (isValid(bitmap, i))
                    writeDuration(readLittle<int64_t>(from), field, base + i, to);
                break;
            case Conversion::floorDivided: {
                const int64_t stored = readLittle<int64_t>(from);
                const int64_t value = stored / field.unit - (stored % field.unit < 0 ? 1 : 0);
                if (field.byteWidth == 8) {
                    std::memcpy(to, &value, 8);
                } else if (isValid(bitmap, i)) {
                    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
                        unsupportedColumn(field, "date64", "its value " + std::to_string(stored) + " (row "
                            + std::to_string(base + i + 1) + ") lies millions of years away, further than a date reaches");
                    const auto days = int32_t(value);
                    std::memcpy(to, &days, 4);
                }
                break;
            }
            case Conversion::narrowDecimal:
            case Conversion::none:
                std::memcpy(to, from, size_t(field.byteWidth));
                break;
            }
        }
        return {out, length * field.byteWidth};
    }

    // A duration of `value` units as an interval of days and nanoseconds:
    // nanoseconds alone where they hold it (292 years each way), which
    // DuckDB writes as hours, else whole days and the rest, both of the
    // duration's sign. Past what 32-bit days hold (5.8 million years) the
    // column cannot be read.
    static void writeDuration(int64_t value, const Field& field, int64_t row, uint8_t* to)
    {
        const int64_t perDay = 86400 * field.unit;
        const int64_t nanosecondsPerUnit = 1000000000 / field.unit;
        int64_t days = 0;
        int64_t nanoseconds = 0;
        if (__builtin_mul_overflow(value, nanosecondsPerUnit, &nanoseconds)) {
            days = value / perDay;
            nanoseconds = (value % perDay) * nanosecondsPerUnit;
        }
        if (days < std::numeric_limits<int32_t>::min() || days > std::numeric_limits<int32_t>::max()) {
            const std::string unit = field.unit == 1 ? "s" : field.unit == 1000 ? "ms" : "us";
            unsupportedColumn(field, "duration[" + unit + "]", "its value " + std::to_string(value) + " (row "
                + std::to_string(row + 1) + ") is longer than an interval holds (5.8 million years)");
        }
        const auto wholeDays = int32_t(days);
        std::memcpy(to + 4, &wholeDays, 4);
        std::memcpy(to + 8, &nanoseconds, 8);
    }

    static float halfToFloat(uint16_t half)
    {
        const uint32_t sign = uint32_t(half >> 15) << 31;
        const uint32_t exponent = (half >> 10) & 0x1F;
        uint32_t mantissa = half & 0x3FF;
        uint32_t bits = 0;
        if (exponent == 0x1F) {
            bits = sign | 0x7F800000u | (mantissa << 13); // infinity, NaN
        } else if (exponent != 0) {
            bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
        } else if (mantissa != 0) {
            // A subnormal half is a normal float.
            int shift = 0;
            while (!(mantissa & 0x400)) {
                mantissa <<= 1;
                ++shift;
            }
            bits = sign | (uint32_t(113 - shift) << 23) | ((mantissa & 0x3FF) << 13);
        } else {
            bits = sign;
        }
        float value = 0;
        std::memcpy(&value, &bits, 4);
        return value;
    }

    // A view's length, data buffer or offset.
    int32_t viewNumber(const uint8_t* at) const
    {
        int32_t value = readLittle<int32_t>(at);
        if (m_bigEndian)
            value = int32_t(__builtin_bswap32(uint32_t(value)));
        return value;
    }

    // Where each value's bytes are, checked against its data buffer: the
    // part [from, to) of each buffer the views name, before anything is read.
    std::vector<std::pair<int64_t, int64_t>> namedRanges(const std::string& name, const BufferView& views,
        const void* bitmap, const Rows& rows, const std::vector<Buffer>& data)
    {
        const int64_t length = rows.count();
        const auto dataCount = int64_t(data.size());
        std::vector<std::pair<int64_t, int64_t>> named(data.size(), {std::numeric_limits<int64_t>::max(), 0});
        for (int64_t i = 0; i < length; ++i) {
            if (!isValid(bitmap, i))
                continue;
            const uint8_t* view = views.data + i * 16;
            const int32_t size = viewNumber(view);
            if (size < 0)
                malformed("column \"" + name + "\" holds a value of negative length (row "
                    + std::to_string(rows.begin + i + 1) + ")");
            if (size <= 12)
                continue;
            const int32_t buffer = viewNumber(view + 8);
            const int32_t offset = viewNumber(view + 12);
            if (buffer < 0 || buffer >= dataCount || offset < 0 || int64_t(offset) + size > data[size_t(buffer)].size)
                malformed("a view of column \"" + name + "\" points outside its data (row "
                    + std::to_string(rows.begin + i + 1) + ")");
            auto& [from, to] = named[size_t(buffer)];
            from = std::min<int64_t>(from, offset);
            to = std::max<int64_t>(to, int64_t(offset) + size);
        }
        return named;
    }

    // Each value's bytes (none for a null) with their length, in the views'
    // own bytes or in the named part of a data buffer; `total` their sum.
    std::vector<std::pair<const uint8_t*, int32_t>> viewedValues(const std::string& name, const BufferView& views,
        const void* bitmap, const Rows& rows, const std::vector<BufferView>& parts,
        const std::vector<std::pair<int64_t, int64_t>>& named, int64_t& total)
    {
        const int64_t length = rows.count();
        std::vector<std::pair<const uint8_t*, int32_t>> values(size_t(length), {nullptr, 0});
        for (int64_t i = 0; i < length; ++i) {
            if (!isValid(bitmap, i))
                continue;
            const uint8_t* view = views.data + i * 16;
            const int32_t size = viewNumber(view);
            if (size <= 12) {
                values[size_t(i)] = {view + 4, size};
            } else {
                const auto buffer = size_t(viewNumber(view + 8));
                const uint8_t* bytes = parts[buffer].data + (viewNumber(view + 12) - named[buffer].first);
                if (std::memcmp(bytes, view + 4, 4) != 0)
                    malformed("a view of column \"" + name + "\" does not begin as its value does (row "
                        + std::to_string(rows.begin + i + 1) + ")");
                values[size_t(i)] = {bytes, size};
            }
            total += size;
        }
        return values;
    }

    // Binary and text views: 16 bytes per value, its length and either the
    // bytes themselves (up to 12) or their first four, a data buffer and an
    // offset in it. Handed out as a large binary or text. Of each data
    // buffer only the part the window's views name is read.
    ArrowArray* decodeViews(const Field& field, const Node& node, const Rows& rows)
    {
        const std::string& name = field.path;
        const int64_t length = rows.count();
        int64_t nulls = 0;
        const void* bitmap = validity(nextBuffer(), node, rows, nulls, name);
        const Buffer viewsBuffer = nextBuffer();
        if (viewsBuffer.size / 16 < rows.end)
            malformed("the views of column \"" + name + "\" are too short");
        if (m_variadicIndex >= m_variadic.count)
            malformed("a record batch does not say how many data buffers the views of column \"" + name + "\" have");
        const auto dataCount = m_variadic.bytes.read<int64_t>(m_variadic.element(m_variadicIndex++));
        if (dataCount < 0 || dataCount > int64_t(m_buffers.count))
            malformed("column \"" + name + "\" names " + std::to_string(dataCount) + " data buffers");
        std::vector<Buffer> data;
        for (int64_t i = 0; i < dataCount; ++i)
            data.push_back(nextBuffer());
        const BufferView views = bytesOf(viewsBuffer, rows.begin * 16, length * 16, 8);
        const std::vector<std::pair<int64_t, int64_t>> named = namedRanges(name, views, bitmap, rows, data);
        std::vector<BufferView> parts(static_cast<size_t>(dataCount));
        for (size_t b = 0; b < parts.size(); ++b) {
            const auto [from, to] = named[b];
            if (to > from)
                parts[b] = bytesOf(data[b], from, to - from, 1);
        }
        int64_t total = 0;
        const std::vector<std::pair<const uint8_t*, int32_t>> values =
            viewedValues(name, views, bitmap, rows, parts, named, total);
        // Bounded before any text is checked: many views may name one long
        // value, and checking each would take as long as copying them all.
        auto* offsets = reinterpret_cast<int64_t*>(m_arrays.owned((length + 1) * 8));
        uint8_t* bytes = m_arrays.owned(total);
        int64_t at = 0;
        for (int64_t i = 0; i < length; ++i) {
            offsets[i] = at;
            const auto [value, size] = values[size_t(i)];
            if (field.utf8 && !utf8::isValid(std::string_view(reinterpret_cast<const char*>(value), size_t(size))))
                malformed("column \"" + name + "\" holds text that is not UTF-8 (row " + std::to_string(rows.begin + i + 1) + ")");
            if (size > 0)
                std::memcpy(bytes + at, value, size_t(size));
            at += size;
        }
        offsets[length] = at;
        return &m_arrays.newArray(length, nulls, {bitmap, offsets, bytes});
    }

    // List views: an offset and a size per list, into the child (read
    // whole), in any order and overlapping. Handed out as lists of their
    // elements in turn.
    ArrowArray* decodeListViews(const Field& field, const Node& node, const Rows& rows, int depth)
    {
        const std::string& name = field.path;
        const bool wide = field.layout == Layout::listView64;
        const int64_t length = rows.count();
        int64_t nulls = 0;
        const void* bitmap = validity(nextBuffer(), node, rows, nulls, name);
        const Buffer offsetsBuffer = nextBuffer();
        const Buffer sizesBuffer = nextBuffer();
        const int64_t width = wide ? 8 : 4;
        if (length > 0 && (offsetsBuffer.size / width < rows.end || sizesBuffer.size / width < rows.end))
            malformed("the offsets or sizes of column \"" + name + "\" are too short");
        const BufferView offsets = swapped(bytesOf(offsetsBuffer, rows.begin * width, length * width, width), {int(width)});
        const BufferView sizes = swapped(bytesOf(sizesBuffer, rows.begin * width, length * width, width), {int(width)});
        ArrowArray* child = decodeWhole(field.children.front(), depth + 1);
        const auto at = [&](const BufferView& view, int64_t i) {
            return wide ? readLittle<int64_t>(view.data + i * 8) : int64_t(readLittle<int32_t>(view.data + i * 4));
        };
        const Field list = handedOut(field);
        const auto [out, elements] = m_arrays.gatheredLists(length, wide, [&](int64_t i) -> std::optional<std::pair<int64_t, int64_t>> {
            if (!isValid(bitmap, i))
                return std::nullopt;
            const int64_t offset = at(offsets, i);
            const int64_t size = at(sizes, i);
            if (offset < 0 || size < 0 || size > child->length - offset)
                malformed("a list of column \"" + name + "\" lies outside its values (row "
                    + std::to_string(rows.begin + i + 1) + ")");
            return std::pair{offset, offset + size};
        });
        ArrowArray& array = m_arrays.newArray(length, nulls, {bitmap, out});
        m_arrays.setChildren(array, {m_arrays.take(list.children.front(), *child, elements, depth + 1)});
        return &array;
    }

    // Run-end encoding: the end of each run and its value (both read
    // whole). Handed out as the values, one per row.
    ArrowArray* decodeRunEnds(const Field& field, const Node& node, const Rows& rows, int depth)
    {
        const std::string& name = field.path;
        if (node.nulls != 0)
            malformed("the run-end encoded column \"" + name + "\" counts nulls of its own");
        ArrowArray* ends = decodeWhole(field.children[0], depth + 1);
        ArrowArray* values = decodeWhole(field.children[1], depth + 1);
        if (ends->null_count != 0 || (ends->buffers[0] && !allSet(ends->buffers[0], ends->length)))
            malformed("the run ends of column \"" + name + "\" hold nulls");
        if (ends->length != values->length)
            malformed("column \"" + name + "\" has " + std::to_string(ends->length) + " run ends for "
                + std::to_string(values->length) + " values");
        const Field& endField = field.children[0];
        const auto endAt = [&](int64_t i) -> int64_t {
            const auto* data = static_cast<const uint8_t*>(ends->buffers[1]);
            if (endField.byteWidth == 2)
                return readLittle<int16_t>(data + i * 2);
            if (endField.byteWidth == 4)
                return readLittle<int32_t>(data + i * 4);
            return readLittle<int64_t>(data + i * 8);
        };
        m_arrays.charge(rows.count());
        std::vector<int64_t> positions;
        positions.reserve(size_t(rows.count()));
        int64_t previous = 0;
        for (int64_t run = 0; run < ends->length && previous < rows.end; ++run) {
            const int64_t end = endAt(run);
            if (end <= previous)
                malformed("the run ends of column \"" + name + "\" do not increase (run " + std::to_string(run + 1) + ")");
            for (int64_t row = std::max(previous, rows.begin); row < end && row < rows.end; ++row)
                positions.push_back(run);
            previous = end;
        }
        if (int64_t(positions.size()) < rows.count())
            malformed("the runs of column \"" + name + "\" end before its " + std::to_string(rows.end) + " rows do");
        return m_arrays.take(handedOut(field.children[1]), *values, positions, depth + 1);
    }

    static bool allSet(const void* bitmap, int64_t length)
    {
        for (int64_t i = 0; i < length; ++i)
            if (!isValid(bitmap, i))
                return false;
        return true;
    }

    // Unions: a type id per row naming the member that holds its value;
    // a dense union's members hold only their own values, at the offsets it
    // gives (and are read whole). Handed out as a sparse union whose type
    // ids are the members' places (DuckDB's union numbers its members so).
    ArrowArray* decodeUnion(const Field& field, const Rows& rows, int depth)
    {
        const std::string& name = field.path;
        const bool dense = field.layout == Layout::denseUnion;
        const int64_t length = rows.count();
        // Before version 5 of the format a union had a validity buffer too.
        if (m_version < metadataVersion::v5)
            (void)nextBuffer();
        const Buffer typesBuffer = nextBuffer();
        const Buffer offsetsBuffer = dense ? nextBuffer() : Buffer{};
        if (length > 0 && (typesBuffer.size < rows.end || (dense && offsetsBuffer.size / 4 < rows.end)))
            malformed("the type ids or offsets of column \"" + name + "\" are too short");
        const BufferView types = bytesOf(typesBuffer, rows.begin, length, 1);
        const BufferView offsets = dense ? swapped(bytesOf(offsetsBuffer, rows.begin * 4, length * 4, 4), {4}) : BufferView{};
        std::vector<ArrowArray*> members;
        for (const Field& member : field.children) {
            if (dense) {
                members.push_back(decodeWhole(member, depth + 1));
                continue;
            }
            if (nodeAhead().length < rows.end)
                malformed("a member of column \"" + name + "\" is shorter than the column");
            members.push_back(decode(member, depth + 1, rows));
        }
        uint8_t* places = m_arrays.owned(length);
        for (int64_t i = 0; i < length; ++i) {
            const auto id = int32_t(int8_t(types.data[i]));
            const auto found = std::find(field.typeIds.begin(), field.typeIds.end(), id);
            if (found == field.typeIds.end())
                malformed("column \"" + name + "\" names a union member that does not exist (row "
                    + std::to_string(rows.begin + i + 1) + ")");
            places[i] = uint8_t(found - field.typeIds.begin());
            if (dense) {
                const int32_t offset = readLittle<int32_t>(offsets.data + i * 4);
                if (offset < 0 || offset >= members[places[i]]->length)
                    malformed("column \"" + name + "\" points past the values of a union member (row "
                        + std::to_string(rows.begin + i + 1) + ")");
            }
        }
        if (dense) {
            const Field shown = handedOut(field);
            for (size_t m = 0; m < members.size(); ++m) {
                m_arrays.charge(length);
                std::vector<int64_t> positions(size_t(length), -1);
                for (int64_t i = 0; i < length; ++i)
                    if (places[i] == m)
                        positions[size_t(i)] = readLittle<int32_t>(offsets.data + i * 4);
                members[m] = m_arrays.take(shown.children[m], *members[m], positions, depth + 1);
            }
        }
        ArrowArray& array = m_arrays.newArray(length, 0, {places});
        m_arrays.setChildren(array, std::move(members));
        return &array;
    }

    // A map's keys are never NULL, nor are its entries. `offsets` are the
    // window's, from 0, into `entries`.
    void checkMapEntries(const ArrowArray& entries, const uint8_t* offsets, const void* bitmap, const Rows& rows,
        const Field& field)
    {
        const ArrowArray& keys = *entries.children[0];
        const void* entryBits = entries.buffers[0];
        const void* keyBits = keys.n_buffers > 0 ? keys.buffers[0] : nullptr;
        const bool wide = field.layout == Layout::list64;
        for (int64_t i = 0; i < rows.count(); ++i) {
            if (!isValid(bitmap, i))
                continue;
            const int64_t begin = wide ? readLittle<int64_t>(offsets + i * 8) : readLittle<int32_t>(offsets + i * 4);
            const int64_t end = wide ? readLittle<int64_t>(offsets + (i + 1) * 8) : readLittle<int32_t>(offsets + (i + 1) * 4);
            for (int64_t e = begin; e < end; ++e) {
                if (!isValid(entryBits, e) || (keys.n_buffers == 0) || !isValid(keyBits, e))
                    malformed("the map column \"" + field.path + "\" has an entry without a key (row "
                        + std::to_string(rows.begin + i + 1) + ")");
            }
        }
    }

    // Every index names a value of the dictionary, compared in its own type:
    // an unsigned 64-bit index of 2^63 or more is no negative number.
    template <class Index>
    void checkIndices(const ArrowArray& array, const void* bitmap, int64_t dictionaryLength, int64_t base,
        const std::string& name)
    {
        const auto* indices = static_cast<const Index*>(array.buffers[1]);
        for (int64_t i = 0; i < array.length; ++i) {
            if (!isValid(bitmap, i))
                continue;
            const Index index = indices[i];
            bool inside = false;
            if constexpr (std::is_signed_v<Index>)
                inside = index >= 0 && int64_t(index) < dictionaryLength;
            else
                inside = uint64_t(index) < uint64_t(dictionaryLength);
            if (!inside)
                malformed("column \"" + name + "\" refers to dictionary value " + std::to_string(index) + " of "
                    + std::to_string(dictionaryLength) + " (row " + std::to_string(base + i + 1) + ")");
        }
    }

    const Dictionary& attachDictionary(ArrowArray& array, const Field& field, const void* bitmap, int64_t base)
    {
        const auto found = m_dictionaries.find(*field.dictionaryId);
        if (found == m_dictionaries.end())
            malformed("column \"" + field.path + "\" uses a dictionary the file never sent");
        if (!field.values || typeSignature(*field.values) != found->second.type)
            malformed("column \"" + field.path + "\" shares dictionary " + std::to_string(*field.dictionaryId)
                + " with a column of another type");
        const int64_t size = found->second.values->length;
        switch (field.byteWidth) {
        case 1:
            field.format == "c" ? checkIndices<int8_t>(array, bitmap, size, base, field.path)
                                : checkIndices<uint8_t>(array, bitmap, size, base, field.path);
            break;
        case 2:
            field.format == "s" ? checkIndices<int16_t>(array, bitmap, size, base, field.path)
                                : checkIndices<uint16_t>(array, bitmap, size, base, field.path);
            break;
        case 4:
            field.format == "i" ? checkIndices<int32_t>(array, bitmap, size, base, field.path)
                                : checkIndices<uint32_t>(array, bitmap, size, base, field.path);
            break;
        default:
            field.format == "l" ? checkIndices<int64_t>(array, bitmap, size, base, field.path)
                                : checkIndices<uint64_t>(array, bitmap, size, base, field.path);
            break;
        }
        array.dictionary = const_cast<ArrowArray*>(found->second.values);
        m_arrays.data()->dictionaries.push_back(found->second.data);
        return found->second;
    }

    fbread::Vector m_nodes;
    fbread::Vector m_buffers;
    fbread::Vector m_variadic;
    MessageBody m_body;
    const std::map<int64_t, Dictionary>& m_dictionaries;
    ReadBudget& m_budget;
    BatchArrays m_arrays;
    int64_t m_length = 0;
    int8_t m_codec = -1;
    bool m_bigEndian = false;
    int16_t m_version = metadataVersion::v5;
    uint32_t m_nodeIndex = 0;
    uint32_t m_bufferIndex = 0;
    uint32_t m_variadicIndex = 0;
    int64_t m_inflated = 0;
    int64_t m_read = 0; // bytes of the body read for this window
    const uint8_t* m_wholeBody = nullptr; // the body, when it was read at once
};

void releaseBatch(ArrowArray* array)
{
    delete static_cast<std::shared_ptr<const BatchData>*>(array->private_data);
    array->release = nullptr;
}

// Zero-length arrays of `field` (as it is handed out).
ArrowArray* emptyArray(BatchData& data, const Field& field)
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
    case Layout::sparseUnion:
        buffers = 1; // the type ids; a union has no validity
        break;
    default:
        malformed("a column has an unknown layout");
    }
    std::vector<const void*>& list = data.bufferLists.emplace_back(buffers, zeros);
    if (!list.empty() && field.layout != Layout::sparseUnion)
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

} // namespace

int64_t batchRows(const Table& batch)
{
    const auto rows = batch.scalar<int64_t>(slot::recordBatch::length, 0);
    if (rows < 0 || rows > std::numeric_limits<int32_t>::max())
        malformed("a record batch has " + std::to_string(rows) + " rows");
    return rows;
}

int64_t rowsPerWindow(const Table& batch, const std::vector<Field>& fields, uint64_t bodyLength, int64_t window)
{
    const int64_t rows = batchRows(batch);
    // Compressed buffers inflate whole, and list views, runs and dense
    // unions name any part of their children: read once, for all rows.
    if (batch.optionalTable(slot::recordBatch::compression)
        || std::any_of(fields.begin(), fields.end(), [](const Field& field) { return readsWhole(field); }))
        return std::max<int64_t>(rows, 1);
    if (rows == 0 || bodyLength <= uint64_t(window))
        return std::max<int64_t>(rows, 1);
    // The body's bytes per row, as its buffers lie: a window reads about
    // `window` of them.
    const auto perWindow = int64_t(double(rows) * double(window) / double(bodyLength));
    return std::clamp<int64_t>(perWindow, 1, rows);
}

std::shared_ptr<BatchData> decodeBatch(const Table& batch, const MessageBody& body, const std::vector<Field>& fields,
    const std::map<int64_t, Dictionary>& dictionaries, ReadBudget& budget, int16_t version, bool bigEndian,
    RowWindow window, bool wholeBody, ArrowArray** root)
{
    BatchDecoder decoder(batch, body, dictionaries, budget, version, bigEndian);
    if (wholeBody)
        decoder.readWholeBody();
    return decoder.decodeColumns(fields, window, root);
}

void exportBatch(std::shared_ptr<const BatchData> data, const ArrowArray& root, ArrowArray* out)
{
    *out = root;
    out->private_data = new std::shared_ptr<const BatchData>(std::move(data));
    out->release = releaseBatch;
}

void exportEmptyStruct(const std::vector<Field>& fields, ArrowArray* out)
{
    auto data = std::make_shared<BatchData>();
    Field root;
    root.format = "+s";
    root.layout = Layout::structure;
    root.children = fields;
    ArrowArray* array = emptyArray(*data, root);
    exportBatch(std::move(data), *array, out);
}

} // namespace cvorn::arrowipc
