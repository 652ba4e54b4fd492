/*
 * Exercises fuzzy and prefix matching, from splitting a candidate into characters up to ordering
 * whole completion lists. A candidate is first tokenized into user-perceived characters with a
 * folded form beside each, and a query is then matched against those, giving a weight and the
 * matched ranges. The filters apply that to each item's search text, drop the misses and sort the
 * rest. Ranges count characters and not UTF-16 units, which the emoji and accent cases depend on.
 */
#include "VornEditor/Completion/FuzzySearch.h"
#include "VornEditor/Language/VornEditorLanguage.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace vorn::editor {

// Stays outside the unnamed namespace because gtest finds PrintTo by argument-dependent lookup in
// the namespace of the result type, which does not reach into a nested unnamed namespace. Without
// it a failed comparison would print raw bytes.
void PrintTo(const FuzzySearchMatchResult& result, std::ostream* out)
{
    *out << "weight " << result.weight << " parts";
    for (const TextRange& part : result.matchedParts)
        *out << " (" << part.location << "," << part.length << ")";
}

namespace {

// The items have no entity, so their search text is the title itself. That lets the tests state
// candidates as plain strings.
std::vector<CompletionItem> items(std::initializer_list<const char*> titles)
{
    std::vector<CompletionItem> result;
    for (const char* title : titles)
        result.push_back({QString::fromUtf8(title), QString(), CompletionType::columnValue, nullptr});
    return result;
}

// Reduces a scored list to its titles in order, so one comparison checks both which items were
// kept and how they were sorted.
std::vector<QString> titles(const std::vector<ScoredCompletion>& scored)
{
    std::vector<QString> result;
    for (const ScoredCompletion& entry : scored)
        result.push_back(entry.item.title);
    return result;
}

std::vector<QString> strings(std::initializer_list<const char*> texts)
{
    std::vector<QString> result;
    for (const char* text : texts)
        result.push_back(QString::fromUtf8(text));
    return result;
}

struct TokenizingCase {
    const char* name;
    QString text;
    std::vector<FuzzySearchCharacter> expected;
};

void PrintTo(const TokenizingCase& row, std::ostream* out)
{
    *out << row.name;
}

class TokenizingACandidate : public testing::TestWithParam<TokenizingCase> { };

// Tokenizing keeps the original character beside its folded form, with separators folded to a
// space. In Or_D- the underscore becomes one separator and the final hyphen vanishes, leaving four
// characters. A leading separator is kept.
TEST_P(TokenizingACandidate, FoldsRunsOfSeparatorsAndDropsATrailingOne)
{
    EXPECT_EQ(FuzzySearchString::tokenizing(GetParam().text).characters, GetParam().expected);
}

FuzzySearchCharacter ch(const QString& content, const QString& normalized)
{
    return {content, normalized};
}

// The last row has nine code units at most but three characters: an emoji made of a surrogate
// pair, a space, and an e with its combining accent. The names from the lambda become part of the
// test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, TokenizingACandidate,
    testing::Values(TokenizingCase {"DoubleUnderscore", QStringLiteral("a__b"),
                        {ch("a", "a"), ch("_", " "), ch("b", "b")}},
        TokenizingCase {"TrailingSeparator", QStringLiteral("a-"), {ch("a", "a")}},
        TokenizingCase {"Empty", QString(), {}},
        TokenizingCase {"LeadingSeparatorKept", QStringLiteral("-a"), {ch("-", " "), ch("a", "a")}},
        TokenizingCase {"CaseKeptBesideLowerCase", QStringLiteral("Or_D-"),
            {ch("O", "o"), ch("r", "r"), ch("_", " "), ch("D", "d")}},
        TokenizingCase {"EmojiAndCombiningAccentAreOneCharacterEach", QStringLiteral("\U0001F600 e\u0301"),
            {ch("\U0001F600", "\U0001F600"), ch(" ", " "), ch("e\u0301", "e\u0301")}}),
    [](const testing::TestParamInfo<TokenizingCase>& row) { return std::string(row.param.name); });

struct MatchCase {
    const char* name;
    QString candidate;
    QString query;
    FuzzySearchMatchResult expected;
};

void PrintTo(const MatchCase& row, std::ostream* out)
{
    *out << row.name;
}

class MatchingAQuery : public testing::TestWithParam<MatchCase> { };

// Hits in one unbroken run add 1, 3, 7, 15 and so on, and a gap starts again at 1. Two adjacent
// hits give 1 + 3 = 4, three give 11, four give 26 and ten give 2036, while two separate hits give
// just 1 + 1 = 2.
TEST_P(MatchingAQuery, WeighsRunsOfConsecutiveHits)
{
    EXPECT_EQ(FuzzySearchString::tokenizing(GetParam().candidate).fuzzyMatch(GetParam().query), GetParam().expected);
}

// Matching takes the first possible hit for each query character: od in order date uses the d at
// index 2, not the one that starts date. If any query character is left unmatched, the result is
// weight 0 with no ranges, even when earlier characters were found.
INSTANTIATE_TEST_SUITE_P(Cases, MatchingAQuery,
    testing::Values(MatchCase {"OneRun", QStringLiteral("abc"), QStringLiteral("bc"), {4, {{1, 2}}}},
        MatchCase {"TwoRuns", QStringLiteral("abc"), QStringLiteral("ac"), {2, {{0, 1}, {2, 1}}}},
        MatchCase {"QueryLongerThanCandidate", QStringLiteral("abc"), QStringLiteral("abcd"), {0, {}}},
        MatchCase {"UpperCaseQuery", QStringLiteral("ab"), QStringLiteral("AB"), {4, {{0, 2}}}},
        MatchCase {"UpperCaseCandidate", QStringLiteral("AB"), QStringLiteral("ab"), {4, {{0, 2}}}},
        MatchCase {"SpaceMatchesAnySeparator", QStringLiteral("Order_Date"), QStringLiteral("order date"),
            {2036, {{0, 10}}}},
        MatchCase {"GreedyTakesTheFirstHit", QStringLiteral("order date"), QStringLiteral("od"), {2, {{0, 1}, {2, 1}}}},
        MatchCase {"MissingCharacter", QStringLiteral("abc"), QStringLiteral("ax"), {0, {}}},
        MatchCase {"EmptyQuery", QStringLiteral("abc"), QString(), {0, {}}},
        MatchCase {"CanonicallyEquivalentAccents", QStringLiteral("Caf\u00E9"), QStringLiteral("cafe\u0301"),
            {26, {{0, 4}}}},
        MatchCase {"EmojiIsOneCharacter", QStringLiteral("\U0001F600_x"), QStringLiteral("\U0001F600 x"),
            {11, {{0, 3}}}}),
    [](const testing::TestParamInfo<MatchCase>& row) { return std::string(row.param.name); });

TEST(FuzzySearch, AVeryLongRunSaturatesInsteadOfOverflowing)
{
    // By the doubling pattern a run of 70 would weigh about 2 to the power 71, beyond a signed
    // 64-bit integer. The weight stops at the maximum, but the matched range still covers the
    // whole run.
    const QString run(70, u'a');
    const FuzzySearchMatchResult result = FuzzySearchString::tokenizing(run).fuzzyMatch(run);
    EXPECT_EQ(result.weight, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(result.matchedParts, (std::vector<TextRange> {{0, 70}}));
}

TEST(FuzzySearch, TheFilterFoldsSeparatorsInTheQueryAndKeepsInputOrderForEqualWeights)
{
    EXPECT_EQ(titles(fuzzyFilter(items({"Order_Date", "other"}), QStringLiteral("order__ date"))), strings({"Order_Date"}));
    // In all three kept words d and a are adjacent, so each weighs 4 and the input order decides.
    // In the next check xay and ay weigh 4 and axy weighs 2, which moves axy to the end.
    EXPECT_EQ(titles(fuzzyFilter(items({"date", "update", "data_type", "x"}), QStringLiteral("da"))),
        strings({"date", "update", "data_type"}));
    EXPECT_EQ(titles(fuzzyFilter(items({"xay", "axy", "ay"}), QStringLiteral("ay"))), strings({"xay", "ay", "axy"}));
    // A query of separators only is empty and matches nothing.
    EXPECT_TRUE(fuzzyFilter(items({"a_b"}), QStringLiteral("__")).empty());
}

TEST(FuzzySearch, TheFinalOrderPrefersPrefixesThenStringOrderForEqualWeights)
{
    // The weights are equal here as well, but the ranking puts the two words that start with da
    // before update, and then sorts those two by their text.
    EXPECT_EQ(titles(fuzzyRanked(items({"date", "update", "data_type"}), QStringLiteral("da"))),
        strings({"data_type", "date", "update"}));
    // Containing the query beats a scattered match, an earlier occurrence a
    // later one; capitals sort before small letters.
    EXPECT_EQ(titles(fuzzyRanked(items({"a_x_b", "xxab", "xab"}), QStringLiteral("ab"))), strings({"xab", "xxab", "a_x_b"}));
    EXPECT_EQ(titles(fuzzyRanked(items({"ab", "Ab"}), QStringLiteral("ab"))), strings({"Ab", "ab"}));
}

TEST(FuzzySearch, FunctionsAreMatchedByTheirSearchText)
{
    // These items do have entities, so a function is matched through its name and parameter names,
    // which is how sep finds split.
    const std::vector<CompletionItem> language = VornEditorLanguage::exampleVornSQL().completionItems();
    const std::vector<ScoredCompletion> ranked = fuzzyRanked(language, QStringLiteral("sep"));
    ASSERT_FALSE(ranked.empty());
    // Only «split(string:separator)» holds s, e, p in order with «sep» together.
    EXPECT_EQ(ranked.front().item.title, u"split");
}

TEST(FuzzySearch, PrefixSearchRanksExactThenCaselessPrefixesThenSubstrings)
{
    // There are three tiers: 1000 for a prefix in the same case, 500 for a prefix that differs in
    // case, and 100 for a match further inside. Text order applies within a tier, so Nevada
    // precedes Newark although it was given later. Oslo matches nothing and is dropped.
    const std::vector<ScoredCompletion> result =
        prefixFilter(items({"new york", "Newark", "Nevada", "Sun Nest", "Oslo"}), QStringLiteral("Ne"), 200);
    EXPECT_EQ(titles(result), strings({"Nevada", "Newark", "new york", "Sun Nest"}));
    EXPECT_EQ(result[0].result, (FuzzySearchMatchResult {1000, {{0, 2}}}));
    EXPECT_EQ(result[2].result, (FuzzySearchMatchResult {500, {{0, 2}}}));
    EXPECT_EQ(result[3].result, (FuzzySearchMatchResult {100, {{4, 2}}}));
}

TEST(FuzzySearch, PrefixSearchCountsCharactersAndComparesCanonically)
{
    // The query is an e plus a combining accent, the candidates hold the composed letter, and they
    // still count as equal. In the first candidate the emoji and the space are one character each,
    // so the match starts at 2.
    const std::vector<ScoredCompletion> result =
        prefixFilter(items({"\U0001F600 \u00E9cole", "\u00E9t\u00E9"}), QStringLiteral("e\u0301"), 200);
    EXPECT_EQ(titles(result), strings({"\u00E9t\u00E9", "\U0001F600 \u00E9cole"}));
    EXPECT_EQ(result[0].result, (FuzzySearchMatchResult {1000, {{0, 1}}}));
    EXPECT_EQ(result[1].result, (FuzzySearchMatchResult {100, {{2, 1}}}));
}

TEST(FuzzySearch, PrefixSearchLimitsItsResultsAndItsScan)
{
    std::vector<CompletionItem> many;
    for (int i = 0; i < 250; ++i)
        many.push_back({QString::number(i), QString(), CompletionType::columnValue, nullptr});
    // An empty query accepts items with weight 1 and no ranges. The last one being 199 shows that
    // input order is kept: sorted as text, 99 would come after it.
    const std::vector<ScoredCompletion> first = prefixFilter(many, QString(), 200);
    ASSERT_EQ(first.size(), 200u);
    EXPECT_EQ(first.back().item.title, u"199");
    EXPECT_EQ(first.back().result, (FuzzySearchMatchResult {1, {}}));
    EXPECT_TRUE(prefixFilter(many, QStringLiteral("1"), 0).empty());
    // With a limit of 1 the scan stops after three hits, before the exact «a».
    EXPECT_EQ(titles(prefixFilter(items({"ca", "ba", "da", "a"}), QStringLiteral("a"), 1)), strings({"ba"}));
}

} // namespace
} // namespace vorn::editor
