/*
 * Compiles one step of a frame into SQL for DuckDB. A step reads a named CTE with known columns
 * and yields a StepSql: value rewrites and filters come as a row-wise description, changes to the
 * column list as a projection or an edit, and sorting, grouping and dropping duplicates as a
 * SELECT of their own. compileStep finds the step's kind in a table built once from
 * CVORN_STEP_KINDS, and the kind's function unpacks the record and calls the matching step
 * function. Values enter the ParameterList in the order the SQL text uses them, so reordering
 * those calls changes the numbering.
 */
#include "StepCompiler.h"

#include "ColumnExpression.h"
#include "FilterConditions.h"

#include "CVornCore/Sql/SqlTokenizer.h"

#include "CVornCore/Records/CCapitalizeTransform.h"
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

#include <algorithm>
#include <cstddef>
#include <utility>

namespace cvorn::sqlcompile {

namespace {

// One output column of an explicit select list.
struct SelectItem {
    // SQL text, already quoted where needed; the name beside it is raw and is quoted by
    // selectItems.
    std::string expression;
    std::string name;
};

std::string selectItems(const std::vector<SelectItem>& items)
{
    std::string out;
    for (const auto& item : items) {
        if (!out.empty())
            out += ", ";
        const std::string name = quoteIdentifier(item.name);
        // The alias is left out where the expression is already the quoted name: "a", upper("b")
        // AS "b".
        out += item.expression == name ? name : item.expression + " AS " + name;
    }
    return out;
}

std::vector<std::string> namesOf(const std::vector<SelectItem>& items)
{
    std::vector<std::string> names;
    names.reserve(items.size());
    for (const auto& item : items)
        names.push_back(item.name);
    return names;
}

StepSql explicitSelect(const std::vector<SelectItem>& items, const std::string& from)
{
    StepSql out{"SELECT " + selectItems(items) + " FROM " + from, namesOf(items)};
    // Two items can come out under one name, for instance a column grouped by twice; that is
    // refused here, as a later step could not tell them apart.
    requireDistinctColumns(out.columns);
    return out;
}

// A step that only rebuilds the column list: column i a copy of the input
// column sources[i] under names[i]. Its SELECT is written only where the step
// does not fold with its neighbours (projectionSql): in a long run of folded
// steps, writing every column at every step would take time that grows with
// the steps times the columns, all of it thrown away.
enum class Names { distinct, checked };

// `Names::distinct` where the step has made sure of it (a deletion keeps
// some of the input's distinct names): checking every name again at every
// step of a long frame costs more than the rest of the step. (A rename or a
// new column is a ColumnEdit, which checks its one name.)
StepSql projectionStep(std::vector<std::string> names, const std::vector<std::string>& sources, Names given)
{
    if (given == Names::checked)
        requireDistinctColumns(names);
    // Built before the names are moved into the result, because it still copies them. sources
    // needs an entry for each name.
    std::vector<ProjectedColumn> projection;
    projection.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        projection.push_back({sources[i], {}, names[i]});
    StepSql out;
    out.columns = std::move(names);
    out.projection = std::move(projection);
    return out;
}

// The columns of `input` as they are.
std::vector<SelectItem> passThrough(const std::vector<std::string>& input)
{
    std::vector<SelectItem> items;
    items.reserve(input.size());
    for (const auto& column : input)
        items.push_back({quoteIdentifier(column), column});
    return items;
}

StepSql passThroughSelect(const std::vector<std::string>& columns, Names given)
{
    // The list serves as names and as sources, so columns keep their names and just their choice
    // and order change.
    return projectionStep(columns, columns, given);
}

StepSql unchanged(const std::string& inputCte, const std::vector<std::string>& input)
{
    // The empty RowWiseStep marks the step as row-wise, with neither a column to replace nor a
    // condition.
    return {"SELECT * FROM " + inputCte, input, RowWiseStep{}};
}

} // namespace

// SELECT * REPLACE leaves the column in its place, so the input's column list is also the
// output's. The column must be one of the input's and the expression finished SQL.
StepSql replaceColumn(const std::string& inputCte, const std::vector<std::string>& input, const std::string& column,
    const std::string& expression)
{
    RowWiseStep rowWise{column, expression, {}};
    // Braced initialisers are evaluated from left to right, so the text is built before rowWise is
    // moved away.
    return {rowWiseSelect(rowWise, inputCte), input, std::move(rowWise)};
}

namespace {

std::string caseWhen(const std::string& condition, const std::string& then, const std::string& otherwise)
{
    // An empty condition stands for every row, so no CASE is needed. Where a condition is NULL for
    // a row, the CASE takes its ELSE branch and the row keeps `otherwise`.
    if (condition.empty())
        return then;
    return "CASE WHEN " + condition + " THEN " + then + " ELSE " + otherwise + " END";
}

// ----- text steps -----

// Words are runs of letters and digits; each gets its first character in
// upper case and the rest in lower case, everything between stays.
std::string capitalized(const std::string& column)
{
    // The pattern also matches the runs between words, so joining the pieces gives the whole text
    // back: new-york 2ND is split into new, -, york, a blank and 2ND, and becomes New-York 2nd.
    // String positions count from 1 in DuckDB.
    return "array_to_string(list_transform(regexp_extract_all(" + column
        + ", '[\\p{L}\\p{N}]+|[^\\p{L}\\p{N}]+'), lambda w: upper(w[1]) || lower(w[2:])), '')";
}

// White space of every kind (Unicode separators included) at both ends.
std::string trimmed(const std::string& column)
{
    // \s covers ASCII white space, and \p{Z} adds separators such as the no-break space. Without
    // the 'g' option just the first match would go, which leaves the end untrimmed when there is
    // white space at the start.
    return "regexp_replace(" + column + ", '^[\\s\\p{Z}]+|[\\s\\p{Z}]+$', '', 'g')";
}

std::string upperCased(const std::string& column) { return "upper(" + column + ")"; }

std::string lowerCased(const std::string& column) { return "lower(" + column + ")"; }

// `rewrite` gives the new value of the quoted column.
StepSql textStep(const CTextTransform& step, std::string (*rewrite)(const std::string&), const std::string& inputCte,
    const std::vector<std::string>& input, ParameterList& parameters)
{
    const std::string& column = requireColumn(input, step.column());
    const std::string quoted = quoteIdentifier(column);
    const std::string rewritten = rewrite(quoted);

    std::vector<CAnyDBValue> subset;
    subset.reserve(step.valueSubset().size());
    for (const auto& value : step.valueSubset())
        subset.emplace_back(value);
    // An empty subset adds no condition, so with no rules either every row is rewritten. The
    // braces evaluate from left to right, so the subset's values become parameters before those of
    // the rules, as in the finished text.
    const std::string condition = conjunction({subset.empty() ? std::string() : inValuesCondition(quoted, subset, parameters),
        rulesCondition(step.filterRules(), input, parameters)});
    StepSql sql = replaceColumn(inputCte, input, column, caseWhen(condition, rewritten, quoted));
    // replaceColumn has just filled rowWise, so it can be dereferenced here.
    sql.rowWise->takesTextOnly = true;
    return sql;
}

// ----- value steps -----

// A range that is not absent wins over the listed values.
std::string valueSelection(const std::string& quoted, const CValueRange& range, const std::vector<CAnyDBValue>& values,
    bool emptyMeansAll, ParameterList& parameters)
{
    if (!range.isAbsent())
        return betweenCondition(quoted, range.rangeStart, range.rangeEnd, parameters);
    // The callers differ when nothing is selected: nullify passes true and gets an empty
    // condition, which takes every row, while merge passes false and gets FALSE, which takes none.
    if (values.empty())
        return emptyMeansAll ? std::string() : "FALSE";
    return inValuesCondition(quoted, values, parameters);
}

StepSql nullifyStep(const CNullifyValuesTransform& step, const std::string& inputCte, const std::vector<std::string>& input,
    ParameterList& parameters)
{
    const std::string& column = requireColumn(input, step.column());
    const std::string quoted = quoteIdentifier(column);
    // May come out empty, meaning every row. It is then replaced by TRUE, because caseWhen would
    // otherwise return the bare NULL and the ELSE branch that carries the column's type would be
    // lost.
    std::string condition = conjunction({valueSelection(quoted, step.range(), step.values(), true, parameters),
        rulesCondition(step.filterRules(), input, parameters)});
    // CASE keeps the column's type where a bare NULL would not.
    return replaceColumn(
        inputCte, input, column, caseWhen(condition.empty() ? "TRUE" : condition, "NULL", quoted));
}

std::string valueOrNull(const CAnyDBValue& value, ParameterList& parameters)
{
    // A null is written as the keyword and takes up no parameter.
    return value.isNull() ? "NULL" : parameters.add(value);
}

StepSql mergeStep(const CMergeValuesTransform& step, const std::string& inputCte, const std::vector<std::string>& input,
    ParameterList& parameters)
{
    const std::string& column = requireColumn(input, step.column());
    const std::string quoted = quoteIdentifier(column);
    // Built before the target value, because the WHEN part stands before the THEN part and
    // parameters are added in that order.
    const std::string condition = conjunction({valueSelection(quoted, step.range(), step.values(), false, parameters),
        rulesCondition(step.filterRules(), input, parameters)});
    const std::string to = valueOrNull(step.toValue(), parameters);
    return replaceColumn(inputCte, input, column, caseWhen(condition, to, quoted));
}

// The first mapping whose from-value matches wins.
StepSql replaceStep(const CReplaceValuesTransform& step, const std::string& inputCte, const std::vector<std::string>& input,
    ParameterList& parameters)
{
    const std::string& column = requireColumn(input, step.column());
    if (step.mappings().empty()) {
        // The rules are still checked, but their values stay out of the
        // query's parameters: no placeholder of this step would read them.
        ParameterList unused;
        (void)rulesCondition(step.filterRules(), input, unused);
        return unchanged(inputCte, input);
    }
    const std::string quoted = quoteIdentifier(column);
    // Added before the mappings: the rules form the outer CASE, whose condition comes first in the
    // text. Rows that fail the rules keep their value without a look at the mappings.
    const std::string condition = rulesCondition(step.filterRules(), input, parameters);
    std::string mapped = "CASE";
    for (const auto& mapping : step.mappings()) {
        // A comparison with NULL is not true for any row, so a null from-value needs IS NULL. Each
        // of these two statements adds at most one parameter, first `from` and then `to`; in one
        // expression the order of the operands would be unspecified.
        const std::string when = mapping.from.isNull() ? quoted + " IS NULL" : quoted + " = " + parameters.add(mapping.from);
        mapped += " WHEN " + when + " THEN " + valueOrNull(mapping.to, parameters);
    }
    // A value that no mapping names stays as it is; without the ELSE it would become NULL.
    mapped += " ELSE " + quoted + " END";
    return replaceColumn(inputCte, input, column, caseWhen(condition, mapped, quoted));
}

// ----- cast -----

// DuckDB's spelling of a type the engine can cast to; throws for one it cannot.
std::string castTarget(const CCastableType& type)
{
    // Null for a type without further details, so each case tests it before reading.
    const auto* info = type.extraTypeInfo().get();
    switch (type.id()) {
    case CCastableTypeId::INVALID:
        // invalidStep throws, so control does not run on into the next case.
        invalidStep("The target type is not a valid type");
    case CCastableTypeId::DECIMAL:
        // The range is checked when both numbers are given, otherwise the type's own spelling is
        // used. DECIMAL(10,2) passes; DECIMAL(4,5) is refused because its scale exceeds its
        // digits.
        if (info && info->precision && info->scale) {
            const int32_t precision = *info->precision;
            const int32_t scale = *info->scale;
            if (precision < 1 || precision > 38 || scale < 0 || scale > precision)
                invalidStep("DECIMAL(" + std::to_string(precision) + "," + std::to_string(scale)
                    + ") is not a decimal type (1 to 38 digits, scale at most the digits)");
        }
        return type.ToString();
    case CCastableTypeId::LIST:
        if (!info || !info->elementType)
            invalidStep("A list type needs its element type");
        // The recursion checks the element type too and builds the suffixes from the inside out: a
        // list of arrays of 3 integers becomes INTEGER[3][].
        return castTarget(*info->elementType) + "[]";
    case CCastableTypeId::ARRAY:
        // The size goes into the type's spelling, so an absent one, zero or a negative one is
        // refused before it reaches the SQL.
        if (!info || !info->elementType || !info->size || *info->size <= 0)
            invalidStep("An array type needs its element type and a positive size");
        return castTarget(*info->elementType) + "[" + std::to_string(*info->size) + "]";
    default: {
        const std::string name = type.ToString();
        // A type can have another id and still be spelled INVALID; that name must not reach DuckDB
        // either.
        if (name == "INVALID")
            invalidStep("The target type is not a valid type");
        return name;
    }
    }
}

// A value that does not convert becomes NULL rather than failing the frame.
StepSql castStep(const CColumnCastTransform& step, const std::string& inputCte, const std::vector<std::string>& input)
{
    const std::string& column = requireColumn(input, step.column());
    // Resolved before any SQL is written, so a bad type is reported as a fault of the step and not
    // as a failed query.
    const std::string target = castTarget(step.toType());
    StepSql sql = replaceColumn(inputCte, input, column, "TRY_CAST(" + quoteIdentifier(column) + " AS " + target + ")");
    sql.rowWise->castTarget = target;
    return sql;
}

// ----- row steps -----

StepSql filterStep(const CFilterTransform& step, const std::string& inputCte, const std::vector<std::string>& input,
    ParameterList& parameters)
{
    std::vector<RuleCondition> parts = ruleConditions(step.rules(), input, parameters);
    const std::string condition = conjunction(parts);
    // Without a condition all rows stay, and the step passes its input on unchanged.
    if (condition.empty())
        return unchanged(inputCte, input);
    // Column and expression stay empty, so rowWiseSelect writes SELECT * with just the WHERE part.
    RowWiseStep rowWise{{}, {}, condition};
    // The parts are moved after conjunction has read them, so the step carries both the joined
    // condition and its pieces.
    rowWise.conditionParts = std::move(parts);
    return {rowWiseSelect(rowWise, inputCte), input, std::move(rowWise)};
}

// NULLs come last in either direction.
StepSql sortStep(const CSortTransform& step, const std::string& inputCte, const std::vector<std::string>& input,
    const std::vector<std::string>& tieBreakers)
{
    std::string keys;
    std::vector<std::string> sortedBy;
    for (const auto& descriptor : step.descriptors()) {
        const std::string& column = requireColumn(input, descriptor.column);
        // Without this test an unknown code would be sorted as descending by the ternary below.
        if (descriptor.order != CSortOrder::ascending && descriptor.order != CSortOrder::descending)
            invalidStep("The sort on \"" + descriptor.column + "\" has an unknown order (code "
                + std::to_string(static_cast<int32_t>(descriptor.order)) + ")");
        if (!keys.empty())
            keys += ", ";
        keys += quoteIdentifier(column) + (descriptor.order == CSortOrder::ascending ? " ASC" : " DESC") + " NULLS LAST";
        sortedBy.push_back(column);
    }
    // Tie-breakers alone do not make a sort; a step without descriptors leaves the order as it
    // was.
    if (keys.empty())
        return unchanged(inputCte, input);
    // Tie-breakers decide between rows that are equal on all sort keys, so they follow them, and
    // one that is already a key could decide nothing more. A sort on b with tie-breakers a and b
    // gives "b" ASC NULLS LAST, "a" ASC NULLS LAST.
    for (const std::string& tieBreaker : tieBreakers) {
        if (!findColumn(sortedBy, tieBreaker))
            keys += ", " + quoteIdentifier(requireColumn(input, tieBreaker)) + " ASC NULLS LAST";
    }
    return {"SELECT * FROM " + inputCte + " ORDER BY " + keys, input};
}

// Keeps the first row of each group of duplicates, or only the rows that have
// no duplicate, in frame order. NULLs are equal to each other here.
StepSql dropDuplicatesStep(const CDropDuplicatesTransform& step, const std::string& inputCte, const std::vector<std::string>& input)
{
    std::vector<std::string> keys;
    for (const auto& name : step.columns()) {
        const std::string& column = requireColumn(input, name);
        // Names that resolve to the same input column count once.
        if (!findColumn(keys, column))
            keys.push_back(column);
    }
    // With no column listed, rows are duplicates when they agree in all columns.
    if (keys.empty())
        keys = input;
    // The row number becomes a column next to the frame's own, so its name is chosen with the
    // input's names at hand.
    const std::string rowNumber = freshName("__vorn_row", input);
    const std::string quotedRow = quoteIdentifier(rowNumber);
    std::string qualify;
    // For the values x, y, x in rows 1 to 3, `any` keeps rows 1 and 2, because numbering in each
    // partition starts at its earliest row, while `none` keeps row 2 alone, whose partition has a
    // count of 1.
    switch (step.keep()) {
    case CDropDuplicatesKeep::any:
        qualify = "row_number() OVER (PARTITION BY " + quotedList(keys) + " ORDER BY " + quotedRow + ") = 1";
        break;
    case CDropDuplicatesKeep::none:
        qualify = "count(*) OVER (PARTITION BY " + quotedList(keys) + ") = 1";
        break;
    default:
        invalidStep("The drop-duplicates step has an unknown keep option (code "
            + std::to_string(static_cast<int32_t>(step.keep())) + ")");
    }
    // EXCLUDE takes the row number out of the result, while QUALIFY and ORDER BY can still use it.
    // The columns therefore equal the input's, and the final ORDER BY restores the frame order
    // that partitioning does not promise.
    return {"SELECT * EXCLUDE (" + quotedRow + ") FROM " + numbered(inputCte, rowNumber) + " QUALIFY " + qualify
            + " ORDER BY " + quotedRow,
        input};
}

// ----- column steps -----

StepSql keepStep(const CKeepColumnsTransform& step, const std::vector<std::string>& input)
{
    std::vector<std::string> kept;
    // A name the frame lacks is passed over rather than refused. The result follows the step's
    // list, not the input: from a, b, c the list c, x, a gives c, a.
    for (const auto& name : step.columns()) {
        const auto index = findColumn(input, name);
        if (index && !findColumn(kept, input[*index]))
            kept.push_back(input[*index]);
    }
    if (kept.empty())
        invalidStep("The keep-columns step keeps none of the frame's columns");
    // The loop has left out repeats, so the names need no second check.
    return passThroughSelect(kept, Names::distinct);
}

StepSql deleteStep(const CDeleteColumnsTransform& step, const std::vector<std::string>& input)
{
    std::vector<std::string> deleted;
    for (const auto& name : step.columns()) {
        // Here too a name the frame lacks is ignored. The input's own spelling is stored, which
        // lets the search below compare exactly.
        if (const auto index = findColumn(input, name))
            deleted.push_back(input[*index]);
    }
    std::vector<std::string> kept;
    for (const auto& column : input) {
        if (std::find(deleted.begin(), deleted.end(), column) == deleted.end())
            kept.push_back(column);
    }
    if (kept.empty())
        invalidStep("The delete-columns step deletes every column of the frame");
    return passThroughSelect(kept, Names::distinct);
}

// The list is the whole result: a column it leaves out is gone, and a name the frame lacks is an
// error, unlike in keepStep.
StepSql columnOrderStep(const CColumnOrderTransform& step, const std::vector<std::string>& input)
{
    std::vector<std::string> ordered;
    for (const auto& name : step.columns())
        ordered.push_back(requireColumn(input, name));
    if (ordered.empty())
        invalidStep("The column-order step lists no column");
    // The list may name a column twice, so the names have to be checked here.
    return passThroughSelect(ordered, Names::checked);
}

StepSql reorderStep(const CReorderColumnsTransform& step, const std::vector<std::string>& input)
{
    std::vector<std::string> ordered;
    for (const auto& name : step.columns())
        ordered.push_back(requireColumn(input, name));
    // Checked while the list holds just the step's own names. The columns appended below are those
    // not in it yet, so the final list is distinct without another check.
    requireDistinctColumns(ordered);
    // The columns not listed follow in input order: a, b, c, d with the list c, a becomes c, a, b,
    // d.
    for (const auto& column : input) {
        if (std::find(ordered.begin(), ordered.end(), column) == ordered.end())
            ordered.push_back(column);
    }
    return passThroughSelect(ordered, Names::distinct);
}

StepSql renameStep(const CRenameColumnTransform& step, const std::vector<std::string>& input)
{
    const std::string& column = requireColumn(input, step.oldName());
    requireNonEmptyName(step.newName(), "The renamed column");
    requireNewName(input, step.newName(), column);
    // requireColumn returns a reference to the element inside input, so the distance from the
    // first element is its index. This would break if it returned a copy.
    const size_t position = static_cast<size_t>(&column - input.data());
    StepSql out;
    out.columns = input;
    out.columns[position] = step.newName();
    // The missing expression is what marks the edit as a rename; editedProjection then changes the
    // name at this position and inserts nothing.
    out.edit = ColumnEdit{position, step.newName(), std::nullopt};
    return out;
}

// Whether a column expression may read rows other than its own: a window
// (OVER) or a subquery (SELECT); or give a row a number of rows of its own:
// a set-returning function (unnest, unlist, and the functions built on
// unnest), which two columns of one SELECT zip instead of multiply and a
// later column list that drops it would take away. Words inside strings and
// quoted names do not count.
bool readsOtherRows(const std::string& expression)
{
    // The lenient form does not throw for an open quote; the answer then rests on the tokens
    // before it.
    for (const SqlToken& token : tokenizeSqlLeniently(expression)) {
        if (token.kind != SqlTokenKind::word)
            continue;
        const std::string_view word = token.text(expression);
        if (sqlWordIs(word, "OVER") || sqlWordIs(word, "SELECT") || sqlWordIs(word, "FROM") || sqlWordIs(word, "UNNEST")
            || sqlWordIs(word, "UNLIST") || sqlWordIs(word, "GENERATE_SUBSCRIPTS") || sqlWordIs(word, "REGEXP_SPLIT_TO_TABLE"))
            return true;
    }
    return false;
}

// The new column follows placedAfterColumn; without one, or when the input
// lacks it, it comes first (where the table shows it).
StepSql customColumnStep(const CCustomColumnTransform& step, const std::string& inputCte, const std::vector<std::string>& input,
    const DuckConnection& connection)
{
    requireNonEmptyName(step.name(), "The new column");
    requireNewName(input, step.name());
    // Called for its refusal of a column the input lacks; the result is not needed.
    for (const auto& referenced : step.referencedColumns())
        (void)requireColumn(input, referenced);
    std::optional<std::vector<ColumnReference>> references;
    std::string expression = columnExpressionSql(step.expression(), input, inputCte, connection, &references);
    // INVALID here means that no output type was chosen. This is a plain CAST, so unlike in
    // castStep a value that does not convert fails the query instead of becoming NULL.
    if (step.outputType().id() != CCastableTypeId::INVALID) {
        constexpr std::string_view castOpening = "CAST(";
        expression = std::string(castOpening) + expression + " AS " + castTarget(step.outputType()) + ")";
        // The references hold offsets into the expression, and the text put in front moves each by
        // the 5 characters of CAST(, so one at 0 is now at 5. If this were left out, they would
        // point at the wrong text.
        if (references)
            for (ColumnReference& reference : *references)
                reference.offset += castOpening.size();
    }

    // An index into the new column list: with a, b, c and placement after b it is 2, giving a, b,
    // new, c.
    size_t position = 0;
    if (step.placedAfterColumn()) {
        if (const auto index = findColumn(input, *step.placedAfterColumn()))
            position = *index + 1;
    }
    // An expression that reads its input's rows (an aggregate over all of
    // them, which names the input) or orders them (a window) is not one
    // row's value: it keeps a SELECT of its own over the rows before it.
    if (expression.find(inputCte) != std::string::npos || readsOtherRows(expression)) {
        // The CTE's name is searched for as plain text, so a match inside a string also leads
        // here; the column is the same, just written as a separate SELECT.
        std::vector<SelectItem> items = passThrough(input);
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(position), SelectItem{expression, step.name()});
        return explicitSelect(items, inputCte);
    }
    StepSql out;
    // The column list and the edit below describe the same insertion and have to agree on the
    // position.
    out.columns.reserve(input.size() + 1);
    out.columns.insert(out.columns.end(), input.begin(), input.begin() + static_cast<std::ptrdiff_t>(position));
    out.columns.push_back(step.name());
    out.columns.insert(out.columns.end(), input.begin() + static_cast<std::ptrdiff_t>(position), input.end());
    out.edit = ColumnEdit{position, step.name(), std::move(expression), std::move(references)};
    return out;
}

// ----- group-by -----

std::string_view dateTruncUnit(CDateGroupGranularity granularity)
{
    switch (granularity) {
    case CDateGroupGranularity::year: return "year";
    case CDateGroupGranularity::quarter: return "quarter";
    case CDateGroupGranularity::month: return "month";
    case CDateGroupGranularity::week: return "week";
    case CDateGroupGranularity::day: return "day";
    case CDateGroupGranularity::hour: return "hour";
    case CDateGroupGranularity::minute: return "minute";
    case CDateGroupGranularity::second: return "second";
    case CDateGroupGranularity::none: break;
    }
    // Empty for `none` and for a code without a case. groupByStep has already dealt with `none`,
    // so it can treat an empty unit as an error.
    return {};
}

// `rowNumber` orders First and Last by the frame's row order.
std::string aggregateSql(CAggregateType type, const std::string& column, const std::string& rowNumber)
{
    switch (type) {
    case CAggregateType::Average: return "avg(" + column + ")";
    case CAggregateType::GeoAverage: return "geomean(" + column + ")";
    case CAggregateType::Count: return "count(" + column + ")";
    case CAggregateType::CountDistinct: return "count(DISTINCT " + column + ")";
    case CAggregateType::Sum: return "sum(" + column + ")";
    case CAggregateType::Median: return "median(" + column + ")";
    case CAggregateType::Product: return "product(" + column + ")";
    case CAggregateType::StdDev: return "stddev_samp(" + column + ")";
    case CAggregateType::StdDevPop: return "stddev_pop(" + column + ")";
    case CAggregateType::Variance: return "var_samp(" + column + ")";
    case CAggregateType::Max: return "max(" + column + ")";
    case CAggregateType::Min: return "min(" + column + ")";
    case CAggregateType::Mode: return "mode(" + column + ")";
    // Without the ORDER BY, first and last would depend on the order in which rows happen to reach
    // the aggregate. The row number must therefore be a column of the FROM clause, which
    // groupByStep sees to.
    case CAggregateType::FirstValue: return "first(" + column + " ORDER BY " + quoteIdentifier(rowNumber) + ")";
    case CAggregateType::LastValue: return "last(" + column + " ORDER BY " + quoteIdentifier(rowNumber) + ")";
    }
    // Reached by a code that has no case above.
    invalidStep("The group-by step has an unknown aggregate (code " + std::to_string(static_cast<int32_t>(type)) + ")");
}

// One row per group, in the order of the grouping values (NULLs last), so
// the result is the same from run to run.
StepSql groupByStep(const CGroupByTransform& step, const std::string& inputCte, const std::vector<std::string>& input)
{
    // Either one is enough: grouping columns alone give the distinct groups, aggregates alone give
    // one row over the whole frame.
    if (step.groupingColumns().empty() && step.aggregates().empty())
        invalidStep("The group-by step has neither grouping columns nor aggregates");
    const std::string rowNumber = freshName("__vorn_row", input);
    std::vector<SelectItem> items;
    for (size_t i = 0; i < step.groupingColumns().size(); ++i) {
        const std::string column = quoteIdentifier(requireColumn(input, step.groupingColumns()[i]));
        // The granularities may be fewer than the grouping columns; a column without one is
        // grouped by its plain value.
        const auto granularity
            = i < step.granularities().size() ? step.granularities()[i] : CDateGroupGranularity::none;
        std::string expression = column;
        if (granularity != CDateGroupGranularity::none) {
            const std::string_view unit = dateTruncUnit(granularity);
            if (unit.empty())
                invalidStep("The group-by step has an unknown date granularity (code "
                    + std::to_string(static_cast<int32_t>(granularity)) + ")");
            // Cutting the value down to its unit puts all days of one month, say, into the same
            // group.
            expression = "date_trunc('" + std::string(unit) + "', " + column + ")";
        }
        items.push_back({expression, step.groupingColumnOutputName(i)});
    }
    // First and Last are the aggregates that read the row number; without them the CTE is read
    // directly and the cost of numbering is saved.
    bool ordered = false;
    for (const auto& aggregate : step.aggregates()) {
        const std::string column = quoteIdentifier(requireColumn(input, aggregate.column));
        ordered = ordered || aggregate.aggregateType == CAggregateType::FirstValue
            || aggregate.aggregateType == CAggregateType::LastValue;
        items.push_back({aggregateSql(aggregate.aggregateType, column, rowNumber),
            CGroupByTransform::generateGroupingAggregateColumnName(aggregate.column, aggregate.aggregateType)});
    }
    const std::string from = ordered ? numbered(inputCte, rowNumber) + " AS " + quoteIdentifier("__vorn_numbered") : inputCte;
    StepSql out = explicitSelect(items, from);
    std::string groups;
    std::string order;
    // The numbers refer to places in the select list, which works because the grouping items were
    // added before the aggregates. Two grouping columns give GROUP BY 1, 2 and ORDER BY 1 ASC
    // NULLS LAST, 2 ASC NULLS LAST. Places also avoid repeating date_trunc and any doubt between
    // an output name and an input column of the same name.
    for (size_t i = 1; i <= step.groupingColumns().size(); ++i) {
        groups += (groups.empty() ? "" : ", ") + std::to_string(i);
        order += (order.empty() ? "" : ", ") + std::to_string(i) + " ASC NULLS LAST";
        out.orderColumns.push_back(out.columns[i - 1]);
    }
    // With no grouping column both clauses are left out, and the aggregates run over all rows. The
    // order goes into orderBy, apart from the select text, and orderColumns names the same columns
    // in the same sequence.
    if (!groups.empty()) {
        out.select += " GROUP BY " + groups;
        out.orderBy = " ORDER BY " + order;
    }
    return out;
}

// ----- the table of step kinds -----

template <class Record>
const std::vector<CFilterRule>& rulesOf(const CAnyTransform& step)
{
    // Gives records of different types one common signature for the table. The reference points
    // into the step's record, so the step must outlive it.
    return recordOf<Record>(step).filterRules();
}

// The rewrite function is a template argument, so each text step gets a compile function with the
// same signature as the other kinds.
template <class Record, std::string (*Rewrite)(const std::string&)>
StepSql compileText(const CAnyTransform& step, const StepInput& in)
{
    return textStep(recordOf<Record>(step), Rewrite, in.inputCte, in.columns, in.parameters);
}

using Rows = RowPassing;
using Reads = ColumnReading;

} // namespace

// The rows of the kinds compiled here (kindTable() puts them in the order of
// CVORN_STEP_KINDS and gives each its node).

template <>
StepKind stepKindRow<CColumnCastTransform>()
{
    // A cast can turn a value into NULL but removes no row, so a limit passes through it. It has
    // no filter rules, so no rules function is given.
    return makeStepKind<CColumnCastTransform>("cast", Rows::keepsEveryRow, Reads::cast,
        [](const CAnyTransform& step, const StepInput& in) {
            return castStep(recordOf<CColumnCastTransform>(step), in.inputCte, in.columns);
        });
}

template <>
StepKind stepKindRow<CTrimTransform>()
{
    // The last argument hands out the step's filter rules; the text and value steps pass one
    // because their rules restrict which rows are rewritten, while every row is kept.
    return makeStepKind<CTrimTransform>("trim", Rows::keepsEveryRow, Reads::textValues,
        compileText<CTrimTransform, trimmed>, rulesOf<CTrimTransform>);
}

template <>
StepKind stepKindRow<CUppercaseTransform>()
{
    return makeStepKind<CUppercaseTransform>("uppercase", Rows::keepsEveryRow, Reads::textValues,
        compileText<CUppercaseTransform, upperCased>, rulesOf<CUppercaseTransform>);
}

template <>
StepKind stepKindRow<CLowercaseTransform>()
{
    return makeStepKind<CLowercaseTransform>("lowercase", Rows::keepsEveryRow, Reads::textValues,
        compileText<CLowercaseTransform, lowerCased>, rulesOf<CLowercaseTransform>);
}

template <>
StepKind stepKindRow<CCapitalizeTransform>()
{
    return makeStepKind<CCapitalizeTransform>("capitalize", Rows::keepsEveryRow, Reads::textValues,
        compileText<CCapitalizeTransform, capitalized>, rulesOf<CCapitalizeTransform>);
}

template <>
StepKind stepKindRow<CMergeValuesTransform>()
{
    return makeStepKind<CMergeValuesTransform>("merge-values", Rows::keepsEveryRow, Reads::values,
        [](const CAnyTransform& step, const StepInput& in) {
            return mergeStep(recordOf<CMergeValuesTransform>(step), in.inputCte, in.columns, in.parameters);
        },
        rulesOf<CMergeValuesTransform>);
}

template <>
StepKind stepKindRow<CReplaceValuesTransform>()
{
    // The first mapping that matches decides the value, but each row still yields one row,
    // whatever the mappings or rules say.
    return makeStepKind<CReplaceValuesTransform>("replace-values", Rows::keepsEveryRow, Reads::values,
        [](const CAnyTransform& step, const StepInput& in) {
            return replaceStep(recordOf<CReplaceValuesTransform>(step), in.inputCte, in.columns, in.parameters);
        },
        rulesOf<CReplaceValuesTransform>);
}

template <>
StepKind stepKindRow<CNullifyValuesTransform>()
{
    return makeStepKind<CNullifyValuesTransform>("nullify", Rows::keepsEveryRow, Reads::values,
        [](const CAnyTransform& step, const StepInput& in) {
            return nullifyStep(recordOf<CNullifyValuesTransform>(step), in.inputCte, in.columns, in.parameters);
        },
        rulesOf<CNullifyValuesTransform>);
}

template <>
StepKind stepKindRow<CFilterTransform>()
{
    // The remaining rows stay in order, yet a limit of 10 on them may need more than 10 input
    // rows, hence a class of its own. The step's conditions are its rules() and are compiled into
    // the WHERE part.
    return makeStepKind<CFilterTransform>("filter", Rows::dropsRows, Reads::filterRules,
        [](const CAnyTransform& step, const StepInput& in) {
            return filterStep(recordOf<CFilterTransform>(step), in.inputCte, in.columns, in.parameters);
        });
}

template <>
StepKind stepKindRow<CKeepColumnsTransform>()
{
    // Neither the CTE's name nor the parameters are handed on: the result is a projection, and
    // projectionSql can write its SELECT later over whichever input it ends up on.
    return makeStepKind<CKeepColumnsTransform>("keep-columns", Rows::keepsEveryRow, Reads::keepsColumns,
        [](const CAnyTransform& step, const StepInput& in) {
            return keepStep(recordOf<CKeepColumnsTransform>(step), in.columns);
        });
}

template <>
StepKind stepKindRow<CColumnOrderTransform>()
{
    return makeStepKind<CColumnOrderTransform>("column-order", Rows::keepsEveryRow, Reads::ordersColumns,
        [](const CAnyTransform& step, const StepInput& in) {
            return columnOrderStep(recordOf<CColumnOrderTransform>(step), in.columns);
        });
}

template <>
StepKind stepKindRow<CDeleteColumnsTransform>()
{
    // Columns go but rows stay, so this counts as keeping every row, like the other steps on the
    // column list.
    return makeStepKind<CDeleteColumnsTransform>("delete-columns", Rows::keepsEveryRow, Reads::deletesColumns,
        [](const CAnyTransform& step, const StepInput& in) {
            return deleteStep(recordOf<CDeleteColumnsTransform>(step), in.columns);
        });
}

template <>
StepKind stepKindRow<CReorderColumnsTransform>()
{
    return makeStepKind<CReorderColumnsTransform>("reorder-columns", Rows::keepsEveryRow, Reads::ordersColumns,
        [](const CAnyTransform& step, const StepInput& in) {
            return reorderStep(recordOf<CReorderColumnsTransform>(step), in.columns);
        });
}

template <>
StepKind stepKindRow<CRenameColumnTransform>()
{
    // The result is a ColumnEdit rather than a full projection, so the step checks one new name
    // instead of the whole list.
    return makeStepKind<CRenameColumnTransform>("rename", Rows::keepsEveryRow, Reads::renamesColumn,
        [](const CAnyTransform& step, const StepInput& in) {
            return renameStep(recordOf<CRenameColumnTransform>(step), in.columns);
        });
}

template <>
StepKind stepKindRow<CSortTransform>()
{
    // The class belongs to the kind, so a sort without descriptors is classed as reordering too;
    // sortsRows makes the finer distinction. This is the kind that reads the tie-breakers.
    return makeStepKind<CSortTransform>("sort", Rows::reordersRows, Reads::sortKeys,
        [](const CAnyTransform& step, const StepInput& in) {
            return sortStep(recordOf<CSortTransform>(step), in.inputCte, in.columns, in.tieBreakers);
        });
}

template <>
StepKind stepKindRow<CGroupByTransform>()
{
    // This class leads resultIgnoresSourceOrder to look at the aggregates, and its cast to the
    // group-by record depends on that.
    return makeStepKind<CGroupByTransform>("group-by", Rows::groupsRows, Reads::groups,
        [](const CAnyTransform& step, const StepInput& in) {
            return groupByStep(recordOf<CGroupByTransform>(step), in.inputCte, in.columns);
        });
}

template <>
StepKind stepKindRow<CCustomColumnTransform>()
{
    // Whether rows pass depends on the expression, so the table cannot give a final answer;
    // rowPassing in the limit pass reads the tokens and decides. The connection is handed on
    // because columnExpressionSql takes it.
    return makeStepKind<CCustomColumnTransform>("custom-column", Rows::keepsEveryRowWhenRowLocal,
        Reads::newColumn,
        [](const CAnyTransform& step, const StepInput& in) {
            return customColumnStep(recordOf<CCustomColumnTransform>(step), in.inputCte, in.columns, in.connection);
        });
}

template <>
StepKind stepKindRow<CDropDuplicatesTransform>()
{
    // The surviving rows keep the frame's order, but whether a row survives can depend on rows far
    // away, so a limit must not pass this step.
    return makeStepKind<CDropDuplicatesTransform>("drop-duplicates", Rows::reordersRows,
        Reads::duplicateKeys,
        [](const CAnyTransform& step, const StepInput& in) {
            return dropDuplicatesStep(recordOf<CDropDuplicatesTransform>(step), in.inputCte, in.columns);
        });
}

namespace {

// One row per kind of CVORN_STEP_KINDS, in its order, each with the node the
// list gives it.
const std::vector<StepKind>& kindTable()
{
    // Built on the first call, and just once even when several threads arrive together. It does
    // not change afterwards, so the pointers and spans handed out below stay valid.
    static const std::vector<StepKind> table = [] {
        std::vector<StepKind> rows;
        const auto add = [&rows](StepKind row, CImpactNodeType node) {
            // The row functions do not know the node; the list supplies it, so it is set here
            // before the row is stored.
            row.impactNode = node;
            rows.push_back(row);
        };
// The list drives the table: a new kind needs an entry in CVORN_STEP_KINDS and a stepKindRow for
// its record.
#define CVORN_STEP_KIND_ROW(node, rawText, Record) add(stepKindRow<Record>(), CImpactNodeType::node);
        CVORN_STEP_KINDS(CVORN_STEP_KIND_ROW)
#undef CVORN_STEP_KIND_ROW
        return rows;
    }();
    return table;
}

} // namespace

// Writes a single edit out over all input columns. An edit with an expression inserts a column in
// front of the one at its position, and an edit without one renames that column. For the input a,
// b and position 1, an insertion named c gives a, c, b and a rename to c gives a, c.
std::vector<ProjectedColumn> editedProjection(const ColumnEdit& edit, const std::vector<std::string>& input)
{
    std::vector<ProjectedColumn> projection;
    projection.reserve(input.size() + 1);
    for (size_t i = 0; i < input.size(); ++i) {
        if (i == edit.position && edit.expression)
            projection.push_back({{}, *edit.expression, edit.name});
        projection.push_back({input[i], {}, i == edit.position && !edit.expression ? edit.name : input[i]});
    }
    // The loop inserts in front of an existing column, so a position at the end, such as 2 for two
    // columns, is handled here; this also covers an empty input.
    if (edit.expression && edit.position >= input.size())
        projection.push_back({{}, *edit.expression, edit.name});
    return projection;
}

std::string projectionSql(const std::vector<ProjectedColumn>& projection, const std::string& inputCte)
{
    std::string out = "SELECT ";
    for (size_t i = 0; i < projection.size(); ++i) {
        const ProjectedColumn& column = projection[i];
        if (i > 0)
            out += ", ";
        const std::string name = quoteIdentifier(column.name);
        // A column is either a copy of an input column or an expression; a non-empty `copies`
        // wins. A copy under its own name then needs no alias.
        const std::string expression = column.copies.empty() ? column.expression : quoteIdentifier(column.copies);
        out += expression == name ? name : expression + " AS " + name;
    }
    return out + " FROM " + inputCte;
}

// The two halves are independent: without a column the values stay as they are, without a
// condition there is no WHERE, and an empty step yields SELECT * FROM the input.
std::string rowWiseSelect(const RowWiseStep& step, const std::string& inputCte)
{
    std::string out = step.column.empty()
        ? "SELECT * FROM " + inputCte
        : "SELECT * REPLACE (" + step.expression + " AS " + quoteIdentifier(step.column) + ") FROM " + inputCte;
    if (!step.condition.empty())
        out += " WHERE " + step.condition;
    return out;
}

std::string numbered(const std::string& inputCte, const std::string& rowNumber)
{
    // OVER () sets no order of its own, so rows are numbered as the CTE delivers them. Dropping
    // duplicates and the First and Last aggregates take that number as the frame's order.
    return "(SELECT *, row_number() OVER () AS " + quoteIdentifier(rowNumber) + " FROM " + inputCte + ")";
}

std::span<const StepKind> stepKinds() noexcept { return kindTable(); }

// Null for a kind the table lacks, so each caller has to decide what that means: compileStep
// refuses the step, and the limit pass assumes it reorders rows.
const StepKind* stepKindOf(const CAnyTransform& step) noexcept
{
    for (const StepKind& kind : kindTable()) {
        if (kind.record == step.type())
            return &kind;
    }
    return nullptr;
}

std::string stepKindName(const CAnyTransform& step)
{
    const StepKind* kind = stepKindOf(step);
    // A kind outside the table gets a neutral word, so a text can be put together for it all the
    // same.
    return kind ? std::string(kind->name) : std::string("step");
}

bool sortsRows(const CAnyTransform& step)
{
    const auto* sort = step.as<CSortTransform>();
    // A sort without descriptors does not count, in line with sortStep, which then returns its
    // input unchanged.
    return sort && !sort->descriptors().empty();
}

StepSql compileStep(const CAnyTransform& step, const std::string& inputCte, const std::vector<std::string>& inputColumns,
    ParameterList& parameters, const DuckConnection& connection, const std::vector<std::string>& tieBreakers)
{
    const StepKind* kind = stepKindOf(step);
    // Refused before anything is compiled, so no parameter has been added for a step that cannot
    // run.
    if (!kind)
        invalidStep("This engine cannot execute a step of kind " + std::to_string(step.kindCode()));
    // The StepInput lives for this call alone, so a compile function must copy into the StepSql
    // whatever has to last.
    return kind->compile(step, StepInput{inputCte, inputColumns, parameters, connection, tieBreakers});
}

} // namespace cvorn::sqlcompile
