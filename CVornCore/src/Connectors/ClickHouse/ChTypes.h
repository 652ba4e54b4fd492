#pragma once
// ClickHouse's column types as this engine reads and writes them.
//
// Read straight from Native blocks:
//   Int8 … Int64, UInt8 … UInt64, Bool       TINYINT … BIGINT, UTINYINT … UBIGINT, BOOLEAN
//   Float32, Float64                         FLOAT, DOUBLE
//   Decimal(P, S), P <= 38                   DECIMAL(P, S)
//   String, FixedString(N)                   VARCHAR (ill-formed UTF-8 repaired, a fixed
//                                            string's trailing NUL padding dropped)
//   Date, Date32                             DATE
//   DateTime, DateTime64(P) (any zone)       TIMESTAMP WITH TIME ZONE (DateTime64 to the
//                                            microsecond)
//   Nullable(T), Array(T)                    T with NULLs, LIST of T
//   LowCardinality(T)                        T (the query casts it to T)
// Everything else (UUID, Enum, Int128, Decimal256, Tuple, Map, IPv4, …) is
// converted to text by the query (toString) and read as VARCHAR.
//
// Pure; safe on any thread.

#include "CVornCore/Duck/DuckLogicalType.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace cvorn {

struct ChType {
    enum class Kind {
        int8,
        int16,
        int32,
        int64,
        uint8,
        uint16,
        uint32,
        uint64,
        boolean,
        float32,
        float64,
        decimal,
        string,
        fixedString,
        date,
        date32,
        dateTime,
        dateTime64,
        nullable,
        array,
        lowCardinality,
        // A type read as its text.
        other,
    };
    Kind kind = Kind::other;
    // fixedString: its length; decimal: precision; dateTime64: precision.
    uint32_t size = 0;
    // decimal: scale.
    uint32_t scale = 0;
    // nullable, array, lowCardinality: the inner type.
    std::shared_ptr<const ChType> inner;
    // The type as the server spells it.
    std::string text;
};

// Never fails: a type it does not know (or cannot parse) is `other`.
[[nodiscard]] ChType parseChType(std::string_view text);

// Whether values of `type` can be decoded from Native data as they are.
[[nodiscard]] bool isDecodable(const ChType& type);

// The SELECT expression for column `quotedName` of `type` that yields a
// decodable type.
[[nodiscard]] std::string chSelectExpression(const ChType& type, const std::string& quotedName);

// The DuckDB type of a column of `type` once selected by chSelectExpression.
[[nodiscard]] DuckLogicalType duckTypeOf(const ChType& type);

// ClickHouse's quoting: an identifier in back quotes, a string in single
// quotes, with backslash escapes. A NUL byte is refused (EngineFailure).
[[nodiscard]] std::string chQuoteIdentifier(std::string_view name);
[[nodiscard]] std::string chQuoteString(std::string_view text);

} // namespace cvorn
