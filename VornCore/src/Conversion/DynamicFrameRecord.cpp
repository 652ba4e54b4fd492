// A dynamic frame as the engine executes it: its dynamic-frame record and
// the frame record made from that.

#include "VornCore/Frame/DynamicFrame.h"

#include "CVornCore/Language/CDynamicFrame.h"
#include "Conversion/TransformConversion.h"

#include "Conversion/FlowDataFrameConversion.h"

#include <algorithm>
#include <memory>

namespace vorn {

cvorn::CFlowDataFrame DynamicFrame::toCFlowDataFrame() const
{
    const bool hasQuery = query() && !query()->empty();
    const std::vector<Uuid> referencedIds = hasQuery ? queryReferencedIds() : std::vector<Uuid>{};
    // The default query reads the base; a user's query may or may not.
    const bool readsBase = !hasQuery
        || std::find(referencedIds.begin(), referencedIds.end(), m_baseFrameId) != referencedIds.end();
    if (readsBase && !m_baseResolved)
        throwUnresolved(m_baseFrameId);

    // One builder for the base and every referenced frame: a frame read by
    // several of them is converted once and its record shared.
    detail::FrameRecordBuilder builder;
    cvorn::CDynamicFrame record(m_id.toString(), name(), builder.memberRecord(*m_baseFrame));

    if (hasQuery) {
        record.query = *query();
        // The base always comes from the stored base frame, never from the
        // resolver; every other frame the query names must resolve.
        for (const Uuid& id : referencedIds) {
            if (id == m_baseFrameId)
                continue;
            FlowDataFramePtr frame = m_frameResolver ? m_frameResolver(id) : nullptr;
            if (!frame)
                throwUnresolved(id);
            record.referencedFrames.push_back(builder.memberRecord(*frame));
        }
    }

    record.groupingColumns = groupingColumns();
    for (const auto& aggregate : groupingAggregates())
        record.aggregates.push_back(
            {aggregate.column, static_cast<cvorn::CAggregateType>(engineCode(aggregate.aggregation))});
    record.filterRules = toCFilterRules(filterRules());
    record.sortDescriptors = toCSortDescriptors(sortDescriptors());
    record.limit = limit();
    return record.toFlowDataFrame();
}

} // namespace vorn
