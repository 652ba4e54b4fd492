/*
 * Plans how a PostgreSQL result column is delivered to DuckDB and decodes its binary fields into a
 * ColumnWriter. A plan comes first, from the type OID and modifier or from one of the two
 * constructors for computed numerics; duckTypeOf and decodePgField must then be given that same
 * plan, so that the values written match the column's type. Arrays decode each element through the
 * same decodeValue as plain columns. Numerics are first unpacked into base-10000 digits, then
 * turned into a scaled integer or a double. Malformed input throws PgDecodeError, and nothing is
 * kept between calls.
 */
#include "PgTypes.h"

#include "PgTime.h"
#include "Connectors/DuckTypes.h"

#include "Support/Int128.h"

#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <type_traits>
#include <vector>

namespace cvorn {

namespace {

// Type OIDs of PostgreSQL's catalog (pg_type.dat); stable across versions.
struct KnownType {
    // One row serves both the type and its array: planPgColumn matches either OID and takes the
    // kind as that of the value or of the elements.
    uint32_t oid;
    uint32_t arrayOid;
    PgValueKind kind;
};
// Searched linearly, once per planned column. The numeric row's kind is only a placeholder, since
// planPgColumn replaces it with what numericType finds in the modifier. A type missing here is
// read as text.
constexpr KnownType knownTypes[] = {
    {16, 1000, PgValueKind::boolean},
    {17, 1001, PgValueKind::bytea},
    {18, 1002, PgValueKind::text},
    {19, 1003, PgValueKind::text},
    {20, 1016, PgValueKind::int8},
    {21, 1005, PgValueKind::int2},
    {23, 1007, PgValueKind::int4},
    {25, 1009, PgValueKind::text},
    {26, 1028, PgValueKind::oid},
    {114, 199, PgValueKind::text},
    {700, 1021, PgValueKind::float4},
    {701, 1022, PgValueKind::float8},
    {1042, 1014, PgValueKind::text},
    {1043, 1015, PgValueKind::text},
    {1082, 1182, PgValueKind::date},
    {1083, 1183, PgValueKind::time},
    {1114, 1115, PgValueKind::timestamp},
    {1184, 1185, PgValueKind::timestamptz},
    {1186, 1187, PgValueKind::interval},
    {1266, 1270, PgValueKind::timetz},
    {1700, 1231, PgValueKind::numericDouble},
    {2950, 2951, PgValueKind::uuid},
    {3802, 3807, PgValueKind::jsonb},
};
constexpr uint32_t numericOid = 1700;

// numeric(p, s): the modifier is ((p << 16) | s) + 4, s an 11-bit signed
// number (PostgreSQL 15 allows a negative scale and one above p).
PgValueType numericType(int32_t typmod)
{
    // A column without a modifier reports -1, so precision and scale are unknown and DOUBLE is
    // used.
    if (typmod < 4)
        return {PgValueKind::numericDouble};
    const int32_t packed = typmod - 4;
    const int32_t precision = (packed >> 16) & 0xffff;
    // Sign-extends the 11 bits: a stored 2046 becomes 1022 after the xor and -2 after the
    // subtraction, while 2 becomes 1026 and then 2 again. So numeric(10, 2), with modifier 655366,
    // unpacks to precision 10 and scale 2.
    const int32_t scale = ((packed & 0x7ff) ^ 1024) - 1024;
    // What DECIMAL cannot express falls back to DOUBLE, such as numeric(50, 2), numeric(5, -2) or
    // numeric(2, 4).
    if (precision < 1 || precision > DuckLogicalType::maximumDecimalWidth || scale < 0 || scale > precision)
        return {PgValueKind::numericDouble};
    return {PgValueKind::numericDecimal, static_cast<uint8_t>(precision), static_cast<uint8_t>(scale)};
}

// Gives only the type id. A DECIMAL also needs width and scale, so duckTypeOf builds that one
// itself.
duckdb_type duckTypeIdOf(PgValueKind kind)
{
    switch (kind) {
    case PgValueKind::boolean: return DUCKDB_TYPE_BOOLEAN;
    case PgValueKind::int2: return DUCKDB_TYPE_SMALLINT;
    case PgValueKind::int4: return DUCKDB_TYPE_INTEGER;
    case PgValueKind::int8: return DUCKDB_TYPE_BIGINT;
    case PgValueKind::oid: return DUCKDB_TYPE_UINTEGER;
    case PgValueKind::float4: return DUCKDB_TYPE_FLOAT;
    case PgValueKind::float8:
    case PgValueKind::numericDouble: return DUCKDB_TYPE_DOUBLE;
    case PgValueKind::bytea: return DUCKDB_TYPE_BLOB;
    case PgValueKind::date: return DUCKDB_TYPE_DATE;
    case PgValueKind::time: return DUCKDB_TYPE_TIME;
    case PgValueKind::timetz: return DUCKDB_TYPE_TIME_TZ;
    case PgValueKind::timestamp: return DUCKDB_TYPE_TIMESTAMP;
    case PgValueKind::timestamptz: return DUCKDB_TYPE_TIMESTAMP_TZ;
    case PgValueKind::interval: return DUCKDB_TYPE_INTERVAL;
    case PgValueKind::numericDecimal: return DUCKDB_TYPE_DECIMAL;
    case PgValueKind::numericHugeint: return DUCKDB_TYPE_HUGEINT;
    // These are delivered as VARCHAR; decodeValue strips the jsonb version byte and spells out the
    // uuid.
    case PgValueKind::text:
    case PgValueKind::jsonb:
    case PgValueKind::uuid: break;
    }
    return DUCKDB_TYPE_VARCHAR;
}

// --- Binary values: network byte order.

template <class T>
T exactly(std::string_view bytes)
{
    // The reader alone would reject only a value that is too short; this also rejects trailing
    // bytes.
    if (bytes.size() != sizeof(T))
        throw PgDecodeError("a value has the wrong length for its type");
    return PgWireReader(bytes).next<T>();
}

// A numeric's sign word.
constexpr uint16_t numericNegative = 0x4000;
// Signs from here on mark special values that carry no usable digits, so they must be handled
// before the digits are read as a number.
constexpr uint16_t numericNaN = 0xC000;
constexpr uint16_t numericPositiveInfinity = 0xD000;
constexpr uint16_t numericNegativeInfinity = 0xF000;

// The value is the sum of digits[i] × 10000^(weight - i). For example, 123456.78 has weight 1 and
// digits 12, 3456, 7800; 0.0005 has weight -1 and the single digit 5. Zero has no digits.
struct Numeric {
    int16_t weight = 0;
    uint16_t sign = 0;
    std::vector<int16_t> digits; // base 10000, most significant first
};

Numeric readNumeric(std::string_view bytes)
{
    PgWireReader in(bytes);
    Numeric numeric;
    const int16_t count = in.next<int16_t>();
    numeric.weight = in.next<int16_t>();
    numeric.sign = in.next<uint16_t>();
    (void)in.next<int16_t>(); // display scale
    // The four header words are consumed by now, so what remains must be exactly two bytes per
    // digit. The negative test comes first because the cast would turn a negative count into a
    // huge one.
    if (count < 0 || in.size() != size_t(count) * 2)
        throw PgDecodeError("a numeric value has the wrong number of digits");
    numeric.digits.reserve(size_t(count));
    for (int16_t i = 0; i < count; ++i) {
        const int16_t digit = in.next<int16_t>();
        // Later steps rely on this range: the overflow test in scaledNumeric and the
        // four-character groups in numericAsDouble.
        if (digit < 0 || digit > 9999)
            throw PgDecodeError("a numeric value has a digit out of range");
        numeric.digits.push_back(digit);
    }
    return numeric;
}

// The numeric scaled by 10^scale as an integer, or nothing for NaN and the
// infinities. Values of a numeric(p, s) column fit 38 digits.
std::optional<Int128> scaledNumeric(const Numeric& numeric, uint8_t scale)
{
    if (numeric.sign != 0 && numeric.sign != numericNegative)
        return std::nullopt;
    // 10^0 to 10^38, built once on first use. 10^38 still fits a signed 128-bit integer.
    static const auto powers = [] {
        std::array<Int128, 39> table{};
        table[0] = 1;
        for (size_t i = 1; i < table.size(); ++i)
            table[i] = table[i - 1] * 10;
        return table;
    }();
    Int128 total = 0;
    for (size_t i = 0; i < numeric.digits.size(); ++i) {
        // The power of ten that this digit group carries after scaling. With scale 2, 12.34 has
        // weight 0 and digits 12, 3400: the first has exponent 2 and adds 1200, the second has
        // exponent -2 and adds 3400 / 100 = 34, giving 1234.
        const int exponent = 4 * (int(numeric.weight) - int(i)) + scale;
        if (exponent >= 0) {
            // Keeps the total below 10^38. A group below 10000 always fits up to exponent 34;
            // above that, fewer of its digits fit, so at exponent 36 the group must be below 100.
            // The test comes before the multiplication, which could otherwise overflow.
            if (exponent > 38 || (exponent > 34 && numeric.digits[i] >= powers[size_t(38 - exponent)]))
                throw PgDecodeError("a numeric value is wider than its column");
            total += numeric.digits[i] * powers[size_t(exponent)];
        } else if (exponent > -4) {
            // The group straddles the last kept decimal place, and the integer division truncates
            // the rest. Groups at exponent -4 or lower lie wholly beyond that place and add
            // nothing.
            total += numeric.digits[i] / powers[size_t(-exponent)];
        }
    }
    return numeric.sign == numericNegative ? -total : total;
}

double numericAsDouble(const Numeric& numeric)
{
    switch (numeric.sign) {
    case numericNaN: return std::numeric_limits<double>::quiet_NaN();
    case numericPositiveInfinity: return std::numeric_limits<double>::infinity();
    case numericNegativeInfinity: return -std::numeric_limits<double>::infinity();
    default: break;
    }
    // 0.<digits> × 10^(4 (weight + 1)), read by strtod for correct rounding.
    std::string text = numeric.sign == numericNegative ? "-0" : "0";
    // Every group is padded to four characters, as its leading zeros hold places inside the
    // number.
    for (const int16_t digit : numeric.digits) {
        char group[8];
        std::snprintf(group, sizeof group, "%04d", int(digit));
        text += group;
    }
    text += 'e';
    // The text has no decimal point, so the exponent also makes up for the digits written. 12.34
    // becomes 000123400e-4: 4 × (0 + 1) - 4 × 2 = -4. Without a point, the locale's decimal
    // separator does not matter either.
    text += std::to_string(4 * (int64_t(numeric.weight) + 1) - 4 * int64_t(numeric.digits.size()));
    return std::strtod(text.c_str(), nullptr);
}

std::string uuidText(std::string_view bytes)
{
    if (bytes.size() != 16)
        throw PgDecodeError("a uuid value is not 16 bytes long");
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < 16; ++i) {
        // Dashes go before these bytes, which gives the usual 8-4-4-4-12 grouping and 36
        // characters in all.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        const auto byte = static_cast<uint8_t>(bytes[i]);
        text.push_back(hex[byte >> 4]);
        text.push_back(hex[byte & 0xf]);
    }
    return text;
}

// A numeric as a DECIMAL of `width` digits, `scale` after the point; NULL
// for NaN, which has no DECIMAL form.
void setDecimalNumeric(std::string_view bytes, uint8_t width, uint8_t scale, ColumnWriter& column, idx_t row)
{
    // The infinities also come back empty from scaledNumeric and so become NULL too.
    if (const auto scaled = scaledNumeric(readNumeric(bytes), scale))
        column.setDecimal(row, width, *scaled);
    else
        column.setNull(row);
}

duckdb_time_tz timeTzValue(std::string_view bytes)
{
    if (bytes.size() != 12)
        throw PgDecodeError("a timetz value is not 12 bytes long");
    PgWireReader in(bytes);
    const int64_t micros = in.next<int64_t>();
    // PostgreSQL keeps the zone in seconds west of UTC, DuckDB its offset east.
    const int32_t zone = in.next<int32_t>();
    // Two hours east of UTC arrives as -7200 and is passed on as 7200.
    return duckdb_create_time_tz(micros, -zone);
}

duckdb_interval intervalValue(std::string_view bytes)
{
    if (bytes.size() != 16)
        throw PgDecodeError("an interval value is not 16 bytes long");
    PgWireReader in(bytes);
    const int64_t micros = in.next<int64_t>();
    const int32_t days = in.next<int32_t>();
    const int32_t months = in.next<int32_t>();
    // The wire order is microseconds, days, months; the struct's order is the reverse.
    return duckdb_interval{months, days, micros};
}

// Handles one non-NULL value, whether a whole field or an array element. The type written in each
// case must agree with what duckTypeIdOf names for the same kind.
void decodeValue(const PgValueType& type, std::string_view bytes, ColumnWriter& column, idx_t row)
{
    switch (type.kind) {
    case PgValueKind::boolean:
        column.set(row, exactly<uint8_t>(bytes) != 0);
        return;
    case PgValueKind::int2:
        column.set(row, exactly<int16_t>(bytes));
        return;
    case PgValueKind::int4:
        column.set(row, exactly<int32_t>(bytes));
        return;
    case PgValueKind::int8:
        column.set(row, exactly<int64_t>(bytes));
        return;
    case PgValueKind::oid:
        column.set(row, exactly<uint32_t>(bytes));
        return;
    case PgValueKind::float4:
        // The reader assembles integers only, so the float's bits are read as an unsigned integer
        // and then reinterpreted, not converted.
        column.set(row, std::bit_cast<float>(exactly<uint32_t>(bytes)));
        return;
    case PgValueKind::float8:
        column.set(row, std::bit_cast<double>(exactly<uint64_t>(bytes)));
        return;
    case PgValueKind::numericDouble:
        column.set(row, numericAsDouble(readNumeric(bytes)));
        return;
    case PgValueKind::numericDecimal:
        setDecimalNumeric(bytes, type.width, type.scale, column, row);
        return;
    case PgValueKind::numericHugeint:
        // A HUGEINT is stored as the widest DECIMAL is.
        setDecimalNumeric(bytes, DuckLogicalType::maximumDecimalWidth, 0, column, row);
        return;
    case PgValueKind::text:
        column.setText(row, bytes);
        return;
    case PgValueKind::jsonb:
        // Binary jsonb is a version byte, 1, followed by the JSON text; only the text is kept.
        if (bytes.empty() || bytes.front() != 1)
            throw PgDecodeError("a jsonb value has an unknown format version");
        column.setText(row, bytes.substr(1));
        return;
    case PgValueKind::uuid:
        column.setBytes(row, uuidText(bytes));
        return;
    case PgValueKind::bytea:
        column.setBytes(row, bytes);
        return;
    case PgValueKind::date:
        column.set(row, duckdb_date{pgtime::duckDays(exactly<int32_t>(bytes))});
        return;
    case PgValueKind::time:
        column.set(row, duckdb_time{exactly<int64_t>(bytes)});
        return;
    case PgValueKind::timetz:
        column.set(row, timeTzValue(bytes));
        return;
    case PgValueKind::timestamp:
    case PgValueKind::timestamptz:
        // Both kinds carry the same 64-bit count, so the zone shows only in the column's type.
        column.set(row, duckdb_timestamp{pgtime::duckMicros(exactly<int64_t>(bytes))});
        return;
    case PgValueKind::interval:
        column.set(row, intervalValue(bytes));
        return;
    }
}

// An array: dimensions, a flag, the element type, each dimension's size and
// lower bound, then the elements in row-major order, each with its length
// (-1 for NULL).
void decodeArray(const PgValueType& element, std::string_view bytes, ColumnWriter& column, idx_t row)
{
    PgWireReader in(bytes);
    const int32_t dimensions = in.next<int32_t>();
    (void)in.next<int32_t>(); // has NULLs
    (void)in.next<uint32_t>(); // element type
    // Six is PostgreSQL's own limit on array dimensions.
    if (dimensions < 0 || dimensions > 6)
        throw PgDecodeError("an array has an impossible number of dimensions");
    // An empty array has no dimensions at all and gives an empty list. Otherwise the sizes are
    // multiplied, so a 2 by 3 array becomes one list of six.
    uint64_t count = dimensions == 0 ? 0 : 1;
    for (int32_t i = 0; i < dimensions; ++i) {
        const int32_t size = in.next<int32_t>();
        (void)in.next<int32_t>(); // lower bound
        if (size < 0)
            throw PgDecodeError("an array has a negative size");
        // The check below runs on every pass, so the count is bounded by the bytes left before it
        // is multiplied again, and no list is begun for a count the data could not hold.
        count *= uint64_t(size);
        // Each element takes at least its four length bytes.
        if (count > in.size() / 4 + 1)
            throw PgDecodeError("an array claims more elements than it holds");
    }
    // The row's elements occupy consecutive positions from this index in the element writer, so
    // element i goes to first + i.
    const idx_t first = column.beginList(row, count);
    ColumnWriter elements = column.elements();
    for (uint64_t i = 0; i < count; ++i) {
        const int32_t length = in.next<int32_t>();
        if (length < 0) {
            elements.setNull(first + i);
            continue;
        }
        decodeValue(element, in.take(size_t(length)), elements, first + i);
    }
    if (!in.empty())
        throw PgDecodeError("an array holds more bytes than its elements");
}

} // namespace

PgColumnPlan planPgColumn(std::string name, uint32_t typeOid, int32_t typmod)
{
    PgColumnPlan plan;
    plan.name = std::move(name);
    plan.typeOid = typeOid;
    for (const KnownType& known : knownTypes) {
        if (known.oid != typeOid && known.arrayOid != typeOid)
            continue;
        // The modifier of an array column describes its elements, so numeric(10, 2)[] becomes a
        // list of DECIMAL(10, 2).
        plan.isArray = known.arrayOid == typeOid;
        plan.value = known.oid == numericOid ? numericType(typmod) : PgValueType{known.kind};
        return plan;
    }
    // An array of an unlisted type also ends here, with isArray unset: its whole text form becomes
    // one VARCHAR. typeOid keeps the reported type, not text.
    plan.value = {PgValueKind::text};
    plan.readAsText = true;
    return plan;
}

PgColumnPlan pgWholeNumericColumn(std::string name)
{
    PgColumnPlan plan;
    plan.name = std::move(name);
    plan.typeOid = numericOid;
    // Decoded with scale 0, so any fraction would be cut off, and a value of more than 38 digits
    // throws.
    plan.value = {PgValueKind::numericHugeint};
    return plan;
}

PgColumnPlan pgDecimalSumColumn(std::string name, uint8_t scale)
{
    PgColumnPlan plan;
    plan.name = std::move(name);
    plan.typeOid = numericOid;
    // The full width leaves a sum room to grow beyond the precision of the column it adds up.
    plan.value = {PgValueKind::numericDecimal, DuckLogicalType::maximumDecimalWidth, scale};
    return plan;
}

DuckLogicalType duckTypeOf(const PgColumnPlan& plan)
{
    // The type is that of the value or of one element; an array wraps it in a list below.
    DuckLogicalType value = plan.value.kind == PgValueKind::numericDecimal
        ? DuckLogicalType::decimal(plan.value.width, plan.value.scale)
        : duckType(duckTypeIdOf(plan.value.kind));
    return plan.isArray ? DuckLogicalType::list(value) : std::move(value);
}

// The caller handles NULL fields itself. NULL elements inside an array are dealt with in
// decodeArray.
void decodePgField(const PgColumnPlan& plan, std::string_view bytes, ColumnWriter& column, idx_t row)
{
    if (plan.isArray)
        decodeArray(plan.value, bytes, column, row);
    else
        decodeValue(plan.value, bytes, column, row);
}

} // namespace cvorn
