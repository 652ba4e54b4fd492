// The filter-by-values list: boxes derived from a selection its host holds,
// and each toggle written back through the binding.

#include "FiltersTestSupport.h"

#include "VornTrevani/Filters/FilterByValuesListModel.h"

#include <QAbstractItemModelTester>

using namespace vorn;
using namespace vorn::test;

namespace {

using Kind = ValueSelection::Kind;

struct Toggle {
    const char* value; // nullptr: the NULL row; "*": "(Select all)"
    bool ticked;
};

struct ToggleCase {
    const char* name;
    ValueSelection start;
    std::vector<Toggle> toggles;
    ValueSelection expected;
};

class FilterByValuesList : public KindsFrame, public ::testing::WithParamInterface<ToggleCase> {
protected:
    // Starts at row 1 because row 0 is "(Select all)". It returns -1 when no row has the text,
    // which the test's ASSERT_GE turns into a failure.
    static int rowOf(const QAbstractItemModel& model, const char* value)
    {
        const QString wanted = value ? QString::fromUtf8(value) : QStringLiteral("NULL");
        for (int row = 1; row < model.rowCount(); ++row)
            if (model.index(row, 0).data().toString() == wanted)
                return row;
        return -1;
    }
};

TEST_P(FilterByValuesList, EachToggleGoesThroughTheBinding)
{
    const ToggleCase& c = GetParam();
    // The selection lives here, outside the model. The model reads it through the first lambda and
    // replaces it through the second, so both must refer to this same variable.
    ValueSelection held = c.start;
    int writes = 0;
    FilterByValuesListModel model(reader("city"), {[&] { return held; }, [&](const ValueSelection& s) {
                                                       held = s;
                                                       ++writes;
                                                   }});
    // Checks the model's signals and indexes while the toggles run, and in Fatal mode aborts at
    // the first broken rule.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 5) << "(Select all), then Rome, Paris, Oslo and NULL";
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("(Select all)"));
    for (const Toggle& toggle : c.toggles) {
        // The null check comes first because a std::string must not be built from a null pointer.
        const int row = toggle.value && std::string(toggle.value) == "*" ? 0 : rowOf(model, toggle.value);
        ASSERT_GE(row, 0) << (toggle.value ? toggle.value : "NULL");
        EXPECT_TRUE(model.setData(model.index(row, 0), toggle.ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
    }
    EXPECT_EQ(held, c.expected);
    // One write per toggle, also for "(Select all)", which must not write once for each row it
    // changes.
    EXPECT_EQ(writes, int(c.toggles.size()));
    // The boxes are the held selection's.
    for (int row = 1; row < model.rowCount(); ++row) {
        // Row 0 has no value of its own, so model row 1 is the reader's row 0. The NULL row gives
        // an empty optional.
        const auto value = reader("city")->getValueAt(row - 1).second;
        EXPECT_EQ(model.index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked, held.isTicked(value)) << row;
    }
    const int selectAll = model.index(0, 0).data(Qt::CheckStateRole).toInt();
    // Include and exclude both leave the top box partially checked. Only the kinds all and none
    // give it a definite state.
    EXPECT_EQ(selectAll, held.kind == Kind::all ? Qt::Checked : held.kind == Kind::none ? Qt::Unchecked : Qt::PartiallyChecked);
}

ValueSelection all() { return {Kind::all, {}}; }
ValueSelection none() { return {Kind::none, {}}; }

// The column has four values, NULL among them, so adding a fourth entry to a list of three turns
// it into all or none. In the last case the list goes from {NULL} to {NULL, Rome}, and ticking
// NULL again erases it, leaving exclude {Rome}.
INSTANTIATE_TEST_SUITE_P(Toggles, FilterByValuesList,
    ::testing::Values(ToggleCase{"UntickOneFromAll", all(), {{"Paris", false}}, {Kind::exclude, {text("Paris")}}},
        ToggleCase{"AndTickItAgain", all(), {{"Paris", false}, {"Paris", true}}, all()},
        ToggleCase{"TickOneFromNone", none(), {{"Oslo", true}}, {Kind::include, {text("Oslo")}}},
        ToggleCase{"AndUntickIt", none(), {{"Oslo", true}, {"Oslo", false}}, none()},
        ToggleCase{"TickingTheLastOfAnIncludeListIsAll", {Kind::include, {text("Rome"), text("Paris"), text("Oslo")}},
            {{nullptr, true}}, all()},
        ToggleCase{"UntickingTheLastOfAnExcludeListIsNone", {Kind::exclude, {text("Rome"), text("Paris"), {}}},
            {{"Oslo", false}}, none()},
        ToggleCase{"SelectAllInAMixedStateTicked", {Kind::include, {text("Rome")}}, {{"*", true}}, all()},
        ToggleCase{"SelectAllInAMixedStateUnticked", {Kind::exclude, {text("Rome")}}, {{"*", false}}, none()},
        ToggleCase{"NullTogglesLikeAValue", all(), {{nullptr, false}, {"Rome", false}, {nullptr, true}},
            {Kind::exclude, {text("Rome")}}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(FilterByValuesListWithoutValues, HasNoRowsNotEvenSelectAll)
{
    ValueSelection held;
    // A null reader stands for a column without value counts. The model must accept it and drop
    // even the "(Select all)" row.
    FilterByValuesListModel model(nullptr, {[&] { return held; }, [&](const ValueSelection& s) { held = s; }});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
