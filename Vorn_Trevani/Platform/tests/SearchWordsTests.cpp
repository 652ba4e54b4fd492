/*
 * Checks how searchWords walks a text into pairs of a character as written and its normalised
 * form, and how searchText makes the searchable text from them. The table of cases looks at that
 * final text; the later tests look at the pairs, which must stay one per visible character even
 * where lower-casing changes the length.
 */
#include "VornTrevani/Platform/SearchWords.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

struct SearchCase {
    const char* label;
    QString text;
    QString expected;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside SearchCase;
// failures then show the label.
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.label; }

class SearchWordsText : public ::testing::TestWithParam<SearchCase> {};

} // namespace

TEST_P(SearchWordsText, NormalisesToLowerCaseWordsWithSingleSpaces)
{
    // A run of separators gives a space only when a word follows: "-draft-" keeps the leading one
    // and loses the trailing one, and "__" gives nothing.
    EXPECT_EQ(searchText(searchWords(GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    SearchWords, SearchWordsText,
    ::testing::Values(
        SearchCase{"UnderscoresAndHyphenBecomeOneSpaceEach", QStringLiteral("Sales__Report-2024"),
                   QStringLiteral("sales report 2024")},
        SearchCase{"HyphensAroundAWordKeepOnlyTheLeadingSpace", QStringLiteral("-draft-"), QStringLiteral(" draft")},
        SearchCase{"EmptyStaysEmpty", QString(), QString()},
        SearchCase{"MixedSeparatorRunsFoldIntoOne", QStringLiteral("a _-_ b"), QStringLiteral("a b")},
        SearchCase{"OnlySeparatorsGiveNothing", QStringLiteral("__"), QString()},
        SearchCase{"OtherPunctuationStays", QStringLiteral("Q1.Sales/EU"), QStringLiteral("q1.sales/eu")},
        SearchCase{"AccentedLettersLowerCaseAndKeepTheirMarks", QStringLiteral("ÉTÉ_Ü"), QStringLiteral("été ü")},
        SearchCase{"TabsAreNotSeparators", QStringLiteral("A\tB"), QStringLiteral("a\tb")}),
    [](const ::testing::TestParamInfo<SearchCase>& caseInfo) { return std::string(caseInfo.param.label); });

TEST(SearchWords, PairsKeepTheCharacterAsWritten)
{
    // The run "_-" becomes a single pair, written as its first separator, so five characters give
    // four pairs.
    const auto characters = searchWords(QStringLiteral("Ab_-C"));
    const std::vector<SearchCharacter> expected{
        {QStringLiteral("A"), QStringLiteral("a")},
        {QStringLiteral("b"), QStringLiteral("b")},
        {QStringLiteral("_"), QStringLiteral(" ")},
        {QStringLiteral("C"), QStringLiteral("c")},
    };
    EXPECT_EQ(characters, expected);
}

TEST(SearchWords, CharactersAreWholeGraphemeClusters)
{
    // "e" with a combining acute accent, and a flag made of two code points
    // outside the basic plane: each is one character of the walk.
    const QString text = QStringLiteral("E\u0301-") + QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA");
    const auto characters = searchWords(text);
    ASSERT_EQ(characters.size(), 3u);
    EXPECT_EQ(characters[0].written, QStringLiteral("E\u0301"));
    EXPECT_EQ(characters[0].normalised, QStringLiteral("e\u0301"));
    EXPECT_EQ(characters[1].normalised, QStringLiteral(" "));
    // Each of the flag's two code points takes two UTF-16 units, so size() is 4.
    EXPECT_EQ(characters[2].written.size(), 4) << "two surrogate pairs in one character";
}

TEST(SearchWords, FullCaseMappingKeepsTheWalkAligned)
{
    // Capital I with dot above lowers to "i" plus a combining dot: still one
    // character, so the words after it stay paired with their written form.
    const auto characters = searchWords(QStringLiteral("\u0130L_X"));
    // Were the combining dot a pair of its own, there would be five and X would no longer be at
    // index 3.
    ASSERT_EQ(characters.size(), 4u);
    EXPECT_EQ(characters[0].normalised, QStringLiteral("i\u0307"));
    EXPECT_EQ(characters[3].written, QStringLiteral("X"));
    EXPECT_EQ(characters[3].normalised, QStringLiteral("x"));
}
