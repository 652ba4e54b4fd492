#pragma once
// PostgreSQL's column types as this engine reads them: which DuckDB type a
// column becomes, and how one value of it in binary COPY format is decoded.
//
//   boolean, smallint, integer, bigint, oid   BOOLEAN, SMALLINT, INTEGER, BIGINT, UINTEGER
//   real, double precision                    FLOAT, DOUBLE
//   numeric(p, s), p <= 38                    DECIMAL(p, s) (NaN is NULL)
//   numeric (unconstrained or wider)          DOUBLE
//   text, varchar, char(n), name, "char",     VARCHAR
//     json, jsonb, uuid
//   bytea                                     BLOB
//   date, time, timetz, interval              DATE, TIME, TIME WITH TIME ZONE, INTERVAL
//   timestamp, timestamptz                    TIMESTAMP, TIMESTAMP WITH TIME ZONE
//   an array of any of these                  LIST of the element's type; several
//                                             dimensions are read in row-major order
//   anything else (enums, ranges, geometric,  VARCHAR: the query casts it to text
//     network, bit strings, composites, …)
//
// Infinite dates and timestamps become DuckDB's infinities. Pure; safe on
// any thread.

#include "PgWire.h"

#include "Connectors/ColumnWriter.h"

#include "CVornCore/Duck/DuckLogicalType.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace cvorn {

enum class PgValueKind {
    boolean,
    int2,
    int4,
    int8,
    oid,
    float4,
    float8,
    numericDecimal,
    numericDouble,
    // A whole numeric read as HUGEINT (a computed sum of integers).
    numericHugeint,
    text,
    jsonb,
    uuid,
    bytea,
    date,
    time,
    timetz,
    timestamp,
    timestamptz,
    interval,
};

struct PgValueType {
    PgValueKind kind = PgValueKind::text;
    // numericDecimal only.
    uint8_t width = 0;
    uint8_t scale = 0;
};

struct PgColumnPlan {
    std::string name;
    // The column's type as PQftype reports it.
    uint32_t typeOid = 0;
    // The value's type, or the elements' for an array.
    PgValueType value;
    bool isArray = false;
    // The scan asks for the column cast to text (a type read as text).
    bool readAsText = false;
};

// What the data of a column of type `typeOid` with modifier `typmod` (both
// as PQftype and PQfmod report them) becomes.
[[nodiscard]] PgColumnPlan planPgColumn(std::string name, uint32_t typeOid, int32_t typmod);

// A numeric result column of whole numbers, delivered as HUGEINT.
[[nodiscard]] PgColumnPlan pgWholeNumericColumn(std::string name);
// A numeric result column of at most 38 digits, `scale` of them after the
// point, delivered as DECIMAL(38, scale) (a sum of a numeric(p, scale)).
[[nodiscard]] PgColumnPlan pgDecimalSumColumn(std::string name, uint8_t scale);

// The DuckDB type the column is delivered in.
[[nodiscard]] DuckLogicalType duckTypeOf(const PgColumnPlan& plan);

// Decodes one non-NULL binary field of the column into row `row` of
// `column`. Throws PgDecodeError.
void decodePgField(const PgColumnPlan& plan, std::string_view bytes, ColumnWriter& column, idx_t row);

} // namespace cvorn
