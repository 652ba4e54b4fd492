#pragma once
// One column of a small result copied out of the engine: identifier, name,
// engine column type and its cells, and the readers that take one cell as a
// typed value.
//
// A plain value; copies are independent and may be read on any thread.

#include "CVornCore/Records/CAnyDBValue.h"
#include "CVornCore/Records/CCastableType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cvorn {

struct CMaterializedColumn {
    int64_t id = 0;
    std::string name;
    CCastableType type;
    // One value per row, in order; NULL cells are NULL values. A decimal
    // cell is a DECIMAL holding DuckDB's text; a cell of a type without an
    // engine value of its own (TIME, lists, arrays, …) is a STRING holding
    // DuckDB's text.
    std::vector<CAnyDBValue> cells;
};

// The readers of one cell, each for the engine type of its name. Reading a
// cell of another storage throws std::logic_error (a programmer error:
// choose the reader by the column's type).
[[nodiscard]] bool getBool(const CAnyDBValue& value);
[[nodiscard]] int8_t getTinyInt(const CAnyDBValue& value);
[[nodiscard]] int16_t getSmallInt(const CAnyDBValue& value);
[[nodiscard]] int32_t getInt(const CAnyDBValue& value);
[[nodiscard]] int64_t getBigInt(const CAnyDBValue& value);
[[nodiscard]] uint8_t getUTinyInt(const CAnyDBValue& value);
[[nodiscard]] uint16_t getUSmallInt(const CAnyDBValue& value);
[[nodiscard]] uint32_t getUInt(const CAnyDBValue& value);
[[nodiscard]] uint64_t getUBigInt(const CAnyDBValue& value);
[[nodiscard]] float getFloat(const CAnyDBValue& value);
[[nodiscard]] double getDouble(const CAnyDBValue& value);
[[nodiscard]] std::string getString(const CAnyDBValue& value);
// Days since 1970-01-01 of a DATE.
[[nodiscard]] int32_t getDate(const CAnyDBValue& value);
// Whole seconds since 1970-01-01 00:00:00 UTC of any timestamp, rounded
// down (the sub-second part is dropped toward the past).
[[nodiscard]] int64_t getTimestampSeconds(const CAnyDBValue& value);
// The engine's text of any value: the text of a STRING or DECIMAL as it
// stands; integers in decimal; "true"/"false"; floats in their shortest
// round-trip form; dates as "YYYY-MM-DD"; timestamps as
// "YYYY-MM-DD HH:MM:SS[.fraction]"; lists as "[a, b]"; NULL as "NULL".
[[nodiscard]] std::string getCoercedString(const CAnyDBValue& value);

} // namespace cvorn
