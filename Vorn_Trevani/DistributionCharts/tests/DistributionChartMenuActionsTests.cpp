/*
 * Drives the chart menus against a frame in a document: a menu is built for a frame, a model and a
 * click target, then its entries are read or an action is triggered. An action may add a step to
 * the frame, which the document's undo can remove, open a sheet request, change the model, or hand
 * back text to copy. The menus follow the model's current state, not its state when they were
 * built, so some tests change the model and ask the same menu again. A ChangeLog is made after the
 * setup, so that it holds just the changes the action posts.
 */
#include "ChartModelTestSupport.h"
#include "DocumentTestSupport.h"

#include "VornTrevani/DistributionCharts/BinnedDistributionChartMenuActions.h"
#include "VornTrevani/DistributionCharts/BooleanDistributionChartMenuActions.h"
#include "VornTrevani/DistributionCharts/TimeDistributionChartMenuActions.h"

#include <VornTrevani/ColumnOps/TransformSheetRequests.h>
#include <VornTrevani/Document/Document.h>
#include <VornTrevani/Document/DocumentSheetsManager.h>

#include <VornCore/Foundation/UndoManager.h>
#include <VornCore/Transforms/FilterTransform.h>
#include <VornCore/Transforms/NullifyTransform.h>

#include <gtest/gtest.h>

#include <functional>

namespace vorn {
namespace {

using C = DistributionChartChange;

using Action = DistributionChartMenuAction;
using Entry = DistributionChartMenuEntry;
using test::binnedColumn;
using test::chartData;

// A frame in a document whose steps the menus add, and the models of its
// integer column "amount" and boolean column "paid".
class ChartMenu : public ::testing::Test {
protected:
    // The histogram gets two bins with 4 and 7 rows, plus 3 nulls. flags is left without data, and
    // some tests rely on that.
    ChartMenu()
        : document(environment.services())
    {
        frame = DataFrame::make(&document, test::flowFrame("orders"));
        binned.update(chartData(binnedColumn({{0, 0, 10, 4}, {1, 10, 20, 7}}, 3)), {});
    }

    [[nodiscard]] const std::vector<AnyTransform>& steps() const { return frame->flowDataFrame()->transforms(); }
    // Looks at the newest step and does not count them, so a test that needs exactly one checks
    // steps().size() itself. The reference leads into that step, so use it before an undo takes
    // the step away.
    [[nodiscard]] const FilterRule& onlyRule() const
    {
        const auto* filter = steps().back().as<FilterTransform>();
        EXPECT_TRUE(filter);
        return filter->rules.at(0);
    }
    // A separator becomes a dash, so its place in the menu is compared along with the titles.
    static std::vector<QString> titles(const std::vector<Entry>& entries)
    {
        std::vector<QString> out;
        for (const Entry& entry : entries)
            out.push_back(entry.kind == Entry::Kind::separator ? QStringLiteral("—") : entry.title);
        return out;
    }
    // An entry that is listed but disabled has no action, so nullopt means shown and disabled. A
    // title that is not listed gives nullopt too, but fails the test here, which keeps the two
    // apart. The title must match exactly.
    static std::optional<Action> actionOf(const std::vector<Entry>& entries, const QString& title)
    {
        for (const Entry& entry : entries)
            if (entry.title == title)
                return entry.action;
        ADD_FAILURE() << title.toStdString() << " is missing";
        return std::nullopt;
    }

    // The declaration order counts: the document is built from the environment's services, so the
    // environment must come first. Members are destroyed in reverse, so the fixture lets go of the
    // frame before the document it was made with.
    test::RecordingEnvironment environment;
    Document document;
    DataFramePtr frame;
    BinnedDistributionChartModel binned {CastableType::Integer()};
    BooleanDistributionChartModel flags {"paid"};
};

// The fixture's second bin, clicked at 15. The tests expect its edges, 10 and 20, to reach the
// filter or the sheet, not the clicked value.
const DistributionChartMenuTarget binTenToTwenty =
    DistributionChartSelection(DistributionChartBinSelection {{1, 10, 20, 7}, 15});

// Keeping and excluding send the same two edges and differ only in the comparison, so the edges
// are not part of a case.
struct FilterCase {
    const char* name;
    Action action;
    ComparisonOperator comparison;
};

class HistogramFilter : public ChartMenu, public ::testing::WithParamInterface<FilterCase> {};

// The range start sits in the first bin while the menu targets the second, so bounds of 10 and 20
// show that the target decides the filter. The range is cleared all the same.
TEST_P(HistogramFilter, KeepsOrExcludesTheBinsEdgesAsDoublesInOneUndo)
{
    binned.setRangeStartValue(DistributionChartSelection(DistributionChartBinSelection {{0, 0, 10, 4}, 5}));
    test::ChangeLog log(binned, C::range);
    BinnedDistributionChartMenuActions menu(frame, binned, binTenToTwenty);
    EXPECT_TRUE(menu.trigger(GetParam().action).applied);

    ASSERT_EQ(steps().size(), 1u);
    const FilterRule& rule = onlyRule();
    EXPECT_EQ(rule.column, "amount");
    EXPECT_EQ(rule.comparisonOperator, GetParam().comparison);
    ASSERT_EQ(rule.values.size(), 2u);
    // The column holds integers, but the edges arrive as doubles. The assertion stops the test if
    // either is absent, before the dereferences below.
    ASSERT_TRUE(rule.values[0] && rule.values[0]->as<double>() && rule.values[1] && rule.values[1]->as<double>());
    EXPECT_EQ(*rule.values[0]->as<double>(), 10.0);
    EXPECT_EQ(*rule.values[1]->as<double>(), 20.0);
    EXPECT_FALSE(binned.rangeStartValue());
    // Clearing posts two range changes although only the start was set. Setting it came before the
    // log and is not counted.
    EXPECT_EQ(log.posted.size(), 2);
    // A single undo must remove the whole step. It comes last because rule refers into that step.
    document.undoManager().undo();
    EXPECT_TRUE(steps().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, HistogramFilter,
    ::testing::Values(FilterCase {"keepOnly", Action::keepOnly, ComparisonOperator::BETWEEN},
        FilterCase {"exclude", Action::exclude, ComparisonOperator::NOT_BETWEEN}),
    [](const auto& row) { return std::string(row.param.name); });

// The range starts at 15 in the second bin and ends at 5 in the first. Its bounds are the outer
// edges of those bins, 0 and 20, with the lower first, not the values 5 and 15.
TEST_F(ChartMenu, ConvertingARangeToNullSendsItsBoundsAndClearsIt)
{
    binned.setRangeStartValue(DistributionChartSelection(DistributionChartBinSelection {{1, 10, 20, 7}, 15}));
    binned.setRangeEndValue(DistributionChartSelection(DistributionChartBinSelection {{0, 0, 10, 4}, 5}));
    test::ChangeLog log(binned, C::range);
    BinnedDistributionChartMenuActions menu(frame, binned, DistributionChartRangeTarget {});
    // Read before the trigger, because the trigger clears the range this target stands for.
    EXPECT_EQ(menu.targetValueRange(), std::pair(0.0, 20.0));
    EXPECT_TRUE(menu.trigger(Action::convertToNull).applied);
    const auto* nullify = steps().back().as<NullifyTransform>();
    ASSERT_TRUE(nullify && nullify->valueRange);
    EXPECT_EQ(nullify->column, "amount");
    EXPECT_EQ(*nullify->valueRange->start.as<double>(), 0.0);
    EXPECT_EQ(*nullify->valueRange->end.as<double>(), 20.0);
    EXPECT_FALSE(binned.rangeStartValue() || binned.rangeEndValue());
    EXPECT_EQ(log.posted.size(), 2);
}

// Covers two separate reasons to refuse: the first menu has data but no range, the second has a
// bin but a model without data. The data must therefore be cleared between them, not before.
TEST_F(ChartMenu, WithoutARangeOrDataNothingChanges)
{
    BinnedDistributionChartMenuActions range(frame, binned, DistributionChartRangeTarget {});
    EXPECT_FALSE(range.trigger(Action::keepOnly).applied);
    binned.clearData();
    BinnedDistributionChartMenuActions bin(frame, binned, binTenToTwenty);
    EXPECT_FALSE(bin.trigger(Action::exclude).applied);
    EXPECT_FALSE(bin.trigger(Action::convertToNull).applied);
    EXPECT_TRUE(steps().empty());
}

// "Merge..." stays listed when the window has no such sheet, but without an action. The same menu
// offers it once MergeValuesItem is among the presentable types.
TEST_F(ChartMenu, MergeAsksForTheSheetWithTheBinsRangeWhenTheWindowHasIt)
{
    BinnedDistributionChartMenuActions menu(frame, binned, binTenToTwenty);
    EXPECT_EQ(actionOf(menu.entries(), "Merge..."), std::nullopt) << "no sheet to open";
    document.sheetsManager()->setPresentableTypes({typeid(MergeValuesItem)});
    EXPECT_EQ(actionOf(menu.entries(), "Merge..."), Action::mergeValues);
    EXPECT_TRUE(menu.trigger(Action::mergeValues).applied);
    // The action leaves a request for the sheet and adds no step itself. The bin travels as a
    // value range, so the list of values stays unset.
    const auto request = document.sheetsManager()->openRequest<MergeValuesItem>();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->frameId, frame->id());
    EXPECT_EQ(request->columnName, "amount");
    EXPECT_EQ(request->columnType, CastableType::Integer());
    EXPECT_FALSE(request->values);
    ASSERT_TRUE(request->valueRange);
    EXPECT_EQ(*request->valueRange->end.as<double>(), 20.0);
    EXPECT_TRUE(steps().empty());
}

// Bins and ranges begin straight with their actions, while the null bar and the lines begin with a
// header naming them. The fixture's 3 nulls keep the toggle enabled for all these targets.
TEST_F(ChartMenu, HistogramEntriesForEachTarget)
{
    // The option must be in the model under the percentile that is clicked, 99.9, because a
    // percentile the model does not know gives an empty menu. The title shows two decimals,
    // P99.90.
    const auto percentile = std::make_shared<PercentilOption>(99.9, true, 42.5);
    binned.setPercentiles({percentile});
    const std::vector<std::pair<DistributionChartMenuTarget, std::vector<QString>>> cases = {
        {binTenToTwenty, {"Merge...", "Convert to NULL", "Keep Only", "Exclude", "—", "Hide Null Values"}},
        {DistributionChartRangeTarget {}, {"Merge...", "Convert to NULL", "Keep Only", "Exclude", "—", "Hide Null Values"}},
        {DistributionChartNullsTarget {}, {"Null values", "Impute Null Values...", "—", "Chart", "Hide Null Values"}},
        {DistributionChartSelection(DistributionChartGuidelineSelection {DistributionChartGuidelineType::stddevLeft}),
            {"Std Dev L", "Hide", "Copy value", "—", "Chart", "Hide Null Values"}},
        {DistributionChartSelection(DistributionChartPercentileSelection {99.9, 42.5}),
            {"P99.90", "Hide", "Copy value", "—", "Chart", "Hide Null Values"}},
    };
    for (const auto& [target, expected] : cases) {
        const auto entries = BinnedDistributionChartMenuActions(frame, binned, target).entries();
        EXPECT_EQ(titles(entries), expected);
        // Compares two conditions: the first entry is a section header exactly when the menu does
        // not open with "Merge...".
        EXPECT_EQ(entries.front().kind == Entry::Kind::sectionHeader, expected.front() != "Merge...");
        EXPECT_EQ(actionOf(entries, "Hide Null Values"), Action::toggleNulls);
    }
}

// The toggle stays listed, since actionOf would fail on a missing title, but it has no action.
// Nulls are hidden beforehand, so its title reads "Show" here.
TEST_F(ChartMenu, TheNullToggleIsDisabledWithoutNulls)
{
    binned.update(chartData(binnedColumn({{0, 0, 10, 4}}, 0)), {});
    binned.setShowNulls(false);
    for (const DistributionChartMenuTarget& target : std::vector<DistributionChartMenuTarget> {binTenToTwenty,
             DistributionChartNullsTarget {},
             DistributionChartSelection(DistributionChartGuidelineSelection {DistributionChartGuidelineType::mean})})
        EXPECT_EQ(actionOf(BinnedDistributionChartMenuActions(frame, binned, target).entries(), "Show Null Values"), std::nullopt);
    // flags has had no update, so there is no null count at all. The boolean menu writes "Nulls
    // Values" where the histogram writes "Null Values", and the lookup needs the exact text.
    BooleanDistributionChartMenuActions menu(frame, flags, BooleanDistributionChartHoveredValueType::True);
    EXPECT_EQ(actionOf(menu.entries(), "Hide Nulls Values"), std::nullopt) << "no data";
}

TEST_F(ChartMenu, GuidelineAndPercentileLines)
{
    const DistributionChartMenuTarget stddevLeft =
        DistributionChartSelection(DistributionChartGuidelineSelection {DistributionChartGuidelineType::stddevLeft});
    BinnedDistributionChartMenuActions guideline(frame, binned, stddevLeft);
    // The copied text keeps a decimal for a whole number, 5.0, where the chart header writes 5.
    EXPECT_EQ(guideline.trigger(Action::copyGuidelineValue).copiedText, "5.0") << "mean 8 less deviation 3";
    // Shown first, so the check after hiding cannot pass on a line that was hidden from the start.
    binned.setGuidelineShown(DistributionChartGuidelineType::stddevLeft, true);
    EXPECT_TRUE(guideline.trigger(Action::hideGuideline).applied);
    EXPECT_FALSE(binned.isGuidelineShown(DistributionChartGuidelineType::stddevLeft));

    // The model knows only percentile 90, and that one has no value yet. A menu for 50 finds no
    // option and offers nothing; a menu for 90 finds its option but has nothing to copy.
    const auto unknown = std::make_shared<PercentilOption>(90, true, std::nullopt);
    binned.setPercentiles({unknown});
    BinnedDistributionChartMenuActions missing(frame, binned,
        DistributionChartSelection(DistributionChartPercentileSelection {50, 7}));
    EXPECT_TRUE(missing.entries().empty());
    EXPECT_TRUE(missing.missingPercentile());
    EXPECT_FALSE(missing.trigger(Action::hidePercentile).applied);
    BinnedDistributionChartMenuActions noValue(frame, binned, DistributionChartSelection(DistributionChartPercentileSelection {90, 0}));
    EXPECT_FALSE(noValue.missingPercentile());
    EXPECT_FALSE(noValue.trigger(Action::copyPercentileValue).applied);
    // The value comes from the option when the action is triggered, not from the selection, which
    // still says 0. A small number is copied in exponent form.
    unknown->setValue(1e-05);
    EXPECT_EQ(noValue.trigger(Action::copyPercentileValue).copiedText, "1e-05");
    EXPECT_TRUE(noValue.trigger(Action::hidePercentile).applied);
    // The test and the model share this option, so hiding the line through the menu shows up in
    // this pointer.
    EXPECT_FALSE(unknown->showInChart());
}

// The histogram's target is set before the log is made, so the single entry is the clearing.
TEST_F(ChartMenu, ClosingAMenuClearsItsTargetAndSaysSo)
{
    binned.setMenuTarget(DistributionChartNullsTarget {});
    test::ChangeLog log(binned, C::menuTarget);
    BinnedDistributionChartMenuActions(frame, binned, DistributionChartNullsTarget {}).menuDidClose();
    EXPECT_FALSE(binned.menuTarget());
    EXPECT_EQ(log.posted.size(), 1);

    // flags has no menu target set here, yet closing its menu still posts the change.
    test::ChangeLog flagLog(flags, C::menuTarget);
    BooleanDistributionChartMenuActions(frame, flags, BooleanDistributionChartHoveredValueType::Null).menuDidClose();
    EXPECT_EQ(flagLog.posted.size(), 1);
}

// An empty value stands for NULL, which is what the null bar filters on.
struct BooleanCase {
    const char* name;
    BooleanDistributionChartHoveredValueType target;
    Action action;
    ComparisonOperator comparison;
    std::optional<bool> value;
};

class BooleanFilter : public ChartMenu, public ::testing::WithParamInterface<BooleanCase> {};

// flags has no data in this test and the filter is still applied: the column name and the clicked
// value are enough. A histogram menu refuses to filter once its model has no data.
TEST_P(BooleanFilter, FiltersTheClickedValueNullIncluded)
{
    const BooleanCase& c = GetParam();
    BooleanDistributionChartMenuActions menu(frame, flags, c.target);
    EXPECT_TRUE(menu.trigger(c.action).applied);
    const FilterRule& rule = onlyRule();
    EXPECT_EQ(rule.column, "paid");
    EXPECT_EQ(rule.comparisonOperator, c.comparison);
    ASSERT_EQ(rule.values.size(), 1u);
    // The null bar also sends one value, an empty one, so the size check above holds for all the
    // cases.
    if (c.value) {
        ASSERT_TRUE(rule.values[0] && rule.values[0]->as<bool>());
        EXPECT_EQ(*rule.values[0]->as<bool>(), *c.value);
    } else {
        EXPECT_FALSE(rule.values[0]) << "the null bar filters on NULL";
    }
    EXPECT_TRUE(document.undoManager().canUndo());
}

using B = BooleanDistributionChartHoveredValueType;
INSTANTIATE_TEST_SUITE_P(Cases, BooleanFilter,
    ::testing::Values(BooleanCase {"keepOnlyNull", B::Null, Action::keepOnly, ComparisonOperator::EQUALS, std::nullopt},
        BooleanCase {"excludeNull", B::Null, Action::exclude, ComparisonOperator::NOT_EQUALS, std::nullopt},
        BooleanCase {"keepOnlyTrue", B::True, Action::keepOnly, ComparisonOperator::EQUALS, true},
        BooleanCase {"excludeFalse", B::False, Action::exclude, ComparisonOperator::NOT_EQUALS, false}),
    [](const auto& row) { return std::string(row.param.name); });

// Only nulls are counted here, so the false bar has a count of 0 and its menu is still complete.
// For the null bar, converting is left out of the entries and is also refused when triggered
// directly.
TEST_F(ChartMenu, BooleanEntriesAndConversion)
{
    auto counts = std::make_shared<BooleanDistributionChartData>();
    counts->nullsCount = 2;
    flags.update(std::make_shared<const DistributionChartData>(std::shared_ptr<const BooleanDistributionChartData>(counts)), {});
    BooleanDistributionChartMenuActions onNull(frame, flags, B::Null);
    EXPECT_EQ(titles(onNull.entries()),
        (std::vector<QString> {"Null values", "Keep Only", "Exclude", "Impute Null Values...", "—", "Chart", "Hide Nulls Values"}));
    EXPECT_FALSE(onNull.trigger(Action::convertToNull).applied) << "NULL is not converted to NULL";
    BooleanDistributionChartMenuActions onFalse(frame, flags, B::False);
    EXPECT_EQ(titles(onFalse.entries()),
        (std::vector<QString> {"False values", "Convert to NULL", "Keep Only", "Exclude", "—", "Chart", "Hide Nulls Values"}));
    EXPECT_EQ(actionOf(onFalse.entries(), "Hide Nulls Values"), Action::toggleNulls);
    EXPECT_TRUE(onFalse.trigger(Action::convertToNull).applied);
    // The boolean menu nullifies a list of values, here just false, where the histogram menu sends
    // a value range.
    const auto* nullify = steps().back().as<NullifyTransform>();
    ASSERT_TRUE(nullify);
    ASSERT_EQ(nullify->valueSubset.size(), 1u);
    EXPECT_EQ(*nullify->valueSubset[0]->as<bool>(), false);
    // Toggling flips showNulls in the model. The same menu object then reads "Show", because its
    // titles follow the model.
    EXPECT_TRUE(onFalse.trigger(Action::toggleNulls).applied);
    EXPECT_FALSE(flags.showNulls());
    EXPECT_EQ(titles(onFalse.entries()).back(), "Show Nulls Values");
}

// Both charts have nulls at this point, so the first missing action comes from the window having
// no sheet to show, not from a count of 0.
TEST_F(ChartMenu, EveryNullBarOpensTheImputeSheetForItsColumn)
{
    auto counts = std::make_shared<BooleanDistributionChartData>();
    counts->nullsCount = 2;
    flags.update(std::make_shared<const DistributionChartData>(std::shared_ptr<const BooleanDistributionChartData>(counts)), {});
    BinnedDistributionChartMenuActions histogram(frame, binned, DistributionChartNullsTarget {});
    BooleanDistributionChartMenuActions truth(frame, flags, BooleanDistributionChartHoveredValueType::Null);
    EXPECT_EQ(actionOf(histogram.entries(), "Impute Null Values..."), std::nullopt) << "no window shows the sheet";

    document.sheetsManager()->setPresentableTypes({typeid(ImputeNullValuesItem)});
    // The two menus are of different classes, so their calls are wrapped in functions to share one
    // loop. The lambdas hold references to the menus above, which must outlive the list.
    struct Case {
        std::function<std::vector<Entry>()> entries;
        std::function<DistributionChartMenuOutcome()> impute;
        std::string column;
        CastableType type;
    };
    const std::vector<Case> cases = {
        {[&] { return histogram.entries(); }, [&] { return histogram.trigger(Action::imputeNulls); }, "amount", CastableType::Integer()},
        {[&] { return truth.entries(); }, [&] { return truth.trigger(Action::imputeNulls); }, "paid", CastableType::Bool()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(actionOf(c.entries(), "Impute Null Values..."), Action::imputeNulls) << c.column;
        ASSERT_TRUE(c.impute().applied) << c.column;
        const auto request = document.sheetsManager()->openRequest<ImputeNullValuesItem>();
        ASSERT_TRUE(request) << c.column;
        EXPECT_EQ(request->dataFrameId, frame->id());
        EXPECT_EQ(request->columnName, c.column);
        EXPECT_EQ(request->columnType, c.type);
        // Dismissed before the next turn, so the request found then is the second menu's own and
        // not the one left by the first.
        document.sheetsManager()->dismiss(request->id);
    }
    EXPECT_TRUE(steps().empty()) << "the sheet makes the step, not the menu";

    // The sheet can still be shown, so this time the missing action comes from the null count of
    // 0. The menu built earlier sees the new data without being rebuilt.
    binned.update(chartData(binnedColumn({{0, 0, 10, 4}}, 0)), {});
    EXPECT_EQ(actionOf(histogram.entries(), "Impute Null Values..."), std::nullopt) << "no nulls to impute";
}

// A frame made without a document has no undo manager or sheets manager to go through. The filter
// still lands on the frame's steps, while merging is refused because it works by opening a sheet.
TEST_F(ChartMenu, WithoutItsDocumentTheFrameStillChangesWithoutUndo)
{
    auto orphan = DataFrame::make(nullptr, test::flowFrame("loose"));
    BooleanDistributionChartMenuActions menu(orphan, flags, B::True);
    EXPECT_TRUE(menu.trigger(Action::keepOnly).applied);
    EXPECT_EQ(orphan->flowDataFrame()->transforms().size(), 1u);
    BinnedDistributionChartMenuActions histogram(orphan, binned, binTenToTwenty);
    EXPECT_FALSE(histogram.trigger(Action::mergeValues).applied) << "merging needs the document's sheets";
}

class TimeChartMenu : public ChartMenu {
protected:
    // Index 0 to 2 are days 10, 20 and 30, and index 3 is the bucket without a date, with 4 rows.
    // The selections in the tests below use these indices.
    TimeChartMenu()
    {
        days.update(std::make_shared<const DistributionChartData>(test::timeColumn({10, 20, 30, std::nullopt}, {1, 2, 3, 4})), {});
    }
    TimeDistributionChartModel days {CastableType::Date(), [] { return Date {0}; }};
};

// The range runs from index 2 back to index 0, and BETWEEN needs the lower bound first, so the
// dates are put in order: 10 × 86400, then 30 × 86400 seconds after the reference date. They are
// sent as dates, not as the doubles a histogram uses.
TEST_F(TimeChartMenu, KeepsOnlyTheRangesDatesEarlierFirstAndClearsIt)
{
    days.setRangeStartValue(DistributionChartTimeSelection {2});
    days.setRangeEndValue(DistributionChartTimeSelection {0});
    test::ChangeLog log(days, C::range);
    TimeDistributionChartMenuActions menu(frame, days, DistributionChartTimeRangeTarget {});
    EXPECT_EQ(titles(menu.entries()),
        (std::vector<QString> {"Merge...", "Convert to NULL", "Keep Only", "Exclude", "—", "Hide Null Values"}));
    EXPECT_TRUE(menu.trigger(Action::keepOnly).applied);
    const FilterRule& rule = onlyRule();
    EXPECT_EQ(rule.column, "day");
    EXPECT_EQ(rule.comparisonOperator, ComparisonOperator::BETWEEN);
    ASSERT_EQ(rule.values.size(), 2u);
    EXPECT_EQ(*rule.values[0]->as<Date>(), Date {10 * 86400.0});
    EXPECT_EQ(*rule.values[1]->as<Date>(), Date {30 * 86400.0});
    EXPECT_EQ(log.posted.size(), 2);
    EXPECT_FALSE(days.rangeStartValue() || days.rangeEndValue());
}

// The menu is built before the range exists and triggered again after it is set. Its second
// refusal therefore comes from the cleared data, not from a missing range. A refused action leaves
// the range in place, where an applied one clears it.
TEST_F(TimeChartMenu, WithoutDataOrRangeNothingChangesAndTheRangeStays)
{
    TimeDistributionChartMenuActions noRange(frame, days, DistributionChartTimeRangeTarget {});
    EXPECT_FALSE(noRange.trigger(Action::exclude).applied);
    days.setRangeStartValue(DistributionChartTimeSelection {0});
    days.setRangeEndValue(DistributionChartTimeSelection {1});
    days.clearData();
    EXPECT_FALSE(noRange.trigger(Action::convertToNull).applied);
    EXPECT_TRUE(days.rangeStartValue());
    EXPECT_TRUE(steps().empty());
    auto orphan = DataFrame::make(nullptr, test::flowFrame("loose"));
    days.update(std::make_shared<const DistributionChartData>(test::timeColumn({10}, {1})), {});
    EXPECT_FALSE(TimeDistributionChartMenuActions(orphan, days, DistributionChartTimeRangeTarget {}).trigger(Action::mergeValues).applied)
        << "no document, no sheet";
}

// This menu writes "Hide Nulls Values", while the range menu of the same chart writes "Hide Null
// Values". A null target covers no dates, so valueRange() is empty.
TEST_F(TimeChartMenu, TheNullMenuOffersTheImputeSheetAndTheToggle)
{
    TimeDistributionChartMenuActions menu(frame, days, DistributionChartTimeNullsTarget {});
    EXPECT_EQ(titles(menu.entries()),
        (std::vector<QString> {"Null values", "Impute Null Values...", "—", "Chart", "Hide Nulls Values"}));
    EXPECT_EQ(actionOf(menu.entries(), "Hide Nulls Values"), Action::toggleNulls);
    EXPECT_FALSE(menu.valueRange());
    // The new data has no null bucket, so the toggle stays listed and loses its action in the menu
    // built earlier.
    days.update(std::make_shared<const DistributionChartData>(test::timeColumn({10}, {1})), {});
    EXPECT_EQ(actionOf(menu.entries(), "Hide Nulls Values"), std::nullopt) << "no nulls counted";
    days.setMenuTarget(DistributionChartTimeNullsTarget {});
    menu.menuDidClose();
    EXPECT_FALSE(days.menuTarget());
}

} // namespace
} // namespace vorn
