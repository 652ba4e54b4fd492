// Which leading steps of a frame over a remote table become the plan its
// service is offered, and what the plan says.

#include "Sql/RemotePlanning.h"

#include "Support/StepCases.h"

#include "CVornCore/Sql/RestrictedDatabase.h"

using namespace cvorn;
using namespace cvorn::testing;
using Kind = RemoteCondition::Kind;

namespace {

// Runs a table of cases through sqlcompile::remoteRuns, giving it the steps, these three column
// names and a DuckDB connection, and compares the last run it returns with the step indices and
// plan the case expects. Plans name columns by their position in this list, so 0 is id, 1 is name
// and 2 is day, even where an earlier step renamed or reordered them. A case without step indices
// expects no run at all. Runs are expected shortest first, each holding one step more than the one
// before.
const std::vector<std::string> tableColumns = {"id", "name", "day"};

struct PlanningCase {
    const char* name;
    std::vector<CAnyTransform> steps;
    // The longest run: its steps, and its plan.
    std::vector<size_t> computed;
    // Compared only when computed has entries, so cases that expect no run leave it empty. In
    // braces it reads as conditions, then sort keys, then an optional grouping.
    RemotePlan plan;
};

CAnyTransform filter(std::vector<CFilterRule> rules) { return CAnyTransform(CFilterTransform(std::move(rules))); }
// Sorts by a single column. In the expected plan the key is a column position and a flag that is
// true for descending, so sorting by name descending becomes {1, true}.
CAnyTransform sortBy(const char* column, CSortOrder order = CSortOrder::ascending)
{
    return CAnyTransform(CSortTransform({{column, order}}));
}
// Leaves the date part at its default. The ADatePart case writes RemoteCondition out in full
// because it has to set that fifth member.
RemoteCondition condition(Kind kind, size_t column, std::vector<CAnyDBValue> values = {}, bool withNull = false)
{
    return {kind, column, std::move(values), withNull};
}

class RemotePlanning : public ::testing::TestWithParam<PlanningCase> {
protected:
    // Must stay declared before m_connection: members are initialised in declaration order, and
    // the connection is made from this database.
    RestrictedDatabase m_database{{}};
    DuckConnection m_connection = m_database.connect();
};

TEST_P(RemotePlanning, TakesTheLeadingFiltersAndSortAsTheFilterStepsMeanThem)
{
    const std::vector<sqlcompile::RemoteRun> runs = sqlcompile::remoteRuns(GetParam().steps, tableColumns, m_connection);
    // Returning here matters as much as the check, since back() below may not be called on an
    // empty vector. The ASSERT that follows guards the opposite case, where a run was expected and
    // none came.
    if (GetParam().computed.empty()) {
        EXPECT_TRUE(runs.empty());
        return;
    }
    ASSERT_FALSE(runs.empty());
    // The indices count from the start of the whole step list, including steps the run passes
    // over. A rename, a choice of columns, a filter and a sort give {2, 3}, reached through two
    // runs of one and two steps.
    EXPECT_EQ(runs.back().steps, GetParam().computed);
    EXPECT_EQ(runs.back().plan, GetParam().plan);
    // Each shorter run is a prefix of the next.
    for (size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].steps.size(), i + 1);
}

// A default-constructed value acts as SQL NULL in the rules below. As the sole operand of
// operators 0 and 1 it turns them into isNull and isNotNull; inside a list it is taken out and
// sets withNull, so {a, null} becomes the list {a} with the flag true. It is defined ahead of
// cases because objects in one file are initialised in order and the cases copy it.
const CAnyDBValue null;

// Operators 0 to 9 map in order to equal, distinctFrom, less, lessOrEqual, greater,
// greaterOrEqual, in, notIn, between and notBetween; 10 is the first unknown one. Surplus operands
// are dropped: notBetween gets the dates 3, 4 and 5 and the plan keeps 3 and 4. Conditions of
// separate filters are joined in one list, even with a sort between them. A filter may follow a
// rename, but a grouping may not, as NotAfterAStepDuckDBComputes shows.
const PlanningCase cases[] = {
    {"EveryOperator",
        {filter({rule("id", 0, {integer(1)}), rule("id", 1, {integer(2)}), rule("id", 2, {integer(3)}),
            rule("id", 3, {integer(4)}), rule("id", 4, {integer(5)}), rule("id", 5, {integer(6)}),
            rule("name", 6, {text("a"), null}), rule("name", 7, {text("b")}),
            rule("day", 8, {CAnyDBValue::DATE(1), CAnyDBValue::DATE(2)}),
            rule("day", 9, {CAnyDBValue::DATE(3), CAnyDBValue::DATE(4), CAnyDBValue::DATE(5)})})},
        {0},
        {{condition(Kind::equal, 0, {integer(1)}), condition(Kind::distinctFrom, 0, {integer(2)}),
             condition(Kind::less, 0, {integer(3)}), condition(Kind::lessOrEqual, 0, {integer(4)}),
             condition(Kind::greater, 0, {integer(5)}), condition(Kind::greaterOrEqual, 0, {integer(6)}),
             condition(Kind::in, 1, {text("a")}, true), condition(Kind::notIn, 1, {text("b")}),
             condition(Kind::between, 2, {CAnyDBValue::DATE(1), CAnyDBValue::DATE(2)}),
             condition(Kind::notBetween, 2, {CAnyDBValue::DATE(3), CAnyDBValue::DATE(4)})},
            {}}},
    {"NullOperandsAreNullTests", {filter({rule("day", 0, {null}), rule("name", 1, {null})})}, {0},
        {{condition(Kind::isNull, 2), condition(Kind::isNotNull, 1)}, {}}},
    // What the engine's own filter says is never true, or is wrong, stays
    // with it: it says so, or fails with the step's error.
    {"AnOrderingAgainstNull", {filter({rule("id", 2, {null})})}, {}, {}},
    {"ARangeWithANullEnd", {filter({rule("id", 8, {integer(1), null})})}, {}, {}},
    {"AnEmptyList", {filter({rule("id", 6, {})})}, {}, {}},
    {"TooFewValues", {filter({rule("id", 8, {integer(1)})})}, {}, {}},
    {"AnUnknownOperator", {filter({rule("id", 10, {integer(1)})})}, {}, {}},
    {"AMissingColumn", {filter({rule("nothing", 0, {integer(1)})})}, {}, {}},
    {"ADatePart", {filter({rule("day.year", 0, {integer(2024)}), rule("day.day", 8, {integer(1), integer(15)})})}, {0},
        {{{Kind::equal, 2, {integer(2024)}, false, RemoteCondition::DatePart::year},
             {Kind::between, 2, {integer(1), integer(15)}, false, RemoteCondition::DatePart::day}},
            {}}},
    {"NoRules", {filter({})}, {}, {}},
    {"FilterAndSortInEitherOrder",
        {filter({rule("id", 4, {integer(1)})}), sortBy("name", CSortOrder::descending), filter({rule("day", 0, {null})})},
        {0, 1, 2}, {{condition(Kind::greater, 0, {integer(1)}), condition(Kind::isNull, 2)}, {{1, true}}}},
    {"ASecondSortEndsTheRun", {sortBy("id"), sortBy("name"), filter({rule("id", 0, {integer(1)})})}, {0},
        {{}, {{0, false}}}},
    // Row steps stay with DuckDB; the run follows the columns past them.
    {"PastARenameAndAChoiceOfColumns",
        {CAnyTransform(CRenameColumnTransform("id", "key")), CAnyTransform(CKeepColumnsTransform({"key", "day"})),
            filter({rule("key", 0, {integer(7)})}), sortBy("day")},
        {2, 3}, {{condition(Kind::equal, 0, {integer(7)})}, {{2, false}}}},
    {"NotPastAChangedColumn",
        {CAnyTransform(CUppercaseTransform("name", {}, {})), filter({rule("id", 0, {integer(1)})}),
            filter({rule("name", 0, {text("A")})})},
        {1}, {{condition(Kind::equal, 0, {integer(1)})}, {}}},
    {"NotOnANewColumn",
        {CAnyTransform(CCustomColumnTransform("twice", CCastableType(CCastableTypeId::BIGINT), "\"id\" * 2", {"id"},
             std::nullopt)),
            filter({rule("twice", 0, {integer(2)})})},
        {}, {}},
    // A group-by of table columns ends the run.
    {"AGroupByOfTableColumns",
        {filter({rule("id", 4, {integer(1)})}),
            CAnyTransform(CGroupByTransform({"name"},
                {{"id", CAggregateType::Count}, {"day", CAggregateType::CountDistinct}, {"id", CAggregateType::Min},
                    {"day", CAggregateType::Max}},
                {})),
            filter({rule("name", 0, {text("a")})})},
        {0, 1},
        {{condition(Kind::greater, 0, {integer(1)})}, {},
            RemoteGrouping{{1},
                {{RemoteAggregate::Function::count, 0}, {RemoteAggregate::Function::countDistinct, 2},
                    {RemoteAggregate::Function::min, 0}, {RemoteAggregate::Function::max, 2}},
                {"name", "id-Count", "day-Count Distinct", "id-Min", "day-Max"}}}},
    {"ASum", {CAnyTransform(CGroupByTransform({"name"}, {{"id", CAggregateType::Sum}}, {}))}, {0},
        {{}, {}, RemoteGrouping{{1}, {{RemoteAggregate::Function::sum, 0}}, {"name", "id-Sum"}}}},
    {"AnAverage", {CAnyTransform(CGroupByTransform({"name"}, {{"id", CAggregateType::Average}}, {}))}, {0},
        {{}, {}, RemoteGrouping{{1}, {{RemoteAggregate::Function::average, 0}}, {"name", "id-Average"}}}},
    {"NotAMedian", {CAnyTransform(CGroupByTransform({"name"}, {{"id", CAggregateType::Median}}, {}))}, {}, {}},
    {"NotADateBucket",
        {CAnyTransform(CGroupByTransform({"day"}, {}, {CDateGroupGranularity::year}))}, {}, {}},
    {"NotAfterASort",
        {sortBy("id"), CAnyTransform(CGroupByTransform({"name"}, {}, {}))}, {0}, {{}, {{0, false}}}},
    {"NotAfterAStepDuckDBComputes",
        {CAnyTransform(CRenameColumnTransform("day", "when")), CAnyTransform(CGroupByTransform({"name"}, {}, {}))}, {},
        {}},
    {"NotWithTwoColumnsOfOneName",
        {CAnyTransform(CGroupByTransform({"name"}, {{"id", CAggregateType::Count}, {"id", CAggregateType::Count}}, {}))},
        {}, {}},
    {"NotPastAWindow",
        {CAnyTransform(CCustomColumnTransform("rank", CCastableType(CCastableTypeId::BIGINT), "row_number() OVER ()",
             {}, std::nullopt)),
            filter({rule("id", 0, {integer(1)})})},
        {}, {}},
};

// Case names become part of the test names, so they have to be unique and made of letters, digits
// or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Steps, RemotePlanning, ::testing::ValuesIn(cases),
    [](const ::testing::TestParamInfo<PlanningCase>& row) { return std::string(row.param.name); });

} // namespace
