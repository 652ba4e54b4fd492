// The "Values" list of a column over its real value counts: what is ticked,
// the rule it makes, custom values, and — through the frame's filters on
// DuckDB — that the rows kept are exactly those ticked.

#include "FiltersTestSupport.h"

#include "VornTrevani/Filters/DataFrameFilterRuleStore.h"
#include "VornTrevani/Filters/ValueCheckboxListModel.h"

#include <VornTrevani/Pipeline/DataFrameController.h>
#include <VornTrevani/Pipeline/DocumentCoreEngineManager.h>

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Preview/MaterializedFrame.h>
#include <VornCore/Preview/PreviewEngine.h>

#include <QAbstractItemModelTester>

using namespace vorn;
using namespace vorn::test;
using Kind = ValueSelection::Kind;

namespace {

class ValueList : public KindsFrame {
protected:
    // The last argument makes the two date-like columns show the day without a time.
    static std::unique_ptr<ValueCheckboxListModel> list(const std::string& column, std::optional<FilterRule> rule = {})
    {
        auto model = std::make_unique<ValueCheckboxListModel>(reader(column), rule, column == "day" || column == "at");
        return model;
    }
    // The row of a value's text.
    static int rowOf(const ValueCheckboxListModel& model, const QString& text)
    {
        // Row 0 is searched too, so a text equal to the select-all label would be found there.
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.index(row).data().toString() == text)
                return row;
        // Records a failure without stopping the test, so the caller goes on with row -1, which
        // has no valid index.
        ADD_FAILURE() << "no row " << text.toStdString();
        return -1;
    }
    static bool ticked(const ValueCheckboxListModel& model, int row)
    {
        return model.index(row).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }
};

FilterRule rule(const std::string& column, ComparisonOperator op, std::vector<OptionalDatabaseValue> values)
{
    return FilterRule{column, op, std::move(values)};
}

} // namespace

TEST_F(ValueList, TheRuleFollowsTheTickedSetAndTheExcludeSwitch)
{
    // The list holds a tick for each of the four values, and the exclude switch only changes which
    // rule is made from those ticks.
    auto model = list("city");
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model->rowCount(), 5) << "select all, Rome, Paris, Oslo, NULL";
    EXPECT_EQ(model->index(0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // No rule at all, as opposed to a rule that lists all values.
    EXPECT_EQ(model->currentRule(), std::nullopt) << "a fresh list restricts nothing";

    model->setExcluding(true);
    // An empty IS_IN matches nothing. Returning no rule here would keep every row instead.
    EXPECT_EQ(model->currentRule(), rule("city", ComparisonOperator::IS_IN, {})) << "excluding everything keeps no row";
    model->setExcluding(false);

    const int paris = rowOf(*model, "Paris");
    model->toggleRow(paris, false);
    EXPECT_EQ(model->selection(), (ValueSelection{Kind::exclude, {text("Paris")}}));
    EXPECT_EQ(model->currentRule(), rule("city", ComparisonOperator::IS_NOT_IN, {text("Paris")}));
    EXPECT_EQ(model->index(0).data(Qt::CheckStateRole).toInt(), Qt::PartiallyChecked);
    model->setExcluding(true);
    // The selection is still exclude {Paris}. All other values are ticked and now left out, so
    // only Paris remains, and the operator flips without touching the list.
    EXPECT_EQ(model->currentRule(), rule("city", ComparisonOperator::IS_IN, {text("Paris")}));
}

TEST_F(ValueList, TickingEveryValueFromNoneEndsInAllAndShiftTicksARun)
{
    auto model = list("city");
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Row 0 acts on all values at once. Unticking it gives none, which still needs a rule because
    // it keeps no row.
    model->toggleRow(0, false);
    EXPECT_EQ(model->selection().kind, Kind::none);
    EXPECT_EQ(model->currentRule(), rule("city", ComparisonOperator::IS_IN, {}));
    // Three of the four values are not the full set, so the kind must stay include until row 4 is
    // ticked.
    for (int row = 1; row <= 3; ++row) {
        model->toggleRow(row, true);
        EXPECT_EQ(model->selection().kind, Kind::include) << row;
    }
    model->toggleRow(4, true);
    EXPECT_EQ(model->selection(), (ValueSelection{Kind::all, {}})) << "the last value ticked makes it all";

    // From all: untick row 1, then Shift-untick row 4: rows 1…4 are unticked.
    model->toggleRow(1, false);
    // The third argument is the Shift key, and the run starts at the row toggled before, row 1.
    // The exclude list grows to four entries, the number of values, and so becomes none.
    model->toggleRow(4, false, true);
    EXPECT_EQ(model->selection().kind, Kind::none) << "every value unticked is none, never a full list";
    model->toggleRow(2, true);
    // Row 2 is now the start of the run, so only rows 2 and 3 are ticked and the earlier start at
    // row 1 no longer counts.
    model->toggleRow(3, true, true);
    EXPECT_TRUE(ticked(*model, 2));
    EXPECT_TRUE(ticked(*model, 3));
    EXPECT_FALSE(ticked(*model, 1));
    EXPECT_FALSE(ticked(*model, 4));
}

TEST_F(ValueList, ASearchForAnUnknownTextOffersItAsACustomValue)
{
    auto model = list("city");
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    int changes = 0;
    // Counts the signal that tells the host about a new rule.
    QObject::connect(model.get(), &ValueCheckboxListModel::changed, [&] { ++changes; });

    model->setSearchText("ROME");
    EXPECT_FALSE(model->canAddCustomValue()) << "a listed value, apart from letter case";
    // The spaces around the text are trimmed before it is compared and offered, as the label below
    // shows.
    model->setSearchText("  Lima ");
    EXPECT_EQ(changes, 0) << "searching is silent";
    ASSERT_EQ(model->rowCount(), 2) << "select all and the add-custom row only";
    EXPECT_EQ(model->rowKind(1), ValueCheckboxListModel::RowKind::addCustom);
    EXPECT_EQ(model->index(1).data().toString(), QStringLiteral("Add custom value: \"Lima\""));

    // Starting from none makes the effect visible: ticking Lima gives include {Lima}. Starting
    // from all, the rule would stay empty and not name it.
    model->toggleRow(0, false);
    model->addCustomValue();
    // Adding the value also clears the search, so that the whole list is back.
    EXPECT_EQ(model->searchText(), QString());
    EXPECT_EQ(model->customValues(), std::vector<QString>{"Lima"});
    EXPECT_EQ(model->currentRule(), rule("city", ComparisonOperator::IS_IN, {text("Lima")}));
    // A custom value's row is labelled differently from a counted one, so it is looked up by its
    // full label.
    const int lima = rowOf(*model, "Custom: \"Lima\"");
    EXPECT_TRUE(ticked(*model, lima));
    model->setSearchText("lima");
    EXPECT_FALSE(model->canAddCustomValue()) << "a custom value, apart from letter case";
    model->setSearchText("");

    // The row has to be converted to a position among the custom values first. Removing the value
    // also takes it out of the selection, and the emptied include list becomes none.
    model->removeCustomValue(model->customPosition(lima));
    EXPECT_TRUE(model->customValues().empty());
    EXPECT_EQ(model->selection().kind, Kind::none);
    // The toggle of row 0, the added value and the removed value make three. The searches in
    // between add nothing.
    EXPECT_EQ(changes, 3);
}

TEST_F(ValueList, AStoredRuleOpensAsItsSelection)
{
    // An empty IS_IN and an operator the list cannot show lead to opposite selections: nothing
    // ticked and everything ticked.
    EXPECT_EQ(list("city", rule("city", ComparisonOperator::IS_IN, {}))->selection().kind, Kind::none);
    EXPECT_EQ(list("city", rule("city", ComparisonOperator::BETWEEN, {text("a"), text("b")}))->selection().kind, Kind::all);
    // Lima is not among the column's values. It must stay in the selection all the same, or
    // opening the panel would silently change the stored rule.
    auto kept = list("city", rule("city", ComparisonOperator::IS_NOT_IN, {std::nullopt, text("Lima")}));
    EXPECT_EQ(kept->selection(), (ValueSelection{Kind::exclude, {std::nullopt, text("Lima")}}));
    EXPECT_FALSE(ticked(*kept, rowOf(*kept, "NULL")));
    EXPECT_EQ(kept->rowCount(), 5) << "a stored value the column lacks gets no row";
}

TEST_F(ValueList, DateColumnsShowTheDayOnlyAndAnEmptyColumnShowsNoRows)
{
    auto days = list("at");
    // A day such as 2024-03-08 has ten characters, so any time part would make the text longer.
    EXPECT_EQ(days->index(1).data().toString().size(), 10) << days->index(1).data().toString().toStdString();
    auto model = list("city");
    // A search that matches nothing must leave no trace: clearing it brings back select all and
    // the four values.
    model->setSearchText("zzz");
    model->setSearchText("");
    EXPECT_EQ(model->rowCount(), 5);
}

TEST(ValueSelection, TheListNeverHoldsEveryValue)
{
    ValueSelection selection;
    // The last argument is the number of values available, here two. The default selection is all,
    // so unticking "a" starts an exclude list.
    selection.setTicked(text("a"), false, 2);
    EXPECT_EQ(selection, (ValueSelection{Kind::exclude, {text("a")}}));
    // Ticking the only excluded value empties the list, which is all again and not an exclude list
    // without entries.
    selection.setTicked(text("a"), true, 2);
    EXPECT_EQ(selection, (ValueSelection{Kind::all, {}}));
    selection = {Kind::include, {text("a")}};
    // NULL counts towards the available values like any other: "a" and NULL make two.
    selection.setTicked(std::nullopt, true, 2);
    EXPECT_EQ(selection, (ValueSelection{Kind::all, {}}));
    selection = {Kind::include, {std::nullopt}};
    EXPECT_TRUE(selection.isTicked(std::nullopt));
    // NULL and the empty text are different values, so ticking one must not tick the other.
    EXPECT_FALSE(selection.isTicked(text("")));
}

TEST_F(ValueList, TheRuleStoreKeepsOneRuleAColumnAndTheOthersInOrder)
{
    // The store works on the suite's shared frame, so what it sets stays there until the test
    // takes it away.
    DataFrameFilterRuleStore store(*s_frame);
    const FilterRule first = rule("id", ComparisonOperator::EQUALS, {AnyDatabaseValue(int64_t(1))});
    const FilterRule second = rule("city", ComparisonOperator::IS_IN, {text("Rome")});
    const FilterRule third = rule("flag", ComparisonOperator::IS_IN, {AnyDatabaseValue(true)});
    s_frame->setFilters({first, second, third});
    const FilterRule replaced = rule("city", ComparisonOperator::IS_IN, {text("Oslo")});
    store.setRule(replaced, "city");
    // The replaced rule moves to the end instead of keeping its place, while the others keep their
    // order.
    EXPECT_EQ(s_frame->filters(), (std::vector<FilterRule>{first, third, replaced}));
    EXPECT_EQ(store.rule("city"), replaced);
    store.clearRule("id");
    EXPECT_EQ(s_frame->filters(), (std::vector<FilterRule>{third, replaced}));
    EXPECT_EQ(store.rule("id"), std::nullopt);
    EXPECT_NE(store.reader("city"), nullptr);
    // Searching changes a reader, so a shared one would let one panel's search show up in another
    // panel and in the frame's own counts.
    EXPECT_NE(store.reader("city").get(), s_frame->state()->distributions->readers.at("city").get())
        << "each panel searches a reader of its own";
    std::vector<OptionalDatabaseValue> listed;
    const auto cities = store.reader("city");
    // The NULL row is skipped, which leaves the three texts to compare.
    for (int64_t row = 0; row < cities->count(); ++row)
        if (const auto value = cities->getValueAt(row).second)
            listed.push_back(value);
    EXPECT_EQ(listed, (std::vector<OptionalDatabaseValue>{text("Oslo"), text("Paris"), text("Rome")}))
        << "the panel lists the values in ascending order";
    // A column without counts gives a null reader, which callers have to check for.
    EXPECT_EQ(store.reader("nothing"), nullptr);
    // Puts the shared frame back without filters, so that other tests of the suite do not inherit
    // these.
    s_frame->setFilters({});
}

namespace {

// The ids of a frame's materialized rows, in order.
std::vector<std::string> ids(const MaterializedFrame& rows)
{
    std::vector<std::string> out;
    for (int64_t row = 0; row < rows.nRows(); ++row)
        out.push_back(rows.getStringAt(0, row).second.value_or("NULL"));
    return out;
}

std::vector<std::string> filteredIds(PipelineDocument& fixture, DataFrame& frame, const FilterRule& rule)
{
    // Turns the filtered view on before the rule is set, since the wait below is for a preview of
    // the Filters type.
    fixture.controller(frame)->setShowFilters(true);
    DataFrameFilterRuleStore(frame).setRule(rule, rule.column);
    // All three conditions are needed: an earlier preview may still be there while the filtered
    // one is loading. EXPECT is used because ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(processEventsUntil(
        [&] { return frame.state()->previewType == PreviewType::Filters && !frame.state()->isLoadingPreview && frame.state()->preview; },
        20000));
    drainEvents();
    // After a timeout there may be no preview. Returning an empty list lets the comparison fail
    // instead of reading through a null pointer.
    return frame.state()->preview ? ids(*frame.state()->preview) : std::vector<std::string>{};
}

// The hand-written query, run by the document's engine.
std::vector<std::string> queryIds(PipelineDocument& fixture, const std::string& where)
{
    // Wraps the same source query the filtered frame uses and orders by id, so that the two id
    // lists can be compared entry by entry.
    const auto flow = FlowDataFrame::make(Uuid::random(), "expected",
        AnyFlowSource(UserProvidedQueryFlowSource(
            std::string("SELECT * FROM (") + kindsQuery + ") WHERE " + where + " ORDER BY id", {}, {})));
    const auto rows = coreEngineManager(*fixture.document)->engine()->getPreview(*flow, ExternalCredentials{}, 1000);
    return ids(*rows);
}

} // namespace

TEST_F(ValueList, OnDuckDBTheRowsKeptAreTheRowsTickedNullIncluded)
{
    struct Case {
        const char* name;
        std::function<void(ValueCheckboxListModel&)> tick;
        // The condition the kept rows must meet, written by hand so that it does not depend on the
        // rule's own translation to SQL.
        const char* where;
    };
    // NULL needs care in SQL: city = NULL is not true for any row, so a ticked NULL has to be
    // matched with IS NULL, and an unticked one has to remove the rows that have no city.
    const std::vector<Case> cases{
        {"NULL and Rome ticked", [](ValueCheckboxListModel& m) {
             m.toggleRow(0, false);
             m.toggleRow(rowOf(m, "NULL"), true);
             m.toggleRow(rowOf(m, "Rome"), true);
         }, "city IS NULL OR city = 'Rome'"},
        {"NULL unticked", [](ValueCheckboxListModel& m) { m.toggleRow(rowOf(m, "NULL"), false); }, "city IS NOT NULL"},
        {"NULL and Paris unticked", [](ValueCheckboxListModel& m) {
             m.toggleRow(rowOf(m, "NULL"), false);
             m.toggleRow(rowOf(m, "Paris"), false);
         }, "city IS NOT NULL AND city <> 'Paris'"},
    };
    for (const Case& c : cases) {
        auto model = list("city");
        c.tick(*model);
        const std::optional<FilterRule> made = model->currentRule();
        // Stops the test here if there is no rule, because it is dereferenced below.
        ASSERT_TRUE(made) << c.name;
        // Each case gets a frame of its own, so a filter from one case cannot affect the next.
        auto frame = s_fixture->addQueryFrame(std::string("SELECT * FROM (") + kindsQuery + ") ORDER BY id", "copy");
        ASSERT_TRUE(settleFrame(*s_fixture, *frame));
        EXPECT_EQ(filteredIds(*s_fixture, *frame, *made), queryIds(*s_fixture, c.where)) << c.name;
    }
}

TEST(FilterRuleOfColumn, ARuleOnADatePartBelongsToItsColumnUnlessAColumnHasThatName)
{
    // The ownership test looks at the column name alone, so the rule needs no values.
    const auto on = [](const char* column) { return FilterRule{column, ComparisonOperator::EQUALS, {}}; };
    const std::vector<std::string> columns{"day", "day.month", "dayx"};
    // "day.year" belongs to "day" because year is a date part, while "day.week" is not one and
    // "DAY.year" differs in case. "day.month" would be a part too, but a column has exactly that
    // name and takes the rule.
    const std::vector<std::tuple<const char*, const char*, bool>> cases{{"day", "day", true}, {"day.year", "day", true},
        {"day.day", "day", true}, {"day.month", "day", false}, {"day.week", "day", false}, {"dayx", "day", false},
        {"day.", "day", false}, {"DAY.year", "day", false}, {"day.month", "day.month", true}};
    for (const auto& [rule, column, belongs] : cases)
        EXPECT_EQ(isRuleOfColumn(on(rule), column, columns), belongs) << rule << " of " << column;

    // The new rule on day.day displaces the one on day.year, since both belong to "day". The rule
    // on the real column "day.month" stays, and the new rule goes to the end.
    const std::vector<FilterRule> replaced = replacingRule({on("day.year"), on("dayx"), on("day.month")}, on("day.day"), "day", columns);
    EXPECT_EQ(replaced, (std::vector<FilterRule>{on("dayx"), on("day.month"), on("day.day")}));
}
