/*
 * Exercises the fuzzy matcher and the n-gram index that sits in front of it. FuzzySearchString::of
 * folds a name into characters, and fuzzyMatch weighs the runs of them that a query covers.
 * NGramIndex first narrows its items to those sharing a gram with the query, then matches those
 * candidates and orders them by weight. The last test searches a ConcurrentNGramIndex from several
 * threads while its content is being rebuilt.
 */
#include "VornTrevani/Search/FuzzySearch.h"
#include "VornTrevani/Search/NGramIndex.h"

#include <gtest/gtest.h>

#include <thread>

namespace vorn {
namespace {

// One query against one name. The ranges are start and length pairs counted in folded characters,
// not in UTF-16 units; a weight of 0 with no ranges means no match.
struct MatchCase {
    const char* name;
    QString query;
    QString text;
    int64_t weight;
    std::vector<FuzzyMatchedRange> ranges;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MatchCase. Without it a failing case is printed as raw bytes.
void PrintTo(const MatchCase& c, std::ostream* out)
{
    *out << c.name;
}

class FuzzyMatch : public testing::TestWithParam<MatchCase> { };

TEST_P(FuzzyMatch, WeighsRunsAndKeepsTheMatchedRanges)
{
    const MatchCase& c = GetParam();
    const FuzzySearchMatchResult result = FuzzySearchString::of(c.text).fuzzyMatch(c.query);
    EXPECT_EQ(result.weight, c.weight);
    EXPECT_EQ(result.matchedParts, c.ranges);
}

// The weights fit a run of n characters counting 2^(n+1) - n - 2, added up over the runs: 1, 4, 11
// and 26 for one to four characters, 247 for seven. "acd" in "abcd" is a run of one and a run of
// two, 1 + 4 = 5. The first fitting character is taken: "ab" in "a_ab" uses the a at 0 and the b
// at 3, so it weighs 1 + 1 = 2 and not the 4 of the unbroken run at 2.
INSTANTIATE_TEST_SUITE_P(Cases, FuzzyMatch,
    testing::Values(MatchCase{"WholeRun", "abc", "abc", 11, {{0, 3}}},
        MatchCase{"Gap", "ac", "abc", 2, {{0, 1}, {2, 1}}},
        MatchCase{"GreedyFirstTaken", "ab", "a_ab", 2, {{0, 1}, {3, 1}}},
        MatchCase{"SeparatorMatchesSpace", "my file", "My_File", 247, {{0, 7}}},
        MatchCase{"OutOfOrder", "ba", "ab", 0, {}},
        MatchCase{"MissingCharacter", "abz", "abc", 0, {}},
        MatchCase{"EmptyName", "a", "", 0, {}},
        MatchCase{"UpperCaseNameLowerCaseQuery", "SAL", "sales", 11, {{0, 3}}},
        MatchCase{"AccentedCharacter", "caf\u00E9", "Cafe\u0301 menu", 26, {{0, 4}}},
        MatchCase{"PlainEDoesNotTakeAnAccentedOne", "cafe", "Caf\u00E9", 0, {}},
        MatchCase{"BrokenGramsStillMatchFuzzily", "acd", "abcd", 5, {{0, 1}, {2, 2}}}),
    [](const testing::TestParamInfo<MatchCase>& param) { return std::string(param.param.name); });

TEST(FuzzySearchString, RunsOfSeparatorsAreOneAndATrailingOneIsDropped)
{
    const FuzzySearchString tokens = FuzzySearchString::of(QStringLiteral("a__b- c_"));
    std::vector<QString> normalized;
    for (const FuzzySearchCharacter& character : tokens.characters())
        normalized.push_back(character.normalizedContent);
    EXPECT_EQ(normalized, (std::vector<QString>{"a", " ", "b", " ", "c"}));
    // The folded form is a space, but content keeps the first separator of the run as it was
    // written.
    EXPECT_EQ(tokens.characters()[1].content, QStringLiteral("_"));
}

TEST(FuzzySearchString, AVeryLongRunSaturatesInsteadOfOverflowing)
{
    // One run of eighty characters would weigh about 2^81, far beyond the 2^63 - 1 that an int64_t
    // holds, so the weight stops at that maximum.
    const QString name(80, QLatin1Char('a'));
    EXPECT_EQ(FuzzySearchString::of(name).fuzzyMatch(name).weight, std::numeric_limits<int64_t>::max());
}

// The smallest item the index accepts here: it supplies the text to cut into grams and the folded
// characters to match.
struct Named {
    QString text;
    [[nodiscard]] const QString& searchedText() const { return text; }
    [[nodiscard]] FuzzySearchString normalizedCharacters() const { return FuzzySearchString::of(text); }
};

std::vector<QString> namesOf(const std::vector<NGramIndex<Named>::Result>& results)
{
    std::vector<QString> names;
    for (const auto& [item, match] : results)
        names.push_back(item.text);
    return names;
}

TEST(NGramIndex, GramsAreCharactersWithRepeatsKept)
{
    // A window of three slides over the four characters and gives two equal grams; both are kept,
    // since repeats count when candidates are ordered. A text shorter than the window becomes a
    // single gram of its own.
    EXPECT_EQ(ngramsOf(QStringLiteral("aaaa"), 3), (std::vector<QString>{"aaa", "aaa"}));
    EXPECT_EQ(ngramsOf(QStringLiteral("ab"), 3), (std::vector<QString>{"ab"}));
    EXPECT_TRUE(ngramsOf(QString(), 3).empty());
    EXPECT_EQ(ngramsOf(QStringLiteral("e\u0301ab"), 3), (std::vector<QString>{"e\u0301ab"})) << "three characters";
}

TEST(NGramIndex, ShortQueriesAndTheirExactTwoCharacterMatches)
{
    // Grams of three characters, and queries of at least two. "ab" yields the gram "ab", while
    // "abc" is stored under "abc" alone, so the two never meet.
    NGramIndex<Named> index(3, 2);
    index.build({{"AB"}, {"abc"}, {"a"}});
    EXPECT_TRUE(index.search(QStringLiteral("a"), 10).empty()) << "below the minimum length";
    EXPECT_EQ(namesOf(index.search(QStringLiteral("ab"), 10)), (std::vector<QString>{"AB"}))
        << "a two-character query meets only whole two-character names";
    EXPECT_EQ(namesOf(index.search(QStringLiteral("abc"), 10)), (std::vector<QString>{"abc"}));
}

TEST(NGramIndex, ItemsSharingNoGramAreNeverCandidates)
{
    NGramIndex<Named> index(3, 2);
    index.build({{"abcd"}});
    // The fuzzy matcher alone would give this pair 5, but "abcd" has the grams "abc" and "bcd" and
    // the query has only "acd".
    EXPECT_TRUE(index.search(QStringLiteral("acd"), 10).empty());
}

TEST(NGramIndex, OnlyThreeTimesTheLimitAreMatchedBestSharedGramsFirst)
{
    NGramIndex<Named> index(3, 2);
    std::vector<Named> items;
    for (int i = 0; i < 10; ++i)
        items.push_back({QStringLiteral("report_%1").arg(i)});
    items.push_back({QStringLiteral("zz_report_summary_report")});
    index.build(items);
    // "report" has four grams. The numbered names share four, and the last item, at position 10,
    // shares eight because it holds the word twice.
    const auto candidates = index.candidates(QStringLiteral("report"), 3);
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0], 10) << "the item sharing each gram twice comes first";
    EXPECT_EQ(index.search(QStringLiteral("report"), 1).size(), 1u);
    EXPECT_EQ(index.search(QStringLiteral("report"), 100).size(), 11u);
}

TEST(NGramIndex, EqualWeightsKeepCandidateOrderAndBetterWeightsLead)
{
    NGramIndex<Named> index(3, 2);
    // "sales" is one run in the first two names. In "sa_les" it splits into two and three
    // characters, 4 + 11 = 15, and the shared gram "les" is what makes that name a candidate at
    // all.
    index.build({{"my sales"}, {"sales"}, {"sa_les"}});
    const auto names = namesOf(index.search(QStringLiteral("sales"), 10));
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[2], QStringLiteral("sa_les")) << "a broken run weighs less";
}

TEST(NGramIndex, ABuildReplacesEverythingAndClearForgets)
{
    NGramIndex<Named> index(3, 2);
    index.build({{"orders"}});
    index.build({{"invoices"}});
    EXPECT_TRUE(index.search(QStringLiteral("ord"), 10).empty());
    EXPECT_EQ(index.search(QStringLiteral("inv"), 10).size(), 1u);
    index.clear();
    EXPECT_TRUE(index.search(QStringLiteral("inv"), 10).empty());
    EXPECT_EQ(index.gramCount(), 0u);
}

TEST(ConcurrentNGramIndex, SearchesRunWhileBuildsReplaceTheContent)
{
    ConcurrentNGramIndex<Named> index(3, 2);
    std::vector<Named> items;
    for (int i = 0; i < 2000; ++i)
        items.push_back({QStringLiteral("table_%1").arg(i)});
    index.build(items);
    std::atomic<bool> stop{false};
    std::atomic<int> searches{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r)
        readers.emplace_back([&] {
            while (!stop) {
                const auto found = index.search(QStringLiteral("table_1"), 50);
                EXPECT_LE(found.size(), 50u);
                ++searches;
            }
        });
    for (int b = 0; b < 20; ++b)
        index.build(items);
    // The readers hold references to locals of this test, so they are stopped and joined before
    // anything is read or destroyed.
    stop = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_GT(searches.load(), 0);
    EXPECT_EQ(index.itemCount(), 2000u);
}

} // namespace
} // namespace vorn
