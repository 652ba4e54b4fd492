#include "CVornCore/Duck/DuckLogicalType.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace cvorn;

namespace {

std::string errorText(void (*call)())
{
    try {
        call();
    } catch (const EngineError& error) {
        return error.what();
    }
    return "no error";
}

} // namespace

TEST(DuckLogicalType, FactoriesBuildTheRequestedDuckDBTypes)
{
    EXPECT_EQ(DuckLogicalType::primitive(DUCKDB_TYPE_VARCHAR).typeId(), DUCKDB_TYPE_VARCHAR);
    EXPECT_EQ(DuckLogicalType::primitive(DUCKDB_TYPE_TIMESTAMP_TZ).typeId(), DUCKDB_TYPE_TIMESTAMP_TZ);
    EXPECT_EQ(DuckLogicalType::invalid().typeId(), DUCKDB_TYPE_INVALID);

    const DuckLogicalType decimal = DuckLogicalType::decimal(10, 2);
    EXPECT_EQ(decimal.typeId(), DUCKDB_TYPE_DECIMAL);
    EXPECT_EQ(decimal.decimalWidth(), 10);
    EXPECT_EQ(decimal.decimalScale(), 2);

    const DuckLogicalType list = DuckLogicalType::list(decimal);
    EXPECT_EQ(list.typeId(), DUCKDB_TYPE_LIST);
    EXPECT_EQ(list.childType().decimalWidth(), 10);

    const DuckLogicalType array = DuckLogicalType::array(list, 3);
    EXPECT_EQ(array.typeId(), DUCKDB_TYPE_ARRAY);
    EXPECT_EQ(array.arraySize(), 3u);
    EXPECT_EQ(array.childType().childType().typeId(), DUCKDB_TYPE_DECIMAL);
}

TEST(DuckLogicalType, RefusesWhatDuckDBWouldAbortOnOrReturnAsNull)
{
    // A width above 38 raises an internal exception through the C API.
    EXPECT_EQ(errorText([] { (void)DuckLogicalType::decimal(39, 0); }),
        "DuckDB has no decimal type of width 39 and scale 0; the width must lie between 1 and 38 and the scale must "
        "not exceed it");
    EXPECT_THROW((void)DuckLogicalType::decimal(0, 0), EngineError);
    EXPECT_THROW((void)DuckLogicalType::decimal(5, 6), EngineError);
    EXPECT_NO_THROW((void)DuckLogicalType::decimal(38, 38));

    EXPECT_EQ(errorText([] { (void)DuckLogicalType::array(DuckLogicalType::invalid(), 100000); }),
        "DuckDB cannot make an array type of 100000 elements");
    EXPECT_THROW((void)DuckLogicalType::array(DuckLogicalType::invalid(), UINT64_MAX), EngineError);
    EXPECT_THROW((void)DuckLogicalType::list(DuckLogicalType()), EngineError);
    EXPECT_THROW((void)DuckLogicalType::primitive(DUCKDB_TYPE_INTEGER).childType(), EngineError);
}

TEST(DuckLogicalType, MovedFromAndReleasedOwnersAreEmpty)
{
    DuckLogicalType first = DuckLogicalType::primitive(DUCKDB_TYPE_DOUBLE);
    DuckLogicalType second = std::move(first);
    EXPECT_FALSE(first.isValid()); // NOLINT(bugprone-use-after-move)
    EXPECT_THROW((void)first.typeId(), EngineError);
    EXPECT_EQ(second.typeId(), DUCKDB_TYPE_DOUBLE);

    DuckLogicalType third = DuckLogicalType::primitive(DUCKDB_TYPE_DATE);
    third = std::move(second);
    EXPECT_EQ(third.typeId(), DUCKDB_TYPE_DOUBLE);

    duckdb_logical_type raw = third.release();
    EXPECT_FALSE(third.isValid());
    ASSERT_NE(raw, nullptr);
    DuckLogicalType adopted(raw);
    EXPECT_EQ(adopted.typeId(), DUCKDB_TYPE_DOUBLE);
    adopted.reset();
    EXPECT_FALSE(adopted.isValid());
    adopted.reset();
}
