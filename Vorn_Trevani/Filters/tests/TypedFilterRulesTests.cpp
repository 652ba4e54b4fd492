// What the typed views make of their inputs, and the panel's buttons.

#include "FiltersTestSupport.h"

#include "VornTrevani/Filters/TypedFilterRules.h"

#include <cmath>

using namespace vorn;
using namespace vorn::test;

namespace {

// The bounds are stored as Doubles whatever is passed in, so between(2, 10) equals a rule built
// from 2.0 and 10.0. A rule holding integers is a different case, as the slider test shows.
FilterRule between(double lower, double upper)
{
    return FilterRule{"n", ComparisonOperator::BETWEEN, {AnyDatabaseValue(lower), AnyDatabaseValue(upper)}};
}

struct TypedRangeCase {
    const char* name;
    const char* from;
    const char* to;
    // Empty when the two texts must not make a rule.
    std::optional<FilterRule> rule;
};

class TypedRange : public ::testing::TestWithParam<TypedRangeCase> { };

} // namespace

// "Whole" refers to the text: all of it must be a number, so "2.5" and "-1e2" pass while "2kg"
// does not.
TEST_P(TypedRange, BothEndsMustBeWholeNumbersInOrder)
{
    const TypedRangeCase& c = GetParam();
    EXPECT_EQ(typedRangeRule("n", QString::fromUtf8(c.from), QString::fromUtf8(c.to)), c.rule);
}

// Equal ends are allowed, as 5 to 5 shows. The ends are compared as numbers: "10" to "2" is
// refused although it would be in order as text. Spaces and tabs around a number are trimmed but a
// newline is not, and "nan" and "inf" are refused although they are common spellings of
// floating-point values.
INSTANTIATE_TEST_SUITE_P(Texts, TypedRange,
    ::testing::Values(TypedRangeCase{"SpacesAroundFive", " 5 ", "5", between(5.0, 5.0)},
        TypedRangeCase{"TenToTwo", "10", "2", std::nullopt},
        TypedRangeCase{"ExponentAndSign", "-1e2", "+2.5", between(-100.0, 2.5)},
        TypedRangeCase{"TabsAreSpace", "\t1\t", "2", between(1.0, 2.0)},
        TypedRangeCase{"ThousandsSeparator", "1,000", "2000", std::nullopt},
        TypedRangeCase{"Unit", "1", "2kg", std::nullopt},
        TypedRangeCase{"NotANumber", "nan", "2", std::nullopt},
        TypedRangeCase{"Infinity", "1", "inf", std::nullopt},
        TypedRangeCase{"Empty", "", "2", std::nullopt},
        TypedRangeCase{"Newline", "1\n", "2", std::nullopt}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(NumberRules, ExactTextAndTheSliderAtItsEnds)
{
    // The number stays text, trimmed but not converted to a Double, so the digits reach the rule
    // as typed.
    EXPECT_EQ(exactNumberRule("n", " 42 "), (FilterRule{"n", ComparisonOperator::EQUALS, {AnyDatabaseValue(std::string("42"))}}));
    EXPECT_EQ(exactNumberRule("n", "   "), std::nullopt);
    // The last two arguments are the ends of the data. Moving one end is enough for a rule, and
    // that rule then names both bounds.
    EXPECT_EQ(sliderRangeRule("n", 0, 10, 0, 10), std::nullopt) << "the whole range restricts nothing";
    EXPECT_EQ(sliderRangeRule("n", 2, 10, 0, 10), between(2, 10));
    EXPECT_EQ(sliderBoundsFromRule(between(3, 4), 0, 10), std::pair(3.0, 4.0));
    const FilterRule integers{"n", ComparisonOperator::BETWEEN, {AnyDatabaseValue(int64_t(3)), AnyDatabaseValue(int64_t(4))}};
    EXPECT_EQ(sliderBoundsFromRule(integers, 0, 10), std::pair(0.0, 10.0)) << "only Doubles pre-fill the slider";
    // Each bound falls back on its own: the NaN gives way to the data's 0 while the valid 4 is
    // kept.
    EXPECT_EQ(sliderBoundsFromRule(between(std::nan(""), 4), 0, 10), std::pair(0.0, 4.0)) << "a NaN is never a bound";
}

class DataRange : public KindsFrame { };

TEST_F(DataRange, TheSliderSpansTheNumbersAndNeverANaN)
{
    // A NaN taken into the minimum or maximum would leave the slider without a usable range. A
    // text column gives no range at all.
    EXPECT_EQ(numericDataRange(*reader("amount")), std::pair(-2.0, 3.0)) << "NaN and NULL skipped";
    EXPECT_EQ(numericDataRange(*reader("id")), std::pair(1.0, 5.0));
    EXPECT_EQ(numericDataRange(*reader("city")), std::nullopt);
    // The search narrows what this reader lists, and the range must still cover the ids from 1 to
    // 5.
    const auto ids = reader("id");
    ids->filter("3");
    EXPECT_EQ(numericDataRange(*ids), std::pair(1.0, 5.0)) << "the range is the column's, whatever the search";
}

TEST_F(DataRange, TheStringCountIsOfTheValuesTheFieldLists)
{
    const auto cities = reader("city");
    // A match is a value containing the text, not one equal to it, so the count can exceed one for
    // a short text such as "O".
    EXPECT_EQ(matchingValueCount(*cities, "Rome"), 1);
    EXPECT_EQ(matchingValueCount(*cities, "rom"), 1) << "the values containing the text, without case";
    EXPECT_EQ(matchingValueCount(*cities, "O"), 2) << "Rome and Oslo; never the NULL";
    EXPECT_EQ(matchingValueCount(*cities, "x"), 0);
    EXPECT_EQ(matchCountText("Rome", 1), QStringLiteral("1 matching value"));
    EXPECT_EQ(matchCountText("x", 0), QStringLiteral("0 matching values"));
    // An empty field shows no count text, which differs from showing a count of zero.
    EXPECT_EQ(matchCountText("", 0), QString());
    // The leading space is kept, unlike in the number fields, because it can be part of a text
    // value.
    EXPECT_EQ(stringValueRule("city", " AB"), (FilterRule{"city", ComparisonOperator::IS_IN, {text(" AB")}}));
    EXPECT_EQ(stringValueRule("city", ""), std::nullopt);
}

// Texts whose case folds past ASCII: "ß" folds to "ss" (the value counts'
// search folds as Unicode does), Greek's final sigma to its sigma.
class FoldedTexts : public ::testing::Test {
protected:
    // The frame is computed once for the whole suite, so its tests must not change the shared
    // reader.
    static void SetUpTestSuite()
    {
        s_fixture = new PipelineDocument;
        computeCountedFrame(*s_fixture, s_frame,
            "SELECT unnest(['Hauptstraße', 'Ringstrasse', NULL, 'ΟΔΟΣ', 'Οδός', 'Mainstreet']) AS street", "streets", 1);
    }
    static void TearDownTestSuite()
    {
        // The frame is released before the document it was computed in.
        s_frame.reset();
        delete s_fixture;
        s_fixture = nullptr;
    }

    static inline PipelineDocument* s_fixture = nullptr;
    static inline std::shared_ptr<DataFrame> s_frame;
};

// The count under the field is of the values its list shows for the text:
// those the column's own search finds, NULL never.
TEST_F(FoldedTexts, TheStringCountFoldsAsTheListsSearch)
{
    const std::shared_ptr<const DistributionReader> counts = s_frame->state()->distributions->readers.at("street");
    for (const char* typed : {"strasse", "STRASSE", "straße", "Ring", "οδος", "ΟΔΌΣ", "null", "x"}) {
        // A second reader over the same data takes the search, so that the shared reader keeps its
        // own state.
        DistributionReader listed(counts->data());
        listed.filter(std::string(typed));
        int64_t values = 0;
        // Counts rows rather than taking count(), since a search such as "null" may list the NULL
        // row, which must not be counted.
        for (int64_t row = 0; row < listed.count(); ++row)
            values += listed.getValueAt(row).second ? 1 : 0;
        EXPECT_EQ(matchingValueCount(*counts, QString::fromUtf8(typed)), values) << typed;
    }
    // A fixed number beside the comparison above, which would also hold if both sides found
    // nothing.
    EXPECT_EQ(matchingValueCount(*counts, QStringLiteral("STRASSE")), 2) << "Hauptstraße and Ringstrasse";
}

class ManyMatchingValues : public ManyValuesFrame { };

// The count under the field is the engine's search alone: it reads no
// value, however many the text finds, and never counts the NULL.
TEST_F(ManyMatchingValues, TheStringCountReadsNoValue)
{
    const auto codes = reader();
    // "V1" finds v1, v10 to v19, v100 to v199, v1000 to v1999 and v10000 to v19999: 1 + 10 + 100 +
    // 1000 + 10000 = 11111. The search "nul" gives 0 because the NULL is left out.
    for (const auto& [typed, count] : std::vector<std::pair<const char*, int64_t>>{
             {"v", distinct + 1}, {"V1", 11111}, {"v19999", 1}, {"nul", 0}, {"x", 0}}) {
        const uint64_t before = codes->data()->valuesRead();
        EXPECT_EQ(matchingValueCount(*codes, QString::fromUtf8(typed)), count) << typed;
        // Equality, not a bound: even a single value read while counting fails the test.
        EXPECT_EQ(codes->data()->valuesRead(), before) << typed;
    }
}

// The flags after the column are true ticked, false ticked, NULL ticked and whether the column has
// NULLs.
TEST(BoolRules, EveryChoiceTickedRestrictsNothing)
{
    // This helper turns a missing rule into an empty list, the same result as a rule without
    // values.
    const auto values = [](std::optional<FilterRule> rule) { return rule ? rule->values : std::vector<OptionalDatabaseValue>{}; };
    EXPECT_EQ(boolRule("b", true, true, false, false), std::nullopt);
    EXPECT_EQ(values(boolRule("b", true, false, false, false)), (std::vector<OptionalDatabaseValue>{AnyDatabaseValue(true)}));
    // Tells those two apart: with nothing ticked there must be a rule, one whose empty list keeps
    // no row.
    ASSERT_TRUE(boolRule("b", false, false, false, false));
    EXPECT_TRUE(values(boolRule("b", false, false, false, false)).empty());
    EXPECT_EQ(values(boolRule("b", true, false, true, true)),
        (std::vector<OptionalDatabaseValue>{AnyDatabaseValue(true), std::nullopt}));
    EXPECT_EQ(boolRule("b", true, true, true, true), std::nullopt);
    // The column has no NULLs, so the NULL tick is ignored and ticking both true and false covers
    // everything.
    EXPECT_EQ(boolRule("b", true, true, true, false), std::nullopt) << "NULL counts only with NULLs";
}

struct DatePartCase {
    const char* name;
    // 0 is the year, 1 the month and 2 the day. Any other number, such as 3, names no part and
    // makes no rule.
    int part;
    const char* text;
    std::optional<FilterRule> rule;
};

class DateParts : public ::testing::TestWithParam<DatePartCase> { };

TEST_P(DateParts, AWholeNumberOnTheColumnsPart)
{
    const DatePartCase& c = GetParam();
    EXPECT_EQ(datePartRule("d", c.part, QString::fromUtf8(c.text)), c.rule);
}

// The part is addressed through the column name, as in "d.year", and the value is a 64-bit integer
// rather than a Double.
FilterRule partEquals(const char* column, int64_t value)
{
    return {column, ComparisonOperator::EQUALS, {AnyDatabaseValue(value)}};
}

// Only the text's form is checked, not the calendar, so month 13 still makes a rule.
// 9223372036854775808 is one more than the largest signed 64-bit integer and is refused instead of
// wrapping round.
INSTANTIATE_TEST_SUITE_P(Texts, DateParts,
    ::testing::Values(DatePartCase{"Year", 0, "2024", partEquals("d.year", 2024)},
        DatePartCase{"MonthOutOfRangeIsPassedOn", 1, "13", partEquals("d.month", 13)},
        DatePartCase{"SpacesAndTabsTrimmed", 2, " \t7\t ", partEquals("d.day", 7)},
        DatePartCase{"LeadingPlus", 2, "+7", partEquals("d.day", 7)},
        DatePartCase{"Negative", 0, "-44", partEquals("d.year", -44)},
        DatePartCase{"Fraction", 2, "3.5", std::nullopt}, DatePartCase{"Empty", 0, "  ", std::nullopt},
        DatePartCase{"SignAlone", 0, "+", std::nullopt}, DatePartCase{"InnerSpace", 0, "20 24", std::nullopt},
        DatePartCase{"Beyond64Bits", 0, "9223372036854775808", std::nullopt},
        DatePartCase{"NoSuchPart", 3, "1", std::nullopt}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(DateRules, RangesKeepWholeDaysAndLookupsMatchTheirDay)
{
    const QDate first(2024, 3, 1);
    const QDate second(2024, 3, 2);
    const auto range = dateRangeRule("d", first, second);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->values[0]->toString(CastableTypeId::Timestamp), "2024-03-01 00:00:00");
    // The end is moved to the last second of its day. With midnight as the end, nearly all of
    // March 2 would be left out.
    EXPECT_EQ(range->values[1]->toString(CastableTypeId::Timestamp), "2024-03-02 23:59:59");
    // Days in reverse order make no rule; they are not swapped.
    EXPECT_EQ(dateRangeRule("d", second, first), std::nullopt);

    const QDateTime friday(QDate(2024, 3, 8), QTime(0, 0));
    // The column's type decides the operator. A date equals the day, whereas a timestamp can fall
    // anywhere within it and needs a range.
    const auto onDate = dateLookupRule("d", CastableTypeId::Date, friday);
    ASSERT_TRUE(onDate);
    EXPECT_EQ(onDate->comparisonOperator, ComparisonOperator::EQUALS);
    EXPECT_EQ(onDate->values[0]->toString(CastableTypeId::Date), "2024-03-08");
    const auto onTimestamp = dateLookupRule("d", CastableTypeId::Timestamp, friday);
    ASSERT_TRUE(onTimestamp);
    EXPECT_EQ(onTimestamp->comparisonOperator, ComparisonOperator::BETWEEN) << "the whole day of a timestamp column";
    // A lookup text that resolves to no date makes no rule.
    EXPECT_EQ(dateLookupRule("d", CastableTypeId::Date, std::nullopt), std::nullopt);
    // Picking a day and looking it up must give equal rules, so that the same day compares as the
    // same filter.
    EXPECT_EQ(exactDateRule("d", CastableTypeId::Timestamp, QDate(2024, 3, 8)), onTimestamp) << "a picked day is that day";
    EXPECT_EQ(exactDateRule("d", CastableTypeId::Date, QDate(2024, 3, 8)), onDate);
    // The character between the numbers is an en dash, not a hyphen.
    EXPECT_EQ(datePartPlaceholder(1), QStringLiteral("1\u201312"));

    // Ten hours are 36,000 seconds, and the time is held in microseconds: 36,000 × 1,000,000 =
    // 36,000,000,000.
    EXPECT_EQ(exactTimeRule("t", QTime(10, 0)).values[0], OptionalDatabaseValue(AnyDatabaseValue(Time(36000000000))));
}

TEST(FilterPanelButtons, ApplyOnlyForANewRuleAndClearWhileOneIsStored)
{
    const FilterRule a = between(1, 2);
    const FilterRule b = between(1, 3);
    struct Case {
        bool hasView;
        std::optional<FilterRule> view, stored;
        // The expected pair is Apply, then Clear.
        FilterPanelButtons expected;
    };
    // Apply needs a rule in the view that differs from the stored one, so equal rules leave it
    // off. Clear depends on the stored rule alone and works even without a view, as the first case
    // shows.
    const std::vector<Case> cases{
        {false, std::nullopt, a, {false, true}},
        {true, std::nullopt, std::nullopt, {false, false}},
        {true, a, std::nullopt, {true, false}},
        {true, a, a, {false, true}},
        {true, b, a, {true, true}},
        {true, std::nullopt, a, {false, true}}, // no rule: nothing to apply; Clear removes
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(filterPanelButtons(cases[i].hasView, cases[i].view, cases[i].stored), cases[i].expected) << i;
}
