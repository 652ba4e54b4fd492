#pragma once
// Cells that arrive as text — the JSON answers of Athena, BigQuery and
// Snowflake carry every value as a string — written into DuckDB vectors of
// the column's own type. Each service names how it writes a kind of value
// (a date as "2024-01-31" or as a day count, a timestamp as ISO text, as
// microseconds or as fractional seconds); the parsing is shared.
//
// Pure; one thread at a time per writer (ColumnWriter).

#include "ColumnWriter.h"

#include "CVornCore/Duck/DuckLogicalType.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cvorn {

enum class TextCellKind {
    text,            // VARCHAR (ill-formed UTF-8 repaired)
    boolean,         // "true" / "false" (any case), "1" / "0"
    integer,         // TINYINT … BIGINT by `bits`
    real,            // FLOAT (32 bits) or DOUBLE
    decimal,         // DECIMAL(width, scale) from "-12.340" or "1.2E3"
    date,            // DATE from "2024-01-31"
    dayCount,        // DATE from days since 1970-01-01
    time,            // TIME from "13:45:00[.ffffff]"
    timeSeconds,     // TIME from seconds since midnight ("49500.000000000")
    timestamp,       // TIMESTAMP from "2024-01-31 13:45:00[.f]" or with "T"
    epochSeconds,    // TIMESTAMP from fractional seconds since 1970
    epochSecondsTz,  // TIMESTAMP WITH TIME ZONE from fractional seconds since 1970 (UTC)
    epochMicrosTz,   // TIMESTAMP WITH TIME ZONE from whole microseconds since 1970 (UTC)
    epochSecondsOffset, // TIMESTAMP WITH TIME ZONE from "<seconds> <offset + 1440 in minutes>"
    hexBytes,        // BLOB from hexadecimal digits
    base64Bytes,     // BLOB from standard Base64
};

struct TextColumnType {
    TextCellKind kind = TextCellKind::text;
    uint8_t bits = 64;   // integer: 8, 16, 32, 64; real: 32, 64
    uint8_t width = 18;  // decimal
    uint8_t scale = 0;   // decimal

    // The DuckDB type the cells are written in.
    [[nodiscard]] DuckLogicalType duckType() const;
};

// A cell text that is not a value of its column's kind.
class TextCellError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes `text` into row `row` as a value of `type`. Throws TextCellError.
void writeTextCell(ColumnWriter& writer, idx_t row, const TextColumnType& type, std::string_view text);

} // namespace cvorn
