// Runs of column-level steps composed into one SELECT give the rows and types
// the steps give one after the other. The step-by-step form is the same steps
// as a chain of frames, each a query over the one before with one step of its
// own, so that no two steps share a SELECT.

#include "CVornCore/Duck/DuckLogicalType.h"
#include "CVornCore/Records/CColumnCastTransform.h"
#include "CVornCore/Records/CColumnOrderTransform.h"
#include "CVornCore/Records/CCustomColumnTransform.h"
#include "CVornCore/Records/CDeleteColumnsTransform.h"
#include "CVornCore/Records/CFilterTransform.h"
#include "CVornCore/Records/CKeepColumnsTransform.h"
#include "CVornCore/Records/CNullifyValuesTransform.h"
#include "CVornCore/Records/CRenameColumnTransform.h"
#include "CVornCore/Records/CReorderColumnsTransform.h"
#include "CVornCore/Records/CReplaceValuesTransform.h"
#include "CVornCore/Records/CSortTransform.h"
#include "CVornCore/Records/CTrimTransform.h"
#include "CVornCore/Records/CUppercaseTransform.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"

#include "Support/FrameQueryTestSupport.h"

#include <chrono>

using namespace cvorn;
using namespace cvorn::testing;

namespace {

// The rows with their column types, or the failure's code.
struct Outcome {
    Table table;
    std::vector<std::string> types;
    std::string failure;

    friend bool operator==(const Outcome&, const Outcome&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Outcome& outcome)
    {
        out << outcome.table << "\n  types:";
        for (const auto& type : outcome.types)
            out << " " << type;
        return out << "\n  failure: " << outcome.failure;
    }
};

Outcome outcomeOf(const CFlowDataFrame& frame, std::string* sql = nullptr)
{
    Outcome outcome;
    try {
        const RestrictedDatabase database(frameSourcePaths(frame));
        const DuckConnection connection = database.connect();
        const CompiledFrameQuery query = FrameQueryCompiler(connection).compile(frame);
        if (sql)
            *sql = query.sql;
        const DuckResult result = runFrameQuery(connection, query);
        outcome.table = tableOf(result);
        for (uint64_t i = 0; i < result.columnCount(); ++i)
            outcome.types.push_back(result.columnLogicalType(i).text());
    } catch (const EngineFailure& failure) {
        outcome.failure = std::string(failure.code());
    }
    return outcome;
}

// The steps one per frame: frame k reads frame k-1 through a query.
CFlowDataFrame stepByStep(const std::string& file, const std::vector<CAnyTransform>& steps)
{
    CFlowDataFramePtr frame = localFrame(file, {}, "F0");
    for (size_t i = 0; i < steps.size(); ++i) {
        const std::string id = "F" + std::to_string(i + 1);
        frame = frameOver(CAnyFlowSource(CUserProvidedQuerySource(
                              "Q" + id, "SELECT * FROM frame_reference('" + frame->id() + "')", {frame}, {})),
            {steps[i]}, id);
    }
    return *frame;
}

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

CAnyTransform filter(const std::string& column, int32_t op, CAnyDBValue value)
{
    return CAnyTransform(CFilterTransform({CFilterRule{column, op, {std::move(value)}}}));
}
CAnyTransform renamed(const std::string& from, const std::string& to) { return CAnyTransform(CRenameColumnTransform(from, to)); }
CAnyTransform custom(const std::string& name, const std::string& expression, std::optional<std::string> after = std::nullopt)
{
    return CAnyTransform(CCustomColumnTransform(name, CCastableType(), expression, {}, std::move(after)));
}
CAnyTransform cast(const std::string& column, CCastableTypeId type)
{
    return CAnyTransform(CColumnCastTransform(column, CCastableType(type)));
}
CAnyTransform text(std::string_view value) { return CAnyTransform(CUppercaseTransform(std::string(value), {}, {})); }
CAnyDBValue str(const char* value) { return CAnyDBValue(std::string(value)); }
CAnyDBValue num(int64_t value) { return CAnyDBValue(value); }

constexpr int32_t equals = 0, lessThan = 2, greaterThan = 4, greaterOrEqual = 5;

struct ComposedCase {
    const char* name;
    std::vector<CAnyTransform> steps;
    // The most SELECTs the pipeline may take (its source's included).
    size_t mostSelects;
};

std::vector<ComposedCase> composedCases()
{
    std::vector<CAnyTransform> manyCases;
    std::vector<CAnyTransform> manyNullifies;
    for (int i = 0; i < 40; ++i) {
        // Each reads its column three times (the subset, the rule, the value).
        manyCases.emplace_back(CUppercaseTransform("a", {"x", "1"}, {CFilterRule{"a", 1, {str("zz")}}}));
        manyNullifies.emplace_back(CNullifyValuesTransform("b b", {num(1000 + i)}, {CFilterRule{"N", 5, {num(0)}}}));
    }
    // A filter on another column: DuckDB itself, pushing a filter on the
    // replaced column down through each step's SELECT, copies its expression
    // at every level (forty levels of three reads take hours), whether the
    // steps share a SELECT or not.
    manyCases.push_back(filter("N", lessThan, num(3)));
    manyNullifies.push_back(filter("N", greaterThan, num(1)));
    // New columns (first, and after another column) and renames, of new
    // columns and of an input column, with filters reading the renamed one
    // by its name of the moment: the run keeps its columns' index up to
    // date at each step, past the size it started at.
    std::vector<CAnyTransform> editsInOneRun;
    for (int i = 0; i < 12; ++i) {
        const std::string column = "c" + std::to_string(i);
        editsInOneRun.push_back(custom(column, "\"b b\" + " + std::to_string(i), i % 3 == 0 ? std::optional<std::string>("a") : std::nullopt));
        editsInOneRun.push_back(renamed(column, "R" + std::to_string(i)));
        if (i % 4 == 1) {
            editsInOneRun.push_back(renamed("q\"x", "qx"));
            editsInOneRun.push_back(filter("qx", greaterThan, str("")));
        } else if (i % 4 == 3) {
            editsInOneRun.push_back(renamed("qx", "q\"x"));
        }
    }
    editsInOneRun.push_back(filter("N", greaterThan, num(1)));
    editsInOneRun.push_back(renamed("a", "A"));

    return {
        {"RenameThenFilterAndReplaceTheRenamed",
            {renamed("a", "a b"), filter("a b", equals, str("x")), text("a b"), filter("a b", equals, str("X")),
                CAnyTransform(CTrimTransform("q\"x", {}, {}))},
            2},
        {"CastThenFilterOnTheCastValue",
            {cast("b b", CCastableTypeId::STRING), filter("b b", equals, str("20")), cast("b b", CCastableTypeId::BIGINT),
                filter("b b", greaterThan, num(5))},
            2},
        // A name given to another column: an expression naming it reads the new column.
        {"NamesSwappedThenReadByAnExpression",
            {renamed("a", "t"), renamed("b b", "a"), renamed("t", "b b"), custom("c", "a * 2"), filter("c", greaterThan, num(30)),
                renamed("c", "b")},
            4},
        {"ANewColumnShadowsADeletedOne",
            {CAnyTransform(CDeleteColumnsTransform({"a"})), custom("a", "\"b b\" + 1", "N"), filter("a", greaterThan, num(15)),
                text("q\"x"), filter("q\"x", equals, str("R"))},
            4},
        // Names differ from the input's by case only.
        {"ARenameThatChangesCaseOnly",
            {renamed("N", "n"), custom("m", "n + 1", "n"), renamed("a", "A"), filter("A", equals, str("x")), cast("n", CCastableTypeId::DOUBLE)},
            2},
        // An aggregate and a window read the rows before them, not those a later filter keeps.
        {"AnAggregateAndAWindowBetweenFilters",
            {filter("N", greaterThan, num(1)), custom("d", "\"b b\" - avg(\"b b\")"),
                CAnyTransform(CSortTransform({{"N", CSortOrder::ascending}})), custom("r", "row_number() OVER (ORDER BY N)"),
                filter("N", lessThan, num(4))},
            7},
        {"OneColumnReplacedFortyTimes", manyCases, 41},
        {"ManyNewColumnsAndRenamesInOneRun", editsInOneRun, 2},
        {"AnotherColumnNullifiedFortyTimes", manyNullifies, 41},
        {"ColumnListsAndValuesMixed",
            {CAnyTransform(CReorderColumnsTransform({"N", "q\"x"})), cast("N", CCastableTypeId::STRING),
                custom("first", "42"), CAnyTransform(CKeepColumnsTransform({"first", "N", "b b", "a"})),
                CAnyTransform(CReplaceValuesTransform("N", {{str("2"), str("two")}, {CAnyDBValue(), str("none")}}, {})),
                CAnyTransform(CColumnOrderTransform({"a", "N", "first", "b b"})), filter("N", equals, str("two"))},
            2},
        // A cast that fails for every row the first filter drops.
        {"AFailingExpressionGuardedByAFilter",
            {filter("a", equals, str("1")), custom("ai", "CAST(a AS INTEGER)"), filter("ai", greaterOrEqual, num(1)),
                renamed("ai", "i")},
            3},
        {"ADeletedNewColumnIsNeverRead",
            {custom("z", "CAST(a AS INTEGER)"), CAnyTransform(CDeleteColumnsTransform({"z"})), filter("N", lessThan, num(3))}, 3},
        // The parameters of a value step live in its column's expression,
        // which the column list that drops the column would take away.
        {"ValueStepsOnColumnsALaterListDrops",
            {CAnyTransform(CNullifyValuesTransform("b b", {num(10)}, {})), CAnyTransform(CDeleteColumnsTransform({"b b"})),
                CAnyTransform(CUppercaseTransform("a", {"x"}, {CFilterRule{"N", 5, {num(2)}}})),
                CAnyTransform(CReplaceValuesTransform("q\"x", {{str("r"), str("s")}}, {})),
                CAnyTransform(CKeepColumnsTransform({"N"}))},
            5},
        // Each set-returning column multiplies the rows; one a later step
        // drops still gives its rows.
        {"SetReturningColumnsMultiplyTheRows",
            {custom("u", "unnest([1, 2])"), custom("v", "UNNEST([3, 4])"), custom("g", "generate_subscripts([5, 6], 1)"),
                custom("w", "unlist(['p', 'q'])"), custom("s", "regexp_split_to_table('k,l', ',')"),
                CAnyTransform(CDeleteColumnsTransform({"u", "w"})), filter("v", equals, num(3))},
            12},
        // COLUMNS picks from the step's own columns, not the run's input.
        {"ColumnsByPatternAfterADeletionAndARename",
            {CAnyTransform(CDeleteColumnsTransform({"a"})), custom("c", "COLUMNS('^[aN]$') + 1"), renamed("N", "z"),
                custom("d", "columns(lambda k: k = 'z') * 2")},
            5},
    };
}

class ComposedSteps : public DataFolderTest, public ::testing::WithParamInterface<ComposedCase> {};
class ComposedUserText : public DataFolderTest {};
class ComposedConditions : public DataFolderTest {};

} // namespace

TEST_P(ComposedSteps, GiveWhatTheStepsGiveOneAfterTheOther)
{
    const std::string file = write("t.parquet",
        "SELECT * FROM (VALUES ('1', 10, ' p ', 1), ('x', 20, 'r ', 2), (NULL, 30, 'r', 3), ('3', NULL, NULL, 4)) "
        "AS t(a, \"b b\", \"q\"\"x\", N)");
    const ComposedCase& testCase = GetParam();
    std::string sql;
    const auto started = std::chrono::steady_clock::now();
    const Outcome composed = outcomeOf(*localFrame(file, testCase.steps), &sql);
    // A copy that grew without bound would take minutes (or fail to parse).
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    const Outcome expected = outcomeOf(stepByStep(file, testCase.steps));
    EXPECT_EQ(composed, expected) << sql;
    EXPECT_TRUE(composed.failure.empty()) << composed.failure;
    EXPECT_LE(occurrences(sql, "SELECT ") - 1, testCase.mostSelects) << sql;
}

INSTANTIATE_TEST_SUITE_P(Cases, ComposedSteps, ::testing::ValuesIn(composedCases()),
    [](const ::testing::TestParamInfo<ComposedCase>& row) { return std::string(row.param.name); });

// A user's expression is computed once, where it stands: never copied into a
// later step's expression or condition, however the steps read it.
TEST_F(ComposedUserText, IsWrittenOnce)
{
    const std::string file = write("t.parquet", "SELECT * FROM range(5) AS t(n)");
    const auto frame = localFrame(file,
        {custom("r", "random()"), filter("r", greaterOrEqual, CAnyDBValue(0.0)), cast("r", CCastableTypeId::STRING),
            renamed("r", "s"), CAnyTransform(CFilterTransform({CFilterRule{"s", 1, {CAnyDBValue()}}})), custom("t", "s || 'x'")});
    std::string sql;
    const Outcome outcome = outcomeOf(*frame, &sql);
    EXPECT_EQ(outcome.table.rows.size(), 5u) << outcome;
    EXPECT_EQ(occurrences(sql, "random()"), 1u) << sql;
}

// Copying an expression copies its AND and OR conditions: a wide frame of
// value steps with subsets and rules, which prepares step by step, must not
// be refused for the conditions folding multiplied.
TEST_F(ComposedConditions, AWideFrameOfValueStepsStillPrepares)
{
    constexpr int columns = 200;
    std::string select = "SELECT ";
    std::vector<CAnyTransform> steps;
    for (int i = 0; i < columns; ++i) {
        const std::string name = "c" + std::to_string(i);
        select += (i ? ", " : "") + std::string("'x' AS ") + name;
        for (int k = 0; k < 3; ++k)
            steps.emplace_back(CUppercaseTransform(name, {"x", "1"}, {CFilterRule{name, 1, {str("zz")}}}));
    }
    const std::string file = write("wide.parquet", select + " FROM range(2)");
    const Outcome outcome = outcomeOf(*localFrame(file, steps));
    ASSERT_TRUE(outcome.failure.empty()) << outcome.failure;
    ASSERT_EQ(outcome.table.rows.size(), 2u);
    ASSERT_EQ(outcome.table.rows[0].size(), size_t(columns));
    EXPECT_EQ(outcome.table.rows[1][columns - 1], "X");
}
