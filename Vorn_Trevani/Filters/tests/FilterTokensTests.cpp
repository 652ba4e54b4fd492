// The filter token fields' decisions: modifiers, recent filters, completions.

#include "FiltersTestSupport.h"

#include "VornTrevani/Filters/FilterTokens.h"

using namespace vorn;
using namespace vorn::test;

namespace {

class EqualValueCompletions : public KindsFrame { };
class ManyEqualValueCompletions : public ManyValuesFrame { };

} // namespace

// The titles must be distinct and convert back, since a modifier is recognised by its title text.
// Case is ignored, and a text that is no title gives an empty optional rather than a default.
TEST(TextSearchModifiers, TitlesTurnBackIntoTheirCaseIgnoringCase)
{
    for (TextSearchOptionModifier modifier : textSearchOptionModifiers())
        EXPECT_EQ(textSearchOptionModifier(menuTitle(modifier)), modifier) << caseName(modifier);
    EXPECT_EQ(textSearchOptionModifier("DOES NOT CONTAIN"), TextSearchOptionModifier::doesNotContain);
    EXPECT_EQ(textSearchOptionModifier("Matches"), std::nullopt);
    EXPECT_EQ(textSearchOptionModifiers().size(), 4u);
    EXPECT_EQ(typeFilterText(filterTypeNames()[1]), QStringLiteral("TYPE Decimal"));
}

TEST(RecentFilterTexts, MostRecentFirstEachOnceAtMostFive)
{
    // Adding "x" again moves it to the front instead of listing it twice. A sixth text pushes out
    // the oldest, here "1". Texts that extend one another, such as "a" and "ab", stay separate
    // entries.
    const std::vector<std::pair<QStringList, QStringList>> cases{
        {{"x", "y", "x"}, {"x", "y"}},
        {{"1", "2", "3", "4", "5", "6"}, {"6", "5", "4", "3", "2"}},
        {{"a", "ab", "abc"}, {"abc", "ab", "a"}},
    };
    for (const auto& [added, expected] : cases) {
        RecentFilters recents;
        for (const QString& text : added)
            recents.add(text);
        EXPECT_EQ(recents.texts(), expected) << added.join(',').toStdString();
        recents.clear();
        EXPECT_TRUE(recents.texts().isEmpty());
    }
}

TEST(ValueTokenCompletions, PrefixesInOrderCaseSensitiveNeverANull)
{
    // The empty optional is the NULL. Completing "n" must find nothing, so the NULL cannot be
    // matched through its display text either.
    const std::vector<std::optional<QString>> suggestions{QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("b1"), std::nullopt};
    EXPECT_EQ(prefixCompletions(suggestions, "a"), (QStringList{"a1", "a2"}));
    EXPECT_TRUE(prefixCompletions(suggestions, "A").isEmpty());
    EXPECT_EQ(prefixCompletions(suggestions, ""), (QStringList{"a1", "a2", "b1"})) << "the NULL is never offered";
    EXPECT_TRUE(prefixCompletions(suggestions, "n").isEmpty());
    EXPECT_EQ(withoutRepeats({"x", "y", "x"}), (QStringList{"x", "y"}));
}

TEST_F(EqualValueCompletions, TheReaderIsSearchedLowerCasedAndNullsAreSkipped)
{
    // The same reader serves several calls, and each call replaces the search the previous one
    // left in it.
    auto cities = reader("city");
    EXPECT_EQ(equalValueCompletions(*cities, "PAR"), QStringList{"Paris"});
    EXPECT_EQ(cities->getFilterText(), "par") << "the reader keeps the lower-cased search";
    const QStringList all = equalValueCompletions(*cities, "");
    EXPECT_EQ(all.size(), 3) << "Rome, Paris, Oslo; the NULL row skipped";
    EXPECT_FALSE(all.contains("NULL"));
    EXPECT_EQ(equalValueCompletions(*cities, "", 2), all.mid(0, 2)) << "at most the limit, in the reader's order";
}

// Return takes the list's first entry: the value typed in full comes first
// wherever the column's order puts it; a text nothing completes stays.
TEST_F(EqualValueCompletions, TheValueTypedInFullComesFirstAndReturnTakesTheFirst)
{
    // An exact match is moved ahead of the column's order before the limit is applied, so "Rome"
    // survives a limit of one.
    auto cities = reader("city");
    const QStringList o = equalValueCompletions(*cities, "o");
    ASSERT_EQ(o.size(), 2) << "Rome and Oslo contain an o";
    EXPECT_EQ(equalValueCompletions(*cities, "Oslo").front(), QStringLiteral("Oslo"));
    EXPECT_EQ(equalValueCompletions(*cities, "Rome", 1), QStringList{"Rome"}) << "first even under a limit of one";
    // Return on "ro" takes "Rome", the first completion, whereas "Lima" has no completions and is
    // kept as typed.
    EXPECT_EQ(resolvedEqualValue("ro", equalValueCompletions(*cities, "ro")), QStringLiteral("Rome"));
    EXPECT_EQ(resolvedEqualValue("Lima", equalValueCompletions(*cities, "Lima")), QStringLiteral("Lima"));
    EXPECT_EQ(resolvedEqualValue("", equalValueCompletions(*cities, "")), QString()) << "the empty text is EMPTY";
}

// A key reads the values it offers and no more, however many contain the
// text: the value typed in full is the engine's lookup, not a walk through
// every match (counted by the values the engine's result hands out).
TEST_F(ManyEqualValueCompletions, AKeyReadsTheValuesItOffersHoweverManyMatch)
{
    auto codes = reader();
    // The two beyond the numbered codes are the bare "v" and the NULL.
    ASSERT_EQ(codes->maxCount(), distinct + 2);
    struct Case {
        const char* typed;
        int64_t matching;
        QStringList first;
        int offered;
    };
    // "v1999" is contained in itself and in v19990 to v19999, which makes 11. "V" differs in case
    // from the value "v", so nothing is moved to the front and the plain order shows. "nu" finds
    // the NULL row in the reader but offers nothing.
    for (const Case& key : {Case{"v", distinct + 1, {"v", "v0", "v1", "v10"}, 20},
             Case{"V", distinct + 1, {"v0", "v1", "v10", "v100"}, 20}, Case{"v1999", 11, {"v1999", "v19990"}, 11},
             Case{"v19999", 1, {"v19999"}, 1}, Case{"nu", 1, {}, 0}, Case{"", distinct + 2, {"v0", "v1"}, 20}}) {
        // The counter keeps running over all reads of the shared result, so one key's cost is the
        // difference between two readings.
        const uint64_t before = codes->data()->valuesRead();
        const QStringList offered = equalValueCompletions(*codes, QString::fromUtf8(key.typed));
        const uint64_t read = codes->data()->valuesRead() - before;
        EXPECT_EQ(codes->count(), key.matching) << key.typed << ": the reader keeps the search";
        EXPECT_EQ(offered.size(), key.offered) << key.typed;
        EXPECT_EQ(offered.mid(0, key.first.size()), key.first) << key.typed;
        // An upper bound that does not grow with the matches: "v" matches more than distinct
        // values, yet at most 21 may be read for its 20 offers.
        EXPECT_LE(read, uint64_t(offered.size()) + 1) << key.typed << ": the offer and at most the NULL";
    }
}
