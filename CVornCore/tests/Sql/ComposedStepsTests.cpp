// Runs of column-level steps composed into one SELECT give the rows and types
// the steps give one after the other. The step-by-step form is the same steps
// as a chain of frames, each a query over the one before with one step of its
// own, so that no two steps share a SELECT.

#include "CVornCore/Duck/DuckLogicalType.h"
#include "CVornCore/Records/CCapitalizeTransform.h"
#include "CVornCore/Records/CCastableType.h"
#include "CVornCore/Records/CColumnCastTransform.h"
#include "CVornCore/Records/CColumnOrderTransform.h"
#include "CVornCore/Records/CCustomColumnTransform.h"
#include "CVornCore/Records/CDeleteColumnsTransform.h"
#include "CVornCore/Records/CDropDuplicatesTransform.h"
#include "CVornCore/Records/CFilterTransform.h"
#include "CVornCore/Records/CGroupByTransform.h"
#include "CVornCore/Records/CKeepColumnsTransform.h"
#include "CVornCore/Records/CLowercaseTransform.h"
#include "CVornCore/Records/CMergeValuesTransform.h"
#include "CVornCore/Records/CNullifyValuesTransform.h"
#include "CVornCore/Records/CRenameColumnTransform.h"
#include "CVornCore/Records/CReorderColumnsTransform.h"
#include "CVornCore/Records/CReplaceValuesTransform.h"
#include "CVornCore/Records/CSortTransform.h"
#include "CVornCore/Records/CTrimTransform.h"
#include "CVornCore/Records/CUppercaseTransform.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"

#include "CVornCore/Sql/ParameterValue.h"

#include "Support/FrameQueryTestSupport.h"

#include <chrono>
#include <cmath>
#include <limits>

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

constexpr int32_t equals = 0, notEquals = 1, lessThan = 2, lessOrEqual = 3, greaterThan = 4, greaterOrEqual = 5, isIn = 6;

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
    // The shape of a long frame: columns renamed again and again, and every
    // few steps a new column reading them by the names they have by then.
    std::vector<CAnyTransform> renamesThenReads;
    std::string n = "N";
    std::string b = "b b";
    for (int i = 0; i < 10; ++i) {
        const std::string nextN = "n" + std::to_string(i);
        const std::string nextB = "b " + std::to_string(i);
        renamesThenReads.push_back(renamed(n, nextN));
        renamesThenReads.push_back(renamed(b, nextB));
        n = nextN;
        b = nextB;
        if (i % 3 == 2)
            renamesThenReads.push_back(
                custom("s" + std::to_string(i), n + " * 10 + \"" + b + "\" + " + std::to_string(i), i % 2 ? std::optional<std::string>(n) : std::nullopt));
        if (i % 10 == 5)
            renamesThenReads.push_back(filter(n, greaterThan, num(1)));
    }

    // Every kind of step, in the order a person cleaning and summing up a
    // table might take them.
    const std::vector<CAnyTransform> everyKind = {filter("N", greaterThan, num(0)),
        CAnyTransform(CTrimTransform("q\"x", {}, {})), CAnyTransform(CCapitalizeTransform("a", {}, {})),
        CAnyTransform(CLowercaseTransform("q\"x", {}, {})), text("q\"x"),
        CAnyTransform(CNullifyValuesTransform("b b", {num(30)}, {})),
        CAnyTransform(CReplaceValuesTransform("a", {{str("X"), str("Y")}}, {})),
        CAnyTransform(CMergeValuesTransform("q\"x", {str("P"), str("R")}, str("PR"), {})), cast("N", CCastableTypeId::DOUBLE),
        custom("total", "\"b b\" * N"), renamed("q\"x", "kind"), CAnyTransform(CReorderColumnsTransform({"total", "a"})),
        CAnyTransform(CColumnOrderTransform({"a", "kind", "N", "b b", "total"})), CAnyTransform(CDeleteColumnsTransform({"b b"})),
        CAnyTransform(CKeepColumnsTransform({"a", "kind", "N", "total"})),
        CAnyTransform(CDropDuplicatesTransform({"a", "kind"}, CDropDuplicatesKeep::any)),
        CAnyTransform(CGroupByTransform({"kind"}, {{"total", CAggregateType::Sum}, {"N", CAggregateType::Count}}, {})),
        CAnyTransform(CSortTransform({{"total-Sum", CSortOrder::descending}}))};

    // A cycle of the kinds that keep the rows' shape, cleaning a column
    // (q"x) that the summary at the end never reads, repeated.
    std::vector<CAnyTransform> cleanedAndDropped;
    for (int i = 0; i < 3; ++i) {
        const std::string suffix = std::to_string(i);
        const std::vector<CAnyTransform> cycle = {filter("N", greaterThan, num(0)),
            CAnyTransform(CTrimTransform("q\"x", {}, {})), CAnyTransform(CCapitalizeTransform("q\"x", {}, {})),
            CAnyTransform(CLowercaseTransform("q\"x", {}, {})), text("q\"x"),
            CAnyTransform(CNullifyValuesTransform("q\"x", {CAnyDBValue("n" + suffix)}, {CFilterRule{"N", 5, {num(0)}}})),
            CAnyTransform(CReplaceValuesTransform("q\"x", {{CAnyDBValue("r" + suffix), str("R")}}, {})),
            CAnyTransform(CMergeValuesTransform("q\"x", {CAnyDBValue("m" + suffix), str("P")}, str("PM"), {})),
            cast("N", CCastableTypeId::BIGINT), custom("t", "N * 2"), renamed("t", "u"),
            CAnyTransform(CReorderColumnsTransform({"u", "a"})),
            CAnyTransform(CColumnOrderTransform({"a", "u", "N", "b b", "q\"x"})), CAnyTransform(CDeleteColumnsTransform({"u"})),
            CAnyTransform(CKeepColumnsTransform({"a", "N", "b b", "q\"x"}))};
        cleanedAndDropped.insert(cleanedAndDropped.end(), cycle.begin(), cycle.end());
    }
    cleanedAndDropped.push_back(CAnyTransform(CGroupByTransform({"a"}, {{"b b", CAggregateType::Sum}, {"N", CAggregateType::Count}}, {})));
    cleanedAndDropped.push_back(CAnyTransform(CSortTransform({{"N-Count", CSortOrder::descending}})));

    return {
        {"EveryStepKindInARealisticOrder", everyKind, 4},
        // The cleaning of the column nothing reads is not written at all
        // (but the first text step on it, which fails on a column that is
        // not text): the repeats stay in one run.
        {"ACycleCleaningAColumnTheSummaryNeverReads", cleanedAndDropped, 3},
        // Steps on a column nothing seems to read that still give the rows.
        {"ACleanedColumnRenamedIntoTheResult",
            {CAnyTransform(CReplaceValuesTransform("q\"x", {{str("r"), str("s")}}, {})), renamed("q\"x", "kind"),
                CAnyTransform(CDeleteColumnsTransform({"b b"}))},
            2},
        {"ACleanedColumnFilteredThenDeleted",
            {CAnyTransform(CMergeValuesTransform("q\"x", {str("r")}, str("R"), {})), filter("q\"x", equals, str("R")),
                CAnyTransform(CDeleteColumnsTransform({"q\"x"}))},
            2},
        {"ACleanedColumnReadByANewColumnThenDeleted",
            {CAnyTransform(CNullifyValuesTransform("a", {str("x")}, {})), custom("k", "coalesce(A, 'none')"),
                CAnyTransform(CKeepColumnsTransform({"k", "N"}))},
            3},
        {"ACleanedColumnReadByAPatternThenDeleted",
            {CAnyTransform(CReplaceValuesTransform("q\"x", {{str("r"), str("s")}}, {})), custom("c", "COLUMNS('^q') || 'k'"),
                CAnyTransform(CDeleteColumnsTransform({"q\"x"}))},
            3},
        {"ACleanedColumnSortedThenDeleted",
            {CAnyTransform(CReplaceValuesTransform("b b", {{num(10), num(99)}}, {})),
                CAnyTransform(CSortTransform({{"b b", CSortOrder::descending}})), CAnyTransform(CDeleteColumnsTransform({"b b"}))},
            3},
        {"ACleanedColumnKeysTheDuplicatesThenDeleted",
            {CAnyTransform(CMergeValuesTransform("q\"x", {str("r"), str("r ")}, str("R"), {})),
                CAnyTransform(CDropDuplicatesTransform({"q\"x"}, CDropDuplicatesKeep::none)),
                CAnyTransform(CKeepColumnsTransform({"N"}))},
            4},
        {"ACleanedColumnGroupedBy",
            {CAnyTransform(CNullifyValuesTransform("q\"x", {str("r")}, {})), cast("b b", CCastableTypeId::DOUBLE),
                CAnyTransform(CGroupByTransform({"q\"x"}, {{"b b", CAggregateType::Sum}}, {}))},
            2},
        // The cleaned column goes; another takes its name and stays.
        {"ACleanedColumnWhoseNameAnotherTakes",
            {CAnyTransform(CReplaceValuesTransform("a", {{str("x"), str("y")}}, {})), renamed("a", "t"), renamed("b b", "a"),
                CAnyTransform(CReplaceValuesTransform("a", {{num(10), num(11)}}, {})), CAnyTransform(CDeleteColumnsTransform({"t"}))},
            2},
        // The sort joins the group-by's SELECT, where its key names the
        // aggregate, not the input column of the same name.
        {"ASortAfterAGroupByOrdersByItsAggregateNotAnInputOfItsName",
            {renamed("b b", "N-Count"), CAnyTransform(CGroupByTransform({"a"}, {{"N", CAggregateType::Count}}, {})),
                CAnyTransform(CSortTransform({{"N-Count", CSortOrder::descending}}))},
            2},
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
        // Renamed columns read by their new names stay in the run: each new
        // column reads the input's columns under the input's names.
        {"NewColumnsReadRenamedColumnsByTheirNewNames", renamesThenReads, 2},
        {"ANewColumnReadsRenamedColumnsSpelledAnyWay",
            {renamed("N", "Count"), renamed("q\"x", "new\"name"), renamed("b b", "bb"),
                custom("s", "count * 2 + \"BB\" || \"new\"\"name\""), renamed("a", "aa"), custom("t", "aa"),
                filter("Count", greaterThan, num(1))},
            2},
        // Where a name could be read as something else than the column of the
        // moment, the new column reads the step's own columns, as before.
        {"NamesThatMayNotBeColumnsKeepTheStepsOwnColumns",
            {renamed("N", "x"), custom("l", "list_transform([1, 2], x -> x + 1)[1] + x"), renamed("b b", "year"),
                custom("y", "extract(year FROM DATE '2024-03-01') + year"), renamed("a", "user"), custom("u", "\"user\" || 'k'"),
                custom("st", "{'x': 1}"), renamed("q\"x", "st2"), custom("f", "(SELECT max(v) FROM (VALUES (1), (2)) t(v)) + x")},
            12},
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
            {custom("z", "CAST(a AS INTEGER)"), CAnyTransform(CDeleteColumnsTransform({"z"})), filter("N", lessThan, num(3))}, 2},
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
        // A "*" after an operand multiplies; after a rename the run goes on.
        {"MultiplicationsAfterARename",
            {renamed("a", "t"), custom("m", "N * 2"), custom("k", "\"b b\"*N"), custom("p", "(N + 1) * 2"),
                custom("q", "2 * N"), filter("N", greaterThan, num(1)), renamed("t", "a")},
            2},
        // COLUMNS picks from the step's own columns, not the run's input.
        {"ColumnsByPatternAfterADeletionAndARename",
            {CAnyTransform(CDeleteColumnsTransform({"a"})), custom("c", "COLUMNS('^[aN]$') + 1"), renamed("N", "z"),
                custom("d", "columns(lambda k: k = 'z') * 2")},
            5},
    };
}

// Steps on columns nothing later reads that fail as the steps one after the
// other fail: a text step on a column that is not text (DuckDB refuses it
// while binding), a step on a column the frame does not have.
struct FailingCase {
    const char* name;
    std::vector<CAnyTransform> steps;
};

std::vector<FailingCase> failingCases()
{
    return {
        {"TextStepOnANumberThenGrouped", {text("N"), CAnyTransform(CGroupByTransform({"a"}, {}, {}))}},
        {"TextStepOnANumberThenDeleted", {text("N"), CAnyTransform(CDeleteColumnsTransform({"N"}))}},
        {"TextStepOnANumberThenKeptOut", {text("N"), CAnyTransform(CKeepColumnsTransform({"a"}))}},
        {"TextStepOnANumberReadByANewColumnThenDeleted",
            {text("N"), custom("u", "N"), CAnyTransform(CDeleteColumnsTransform({"u", "N"}))}},
        {"TextStepAfterACastThenGrouped",
            {text("q\"x"), cast("q\"x", CCastableTypeId::BIGINT), CAnyTransform(CLowercaseTransform("q\"x", {}, {})),
                CAnyTransform(CGroupByTransform({"a"}, {}, {}))}},
        {"TextStepOnARenamedNumberThenGrouped",
            {text("a"), renamed("a", "t"), renamed("N", "a"), CAnyTransform(CTrimTransform("a", {}, {})),
                CAnyTransform(CGroupByTransform({"t"}, {}, {}))}},
        {"ValueStepOnAMissingColumnThenDeleted",
            {CAnyTransform(CNullifyValuesTransform("nope", {num(1)}, {})), CAnyTransform(CDeleteColumnsTransform({"a"}))}},
    };
}

// A long pipeline against the one SELECT a person would write for it.
struct HandWrittenCase {
    const char* name;
    std::vector<CAnyTransform> steps;
    // Over `{file}` (read_parquet of the data file).
    std::string select;
    // The values the compiled query binds: one per distinct condition.
    size_t parameters;
};

CAnyTransform typedCustom(const std::string& name, const std::string& expression, CCastableTypeId type)
{
    return CAnyTransform(CCustomColumnTransform(name, CCastableType(type), expression, {}, std::nullopt));
}

std::vector<HandWrittenCase> handWrittenCases()
{
    // Three rules again and again between renames there and back and a new
    // column (cast to its type) renamed, each first in its turn; or, read
    // over a window (which keeps a SELECT of its own: it reads the rows
    // before it), deleted.
    const auto cycles = [](int count, bool deleted) {
        HandWrittenCase made{deleted ? "ThreeRulesRepeatedAcrossSelects" : "ThreeRulesRepeatedOverHundredsOfSteps", {}, {}, 3};
        std::string columns;
        for (int i = 0; i < count; ++i) {
            const std::string name = "d" + std::to_string(i);
            made.steps.push_back(filter("N", greaterOrEqual, num(2)));
            made.steps.push_back(typedCustom("c", "N * " + std::to_string(i) + (deleted ? " + 0 * count(*) OVER ()" : ""),
                CCastableTypeId::BIGINT));
            made.steps.push_back(renamed("c", name));
            made.steps.push_back(filter("b b", lessThan, num(40)));
            if (deleted)
                made.steps.emplace_back(CDeleteColumnsTransform({name}));
            else
                columns = "CAST(N * " + std::to_string(i) + " AS BIGINT) AS " + name + ", " + columns;
            made.steps.push_back(renamed("a", "t"));
            made.steps.push_back(filter("q\"x", notEquals, str("zz")));
            made.steps.push_back(renamed("t", "a"));
        }
        made.select = "SELECT " + columns + "* FROM {file} WHERE N >= 2 AND \"b b\" < 40 AND \"q\"\"x\" IS DISTINCT FROM 'zz'";
        if (deleted)
            made.parameters = 3 * size_t(count);
        return made;
    };
    // A rule read again after a value step changed its column is another
    // condition, and stays; read again with nothing changed, it goes.
    std::vector<CAnyTransform> rereads = {filter("N", greaterThan, num(1)),
        CAnyTransform(CNullifyValuesTransform("N", {num(2)}, {})), CAnyTransform(CUppercaseTransform("a", {}, {}))};
    for (int i = 0; i < 60; ++i) {
        rereads.push_back(filter("N", greaterThan, num(1)));
        rereads.push_back(filter("a", notEquals, str("X")));
    }
    // A NULL value keeps no row, however often.
    std::vector<CAnyTransform> nulls;
    for (int i = 0; i < 40; ++i) {
        nulls.push_back(filter(i % 2 ? "M" : "N", equals, CAnyDBValue()));
        nulls.push_back(renamed(i % 2 ? "M" : "N", i % 2 ? "N" : "M"));
    }
    // A bound of its own in every filter of a column renamed again and
    // again (and read by a new column now and then): the tightest of each
    // side is the run's.
    std::vector<CAnyTransform> bounds;
    std::string bounded = "N";
    for (int i = 0; i < 300; ++i) {
        const std::string next = "N" + std::to_string(i);
        bounds.push_back(filter(bounded, greaterThan, num(1 - i)));
        bounds.push_back(filter(bounded, lessOrEqual, num(4 + i)));
        bounds.push_back(renamed(bounded, next));
        bounded = next;
        if (i % 50 == 0)
            bounds.push_back(typedCustom("c" + std::to_string(i), bounded + " + " + std::to_string(i), CCastableTypeId::BIGINT));
    }
    // Each new column comes first.
    std::string added;
    for (int i = 0; i < 300; i += 50)
        added = "CAST(N + " + std::to_string(i) + " AS BIGINT) AS c" + std::to_string(i) + ", " + added;
    // The same number as a 32-bit and a 64-bit value, and as a double.
    const std::vector<CAnyTransform> types = {filter("N", greaterThan, CAnyDBValue(int32_t(1))),
        filter("N", greaterThan, num(1)), filter("N", greaterThan, CAnyDBValue(1.0)), filter("N", greaterThan, num(1)),
        filter("N", greaterThan, CAnyDBValue(int32_t(1)))};
    return {
        cycles(60, false),
        cycles(8, true),
        {"ARuleAfterAValueStepIsAnotherCondition", rereads,
            "SELECT upper(a) AS a, \"b b\", \"q\"\"x\", CASE WHEN N = 2 THEN NULL ELSE N END AS N FROM {file} "
            "WHERE N > 1 AND N IS DISTINCT FROM 2 AND upper(a) IS DISTINCT FROM 'X'",
            4},
        {"ANullValueKeepsNoRow", nulls, "SELECT * FROM {file} WHERE FALSE", 0},
        {"OneNumberOfThreeTypes", types, "SELECT * FROM {file} WHERE N > 1", 3},
        {"ABoundPerFilterKeepsTheTightestOfEachSide", bounds,
            "SELECT " + added + "a, \"b b\", \"q\"\"x\", N AS " + bounded + " FROM {file} WHERE N > 1 AND N <= 4", 2},
    };
}

// Filters bounding one column again and again, which a run may hold as the
// tightest bound of each side: the values the compiled query binds (one per
// bound it keeps, and the other steps' own).
struct BoundsCase {
    const char* name;
    std::vector<CAnyTransform> steps;
    size_t parameters;
};

std::vector<BoundsCase> boundsCases()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const auto real = [](double value) { return CAnyDBValue(value); };
    const auto day = [](int32_t days) { return CAnyDBValue::DATE(days); };
    constexpr int32_t january2020 = 18262, june2020 = 18414, january2021 = 18628;
    constexpr int64_t twoTo53 = int64_t(1) << 53;
    const auto rules = [](std::vector<CFilterRule> rules) { return CAnyTransform(CFilterTransform(std::move(rules))); };
    return {
        {"StrictLowerBoundsKeepTheGreatest", {filter("i", greaterThan, num(1)), filter("i", greaterThan, num(3)),
             filter("i", greaterThan, num(2))}, 1},
        {"NonStrictUpperBoundsKeepTheLeast", {filter("i", lessOrEqual, num(4)), filter("i", lessOrEqual, num(2)),
             filter("i", lessOrEqual, num(3))}, 1},
        {"EachSideKeepsItsOwn", {filter("i", greaterThan, num(-3)), filter("i", lessThan, num(5)),
             filter("i", greaterThan, num(0)), filter("i", lessThan, num(3))}, 2},
        {"EqualBoundsStrictAfterNonStrict", {filter("i", greaterOrEqual, num(2)), filter("i", greaterThan, num(2))}, 1},
        {"EqualBoundsNonStrictAfterStrict", {filter("i", greaterThan, num(2)), filter("i", greaterOrEqual, num(2))}, 1},
        {"ATighterNonStrictBoundAfterAStrictOneStays", {filter("i", greaterThan, num(1)),
             filter("i", greaterOrEqual, num(3))}, 2},
        {"ATighterStrictBoundReplacesANonStrictOne", {filter("i", greaterOrEqual, num(1)), filter("i", greaterThan, num(3)),
             filter("i", greaterOrEqual, num(2))}, 1},
        {"NaNIsAboveEveryNumber", {filter("d", greaterThan, real(1.5)), filter("d", greaterThan, real(nan)),
             filter("d", greaterThan, real(0))}, 1},
        {"BelowNaN", {filter("d", lessThan, real(nan)), filter("d", lessThan, real(inf)), filter("d", lessOrEqual, real(nan))}, 1},
        {"AtLeastNaN", {filter("d", greaterOrEqual, real(nan)), filter("d", greaterOrEqual, real(1))}, 1},
        {"MinusZeroIsZero", {filter("d", greaterThan, real(-0.0)), filter("d", greaterOrEqual, real(0.0)),
             filter("d", greaterThan, real(0.0)), filter("d", lessOrEqual, real(0.0)), filter("d", lessOrEqual, real(-0.0))}, 2},
        {"Infinities", {filter("d", greaterOrEqual, real(-inf)), filter("d", lessOrEqual, real(inf)),
             filter("d", greaterThan, real(-inf)), filter("d", lessThan, real(inf))}, 2},
        {"AFloatColumn", {filter("f", greaterThan, CAnyDBValue(1.0f)), filter("f", greaterThan, CAnyDBValue(2.0f)),
             filter("f", lessOrEqual, CAnyDBValue(std::nanf(""))), filter("f", lessOrEqual, CAnyDBValue(3.5f))}, 2},
        {"AnIntegerColumnAgainstDoubles", {filter("i", greaterThan, real(1.5)), filter("i", greaterThan, real(2.5)),
             filter("i", lessOrEqual, real(4.5)), filter("i", lessThan, real(4.0))}, 2},
        {"ValuesOfOtherTypesStay", {filter("i", greaterThan, real(2.5)), filter("i", greaterThan, num(2)),
             filter("i", greaterThan, CAnyDBValue(int32_t(3)))}, 3},
        // As a DOUBLE, 2^53 + 1 is 2^53: of big > 2^53 and big >= 2^53 + 1
        // the first is the tighter, though its value is the lower.
        {"BigIntegersAgainstADoubleColumnOfOneStrictness", {filter("big", greaterThan, num(twoTo53 + 1)),
             filter("big", greaterThan, num(twoTo53))}, 1},
        {"ANonStrictBoundTighterOnlyBeforeTheCastStays", {filter("big", greaterThan, num(twoTo53)),
             filter("big", greaterOrEqual, num(twoTo53 + 1))}, 2},
        {"AStrictBoundAsTightAsANonStrictOneAfterTheCast", {filter("big", lessOrEqual, num(twoTo53 + 1)),
             filter("big", lessThan, num(twoTo53 + 1)), filter("b", greaterOrEqual, real(double(twoTo53))),
             filter("b", greaterThan, real(double(twoTo53)))}, 2},
        {"TextsStay", {filter("s", greaterThan, str("10")), filter("s", greaterThan, str("9")),
             filter("s", lessThan, str("b")), filter("s", lessThan, str("B"))}, 4},
        // As texts "9" is above "10".
        {"AnIntegerColumnAgainstTextsStays", {filter("n", greaterThan, str("10")), filter("n", greaterThan, str("9"))}, 2},
        {"Dates", {filter("dt", greaterThan, day(january2020)), filter("dt", greaterOrEqual, day(june2020)),
             filter("dt", lessThan, day(january2021)), filter("dt", lessOrEqual, day(january2021)),
             filter("dt", greaterThan, day(january2020 - 1))}, 3},
        {"PartsOfADate", {filter("dt.year", greaterThan, num(2019)), filter("dt.year", greaterThan, num(2020)),
             filter("dt.month", lessThan, num(6))}, 2},
        {"AValueStepBetweenKeepsBoth", {filter("i", greaterThan, num(1)),
             CAnyTransform(CReplaceValuesTransform("i", {{num(5), num(-5)}}, {})), filter("i", greaterThan, num(3))}, 4},
        {"ACastBetweenKeepsBoth", {filter("i", greaterThan, num(1)), cast("i", CCastableTypeId::DOUBLE),
             filter("i", greaterThan, num(3))}, 2},
        {"ARenameBetweenMerges", {filter("i", greaterThan, num(1)), renamed("i", "j"), filter("j", greaterThan, num(3))}, 1},
        {"AnotherColumnUnderTheNameStays", {filter("i", greaterThan, num(1)), renamed("i", "x"), renamed("n", "i"),
             filter("i", greaterThan, num(3))}, 2},
        {"ANewColumnBetweenMerges", {filter("i", greaterThan, num(1)), custom("c", "n * 2"), filter("i", greaterThan, num(2)),
             filter("c", greaterThan, num(4)), filter("c", greaterThan, num(6))}, 2},
        {"TheRulesOfOneFilter", {rules({{"i", greaterThan, {num(1)}}, {"i", greaterThan, {num(3)}}, {"i", lessThan, {num(5)}},
                                     {"s", notEquals, {str("a")}}}),
             filter("i", lessThan, num(4)), filter("s", notEquals, str("a")), filter("i", greaterThan, num(2))}, 3},
        {"ANullValueThenABound", {filter("i", greaterThan, CAnyDBValue()), filter("i", greaterThan, num(1))}, 1},
        {"OtherRulesRepeated", {rules({{"i", isIn, {num(1), num(2), num(3)}}}), filter("i", greaterThan, num(1)),
             rules({{"i", isIn, {num(1), num(2), num(3)}}}), filter("i", greaterThan, num(0))}, 4},
    };
}

class ComposedSteps : public DataFolderTest, public ::testing::WithParamInterface<ComposedCase> {};
class ComposedBounds : public DataFolderTest, public ::testing::WithParamInterface<BoundsCase> {};
class UnreadStepsThatFail : public DataFolderTest, public ::testing::WithParamInterface<FailingCase> {};
class ComposedAsWritten : public DataFolderTest, public ::testing::WithParamInterface<HandWrittenCase> {};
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

// Bounds merged into the tightest keep the rows the steps keep one after the
// other, NULL, NaN, the infinities and values a cast makes equal included,
// whether the values are bound or written into the query.
TEST_P(ComposedBounds, KeepTheRowsOfEveryBound)
{
    const std::string file = write("t.parquet",
        "SELECT i::INTEGER AS i, n::INTEGER AS n, d::DOUBLE AS d, big::DOUBLE AS big, b::BIGINT AS b, s::VARCHAR AS s, "
        "dt::DATE AS dt, f::FLOAT AS f FROM (VALUES "
        "(NULL, '7', NULL, '9007199254740992', NULL, NULL, NULL, NULL), "
        "('-3', '1', 'nan', '9007199254740994', '9007199254740992', '10', '2020-01-01', 'nan'), "
        "('0', '2', '-inf', '1.5', '9007199254740993', '9', '2020-06-01', '-inf'), "
        "('1', '3', 'inf', NULL, '9007199254740994', 'a', '2021-01-01', 'inf'), "
        "('2', '4', '-0.0', '-1', '0', '', '1999-12-31', '-0.0'), "
        "('3', '5', '0.0', '0', '1', 'b', 'infinity', '0.0'), "
        "('5', NULL, '1.5', '2', '-1', 'B', '-infinity', '1.5'), "
        "('2147483647', '-2', '2.5', 'nan', '2', '3', '2020-01-02', '2.5'), "
        "('-2147483648', '0', '3.0', 'inf', NULL, '20', NULL, '3.0'), "
        "('4', '10', '3.5', '9007199254740993', '3', NULL, '2019-01-01', '3.5')) "
        "AS t(i, n, d, big, b, s, dt, f)");
    const BoundsCase& testCase = GetParam();
    const auto frame = localFrame(file, testCase.steps);
    std::string sql;
    const Outcome merged = outcomeOf(*frame, &sql);
    ASSERT_TRUE(merged.failure.empty()) << merged.failure << "\n" << sql;
    EXPECT_EQ(merged, outcomeOf(stepByStep(file, testCase.steps))) << sql;

    const RestrictedDatabase database(frameSourcePaths(*frame));
    const DuckConnection connection = database.connect();
    const CompiledFrameQuery query = FrameQueryCompiler(connection).compile(*frame);
    EXPECT_EQ(query.parameters.size(), testCase.parameters) << sql;
    const std::optional<std::string> written = inlineParameters(query.sql, query.parameters);
    ASSERT_TRUE(written.has_value()) << sql;
    EXPECT_EQ(tableOf(connection.query(*written)), merged.table) << *written;
}

INSTANTIATE_TEST_SUITE_P(Cases, ComposedBounds, ::testing::ValuesIn(boundsCases()),
    [](const ::testing::TestParamInfo<BoundsCase>& row) { return std::string(row.param.name); });

TEST_P(UnreadStepsThatFail, FailAsTheStepsOneAfterTheOther)
{
    const std::string file = write("t.parquet", "SELECT * FROM (VALUES ('1', 10, ' p ', 1), ('x', 20, 'r ', 2)) AS t(a, \"b b\", \"q\"\"x\", N)");
    const Outcome composed = outcomeOf(*localFrame(file, GetParam().steps));
    EXPECT_EQ(composed, outcomeOf(stepByStep(file, GetParam().steps)));
    EXPECT_FALSE(composed.failure.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadStepsThatFail, ::testing::ValuesIn(failingCases()),
    [](const ::testing::TestParamInfo<FailingCase>& row) { return std::string(row.param.name); });

// A long pipeline gives the rows, names, order and types of the one SELECT
// that does its work, binding a value per distinct condition of a SELECT
// however often the steps repeat it.
TEST_P(ComposedAsWritten, GivesWhatTheOneSelectGives)
{
    const std::string file = write("t.parquet",
        "SELECT * FROM (VALUES ('1', 10, ' p ', 1), ('x', 20, 'r ', 2), (NULL, 30, 'r', 3), ('3', NULL, NULL, 4), "
        "('y', 5, 'zz', 5)) AS t(a, \"b b\", \"q\"\"x\", N)");
    const HandWrittenCase& testCase = GetParam();
    std::string sql = testCase.select;
    sql.replace(sql.find("{file}"), 6, "read_parquet(" + quoteLiteral(file) + ")");
    Outcome expected;
    {
        const DuckDatabase database;
        const DuckConnection connection(database);
        const DuckResult result = connection.query(sql);
        expected.table = tableOf(result);
        for (uint64_t i = 0; i < result.columnCount(); ++i)
            expected.types.push_back(result.columnLogicalType(i).text());
    }
    const auto frame = localFrame(file, testCase.steps);
    std::string compiled;
    const Outcome composed = outcomeOf(*frame, &compiled);
    EXPECT_EQ(composed, expected) << compiled;
    const RestrictedDatabase database(frameSourcePaths(*frame));
    EXPECT_EQ(FrameQueryCompiler(database.connect()).compile(*frame).parameters.size(), testCase.parameters) << compiled;
}

INSTANTIATE_TEST_SUITE_P(Cases, ComposedAsWritten, ::testing::ValuesIn(handWrittenCases()),
    [](const ::testing::TestParamInfo<HandWrittenCase>& row) { return std::string(row.param.name); });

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

// A cast of a column its run has just cast to the same type is left out: a
// long frame casting a column in every cycle wrote one cast inside the other
// for each cycle. Another type, or a value step between, keeps each cast, and
// the rows and types are the steps' one after the other either way.
TEST_F(ComposedUserText, ACastToTheTypeJustCastToIsWrittenOnce)
{
    const std::string file = write("t.parquet", "SELECT * FROM (VALUES ('1', 2.5), ('x', 3.5), (NULL, 7.25)) AS t(a, d)");
    const auto replaced = [] { return CAnyTransform(CReplaceValuesTransform("a", {{num(1), num(5)}}, {})); };
    struct Case {
        const char* name;
        std::vector<CAnyTransform> steps;
        size_t casts;
    };
    const std::vector<Case> cases = {
        {"the same type three times", {cast("a", CCastableTypeId::INTEGER), cast("a", CCastableTypeId::INTEGER),
             cast("a", CCastableTypeId::INTEGER)}, 1},
        {"renamed between", {cast("a", CCastableTypeId::INTEGER), renamed("a", "b"), cast("b", CCastableTypeId::INTEGER)}, 1},
        {"another type between", {cast("a", CCastableTypeId::INTEGER), cast("a", CCastableTypeId::STRING),
             cast("a", CCastableTypeId::INTEGER)}, 3},
        // The value step reads the first cast twice (CASE WHEN … ELSE …).
        {"a value step between", {cast("a", CCastableTypeId::INTEGER), replaced(), cast("a", CCastableTypeId::INTEGER)}, 3},
        {"a narrowing then a widening", {cast("d", CCastableTypeId::INTEGER), cast("d", CCastableTypeId::DOUBLE),
             cast("d", CCastableTypeId::DOUBLE)}, 2},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::string sql;
        const Outcome composed = outcomeOf(*localFrame(file, testCase.steps), &sql);
        EXPECT_TRUE(composed.failure.empty()) << composed.failure;
        EXPECT_EQ(composed, outcomeOf(stepByStep(file, testCase.steps))) << sql;
        EXPECT_EQ(occurrences(sql, "TRY_CAST("), testCase.casts) << sql;
    }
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
