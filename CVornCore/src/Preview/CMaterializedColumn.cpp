/*
 * Reads single database values, either as their own C++ type or as display text. The typed getters
 * forward to the value's accessor, and those for dates and timestamps check the type first.
 * getCoercedString picks a formatter by type, and for lists the formatter calls it again for each
 * element. Timestamps of all units share one path: the count is split into whole seconds and a
 * fraction, then into days and the time within the day.
 */
#include "CVornCore/Preview/CMaterializedColumn.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace cvorn {

bool getBool(const CAnyDBValue& value) { return value.getBool(); }
int8_t getTinyInt(const CAnyDBValue& value) { return value.getTinyInt(); }
int16_t getSmallInt(const CAnyDBValue& value) { return value.getSmallInt(); }
int32_t getInt(const CAnyDBValue& value) { return value.getInt(); }
int64_t getBigInt(const CAnyDBValue& value) { return value.getBigInt(); }
uint8_t getUTinyInt(const CAnyDBValue& value) { return value.getUTinyInt(); }
uint16_t getUSmallInt(const CAnyDBValue& value) { return value.getUSmallInt(); }
uint32_t getUInt(const CAnyDBValue& value) { return value.getUInt(); }
uint64_t getUBigInt(const CAnyDBValue& value) { return value.getUBigInt(); }
float getFloat(const CAnyDBValue& value) { return value.getFloat(); }
double getDouble(const CAnyDBValue& value) { return value.getDouble(); }
std::string getString(const CAnyDBValue& value) { return value.getString(); }

// The value is a count of days since 1970-01-01. The type is checked first because a plain integer
// would otherwise pass for a date.
int32_t getDate(const CAnyDBValue& value)
{
    if (value.getType() != CCastableTypeId::DATE)
        throw std::logic_error("getDate read a value that is not a DATE");
    return value.getInt();
}

namespace {

// Rounds toward negative infinity, where C++ division rounds toward zero: -1 / 1000 is 0, but this
// gives -1. Times before 1970 need it so that the remainder is never negative. The divisor must be
// positive.
int64_t floorDivide(int64_t value, int64_t divisor)
{
    int64_t quotient = value / divisor;
    if (value % divisor != 0 && value < 0)
        --quotient;
    return quotient;
}

// Units per second of a timestamp's count, or 0 for another type.
int64_t unitsPerSecond(CCastableTypeId type)
{
    switch (type) {
    case CCastableTypeId::TIMESTAMP_S:
        return 1;
    case CCastableTypeId::TIMESTAMP_MS:
        return 1000;
    case CCastableTypeId::TIMESTAMP:
    case CCastableTypeId::TIMESTAMP_TZ:
        return 1000000;
    case CCastableTypeId::TIMESTAMP_NS:
        return 1000000000;
    default:
        return 0;
    }
}

// Day 0 is "1970-01-01" and day 19782 is "2024-02-29".
std::string dateText(int64_t days)
{
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(date.year()), unsigned(date.month()), unsigned(date.day()));
    return text;
}

// Gives the fewest digits that read back as the same number of type T. The type matters: a float
// 0.1 prints as "0.1", while the same value widened to double would print many more digits.
template <class T>
std::string shortest(T number)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, number);
    // to_chars writes no terminating zero, so the end has to come from result.ptr.
    return std::string(text, result.ptr);
}

// A timestamp of any unit as "YYYY-MM-DD HH:MM:SS", with its fraction of a
// second when it has one (trailing zeros dropped).
std::string timestampText(const CAnyDBValue& value)
{
    // Not zero here, since getCoercedString calls this for the five timestamp types only; a zero
    // would divide by zero on the next line.
    const int64_t perSecond = unitsPerSecond(value.getType());
    // For -1 in milliseconds, seconds is -1, fraction 999, days -1 and inDay 86399, which gives
    // "1969-12-31 23:59:59.999".
    const int64_t seconds = floorDivide(value.getBigInt(), perSecond);
    const int64_t fraction = value.getBigInt() - seconds * perSecond;
    const int64_t days = floorDivide(seconds, 86400);
    const int64_t inDay = seconds - days * 86400;
    char time[32];
    std::snprintf(time, sizeof time, " %02d:%02d:%02d", int(inDay / 3600), int(inDay / 60 % 60), int(inDay % 60));
    std::string text = dateText(days) + time;
    if (fraction != 0) {
        std::string digits = std::to_string(fraction);
        const size_t width = perSecond == 1000 ? 3 : perSecond == 1000000 ? 6 : 9;
        // Leading zeros carry the scale and must go in before trailing ones are dropped: 50000
        // microseconds become "050000", then "05", shown as ".05". The trimming loop ends because
        // the fraction is not zero.
        digits.insert(0, width - digits.size(), '0');
        while (digits.back() == '0')
            digits.pop_back();
        text += "." + digits;
    }
    return text;
}

// An empty list gives "[]". Elements nest to any depth, strings stand without quotes, and a null
// element reads NULL, as in "[1, NULL]".
std::string listText(const CAnyDBValue& value)
{
    std::string text = "[";
    bool first = true;
    for (const CAnyDBValue& element : value.getList()) {
        if (!first)
            text += ", ";
        first = false;
        text += getCoercedString(element);
    }
    return text + "]";
}

// A count of microseconds as a time of day, "HH:MM:SS[.ffffff]".
std::string timeOfDayText(int64_t micros)
{
    char time[48];
    // Hours are not wrapped at 24, so 86400000000 gives "24:00:00".
    std::snprintf(time, sizeof time, "%02lld:%02lld:%02lld", (long long)(micros / 3600000000LL),
        (long long)(micros / 60000000 % 60), (long long)(micros / 1000000 % 60));
    std::string text = time;
    if (micros % 1000000 != 0) {
        // The fraction keeps all six digits, unlike that of a timestamp: 3723000500 gives
        // "01:02:03.000500".
        std::snprintf(time, sizeof time, ".%06lld", (long long)(micros % 1000000));
        text += time;
    }
    return text;
}

} // namespace

int64_t getTimestampSeconds(const CAnyDBValue& value)
{
    const int64_t perSecond = unitsPerSecond(value.getType());
    if (perSecond == 0)
        throw std::logic_error("getTimestampSeconds read a value that is not a timestamp");
    // Rounds down, so one millisecond before 1970 belongs to second -1, not 0.
    return floorDivide(value.getBigInt(), perSecond);
}

// A null value comes in as INVALID and gives the text "NULL", which a string holding those four
// letters gives as well; callers that must tell them apart have to check the type.
std::string getCoercedString(const CAnyDBValue& value)
{
    switch (value.getType()) {
    case CCastableTypeId::INVALID:
        return "NULL";
    case CCastableTypeId::STRING:
    case CCastableTypeId::DECIMAL:
        return value.getString();
    case CCastableTypeId::BOOL:
        return value.getBool() ? "true" : "false";
    case CCastableTypeId::TINYINT:
        return std::to_string(value.getTinyInt());
    case CCastableTypeId::SMALLINT:
        return std::to_string(value.getSmallInt());
    case CCastableTypeId::INTEGER:
        return std::to_string(value.getInt());
    case CCastableTypeId::BIGINT:
        return std::to_string(value.getBigInt());
    case CCastableTypeId::UTINYINT:
        return std::to_string(value.getUTinyInt());
    case CCastableTypeId::USMALLINT:
        return std::to_string(value.getUSmallInt());
    case CCastableTypeId::UINTEGER:
        return std::to_string(value.getUInt());
    case CCastableTypeId::UBIGINT:
        return std::to_string(value.getUBigInt());
    case CCastableTypeId::FLOAT:
        return shortest(value.getFloat());
    case CCastableTypeId::DOUBLE:
        return shortest(value.getDouble());
    case CCastableTypeId::DATE:
        return dateText(value.getInt());
    case CCastableTypeId::TIMESTAMP:
    case CCastableTypeId::TIMESTAMP_S:
    case CCastableTypeId::TIMESTAMP_MS:
    case CCastableTypeId::TIMESTAMP_NS:
    case CCastableTypeId::TIMESTAMP_TZ:
        return timestampText(value);
    case CCastableTypeId::ARRAY:
    case CCastableTypeId::LIST:
        return listText(value);
    case CCastableTypeId::TIME:
        // The engine stores its own text for TIME cells; a count made elsewhere reads as a time of day.
        return timeOfDayText(value.getBigInt());
    case CCastableTypeId::TIME_TZ:
        return std::to_string(value.getUBigInt());
    }
    return "NULL";
}

} // namespace cvorn
