#pragma once
// One pipeline step as the SELECT of its CTE (private to the engine).

#include "ColumnExpression.h"
#include "CompileSupport.h"
#include "FilterConditions.h"

#include "CVornCore/Records/CAnyTransform.h"
#include "CVornCore/Records/CFilterRule.h"
#include "CVornCore/Records/CImpactNodeType.h"
#include "CVornCore/Records/CStepKinds.h"
#include "CVornCore/Duck/DuckDB.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace cvorn::sqlcompile {

// A step DuckDB can take together with its neighbours in one SELECT: it keeps
// its input's columns and the order of its rows, reads each row alone, and
// either replaces one column by an expression of that row, keeps the rows
// that meet a condition, or changes nothing.
struct RowWiseStep {
    // The replaced column (its name in the input), and its new value; both
    // empty when the step replaces nothing.
    std::string column;
    std::string expression;
    // The condition of the rows kept; empty when the step keeps all. Both
    // texts name the input columns as quoteIdentifier does, and no other
    // quoted names.
    std::string condition;
    // For a cast, its target type as written in the expression: a cast of a
    // column its run has just cast to that type changes nothing.
    std::string castTarget;
    // The expression's functions take text only: over a column of another
    // type DuckDB refuses the query as it binds it, read or not.
    bool takesTextOnly = false;
    // A filter's condition as its rules' conditions, whose conjunction it
    // is: a run holds each once, and of its bounds on one operand the
    // tightest (ComposedSelect). Empty for a step that is no filter.
    std::vector<RuleCondition> conditionParts;
};

// One column of a step that rebuilds its input's column list (a rename,
// a deletion, a new column, an order of columns).
struct ProjectedColumn {
    // A copy of the input column of this name; empty for a new column.
    std::string copies;
    // A new column's value: the user's expression over the input columns.
    std::string expression;
    std::string name;
};

// A step that renames one column or adds one, every other column passing as
// it is: the projection it stands for, without a column list of its own (in
// a long run of such steps, a whole list per step would make the run's time
// grow with its steps times its columns).
struct ColumnEdit {
    // The renamed column's place in the input, or the new column's in the output.
    size_t position = 0;
    // Its name after the step.
    std::string name;
    // A new column's value (the user's expression over the input columns);
    // nothing for a rename.
    std::optional<std::string> expression;
    // The columns the expression reads, where their names stand in it;
    // none where they cannot all be told apart (plainColumnReferences).
    std::optional<std::vector<ColumnReference>> references;
};

// The projection `edit` stands for over the columns `input`.
[[nodiscard]] std::vector<ProjectedColumn> editedProjection(const ColumnEdit& edit, const std::vector<std::string>& input);

struct StepSql {
    // The body of the step's CTE: a SELECT over the input CTE. Empty for a
    // step with a projection or an edit, whose SELECT projectionSql writes
    // when the step does not fold.
    std::string select;
    // The step's result columns.
    std::vector<std::string> columns;
    // Set for the steps that fold with their neighbours (ComposedSelect):
    // a row-wise step, or the columns of a step that keeps every row and
    // computes each new column from its own row alone.
    std::optional<RowWiseStep> rowWise;
    std::optional<std::vector<ProjectedColumn>> projection;
    // Or, for a rename or a new column, the edit that projection would be.
    std::optional<ColumnEdit> edit;
    // A step that orders its rows only so that they come the same way every
    // time (a group-by: by its groups) leaves its ORDER BY here, to append
    // to `select`, and names the columns it orders by, first key first. A
    // sort right after it orders the rows anyway: the step then keeps its
    // rows unordered and the sort breaks its ties with these columns, which
    // gives the rows the same order in one sort instead of two.
    std::string orderBy;
    std::vector<std::string> orderColumns;
};

// A projection's own SELECT over `inputCte`.
[[nodiscard]] std::string projectionSql(const std::vector<ProjectedColumn>& projection, const std::string& inputCte);

// A row-wise step's own SELECT over `inputCte`: SELECT * REPLACE (…) FROM
// input WHERE …. (ComposedSelect folds runs of them.)
[[nodiscard]] std::string rowWiseSelect(const RowWiseStep& step, const std::string& inputCte);

// `inputCte` is the quoted name of the previous CTE, `inputColumns` its
// columns. `connection` parses custom-column expressions (nothing runs). A
// sort step orders ties by `tieBreakers` (the orderColumns of the step
// before it) after its own keys. Throws EngineFailure.
[[nodiscard]] StepSql compileStep(const CAnyTransform& step, const std::string& inputCte,
    const std::vector<std::string>& inputColumns, ParameterList& parameters, const DuckConnection& connection,
    const std::vector<std::string>& tieBreakers = {});

// ----- what the engine decides per step kind -----
//
// One row per step kind (stepKinds(), in StepCompiler.cpp) holds every rule
// the engine's passes look up by kind: its name in messages, its SQL, the
// columns it reads (StepLiveness), how a row limit passes it
// (RowLimitPushdown) and its node in an impact (NodeImpactAnalysis). A new
// kind is its record, its compile function and one row; the passes switch
// over the enums below with no default, and the build refuses a switch
// that misses a case (-Werror=switch).

// How a limit on the first rows passes a step (RowLimitPushdown).
enum class RowPassing {
    // One row out for each row in, in their order.
    keepsEveryRow,
    // A custom column: as keepsEveryRow where its expression reads its own
    // row alone (no aggregate, window or subquery), else as reordersRows.
    keepsEveryRowWhenRowLocal,
    // A filter: drops rows, keeps the order of the others.
    dropsRows,
    // A group-by: one row per group.
    groupsRows,
    // A sort, a drop of duplicates: which rows come first depends on all.
    reordersRows,
};

// What a step reads of the columns before it, and what it tells about them
// (StepLiveness). The record's class is the one its kind's row names.
enum class ColumnReading {
    // A text step (CTextTransform): rewrites its column's values, binds only
    // on text, reads its rules' columns.
    textValues,
    // A replace, merge or nullify (a CSingleColumnTransform): rewrites its
    // column's values, keeps its type, reads its rules' columns.
    values,
    // A cast (CColumnCastTransform): rewrites its column and sets its type.
    cast,
    // A filter (CFilterTransform): reads its rules' columns.
    filterRules,
    // A sort: reads its key columns.
    sortKeys,
    // A drop of duplicates: reads its columns, every column when none.
    duplicateKeys,
    // A group-by: reads its keys and aggregates, and passes nothing else on.
    groups,
    // A keep-columns step: only the kept columns pass it.
    keepsColumns,
    // A delete-columns step: its columns stop there.
    deletesColumns,
    // A rename: its new name is its old one before it.
    renamesColumn,
    // A custom column: makes its column, reads what its expression names.
    newColumn,
    // A change of the columns' order only.
    ordersColumns,
};

// What a step's compile function is given (compileStep's arguments).
struct StepInput {
    const std::string& inputCte;
    const std::vector<std::string>& columns;
    ParameterList& parameters;
    const DuckConnection& connection;
    const std::vector<std::string>& tieBreakers;
};

struct StepKind {
    // The record's class and kind code.
    const std::type_info& record;
    int32_t code;
    // Its name in messages ("filter", "group-by").
    std::string_view name;
    // The node an impact on the step names.
    CImpactNodeType impactNode;
    RowPassing rows;
    ColumnReading reading;
    // The step's SELECT (compileStep); `step` holds a `record`.
    StepSql (*compile)(const CAnyTransform& step, const StepInput& input);
    // For a step that rewrites its column's values (textValues, values): the
    // rules that pick the rows it changes; nullptr for every other kind.
    const std::vector<CFilterRule>& (*rowRules)(const CAnyTransform& step);
};

// The row of the kind whose record is `Record`: one specialization per record
// class of CVORN_STEP_KINDS (Records/CStepKinds.h), each defined beside its
// kind's SQL, most in StepCompiler.cpp. Its impactNode is left to the table,
// which gives each row the node the list pairs with its class.
template <class Record>
[[nodiscard]] StepKind stepKindRow();
#define CVORN_STEP_KIND_ROW_DECLARATION(node, rawText, Record) \
    template <>                                                \
    StepKind stepKindRow<Record>();
CVORN_STEP_KINDS(CVORN_STEP_KIND_ROW_DECLARATION)
#undef CVORN_STEP_KIND_ROW_DECLARATION

// The held record as `Record`: stepKindOf matched the row by its class.
template <class Record>
const Record& recordOf(const CAnyTransform& step)
{
    return static_cast<const Record&>(step.record());
}

// A row for `Record` (stepKindRow's definitions).
template <class Record>
StepKind makeStepKind(std::string_view name, RowPassing rows, ColumnReading reading,
    StepSql (*compile)(const CAnyTransform&, const StepInput&),
    const std::vector<CFilterRule>& (*rowRules)(const CAnyTransform&) = nullptr)
{
    return StepKind{typeid(Record), Record::code, name, CImpactNodeType::unknown, rows, reading, compile, rowRules};
}

// `column` of `input` replaced by `expression` (a row-wise step).
[[nodiscard]] StepSql replaceColumn(const std::string& inputCte, const std::vector<std::string>& input,
    const std::string& column, const std::string& expression);

// Every kind the engine executes, one row each.
[[nodiscard]] std::span<const StepKind> stepKinds() noexcept;
// The row of `step`'s record class; nullptr for a class no row names.
[[nodiscard]] const StepKind* stepKindOf(const CAnyTransform& step) noexcept;

// True for a sort step that orders by at least one column.
[[nodiscard]] bool sortsRows(const CAnyTransform& step);

// A subquery: the rows of `inputCte` (a quoted CTE name) with their row
// number, in frame order, as the extra column `rowNumber` (unquoted).
[[nodiscard]] std::string numbered(const std::string& inputCte, const std::string& rowNumber);

// The name of a step kind for messages ("filter", "group-by").
[[nodiscard]] std::string stepKindName(const CAnyTransform& step);

} // namespace cvorn::sqlcompile
