#include "GroupedColumns.h"

#include <cmath>

namespace cvorn {

namespace {

// DuckDB's conversion of a 128-bit sum to long double: the value rounded
// once (its lower and upper halves, each exact, added).
long double longDoubleOf(Int128 value)
{
    const auto lower = static_cast<uint64_t>(value);
    const auto upper = static_cast<int64_t>(value >> 64);
    return static_cast<long double>(lower) + std::ldexp(static_cast<long double>(upper), 64);
}

// 10^scale as DuckDB keeps it for an average of decimals (a double).
double powerOfTen(uint8_t scale)
{
    Int128 power = 1;
    for (uint8_t i = 0; i < scale; ++i)
        power *= 10;
    return static_cast<double>(power);
}

} // namespace

DuckLogicalType sumTypeOf(duckdb_logical_type column)
{
    switch (duckdb_get_type_id(column)) {
    case DUCKDB_TYPE_TINYINT:
    case DUCKDB_TYPE_SMALLINT:
    case DUCKDB_TYPE_INTEGER:
    case DUCKDB_TYPE_BIGINT:
    case DUCKDB_TYPE_HUGEINT:
    case DUCKDB_TYPE_UTINYINT:
    case DUCKDB_TYPE_USMALLINT:
    case DUCKDB_TYPE_UINTEGER:
    case DUCKDB_TYPE_UBIGINT: return DuckLogicalType(duckdb_create_logical_type(DUCKDB_TYPE_HUGEINT));
    case DUCKDB_TYPE_FLOAT:
    case DUCKDB_TYPE_DOUBLE: return DuckLogicalType(duckdb_create_logical_type(DUCKDB_TYPE_DOUBLE));
    case DUCKDB_TYPE_DECIMAL: return DuckLogicalType::decimal(DuckLogicalType::maximumDecimalWidth, duckdb_decimal_scale(column));
    default: return DuckLogicalType();
    }
}

std::optional<AverageArithmetic> averageArithmeticOf(duckdb_logical_type column)
{
    using Kind = AverageArithmetic::Kind;
    switch (duckdb_get_type_id(column)) {
    // DuckDB's avg() of SMALLINT sums in 64 bits and divides in double; a
    // TINYINT and the unsigned integers it widens to a type it averages in
    // 128 bits and long double.
    case DUCKDB_TYPE_SMALLINT: return AverageArithmetic{Kind::doubleDivision, 1};
    case DUCKDB_TYPE_TINYINT:
    case DUCKDB_TYPE_INTEGER:
    case DUCKDB_TYPE_BIGINT:
    case DUCKDB_TYPE_HUGEINT:
    case DUCKDB_TYPE_UTINYINT:
    case DUCKDB_TYPE_USMALLINT:
    case DUCKDB_TYPE_UINTEGER:
    case DUCKDB_TYPE_UBIGINT: return AverageArithmetic{Kind::longDoubleDivision, 1};
    case DUCKDB_TYPE_FLOAT:
    case DUCKDB_TYPE_DOUBLE: return AverageArithmetic{Kind::floating, 1};
    // A decimal by the width it is stored in: 16 bits as SMALLINT, wider as
    // the other integers, the count multiplied by 10^scale.
    case DUCKDB_TYPE_DECIMAL:
        return AverageArithmetic{duckdb_decimal_width(column) <= 4 ? Kind::doubleDivision : Kind::longDoubleDivision,
            powerOfTen(duckdb_decimal_scale(column))};
    default: return std::nullopt;
    }
}

double averageOf(Int128 sum, uint64_t count, const AverageArithmetic& arithmetic)
{
    switch (arithmetic.kind) {
    case AverageArithmetic::Kind::doubleDivision: {
        double divisor = static_cast<double>(count);
        divisor *= arithmetic.scale;
        return static_cast<double>(static_cast<int64_t>(sum)) / divisor;
    }
    case AverageArithmetic::Kind::longDoubleDivision: {
        long double divisor = static_cast<long double>(count);
        divisor *= static_cast<long double>(arithmetic.scale);
        return static_cast<double>(longDoubleOf(sum) / divisor);
    }
    case AverageArithmetic::Kind::floating: break;
    }
    return static_cast<double>(sum) / static_cast<double>(count);
}

double averageOf(double sum, uint64_t count) { return sum / static_cast<double>(count); }

} // namespace cvorn
