// Quick help: the word under the pointer, its help, and the parts of a call
// the Alt highlight marks.

#include "EditorTestSupport.h"

#include "VornEditor/QuickHelp/QuickHelpProvider.h"

#include <gtest/gtest.h>

namespace vorn::editor {
namespace {

// Each call builds a new provider that is gone at the end of the expression, so a result kept in a
// variable has to own its texts.
QuickHelpProvider provider()
{
    return QuickHelpProvider(VornEditorLanguage::exampleVornSQL(), VornEditorTheme::lightTheme());
}

TEST(QuickHelpProvider, FunctionsCarryTheirWholeHelpMatchedInAnyCase)
{
    const auto info = provider().info(QStringLiteral("SPLIT"));
    ASSERT_TRUE(info);
    // The symbol's name is spelled as in the language, not as it was asked for.
    EXPECT_EQ(info->symbolName, u"split");
    EXPECT_EQ(info->kind, QuickHelpInfo::Kind::function);
    EXPECT_EQ(info->summary, QStringLiteral("Splits the string along the separator."));
    ASSERT_TRUE(info->signature);
    // The signature is put together from the function's name, its parameters with their types, and
    // its return type.
    EXPECT_EQ(info->signature->plainText(), u"split(string: STRING, separator: STRING) -> STRING[]");
    ASSERT_EQ(info->parameters.size(), 2u);
    EXPECT_EQ(info->parameters[1].name, u"separator");
    EXPECT_EQ(info->returnDescription, QStringLiteral("A value of type `STRING[]`."));
    EXPECT_TRUE(info->discussion);
}

TEST(QuickHelpProvider, KindsAndWhatHasNoHelp)
{
    // Aggregate and expand functions have kinds of their own, which follow from the function's
    // type in the language.
    EXPECT_EQ(provider().info(QStringLiteral("count"))->kind, QuickHelpInfo::Kind::aggregateFunction);
    // An empty text in the language becomes an absent value, so whoever shows the help can test
    // for presence alone.
    EXPECT_FALSE(provider().info(QStringLiteral("count"))->discussion) << "empty documentation";
    EXPECT_EQ(provider().info(QStringLiteral("unnest"))->kind, QuickHelpInfo::Kind::expandFunction);
    const auto variable = provider().info(QStringLiteral("current_date"));
    ASSERT_TRUE(variable);
    EXPECT_EQ(variable->kind, QuickHelpInfo::Kind::variable);
    EXPECT_TRUE(variable->parameters.empty());
    const auto type = provider().info(QStringLiteral("Timestamp"));
    ASSERT_TRUE(type);
    EXPECT_EQ(type->kind, QuickHelpInfo::Kind::dataType);
    EXPECT_FALSE(type->summary) << "an empty description";
    EXPECT_FALSE(provider().info(QStringLiteral("SELECT"))) << "keywords have no quick help";
    EXPECT_FALSE(provider().info(QStringLiteral("nothing")));
    EXPECT_FALSE(provider().info(QString()));
}

TEST(QuickHelpProvider, WordRangesTouchThePosition)
{
    const QString text = QStringLiteral("a  split_x(b)");
    // The word fills positions 3 to 9. Position 10 is the parenthesis, but it still touches the
    // word's end and finds it; position 2 has a blank on both sides and finds nothing.
    EXPECT_EQ(QuickHelpProvider::wordRange(5, text), (TextRange {3, 7}));
    EXPECT_EQ(QuickHelpProvider::wordRange(10, text), (TextRange {3, 7})) << "just after the word";
    EXPECT_FALSE(QuickHelpProvider::wordRange(2, text)) << "between two spaces";
    EXPECT_FALSE(QuickHelpProvider::wordRange(-1, text));
    EXPECT_FALSE(QuickHelpProvider::wordRange(99, text));
    // The word stops before the surrogate pair, so "cd" is not joined to it.
    EXPECT_EQ(QuickHelpProvider::wordRange(1, QStringLiteral("ab\U0001F600cd")), (TextRange {0, 2}))
        << "a character outside the basic plane ends it";
    // Accented letters belong to a word here, whereas the tokenizer ends a word at a precomposed
    // letter.
    EXPECT_EQ(QuickHelpProvider::wordRange(1, QStringLiteral("été")), (TextRange {0, 3}));
    // The word at 6 is split_x as a whole. It is no known name, and the known "split" at its start
    // does not count.
    EXPECT_EQ(provider().info(6, text), std::nullopt);
    EXPECT_EQ(provider().info(2, QStringLiteral("count(x)"))->symbolName, u"count");
}

TEST(CallRanges, TheWholeCallItsHeadAndItsTopLevelArguments)
{
    const QString text = QStringLiteral("SPLIT  (a, (b + c), 'x,y') tail");
    const auto call = CallRanges::includingCallArguments({0, 5}, text);
    ASSERT_TRUE(call);
    // The blanks between the name and the parenthesis are allowed. The closing parenthesis that
    // matches the first one is at 25, so the call is 26 long; the inner pair does not end it.
    EXPECT_EQ(*call, (TextRange {0, 26}));
    const TextRange head = CallRanges::throughOpeningParenthesis(*call, text);
    // The head covers the name, both blanks and the opening parenthesis at 7. Its end is where the
    // search for arguments starts.
    EXPECT_EQ(head, (TextRange {0, 8}));
    const auto arguments = CallRanges::argumentRanges(*call, head.end(), text);
    ASSERT_EQ(arguments.size(), 3u) << "the comma inside the quotes does not split";
    EXPECT_EQ(text.mid(arguments[0].location, arguments[0].length), u"a");
    // The comma before this argument is left out, but the blank after the comma is kept.
    EXPECT_EQ(text.mid(arguments[1].location, arguments[1].length), u" (b + c)");
    EXPECT_EQ(text.mid(arguments[2].location, arguments[2].length), u" 'x,y')") << "runs through the parenthesis";
}

TEST(CallRanges, NoCallWithoutAClosedArgumentList)
{
    EXPECT_FALSE(CallRanges::includingCallArguments({0, 5}, QStringLiteral("split\n(a)"))) << "a line break between";
    // An argument list that is never closed gives no call at all, not one that runs to the end of
    // the text.
    EXPECT_FALSE(CallRanges::includingCallArguments({0, 5}, QStringLiteral("split(a, b")));
    EXPECT_FALSE(CallRanges::includingCallArguments({0, 5}, QStringLiteral("split a")));
    // Without a parenthesis the range comes back unchanged.
    EXPECT_EQ(CallRanges::throughOpeningParenthesis({0, 5}, QStringLiteral("count")), (TextRange {0, 5}));
    EXPECT_TRUE(CallRanges::argumentRanges({0, 7}, 6, QStringLiteral("count()")).empty()) << "empty arguments drop";
}

} // namespace
} // namespace vorn::editor
