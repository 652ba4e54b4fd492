/*
 * Walks a frame's leading steps once and gathers ever longer plans for the remote service.
 * remoteRuns carries two parallel lists, the current column names and the table column behind
 * each, and hands them to conditionsOf, keysOf and groupingOf, which turn names into table
 * positions. followRowStep is the one helper that changes these lists, so that later steps are
 * read against the columns as they then stand. A helper that answers nothing or false ends the
 * walk, and the runs gathered before it stay valid.
 */
#include "RemotePlanning.h"

#include "FilterConditions.h"
#include "StepCompiler.h"

#include "CVornCore/Records/CFilterTransform.h"
#include "CVornCore/Records/CGroupByTransform.h"
#include "CVornCore/Records/CSortTransform.h"

#include <optional>

namespace cvorn::sqlcompile {

namespace {

using Kind = RemoteCondition::Kind;

// Each current column's table column, or none for one a step changed.
using Origins = std::vector<std::optional<size_t>>;

// Answers none both for an unknown name and for a column whose cells a step changed; callers treat
// the two alike and leave the step to DuckDB.
std::optional<size_t> tableColumnOf(
    const std::vector<std::string>& names, const Origins& origins, std::string_view name)
{
    const std::optional<size_t> index = findColumn(names, name);
    return index ? origins[*index] : std::nullopt;
}

// The condition of one rule, as FilterConditions writes it for DuckDB; none
// where the rule is not stated exactly by a plan (the compiler then writes
// it, or says what is wrong with it).
std::optional<RemoteCondition> conditionOf(
    const CFilterRule& rule, const std::vector<std::string>& names, const Origins& origins)
{
    const std::optional<RuleOperand> operand = findRuleOperand(names, rule.column);
    if (!operand || !origins[operand->column])
        return std::nullopt;
    // The three lambdas below fill this one object by reference. The switch runs at most one of
    // them per call, so no values are left over from another kind.
    RemoteCondition condition;
    condition.column = *origins[operand->column];
    using DatePart = RemoteCondition::DatePart;
    condition.part = operand->part == "year" ? DatePart::year
        : operand->part == "month"           ? DatePart::month
        : operand->part == "day"             ? DatePart::day
                                             : DatePart::none;
    // An unknown part must decline here: with DatePart::none the condition would compare the whole
    // column instead of the part the rule names.
    if (!operand->part.empty() && condition.part == DatePart::none)
        return std::nullopt;
    const auto& values = rule.values;
    // Reads the first value and ignores the rest. An empty list or a NULL operand declines, which
    // keeps NULL out of the plan's values.
    const auto single = [&](Kind kind) -> std::optional<RemoteCondition> {
        if (values.empty() || values[0].isNull())
            return std::nullopt;
        condition.kind = kind;
        condition.values = {values[0]};
        return condition;
    };
    // Takes the first two values as the bounds in the order given, without checking that the lower
    // comes first.
    const auto range = [&](Kind kind) -> std::optional<RemoteCondition> {
        if (values.size() < 2 || values[0].isNull() || values[1].isNull())
            return std::nullopt;
        condition.kind = kind;
        condition.values = {values[0], values[1]};
        return condition;
    };
    // Splits NULL from the other values: {3, NULL, 5} becomes values {3, 5} with withNull set.
    const auto list = [&](Kind kind) -> std::optional<RemoteCondition> {
        condition.kind = kind;
        for (const CAnyDBValue& value : values) {
            if (value.isNull())
                condition.withNull = true;
            else
                condition.values.push_back(value);
        }
        // A list of NULL alone still makes a condition, with no values and withNull set, so a
        // service must expect empty values here. An empty list declines.
        if (condition.values.empty() && !condition.withNull)
            return std::nullopt;
        return condition;
    };
    switch (rule.comparisonOperator) {
    case 0:
        // Equality with NULL becomes a test for NULL that carries no values. It must come before
        // single, which would decline the rule.
        if (!values.empty() && values[0].isNull()) {
            condition.kind = Kind::isNull;
            return condition;
        }
        return single(Kind::equal);
    case 1:
        if (!values.empty() && values[0].isNull()) {
            condition.kind = Kind::isNotNull;
            return condition;
        }
        return single(Kind::distinctFrom);
    case 2: return single(Kind::less);
    case 3: return single(Kind::lessOrEqual);
    case 4: return single(Kind::greater);
    case 5: return single(Kind::greaterOrEqual);
    case 6: return list(Kind::in);
    case 7: return list(Kind::notIn);
    case 8: return range(Kind::between);
    case 9: return range(Kind::notBetween);
    default: return std::nullopt;
    }
}

// The conditions of a filter with rules; none when one rule is not plannable.
std::optional<std::vector<RemoteCondition>> conditionsOf(
    const CFilterTransform& filter, const std::vector<std::string>& names, const Origins& origins)
{
    // A filter without rules ends the run rather than joining it with no conditions.
    if (filter.rules().empty())
        return std::nullopt;
    std::vector<RemoteCondition> conditions;
    for (const CFilterRule& rule : filter.rules()) {
        std::optional<RemoteCondition> condition = conditionOf(rule, names, origins);
        // One rule that cannot be stated drops the whole filter. DuckDB skips a planned step
        // entirely, so a partial list would lose that rule.
        if (!condition)
            return std::nullopt;
        conditions.push_back(std::move(*condition));
    }
    return conditions;
}

std::optional<std::vector<RemoteSortKey>> keysOf(
    const CSortTransform& sort, const std::vector<std::string>& names, const Origins& origins)
{
    std::vector<RemoteSortKey> keys;
    for (const CSortDescriptor& descriptor : sort.descriptors()) {
        const std::optional<size_t> column = tableColumnOf(names, origins, descriptor.column);
        // An order that is neither ascending nor descending declines, because RemoteSortKey has
        // just the one flag and would read it as ascending.
        if (!column || (descriptor.order != CSortOrder::ascending && descriptor.order != CSortOrder::descending))
            return std::nullopt;
        keys.push_back({*column, descriptor.order == CSortOrder::descending});
    }
    if (keys.empty())
        return std::nullopt;
    return keys;
}

// A group-by of table columns, without date buckets, whose aggregates a
// plan states; none otherwise.
std::optional<RemoteGrouping> groupingOf(
    const CGroupByTransform& step, const std::vector<std::string>& names, const Origins& origins)
{
    if (step.groupingColumns().empty() && step.aggregates().empty())
        return std::nullopt;
    RemoteGrouping grouping;
    for (size_t i = 0; i < step.groupingColumns().size(); ++i) {
        const std::optional<size_t> column = tableColumnOf(names, origins, step.groupingColumns()[i]);
        // The granularities may be fewer than the grouping columns; a column past their end counts
        // as having no date bucket.
        if (!column || (i < step.granularities().size() && step.granularities()[i] != CDateGroupGranularity::none))
            return std::nullopt;
        grouping.keys.push_back(*column);
    }
    for (const CGroupByAggregate& aggregate : step.aggregates()) {
        const std::optional<size_t> column = tableColumnOf(names, origins, aggregate.column);
        if (!column)
            return std::nullopt;
        using Function = RemoteAggregate::Function;
        std::optional<Function> function;
        switch (aggregate.aggregateType) {
        case CAggregateType::Count: function = Function::count; break;
        case CAggregateType::CountDistinct: function = Function::countDistinct; break;
        case CAggregateType::Min: function = Function::min; break;
        case CAggregateType::Max: function = Function::max; break;
        // Of numbers only: the service checks the column.
        case CAggregateType::Sum: function = Function::sum; break;
        case CAggregateType::Average: function = Function::average; break;
        // The others' rounding (or order) is DuckDB's own.
        default: return std::nullopt;
        }
        grouping.aggregates.push_back({*function, *column});
    }
    // RemoteGrouping finds a result column by position, keys first and then aggregates, so these
    // names must follow the order in which the two lists were filled above.
    grouping.names = step.resultColumns({});
    // Names DuckDB would refuse stay with it, which says so.
    for (size_t i = 0; i < grouping.names.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (sameColumnName(grouping.names[i], grouping.names[j]))
                return std::nullopt;
    return grouping;
}

// The columns after a step that keeps every row and reads each row alone,
// each with its table column if it still holds it; false for any other step.
bool followRowStep(const CAnyTransform& step, std::vector<std::string>& names, Origins& origins,
    const DuckConnection& connection)
{
    // The step is compiled to learn its shape. The input name is a placeholder, and the SQL text
    // and parameters are thrown away.
    StepSql sql;
    try {
        ParameterList scratch;
        sql = compileStep(step, "\"__vorn_input\"", names, scratch, connection);
    } catch (const EngineFailure&) {
        // A step that does not compile just ends the run; its error is not reported from here.
        return false;
    }
    if (sql.rowWise) {
        if (!sql.rowWise->condition.empty())
            return false;
        if (!sql.rowWise->column.empty()) {
            const std::optional<size_t> changed = findColumn(names, sql.rowWise->column);
            if (!changed)
                return false;
            // The name stays but its origin goes, so a later filter, sort or grouping on this
            // column is declined while the other columns remain plannable.
            origins[*changed].reset();
        }
        return true;
    }
    std::optional<std::vector<ProjectedColumn>> projection = sql.projection;
    if (!projection && sql.edit)
        projection = editedProjection(*sql.edit, names);
    if (!projection)
        return false;
    std::vector<std::string> nextNames;
    Origins nextOrigins;
    // With table columns a and b, a projection that renames b to c and adds a computed d gives
    // names {c, d} and origins {1, none}.
    for (const ProjectedColumn& column : *projection) {
        std::optional<size_t> origin;
        if (!column.copies.empty()) {
            const std::optional<size_t> index = findColumn(names, column.copies);
            if (!index)
                return false;
            origin = origins[*index];
        }
        nextNames.push_back(column.name);
        nextOrigins.push_back(origin);
    }
    // Both lists are replaced together, after the last possible failure: they keep equal lengths,
    // and a false answer leaves them untouched.
    names = std::move(nextNames);
    origins = std::move(nextOrigins);
    return true;
}

} // namespace

std::vector<RemoteRun> remoteRuns(const std::vector<CAnyTransform>& steps,
    const std::vector<std::string>& tableColumns, const DuckConnection& connection)
{
    std::vector<RemoteRun> runs;
    std::vector<std::string> names = tableColumns;
    Origins origins;
    for (size_t i = 0; i < tableColumns.size(); ++i)
        origins.emplace_back(i);
    // Grows through the loop; each push into runs copies it, so earlier entries keep their shorter
    // plans. For the steps cast of b, filter on a, sort on a, the runs hold steps {1} and {1, 2}.
    RemoteRun run;
    bool passedRowSteps = false;
    for (size_t i = 0; i < steps.size(); ++i) {
        const CAnyTransform& step = steps[i];
        if (const auto* filter = step.as<CFilterTransform>()) {
            std::optional<std::vector<RemoteCondition>> conditions = conditionsOf(*filter, names, origins);
            if (!conditions)
                break;
            // Appending joins successive filters with AND. A filter after a sort may join too,
            // since dropping rows does not disturb the order of those that stay.
            run.plan.conditions.insert(run.plan.conditions.end(), conditions->begin(), conditions->end());
        } else if (const auto* sort = step.as<CSortTransform>()) {
            std::optional<std::vector<RemoteSortKey>> keys = keysOf(*sort, names, origins);
            if (!keys || !run.plan.order.empty())
                break;
            run.plan.order = std::move(*keys);
        } else if (const auto* groupBy = step.as<CGroupByTransform>()) {
            std::optional<RemoteGrouping> grouping = groupingOf(*groupBy, names, origins);
            // After a step DuckDB computes, the rows it groups would be others.
            if (!grouping || !run.plan.order.empty() || passedRowSteps)
                break;
            run.plan.grouping = std::move(*grouping);
            // Recorded here because the break below skips the shared pushes at the end of the
            // loop.
            run.steps.push_back(i);
            runs.push_back(run);
            // Its rows are no table's: the run ends with it.
            break;
        } else if (followRowStep(step, names, origins, connection)) {
            passedRowSteps = true;
            // Skips the pushes below, so this step's position enters no run and DuckDB still
            // computes it.
            continue;
        } else {
            break;
        }
        run.steps.push_back(i);
        runs.push_back(run);
    }
    return runs;
}

} // namespace cvorn::sqlcompile
