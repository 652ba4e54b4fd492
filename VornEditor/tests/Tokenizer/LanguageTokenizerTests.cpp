/*
 * Checks that the tokenizer cuts a text into typed ranges counted in UTF-16 units, as QString
 * counts. A table of texts runs against the example language, then small languages built by hand
 * show how names are matched, and the last test reads a stretch of a text through scan, which
 * hands each token to a callback. Blanks, punctuation and characters that belong to no word give
 * no token, so gaps between the expected ranges are intended.
 */
#include "VornEditor/Tokenizer/LanguageTokenizer.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace vorn::editor {

// Stands in Token's own namespace and not in the unnamed one, because GoogleTest reaches it by
// argument-dependent lookup, which does not search the unnamed namespace.
void PrintTo(const Token& token, std::ostream* out)
{
    // The token's type is used as an index, so these names must keep the order of TokenType and
    // gain an entry when it does.
    static const char* const names[] = {"keyword", "function", "aggregateFunction", "expandFunction", "variable",
        "dataType", "string", "number", "comment", "plainText"};
    *out << names[int(token.type)] << "(" << token.range.location << "," << token.range.length << ")";
}

namespace {

using T = TokenType;

// The expected tokens stand in text order, each as its type followed by start and length.
struct TokenizerCase {
    const char* name;
    QString text;
    std::vector<Token> expected;
};

void PrintTo(const TokenizerCase& row, std::ostream* out)
{
    *out << row.name;
}

class TokenizingTheExampleLanguage : public testing::TestWithParam<TokenizerCase> { };

TEST_P(TokenizingTheExampleLanguage, GivesTypedTokensInUtf16Positions)
{
    const LanguageTokenizer tokenizer(VornEditorLanguage::exampleVornSQL());
    EXPECT_EQ(tokenizer.tokenize(GetParam().text), GetParam().expected);
}

// An opening quote or comment sign without its end gives no token, and the words after it are read
// as usual: 'open yields plain text from 1. A number takes its point only when a digit follows, so
// "12." is two units long, and "1e5" falls into the number 1 and the word e5. Quotes belong to a
// string token but not to a double-quoted name. In STRING[] the type's name matches and the
// brackets give no token.
INSTANTIATE_TEST_SUITE_P(Cases, TokenizingTheExampleLanguage,
    testing::Values(
        TokenizerCase {"QueryWithComment", QStringLiteral("SELECT count(x) FROM t -- note"),
            {{T::keyword, {0, 6}}, {T::aggregateFunction, {7, 5}}, {T::plainText, {13, 1}}, {T::keyword, {16, 4}},
                {T::plainText, {21, 1}}, {T::comment, {23, 7}}}},
        TokenizerCase {"NamesInAnyLetterCase", QStringLiteral("select Current_Date, UNNEST(l)"),
            {{T::keyword, {0, 6}}, {T::variable, {7, 12}}, {T::expandFunction, {21, 6}}, {T::plainText, {28, 1}}}},
        TokenizerCase {"DoubledQuoteInsideAString", QStringLiteral("'it''s'"), {{T::string, {0, 7}}}},
        TokenizerCase {"StringAcrossLines", QStringLiteral("'a\nb' x"), {{T::string, {0, 5}}, {T::plainText, {6, 1}}}},
        TokenizerCase {"UnterminatedString", QStringLiteral("'open"), {{T::plainText, {1, 4}}}},
        TokenizerCase {"BlockCommentAcrossLines", QStringLiteral("/* a\nb */ x"), {{T::comment, {0, 9}}, {T::plainText, {10, 1}}}},
        TokenizerCase {"UnterminatedBlockComment", QStringLiteral("/* open"), {{T::plainText, {3, 4}}}},
        TokenizerCase {"LineCommentEndsAtTheLineFeed", QStringLiteral("a -- b\nc"),
            {{T::plainText, {0, 1}}, {T::comment, {2, 4}}, {T::plainText, {7, 1}}}},
        TokenizerCase {"DecimalNumber", QStringLiteral("12.5"), {{T::number, {0, 4}}}},
        TokenizerCase {"NumberWithoutFraction", QStringLiteral("12."), {{T::number, {0, 2}}}},
        TokenizerCase {"ExponentIsAWord", QStringLiteral("1e5"), {{T::number, {0, 1}}, {T::plainText, {1, 2}}}},
        TokenizerCase {"NumberWords", QStringLiteral("nan Inf INFINITY info"),
            {{T::number, {0, 3}}, {T::number, {4, 3}}, {T::number, {8, 8}}, {T::plainText, {17, 4}}}},
        TokenizerCase {"DoubleQuotedName", QStringLiteral("\"price\""), {{T::plainText, {1, 5}}}},
        TokenizerCase {"PrecomposedLetterEndsAWord", QStringLiteral("\u00FCber"), {{T::plainText, {1, 3}}}},
        TokenizerCase {"EmojiCountsTwoUnits", QStringLiteral("\U0001F600 a"), {{T::plainText, {3, 1}}}},
        TokenizerCase {"PillCharacterGivesNoToken", QStringLiteral("a\uFFFCb"), {{T::plainText, {0, 1}}, {T::plainText, {2, 1}}}},
        TokenizerCase {"FunctionAndDataTypes", QStringLiteral("trim_clean TINYINT STRING[]"),
            {{T::function, {0, 10}}, {T::dataType, {11, 7}}, {T::dataType, {19, 6}}}},
        TokenizerCase {"EmptyText", QString(), {}}),
    [](const testing::TestParamInfo<TokenizerCase>& row) { return std::string(row.param.name); });

TEST(LanguageTokenizer, WithoutNamesEveryWordIsPlainTextWhileLiteralsKeepTheirTypes)
{
    // Strings, numbers and comments are recognised by their form, so they need no entry in the
    // language's lists.
    const LanguageTokenizer tokenizer(VornEditorLanguage {QStringLiteral("none"), LanguageType::VornSQL, {}, {}, {}, {}});
    const std::vector<Token> expected {
        {T::plainText, {0, 6}}, {T::string, {7, 3}}, {T::number, {11, 1}}, {T::comment, {13, 4}}};
    EXPECT_EQ(tokenizer.tokenize(QStringLiteral("SELECT 'x' 1 -- c")), expected);
}

TEST(LanguageTokenizer, ANameInSeveralListsTakesTheFirstKindAndNamesWithBlanksNeverMatch)
{
    // The same name is given as a keyword and, in other letter case, as a function. "Count" comes
    // out as a keyword, so the keyword list goes before the functions.
    VornEditorLanguage language {QStringLiteral("mixed"), LanguageType::VornSQL, {"count"}, {}, {}, {}};
    language.functions.emplace_back(QStringLiteral("COUNT"), std::vector<LanguageFunctionParameter> {}, std::nullopt,
        QString(), QString(), LanguageFunctionType::aggregate);
    language.variables.emplace_back(QStringLiteral("STRASSE"), QString());
    // The text is looked up word by word, so a name that contains blanks can never be equal to a
    // word; its four parts come out as plain text.
    language.dataTypes.emplace_back(QStringLiteral("TIMESTAMP WITH TIME ZONE"), QString(), QString());
    const LanguageTokenizer tokenizer(language);
    // The last token also shows that "stra" does not match STRASSE: only whole names count.
    const std::vector<Token> expected {{T::keyword, {0, 5}}, {T::plainText, {6, 9}}, {T::plainText, {16, 4}},
        {T::plainText, {21, 4}}, {T::plainText, {26, 4}}, {T::plainText, {31, 4}}};
    EXPECT_EQ(tokenizer.tokenize(QStringLiteral("Count TIMESTAMP WITH TIME ZONE stra")), expected);
    // Full upper-casing: a name with «ß» is known under «SS».
    language.variables.front().name = QStringLiteral("stra\u00DFe");
    // Upper-casing turns «straße» into STRASSE, seven letters from six, and the word "strasse"
    // gives the same, so they meet.
    EXPECT_EQ(LanguageTokenizer(language).tokenize(QStringLiteral("strasse")).front().type, T::variable);
}

} // namespace
} // namespace vorn::editor

namespace vorn::editor {
namespace {

TEST(LanguageTokenizerScan, AStretchReadsAsIfItStoodAloneAndStopsOnRequest)
{
    const LanguageTokenizer tokenizer(VornEditorLanguage::exampleVornSQL());
    // In the whole text the quotes at 2 and 7 would form one string. The stretch starts at 5,
    // behind the pill, so the quote at 7 has no partner and SELECT is read as a keyword.
    const QString text = QStringLiteral("x 'a\uFFFC b' SELECT /* c */ 12");
    // The stretch after the pill: its quote has no partner there.
    const qsizetype begin = text.indexOf(QChar(0xFFFC)) + 1;
    std::vector<Token> scanned;
    // Returning true asks for the next token.
    tokenizer.scan(text, begin, text.size(), [&](const Token& token) {
        scanned.push_back(token);
        return true;
    });
    // The reference result reads the stretch as a text of its own. Its positions start at 0 and
    // are moved by begin, because scan reports positions in the full text.
    std::vector<Token> alone = tokenizer.tokenize(text.mid(begin));
    for (Token& token : alone)
        token.range.location += begin;
    EXPECT_EQ(scanned, alone);
    // Without this, two empty lists would pass the comparison above.
    ASSERT_FALSE(scanned.empty());
    std::vector<Token> first;
    tokenizer.scan(text, begin, text.size(), [&](const Token& token) {
        first.push_back(token);
        return false;
    });
    // The stretch holds four tokens (b, SELECT, the comment and 12), so a single one shows that
    // false ended the scan.
    EXPECT_EQ(first.size(), 1u);
}

} // namespace
} // namespace vorn::editor
