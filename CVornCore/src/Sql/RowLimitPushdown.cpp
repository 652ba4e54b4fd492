/*
 * Decides from a frame's source and steps how a limit on rows may be moved towards the source. One
 * question is whether the first result rows come from the first source rows, the other whether the
 * result stays the same whatever order the source's rows arrive in. Both walk the steps in order,
 * pass over the indices listed in computedBySource, and classify the rest through the step-kind
 * table; a custom column is settled by looking at the tokens of its expression.
 */
#include "CVornCore/Sql/RowLimitPushdown.h"

#include "StepCompiler.h"

#include "CVornCore/Records/CCustomColumnTransform.h"
#include "CVornCore/Records/CFlowDataFrame.h"
#include "CVornCore/Records/CGroupByTransform.h"
#include "CVornCore/Records/CJoinedFrameFlowSource.h"
#include "CVornCore/Records/CUnionedFrameFlowSource.h"
#include "CVornCore/Sql/AggregateCalls.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"
#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/SqlTokenizer.h"

#include <algorithm>
#include <vector>

namespace cvorn {

namespace {

// A custom column reads other rows through an aggregate (which takes every
// row of the frame), a window (OVER) or a subquery; anything else in an
// expression is computed from its own row.
bool readsOnlyItsRow(const CCustomColumnTransform& step)
{
    try {
        const std::string& expression = step.expression();
        const std::vector<SqlToken> tokens = tokenizeSql(expression);
        // Quoted texts and quoted names are tokens of other kinds, so the text 'over' or a column
        // quoted as "select" does not count against the expression.
        for (const SqlToken& token : tokens) {
            if (token.kind != SqlTokenKind::word)
                continue;
            const std::string_view word = token.text(expression);
            if (sqlWordIs(word, "over") || sqlWordIs(word, "select") || sqlWordIs(word, "window"))
                return false;
        }
        // With no window and no subquery left, an aggregate call decides: price * 2 passes, price
        // / sum(price) does not.
        return aggregateCalls(tokens, expression).empty();
    } catch (const EngineFailure&) {
        // The compiler refuses it anyway.
        return false;
    }
}

using sqlcompile::RowPassing;

// How `step` passes a limit on the first rows; a kind the engine does not
// know reorders them, for all this pass can tell.
RowPassing rowPassing(const CAnyTransform& step)
{
    const sqlcompile::StepKind* kind = sqlcompile::stepKindOf(step);
    if (!kind)
        return RowPassing::reordersRows;
    // The cast relies on this value being given to custom-column steps alone; another kind that
    // used it would be read as the wrong record.
    if (kind->rows == RowPassing::keepsEveryRowWhenRowLocal)
        return readsOnlyItsRow(static_cast<const CCustomColumnTransform&>(step.record())) ? RowPassing::keepsEveryRow
                                                                                        : RowPassing::reordersRows;
    return kind->rows;
}

bool keepsRows(const CAnyTransform& step) { return rowPassing(step) == RowPassing::keepsEveryRow; }

bool isComputed(const std::vector<size_t>& computedBySource, size_t step)
{
    return std::find(computedBySource.begin(), computedBySource.end(), step) != computedBySource.end();
}

} // namespace

bool firstRowsComeFromFirstSourceRows(const CFlowDataFrame& frame, const std::vector<size_t>& computedBySource)
{
    const CAnyFlowSource& source = frame.source();
    // For a union, a join or a user's query nothing is claimed about which underlying rows come
    // first, so the answer is no whatever the steps are.
    if (source.as<CUnionedFrameFlowSource>() || source.as<CJoinedFrameFlowSource>()
        || source.as<CUserProvidedQuerySource>())
        return false;
    const auto& steps = frame.transforms();
    for (size_t i = 0; i < steps.size(); ++i) {
        // One step that drops, groups or reorders rows is enough: after a filter, the first 10
        // result rows may need more than 10 source rows.
        if (!isComputed(computedBySource, i) && !keepsRows(steps[i]))
            return false;
    }
    return true;
}

bool resultIgnoresSourceOrder(const std::vector<CAnyTransform>& steps, const std::vector<size_t>& computedBySource)
{
    for (size_t i = 0; i < steps.size(); ++i) {
        if (isComputed(computedBySource, i))
            continue;
        switch (rowPassing(steps[i])) {
        case RowPassing::keepsEveryRow:
        case RowPassing::dropsRows:
            // A filter picks the same rows in whatever order they come, so the search for a
            // grouping step goes on.
            continue;
        case RowPassing::groupsRows: {
            const auto& grouping = static_cast<const CGroupByTransform&>(steps[i].record());
            // The first grouping step settles the answer, since later steps see its groups and not
            // the source rows. First and last value depend on row order by definition, and mode
            // can when two values are equally frequent.
            return std::none_of(grouping.aggregates().begin(), grouping.aggregates().end(),
                [](const CGroupByAggregate& aggregate) {
                    return aggregate.aggregateType == CAggregateType::FirstValue
                        || aggregate.aggregateType == CAggregateType::LastValue
                        || aggregate.aggregateType == CAggregateType::Mode;
                });
        }
        case RowPassing::keepsEveryRowWhenRowLocal: // rowPassing has decided it
        case RowPassing::reordersRows:
            return false;
        }
    }
    // No grouping step was reached, so the result still shows the source's order; a frame without
    // steps ends here too.
    return false;
}

} // namespace cvorn
