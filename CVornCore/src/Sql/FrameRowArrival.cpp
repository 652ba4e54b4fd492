/*
 * Works out how a frame's rows arrive from its description alone, without compiling or running it.
 * The source gives a starting value, and the frame's transforms then adjust it one after another.
 * A union asks the same question of both its frames, one level deeper each time.
 */
#include "CVornCore/Sql/FrameRowArrival.h"

#include "CVornCore/Records/CDropDuplicatesTransform.h"
#include "CVornCore/Records/CFilterTransform.h"
#include "CVornCore/Records/CGroupByTransform.h"
#include "CVornCore/Records/CJoinedFrameFlowSource.h"
#include "CVornCore/Records/CLocalFlowSource.h"
#include "CVornCore/Records/CSortTransform.h"
#include "CVornCore/Records/CUnionedFrameFlowSource.h"
#include "CVornCore/Sql/FrameQueryCompiler.h"

namespace cvorn {

namespace {

RowArrival arrival(const CFlowDataFrame& frame, int depth)
{
    // Deeper than the compiler goes, nothing is known (and it fails anyway).
    if (depth > FrameQueryCompiler::maximumFrameDepth)
        return RowArrival::late;
    const CAnyFlowSource& source = frame.source();
    // A source kind not matched below keeps this value until a transform changes it.
    RowArrival rows = RowArrival::late;
    if (source.as<CLocalFlowSource>() || !source.InternalTableName().empty()) {
        rows = RowArrival::early;
    } else if (source.as<CJoinedFrameFlowSource>()) {
        rows = RowArrival::sorted; // the join orders its rows by both sides' row numbers
    } else if (const auto* unioned = source.as<CUnionedFrameFlowSource>()) {
        // The first frame's rows, then the second's: as late as the later.
        const RowArrival first = arrival(*unioned->frame1(), depth + 1);
        const RowArrival second = arrival(*unioned->frame2(), depth + 1);
        if (first == RowArrival::late || second == RowArrival::late)
            rows = RowArrival::late;
        else if (first == RowArrival::filteredInOrder || second == RowArrival::filteredInOrder)
            rows = RowArrival::filteredInOrder;
        else
            rows = RowArrival::early;
    }
    // Order counts here: a local file that is sorted and then filtered goes early, sorted, late,
    // while one filtered and then sorted goes early, filteredInOrder, sorted. Kinds of step not
    // tested here leave the value alone.
    for (const CAnyTransform& step : frame.transforms()) {
        if (const auto* sort = step.as<CSortTransform>()) {
            // A sort with no descriptors orders nothing, so the earlier value stands.
            if (!sort->descriptors().empty())
                rows = RowArrival::sorted;
        } else if (step.as<CGroupByTransform>() || step.as<CDropDuplicatesTransform>()) {
            // Replaces whatever the source and earlier steps gave, even late.
            rows = RowArrival::sorted;
        } else if (const auto* filter = step.as<CFilterTransform>()) {
            if (!filter->rules().empty())
                rows = rows == RowArrival::early || rows == RowArrival::filteredInOrder ? RowArrival::filteredInOrder
                                                                                       : RowArrival::late;
        }
    }
    return rows;
}

} // namespace

RowArrival frameRowArrival(const CFlowDataFrame& frame) { return arrival(frame, 0); }

} // namespace cvorn
