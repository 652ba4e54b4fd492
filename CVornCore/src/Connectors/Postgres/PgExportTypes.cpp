/*
 * Turns DuckDB cells into fields of PostgreSQL's binary COPY format and names the matching column
 * types. A column's type first goes through pgWritableType, which picks a type PostgreSQL can
 * hold; that type then feeds both pgColumnTypeOf for the table definition and appendPgField for
 * the cells. Each field is a four-byte length followed by a big-endian body, and lists nest the
 * same field form inside an array header. The vector must already hold values of the writable
 * type, because the bytes are read according to it.
 */
#include "PgExportTypes.h"

#include "PgTime.h"

#include "Connectors/VectorValues.h"
#include "Connectors/DuckTypes.h"

#include "CVornCore/Duck/DuckDB.h"

#include <cstring>
#include <bit>
#include <string>
#include <type_traits>
#include <vector>

namespace cvorn {

namespace {

using namespace vectorvalues;

// The writable type of a value that is not a list.
DuckLogicalType scalarWritable(duckdb_logical_type type)
{
    // Types that PostgreSQL lacks go to the next one that holds their range: UTINYINT reaches 255
    // and fits SMALLINT, while USMALLINT reaches 65535, past SMALLINT's 32767, and needs INTEGER.
    // A type added here also needs its case in pgScalarOf and putValue.
    switch (duckdb_get_type_id(type)) {
    case DUCKDB_TYPE_BOOLEAN:
    case DUCKDB_TYPE_SMALLINT:
    case DUCKDB_TYPE_INTEGER:
    case DUCKDB_TYPE_BIGINT:
    case DUCKDB_TYPE_FLOAT:
    case DUCKDB_TYPE_DOUBLE:
    case DUCKDB_TYPE_VARCHAR:
    case DUCKDB_TYPE_BLOB:
    case DUCKDB_TYPE_UUID:
    case DUCKDB_TYPE_DATE:
    case DUCKDB_TYPE_TIME:
    case DUCKDB_TYPE_TIME_TZ:
    case DUCKDB_TYPE_TIMESTAMP:
    case DUCKDB_TYPE_TIMESTAMP_TZ:
    case DUCKDB_TYPE_INTERVAL:
        return duckType(duckdb_get_type_id(type));
    case DUCKDB_TYPE_DECIMAL:
        return DuckLogicalType::decimal(duckdb_decimal_width(type), duckdb_decimal_scale(type));
    case DUCKDB_TYPE_TINYINT:
    case DUCKDB_TYPE_UTINYINT:
        return duckType(DUCKDB_TYPE_SMALLINT);
    case DUCKDB_TYPE_USMALLINT:
        return duckType(DUCKDB_TYPE_INTEGER);
    case DUCKDB_TYPE_UINTEGER:
        return duckType(DUCKDB_TYPE_BIGINT);
    case DUCKDB_TYPE_UBIGINT:
        // The largest UBIGINT, 18446744073709551615, has 20 digits and does not fit a signed
        // BIGINT.
        return DuckLogicalType::decimal(20, 0);
    case DUCKDB_TYPE_HUGEINT:
    case DUCKDB_TYPE_UHUGEINT:
        // 38 digits is the widest DECIMAL that DuckDB has.
        return DuckLogicalType::decimal(38, 0);
    case DUCKDB_TYPE_TIMESTAMP_S:
    case DUCKDB_TYPE_TIMESTAMP_MS:
    case DUCKDB_TYPE_TIMESTAMP_NS:
        // TIMESTAMP counts microseconds, so the finer digits of a nanosecond value are not kept.
        return duckType(DUCKDB_TYPE_TIMESTAMP);
    default:
        // What has no case above, such as an enum or a struct, is written as its text.
        return duckType(DUCKDB_TYPE_VARCHAR);
    }
}

// A PostgreSQL type under the two forms needed: the name goes into column definitions, the number
// into the header of a binary array.
struct PgScalar {
    const char* name;
    uint32_t oid;
};

// The numbers are PostgreSQL's fixed identifiers for its built-in types, the same on every server.
// They must agree with the bytes putValue writes, because the server reads array elements by them.
PgScalar pgScalarOf(duckdb_logical_type type)
{
    switch (duckdb_get_type_id(type)) {
    case DUCKDB_TYPE_BOOLEAN: return {"boolean", 16};
    case DUCKDB_TYPE_SMALLINT: return {"smallint", 21};
    case DUCKDB_TYPE_INTEGER: return {"integer", 23};
    case DUCKDB_TYPE_BIGINT: return {"bigint", 20};
    case DUCKDB_TYPE_FLOAT: return {"real", 700};
    case DUCKDB_TYPE_DOUBLE: return {"double precision", 701};
    case DUCKDB_TYPE_DECIMAL: return {"numeric", 1700};
    case DUCKDB_TYPE_BLOB: return {"bytea", 17};
    case DUCKDB_TYPE_UUID: return {"uuid", 2950};
    case DUCKDB_TYPE_DATE: return {"date", 1082};
    case DUCKDB_TYPE_TIME: return {"time", 1083};
    case DUCKDB_TYPE_TIME_TZ: return {"time with time zone", 1266};
    case DUCKDB_TYPE_TIMESTAMP: return {"timestamp", 1114};
    case DUCKDB_TYPE_TIMESTAMP_TZ: return {"timestamp with time zone", 1184};
    case DUCKDB_TYPE_INTERVAL: return {"interval", 1186};
    default: return {"text", 25};
    }
}

// --- Network byte order.

template <class T>
void putBigEndian(std::string& out, T value)
{
    using U = std::make_unsigned_t<T>;
    // T decides how many bytes go out, so callers name it where the argument's own type has
    // another width. The unsigned copy keeps the sign bit out of the shifts: an int32_t of 258
    // becomes 00 00 01 02.
    const auto bits = static_cast<U>(value);
    for (size_t i = sizeof(T); i-- > 0;)
        out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
}

// Writes the field length in front of what `body` appends.
template <class Body>
void withLength(std::string& out, Body&& body)
{
    // An offset rather than a pointer, because body may make the string grow and move. The length
    // is filled in afterwards and leaves out its own four bytes; calls can nest, as array elements
    // do.
    const size_t at = out.size();
    out.append(4, '\0');
    body();
    const auto length = static_cast<uint32_t>(out.size() - at - 4);
    for (size_t i = 0; i < 4; ++i)
        out[at + i] = static_cast<char>((length >> (8 * (3 - i))) & 0xff);
}

// numeric's binary form: digit count, weight, sign, display scale, then
// base-10000 digits, grouped around the decimal point.
void putNumeric(std::string& out, Int128 value, int scale)
{
    const bool negative = value < 0;
    // Adding 1 before negating keeps the smallest Int128 from overflowing, since its positive
    // counterpart does not fit the signed type.
    UInt128 magnitude = negative ? static_cast<UInt128>(-(value + 1)) + 1 : value;
    std::string digits;
    while (magnitude > 0) {
        digits.insert(digits.begin(), static_cast<char>('0' + int(magnitude % 10)));
        magnitude /= 10;
    }
    // Pads until at least one digit stands before the point: 5 at scale 2 becomes "005", split
    // into "0" and "05". Zero has no digits at all after the loop and gets its first one here.
    if (digits.size() <= size_t(scale))
        digits.insert(0, size_t(scale) + 1 - digits.size(), '0');
    std::string integer = digits.substr(0, digits.size() - size_t(scale));
    std::string fraction = digits.substr(digits.size() - size_t(scale));
    // The integer part is padded on the left and the fraction on the right, so that groups of four
    // line up with the point. 12345.67 becomes "00012345" and "6700", giving the groups 1, 2345
    // and 6700. The outer modulo adds nothing when the size is already a multiple of four.
    integer.insert(0, (4 - integer.size() % 4) % 4, '0');
    fraction.append((4 - fraction.size() % 4) % 4, '0');
    std::vector<int16_t> groups;
    for (size_t i = 0; i < integer.size(); i += 4)
        groups.push_back(static_cast<int16_t>(std::stoi(integer.substr(i, 4))));
    for (size_t i = 0; i < fraction.size(); i += 4)
        groups.push_back(static_cast<int16_t>(std::stoi(fraction.substr(i, 4))));
    // The weight is the power of 10000 of the first group: 1 for 12345.67. Each leading zero group
    // dropped below lowers it, so 0.05 is sent as the single group 500 with weight -1.
    int weight = static_cast<int>(integer.size() / 4) - 1;
    size_t first = 0;
    while (first < groups.size() && groups[first] == 0) {
        ++first;
        --weight;
    }
    // Trailing zero groups are dropped as well; the scale sent below still tells how many decimals
    // to show.
    size_t last = groups.size();
    while (last > first && groups[last - 1] == 0)
        --last;
    // Zero has no groups left, and is sent with count 0, weight 0 and a positive sign.
    if (first == last)
        weight = 0;
    putBigEndian<int16_t>(out, static_cast<int16_t>(last - first));
    putBigEndian<int16_t>(out, static_cast<int16_t>(weight));
    putBigEndian<uint16_t>(out, negative && first != last ? 0x4000 : 0);
    putBigEndian<int16_t>(out, static_cast<int16_t>(scale));
    for (size_t i = first; i < last; ++i)
        putBigEndian<int16_t>(out, groups[i]);
}

// Declared ahead because putArray and putValue call each other.
void putValue(std::string& out, duckdb_vector vector, duckdb_logical_type type, idx_t row);

void putArray(std::string& out, duckdb_vector vector, duckdb_logical_type type, idx_t row)
{
    const DuckLogicalType child = elementTypeOf(type);
    const ListElements elements = listAt(vector, type, row);
    // The header carries the null flag in front of the elements, so they are scanned once before
    // anything is written.
    bool hasNull = false;
    for (idx_t i = 0; i < elements.length; ++i)
        hasNull = hasNull || !isValidCell(elements.vector, elements.offset + i);
    // An empty array has no dimensions and so leaves out the size and lower bound below. The
    // INTEGER list [7, NULL] is written as 1, 1, 23, 2, 1, then length 4 and 7, then -1.
    putBigEndian<int32_t>(out, elements.length == 0 ? 0 : 1);
    putBigEndian<int32_t>(out, hasNull ? 1 : 0);
    putBigEndian<uint32_t>(out, pgScalarOf(child.handle()).oid);
    if (elements.length > 0) {
        putBigEndian<int32_t>(out, static_cast<int32_t>(elements.length));
        // The lower bound: PostgreSQL arrays count from 1 by default.
        putBigEndian<int32_t>(out, 1);
    }
    for (idx_t i = 0; i < elements.length; ++i) {
        if (!isValidCell(elements.vector, elements.offset + i))
            putBigEndian<int32_t>(out, -1);
        else
            withLength(out, [&] { putValue(out, elements.vector, child.handle(), elements.offset + i); });
    }
}

// Writes only the body, so the caller must have dealt with NULL and the length. The type must be
// one pgWritableType gives: a TINYINT, for example, has no case and would be read as text.
void putValue(std::string& out, duckdb_vector vector, duckdb_logical_type type, idx_t row)
{
    switch (duckdb_get_type_id(type)) {
    case DUCKDB_TYPE_BOOLEAN:
        out.push_back(fixedCell<bool>(vector, row) ? 1 : 0);
        return;
    case DUCKDB_TYPE_SMALLINT:
        putBigEndian(out, fixedCell<int16_t>(vector, row));
        return;
    case DUCKDB_TYPE_INTEGER:
        putBigEndian(out, fixedCell<int32_t>(vector, row));
        return;
    case DUCKDB_TYPE_BIGINT:
        putBigEndian(out, fixedCell<int64_t>(vector, row));
        return;
    case DUCKDB_TYPE_FLOAT:
        // The bits are taken over unchanged as an integer, since putBigEndian shifts and works
        // only on integers.
        putBigEndian(out, std::bit_cast<uint32_t>(fixedCell<float>(vector, row)));
        return;
    case DUCKDB_TYPE_DOUBLE:
        putBigEndian(out, std::bit_cast<uint64_t>(fixedCell<double>(vector, row)));
        return;
    case DUCKDB_TYPE_DECIMAL:
        putNumeric(out, decimalAt(vector, type, row), duckdb_decimal_scale(type));
        return;
    case DUCKDB_TYPE_UUID: {
        // DuckDB keeps a UUID as a number whose top bit is flipped, so that
        // UUIDs sort as their texts.
        const auto value = fixedCell<duckdb_hugeint>(vector, row);
        putBigEndian(out, static_cast<uint64_t>(value.upper) ^ (uint64_t(1) << 63));
        putBigEndian(out, value.lower);
        return;
    }
    case DUCKDB_TYPE_DATE:
        // The two systems count days from different epochs, so pgtime shifts the value; timestamps
        // below get the same treatment in microseconds.
        putBigEndian(out, pgtime::pgDays(fixedCell<duckdb_date>(vector, row).days));
        return;
    case DUCKDB_TYPE_TIME:
        putBigEndian(out, fixedCell<duckdb_time>(vector, row).micros);
        return;
    case DUCKDB_TYPE_TIME_TZ: {
        const duckdb_time_tz_struct parts = duckdb_from_time_tz(fixedCell<duckdb_time_tz>(vector, row));
        putBigEndian(out, duckdb_to_time(parts.time).micros);
        // Seconds west of UTC, as PostgreSQL keeps the zone.
        putBigEndian(out, -parts.offset);
        return;
    }
    case DUCKDB_TYPE_TIMESTAMP:
    case DUCKDB_TYPE_TIMESTAMP_TZ:
        putBigEndian(out, pgtime::pgMicros(fixedCell<duckdb_timestamp>(vector, row).micros));
        return;
    case DUCKDB_TYPE_INTERVAL: {
        const auto interval = fixedCell<duckdb_interval>(vector, row);
        // The wire order is microseconds, days, months, with 8, 4 and 4 bytes; swapping the last
        // two would still be accepted but mean another interval.
        putBigEndian(out, interval.micros);
        putBigEndian(out, interval.days);
        putBigEndian(out, interval.months);
        return;
    }
    case DUCKDB_TYPE_LIST:
    case DUCKDB_TYPE_ARRAY:
        putArray(out, vector, type, row);
        return;
    default:
        // VARCHAR and BLOB: their bytes.
        out.append(textCell(vector, row));
        return;
    }
}

} // namespace

DuckLogicalType pgWritableType(duckdb_logical_type type) { return writableWithLists(type, scalarWritable); }

std::string pgColumnTypeOf(duckdb_logical_type writable)
{
    // Lists come first so that the element's own rule applies inside them: a list of DECIMAL(10,2)
    // gives "numeric(10,2)[]".
    if (isList(writable)) {
        const DuckLogicalType child = elementTypeOf(writable);
        return pgColumnTypeOf(child.handle()) + "[]";
    }
    // pgScalarOf knows only the bare "numeric", so the width and scale are added here.
    if (duckdb_get_type_id(writable) == DUCKDB_TYPE_DECIMAL)
        return "numeric(" + std::to_string(duckdb_decimal_width(writable)) + ","
            + std::to_string(duckdb_decimal_scale(writable)) + ")";
    return pgScalarOf(writable).name;
}

void appendPgField(duckdb_vector vector, duckdb_logical_type type, idx_t row, std::string& out)
{
    // NULL is the length -1 with no body, which keeps it apart from an empty text, whose length is
    // 0.
    if (!isValidCell(vector, row)) {
        putBigEndian<int32_t>(out, -1);
        return;
    }
    withLength(out, [&] { putValue(out, vector, type, row); });
}

} // namespace cvorn
