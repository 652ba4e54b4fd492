/*
 * Turns cell values into engine records and back. One switch on the value's kind builds the
 * record, a second on the record's type tag picks the getter and the result type, and both recurse
 * for list elements. The optional, vector and pointer forms only unwrap their argument and end in
 * those two. What finds no match becomes a NULL record in one direction and an absent value in the
 * other. A round trip can change the type: a Decimal comes back as a String, and a Date loses its
 * time of day.
 */
#include "Values/CAnyDBValueConversion.h"

#include "Support/Utf8.h"

#include <cmath>
#include <limits>

namespace vorn {

namespace {

using cvorn::CAnyDBValue;
using cvorn::CCastableTypeId;

CAnyDBValue dateRecord(Date date)
{
    // Floor rather than truncation keeps times before 1970 on their own day: -90000 s is
    // 1969-12-30 23:00, -1.04 days, which floors to -2 where truncation would give -1.
    const double days = std::floor(date.secondsSince1970() / 86400.0);
    // Has to come before the cast, because converting a double outside the int32_t range is
    // undefined. NaN passes both range comparisons, so it needs the finite test.
    if (!std::isfinite(days) || days < std::numeric_limits<int32_t>::min() || days > std::numeric_limits<int32_t>::max())
        return CAnyDBValue::fromNull();
    return CAnyDBValue::DATE(static_cast<int32_t>(days));
}

CAnyDBValue timestampRecord(const HighPrecisionDate& date)
{
    switch (date.precision()) {
    case DatePrecision::milliseconds: return CAnyDBValue::TIMESTAMP_MS(date.underlyingValue());
    case DatePrecision::microseconds: return CAnyDBValue::TIMESTAMP(date.underlyingValue());
    case DatePrecision::nanoseconds: return CAnyDBValue::TIMESTAMP_NS(date.underlyingValue());
    }
    // Reached only when the precision is none of the three enumerators; microseconds is also what
    // unitsPerSecond falls back to.
    return CAnyDBValue::TIMESTAMP(date.underlyingValue());
}

// Expects a record that is not NULL: it chooses a getter by type alone, and fromCAnyDBValue has
// tested for NULL before calling it.
OptionalDatabaseValue read(const CAnyDBValue& record)
{
    switch (record.getType()) {
    case CCastableTypeId::TINYINT: return AnyDatabaseValue(record.getTinyInt());
    case CCastableTypeId::SMALLINT: return AnyDatabaseValue(record.getSmallInt());
    case CCastableTypeId::INTEGER: return AnyDatabaseValue(record.getInt());
    case CCastableTypeId::BIGINT: return AnyDatabaseValue(record.getBigInt());
    case CCastableTypeId::UTINYINT: return AnyDatabaseValue(record.getUTinyInt());
    case CCastableTypeId::USMALLINT: return AnyDatabaseValue(record.getUSmallInt());
    case CCastableTypeId::UINTEGER: return AnyDatabaseValue(record.getUInt());
    case CCastableTypeId::UBIGINT: return AnyDatabaseValue(record.getUBigInt());
    case CCastableTypeId::FLOAT: return AnyDatabaseValue(record.getFloat());
    case CCastableTypeId::DOUBLE: return AnyDatabaseValue(record.getDouble());
    case CCastableTypeId::DECIMAL:
    // DECIMAL is carried as text, so it shares the string getter and yields a String, not a
    // Decimal.
    case CCastableTypeId::STRING: return AnyDatabaseValue(detail::validUtf8(record.getString()));
    case CCastableTypeId::BOOL: return AnyDatabaseValue(record.getBool());
    case CCastableTypeId::TIME: return AnyDatabaseValue(Time(record.getBigInt()));
    case CCastableTypeId::TIME_TZ: return AnyDatabaseValue(TimeWithTimeZone(record.getUBigInt()));
    case CCastableTypeId::DATE:
        // The product is formed in double, where even the largest 32-bit day count stays exact; in
        // 32-bit arithmetic it would overflow from day 24856 on.
        return AnyDatabaseValue(Date::fromSecondsSince1970(static_cast<double>(record.getInt()) * 86400.0));
    case CCastableTypeId::TIMESTAMP:
    case CCastableTypeId::TIMESTAMP_TZ:
        return AnyDatabaseValue(HighPrecisionDate(DatePrecision::microseconds, record.getBigInt()));
    case CCastableTypeId::TIMESTAMP_S:
        // DatePrecision has no case for whole seconds, hence a Date. Counts beyond 2^53 are
        // rounded by the conversion to double.
        return AnyDatabaseValue(Date::fromSecondsSince1970(static_cast<double>(record.getBigInt())));
    case CCastableTypeId::TIMESTAMP_MS:
        return AnyDatabaseValue(HighPrecisionDate(DatePrecision::milliseconds, record.getBigInt()));
    case CCastableTypeId::TIMESTAMP_NS:
        return AnyDatabaseValue(HighPrecisionDate(DatePrecision::nanoseconds, record.getBigInt()));
    case CCastableTypeId::ARRAY:
    case CCastableTypeId::LIST: {
        DatabaseValueList elements;
        elements.reserve(record.getList().size());
        // Elements go through fromCAnyDBValue, not read, so that NULLs are caught first. Dropping
        // them shifts what follows: [1, NULL, 3] gives [1, 3], and positions no longer match the
        // engine's list.
        for (const CAnyDBValue& element : record.getList()) {
            if (OptionalDatabaseValue value = fromCAnyDBValue(element))
                elements.push_back(std::move(*value));
        }
        return AnyDatabaseValue(std::move(elements));
    }
    case CCastableTypeId::INVALID: break;
    }
    return std::nullopt;
}

} // namespace

CAnyDBValue toCAnyDBValue(const AnyDatabaseValue& value)
{
    // The pointer from as is dereferenced unchecked, so the type named in a case must be the one
    // its kind stands for.
    switch (value.kind()) {
    case AnyDatabaseValue::Kind::platformInt: return CAnyDBValue(value.as<PlatformInt>()->value);
    case AnyDatabaseValue::Kind::int8: return CAnyDBValue(*value.as<int8_t>());
    case AnyDatabaseValue::Kind::int16: return CAnyDBValue(*value.as<int16_t>());
    case AnyDatabaseValue::Kind::int32: return CAnyDBValue(*value.as<int32_t>());
    case AnyDatabaseValue::Kind::int64: return CAnyDBValue(*value.as<int64_t>());
    case AnyDatabaseValue::Kind::uint8: return CAnyDBValue(*value.as<uint8_t>());
    case AnyDatabaseValue::Kind::uint16: return CAnyDBValue(*value.as<uint16_t>());
    case AnyDatabaseValue::Kind::uint32: return CAnyDBValue(*value.as<uint32_t>());
    case AnyDatabaseValue::Kind::uint64: return CAnyDBValue(*value.as<uint64_t>());
    case AnyDatabaseValue::Kind::float32: return CAnyDBValue(*value.as<float>());
    case AnyDatabaseValue::Kind::float64: return CAnyDBValue(*value.as<double>());
    case AnyDatabaseValue::Kind::string: return CAnyDBValue(*value.as<std::string>());
    case AnyDatabaseValue::Kind::boolean: return CAnyDBValue(*value.as<bool>());
    case AnyDatabaseValue::Kind::date: return dateRecord(*value.as<Date>());
    case AnyDatabaseValue::Kind::decimal: return CAnyDBValue::DECIMAL(value.as<Decimal>()->description());
    case AnyDatabaseValue::Kind::list: {
        CAnyDBValue::List elements;
        elements.reserve(value.as<DatabaseValueList>()->size());
        // Unlike the way back, nothing is dropped: a Date without an engine day stays in the list
        // as a NULL element, so the length is kept.
        for (const AnyDatabaseValue& element : *value.as<DatabaseValueList>())
            elements.push_back(toCAnyDBValue(element));
        return CAnyDBValue::LIST(std::move(elements));
    }
    case AnyDatabaseValue::Kind::highPrecisionDate: return timestampRecord(*value.as<HighPrecisionDate>());
    case AnyDatabaseValue::Kind::time: return CAnyDBValue::TIME(value.as<Time>()->underlyingValue());
    case AnyDatabaseValue::Kind::timeWithTimeZone: return CAnyDBValue::TIME_TZ(value.as<TimeWithTimeZone>()->bits());
    }
    return CAnyDBValue::fromNull();
}

CAnyDBValue optionalToCAnyDBValue(const OptionalDatabaseValue& value)
{
    return value ? toCAnyDBValue(*value) : CAnyDBValue::fromNull();
}

std::vector<CAnyDBValue> toCAnyDBValueVector(const std::vector<OptionalDatabaseValue>& values)
{
    std::vector<CAnyDBValue> out;
    out.reserve(values.size());
    for (const OptionalDatabaseValue& value : values)
        out.push_back(optionalToCAnyDBValue(value));
    return out;
}

OptionalDatabaseValue fromCAnyDBValue(const CAnyDBValue& record)
{
    if (record.isNull())
        return std::nullopt;
    return read(record);
}

OptionalDatabaseValue fromCAnyDBValue(const CAnyDBValue* record)
{
    return record ? fromCAnyDBValue(*record) : std::nullopt;
}

} // namespace vorn
