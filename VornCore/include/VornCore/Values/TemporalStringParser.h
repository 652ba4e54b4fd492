#pragma once
// Reads a date or timestamp typed or pasted as text into the cell value a
// date or timestamp column expects.
//
// Accepted: a calendar date, optionally a time to the minute or second
// (separated by a space or "T"), optionally a decimal fraction of a second
// and one trailing "Z"/"z"; always read in UTC on the proleptic Gregorian
// calendar (the engine's). Zone offsets are not accepted. Thread-safe: the
// fixed parsers are built once, on first use, and only read afterwards.

#include "VornCore/Types/CastableTypeId.h"
#include "VornCore/Values/AnyDatabaseValue.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace vorn {

class TemporalStringParser {
public:
    TemporalStringParser() = delete;

    // The strict patterns, tried in this order (locale en_US_POSIX, UTC).
    static constexpr std::array<std::string_view, 5> formats = {
        "yyyy-MM-dd HH:mm:ss",
        "yyyy-MM-dd'T'HH:mm:ss",
        "yyyy-MM-dd HH:mm",
        "yyyy-MM-dd'T'HH:mm",
        "yyyy-MM-dd",
    };

    // Date, Timestamp, TimestampS, TimestampMS, TimestampNS, TimestampTZ.
    static const std::set<CastableTypeId>& parsedTypes();

    // Date and TimestampS give a Date (the fraction is ignored); TimestampMS
    // a millisecond, Timestamp and TimestampTZ a microsecond, TimestampNS a
    // nanosecond HighPrecisionDate (fraction digits beyond the unit are cut,
    // not rounded). Nothing for another type, for text that does not parse,
    // and for an instant whose count does not fit 64 bits.
    static std::optional<AnyDatabaseValue> value(std::string_view text, CastableTypeId type);

    struct FractionSplit {
        std::string textToMatch;
        std::string fractionDigits; // empty when there is no fraction
    };
    // Removes one trailing "Z" (else one trailing "z"); then, when the first
    // "." is not the last character and only numeric characters follow it,
    // splits there.
    static FractionSplit splitFraction(std::string_view text);
    // The digits as nanoseconds: padded on the right with "0" or cut to nine
    // digits; 0 for no digits, or when they are not ASCII digits.
    static int64_t nanoseconds(std::string_view fractionDigits);
};

} // namespace vorn
