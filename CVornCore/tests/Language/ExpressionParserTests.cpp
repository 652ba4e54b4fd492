// The engine's reading of column expressions: validation with DuckDB's
// positions and messages, aggregate detection, referenced columns and the
// value being typed at a cursor. Positions are byte offsets.

#include "CVornCore/Language/VornExpressionParser.h"

#include <gtest/gtest.h>

#include <optional>

#include <string>
#include <vector>

using namespace cvorn;

namespace {

const TableSchema schema = {
    {"a", "INTEGER"}, {"full name", "VARCHAR"}, {"name", "VARCHAR"}, {"day", "DATE"}, {"amount", "DOUBLE"}, {"tags", "VARCHAR[]"}};

// The defaults let a valid row end after its flag, since position and message are compared only
// when there is an error.
struct ValidationCase {
    const char* name;
    std::string expression;
    bool valid;
    uint64_t position = 0;
    std::string messagePart = {};
};

} // namespace

TEST(ExpressionParser, ValidationGivesDuckDBsPositionAndMessage)
{
    // Positions refer to the text as the caller wrote it. In "average(a) + zz" the call takes 10
    // bytes and " + " three, giving 13. In "'é🙂' || zz" the literal takes 1 + 2 + 4 + 1 = 8 bytes
    // and " || " four, giving 12. An unclosed string or parenthesis is reported where it opens,
    // and a text that ends too soon at its end.
    const std::vector<ValidationCase> cases = {
        {"Arithmetic", "a + 1", true},
        {"BareColumnNameWithASpace", "  full name ", true},
        {"QuotedColumn", "upper(\"full name\") || '!'", true},
        {"AggregateOverAllRows", "amount - average(amount)", true},
        {"DateLiteral", "day > DATE '2024-01-01' AND list_contains(tags, 'x')", true},
        {"Empty", " -- nothing\n", false, 0, "empty"},
        {"UnknownColumn", "zz + 1", false, 0, "\"zz\""},
        {"UnknownFunction", "a + nofunc(a)", false, 4, "nofunc"},
        {"WrongArgumentType", "a + lower(a)", false, 4, "lower"},
        {"EndsTooSoon", "a + ", false, 4, "syntax error"},
        {"PositionAfterAnAggregateMapsBack", "average(a) + zz", false, 13, "\"zz\""},
        {"PositionCountsBytes", "'é🙂' || zz", false, 12, "\"zz\""},
        {"Semicolon", "1; DROP TABLE x", false, 1, "semicolon"},
        {"UnterminatedString", "a || 'abc", false, 5, "unterminated string"},
        {"OpenParenthesis", "(a + (1)", false, 0, "parenthesis"},
        {"CommaOutsideParentheses", "a, 2", false, 1, "single expression"},
        {"Parameter", "a + $1", false, 4, "parameter"},
        // Bytes DuckDB would throw for as a value rather than answer.
        {"NotUtf8", "'\xff'", false, 1, "not UTF-8"},
        {"NotUtf8AfterAnAggregate", "average(a) + length('\xc3')", false, 21, "not UTF-8"},
        {"CommentsKeepPositions", "/* a */ a + /* b */ zz", false, 20, "\"zz\""},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const CExpressionValidation result = VornExpressionParser::ValidateExpression(testCase.expression, schema);
        EXPECT_EQ(result.isValid, testCase.valid);
        // An error is present exactly when the expression is invalid, so callers may test either
        // one.
        EXPECT_EQ(result.error.has_value(), !testCase.valid);
        if (result.error) {
            EXPECT_EQ(result.error->position, testCase.position);
            EXPECT_NE(result.error->message.find(testCase.messagePart), std::string::npos) << result.error->message;
        }
    }
}

TEST(ExpressionParser, ColumnTypesDuckDBCannotTakeAreReadUntyped)
{
    // A type text that is no type, or that would be more than a type, is
    // never written into SQL as it stands.
    const TableSchema odd = {{"x", "NOPE"}, {"y", "INTEGER) AS a, (SELECT 1"}, {"z", ""}};
    // All three columns still bind: a bad type costs the column its type, not its place in the
    // schema.
    EXPECT_TRUE(VornExpressionParser::ValidateExpression("x + y + z", odd).isValid);
    // An empty schema is allowed; only an expression that names a column fails against it.
    EXPECT_TRUE(VornExpressionParser::ValidateExpression("42", {}).isValid);
    const CExpressionValidation unknown = VornExpressionParser::ValidateExpression("x", {});
    ASSERT_TRUE(unknown.error.has_value());
    EXPECT_EQ(unknown.error->position, 0u);
}

TEST(ExpressionParser, AggregatesAreCallsOutsideWindowsAndSubqueries)
{
    // The unclosed "geometric_mean(amount" counts, so the answer must not depend on the expression
    // parsing; it can be asked about half-typed text. Function names match in any letter case,
    // while words inside literals and comments do not count.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"sum(a)", true},
        {"a - AVERAGE(a)", true},
        {"geometric_mean(amount", true},
        {"a + 1", false},
        {"sum(a) OVER ()", false},
        {"(SELECT max(v) FROM t) + a", false},
        {"'sum(a)' -- count(a)", false},
        {"", false},
    };
    for (const auto& [expression, aggregates] : cases)
        EXPECT_EQ(VornExpressionParser::ColumnExpressionContainsAggregate(expression), aggregates) << expression;
}

TEST(ExpressionParser, ReferencedColumnsAreTheParseTreesColumnsInTextOrder)
{
    // Repeats are kept, so a caller that wants a set must remove them itself. Lambda parameters
    // are left out but outer columns used in the lambda's body stay: the list_transform row gives
    // l, y, l. For "s.f" the column is s. A text that does not parse, such as "a +", gives an
    // empty list, not its readable part.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"a + \"full name\" * 2", {"a", "full name"}},
        {"a + a", {"a", "a"}},
        {"CASE WHEN a > 1 THEN b ELSE c END", {"a", "b", "c"}},
        {"list_transform(l, x -> x + y) + list_reduce(l, (p, q) -> p + q)", {"l", "y", "l"}},
        {"extract(year FROM day) + z::INTEGER + s.f", {"day", "z", "s"}},
        {"(SELECT max(v) FROM t) + b", {"b"}},
        {"\"größe\" || '🙂'", {"größe"}},
        {"current_date - day", {"day"}},
        {"a +", {}},
        {"", {}},
    };
    for (const auto& [expression, columns] : cases)
        EXPECT_EQ(VornExpressionParser::ReferencedColumnsInColumnExpression(expression), columns) << expression;
}

// A renamed column's references are rewritten where the language reads
// them, and nowhere else: not inside a literal, a lambda's parameter, a
// subquery or another column's name.
TEST(ExpressionParser, AColumnsReferencesAreRewrittenWhereTheLanguageReadsThem)
{
    // The old name matches in any letter case, and the new one is written in quotes with inner
    // quotes doubled: say "hi" becomes "say ""hi""". The rest of the text, comments included,
    // stays byte for byte. Two outcomes must be kept apart: an expression that does not use the
    // column comes back unchanged, while one that does not parse gives no value at all.
    const struct {
        std::string expression;
        std::string oldName;
        std::string newName;
        std::optional<std::string> rewritten;
    } cases[] = {
        {"revenue * 2", "revenue", "revenue_usd", "\"revenue_usd\" * 2"},
        {"\"revenue\" + Revenue", "revenue", "sales", "\"sales\" + \"sales\""},
        {"revenue_total + revenue", "revenue", "r", "revenue_total + \"r\""},
        {"'revenue' || revenue -- revenue", "revenue", "r", "'revenue' || \"r\" -- revenue"},
        {"list_transform(l, revenue -> revenue + 1)[1] + revenue", "revenue", "r",
            "list_transform(l, revenue -> revenue + 1)[1] + \"r\""},
        {"(SELECT max(revenue) FROM t) + revenue", "revenue", "r", "(SELECT max(revenue) FROM t) + \"r\""},
        {"s.f + 1", "s", "point", "\"point\".f + 1"},
        {"\"full name\" || ''", "full name", "say \"hi\"", "\"say \"\"hi\"\"\" || ''"},
        {"\"größe\" * 2", "größe", "size", "\"size\" * 2"},
        {"amount + 1", "revenue", "r", "amount + 1"},
        {"revenue +", "revenue", "r", std::nullopt},
    };
    for (const auto& row : cases)
        EXPECT_EQ(VornExpressionParser::ReplacingColumnReference(row.expression, row.oldName, row.newName), row.rewritten)
            << row.expression;
}

namespace {

struct ContextCase {
    std::string text; // "|" marks the cursor
    bool inValuePosition;
    std::string target = {};
    std::string partial = {};
    // Zero appears both for a comparison without a code of its own, such as ">", and for a cursor
    // that is not at a value, so it cannot be read without the position flag.
    int32_t op = 0;
    std::string type = {};
};

} // namespace

TEST(ExpressionParser, ValueContextNamesTheColumnTheOperatorAndWhatIsTyped)
{
    // Spellings of one operator share a code: "=" and "==" give 1, "!=" and "<>" give 2, and
    // BETWEEN gives 5 with or without NOT. The column comes back as the schema spells it, so NAME
    // gives name. With lower(name) on the left the cursor is still at a value, but column and type
    // stay empty. A closed literal ends the value position, while a number just before the cursor
    // still counts as being typed.
    const std::vector<ContextCase> cases = {
        {"name = 'Jo|", true, "name", "Jo", 1, "VARCHAR"},
        {"name = |", true, "name", "", 1, "VARCHAR"},
        {"name == 'x|", true, "name", "x", 1, "VARCHAR"},
        {"\"full name\" != 'x|", true, "full name", "x", 2, "VARCHAR"},
        {"name <> |", true, "name", "", 2, "VARCHAR"},
        {"NAME IN ('a', 'b|", true, "name", "b", 3, "VARCHAR"},
        {"name NOT IN (|", true, "name", "", 4, "VARCHAR"},
        {"amount BETWEEN 1 AND 2|", true, "amount", "2", 5, "DOUBLE"},
        {"amount not between |", true, "amount", "", 5, "DOUBLE"},
        {"name IS |", true, "name", "", 6, "VARCHAR"},
        {"name IS NOT NU|", true, "name", "NU", 7, "VARCHAR"},
        {"CASE name WHEN 'a' THEN 1 WHEN '|", true, "name", "", 8, "VARCHAR"},
        {"name LIKE 'J%|", true, "name", "J%", 9, "VARCHAR"},
        {"name NOT ILIKE '|", true, "name", "", 10, "VARCHAR"},
        {"amount > 1|", true, "amount", "1", 0, "DOUBLE"},
        {"t.\"day\" = '2024|", true, "day", "2024", 1, "DATE"},
        {"lower(name) = '|", true, "", "", 1, ""},
        {"name = 'it''s|", true, "name", "it's", 1, "VARCHAR"},
        {"name = 'a' AND day = |", true, "day", "", 1, "DATE"},
        {"name = 'é|", true, "name", "é", 1, "VARCHAR"},
        {"name = 'done'|", false},
        {"CASE WHEN |", false},
        {"upper(|", false},
        {"name = 'x' -- note |", false},
        {"|", false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        const size_t cursor = testCase.text.find('|');
        // Takes the bar out, so the cursor is the byte offset where it stood: "name = 'Jo|"
        // becomes a 10-byte text with the cursor at 10, its end. Only the first bar is a marker,
        // so a row cannot use "||" before its cursor.
        const std::string expression = testCase.text.substr(0, cursor) + testCase.text.substr(cursor + 1);
        const CValueContext context = VornExpressionParser::AnalyzeValueContext(expression, cursor, schema);
        EXPECT_EQ(context.isInValuePosition, testCase.inValuePosition);
        EXPECT_EQ(context.targetColumn, testCase.target);
        EXPECT_EQ(context.partialValue, testCase.partial);
        EXPECT_EQ(context.operatorCode, testCase.op);
        EXPECT_EQ(context.expectedTypeName, testCase.type);
    }
}

TEST(ExpressionParser, TheCursorMayStandInsideOrPastTheText)
{
    const std::string expression = "name = 'ab' AND amount = 3";
    // Offset 9 lies between a and b of the literal. Only the text before the cursor is the partial
    // value, so b is left out.
    const CValueContext inside = VornExpressionParser::AnalyzeValueContext(expression, 9, schema);
    EXPECT_TRUE(inside.isInValuePosition);
    EXPECT_EQ(inside.partialValue, "a");
    // The text has 26 bytes; a cursor beyond that reads as one at its end.
    const CValueContext past = VornExpressionParser::AnalyzeValueContext(expression, 1000, schema);
    EXPECT_EQ(past.targetColumn, "amount");
    EXPECT_EQ(past.partialValue, "3");
}
