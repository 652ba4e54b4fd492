// The profile's pure rules: the case catalogue and the default cases, the
// alerts of a column, and reading case results into figures.

#include "ProfileTestTables.h"

#include "VornTrevani/Profile/ColumnTypeDistribution.h"
#include "VornTrevani/Profile/ProfileAlert.h"
#include "VornTrevani/Profile/ProfileCardText.h"
#include "VornTrevani/Profile/ProfileCaseCatalogue.h"
#include "VornTrevani/Profile/ProfileResultInterpretation.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;
using T = ProfileCaseType;

namespace {

// Every figure is left unset, so a test fills in only what its rule reads. The type defaults to
// text, which matters where a rule is for numbers only.
ProfileColumnData column(const std::string& name, CastableTypeId type = CastableTypeId::String)
{
    return ProfileColumnData(name, CastableType(type));
}

// Entries are keyed by the column's own name. Case results are matched to columns by that key, so
// a name that is not listed here gets no figures.
ProfileFigures figuresOf(std::initializer_list<ProfileColumnData> columns)
{
    ProfileFigures figures;
    for (const ProfileColumnData& c : columns)
        figures.columnData.emplace(c.name, c);
    return figures;
}

} // namespace

// Pins positions as well as contents, since the loop identifies the three rows that are not
// offered by index. Inserting or moving a row means updating 9, 10 and 18 here.
TEST(ProfileCaseCatalogue, TwentyRowsInOrderWithThreeNotOffered)
{
    const auto& rows = ProfileCaseDescriptor::catalogue();
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows.front().caseType, T::missingCells);
    EXPECT_EQ(rows[3].caseType, T::correlationAnalysis);
    EXPECT_EQ(rows[3].intensity, ProfileCaseIntensity::intensive);
    EXPECT_EQ(rows.back().caseType, T::uniquenessAnalysis);
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool offered = i != 9 && i != 10 && i != 18;
        EXPECT_EQ(rows[i].isIncluded, offered) << i;
        // A reason is present exactly when the row is not offered: an offered row with a reason
        // fails just like a withheld row without one.
        EXPECT_EQ(rows[i].exclusionReason.has_value(), !offered) << i;
        EXPECT_FALSE(rows[i].name.isEmpty());
        EXPECT_FALSE(rows[i].summary.isEmpty());
    }
    // The rows come back in the order asked for, not in catalogue order: nullRows stays ahead of
    // missingCells, which opens the catalogue. A type without a row to return is dropped silently,
    // so the result can be shorter than the request.
    const auto found = ProfileCaseDescriptor::rows({T::nullRows, T::numericOutliers, T::missingCells});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].caseType, T::nullRows);
    EXPECT_EQ(found[1].caseType, T::missingCells);
}

// Anything but an exact match gives an empty optional and no fallback value: numbers just outside
// the range, a capital letter as in "Numeric", or a mere beginning such as "all" for "allColumns".
TEST(ProfileCaseCatalogue, RawValuesReadOnlyTheirOwnSpelling)
{
    EXPECT_FALSE(profileCaseIntensityFromRawValue(0));
    EXPECT_FALSE(profileCaseIntensityFromRawValue(5));
    EXPECT_EQ(profileCaseIntensityFromRawValue(1), ProfileCaseIntensity::light);
    EXPECT_FALSE(profileCaseCategoryFromRawValue("Numeric"));
    EXPECT_EQ(profileCaseCategoryFromRawValue("dateTime"), ProfileCaseCategory::dateTime);
    EXPECT_EQ(profileCaseDataScopeFromRawValue("allColumns"), ProfileCaseDataScope::allColumns);
    EXPECT_FALSE(profileCaseDataScopeFromRawValue("all"));
}

TEST(DefaultProfileCases, SixteenInOrderAndChosenOnesKeepThatOrder)
{
    const auto cases = defaultProfileCases();
    ASSERT_EQ(cases.size(), 16u);
    EXPECT_EQ(cases[0].type, T::missingCells);
    EXPECT_EQ(cases[3].type, T::correlationAnalysis);
    EXPECT_EQ(cases[15].type, T::uniquenessAnalysis);
    // The defaults name no columns of their own.
    for (const ProfileCase& c : cases)
        EXPECT_TRUE(c.columns.empty());
    // The opposite of the catalogue lookup: chosen cases are put back into default order, whatever
    // order they were asked for in. numericHistogram is not among the defaults, so choosing it
    // adds nothing and three of the four remain.
    const auto chosen = defaultProfileCases({T::uniquenessAnalysis, T::numericHistogram, T::missingCells, T::booleanBalance});
    ASSERT_EQ(chosen.size(), 3u);
    EXPECT_EQ(chosen[0].type, T::missingCells);
    EXPECT_EQ(chosen[1].type, T::booleanBalance);
    EXPECT_EQ(chosen[2].type, T::uniquenessAnalysis);
}

// One row of the threshold table. An empty optional means the figure is not known yet, which
// differs from 0: an unknown distinct count raises nothing, while a known 0 counts as constant.
struct AlertCase {
    // Becomes part of the test's name, so it must be unique among the rows and made of letters,
    // digits and underscores only.
    const char* name;
    CastableTypeId type;
    std::optional<int64_t> totalRows;
    std::optional<int64_t> distinct;
    std::optional<int64_t> missing;
    std::optional<int64_t> zeros;
    bool imbalanced;
    // Compared as a vector, so the order in which the alerts are derived is checked too.
    std::vector<ProfileAlertType> expected;
};

class ColumnAlerts : public ::testing::TestWithParam<AlertCase> { };

// Missing cells raise one of two alerts, never both. 5 of 100 is exactly 5% and still only
// missing; 51 of 1000 is 5.1% and becomes highMissing.
TEST_P(ColumnAlerts, FollowTheThresholds)
{
    const AlertCase& c = GetParam();
    ProfileColumnData data = column("c", c.type);
    data.totalRows = c.totalRows;
    data.distinctCount = c.distinct;
    data.missingCount = c.missing;
    data.zeroCount = c.zeros;
    data.imbalanceDetected = c.imbalanced;
    EXPECT_EQ(ProfileAlert::alertTypes(data), c.expected);
}

using A = ProfileAlertType;
constexpr auto S = CastableTypeId::String;
constexpr auto I = CastableTypeId::Integer;
// High cardinality needs a large share and enough distinct values: 50 of 52 is 96% but raises
// nothing, while 51 of 56, about 91%, does. When all 100 of 100 differ, unique takes its place. A
// single row with one value is constant and not unique, and a column with no values at all is
// constant as well as highMissing. Zeros count for numbers only, so 60 of them in a text column
// stay silent.
INSTANTIATE_TEST_SUITE_P(Cases, ColumnAlerts,
    ::testing::Values(AlertCase{"fiveMissingOfHundred", S, 100, 60, 5, {}, false, {A::missing}},
        AlertCase{"moreThanFivePercent", S, 1000, 600, 51, {}, false, {A::highMissing}},
        AlertCase{"oneRowConstantOnly", S, 1, 1, 0, {}, false, {A::constant}},
        AlertCase{"fiftyOfFiftyTwo", S, 52, 50, {}, {}, false, {}},
        AlertCase{"fiftyOneOfFiftySix", S, 56, 51, {}, {}, false, {A::highCardinality}},
        AlertCase{"everyValueDifferent", S, 100, 100, {}, {}, false, {A::unique}},
        AlertCase{"allMissing", S, 10, 0, 10, {}, false, {A::highMissing, A::constant}},
        AlertCase{"zerosInNumbers", I, 100, 60, {}, 6, false, {A::zeros}},
        AlertCase{"zerosNeverForText", S, 100, 60, {}, 60, false, {}},
        AlertCase{"imbalanced", S, 100, 3, {}, {}, true, {A::imbalance}}),
    [](const ::testing::TestParamInfo<AlertCase>& param) { return std::string(param.param.name); });

// Severity is sorted ahead of column position: all three alerts of the last column come before the
// notice of the first. Within one column the order of derivation is kept, so the sort must not
// shuffle equal entries.
TEST(ProfileAlerts, WarningsFirstThenByColumnKeepingDerivationOrder)
{
    ProfileColumnData first = column("first");
    first.totalRows = 100;
    first.missingCount = 1; // a notice
    ProfileColumnData last = column("last", CastableTypeId::Integer);
    last.totalRows = 10;
    last.missingCount = 10;
    last.distinctCount = 0;
    // Not possible in real data, where all ten cells are missing, but it makes one column raise
    // three alerts at once.
    last.zeroCount = 10;
    // "gone" has no figures and is skipped without an alert, yet it keeps its place in the order.
    // That is why the last column has index 2 and not 1.
    const auto alerts = ProfileAlert::alerts({{"first", first}, {"last", last}}, {"first", "gone", "last"});
    ASSERT_EQ(alerts.size(), 4u);
    EXPECT_EQ(alerts[0].type, A::highMissing);
    EXPECT_EQ(alerts[0].columnIndex, 2);
    EXPECT_EQ(alerts[1].type, A::constant);
    EXPECT_EQ(alerts[2].type, A::zeros);
    EXPECT_EQ(alerts[3].type, A::missing);
    // The id joins the alert's type and the column name, which keeps it distinct for each alert of
    // a column.
    EXPECT_EQ(alerts[3].id(), "missing_first");
    // Without counts there is no share to compute and the text falls back to a plain 0%; a
    // computed share has one decimal.
    EXPECT_EQ(message(A::highMissing, column("x")), QStringLiteral("0% of values are missing"));
    EXPECT_EQ(message(A::highMissing, last), QStringLiteral("100.0% of values are missing"));
}

// The frame's statistic sums over every row of the table, while the figures go only to known
// columns. 5 + 0 + 7 missing of 100 + 100 + 9 cells gives 12 / 209: "other" counts in the sum but
// must not create a column entry.
TEST(ProfileResults, MissingCellsGiveTheStatisticAndTheColumns)
{
    ProfileFigures figures = figuresOf({column("a"), column("b")});
    figures.apply(T::missingCells,
        *table({"column_name", "null_count", "total_rows"}, {{"a", "5", "100"}, {"b", "0", "100"}, {"other", "7", "9"}}));
    const auto stat = figures.statistics.at(ProfileStatistic::missingCells);
    EXPECT_EQ(stat.count, 12);
    EXPECT_DOUBLE_EQ(*stat.fraction, 12.0 / 209.0);
    EXPECT_EQ(figures.columnData.at("a").missingCount, 5);
    EXPECT_EQ(figures.columnData.at("b").missingCount, 0);
    EXPECT_EQ(figures.columnData.at("b").totalRows, 100);
    EXPECT_FALSE(figures.columnData.contains("other"));

    ProfileFigures empty = figuresOf({column("a")});
    // A table without rows means unknown, not zero, so no statistic is stored. The list still has
    // an entry in its fixed place, with neither count nor share.
    empty.apply(T::missingCells, *table({"column_name", "null_count", "total_rows"}, {}));
    EXPECT_FALSE(empty.statistics.contains(ProfileStatistic::missingCells));
    EXPECT_EQ(empty.statisticsList()[0], (ProfileStatisticValue{ProfileStatistic::missingCells, {}, {}}));
}

TEST(ProfileResults, FrameStatisticsDoNotDivideByZero)
{
    ProfileFigures figures;
    // A frame without rows would divide 3 by 0; the share becomes 0 and the count is kept as
    // reported.
    figures.apply(T::duplicateRows, *table({"duplicate_row_count", "total_rows"}, {{"3", "0"}}));
    figures.apply(T::nullRows, *table({"null_row_count", "total_rows"}, {{"2", "8"}}));
    EXPECT_EQ(figures.statistics.at(ProfileStatistic::duplicateRows), (ProfileStatisticValue{ProfileStatistic::duplicateRows, 3, 0.0}));
    EXPECT_EQ(figures.statistics.at(ProfileStatistic::nullRows), (ProfileStatisticValue{ProfileStatistic::nullRows, 2, 0.25}));
}

TEST(ProfileResults, CellsParseStrictly)
{
    // Case results arrive as text, and a cell that does not parse as a whole gives an empty
    // optional instead of a partial number. Integers accept a sign, but neither "12.0" nor "1e3"
    // style spellings are rounded into one. The last two cells are too large for their types:
    // twenty digits exceed 64 bits, and 1e999 exceeds a double.
    const auto cells = table({"v"}, {{"12"}, {"+5"}, {"-7"}, {"12.0"}, {" 3"}, {"-"}, {std::nullopt}, {"1e3"}, {"99999999999999999999"}, {"1e999"}});
    EXPECT_EQ(integerValue(*cells, "v", 0), 12);
    EXPECT_EQ(integerValue(*cells, "v", 1), 5);
    EXPECT_EQ(integerValue(*cells, "v", 2), -7);
    EXPECT_FALSE(integerValue(*cells, "v", 3));
    EXPECT_FALSE(integerValue(*cells, "v", 4));
    EXPECT_FALSE(integerValue(*cells, "v", 5));
    EXPECT_FALSE(integerValue(*cells, "v", 6));
    EXPECT_FALSE(integerValue(*cells, "v", 8));
    // The same cells can be valid reals although they are not valid integers, but a leading space
    // is refused here too.
    EXPECT_EQ(doubleValue(*cells, "v", 3), 12.0);
    EXPECT_EQ(doubleValue(*cells, "v", 7), 1000.0);
    EXPECT_FALSE(doubleValue(*cells, "v", 4));
    EXPECT_FALSE(doubleValue(*cells, "v", 9));
    // A column the table does not have reads like an empty cell, so callers need no separate
    // check.
    EXPECT_FALSE(integerValue(*cells, "missing", 0));
}

TEST(ProfileResults, CardinalityClearsOnTextAndWinsOverUniquenessInEitherOrder)
{
    const auto cardinality = table({"column_name", "n_distinct", "total_rows"}, {{"a", "12", "40"}});
    const auto uniqueness = table({"column_name", "n_distinct", "total_rows"}, {{"a", "30", "40"}});
    // Cases can finish in any order, so the result must not depend on it. The first round applies
    // uniqueness before and after cardinality, the second only after; the 30 must neither survive
    // cardinality's 12 nor replace it.
    for (const bool uniquenessFirst : {true, false}) {
        ProfileFigures figures = figuresOf({column("a")});
        if (uniquenessFirst)
            figures.apply(T::uniquenessAnalysis, *uniqueness);
        figures.apply(T::categoricalCardinality, *cardinality);
        figures.apply(T::uniquenessAnalysis, *uniqueness);
        EXPECT_EQ(figures.columnData.at("a").distinctCount, 12) << uniquenessFirst;
        EXPECT_EQ(figures.columnData.at("a").totalRows, 40);
    }
    ProfileFigures figures = figuresOf({column("a")});
    figures.apply(T::categoricalCardinality, *cardinality);
    // "12.0" is not an integer by the strict rules, and a cardinality result that cannot be read
    // clears the earlier 12 rather than leaving a stale figure in place.
    figures.apply(T::categoricalCardinality, *table({"column_name", "n_distinct"}, {{"a", "12.0"}}));
    EXPECT_FALSE(figures.columnData.at("a").distinctCount);
}

// Exactly half is not yet imbalance, and a score of NULL counts as none, so the flag stays false
// instead of becoming unknown.
TEST(ProfileResults, ImbalanceNeedsMoreThanHalf)
{
    ProfileFigures figures = figuresOf({column("half"), column("more"), column("none")});
    figures.apply(T::categoricalImbalance,
        *table({"column_name", "imbalance_score"}, {{"half", "0.5"}, {"more", "0.51"}, {"none", std::nullopt}}));
    EXPECT_FALSE(figures.columnData.at("half").imbalanceDetected);
    EXPECT_TRUE(figures.columnData.at("more").imbalanceDetected);
    EXPECT_FALSE(figures.columnData.at("none").imbalanceDetected);
}

// A NULL value is dropped with its count, but a value without a count stays with 0. A column the
// table does not mention keeps its earlier entries, so applying a result never empties unrelated
// columns.
TEST(ProfileResults, FrequenciesSkipNullValuesAndKeepRowOrder)
{
    ProfileFigures figures = figuresOf({column("city"), column("kept")});
    figures.columnData.at("kept").frequencyEntries = {{"x", 1}};
    figures.apply(T::categoricalFrequency, *table({"column_name", "value", "count"},
                                               {{"city", "Paris", "10"}, {"city", std::nullopt, "3"}, {"city", "Rome", std::nullopt}}));
    EXPECT_EQ(figures.columnData.at("city").frequencyEntries, (std::vector<FrequencyEntry>{{"Paris", 10}, {"Rome", 0}}));
    EXPECT_EQ(figures.columnData.at("kept").frequencyEntries, (std::vector<FrequencyEntry>{{"x", 1}}));
}

TEST(ProfileResults, OtherCasesAndTablesWithoutColumnNamesChangeNothing)
{
    ProfileFigures figures = figuresOf({column("a", CastableTypeId::Double)});
    // A copy taken before any result, to show that the next two calls leave every figure as it
    // was.
    const ProfileFigures before = figures;
    figures.apply(T::numericMonotonicity, *table({"column_name", "is_increasing"}, {{"a", "true"}}));
    // The case is a known one, but its table lacks "column_name", so no row can be matched to a
    // column and the 4 is ignored.
    figures.apply(T::numericZeros, *table({"name", "zero_count"}, {{"a", "4"}}));
    EXPECT_EQ(figures.columnData, before.columnData);
    figures.apply(T::numericDescriptiveStats,
        *table({"column_name", "mean", "median", "std", "min_value", "max_value"}, {{"a", "1.5", "1", "0.5", "-2", "9"}}));
    EXPECT_EQ(figures.columnData.at("a").mean, 1.5);
    EXPECT_EQ(figures.columnData.at("a").minimum, -2.0);
    // Shows that the comparison does notice a changed figure, without which the equality above
    // would mean little.
    EXPECT_NE(figures.columnData, before.columnData);
}

// A new run clears what was computed but not what the user picked. The reset returns a new value,
// so the overlays can be compared with those of the column it came from.
TEST(ProfileColumnData, ResetKeepsDistributionsAndChoices)
{
    ProfileColumnData data = column("a", CastableTypeId::Double);
    data.mean = 3;
    data.imbalanceDetected = true;
    data.frequencyEntries = {{"x", 1}};
    data.chartDisplayMode = ProfileChartDisplayMode::qq;
    data.overlayDistributions = {ProfileDistributionOverlay::uniform, ProfileDistributionOverlay::normal};
    const ProfileColumnData reset = data.withoutFigures();
    EXPECT_FALSE(reset.mean);
    EXPECT_FALSE(reset.imbalanceDetected);
    EXPECT_TRUE(reset.frequencyEntries.empty());
    EXPECT_EQ(reset.chartDisplayMode, ProfileChartDisplayMode::qq);
    EXPECT_EQ(reset.overlayDistributions, data.overlayDistributions);
    // Two fresh columns compare equal, which the comparisons of whole columns in these tests rely
    // on.
    EXPECT_EQ(column("a"), column("a"));
}

TEST(ProfileCardText, FiguresByKind)
{
    // 1 of 5000 is 0.02%, which would round to 0.0% and look like none, so a share that small is
    // shown as a bound. A true zero keeps 0.0%. Without a total only the count remains, and
    // without a count there is just a dash.
    EXPECT_EQ(countWithShare(1, 5000), QStringLiteral("1 (< 0.1%)"));
    EXPECT_EQ(countWithShare(0, 5000), QStringLiteral("0 (0.0%)"));
    EXPECT_EQ(countWithShare(3, std::nullopt), QStringLiteral("3"));
    EXPECT_EQ(countWithShare(std::nullopt, 10), QStringLiteral("\u2014"));

    ProfileColumnData number = column("n", CastableTypeId::Double);
    number.mean = 2.5;
    number.maximum = 7;
    auto rows = profileCardRows(number);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (ProfileCardRow{QStringLiteral("Mean / Median"), QStringLiteral("2.5 / \u2014")}));
    // Each figure in a combined row falls back to a dash by itself, so the known maximum still
    // shows next to two unknown ones.
    EXPECT_EQ(rows[1].value, QStringLiteral("\u2014 / \u2014 - 7"));
    EXPECT_EQ(rows[2].value, QStringLiteral("\u2014"));

    ProfileColumnData flag = column("b", CastableTypeId::Bool);
    flag.trueCount = 3;
    flag.falseCount = 1;
    flag.missingCount = 0;
    flag.totalRows = 4;
    // Shares are taken of all rows, missing ones included: 3 of 4 gives 75.0%. The last row is the
    // total and carries no share.
    rows = profileCardRows(flag);
    EXPECT_EQ(rows[0].value, QStringLiteral("3 (75.0%)"));
    EXPECT_EQ(rows[1].value, QStringLiteral("1 (25.0%)"));
    EXPECT_EQ(rows[2].value, QStringLiteral("0 (0.0%)"));
    EXPECT_EQ(rows[3].value, QStringLiteral("4"));
    // The number of rows depends on the kind of column: three for text, four for numbers and
    // booleans.
    EXPECT_EQ(profileCardRows(column("t")).size(), 3u);
}

TEST(ColumnTypeDistribution, CategoriesSlicesAndHits)
{
    // Booleans have no category of their own and fall under other; a time without a date still
    // belongs to the date and time group.
    EXPECT_EQ(columnTypeCategory(CastableType(CastableTypeId::Bool)), ColumnTypeCategory::other);
    EXPECT_EQ(columnTypeCategory(CastableType(CastableTypeId::Decimal)), ColumnTypeCategory::numeric);
    EXPECT_EQ(columnTypeCategory(CastableType(CastableTypeId::TimeTZ)), ColumnTypeCategory::dateTime);
    EXPECT_EQ(columnTypeCategory(CastableType(CastableTypeId::String)), ColumnTypeCategory::string);

    ColumnTypeDistribution distribution;
    distribution.counts = {{ColumnTypeCategory::string, 1}, {ColumnTypeCategory::numeric, 3}};
    EXPECT_EQ(distribution.total(), 4);
    const auto slices = donutSlices(distribution);
    ASSERT_EQ(slices.size(), 2u);
    // Angles are in degrees from -90, over a full turn. One of four columns takes 90 degrees, -90
    // to 0, and the other three take 0 to 270; each slice then gives up one degree at both ends,
    // which leaves a two-degree gap between neighbours.
    EXPECT_EQ(slices[0], (DonutSlice{ColumnTypeCategory::string, -89, -1}));
    EXPECT_EQ(slices[1], (DonutSlice{ColumnTypeCategory::numeric, 1, 269}));
    EXPECT_EQ(donutHit(slices, -45), ColumnTypeCategory::string);
    EXPECT_EQ(donutHit(slices, 90), ColumnTypeCategory::numeric);
    EXPECT_EQ(donutHit(slices, 0), std::nullopt); // the gap
    // -92 lies before the first slice's start, so the angle has to be brought into the slices' own
    // range, by a full turn, before it is compared.
    EXPECT_EQ(donutHit(slices, 268 - 360), ColumnTypeCategory::numeric); // the same place, a turn earlier

    ColumnTypeDistribution single;
    single.counts = {{ColumnTypeCategory::other, 2}};
    // A single category has no neighbour, so the ring closes without a gap: -90 to 270 and not -89
    // to 269.
    EXPECT_EQ(donutSlices(single), (std::vector<DonutSlice>{{ColumnTypeCategory::other, -90, 270}}));
    EXPECT_TRUE(donutSlices(ColumnTypeDistribution{}).empty());
}
