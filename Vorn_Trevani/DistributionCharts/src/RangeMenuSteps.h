#pragma once
// The steps a chart menu makes of a range of values of one column, shared
// by the histogram and time histogram menus: keep only or exclude it as one
// filter step, convert it to NULL, or ask for the Merge Values sheet; and,
// for every chart's null bar, the Impute Null Values sheet. Each answers
// false when it cannot run (the menu beeps).

#include <VornTrevani/ColumnOps/ColumnOperations.h>
#include <VornTrevani/ColumnOps/TransformSheetRequests.h>
#include <VornTrevani/Document/DataFrame.h>
#include <VornTrevani/Document/Document.h>
#include <VornTrevani/Document/DocumentSheetsManager.h>

#include <VornTrevani/DistributionCharts/DistributionChartMenuEntry.h>

#include <QCoreApplication>

#include <optional>
#include <typeindex>

namespace vorn::rangemenusteps {

// The frame's document's undo manager; none when the document is gone.
inline UndoManager* undoManagerOf(const DataFrame& frame)
{
    Document* document = frame.document();
    return document ? &document->undoManager() : nullptr;
}

inline bool canMerge(const DataFrame* frame)
{
    Document* document = frame ? frame->document() : nullptr;
    return document && document->sheetsManager()
        && document->sheetsManager()->canPresent(std::type_index(typeid(MergeValuesItem)));
}

inline void filter(DataFrame& frame, const std::string& column, ComparisonOperator comparison, const ValueRange& range)
{
    FilterRule rule;
    rule.column = column;
    rule.comparisonOperator = comparison;
    rule.values = {range.start, range.end};
    applyFilterRules(frame, {rule}, undoManagerOf(frame));
}

inline void convertToNull(DataFrame& frame, const std::string& column, const ValueRange& range)
{
    nullifyRange(frame, column, range, undoManagerOf(frame));
}

inline bool requestMerge(DataFrame& frame, const std::string& column, const CastableType& type, const ValueRange& range)
{
    Document* document = frame.document();
    if (!document || !document->sheetsManager())
        return false;
    MergeValuesItem item;
    item.frameId = frame.id();
    item.columnName = column;
    item.columnType = type;
    item.valueRange = range;
    document->sheetsManager()->request(std::move(item));
    return true;
}

// The null bar's "Impute Null Values...": offered where the window shows
// the sheet and the column has nulls.
inline std::optional<DistributionChartMenuAction> imputeAction(const DataFrame* frame, bool hasNulls)
{
    Document* document = frame ? frame->document() : nullptr;
    const bool canPresent = document && document->sheetsManager()
        && document->sheetsManager()->canPresent(std::type_index(typeid(ImputeNullValuesItem)));
    return canPresent && hasNulls ? std::optional(DistributionChartMenuAction::imputeNulls) : std::nullopt;
}

inline DistributionChartMenuEntry imputeEntry(const DataFrame* frame, bool hasNulls)
{
    return DistributionChartMenuEntry::item(
        QCoreApplication::translate("vorn::DistributionChartMenu", "Impute Null Values..."), imputeAction(frame, hasNulls));
}

inline bool requestImpute(DataFrame& frame, const std::string& column, const CastableType& type)
{
    Document* document = frame.document();
    if (!document || !document->sheetsManager())
        return false;
    ImputeNullValuesItem item;
    item.dataFrameId = frame.id();
    item.columnName = column;
    item.columnType = type;
    document->sheetsManager()->request(std::move(item));
    return true;
}

} // namespace vorn::rangemenusteps
