/*
 * Checks the state behind an input for one typed value: the text, the NULL toggle or the boolean
 * choice goes in, and validity, an optional error and an optional value come out. The table covers
 * text per type, and the tests after it cover the input kind, stepping and NULL. Validity, error
 * and value are checked separately because they can diverge: an input may be valid without a
 * value, invalid without an error, or valid while showing an error.
 */
#include "VornTrevani/Controls/TypedValueInput.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {
namespace {

struct TypedTextCase {
    CastableTypeId type;
    const char* text;
    bool valid;
    const char* error;  // "" = none shown
    const char* stored; // the stored value's text when valid
};

class TypedValueText : public ::testing::TestWithParam<TypedTextCase> {};

TEST_P(TypedValueText, ReadsTheTextAsTheColumnTypeDoes)
{
    const TypedTextCase& c = GetParam();
    TypedValueInput input(CastableType(c.type), false);
    input.setText(QString::fromUtf8(c.text));
    EXPECT_EQ(input.isValid(), c.valid);
    // A missing error and an empty one both become "" here, so rows with "" cannot tell them
    // apart.
    EXPECT_EQ(input.error().value_or(QString()).toStdString(), c.error);
    if (c.valid) {
        ASSERT_TRUE(input.value().has_value());
        EXPECT_EQ(input.value()->toString(), c.stored);
    } else {
        EXPECT_FALSE(input.value().has_value()) << "an unusable entry stores NULL";
    }
}

// Whole numbers are not trimmed, so " 5" is refused, while a date drops the blanks around it. A
// number out of range names the limit it crossed: TinyInt takes 127 but reports "Must be ≤ 127"
// for 128. A date of blanks is invalid yet shows no error. The stored text can differ from the
// entry: "+5" becomes 5, "12.50" becomes 12.5 and a date gains a midnight time.
INSTANTIATE_TEST_SUITE_P(Cases, TypedValueText,
    ::testing::Values(TypedTextCase {CastableTypeId::Integer, "", false, "Invalid number", ""},
        TypedTextCase {CastableTypeId::Integer, " 5", false, "Invalid number", ""},
        TypedTextCase {CastableTypeId::Integer, "1,000", false, "Invalid number", ""},
        TypedTextCase {CastableTypeId::Integer, "+5", true, "", "5"},
        TypedTextCase {CastableTypeId::TinyInt, "127", true, "", "127"},
        TypedTextCase {CastableTypeId::TinyInt, "128", false, "Must be ≤ 127", ""},
        TypedTextCase {CastableTypeId::TinyInt, "-129", false, "Must be ≥ -128", ""},
        TypedTextCase {CastableTypeId::UTinyInt, "256", false, "Must be ≤ 255", ""},
        TypedTextCase {CastableTypeId::UTinyInt, "-1", false, "Must be ≥ 0", ""},
        // The unsigned 64-bit type takes its whole range.
        TypedTextCase {CastableTypeId::UBigInt, "18446744073709551615", true, "", "18446744073709551615"},
        TypedTextCase {CastableTypeId::UBigInt, "18446744073709551616", false, "Must be ≤ 18446744073709551615", ""},
        TypedTextCase {CastableTypeId::BigInt, "9223372036854775808", false, "Must be ≤ 9223372036854775807", ""},
        TypedTextCase {CastableTypeId::Double, "2.5", true, "", "2.5"},
        TypedTextCase {CastableTypeId::Double, "2,5", false, "Invalid number", ""},
        TypedTextCase {CastableTypeId::Float, "abc", false, "Invalid number", ""},
        TypedTextCase {CastableTypeId::Decimal, "12.50", true, "", "12.5"},
        TypedTextCase {CastableTypeId::Decimal, "12.5.0", false, "Invalid number", ""},
        TypedTextCase {CastableTypeId::String, "", true, "", ""},
        TypedTextCase {CastableTypeId::String, "NULL", true, "", "NULL"},
        TypedTextCase {CastableTypeId::Date, "  2024-03-04\t", true, "", "2024-03-04 00:00:00 +0000"},
        TypedTextCase {CastableTypeId::Date, "   ", false, "", ""},
        TypedTextCase {CastableTypeId::Time, "3pm", true, "", "3pm"}));

TEST(TypedValueInput, InputKindsFollowTheType)
{
    EXPECT_EQ(typedValueInputKind(CastableType(CastableTypeId::Bool)), TypedValueInputKind::boolean);
    EXPECT_EQ(typedValueInputKind(CastableType(CastableTypeId::USmallInt)), TypedValueInputKind::wholeNumber);
    EXPECT_EQ(typedValueInputKind(CastableType(CastableTypeId::TimestampTZ)), TypedValueInputKind::temporal);
    EXPECT_EQ(typedValueInputKind(CastableType(CastableTypeId::Decimal)), TypedValueInputKind::number);
    EXPECT_EQ(typedValueInputKind(CastableType::String()), TypedValueInputKind::text);
    // A list has no input kind of its own, which is why the text set on a list input further down
    // never makes it valid.
    EXPECT_EQ(typedValueInputKind(CastableType(CastableTypeId::List)), TypedValueInputKind::none);
}

TEST(TypedValueInput, SteppingRevalidatesAndOverflowOnlySetsTheError)
{
    TypedValueInput tiny(CastableType(CastableTypeId::TinyInt), false);
    // Stepping starts from the number in the text, so on an empty field it neither inserts 1 nor
    // changes the text.
    tiny.step(1);
    EXPECT_TRUE(tiny.text().isEmpty()) << "no number: nothing happens";
    tiny.setText("9");
    tiny.step(1);
    EXPECT_EQ(tiny.text(), "10");
    // The value must be held as int8_t, the width of the column type, and not merely print as 10.
    ASSERT_TRUE(tiny.value() && tiny.value()->as<int8_t>());
    EXPECT_EQ(*tiny.value()->as<int8_t>(), 10);

    TypedValueInput big(CastableType(CastableTypeId::BigInt), false);
    big.setText("9223372036854775807");
    // The step would pass the int64 maximum, so it is refused: the error appears, but the value
    // and its validity stay from the last good entry.
    big.step(1);
    EXPECT_EQ(big.error().value_or(QString()), "Must be ≤ 9223372036854775807");
    EXPECT_TRUE(big.isValid()) << "the last valid value stays";
    EXPECT_EQ(big.value()->toString(), "9223372036854775807");

    // The lower limit follows the type: for an unsigned type 0 - 1 is reported as below 0 instead
    // of wrapping round to a huge number.
    TypedValueInput unsignedZero(CastableType(CastableTypeId::UInteger), false);
    unsignedZero.setText("0");
    unsignedZero.step(-1);
    EXPECT_EQ(unsignedZero.error().value_or(QString()), "Must be ≥ 0");
}

TEST(TypedValueInput, NullToggleAndBooleanChoice)
{
    TypedValueInput number(CastableType(CastableTypeId::Integer), true);
    EXPECT_TRUE(number.isNull()) << "a NULL initial value starts with the toggle on";
    // Turning NULL off brings back the empty text, which is no number, so the input becomes
    // invalid.
    number.setNull(false);
    EXPECT_FALSE(number.isValid());
    number.setNull(true);
    EXPECT_FALSE(number.isValid()) << "NULL after an invalid entry leaves it invalid";

    TypedValueInput date(CastableType(CastableTypeId::Date), true);
    date.setNull(false);
    date.setText("nonsense");
    EXPECT_FALSE(date.isValid());
    // Unlike the number above, a date becomes valid again when NULL is turned on after a bad
    // entry. It then has no value, so validity alone does not promise one.
    date.setNull(true);
    EXPECT_TRUE(date.isValid());
    EXPECT_FALSE(date.value().has_value());

    TypedValueInput flag(CastableType(CastableTypeId::Bool), false);
    // A boolean starts with no choice made, which counts as invalid rather than as false.
    EXPECT_FALSE(flag.isValid());
    flag.chooseBool(std::nullopt);
    EXPECT_FALSE(flag.isValid()) << "no NULL without allowNulls";
    flag.chooseBool(true);
    EXPECT_TRUE(flag.isValid());
    // Checks the presence of the value and its bool type first, because the next line dereferences
    // both.
    ASSERT_TRUE(flag.value() && flag.value()->as<bool>());
    EXPECT_TRUE(*flag.value()->as<bool>());

    TypedValueInput list(CastableType(CastableTypeId::List), false);
    list.setText("[1]");
    EXPECT_FALSE(list.isValid());
}

} // namespace
} // namespace vorn
