/*
 * Decodes blocks of ClickHouse's Native format into DuckDB values, and encodes DuckDB chunks as
 * such blocks for inserts. On the way in, parseNativeBlock walks the received bytes once with a
 * Cursor and records where each column's values lie; writeChValue later turns one row of one
 * column into a DuckDB value. On the way out, chWritableType picks the DuckDB type a column is
 * written as, chColumnTypeOf names the matching ClickHouse type, and appendNativeBlock writes
 * header and values. A parsed block points into the input buffer, so the buffer must stay in place
 * until its values are written out. The writing switches depend on each other: the type name sent
 * in a block must describe exactly the bytes that follow it.
 */
#include "NativeFormat.h"

#include "Connectors/VectorValues.h"
#include "Connectors/DuckTypes.h"

#include "CVornCore/Sql/EngineFailure.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace cvorn {

namespace {

using namespace vectorvalues;

// Thrown inside the parser when the block goes on past the bytes there are.
struct NeedMore {};

// Limits no real block comes near; past them the data is taken as broken.
constexpr uint64_t maximumColumns = 100'000;
// Also the ceiling for array offsets, and so for the number of elements in an array column.
constexpr uint64_t maximumRows = uint64_t(1) << 40;

// A read position over bytes it does not own. Every read goes through take, so running out of
// bytes surfaces as NeedMore in one place.
class Cursor {
public:
    explicit Cursor(std::string_view bytes)
        : m_bytes(bytes)
    {
    }
    const char* take(uint64_t count)
    {
        // Compared with what is left rather than as m_at + count, which could wrap for a huge
        // count read from the data. m_at never passes the end, so the subtraction cannot go below
        // zero.
        if (count > m_bytes.size() - m_at)
            throw NeedMore();
        const char* at = m_bytes.data() + m_at;
        m_at += size_t(count);
        return at;
    }
    // Unsigned LEB128: seven bits per byte, lowest group first, the high bit set while more bytes
    // follow. The bytes AC 02 give 0x2C + (2 << 7) = 300.
    uint64_t varint()
    {
        uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const auto byte = static_cast<uint8_t>(*take(1));
            value |= uint64_t(byte & 0x7f) << shift;
            if (!(byte & 0x80))
                return value;
        }
        throw ChDecodeError("a length is longer than ten bytes");
    }
    // A varint length followed by that many bytes. The view points into the input; nothing is
    // copied.
    std::string_view string()
    {
        const uint64_t length = varint();
        return {take(length), size_t(length)};
    }
    [[nodiscard]] size_t position() const noexcept { return m_at; }

private:
    std::string_view m_bytes;
    size_t m_at = 0;
};

// Copies through memcpy because values sit at arbitrary addresses in the stream, after names and
// strings of any length, so a cast pointer could be misaligned.
template <class T>
T readAt(const char* data, uint64_t index)
{
    T value;
    std::memcpy(&value, data + index * sizeof(T), sizeof(T));
    return value;
}

// Bytes per value, or 0 for kinds whose values are not one plain fixed-width run; parseColumn
// takes the 0 as the sign to go on to its own switch. For a decimal, size is the number of digits:
// up to 9 take 4 bytes, up to 18 take 8, more take 16.
size_t fixedWidthOf(const ChType& type)
{
    switch (type.kind) {
    case ChType::Kind::int8:
    case ChType::Kind::uint8:
    case ChType::Kind::boolean: return 1;
    case ChType::Kind::int16:
    case ChType::Kind::uint16:
    case ChType::Kind::date: return 2;
    case ChType::Kind::int32:
    case ChType::Kind::uint32:
    case ChType::Kind::float32:
    case ChType::Kind::date32:
    case ChType::Kind::dateTime: return 4;
    case ChType::Kind::int64:
    case ChType::Kind::uint64:
    case ChType::Kind::float64:
    case ChType::Kind::dateTime64: return 8;
    case ChType::Kind::decimal: return type.size <= 9 ? 4 : type.size <= 18 ? 8 : 16;
    default: return 0;
    }
}

// Reads one column's values for `rows` rows and leaves the cursor at the byte after them. Nullable
// and Array call it again for their inner type, so nesting needs no special handling. Row counts
// are not stored with the column: they come from the block header or, inside an array, from the
// last offset.
ChColumnData parseColumn(const ChType& type, uint64_t rows, Cursor& in)
{
    ChColumnData data;
    if (const size_t width = fixedWidthOf(type)) {
        // Keeps rows * width from wrapping to a small number, which take would accept although the
        // column is longer.
        if (rows > std::numeric_limits<uint64_t>::max() / width)
            throw ChDecodeError("a column is too long");
        data.fixed = in.take(rows * width);
        return data;
    }
    switch (type.kind) {
    case ChType::Kind::string:
        for (uint64_t i = 0; i < rows; ++i)
            data.strings.push_back(in.string());
        return data;
    case ChType::Kind::fixedString: {
        if (type.size > 0 && rows > std::numeric_limits<uint64_t>::max() / type.size)
            throw ChDecodeError("a column is too long");
        const char* values = in.take(rows * type.size);
        for (uint64_t i = 0; i < rows; ++i)
            data.strings.emplace_back(values + i * type.size, type.size);
        return data;
    }
    // One flag byte per row, then a full inner column. NULL rows have a placeholder value there
    // too, so map and values share the same row index.
    case ChType::Kind::nullable:
        data.nullMap = reinterpret_cast<const uint8_t*>(in.take(rows));
        data.inner = std::make_unique<ChColumnData>(parseColumn(*type.inner, rows, in));
        return data;
    case ChType::Kind::array: {
        if (rows > std::numeric_limits<uint64_t>::max() / 8)
            throw ChDecodeError("a column is too long");
        // The offsets are taken before anything is reserved, so memory is set aside only for rows
        // whose bytes have really arrived.
        const char* offsets = in.take(rows * 8);
        uint64_t previous = 0;
        data.offsets.reserve(size_t(rows));
        for (uint64_t i = 0; i < rows; ++i) {
            const auto offset = readAt<uint64_t>(offsets, i);
            // Each offset is the end of a row's elements, so offsets may repeat (an empty array)
            // but never fall. Later code subtracts neighbours as unsigned numbers and relies on
            // this.
            if (offset < previous || offset > maximumRows)
                throw ChDecodeError("an array column has offsets out of order");
            data.offsets.push_back(offset);
            previous = offset;
        }
        // The last offset is the element count of the whole column: offsets 2, 2, 5 mean five
        // inner values. With no rows it is 0.
        data.inner = std::make_unique<ChColumnData>(parseColumn(*type.inner, previous, in));
        return data;
    }
    default:
        // A column carries no byte length, so one of an unknown type cannot be skipped and the
        // whole block has to fail.
        throw ChDecodeError("values of type " + type.text + " cannot be read");
    }
}

// Ticks of 10^-precision seconds as microseconds, rounded down.
int64_t microsOf(int64_t ticks, uint32_t precision)
{
    static constexpr int64_t powers[] = {1, 10, 100, 1'000, 10'000, 100'000, 1'000'000};
    // Up to microseconds the ticks are scaled up: at precision 3, 1500 ticks become 1500 * 1000 =
    // 1,500,000.
    if (precision <= 6)
        return ticks * powers[6 - precision];
    const int64_t divisor = powers[precision - 6];
    // C++ division rounds toward zero, so a negative remainder needs one more step down. At
    // precision 9, -1500 ticks give -1 with remainder -500, hence -2.
    return ticks / divisor - (ticks % divisor < 0 ? 1 : 0);
}

} // namespace

// Parses one block from the start of `bytes`. nullopt means the block is not complete yet: the
// caller can try again with the same start and more bytes, and `used` is left as it was. Parsing
// then begins afresh, as no partial state is kept. Broken data throws ChDecodeError instead, since
// more bytes would not mend it.
std::optional<ChBlock> parseNativeBlock(std::string_view bytes, size_t& used)
{
    try {
        Cursor in(bytes);
        ChBlock block;
        const uint64_t columns = in.varint();
        block.rows = in.varint();
        // Checked before any column is read; otherwise an absurd row count would look like a block
        // still on its way and be answered with nullopt.
        if (columns > maximumColumns || block.rows > maximumRows)
            throw ChDecodeError("a block claims an impossible size");
        for (uint64_t i = 0; i < columns; ++i) {
            ChBlockColumn column;
            column.name = std::string(in.string());
            // The type text in the stream decides how the following bytes are read, so it must be
            // parsed before the data.
            column.type = parseChType(in.string());
            column.data = parseColumn(column.type, block.rows, in);
            block.columns.push_back(std::move(column));
        }
        // Where the next block begins, if `bytes` holds more than this one.
        used = in.position();
        return block;
    } catch (const NeedMore&) {
        return std::nullopt;
    }
}

// Writes the value at `row` of a parsed column to position `at` of the output. The two indexes are
// separate because a block's rows need not line up with those of a DuckDB vector. `type` must be
// the one `data` was parsed with, as it decides which of its members are filled.
void writeChValue(const ChType& type, const ChColumnData& data, uint64_t row, ColumnWriter& out, idx_t at)
{
    switch (type.kind) {
    case ChType::Kind::int8: out.set(at, readAt<int8_t>(data.fixed, row)); return;
    case ChType::Kind::int16: out.set(at, readAt<int16_t>(data.fixed, row)); return;
    case ChType::Kind::int32: out.set(at, readAt<int32_t>(data.fixed, row)); return;
    case ChType::Kind::int64: out.set(at, readAt<int64_t>(data.fixed, row)); return;
    case ChType::Kind::uint8: out.set(at, readAt<uint8_t>(data.fixed, row)); return;
    case ChType::Kind::uint16: out.set(at, readAt<uint16_t>(data.fixed, row)); return;
    case ChType::Kind::uint32: out.set(at, readAt<uint32_t>(data.fixed, row)); return;
    case ChType::Kind::uint64: out.set(at, readAt<uint64_t>(data.fixed, row)); return;
    case ChType::Kind::boolean: out.set(at, readAt<uint8_t>(data.fixed, row) != 0); return;
    case ChType::Kind::float32: out.set(at, readAt<float>(data.fixed, row)); return;
    case ChType::Kind::float64: out.set(at, readAt<double>(data.fixed, row)); return;
    case ChType::Kind::decimal: {
        Int128 value = 0;
        if (type.size <= 9)
            value = readAt<int32_t>(data.fixed, row);
        else if (type.size <= 18)
            value = readAt<int64_t>(data.fixed, row);
        else
            value = readAt<Int128>(data.fixed, row);
        // The stored integer is unscaled: 1.23 in a column of scale 2 arrives as 123.
        out.setDecimal(at, static_cast<uint8_t>(type.size), value);
        return;
    }
    case ChType::Kind::string: out.setText(at, data.strings[row]); return;
    case ChType::Kind::fixedString: {
        std::string_view value = data.strings[row];
        // FixedString pads short values with zero bytes at the end. These are removed, so "ab" in
        // a FixedString(4) comes out as two bytes; zero bytes before the last other byte stay.
        while (!value.empty() && value.back() == '\0')
            value.remove_suffix(1);
        out.setText(at, value);
        return;
    }
    // Read as unsigned: a day number above 32767 would turn negative in a signed 16-bit value.
    case ChType::Kind::date: out.set(at, duckdb_date{int32_t(readAt<uint16_t>(data.fixed, row))}); return;
    case ChType::Kind::date32: out.set(at, duckdb_date{readAt<int32_t>(data.fixed, row)}); return;
    case ChType::Kind::dateTime:
        // Widened to 64 bits before multiplying, as seconds in microseconds do not fit in 32.
        out.set(at, duckdb_timestamp{int64_t(readAt<uint32_t>(data.fixed, row)) * 1'000'000});
        return;
    case ChType::Kind::dateTime64:
        out.set(at, duckdb_timestamp{microsOf(readAt<int64_t>(data.fixed, row), type.size)});
        return;
    case ChType::Kind::nullable:
        if (data.nullMap[row])
            out.setNull(at);
        else
            writeChValue(*type.inner, *data.inner, row, out, at);
        return;
    case ChType::Kind::array: {
        // A row's elements run from the previous row's end to its own. With offsets 2, 2, 5, row 0
        // has elements 0 and 1, row 1 none, and row 2 elements 2 to 4.
        const uint64_t begin = row == 0 ? 0 : data.offsets[row - 1];
        const uint64_t end = data.offsets[row];
        const idx_t first = out.beginList(at, end - begin);
        ColumnWriter elements = out.elements();
        // `i` counts over the elements of the whole column, while first + (i - begin) is the place
        // in the output list's element vector.
        for (uint64_t i = begin; i < end; ++i)
            writeChValue(*type.inner, *data.inner, i, elements, first + (i - begin));
        return;
    }
    case ChType::Kind::lowCardinality:
    case ChType::Kind::other: break;
    }
    throw ChDecodeError("values of type " + type.text + " cannot be read");
}

// --- Writing.

namespace {

// Callers name T explicitly, and must: an expression such as `valid ? cell : 0` is an int for the
// narrow types, so a deduced T would write four bytes where the column has one or two.
template <class T>
void putLittleEndian(std::string& out, T value)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

// The counterpart of Cursor::varint: 300 becomes AC 02, and 0 is a single zero byte.
void putVarint(std::string& out, uint64_t value)
{
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

void putString(std::string& out, std::string_view text)
{
    putVarint(out, text.size());
    out.append(text);
}

// The type a value is brought to before writing. Whatever is returned here must be handled the
// same way by scalarColumnType and putScalar. Types without a counterpart there become VARCHAR,
// 128-bit integers DECIMAL(38, 0), and timestamps of other units plain microsecond TIMESTAMPs.
DuckLogicalType scalarWritable(duckdb_logical_type type)
{
    switch (duckdb_get_type_id(type)) {
    case DUCKDB_TYPE_BOOLEAN:
    case DUCKDB_TYPE_TINYINT:
    case DUCKDB_TYPE_SMALLINT:
    case DUCKDB_TYPE_INTEGER:
    case DUCKDB_TYPE_BIGINT:
    case DUCKDB_TYPE_UTINYINT:
    case DUCKDB_TYPE_USMALLINT:
    case DUCKDB_TYPE_UINTEGER:
    case DUCKDB_TYPE_UBIGINT:
    case DUCKDB_TYPE_FLOAT:
    case DUCKDB_TYPE_DOUBLE:
    case DUCKDB_TYPE_VARCHAR:
    case DUCKDB_TYPE_BLOB:
    case DUCKDB_TYPE_DATE:
    case DUCKDB_TYPE_TIMESTAMP:
    case DUCKDB_TYPE_TIMESTAMP_TZ:
        return duckType(duckdb_get_type_id(type));
    case DUCKDB_TYPE_DECIMAL:
        return DuckLogicalType::decimal(duckdb_decimal_width(type), duckdb_decimal_scale(type));
    case DUCKDB_TYPE_HUGEINT:
    case DUCKDB_TYPE_UHUGEINT:
        return DuckLogicalType::decimal(38, 0);
    case DUCKDB_TYPE_TIMESTAMP_S:
    case DUCKDB_TYPE_TIMESTAMP_MS:
    case DUCKDB_TYPE_TIMESTAMP_NS:
        return duckType(DUCKDB_TYPE_TIMESTAMP);
    default:
        return duckType(DUCKDB_TYPE_VARCHAR);
    }
}

// The name must match the width putScalar writes for the same type, because the server reads the
// values by it. VARCHAR and BLOB both reach the default and are sent as String.
std::string scalarColumnType(duckdb_logical_type type, const ChWritePlan& plan)
{
    switch (duckdb_get_type_id(type)) {
    case DUCKDB_TYPE_BOOLEAN: return "UInt8";
    case DUCKDB_TYPE_TINYINT: return "Int8";
    case DUCKDB_TYPE_SMALLINT: return "Int16";
    case DUCKDB_TYPE_INTEGER: return "Int32";
    case DUCKDB_TYPE_BIGINT: return "Int64";
    case DUCKDB_TYPE_UTINYINT: return "UInt8";
    case DUCKDB_TYPE_USMALLINT: return "UInt16";
    case DUCKDB_TYPE_UINTEGER: return "UInt32";
    case DUCKDB_TYPE_UBIGINT: return "UInt64";
    case DUCKDB_TYPE_FLOAT: return "Float32";
    case DUCKDB_TYPE_DOUBLE: return "Float64";
    case DUCKDB_TYPE_DECIMAL:
        return "Decimal(" + std::to_string(duckdb_decimal_width(type)) + ", " + std::to_string(duckdb_decimal_scale(type))
            + ")";
    case DUCKDB_TYPE_DATE: return "Date";
    case DUCKDB_TYPE_TIMESTAMP:
    case DUCKDB_TYPE_TIMESTAMP_TZ: return plan.hasDateTime64 ? "DateTime64(6, 'UTC')" : "DateTime('UTC')";
    default: return "String";
    }
}

// ClickHouse's Date counts days from 1970-01-01 in 16 bits.
constexpr int32_t lastChDate = 65535;

// Writes one value without its NULL flag. An invalid row still takes up its place: a zero or an
// empty string is written and the cell is not read, which keeps the values aligned with the NULL
// map.
void putScalar(std::string& out, duckdb_vector vector, duckdb_logical_type type, idx_t row, bool valid,
    const ChWritePlan& plan, const std::string& column)
{
    switch (duckdb_get_type_id(type)) {
    case DUCKDB_TYPE_BOOLEAN: putLittleEndian<uint8_t>(out, valid && fixedCell<bool>(vector, row) ? 1 : 0); return;
    case DUCKDB_TYPE_TINYINT: putLittleEndian<int8_t>(out, valid ? fixedCell<int8_t>(vector, row) : 0); return;
    case DUCKDB_TYPE_SMALLINT: putLittleEndian<int16_t>(out, valid ? fixedCell<int16_t>(vector, row) : 0); return;
    case DUCKDB_TYPE_INTEGER: putLittleEndian<int32_t>(out, valid ? fixedCell<int32_t>(vector, row) : 0); return;
    case DUCKDB_TYPE_BIGINT: putLittleEndian<int64_t>(out, valid ? fixedCell<int64_t>(vector, row) : 0); return;
    case DUCKDB_TYPE_UTINYINT: putLittleEndian<uint8_t>(out, valid ? fixedCell<uint8_t>(vector, row) : 0); return;
    case DUCKDB_TYPE_USMALLINT: putLittleEndian<uint16_t>(out, valid ? fixedCell<uint16_t>(vector, row) : 0); return;
    case DUCKDB_TYPE_UINTEGER: putLittleEndian<uint32_t>(out, valid ? fixedCell<uint32_t>(vector, row) : 0); return;
    case DUCKDB_TYPE_UBIGINT: putLittleEndian<uint64_t>(out, valid ? fixedCell<uint64_t>(vector, row) : 0); return;
    case DUCKDB_TYPE_FLOAT: putLittleEndian<float>(out, valid ? fixedCell<float>(vector, row) : 0.0f); return;
    case DUCKDB_TYPE_DOUBLE: putLittleEndian<double>(out, valid ? fixedCell<double>(vector, row) : 0.0); return;
    case DUCKDB_TYPE_DECIMAL: {
        const Int128 value = valid ? decimalAt(vector, type, row) : 0;
        const uint8_t width = duckdb_decimal_width(type);
        // The same digit limits as in fixedWidthOf. The narrowing loses nothing, since a DECIMAL
        // of up to 9 digits fits in 32 bits and one of up to 18 in 64.
        if (width <= 9)
            putLittleEndian<int32_t>(out, static_cast<int32_t>(value));
        else if (width <= 18)
            putLittleEndian<int64_t>(out, static_cast<int64_t>(value));
        else
            putLittleEndian<Int128>(out, value);
        return;
    }
    case DUCKDB_TYPE_DATE: {
        const int32_t days = valid ? fixedCell<duckdb_date>(vector, row).days : 0;
        // Refused rather than cut to 16 bits, where day 65536 would silently become day 0.
        if (days < 0 || days > lastChDate)
            throw EngineFailure(errorcode::exportFailed,
                "ClickHouse keeps dates from 1970-01-01 to 2149-06-06; the column " + column + " holds one outside",
                {{"column", column}});
        putLittleEndian<uint16_t>(out, static_cast<uint16_t>(days));
        return;
    }
    case DUCKDB_TYPE_TIMESTAMP:
    case DUCKDB_TYPE_TIMESTAMP_TZ: {
        const int64_t micros = valid ? fixedCell<duckdb_timestamp>(vector, row).micros : 0;
        // DateTime64(6) counts microseconds like DuckDB, so the number is written unchanged.
        if (plan.hasDateTime64) {
            putLittleEndian<int64_t>(out, micros);
            return;
        }
        // Nothing is rounded: 1,500,000 microseconds is 1.5 seconds and is refused, while
        // 2,000,000 is written as 2.
        if (micros % 1'000'000 != 0 || micros < 0 || micros / 1'000'000 > std::numeric_limits<uint32_t>::max())
            throw EngineFailure(errorcode::exportFailed,
                "This ClickHouse server keeps timestamps to the second, from 1970 to 2106; the column " + column
                    + " holds one it cannot keep",
                {{"column", column}});
        putLittleEndian<uint32_t>(out, static_cast<uint32_t>(micros / 1'000'000));
        return;
    }
    default:
        putString(out, valid ? textCell(vector, row) : std::string_view());
        return;
    }
}

// The values of a Nullable column: the NULL map, then every value (a
// default where the map says NULL).
void putNullableColumn(std::string& out, duckdb_vector vector, duckdb_logical_type type, idx_t offset, idx_t count,
    const ChWritePlan& plan, const std::string& column)
{
    // The whole map comes before the first value, hence two passes over the rows.
    for (idx_t i = 0; i < count; ++i)
        out.push_back(isValidCell(vector, offset + i) ? 0 : 1);
    for (idx_t i = 0; i < count; ++i)
        putScalar(out, vector, type, offset + i, isValidCell(vector, offset + i), plan, column);
}

} // namespace

DuckLogicalType chWritableType(duckdb_logical_type type) { return writableWithLists(type, scalarWritable); }

// Takes a type already passed through chWritableType. An INTEGER list gives
// Array(Nullable(Int32)): NULL is possible for the elements, not for the array itself.
std::string chColumnTypeOf(duckdb_logical_type writable, const ChWritePlan& plan)
{
    if (isList(writable)) {
        const DuckLogicalType element = elementTypeOf(writable);
        return "Array(Nullable(" + scalarColumnType(element.handle(), plan) + "))";
    }
    return "Nullable(" + scalarColumnType(writable, plan) + ")";
}

// Looks at the major number only; from_chars stops at the first character that is not a digit.
// "20.3" gives 20 and true, "19.17" gives 19 and false. Text that does not start with a number
// gives false, which selects the plain DateTime.
bool chVersionHasDateTime64(std::string_view version)
{
    unsigned major = 0;
    const auto [end, error] = std::from_chars(version.data(), version.data() + version.size(), major);
    return error == std::errc() && end != version.data() && major >= 20;
}

// Appends one complete block to `out`, so blocks can follow one another in the same buffer.
// `names` and `types` run parallel to the chunk's columns, and `types` must be what its vectors
// really hold. If a value is refused with an exception, `out` keeps the part already written and
// must not be sent.
void appendNativeBlock(duckdb_data_chunk chunk, const std::vector<std::string>& names,
    const std::vector<DuckLogicalType>& types, const ChWritePlan& plan, std::string& out)
{
    const idx_t rows = duckdb_data_chunk_get_size(chunk);
    putVarint(out, types.size());
    putVarint(out, rows);
    for (size_t column = 0; column < types.size(); ++column) {
        duckdb_vector vector = duckdb_data_chunk_get_vector(chunk, column);
        const duckdb_logical_type type = types[column].handle();
        putString(out, names[column]);
        putString(out, chColumnTypeOf(type, plan));
        if (!isList(type)) {
            putNullableColumn(out, vector, type, 0, rows, plan, names[column]);
            continue;
        }
        // An array column: the end offset of each row's elements, then the
        // elements of all rows as one Nullable column. A NULL list is written
        // as an empty array (ClickHouse has no NULL arrays).
        const DuckLogicalType element = elementTypeOf(type);
        std::vector<ListElements> lists;
        uint64_t end = 0;
        for (idx_t row = 0; row < rows; ++row) {
            // The null vector of an empty entry is never touched, because the loops below run over
            // its length of 0.
            lists.push_back(isValidCell(vector, row) ? listAt(vector, type, row) : ListElements{nullptr, 0, 0});
            end += lists.back().length;
            // Running totals, not lengths: the lists [7, 8], NULL and [9] give 2, 2, 3, followed
            // by three NULL flags and three values.
            putLittleEndian<uint64_t>(out, end);
        }
        for (const ListElements& list : lists) {
            for (idx_t i = 0; i < list.length; ++i)
                out.push_back(isValidCell(list.vector, list.offset + i) ? 0 : 1);
        }
        // Visits the lists in the same order as the map above, so flag n belongs to value n.
        for (const ListElements& list : lists) {
            for (idx_t i = 0; i < list.length; ++i)
                putScalar(out, list.vector, element.handle(), list.offset + i, isValidCell(list.vector, list.offset + i),
                    plan, names[column]);
        }
    }
}

} // namespace cvorn
