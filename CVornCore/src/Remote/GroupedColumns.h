#pragma once
// The DuckDB types of a grouping's sums (Sql/RemotePlan.h), as DuckDB's
// own group-by gives them over the same table column, and DuckDB's
// average of a column worked out from the sum and the count a server
// answers, to the last bit.
//
// A server's own average would not be DuckDB's: ClickHouse's of Int64 wraps
// at 64 bits, and PostgreSQL's rounds the exact quotient once where DuckDB
// divides in long double (or double) and rounds again. So a service asks
// for the exact sum (of whole numbers and decimals; of floats the sum the
// server adds up) and the count, and the scan divides as DuckDB does.
//
// Pure; safe on any thread.

#include "CVornCore/Duck/DuckLogicalType.h"
#include "Support/Int128.h"

#include <duckdb.h>

#include <cstdint>
#include <optional>

namespace cvorn {

// The type DuckDB gives the sum of a column of type `column`: of an
// integer (TINYINT to HUGEINT, signed or not) HUGEINT, of FLOAT or DOUBLE
// DOUBLE, of DECIMAL(p, s) DECIMAL(38, s); an empty (invalid) type for any
// other type, whose sum no service computes. An average is DOUBLE
// (averageArithmeticOf says of which types).
[[nodiscard]] DuckLogicalType sumTypeOf(duckdb_logical_type column);

// How DuckDB's avg() divides the sum of a column of one type by its count.
struct AverageArithmetic {
    enum class Kind {
        // SMALLINT and DECIMAL of up to 4 digits: a 64-bit sum over a
        // double count, in double.
        doubleDivision,
        // The other integers and decimals: a 128-bit sum over the count, in
        // long double, rounded to double.
        longDoubleDivision,
        // FLOAT and DOUBLE: the double sum over the count.
        floating,
    };
    Kind kind = Kind::floating;
    // A decimal's 10^scale, as DuckDB holds it (a double); 1 for the rest.
    double scale = 1;
};

// DuckDB's arithmetic for the average of a column of type `column`; none
// for a type DuckDB averages otherwise (dates, intervals) or not at all.
[[nodiscard]] std::optional<AverageArithmetic> averageArithmeticOf(duckdb_logical_type column);

// DuckDB's average of `count` (> 0) values whose exact sum is `sum` (for a
// decimal, unscaled), or (`floating`) whose sum added up is `sum`.
[[nodiscard]] double averageOf(Int128 sum, uint64_t count, const AverageArithmetic& arithmetic);
[[nodiscard]] double averageOf(double sum, uint64_t count);

} // namespace cvorn
