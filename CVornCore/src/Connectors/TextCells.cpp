/*
 * Turns one cell of text into one value in a DuckDB vector, as directed by a TextColumnType.
 * TextColumnType::duckType names the vector type a column needs, and writeTextCell parses each
 * cell and hands the ColumnWriter a value of that type, so the two switches over TextCellKind have
 * to agree. Text that a parser cannot accept goes to refuse, which throws TextCellError with the
 * start of the text quoted. No state is kept from one cell to the next. NULL has no form here: the
 * caller writes it instead of calling writeTextCell.
 */
#include "TextCells.h"

#include "Connectors/DuckTypes.h"
#include "Crypto/Base64.h"

#include "Support/AsciiCase.h"
#include "Support/CalendarDays.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace cvorn {

namespace {

// Being noreturn, this lets callers dereference an optional or use a parsed value straight after
// their check. At most 80 bytes of the cell are quoted, so a huge cell does not make a huge
// message.
[[noreturn]] void refuse(std::string_view text, std::string_view what)
{
    std::string shown(text.substr(0, 80));
    throw TextCellError("\"" + shown + "\" is not " + std::string(what));
}

template <class T>
T parseNumber(std::string_view text, std::string_view what)
{
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // pointer has to be checked too: "12abc" would otherwise read as 12. It skips no spaces and
    // takes no leading plus, so " 5" and "+5" are refused, as is a number out of T's range.
    if (error != std::errc() || end != text.data() + text.size())
        refuse(text, what);
    return value;
}

// "13:45:00[.ffffff…]" as microseconds since midnight.
std::optional<int64_t> timeOfDayMicros(std::string_view text)
{
    size_t at = 0;
    const std::optional<int64_t> micros = clockTimeMicros(text, at, 24);
    // clockTimeMicros moves `at` past what it read; anything left over makes the whole text
    // invalid.
    if (!micros || at != text.size())
        return std::nullopt;
    return micros;
}

// "<whole>[.<fraction>]" seconds, kept exact to the microsecond (a double
// would lose digits of a timestamp).
int64_t secondsToMicros(std::string_view text)
{
    // The sign is taken off first and applied to the finished sum. "-1.5" becomes -(1000000 +
    // 500000), and "-0.5" keeps its sign, which a whole part parsed as the integer -0 would lose.
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    const size_t point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);
    int64_t seconds = whole.empty() ? 0 : parseNumber<int64_t>(whole, "a number of seconds");
    int64_t fraction = 0;
    if (point != std::string_view::npos) {
        int count = 0;
        for (const char c : digits.substr(point + 1)) {
            if (c < '0' || c > '9')
                refuse(text, "a number of seconds");
            // Digits after the sixth are dropped, not rounded, but are still checked: "1.1234567"
            // gives 1123456 microseconds.
            if (count < 6) {
                fraction = fraction * 10 + (c - '0');
                ++count;
            }
        }
        // Pads a short fraction to six digits: ".5" leaves fraction 5 and count 1, and five
        // multiplications make it 500000.
        while (count++ < 6)
            fraction *= 10;
    }
    // The bound is one second below the int64 limit in whole seconds, which leaves room for the
    // fraction. The largest value accepted is 9223372036853 seconds.
    if (seconds > std::numeric_limits<int64_t>::max() / 1000000 - 1)
        refuse(text, "a time DuckDB can hold");
    const int64_t micros = seconds * 1000000 + fraction;
    return negative ? -micros : micros;
}

// The unscaled value of a decimal text at `scale`: "-12.3" at scale 2 is
// -1230. Digits beyond the scale are rounded half away from zero.
Int128 unscaledDecimal(std::string_view text, uint8_t scale)
{
    const size_t exponentAt = text.find_first_of("eE");
    if (exponentAt != std::string_view::npos) {
        // Scientific notation ("1.5E3"): exact enough through long double for
        // the widths a DECIMAL of 38 digits allows only when small; refuse
        // what a double cannot carry.
        const double value = parseNumber<double>(text, "a decimal number");
        const long double scaled = std::roundl(static_cast<long double>(value) * std::pow(10.0L, static_cast<long double>(scale)));
        if (!std::isfinite(static_cast<double>(scaled)) || std::fabs(scaled) > 1e36L)
            refuse(text, "a decimal number DuckDB can hold");
        return Int128(static_cast<long long>(scaled));
    }
    bool negative = false;
    size_t at = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    // Ten to the power of the maximum decimal width, the first magnitude with a digit too many.
    // The column's own width plays no part here; writeTextCell passes it to the writer separately.
    Int128 limit = 1;
    for (int i = 0; i < DuckLogicalType::maximumDecimalWidth; ++i)
        limit *= 10;
    Int128 value = 0;
    // Counts digits after the point, with -1 meaning no point yet. That is also how a second point
    // is caught: it fails the test below and is refused as a non-digit.
    int fractionDigits = -1; // none before the point
    bool roundUp = false;
    bool anyDigit = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.' && fractionDigits < 0) {
            fractionDigits = 0;
            continue;
        }
        if (c < '0' || c > '9')
            refuse(text, "a decimal number");
        anyDigit = true;
        if (fractionDigits >= 0) {
            if (fractionDigits >= scale) {
                // Only the first digit beyond the scale decides the rounding. "12.345" at scale 2
                // collects 1234, sees the 5 and ends as 1235, while "12.3449" stays 1234. Later
                // digits are checked but have no effect.
                if (fractionDigits == scale)
                    roundUp = c >= '5';
                ++fractionDigits;
                continue;
            }
            ++fractionDigits;
        }
        value = value * 10 + (c - '0');
        if (value >= limit)
            refuse(text, "a decimal number DuckDB can hold");
    }
    if (!anyDigit)
        refuse(text, "a decimal number");
    // Supplies the fraction digits the text left out: at scale 2, "12.3" goes from 123 to 1230 and
    // "7" from 7 to 700.
    for (int digits = std::max(fractionDigits, 0); digits < scale; ++digits)
        value *= 10;
    // The value is still a magnitude at this point, so adding one rounds away from zero for
    // negative numbers too: "-0.5" at scale 0 gives -1.
    if (roundUp)
        value += 1;
    // Rounding can add a digit, as when a value made up of nines at full width is rounded up, so
    // the limit is tested again.
    if (value >= limit)
        refuse(text, "a decimal number DuckDB can hold");
    return negative ? -value : value;
}

std::string hexDecoded(std::string_view text)
{
    if (text.size() % 2 != 0)
        refuse(text, "hexadecimal bytes");
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        // Reads exactly two digits a byte, in either case: "4a" gives 74. For "4g" parsing stops
        // after one character, which the end check catches. Empty text gives an empty blob.
        const auto [end, error] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        if (error != std::errc() || end != text.data() + i + 2)
            refuse(text, "hexadecimal bytes");
        bytes.push_back(char(value));
    }
    return bytes;
}

} // namespace

DuckLogicalType TextColumnType::duckType() const
{
    switch (kind) {
    case TextCellKind::text: return cvorn::duckType(DUCKDB_TYPE_VARCHAR);
    case TextCellKind::boolean: return cvorn::duckType(DUCKDB_TYPE_BOOLEAN);
    case TextCellKind::integer:
        // Any width other than 8, 16 or 32 means BIGINT, matching the default branch of
        // writeIntegerCell. The two have to change together, or values would be written at a
        // different size from the vector's.
        return cvorn::duckType(bits == 8 ? DUCKDB_TYPE_TINYINT
                : bits == 16      ? DUCKDB_TYPE_SMALLINT
                : bits == 32      ? DUCKDB_TYPE_INTEGER
                                  : DUCKDB_TYPE_BIGINT);
    case TextCellKind::real: return cvorn::duckType(bits == 32 ? DUCKDB_TYPE_FLOAT : DUCKDB_TYPE_DOUBLE);
    case TextCellKind::decimal: return DuckLogicalType::decimal(width, scale);
    case TextCellKind::date:
    case TextCellKind::dayCount: return cvorn::duckType(DUCKDB_TYPE_DATE);
    case TextCellKind::time:
    case TextCellKind::timeSeconds: return cvorn::duckType(DUCKDB_TYPE_TIME);
    case TextCellKind::timestamp:
    case TextCellKind::epochSeconds: return cvorn::duckType(DUCKDB_TYPE_TIMESTAMP);
    case TextCellKind::epochSecondsTz:
    case TextCellKind::epochMicrosTz:
    case TextCellKind::epochSecondsOffset: return cvorn::duckType(DUCKDB_TYPE_TIMESTAMP_TZ);
    case TextCellKind::hexBytes:
    case TextCellKind::base64Bytes: return cvorn::duckType(DUCKDB_TYPE_BLOB);
    }
    return cvorn::duckType(DUCKDB_TYPE_VARCHAR);
}

namespace {

void writeBooleanCell(ColumnWriter& writer, idx_t row, std::string_view text)
{
    if (ascii::equalIgnoringCase(text, "true") || text == "1")
        writer.set(row, true);
    else if (ascii::equalIgnoringCase(text, "false") || text == "0")
        writer.set(row, false);
    else
        refuse(text, "true or false");
}

// A whole number, refused where it does not fit the column's width.
void writeIntegerCell(ColumnWriter& writer, idx_t row, int bits, std::string_view text)
{
    const auto value = parseNumber<int64_t>(text, "a whole number");
    // The text is parsed at 64 bits and checked before narrowing, so "300" in an 8-bit column is
    // refused instead of wrapping to 44.
    const auto fits = [&](int64_t low, int64_t high) {
        if (value < low || value > high)
            refuse(text, "a whole number of " + std::to_string(bits) + " bits");
    };
    switch (bits) {
    // The cast gives the writer a value of the column's storage width.
    case 8: fits(INT8_MIN, INT8_MAX); writer.set(row, int8_t(value)); return;
    case 16: fits(INT16_MIN, INT16_MAX); writer.set(row, int16_t(value)); return;
    case 32: fits(INT32_MIN, INT32_MAX); writer.set(row, int32_t(value)); return;
    default: writer.set(row, value); return;
    }
}

// A number, or NaN and the infinities by name.
void writeRealCell(ColumnWriter& writer, idx_t row, int bits, std::string_view text)
{
    double value = 0;
    if (ascii::equalIgnoringCase(text, "nan"))
        value = std::numeric_limits<double>::quiet_NaN();
    else if (ascii::equalIgnoringCase(text, "infinity") || ascii::equalIgnoringCase(text, "inf"))
        value = std::numeric_limits<double>::infinity();
    else if (ascii::equalIgnoringCase(text, "-infinity") || ascii::equalIgnoringCase(text, "-inf"))
        value = -std::numeric_limits<double>::infinity();
    else
        value = parseNumber<double>(text, "a number");
    if (bits == 32)
        writer.set(row, float(value));
    else
        writer.set(row, value);
}

// Dates, times of day and instants, in each of the forms a service writes them.
void writeTemporalCell(ColumnWriter& writer, idx_t row, TextCellKind kind, std::string_view text)
{
    // DATE kinds give the writer an int32 day number; the other kinds give an int64 of
    // microseconds, counted from midnight for TIME and from 1970 for timestamps.
    switch (kind) {
    case TextCellKind::date: {
        // Ten characters hold a date and no time of day, so the result falls on midnight and the
        // division below is exact before 1970 too: "1969-12-31" gives -1.
        const std::optional<int64_t> micros = text.size() == 10 ? parseIsoDateTime(text) : std::nullopt;
        if (!micros)
            refuse(text, "a date");
        writer.set(row, int32_t(*micros / microsPerDay));
        return;
    }
    case TextCellKind::dayCount:
        writer.set(row, parseNumber<int32_t>(text, "a day number"));
        return;
    case TextCellKind::time: {
        const std::optional<int64_t> micros = timeOfDayMicros(text);
        if (!micros)
            refuse(text, "a time of day");
        writer.set(row, *micros);
        return;
    }
    case TextCellKind::timestamp: {
        const std::optional<int64_t> micros = parseIsoDateTime(text);
        if (!micros)
            refuse(text, "a date and time");
        writer.set(row, *micros);
        return;
    }
    case TextCellKind::timeSeconds:
    case TextCellKind::epochSeconds:
    case TextCellKind::epochSecondsTz:
        // One conversion serves all three kinds, since only the starting point differs:
        // "49500.000000000" is 49500000000 microseconds, which as a TIME is 13:45.
        writer.set(row, secondsToMicros(text));
        return;
    case TextCellKind::epochMicrosTz:
        writer.set(row, parseNumber<int64_t>(text, "a number of microseconds"));
        return;
    case TextCellKind::epochSecondsOffset: {
        // The instant is UTC already; the offset only says where it was written.
        const size_t space = text.find(' ');
        // "60.5 1500" is written as 60500000; what follows the space is neither used nor checked.
        // Without a space, find returns npos and substr takes the whole text.
        writer.set(row, secondsToMicros(text.substr(0, space)));
        return;
    }
    default:
        return; // not a temporal kind: writeTextCell writes it
    }
}

} // namespace

void writeTextCell(ColumnWriter& writer, idx_t row, const TextColumnType& type, std::string_view text)
{
    switch (type.kind) {
    case TextCellKind::text:
        writer.setText(row, text);
        return;
    case TextCellKind::boolean:
        writeBooleanCell(writer, row, text);
        return;
    case TextCellKind::integer:
        writeIntegerCell(writer, row, type.bits, text);
        return;
    case TextCellKind::real:
        writeRealCell(writer, row, type.bits, text);
        return;
    case TextCellKind::decimal:
        // The writer gets the unscaled integer, so the scale used here has to be the one duckType
        // gave the vector.
        writer.setDecimal(row, type.width, unscaledDecimal(text, type.scale));
        return;
    case TextCellKind::date:
    case TextCellKind::dayCount:
    case TextCellKind::time:
    case TextCellKind::timeSeconds:
    case TextCellKind::timestamp:
    case TextCellKind::epochSeconds:
    case TextCellKind::epochSecondsTz:
    case TextCellKind::epochMicrosTz:
    case TextCellKind::epochSecondsOffset:
        writeTemporalCell(writer, row, type.kind, text);
        return;
    case TextCellKind::hexBytes:
        writer.setBytes(row, hexDecoded(text));
        return;
    case TextCellKind::base64Bytes: {
        const std::optional<std::string> bytes = base64::decode(text);
        if (!bytes)
            refuse(text, "Base64 bytes");
        writer.setBytes(row, *bytes);
        return;
    }
    }
}

} // namespace cvorn
