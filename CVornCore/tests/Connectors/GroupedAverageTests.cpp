// DuckDB's average worked out from a server's exact sum and count must be
// DuckDB's own avg() to the last bit, for every type a server averages:
// the types DuckDB divides in double and those it divides in long double
// (a sum past 2^64 included), decimals with their scales, floats.

#include "Remote/GroupedColumns.h"

#include "CVornCore/Duck/DuckDB.h"
#include "CVornCore/Duck/DuckTypeText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace cvorn;

namespace {

Int128 parseWhole(std::string text)
{
    // A decimal's sum, unscaled: its digits without the point.
    std::erase(text, '.');
    const bool negative = !text.empty() && text.front() == '-';
    Int128 value = 0;
    for (size_t i = negative ? 1 : 0; i < text.size(); ++i)
        value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

struct AverageCase {
    const char* name;
    // The values, as x, over range(n) r(i).
    const char* values;
    int rows;
    // Averaged in this many groups (i % groups).
    int groups = 1;
};

void PrintTo(const AverageCase& sample, std::ostream* out) { *out << sample.name; }

class DuckAverage : public ::testing::TestWithParam<AverageCase> {};

TEST_P(DuckAverage, FromTheExactSumAndCountIsDuckDBsAvg)
{
    const AverageCase& sample = GetParam();
    const DuckDatabase database;
    const DuckConnection connection(database);
    const std::string data = "(SELECT " + std::string(sample.values) + " AS x, i % " + std::to_string(sample.groups)
        + " AS g FROM range(" + std::to_string(sample.rows) + ") r(i))";
    const DuckResult result = connection.query(
        "SELECT avg(x)::VARCHAR, sum(x)::VARCHAR, count(x), (SELECT x FROM " + data + " LIMIT 1) FROM " + data
        + " GROUP BY g");
    const DuckLogicalType type = result.columnLogicalType(3);
    const std::optional<AverageArithmetic> arithmetic = averageArithmeticOf(type.handle());
    ASSERT_TRUE(arithmetic) << duckTypeText(type.handle());
    ASSERT_EQ(result.rowCount(), uint64_t(sample.groups));
    for (uint64_t group = 0; group < result.rowCount(); ++group) {
        const auto count = static_cast<uint64_t>(result.int64(2, group));
        const std::string sum = result.text(1, group).value();
        const double duckdb = std::strtod(result.text(0, group).value().c_str(), nullptr);
        const double ours = arithmetic->kind == AverageArithmetic::Kind::floating
            ? averageOf(std::strtod(sum.c_str(), nullptr), count)
            : averageOf(parseWhole(sum), count, *arithmetic);
        ASSERT_EQ(ours, duckdb) << duckTypeText(type.handle()) << ": sum " << sum << " of " << count;
    }
}

INSTANTIATE_TEST_SUITE_P(Types, DuckAverage,
    ::testing::Values(
        // One in 2,731 rounds otherwise in double than in long double.
        AverageCase{"SmallintRoundedOnce", "(i = 0)::INT::SMALLINT", 2731},
        AverageCase{"IntegerRoundedTwice", "(i = 0)::INT", 2731},
        AverageCase{"TinyintAsDuckDBWidensIt", "(i = 0)::INT::TINYINT", 2731},
        AverageCase{"UtinyintAsDuckDBWidensIt", "(i = 0)::INT::UTINYINT", 2731},
        AverageCase{"Smallints", "((hash(i) % 65536)::INT - 32768)::SMALLINT", 50000},
        AverageCase{"Integers", "((hash(i) % 4294967296)::BIGINT - 2147483648)::INTEGER", 50000},
        AverageCase{"UnsignedIntegers", "(hash(i) % 4294967296)::UINTEGER", 3001},
        // Sums beyond 2^64, negative and positive.
        AverageCase{"BigintsPast64Bits", "(hash(i) >> 1)::BIGINT", 40000},
        AverageCase{"NegativeBigintsPast64Bits", "-(hash(i) >> 1)::BIGINT", 777},
        AverageCase{"MixedBigints", "((hash(i) >> 1)::BIGINT) * (CASE WHEN i % 3 = 0 THEN -1 ELSE 1 END)", 9999},
        AverageCase{"UnsignedBigints", "hash(i)", 4097},
        // A few of these round otherwise when a sum's upper 64 bits are
        // weighed by anything but 2^64 (as DuckDB's own code once did).
        AverageCase{"ManySumsJustPast64Bits", "(hash(i) >> 1)::BIGINT", 100000, 20000},
        AverageCase{"SmallDecimals", "(((hash(i) % 19999)::INT - 9999) / 100)::DECIMAL(4,2)", 2731},
        AverageCase{"Decimals", "(((hash(i) % 1999999999)::BIGINT - 999999999) / 1000)::DECIMAL(9,3)", 2731},
        AverageCase{"WideDecimals", "((hash(i) >> 2)::DECIMAL(38,0) / 10000)::DECIMAL(20,4)", 5000},
        AverageCase{"WidestDecimals", "((hash(i) >> 1)::DECIMAL(38,0) * 1000000000 / 10000000000)::DECIMAL(38,10)", 5000},
        AverageCase{"Doubles", "(hash(i) % 1000000)::DOUBLE / 7", 3001},
        AverageCase{"Floats", "((hash(i) % 1000000)::DOUBLE / 7)::FLOAT", 3001}),
    [](const auto& each) { return std::string(each.param.name); });

TEST(DuckSum, TypesAreDuckDBsOwn)
{
    const DuckDatabase database;
    const DuckConnection connection(database);
    for (const char* type : {"TINYINT", "SMALLINT", "INTEGER", "BIGINT", "HUGEINT", "UTINYINT", "USMALLINT", "UINTEGER",
             "UBIGINT", "FLOAT", "DOUBLE", "DECIMAL(4,1)", "DECIMAL(18,3)", "DECIMAL(38,10)"}) {
        SCOPED_TRACE(type);
        const DuckResult result = connection.query(std::string("SELECT sum(x), x FROM (SELECT 1::") + type + " AS x) GROUP BY x");
        const DuckLogicalType column = result.columnLogicalType(1);
        const DuckLogicalType sum = sumTypeOf(column.handle());
        ASSERT_TRUE(sum.isValid());
        EXPECT_EQ(duckTypeText(sum.handle()), duckTypeText(result.columnLogicalType(0).handle()));
    }
    const DuckResult text = connection.query("SELECT 'a'::VARCHAR, DATE '2024-01-01'");
    EXPECT_FALSE(sumTypeOf(text.columnLogicalType(0).handle()).isValid());
    EXPECT_FALSE(averageArithmeticOf(text.columnLogicalType(1).handle()));
}

} // namespace
