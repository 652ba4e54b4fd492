/*
 * Pins how CAnyDBValue pairs a stored value with an engine type, and that CFilterRule compares by
 * its values. The type tag decides which getter may read a value and takes part in equality, so
 * two values with the same number but different tags stay different. Null is a value of its own,
 * with the type INVALID, and is also what the default constructor gives.
 */
#include "CVornCore/Records/CAnyDBValue.h"
#include "CVornCore/Records/CFilterRule.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace cvorn;

TEST(CAnyDBValue, ConstructorsSetTheEngineType)
{
    struct Case {
        CAnyDBValue value;
        CCastableTypeId type;
    };
    // The casts pick the overload, since a bare 1 would always be an int. The "text" row matters
    // because a string literal converts to bool more readily than to std::string, so without a
    // matching constructor it would end up as BOOL. Empty LIST and ARRAY values keep their type
    // and aren't null.
    const Case cases[] = {
        {CAnyDBValue(int8_t(1)), CCastableTypeId::TINYINT},
        {CAnyDBValue(int16_t(1)), CCastableTypeId::SMALLINT},
        {CAnyDBValue(int32_t(1)), CCastableTypeId::INTEGER},
        {CAnyDBValue(int64_t(1)), CCastableTypeId::BIGINT},
        {CAnyDBValue(uint8_t(1)), CCastableTypeId::UTINYINT},
        {CAnyDBValue(uint16_t(1)), CCastableTypeId::USMALLINT},
        {CAnyDBValue(uint32_t(1)), CCastableTypeId::UINTEGER},
        {CAnyDBValue(uint64_t(1)), CCastableTypeId::UBIGINT},
        {CAnyDBValue(1.0F), CCastableTypeId::FLOAT},
        {CAnyDBValue(1.0), CCastableTypeId::DOUBLE},
        {CAnyDBValue(true), CCastableTypeId::BOOL},
        {CAnyDBValue("text"), CCastableTypeId::STRING},
        {CAnyDBValue(std::string("text")), CCastableTypeId::STRING},
        {CAnyDBValue::DATE(-1), CCastableTypeId::DATE},
        {CAnyDBValue::TIMESTAMP(1), CCastableTypeId::TIMESTAMP},
        {CAnyDBValue::TIMESTAMP_MS(1), CCastableTypeId::TIMESTAMP_MS},
        {CAnyDBValue::TIMESTAMP_NS(1), CCastableTypeId::TIMESTAMP_NS},
        {CAnyDBValue::TIMESTAMP_S(1), CCastableTypeId::TIMESTAMP_S},
        {CAnyDBValue::TIMESTAMP_TZ(1), CCastableTypeId::TIMESTAMP_TZ},
        {CAnyDBValue::TIME(1), CCastableTypeId::TIME},
        {CAnyDBValue::TIME_TZ(1), CCastableTypeId::TIME_TZ},
        {CAnyDBValue::DECIMAL("1.5"), CCastableTypeId::DECIMAL},
        {CAnyDBValue::LIST({}), CCastableTypeId::LIST},
        {CAnyDBValue::ARRAY({}), CCastableTypeId::ARRAY},
        {CAnyDBValue_fromNull(), CCastableTypeId::INVALID},
    };
    for (const Case& c : cases) {
        // Names the failing row by its expected type id, as all rows share the same two checks.
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(c.value.getType(), c.type);
        EXPECT_EQ(c.value.isNull(), c.type == CCastableTypeId::INVALID);
    }
}

TEST(CAnyDBValue, GettersReadTheStoredValue)
{
    EXPECT_EQ(CAnyDBValue(int8_t(-8)).getTinyInt(), -8);
    // The largest uint64_t, which would turn negative if it passed through a signed 64-bit
    // integer.
    EXPECT_EQ(CAnyDBValue(uint64_t(18446744073709551615ULL)).getUBigInt(), 18446744073709551615ULL);
    // Dates and times are read through the getter of the integer that carries them: DATE as a
    // signed 32-bit, TIMESTAMP_NS as a signed 64-bit and TIME_TZ as an unsigned 64-bit number.
    EXPECT_EQ(CAnyDBValue::DATE(-1).getInt(), -1);
    EXPECT_EQ(CAnyDBValue::TIMESTAMP_NS(-5).getBigInt(), -5);
    EXPECT_EQ(CAnyDBValue::TIME_TZ(77).getUBigInt(), 77U);
    // A decimal is kept as text, so the trailing zero of 12.50 survives.
    EXPECT_EQ(CAnyDBValue::DECIMAL("12.50").getString(), "12.50");
    EXPECT_EQ(CAnyDBValue(0.25F).getFloat(), 0.25F);
    EXPECT_FALSE(CAnyDBValue(false).getBool());

    // Elements may differ in type and may be null.
    const CAnyDBValue list = CAnyDBValue::LIST({CAnyDBValue(int32_t(1)), CAnyDBValue_fromNull(), CAnyDBValue("x")});
    ASSERT_EQ(list.getList().size(), 3U);
    EXPECT_TRUE(list.getList()[1].isNull());
    EXPECT_EQ(list.getList()[2].getString(), "x");
}

TEST(CAnyDBValue, ReadingThroughTheWrongGetterThrows)
{
    // Caught by hand because the message is checked too; it names both the getter and the actual
    // type in DuckDB's spelling.
    try {
        (void)CAnyDBValue("x").getBigInt();
        ADD_FAILURE() << "read";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "CAnyDBValue::getBigInt() on a VARCHAR value");
    }
    EXPECT_THROW((void)CAnyDBValue_fromNull().getInt(), std::logic_error);
    // Getters don't widen: an INTEGER isn't readable as BIGINT although every such value would
    // fit.
    EXPECT_THROW((void)CAnyDBValue(int32_t(1)).getBigInt(), std::logic_error);
    EXPECT_THROW((void)CAnyDBValue(int32_t(1)).getList(), std::logic_error);
}

TEST(CAnyDBValue, CopiesAreIndependentAndCompareByContent)
{
    CAnyDBValue original = CAnyDBValue::LIST({CAnyDBValue("a")});
    const CAnyDBValue copy = original;
    // Replaces the list with a TINYINT; the copy taken before must still hold its own element.
    original = CAnyDBValue(int8_t(1));
    EXPECT_EQ(copy.getList().at(0).getString(), "a");
    EXPECT_EQ(copy, CAnyDBValue::LIST({CAnyDBValue("a")}));
    EXPECT_NE(copy, CAnyDBValue::ARRAY({CAnyDBValue("a")}));
    EXPECT_NE(CAnyDBValue::TIMESTAMP(1), CAnyDBValue::TIMESTAMP_TZ(1));
    // Both sides are 32-bit ones and only the type tag differs.
    EXPECT_NE(CAnyDBValue::DATE(1), CAnyDBValue(int32_t(1)));
    EXPECT_EQ(CAnyDBValue_fromNull(), CAnyDBValue());

    // By now `original` holds the TINYINT 1, not the list.
    CAnyDBValue moved = std::move(original);
    EXPECT_EQ(moved.getTinyInt(), 1);
}

TEST(CFilterRule, IsAPlainComparableValue)
{
    const CFilterRule rule {"col", 8, {CAnyDBValue(int8_t(1)), CAnyDBValue_fromNull()}};
    CFilterRule copy = rule;
    EXPECT_EQ(copy, rule);
    // Shortens the list of the copy only. The rules now differ in nothing but `values`, two
    // entries against one, so equality must look into it.
    copy.values.pop_back();
    EXPECT_NE(copy, rule);
}
