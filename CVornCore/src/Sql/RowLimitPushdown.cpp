#include "CVornCore/Sql/RowLimitPushdown.h"

#include "CVornCore/Records/CCapitalizeTransform.h"
#include "CVornCore/Records/CColumnCastTransform.h"
#include "CVornCore/Records/CColumnOrderTransform.h"
#include "CVornCore/Records/CCustomColumnTransform.h"
#include "CVornCore/Records/CDeleteColumnsTransform.h"
#include "CVornCore/Records/CFilterTransform.h"
#include "CVornCore/Records/CFlowDataFrame.h"
#include "CVornCore/Records/CGroupByTransform.h"
#include "CVornCore/Records/CJoinedFrameFlowSource.h"
#include "CVornCore/Records/CKeepColumnsTransform.h"
#include "CVornCore/Records/CLowercaseTransform.h"
#include "CVornCore/Records/CMergeValuesTransform.h"
#include "CVornCore/Records/CNullifyValuesTransform.h"
#include "CVornCore/Records/CRenameColumnTransform.h"
#include "CVornCore/Records/CReorderColumnsTransform.h"
#include "CVornCore/Records/CReplaceValuesTransform.h"
#include "CVornCore/Records/CTrimTransform.h"
#include "CVornCore/Records/CUnionedFrameFlowSource.h"
#include "CVornCore/Records/CUppercaseTransform.h"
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
        for (const SqlToken& token : tokens) {
            if (token.kind != SqlTokenKind::word)
                continue;
            const std::string_view word = token.text(expression);
            if (sqlWordIs(word, "over") || sqlWordIs(word, "select") || sqlWordIs(word, "window"))
                return false;
        }
        return aggregateCalls(tokens, expression).empty();
    } catch (const EngineFailure&) {
        // The compiler refuses it anyway.
        return false;
    }
}

bool keepsRows(const CAnyTransform& step)
{
    switch (step.kindCode()) {
    case CColumnCastTransform::code:
    case CTrimTransform::code:
    case CUppercaseTransform::code:
    case CLowercaseTransform::code:
    case CCapitalizeTransform::code:
    case CMergeValuesTransform::code:
    case CReplaceValuesTransform::code:
    case CNullifyValuesTransform::code:
    case CKeepColumnsTransform::code:
    case CColumnOrderTransform::code:
    case CDeleteColumnsTransform::code:
    case CReorderColumnsTransform::code:
    case CRenameColumnTransform::code:
        return true;
    case CCustomColumnTransform::code: {
        const auto* custom = step.as<CCustomColumnTransform>();
        return custom && readsOnlyItsRow(*custom);
    }
    default:
        return false;
    }
}

bool isComputed(const std::vector<size_t>& computedBySource, size_t step)
{
    return std::find(computedBySource.begin(), computedBySource.end(), step) != computedBySource.end();
}

} // namespace

bool firstRowsComeFromFirstSourceRows(const CFlowDataFrame& frame, const std::vector<size_t>& computedBySource)
{
    const CAnyFlowSource& source = frame.source();
    if (source.as<CUnionedFrameFlowSource>() || source.as<CJoinedFrameFlowSource>()
        || source.as<CUserProvidedQuerySource>())
        return false;
    const auto& steps = frame.transforms();
    for (size_t i = 0; i < steps.size(); ++i) {
        if (!isComputed(computedBySource, i) && !keepsRows(steps[i]))
            return false;
    }
    return true;
}

bool resultIgnoresSourceOrder(const std::vector<CAnyTransform>& steps, const std::vector<size_t>& computedBySource)
{
    for (size_t i = 0; i < steps.size(); ++i) {
        if (isComputed(computedBySource, i) || keepsRows(steps[i]) || steps[i].as<CFilterTransform>())
            continue;
        const auto* grouping = steps[i].as<CGroupByTransform>();
        return grouping && std::none_of(grouping->aggregates().begin(), grouping->aggregates().end(),
            [](const CGroupByAggregate& aggregate) {
                return aggregate.aggregateType == CAggregateType::FirstValue
                    || aggregate.aggregateType == CAggregateType::LastValue
                    || aggregate.aggregateType == CAggregateType::Mode;
            });
    }
    return false;
}

} // namespace cvorn
