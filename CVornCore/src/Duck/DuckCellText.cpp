#include "CVornCore/Duck/DuckCellText.h"

#include "CVornCore/Duck/DuckDB.h"

#include "Support/Int128.h"
#include "Duck/LogicalTypeWalk.h"
#include "Duck/VectorCells.h"

#include <nlohmann/json.hpp>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <charconv>
#include <cstring>
#include <vector>

namespace cvorn {

struct DuckCellText::Zone {
    std::unique_ptr<const icu::TimeZone> zone;
};

namespace {

void freeText(char** text) noexcept { duckdb_free(*text); }

// A text DuckDB allocated for the caller.
using OwnedText = UniqueDuckHandle<char*, freeText>;

template <class Integer>
std::string integerText(Integer value)
{
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// What a cell shows when DuckDB cannot write its value (one outside its
// type's range, which only a damaged file can bring): the reason, never a
// DuckDB exception out of the reader. DuckDB's exceptions describe
// themselves as JSON.
std::string unwritableText(const std::exception& error)
{
    const nlohmann::json described = nlohmann::json::parse(error.what(), nullptr, false);
    const std::string reason = described.is_object() && described.value("exception_message", nlohmann::json()).is_string()
        ? described["exception_message"].get<std::string>()
        : std::string(error.what());
    return "(cannot be shown: " + reason + ")";
}

// DuckDB's text of a value (Value::ToString, its cast to VARCHAR). A value
// the C API refused to make has none: empty, never a crash.
std::string textOf(const DuckValue& value)
{
    if (!value.isValid())
        return {};
    try {
        const OwnedText text(duckdb_get_varchar(value.handle()));
        return text ? std::string(text.get()) : std::string();
    } catch (const std::exception& error) {
        return unwritableText(error);
    }
}

// A DECIMAL cell's text, written here for every value its storage can
// hold: DuckDB's own formatting throws for a value wider than the type (an
// Arrow file may hold one).
std::string decimalCellText(duckdb_vector vector, duckdb_logical_type type, uint64_t row)
{
    Int128 value = 0;
    switch (duckdb_decimal_internal_type(type)) {
    case DUCKDB_TYPE_SMALLINT: value = fixedCell<int16_t>(vector, row); break;
    case DUCKDB_TYPE_INTEGER: value = fixedCell<int32_t>(vector, row); break;
    case DUCKDB_TYPE_BIGINT: value = fixedCell<int64_t>(vector, row); break;
    default: {
        const auto wide = fixedCell<duckdb_hugeint>(vector, row);
        value = Int128(UInt128(uint64_t(wide.upper)) << 64 | UInt128(wide.lower));
        break;
    }
    }
    return decimalText(value, duckdb_decimal_scale(type));
}

// Names of struct fields and union members, which the C API hands out as copies.
std::string takeName(char* name)
{
    const OwnedText owned(name);
    return owned ? std::string(owned.get()) : std::string();
}

// A logical type to build values with: `type` itself, or (for a type that
// holds TIMESTAMP WITH TIME ZONE) the same shape with those leaves VARCHAR,
// since such leaves are written as texts made here.
class ValueType {
public:
    explicit ValueType(duckdb_logical_type type)
        : m_handle(type)
    {
        if (dependsOnTimeZone(type))
            m_owned = DuckLogicalType(rewritten(type)), m_handle = m_owned.handle();
    }
    [[nodiscard]] duckdb_logical_type handle() const noexcept { return m_handle; }

private:
    static duckdb_logical_type rewritten(duckdb_logical_type type)
    {
        switch (duckdb_get_type_id(type)) {
        case DUCKDB_TYPE_TIMESTAMP_TZ:
            return duckdb_create_logical_type(DUCKDB_TYPE_VARCHAR);
        case DUCKDB_TYPE_LIST: {
            const DuckLogicalType child(duckdb_list_type_child_type(type));
            return duckdb_create_list_type(ValueType(child.handle()).handle());
        }
        case DUCKDB_TYPE_ARRAY: {
            const DuckLogicalType child(duckdb_array_type_child_type(type));
            return duckdb_create_array_type(ValueType(child.handle()).handle(), duckdb_array_type_array_size(type));
        }
        case DUCKDB_TYPE_MAP: {
            const DuckLogicalType key(duckdb_map_type_key_type(type));
            const DuckLogicalType value(duckdb_map_type_value_type(type));
            return duckdb_create_map_type(ValueType(key.handle()).handle(), ValueType(value.handle()).handle());
        }
        case DUCKDB_TYPE_STRUCT:
        case DUCKDB_TYPE_UNION: {
            const bool isStruct = duckdb_get_type_id(type) == DUCKDB_TYPE_STRUCT;
            const uint64_t count = isStruct ? duckdb_struct_type_child_count(type) : duckdb_union_type_member_count(type);
            std::vector<std::string> names;
            std::vector<DuckLogicalType> members;
            std::vector<ValueType> shapes;
            for (uint64_t i = 0; i < count; ++i) {
                names.push_back(takeName(
                    isStruct ? duckdb_struct_type_child_name(type, i) : duckdb_union_type_member_name(type, i)));
                members.emplace_back(
                    isStruct ? duckdb_struct_type_child_type(type, i) : duckdb_union_type_member_type(type, i));
            }
            shapes.reserve(count);
            std::vector<duckdb_logical_type> handles;
            std::vector<const char*> namePointers;
            for (uint64_t i = 0; i < count; ++i) {
                shapes.emplace_back(members[i].handle());
                handles.push_back(shapes.back().handle());
                namePointers.push_back(names[i].c_str());
            }
            return isStruct ? duckdb_create_struct_type(handles.data(), namePointers.data(), count)
                            : duckdb_create_union_type(handles.data(), namePointers.data(), count);
        }
        default:
            return duckdb_create_logical_type(duckdb_get_type_id(type));
        }
    }

    DuckLogicalType m_owned;
    duckdb_logical_type m_handle;
};

// A BIGNUM cell in DuckDB's storage: a three-byte header whose top bit is
// set for positive numbers, then the big-endian bytes of the magnitude,
// every bit inverted for a negative number. The C API takes the magnitude
// bytes in the same order, and the sign.
DuckValue bignumValue(std::string_view stored)
{
    if (stored.size() < 4)
        return DuckValue(duckdb_create_null_value());
    const bool negative = (uint8_t(stored[0]) & 0x80) == 0;
    std::vector<uint8_t> magnitude;
    for (size_t i = 3; i < stored.size(); ++i)
        magnitude.push_back(negative ? uint8_t(~uint8_t(stored[i])) : uint8_t(stored[i]));
    return DuckValue(duckdb_create_bignum(duckdb_bignum{magnitude.data(), magnitude.size(), negative}));
}

} // namespace

bool dependsOnTimeZone(duckdb_logical_type type)
{
    return holdsTypeOf(type, [](duckdb_type id) { return id == DUCKDB_TYPE_TIMESTAMP_TZ; });
}

namespace {

// Builds DuckDB values of cells, whose text DuckDB then writes.
class ValueReader {
public:
    explicit ValueReader(const icu::TimeZone& zone)
        : m_zone(zone)
    {
    }

    // The value of the cell; DuckDB's NULL value for NULL.
    DuckValue valueAt(duckdb_vector vector, duckdb_logical_type type, uint64_t row) const
    {
        if (!isValidCell(vector, row))
            return DuckValue(duckdb_create_null_value());
        switch (duckdb_get_type_id(type)) {
        case DUCKDB_TYPE_BOOLEAN: return DuckValue(duckdb_create_bool(fixedCell<bool>(vector, row)));
        case DUCKDB_TYPE_TINYINT: return DuckValue(duckdb_create_int8(fixedCell<int8_t>(vector, row)));
        case DUCKDB_TYPE_SMALLINT: return DuckValue(duckdb_create_int16(fixedCell<int16_t>(vector, row)));
        case DUCKDB_TYPE_INTEGER: return DuckValue(duckdb_create_int32(fixedCell<int32_t>(vector, row)));
        case DUCKDB_TYPE_BIGINT: return DuckValue(duckdb_create_int64(fixedCell<int64_t>(vector, row)));
        case DUCKDB_TYPE_UTINYINT: return DuckValue(duckdb_create_uint8(fixedCell<uint8_t>(vector, row)));
        case DUCKDB_TYPE_USMALLINT: return DuckValue(duckdb_create_uint16(fixedCell<uint16_t>(vector, row)));
        case DUCKDB_TYPE_UINTEGER: return DuckValue(duckdb_create_uint32(fixedCell<uint32_t>(vector, row)));
        case DUCKDB_TYPE_UBIGINT: return DuckValue(duckdb_create_uint64(fixedCell<uint64_t>(vector, row)));
        case DUCKDB_TYPE_HUGEINT: return DuckValue(duckdb_create_hugeint(fixedCell<duckdb_hugeint>(vector, row)));
        case DUCKDB_TYPE_UHUGEINT: return DuckValue(duckdb_create_uhugeint(fixedCell<duckdb_uhugeint>(vector, row)));
        case DUCKDB_TYPE_FLOAT: return DuckValue(duckdb_create_float(fixedCell<float>(vector, row)));
        case DUCKDB_TYPE_DOUBLE: return DuckValue(duckdb_create_double(fixedCell<double>(vector, row)));
        case DUCKDB_TYPE_DECIMAL: return decimalAt(vector, type, row);
        case DUCKDB_TYPE_VARCHAR: {
            const std::string_view text = textCell(vector, row);
            return DuckValue(duckdb_create_varchar_length(text.data(), text.size()));
        }
        case DUCKDB_TYPE_BLOB: {
            const std::string_view bytes = textCell(vector, row);
            return DuckValue(duckdb_create_blob(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        }
        case DUCKDB_TYPE_BIT: {
            const std::string_view bits = textCell(vector, row);
            return DuckValue(duckdb_create_bit(
                duckdb_bit{reinterpret_cast<uint8_t*>(const_cast<char*>(bits.data())), bits.size()}));
        }
        case DUCKDB_TYPE_BIGNUM: return bignumValue(textCell(vector, row));
        case DUCKDB_TYPE_DATE: return DuckValue(duckdb_create_date(fixedCell<duckdb_date>(vector, row)));
        case DUCKDB_TYPE_TIME: return DuckValue(duckdb_create_time(fixedCell<duckdb_time>(vector, row)));
        case DUCKDB_TYPE_TIME_NS: return DuckValue(duckdb_create_time_ns(fixedCell<duckdb_time_ns>(vector, row)));
        case DUCKDB_TYPE_TIME_TZ: return DuckValue(duckdb_create_time_tz_value(fixedCell<duckdb_time_tz>(vector, row)));
        case DUCKDB_TYPE_TIMESTAMP: return DuckValue(duckdb_create_timestamp(fixedCell<duckdb_timestamp>(vector, row)));
        case DUCKDB_TYPE_TIMESTAMP_S:
            return DuckValue(duckdb_create_timestamp_s(fixedCell<duckdb_timestamp_s>(vector, row)));
        case DUCKDB_TYPE_TIMESTAMP_MS:
            return DuckValue(duckdb_create_timestamp_ms(fixedCell<duckdb_timestamp_ms>(vector, row)));
        case DUCKDB_TYPE_TIMESTAMP_NS:
            return DuckValue(duckdb_create_timestamp_ns(fixedCell<duckdb_timestamp_ns>(vector, row)));
        case DUCKDB_TYPE_TIMESTAMP_TZ: {
            const std::string text = zonedText(fixedCell<duckdb_timestamp>(vector, row));
            return DuckValue(duckdb_create_varchar_length(text.data(), text.size()));
        }
        case DUCKDB_TYPE_INTERVAL: return DuckValue(duckdb_create_interval(fixedCell<duckdb_interval>(vector, row)));
        case DUCKDB_TYPE_UUID: {
            // Stored with the top bit flipped (so that UUIDs sort as signed
            // numbers); the C API takes the UUID's own 128 bits.
            const auto stored = fixedCell<duckdb_hugeint>(vector, row);
            return DuckValue(duckdb_create_uuid(
                duckdb_uhugeint{stored.lower, uint64_t(stored.upper) ^ (uint64_t(1) << 63)}));
        }
        case DUCKDB_TYPE_ENUM: return enumAt(vector, type, row);
        case DUCKDB_TYPE_LIST: return listAt(vector, type, row);
        case DUCKDB_TYPE_ARRAY: return arrayAt(vector, type, row);
        case DUCKDB_TYPE_MAP: return mapAt(vector, type, row);
        case DUCKDB_TYPE_STRUCT: return structAt(vector, type, row);
        case DUCKDB_TYPE_UNION: return unionAt(vector, type, row);
        default:
            return DuckValue(duckdb_create_null_value());
        }
    }

    // A TIMESTAMP WITH TIME ZONE as a query writes it: the wall-clock time
    // in the zone, then the zone's offset from UTC in whole minutes
    // ("+02", "-03:30"); infinities as they are.
    std::string zonedText(duckdb_timestamp instant) const
    {
        if (!duckdb_is_finite_timestamp(instant))
            return textOf(DuckValue(duckdb_create_timestamp(instant)));
        int64_t millis = instant.micros / 1000;
        int64_t micros = instant.micros % 1000;
        if (micros < 0) {
            --millis;
            micros += 1000;
        }
        // ICU keeps the instant in milliseconds as a double, which rounds
        // those beyond 2^53 (the last few centuries of DuckDB's range);
        // DuckDB's text shows that rounding, so the same is done here.
        const double udate = double(millis);
        int32_t raw = 0;
        int32_t dst = 0;
        UErrorCode status = U_ZERO_ERROR;
        m_zone.getOffset(udate, false, raw, dst, status);
        const int32_t offsetMillis = U_SUCCESS(status) ? raw + dst : 0;
        // The wall-clock time as a date and a time of day: their sum in
        // microseconds can lie past the largest timestamp.
        constexpr int64_t millisPerDay = 86'400'000;
        const int64_t localMillis = int64_t(udate) + offsetMillis;
        int64_t days = localMillis / millisPerDay;
        int64_t dayMillis = localMillis % millisPerDay;
        if (dayMillis < 0) {
            --days;
            dayMillis += millisPerDay;
        }
        std::string text = textOf(DuckValue(duckdb_create_date(duckdb_date{int32_t(days)}))) + " "
            + textOf(DuckValue(duckdb_create_time(duckdb_time{dayMillis * 1000 + micros})));
        const int32_t minutes = offsetMillis / 1000 / 60;
        const int32_t magnitude = minutes < 0 ? -minutes : minutes;
        text += minutes < 0 ? '-' : '+';
        const auto twoDigits = [&](int32_t number) {
            text += char('0' + number / 10 % 10);
            text += char('0' + number % 10);
        };
        twoDigits(magnitude / 60);
        if (magnitude % 60) {
            text += ':';
            twoDigits(magnitude % 60);
        }
        return text;
    }

private:
    DuckValue decimalAt(duckdb_vector vector, duckdb_logical_type type, uint64_t row) const
    {
        duckdb_hugeint value{};
        const auto widen = [&](int64_t narrow) { value = duckdb_hugeint{uint64_t(narrow), narrow < 0 ? -1 : 0}; };
        switch (duckdb_decimal_internal_type(type)) {
        case DUCKDB_TYPE_SMALLINT: widen(fixedCell<int16_t>(vector, row)); break;
        case DUCKDB_TYPE_INTEGER: widen(fixedCell<int32_t>(vector, row)); break;
        case DUCKDB_TYPE_BIGINT: widen(fixedCell<int64_t>(vector, row)); break;
        default: value = fixedCell<duckdb_hugeint>(vector, row); break;
        }
        return DuckValue(duckdb_create_decimal(duckdb_decimal{duckdb_decimal_width(type), duckdb_decimal_scale(type), value}));
    }

    static DuckValue enumAt(duckdb_vector vector, duckdb_logical_type type, uint64_t row)
    {
        uint64_t index = 0;
        switch (duckdb_enum_internal_type(type)) {
        case DUCKDB_TYPE_UTINYINT: index = fixedCell<uint8_t>(vector, row); break;
        case DUCKDB_TYPE_USMALLINT: index = fixedCell<uint16_t>(vector, row); break;
        default: index = fixedCell<uint32_t>(vector, row); break;
        }
        return DuckValue(duckdb_create_enum_value(type, index));
    }

    // `count` values of `child` from position `first`.
    std::vector<DuckValue> values(duckdb_vector child, duckdb_logical_type type, uint64_t first, uint64_t count) const
    {
        std::vector<DuckValue> out;
        out.reserve(count);
        for (uint64_t i = 0; i < count; ++i)
            out.push_back(valueAt(child, type, first + i));
        return out;
    }

    // The C API refuses a null array even for no values: an empty list has
    // one unused slot.
    static std::vector<duckdb_value> handles(const std::vector<DuckValue>& values)
    {
        std::vector<duckdb_value> out;
        out.reserve(values.size() + 1);
        for (const DuckValue& value : values)
            out.push_back(value.handle());
        if (out.empty())
            out.push_back(nullptr);
        return out;
    }

    DuckValue listAt(duckdb_vector vector, duckdb_logical_type type, uint64_t row) const
    {
        const auto entry = fixedCell<duckdb_list_entry>(vector, row);
        const DuckLogicalType childType(duckdb_list_type_child_type(type));
        const std::vector<DuckValue> items
            = values(duckdb_list_vector_get_child(vector), childType.handle(), entry.offset, entry.length);
        std::vector<duckdb_value> pointers = handles(items);
        return DuckValue(
            duckdb_create_list_value(ValueType(childType.handle()).handle(), pointers.data(), items.size()));
    }

    DuckValue arrayAt(duckdb_vector vector, duckdb_logical_type type, uint64_t row) const
    {
        const uint64_t size = duckdb_array_type_array_size(type);
        const DuckLogicalType childType(duckdb_array_type_child_type(type));
        const std::vector<DuckValue> items
            = values(duckdb_array_vector_get_child(vector), childType.handle(), row * size, size);
        std::vector<duckdb_value> pointers = handles(items);
        return DuckValue(
            duckdb_create_array_value(ValueType(childType.handle()).handle(), pointers.data(), items.size()));
    }

    // A map is stored as a list of (key, value) structs.
    DuckValue mapAt(duckdb_vector vector, duckdb_logical_type type, uint64_t row) const
    {
        const auto entry = fixedCell<duckdb_list_entry>(vector, row);
        const duckdb_vector entries = duckdb_list_vector_get_child(vector);
        const DuckLogicalType keyType(duckdb_map_type_key_type(type));
        const DuckLogicalType valueType(duckdb_map_type_value_type(type));
        const std::vector<DuckValue> keys
            = values(duckdb_struct_vector_get_child(entries, 0), keyType.handle(), entry.offset, entry.length);
        const std::vector<DuckValue> items
            = values(duckdb_struct_vector_get_child(entries, 1), valueType.handle(), entry.offset, entry.length);
        std::vector<duckdb_value> keyPointers = handles(keys);
        std::vector<duckdb_value> valuePointers = handles(items);
        return DuckValue(duckdb_create_map_value(
            ValueType(type).handle(), keyPointers.data(), valuePointers.data(), keys.size()));
    }

    DuckValue structAt(duckdb_vector vector, duckdb_logical_type type, uint64_t row) const
    {
        std::vector<DuckValue> fields;
        for (uint64_t i = 0; i < duckdb_struct_type_child_count(type); ++i) {
            const DuckLogicalType fieldType(duckdb_struct_type_child_type(type, i));
            fields.push_back(valueAt(duckdb_struct_vector_get_child(vector, i), fieldType.handle(), row));
        }
        std::vector<duckdb_value> pointers = handles(fields);
        return DuckValue(duckdb_create_struct_value(ValueType(type).handle(), pointers.data()));
    }

    // A union is stored as a struct of its tag and one field per member.
    DuckValue unionAt(duckdb_vector vector, duckdb_logical_type type, uint64_t row) const
    {
        const auto tag = fixedCell<uint8_t>(duckdb_struct_vector_get_child(vector, 0), row);
        if (tag >= duckdb_union_type_member_count(type))
            return DuckValue(duckdb_create_null_value());
        const DuckLogicalType memberType(duckdb_union_type_member_type(type, tag));
        const DuckValue member = valueAt(duckdb_struct_vector_get_child(vector, uint64_t(tag) + 1), memberType.handle(), row);
        return DuckValue(duckdb_create_union_value(ValueType(type).handle(), tag, member.handle()));
    }

    const icu::TimeZone& m_zone;
};

} // namespace

DuckCellText::DuckCellText(const std::string& timeZone)
    : m_timeZoneName(timeZone)
{
    auto zone = std::make_unique<Zone>();
    zone->zone.reset(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone)));
    if (!zone->zone || *zone->zone == icu::TimeZone::getUnknown())
        zone->zone.reset(icu::TimeZone::createTimeZone("UTC"));
    m_zone = std::move(zone);
}

DuckCellText::~DuckCellText() = default;
DuckCellText::DuckCellText(DuckCellText&&) noexcept = default;
DuckCellText& DuckCellText::operator=(DuckCellText&&) noexcept = default;

std::optional<std::string> DuckCellText::text(duckdb_vector vector, duckdb_logical_type type, uint64_t row) const
{
    if (!isValidCell(vector, row))
        return std::nullopt;
    // The common kinds are written here; DuckDB's text of the rest is taken
    // from a value of the cell.
    switch (duckdb_get_type_id(type)) {
    case DUCKDB_TYPE_VARCHAR: return std::string(textCell(vector, row));
    case DUCKDB_TYPE_BOOLEAN: return std::string(fixedCell<bool>(vector, row) ? "true" : "false");
    case DUCKDB_TYPE_TINYINT: return integerText(fixedCell<int8_t>(vector, row));
    case DUCKDB_TYPE_SMALLINT: return integerText(fixedCell<int16_t>(vector, row));
    case DUCKDB_TYPE_INTEGER: return integerText(fixedCell<int32_t>(vector, row));
    case DUCKDB_TYPE_BIGINT: return integerText(fixedCell<int64_t>(vector, row));
    case DUCKDB_TYPE_UTINYINT: return integerText(fixedCell<uint8_t>(vector, row));
    case DUCKDB_TYPE_USMALLINT: return integerText(fixedCell<uint16_t>(vector, row));
    case DUCKDB_TYPE_UINTEGER: return integerText(fixedCell<uint32_t>(vector, row));
    case DUCKDB_TYPE_UBIGINT: return integerText(fixedCell<uint64_t>(vector, row));
    default: break;
    }
    if (duckdb_get_type_id(type) == DUCKDB_TYPE_DECIMAL)
        return decimalCellText(vector, type, row);
    const ValueReader reader(*m_zone->zone);
    if (duckdb_get_type_id(type) == DUCKDB_TYPE_TIMESTAMP_TZ)
        return reader.zonedText(fixedCell<duckdb_timestamp>(vector, row));
    // Making the values of nested cells goes through DuckDB too.
    try {
        return textOf(reader.valueAt(vector, type, row));
    } catch (const std::exception& error) {
        return unwritableText(error);
    }
}

} // namespace cvorn
