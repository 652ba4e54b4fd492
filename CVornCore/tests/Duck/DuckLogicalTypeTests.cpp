/*
 * Builds DuckDB logical types with the DuckLogicalType factories and reads them back by id, size,
 * child type and SQL text. It also checks that arguments DuckDB cannot take become an EngineError,
 * and that ownership of the raw handle moves without being duplicated. An empty owner and a type
 * whose id is INVALID are different things here: idOf throws for the first and answers for the
 * second.
 */
#include "CVornCore/Duck/DuckLogicalType.h"

#include "CVornCore/Duck/DuckDB.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace cvorn;

namespace {

// Returns the error's text so that a test can compare the whole message. The parameter is a plain
// function pointer, so only lambdas without captures fit; a call that does not throw yields "no
// error", which then fails the comparison readably.
std::string errorText(void (*call)())
{
    try {
        call();
    } catch (const EngineError& error) {
        return error.what();
    }
    return "no error";
}

// DuckDB's own id of the type; reading an empty owner throws as its readers do.
duckdb_type idOf(const DuckLogicalType& type)
{
    if (!type.isValid())
        throw EngineError("the logical type is empty");
    return duckdb_get_type_id(type.handle());
}

} // namespace

TEST(DuckLogicalType, FactoriesBuildTheRequestedDuckDBTypes)
{
    EXPECT_EQ(idOf(DuckLogicalType::primitive(CCastableTypeId::STRING)), DUCKDB_TYPE_VARCHAR);
    EXPECT_EQ(idOf(DuckLogicalType::primitive(CCastableTypeId::TIMESTAMP_TZ)), DUCKDB_TYPE_TIMESTAMP_TZ);
    // A decimal needs a width and a scale, which primitive() cannot be given, so the result is an
    // INVALID type and not an exception.
    EXPECT_EQ(idOf(DuckLogicalType::primitive(CCastableTypeId::DECIMAL)), DUCKDB_TYPE_INVALID);
    EXPECT_EQ(idOf(DuckLogicalType::invalid()), DUCKDB_TYPE_INVALID);
    EXPECT_EQ(DuckLogicalType::primitive(CCastableTypeId::TIME_TZ).text(), "TIME WITH TIME ZONE");
    // text() answers for a default-constructed owner too, where idOf would throw if it is empty.
    EXPECT_EQ(DuckLogicalType().text(), "INVALID");

    const DuckLogicalType decimal = DuckLogicalType::decimal(10, 2);
    EXPECT_EQ(idOf(decimal), DUCKDB_TYPE_DECIMAL);
    EXPECT_EQ(decimal.decimalWidth(), 10);
    EXPECT_EQ(decimal.decimalScale(), 2);

    const DuckLogicalType list = DuckLogicalType::list(decimal);
    EXPECT_EQ(idOf(list), DUCKDB_TYPE_LIST);
    EXPECT_EQ(list.childType().decimalWidth(), 10);

    const DuckLogicalType array = DuckLogicalType::array(list, 3);
    EXPECT_EQ(idOf(array), DUCKDB_TYPE_ARRAY);
    EXPECT_EQ(array.arraySize(), 3u);
    EXPECT_EQ(idOf(array.childType().childType()), DUCKDB_TYPE_DECIMAL);
    // The text reads from the inside out: DECIMAL(10,2), then [] for the list, then [3] for the
    // array of three lists.
    EXPECT_EQ(array.text(), "DECIMAL(10,2)[][3]");
}

TEST(DuckLogicalType, RefusesWhatDuckDBWouldAbortOnOrReturnAsNull)
{
    // A width above 38 raises an internal exception through the C API.
    EXPECT_EQ(errorText([] { (void)DuckLogicalType::decimal(39, 0); }),
        "DuckDB has no decimal type of width 39 and scale 0; the width must lie between 1 and 38 and the scale must "
        "not exceed it");
    // These three walk the limits: width 0 is too small, scale 6 exceeds width 5, and 38 with 38
    // sits on both upper limits and must pass.
    EXPECT_THROW((void)DuckLogicalType::decimal(0, 0), EngineError);
    EXPECT_THROW((void)DuckLogicalType::decimal(5, 6), EngineError);
    EXPECT_NO_THROW((void)DuckLogicalType::decimal(38, 38));

    EXPECT_EQ(errorText([] { (void)DuckLogicalType::array(DuckLogicalType::invalid(), 100000); }),
        "DuckDB cannot make an array type of 100000 elements");
    EXPECT_THROW((void)DuckLogicalType::array(DuckLogicalType::invalid(), UINT64_MAX), EngineError);
    EXPECT_THROW((void)DuckLogicalType::list(DuckLogicalType()), EngineError);
    EXPECT_THROW((void)DuckLogicalType::primitive(CCastableTypeId::INTEGER).childType(), EngineError);
}

TEST(DuckLogicalType, MovedFromAndReleasedOwnersAreEmpty)
{
    DuckLogicalType first = DuckLogicalType::primitive(CCastableTypeId::DOUBLE);
    DuckLogicalType second = std::move(first);
    EXPECT_FALSE(first.isValid()); // NOLINT(bugprone-use-after-move)
    EXPECT_THROW((void)idOf(first), EngineError);
    EXPECT_EQ(idOf(second), DUCKDB_TYPE_DOUBLE);

    DuckLogicalType third = DuckLogicalType::primitive(CCastableTypeId::DATE);
    // Assigns over an owner that already holds DATE; afterwards it must hold the DOUBLE type.
    third = std::move(second);
    EXPECT_EQ(idOf(third), DUCKDB_TYPE_DOUBLE);

    // After release() the raw handle has no owner until adopted takes it over below.
    duckdb_logical_type raw = third.release();
    EXPECT_FALSE(third.isValid());
    ASSERT_NE(raw, nullptr);
    DuckLogicalType adopted(raw);
    EXPECT_EQ(idOf(adopted), DUCKDB_TYPE_DOUBLE);
    adopted.reset();
    EXPECT_FALSE(adopted.isValid());
    // A second reset finds nothing to destroy and must do no harm.
    adopted.reset();
}
