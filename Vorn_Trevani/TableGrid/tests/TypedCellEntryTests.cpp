// Typed text becomes a value of the column's type and the edit becomes
// pipeline steps; columns widen without ever losing a value of their type.
// Numbers are read in English (United States).

#include "VornTrevani/TableGrid/TypedCellEntry.h"

#include <VornCore/Transforms/ColumnCastTransform.h>
#include <VornCore/Transforms/ReplaceValuesTransform.h>
#include <VornCore/Values/Decimal.h>

#include <gtest/gtest.h>

#include <ostream>

namespace vorn {
namespace {

// Passed as the locale of typed text: the comma in "1,234" is read as a thousands separator
// because of it.
const std::string english = "en_US";
using Action = TypedCellEdit::Action;

// One row of the table below: text typed into a column of the given type, and the plan expected
// for it. Rows that keep the column's type leave the cast type out.
struct EditCase {
    const char* name;
    CastableType type;
    QString text;
    Action action;
    // Not compared when the action is to ask, since the test returns before it builds the expected
    // replacement.
    OptionalDatabaseValue newValue;
    std::optional<CastableType> castType = std::nullopt;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of EditCase. Without it a failure would show the parameter's raw bytes.
std::ostream& operator<<(std::ostream& out, const EditCase& c) { return out << c.name; }

class TypedEdit : public ::testing::TestWithParam<EditCase> { };

// Checks the plan first and then the steps made from it: none while the user has yet to be asked,
// a lone replacement when the value fits, or a cast followed by a replacement when the column must
// widen.
TEST_P(TypedEdit, BecomesTheStepsTheColumnTypeAllows)
{
    const EditCase& c = GetParam();
    // A text whatever the column's type, because the plan is expected to hand the old value on
    // unchanged as the one to replace.
    const OptionalDatabaseValue oldValue = AnyDatabaseValue("old");
    const TypedCellEdit edit = planTypedCellEdit("col", c.type, oldValue, c.text, english);
    ASSERT_EQ(edit.action, c.action);
    EXPECT_EQ(edit.castType, c.castType);
    const std::vector<AnyTransform> steps = edit.steps();
    // Nothing may change before the user agrees, so the plan carries a prompt and no steps.
    if (c.action == Action::askToCastToString) {
        EXPECT_TRUE(steps.empty());
        ASSERT_TRUE(edit.prompt);
        return;
    }
    // An assertion that stops the test, because the code below indexes into the steps.
    ASSERT_EQ(steps.size(), c.castType ? 2u : 1u);
    if (c.castType) {
        // The cast comes first so that the column can already hold the new value when it is
        // replaced: 300 does not fit a TinyInt, but fits the SmallInt it becomes.
        const auto* cast = steps[0].as<ColumnCastTransform>();
        ASSERT_NE(cast, nullptr);
        EXPECT_EQ(*cast, ColumnCastTransform("col", *c.castType));
    }
    // The replacement is last in both forms, so one lookup serves plans with and without a cast.
    const auto* replace = steps.back().as<ReplaceValuesTransform>();
    ASSERT_NE(replace, nullptr);
    EXPECT_EQ(*replace, ReplaceValuesTransform("col", {ReplaceValuesMap(oldValue, c.newValue)}));
}

// Fixes the argument as int64_t, so small and large literals alike become the same kind of
// database value, whatever the width of the column.
AnyDatabaseValue integer(int64_t value) { return AnyDatabaseValue(value); }

// A widened type must hold the old range as well as the new value. TinyInt given 300 becomes
// SmallInt, since USmallInt would lose its negatives; UTinyInt becomes SmallInt for -1 but
// USmallInt for 300. UBigInt given -5 has no such type, so the user is asked. A fraction does not
// cause a question: 3.7 is stored as 3. 1e39 exceeds the largest float, about 3.4e38, and so needs
// Double. The case names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, TypedEdit,
    ::testing::Values(
        EditCase{"BooleanLiteralWithSpaces", CastableType::Bool(), " YES ", Action::replaceValues, AnyDatabaseValue(true)},
        EditCase{"BooleanZero", CastableType::Bool(), "0", Action::replaceValues, AnyDatabaseValue(false)},
        EditCase{"BooleanY", CastableType::Bool(), "y", Action::askToCastToString, std::nullopt},
        EditCase{"BooleanTwo", CastableType::Bool(), "2", Action::askToCastToString, std::nullopt},
        EditCase{"FractionDroppedInIntegerColumn", CastableType::Integer(), "3.7", Action::replaceValues, integer(3)},
        EditCase{"GroupedThousands", CastableType::Integer(), "1,234", Action::replaceValues, integer(1234)},
        EditCase{"CurrencySpelling", CastableType::Integer(), "$1,234.00", Action::replaceValues, integer(1234)},
        EditCase{"TinyIntWidensToSmallIntNotUnsigned", CastableType::TinyInt(), "300", Action::castThenReplace,
            integer(300), CastableType::SmallInt()},
        EditCase{"UTinyIntTakesANegativeAsSmallInt", CastableType::UTinyInt(), "-1", Action::castThenReplace,
            integer(-1), CastableType::SmallInt()},
        EditCase{"UTinyIntGrowsUnsigned", CastableType::UTinyInt(), "300", Action::castThenReplace, integer(300),
            CastableType::USmallInt()},
        EditCase{"IntegerWidensToBigInt", CastableType::Integer(), "3000000000", Action::castThenReplace,
            integer(3000000000), CastableType::BigInt()},
        EditCase{"NegativeInUBigIntHasNoIntegerType", CastableType::UBigInt(), "-5", Action::askToCastToString,
            std::nullopt},
        EditCase{"BeyondSixtyFourBits", CastableType::BigInt(), "99999999999999999999", Action::askToCastToString,
            std::nullopt},
        EditCase{"WordInIntegerColumn", CastableType::Integer(), "abc", Action::askToCastToString, std::nullopt},
        EditCase{"EmptyInBigIntColumn", CastableType::BigInt(), "", Action::askToCastToString, std::nullopt},
        EditCase{"FloatBeyondSinglePrecisionWidensToDouble", CastableType::Float(), "1e39", Action::castThenReplace,
            AnyDatabaseValue(1e39), CastableType::Double()},
        EditCase{"DoubleInLocaleSpelling", CastableType::Double(), "1,234.5", Action::replaceValues,
            AnyDatabaseValue(1234.5)},
        EditCase{"StringKeepsSpaces", CastableType::String(), "  a  ", Action::replaceValues, AnyDatabaseValue("  a  ")},
        EditCase{"StringTakesEmptyText", CastableType::String(), "", Action::replaceValues, AnyDatabaseValue("")},
        EditCase{"TimeIsTrimmedText", CastableType::Time(), " 10:30 ", Action::replaceValues, AnyDatabaseValue("10:30")},
        EditCase{"TimestampWithZone", CastableType::Timestamp(), "2024-05-01T10:30Z", Action::replaceValues,
            *CastableType::Timestamp().toDatabaseValue("2024-05-01 10:30")},
        EditCase{"TimestampWithFraction", CastableType::Timestamp(), "2024-05-01 10:30:00.123",
            Action::replaceValues, *CastableType::Timestamp().toDatabaseValue("2024-05-01 10:30:00.123")},
        EditCase{"TimestampInAnotherOrder", CastableType::Timestamp(), "05/01/2024", Action::askToCastToString,
            std::nullopt},
        EditCase{"DecimalNumber", CastableType(CastableTypeId::Decimal), "12.50", Action::replaceValues,
            AnyDatabaseValue(*Decimal::fromString("12.5"))},
        EditCase{"DecimalWord", CastableType(CastableTypeId::Decimal), "x", Action::askToCastToString, std::nullopt},
        EditCase{"ListHoldsNoTypedValue", CastableType(CastableTypeId::List), "[1]", Action::askToCastToString,
            std::nullopt}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Only the first letter of the type's name is a capital, hence "Bigint". Empty text still appears,
// as a pair of quotes.
TEST(CastToStringPrompt, NamesTheTypedTextAndTheCapitalisedType)
{
    const CastToStringPrompt prompt = castToStringPrompt("abc", CastableType::Integer());
    EXPECT_EQ(prompt.messageText, "Cast to String?");
    EXPECT_EQ(prompt.informativeText,
        "The value \"abc\" is not a valid Integer. Do you want to cast this column to a String?");
    EXPECT_EQ(prompt.castButtonTitle, "Cast to String");
    EXPECT_EQ(prompt.cancelButtonTitle, "Cancel");
    EXPECT_EQ(castToStringPrompt("", CastableType::BigInt()).informativeText,
        "The value \"\" is not a valid Bigint. Do you want to cast this column to a String?");
    EXPECT_TRUE(castToStringPrompt("x", CastableType::TimestampTZ()).informativeText.contains("Timestamp (Time Zone)"));
    // The full stop is part of the match, so a longer name such as "Boolean" would fail.
    EXPECT_TRUE(castToStringPrompt("y", CastableType::Bool()).informativeText.contains("valid Bool."));
}

TEST(CastToString, ReplacesTheOldValuesTextWithTheTypedText)
{
    // Once the column is cast it holds text, so the replacement has to look for "5" and not for
    // the integer 5.
    const std::vector<AnyTransform> steps = castColumnToStringAndReplace("n", integer(5), "abc");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(*steps[0].as<ColumnCastTransform>(), ColumnCastTransform("n", CastableType::String()));
    EXPECT_EQ(*steps[1].as<ReplaceValuesTransform>(),
        ReplaceValuesTransform("n", {ReplaceValuesMap(AnyDatabaseValue("5"), AnyDatabaseValue("abc"))}));

    // Null has no text form and stays null through the cast, so the mapping must still start from
    // null.
    const std::vector<AnyTransform> fromNull = castColumnToStringAndReplace("n", std::nullopt, "x");
    EXPECT_EQ(fromNull[1].as<ReplaceValuesTransform>()->mappings[0].fromValue, std::nullopt);
}

TEST(SmallestIntegerType, HoldsEveryValueOfTheColumnAndTheNewOne)
{
    // A value that already fits leaves the column's own type in place.
    EXPECT_EQ(smallestIntegerType(5, CastableType::TinyInt()), CastableType::TinyInt());
    // 40000 is above SmallInt's maximum of 32767, so the next signed type is taken.
    EXPECT_EQ(smallestIntegerType(40000, CastableType::SmallInt()), CastableType::Integer());
    // Integer could hold -1 but not the upper half of UInteger, which reaches 4294967295; BigInt
    // is the first to hold both.
    EXPECT_EQ(smallestIntegerType(-1, CastableType::UInteger()), CastableType::BigInt());
    EXPECT_EQ(smallestIntegerType(-1, CastableType::UBigInt()), std::nullopt);
    // The value 1 would fit an integer type, but a column that is not an integer has nothing to
    // widen from.
    EXPECT_EQ(smallestIntegerType(1, CastableType::String()), std::nullopt);
}

TEST(ParseBooleanLiteral, ReadsOnlyTheLiterals)
{
    // Surrounding whitespace, tabs and line breaks included, is ignored, and so is letter case.
    EXPECT_EQ(parseBooleanLiteral("\tOn\n"), true);
    EXPECT_EQ(parseBooleanLiteral("F"), false);
    // The whole text has to be a literal; starting with one is not enough.
    EXPECT_EQ(parseBooleanLiteral("yes please"), std::nullopt);
}

// A cell as displayed and the value it stands for. Absent text is a null cell, which differs from
// empty text.
struct CellValueCase {
    const char* name;
    std::optional<QString> text;
    CastableType type;
    OptionalDatabaseValue value;
};

std::ostream& operator<<(std::ostream& out, const CellValueCase& c) { return out << c.name; }

class DisplayedCellValue : public ::testing::TestWithParam<CellValueCase> { };

// No locale is passed and no prompt can result: text that does not fit the type still has to give
// some value or null.
TEST_P(DisplayedCellValue, IsReadBackWithoutAsking)
{
    EXPECT_EQ(cellValue(GetParam().text, GetParam().type), GetParam().value);
}

// Reading back is more literal than typed entry. An integer is not checked against the column's
// range, so -900 stays an integer in a UTinyInt column, and a leading space keeps " 1" from being
// a double. Unreadable numbers and dates stay text, while an unknown boolean word gives null.
INSTANTIATE_TEST_SUITE_P(Cases, DisplayedCellValue,
    ::testing::Values(CellValueCase{"Null", std::nullopt, CastableType::Integer(), std::nullopt},
        CellValueCase{"SignedInteger", QString("+42"), CastableType::TinyInt(), integer(42)},
        CellValueCase{"IntegerOutOfColumnRangeStillAnInteger", QString("-900"), CastableType::UTinyInt(),
            integer(-900)},
        CellValueCase{"NonIntegerStaysText", QString("4 2"), CastableType::Integer(), AnyDatabaseValue("4 2")},
        CellValueCase{"EmptyIntegerStaysText", QString(""), CastableType::Integer(), AnyDatabaseValue("")},
        CellValueCase{"Double", QString("2.5e3"), CastableType::Double(), AnyDatabaseValue(2500.0)},
        CellValueCase{"LeadingSpaceIsNoDouble", QString(" 1"), CastableType::Double(), AnyDatabaseValue(" 1")},
        CellValueCase{"BooleanLiteral", QString("yes"), CastableType::Bool(), AnyDatabaseValue(true)},
        CellValueCase{"OtherBooleanTextIsNull", QString("maybe"), CastableType::Bool(), std::nullopt},
        CellValueCase{"Date", QString("2024-05-01"), CastableType::Date(),
            *CastableType::Date().toDatabaseValue("2024-05-01")},
        CellValueCase{"UnreadableDateStaysText", QString("May 1"), CastableType::Date(), AnyDatabaseValue("May 1")},
        CellValueCase{"StringIsText", QString("x"), CastableType::String(), AnyDatabaseValue("x")}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace vorn
