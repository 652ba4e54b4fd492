/*
 * Checks how values are shown in one-line summaries. summaryText adds quotes to text and marks a
 * missing value, escapedForValueDisplay replaces characters that would break or blur a line, and
 * summaryList joins ready items up to a limit.
 */
#include "VornCore/Values/ValueDisplayText.h"

#include "Values/ValuePrinting.h"

#include <gtest/gtest.h>

using namespace vorn;

TEST(ValueDisplayText, QuotesAndEscapesOnlyTextValues)
{
    EXPECT_EQ(summaryText(AnyDatabaseValue("")), "''");
    // The quotes tell the text 42 from the number 42, and further down the text NULL from a
    // missing value.
    EXPECT_EQ(summaryText(AnyDatabaseValue("42")), "'42'");
    EXPECT_EQ(summaryText(AnyDatabaseValue(int8_t(42))), "42");
    EXPECT_EQ(summaryText(AnyDatabaseValue("it's")), "'it\\'s'");
    EXPECT_EQ(summaryText(AnyDatabaseValue(true)), "true");
    // A list shows its text as the engine writes it: a string inside quoted
    // only where it would read as something else there.
    EXPECT_EQ(summaryText(AnyDatabaseValue(DatabaseValueList {AnyDatabaseValue("a'b")})), "['a\\'b']");
    EXPECT_EQ(summaryText(AnyDatabaseValue(DatabaseValueList {AnyDatabaseValue("ab")})), "[ab]");
    EXPECT_EQ(summaryText(OptionalDatabaseValue {}), "NULL");
    EXPECT_EQ(summaryText(OptionalDatabaseValue {AnyDatabaseValue("NULL")}), "'NULL'");
}

TEST(ValueDisplayText, EscapesCharactersThatBreakOneLine)
{
    struct Case {
        const char* input;
        const char* output;
    };
    const Case cases[] = {
        {"a\tb", "a\\tb"},
        {"a\nb\r", "a\\nb\\r"},
        {"x|y", "x\\u{7C}y"},
        {"back\\slash", "back\\\\slash"},
        {"no\u00a0break", "no\\u{A0}break"},
        {"zero\u200bwidth", "zero\\u{200B}width"},
        {"vertical\vtab", "vertical\\u{B}tab"},
        {"nul\x01", "nul\\u{1}"},
        {"line\u2028sep", "line\\u{2028}sep"},
        {"soft\u00adhyphen", "soft\\u{AD}hyphen"},
        {"plain space", "plain space"},
        {"caf\u00e9 \U0001F600 \u65e5\u672c", "caf\u00e9 \U0001F600 \u65e5\u672c"},
        {"bad\xff", "bad\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(escapedForValueDisplay(c.input), c.output);
    }
    // Not idempotent: escaping twice doubles the backslashes again.
    EXPECT_EQ(escapedForValueDisplay(escapedForValueDisplay("\\")), "\\\\\\\\");
}

TEST(ValueDisplayText, SummaryListCutsAfterTheLimit)
{
    // Builds the texts "1" up to count, so the last item shown also tells how many were kept.
    const auto numbered = [](int count) {
        std::vector<std::string> items;
        for (int i = 1; i <= count; ++i)
            items.push_back(std::to_string(i));
        return items;
    };
    EXPECT_EQ(summaryList(100, {}), "");
    EXPECT_EQ(summaryList(100, {"a", "b"}), "a, b");

    // Exactly as many items as the limit must not be cut; the ellipsis starts with one more.
    const std::string hundred = summaryList(100, numbered(100));
    EXPECT_EQ(hundred.substr(hundred.size() - 7), "99, 100");
    EXPECT_EQ(hundred.find("\u2026"), std::string::npos);

    const std::string hundredAndOne = summaryList(100, numbered(101));
    EXPECT_EQ(hundredAndOne, summaryList(100, numbered(100)) + ", \u2026 and 1 more (101 total)");

    const std::string many = summaryList(100, numbered(150));
    // Only the tail is compared. Its length is taken from the expected text in bytes, since the
    // ellipsis needs three of them in UTF-8.
    EXPECT_EQ(many.substr(many.size() - std::string("100, \u2026 and 50 more (150 total)").size()), "100, \u2026 and 50 more (150 total)");
    EXPECT_EQ(summaryList(2, {"a", "b", "c"}), "a, b, \u2026 and 1 more (3 total)");
}
