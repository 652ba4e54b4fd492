// What the text around the caret says to completion: the word being typed,
// the quoted literal the caret is in, a line comment.

#include "EditorTestSupport.h"

#include "VornEditor/Editing/TextContext.h"

#include <gtest/gtest.h>

namespace vorn::editor {
namespace {

struct WordCase {
    const char* name;
    QString text;
    qsizetype cursor;
    // std::nullopt when no word ends at the cursor; otherwise the start of the word and its text
    // up to the cursor.
    std::optional<WordBeforeCursor> expected;
};

void PrintTo(const WordCase& row, std::ostream* out) { *out << row.name; }

class WordBefore : public testing::TestWithParam<WordCase> { };

TEST_P(WordBefore, RunsBackToASeparator)
{
    EXPECT_EQ(wordBeforeCursor(GetParam().text, GetParam().cursor), GetParam().expected);
}

// Blanks, line breaks, parentheses and points end a word, but quotes and operators do not, so "x
// >='ab" yields ">='ab" from 2. A cursor past the end is clamped: 9 in "ab" still gives the whole
// word. The emoji takes two units, which is why the cursor after the "a" behind it is 5.
INSTANTIATE_TEST_SUITE_P(Cases, WordBefore,
    testing::Values(WordCase {"Letters", QStringLiteral("SELECT ab"), 9, WordBeforeCursor {7, QStringLiteral("ab")}},
        WordCase {"AfterAParenthesis", QStringLiteral("sum(pri"), 7, WordBeforeCursor {4, QStringLiteral("pri")}},
        WordCase {"AfterAPoint", QStringLiteral("a.up"), 4, WordBeforeCursor {2, QStringLiteral("up")}},
        WordCase {"QuotesAndOperatorsBelong", QStringLiteral("x >='ab"), 7, WordBeforeCursor {2, QStringLiteral(">='ab")}},
        WordCase {"DigitsBelong", QStringLiteral("a 12"), 4, WordBeforeCursor {2, QStringLiteral("12")}},
        WordCase {"AfterASpace", QStringLiteral("SELECT "), 7, std::nullopt},
        WordCase {"AtTheStart", QStringLiteral("abc"), 0, std::nullopt},
        WordCase {"EmptyText", QString(), 3, std::nullopt},
        WordCase {"CursorPastTheEnd", QStringLiteral("ab"), 9, WordBeforeCursor {0, QStringLiteral("ab")}},
        WordCase {"EmojiIsPartOfTheWord", QStringLiteral("x \U0001F600a"), 5, WordBeforeCursor {2, QStringLiteral("\U0001F600a")}},
        WordCase {"LineBreakSeparates", QStringLiteral("a\nbc"), 4, WordBeforeCursor {2, QStringLiteral("bc")}}),
    [](const auto& row) { return std::string(row.param.name); });

struct LiteralCase {
    const char* name;
    QString text;
    qsizetype position;
    std::optional<qsizetype> start; // none: outside every literal
    QString typed;
    // Offset of the closing quote, or none when the literal is left open.
    std::optional<qsizetype> closing;
};

void PrintTo(const LiteralCase& row, std::ostream* out) { *out << row.name; }

class Literal : public testing::TestWithParam<LiteralCase> { };

TEST_P(Literal, FindsTheQuotedLiteralAroundThePosition)
{
    const auto context = stringLiteralContext(GetParam().text, GetParam().position);
    // Presence is checked first and fatally. Rows outside a literal end at the return below, as
    // there is nothing to dereference; their typed and closing values are not compared.
    ASSERT_EQ(context.has_value(), GetParam().start.has_value());
    if (!context)
        return;
    EXPECT_EQ(context->start, *GetParam().start);
    EXPECT_EQ(context->typed, GetParam().typed);
    EXPECT_EQ(context->closing, GetParam().closing);
}

// In "a = 'Bos'" the quotes are at 4 and 8, and positions 5 to 8 count as inside, so the caret may
// touch the closing quote. The typed text stops at the position and keeps a doubled quote as
// written: "O''B", not "O'B". The scan covers one line, so a quote left open on the line above has
// no effect. A position past the end is outside, unlike the word lookup above, which clamps it.
INSTANTIATE_TEST_SUITE_P(Cases, Literal,
    testing::Values(LiteralCase {"Inside", QStringLiteral("a = 'Bos'"), 7, 5, QStringLiteral("Bo"), 8},
        LiteralCase {"RightAfterTheOpeningQuote", QStringLiteral("a = 'Bos'"), 5, 5, QString(), 8},
        LiteralCase {"AtTheClosingQuote", QStringLiteral("a = 'Bos'"), 8, 5, QStringLiteral("Bos"), 8},
        LiteralCase {"AfterTheClosingQuote", QStringLiteral("a = 'Bos'"), 9, std::nullopt, QString(), std::nullopt},
        LiteralCase {"AtTheOpeningQuote", QStringLiteral("a = 'Bos'"), 4, std::nullopt, QString(), std::nullopt},
        LiteralCase {"LeftOpen", QStringLiteral("a = 'Bo"), 7, 5, QStringLiteral("Bo"), std::nullopt},
        LiteralCase {"EscapedQuoteStaysInside", QStringLiteral("'O''Br'"), 5, 1, QStringLiteral("O''B"), 6},
        LiteralCase {"DoubleQuotesCount", QStringLiteral("\"col"), 3, 1, QStringLiteral("co"), std::nullopt},
        LiteralCase {"AnEarlierLiteralIsLeftBehind", QStringLiteral("'a' = 'b"), 8, 7, QStringLiteral("b"), std::nullopt},
        LiteralCase {"OnlyItsOwnLine", QStringLiteral("'a\nb"), 4, std::nullopt, QString(), std::nullopt},
        LiteralCase {"OutsideTheText", QStringLiteral("'a'"), 9, std::nullopt, QString(), std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(LineComment, StartsAtTwoHyphensOutsideQuotes)
{
    EXPECT_TRUE(isInsideLineComment(QStringLiteral("a -- b"), 6));
    EXPECT_TRUE(isInsideLineComment(QStringLiteral("a -- b"), 4));
    // The hyphens are at 2 and 3, so position 3 lies between them and already counts as inside the
    // comment.
    EXPECT_TRUE(isInsideLineComment(QStringLiteral("a --"), 3)) << "the second hyphen may stand at the position";
    EXPECT_FALSE(isInsideLineComment(QStringLiteral("a - b"), 5));
    // Hyphens within quotes start no comment, even for a position after the closing quote.
    EXPECT_FALSE(isInsideLineComment(QStringLiteral("'--' x"), 6)) << "inside quotes";
    EXPECT_FALSE(isInsideLineComment(QStringLiteral("-- a\nb"), 6)) << "the next line";
    // A position past the end is accepted and gives false when the text has no comment.
    EXPECT_FALSE(isInsideLineComment(QStringLiteral("a"), 5));
}

} // namespace
} // namespace vorn::editor
