// The core's column-expression services over the engine: positions in the
// editors' UTF-16 units, the engine's type texts for the schema, and the
// operator codes of a value context.

#include "VornCore/Language/TextOffsets.h"
#include "VornCore/Language/UserProvidedVornSQL.h"
#include "VornCore/Language/VornColumnExpression.h"
#include "VornCore/Sources/UnionColumnMatchSuggestion.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Four column types for the expressions below. The name größe takes seven bytes but five UTF-16
// units, so a position counted in bytes after it would be off by two.
Schema frameSchema()
{
    return Schema(std::vector<SchemaItem>{SchemaItem("name", CastableType::String(), "VARCHAR"),
        SchemaItem("price", CastableType(cvorn::CCastableType::DECIMAL(10, 2)), "DECIMAL(10,2)"),
        SchemaItem("sold", CastableType::Date(), "DATE"), SchemaItem("größe", CastableType::Double(), "DOUBLE")});
}

} // namespace

TEST(TextOffsets, ConvertBetweenUtf8BytesAndUtf16Units)
{
    const std::string text = "a\xC3\xA9\xF0\x9F\x99\x82z"; // a é 🙂 z: bytes 1+2+4+1, units 1+1+2+1
    // An offset inside a character gives the units before that character: byte 2 is the second
    // byte of é and gives 1, byte 5 is inside the emoji and gives 2. An offset past the end, 99,
    // is cut to the text's 5 units.
    const std::vector<std::pair<size_t, int64_t>> bytesToUnits = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {5, 2}, {7, 4}, {8, 5}, {99, 5}};
    for (const auto& [bytes, units] : bytesToUnits)
        EXPECT_EQ(utf16Offset(text, bytes), units) << bytes;
    // Unit 3 lies between the emoji's two surrogates and goes back to byte 3, where the emoji
    // starts, so a cut there cannot split the character. Offsets outside the text end at 0 or at
    // 8.
    const std::vector<std::pair<int64_t, size_t>> unitsToBytes = {{-1, 0}, {0, 0}, {1, 1}, {2, 3}, {3, 3}, {4, 7}, {5, 8}, {99, 8}};
    for (const auto& [units, bytes] : unitsToBytes)
        EXPECT_EQ(utf8Offset(text, units), bytes) << units;
    EXPECT_EQ(utf16Offset("a\xFFz", 3), 3); // an invalid byte reads as one U+FFFD
}

TEST(VornColumnExpression, ValidationReportsTheEnginesErrorInUtf16Units)
{
    // Comparing the whole outcome also requires that a valid expression carries neither a message
    // nor a location.
    EXPECT_EQ(VornColumnExpression::validateExpression("price * 2 + length(name)", frameSchema()), (VornParserOutcome{true, {}, {}}));
    EXPECT_TRUE(VornColumnExpression::validateExpression("\"größe\" / 2", frameSchema()).isValid);

    // The unknown column starts at byte 12 (1 + 4 + 2 + 1 + 4) but at unit 9, so a byte offset
    // passed on without conversion would fail here.
    const VornParserOutcome unknown = VornColumnExpression::validateExpression("'\xF0\x9F\x99\x82\xC3\xA9' || zz", frameSchema());
    EXPECT_FALSE(unknown.isValid);
    EXPECT_EQ(unknown.errorLocation, 9); // ' 🙂 é ' and " || ": 1 + 2 + 1 + 1 + 4 units
    // The assertion ends the test before the optional message is dereferenced.
    ASSERT_TRUE(unknown.errorMessage.has_value());
    EXPECT_NE(unknown.errorMessage->find("zz"), std::string::npos);

    // The schema reaches the engine with the engine's type texts: a DATE
    // column minus an integer is refused, a DECIMAL one is not.
    EXPECT_TRUE(VornColumnExpression::validateExpression("price - 1", frameSchema()).isValid);
    EXPECT_FALSE(VornColumnExpression::validateExpression("sold + 'x'", frameSchema()).isValid);

    // With no text there is no token to point at, yet a location is still given: the start.
    const VornParserOutcome empty = VornColumnExpression::validateExpression("", Schema());
    EXPECT_EQ(empty.errorLocation, 0);
}

TEST(VornColumnExpression, AggregatesAndReferencedColumnsComeFromTheEngine)
{
    // The aggregate is an operand of the division, so looking at the outermost operator alone
    // would miss it.
    EXPECT_TRUE(VornColumnExpression::expressionContainsAggregates("price / sum(price)"));
    EXPECT_FALSE(VornColumnExpression::expressionContainsAggregates("price / 2"));
    // References come in text order without their quotes, and a column used twice is listed twice;
    // a caller that wants a set must remove duplicates itself.
    EXPECT_EQ(VornColumnExpression::referencedColumnsInColumnExpression("\"größe\" + price + \"größe\""),
        (std::vector<std::string>{"größe", "price", "größe"}));
}

TEST(VornColumnExpression, ValueContextTakesTheCursorInUtf16Units)
{
    const std::string expression = "name = '\xF0\x9F\x99\x82x' AND sold = '2024";
    // After "name = '🙂": 8 units before the emoji, 2 for it.
    const ValueCompletionContext context = VornColumnExpression::analyzeValueContext(expression, 10, frameSchema());
    // The partial value runs from the opening quote to the cursor, so the x after the emoji is not
    // part of it.
    EXPECT_EQ(context, (ValueCompletionContext{true, "name", "\xF0\x9F\x99\x82", "VARCHAR", ValueCompletionOperator::equals}));
    // Between the emoji's two halves: the cursor stands before it.
    EXPECT_EQ(VornColumnExpression::analyzeValueContext(expression, 9, frameSchema()).partialValue, "");

    // A cursor past the end counts as standing at the end. That is inside the second literal,
    // which is still open, so the target changes from name to sold.
    const ValueCompletionContext date = VornColumnExpression::analyzeValueContext(expression, 1000, frameSchema());
    EXPECT_EQ(date.targetColumn, "sold");
    EXPECT_EQ(date.partialValue, "2024");
    EXPECT_TRUE(date.isDateType());
}

TEST(VornColumnExpression, OperatorCodesAndDateTypes)
{
    // Codes outside the known range, here 11 and -1, give none just as 0 does, so an unexpected
    // number from the engine is no error.
    const std::vector<std::pair<int32_t, ValueCompletionOperator>> codes = {{0, ValueCompletionOperator::none},
        {1, ValueCompletionOperator::equals}, {3, ValueCompletionOperator::isIn}, {8, ValueCompletionOperator::caseWhen},
        {10, ValueCompletionOperator::notLike}, {11, ValueCompletionOperator::none}, {-1, ValueCompletionOperator::none}};
    for (const auto& [code, op] : codes)
        EXPECT_EQ(valueCompletionOperatorFromEngineCode(code), op) << code;

    // Type names match in either case. DATETIME and INTERVAL do not count as date types, and
    // neither does the empty name.
    const std::vector<std::pair<std::string, bool>> types = {{"DATE", true}, {"date", true}, {"TIMESTAMP", true},
        {"timestamp with time zone", true}, {"TIME", true}, {"DATETIME", false}, {"INTERVAL", false}, {"", false}};
    for (const auto& [type, isDate] : types) {
        // Nothing but the type name is set, so the answer cannot depend on the column or the
        // operator.
        ValueCompletionContext context;
        context.expectedTypeName = type;
        EXPECT_EQ(context.isDateType(), isDate) << type;
    }
}

TEST(UserProvidedVornSQL, ReferencedFramesAreTheEnginesInTextOrder)
{
    // Four spellings of the call, of which three count: the one in the line comment is skipped,
    // and the upper-case one is found. The first call starts at 14, the length of "SELECT * FROM
    // ".
    const std::string query = "SELECT * FROM frame_reference('A') JOIN frame_reference('B', 'Name') USING (id) "
                              "-- frame_reference('C')\nUNION ALL SELECT * FROM FRAME_REFERENCE('A')";
    const auto references = UserProvidedVornSQL::referencedFrames(query);
    ASSERT_EQ(references.size(), 3u);
    EXPECT_EQ(references[0], FrameReferenceLocation("A", 14));
    EXPECT_EQ(references[1].frameId(), "B");
    EXPECT_EQ(references[2].frameId(), "A");
    // The upper-case spelling occurs once, so rfind gives its place without counting. The query is
    // plain ASCII, which makes byte and unit offsets equal.
    EXPECT_EQ(references[2].index(), static_cast<int64_t>(query.rfind("FRAME_REFERENCE")));
    EXPECT_TRUE(UserProvidedVornSQL::referencedFrames("SELECT 1").empty());
    // An id that is not valid UTF-8 arrives with U+FFFD in its place.
    EXPECT_EQ(UserProvidedVornSQL::referencedFrames("SELECT * FROM frame_reference('a\xFF')")[0].frameId(), "a\xEF\xBF\xBD");
}

TEST(UnionColumnMatchSuggestion, AMissingSideContainsNullsAndEverySuggestionHasItsOwnId)
{
    const UnionColumnMatchSuggestion both("a", "b", CastableType::String());
    const UnionColumnMatchSuggestion firstOnly("a", std::nullopt, CastableType::String());
    const UnionColumnMatchSuggestion secondOnly(std::nullopt, "b", CastableType::String());
    EXPECT_FALSE(both.containsNulls());
    EXPECT_TRUE(firstOnly.containsNulls());
    EXPECT_TRUE(secondOnly.containsNulls());
    // The contents equal those of the first suggestion and yet the ids differ, so an id cannot be
    // used to find out whether two suggestions propose the same match.
    EXPECT_NE(UnionColumnMatchSuggestion("a", "b", CastableType::String()).id(), both.id());
}
