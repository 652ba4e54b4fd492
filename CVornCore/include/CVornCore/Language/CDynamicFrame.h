#pragma once
// The engine's record of a dynamic frame: a query over frames of the
// document (by default all of one base frame's rows) shaped by a group-by,
// a filter and a sort. toFlowDataFrame() turns it into the ordinary frame
// record that the engine executes.
//
// A plain value made on the caller's thread right before an engine call and
// discarded after it. The frame records it points to are immutable and
// shared; they travel on into the frame record that toFlowDataFrame() makes.

#include "CVornCore/Records/CFilterRule.h"
#include "CVornCore/Records/CFlowDataFrame.h"
#include "CVornCore/Records/CGroupByTransform.h"
#include "CVornCore/Records/CSortTransform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cvorn {

struct CDynamicFrame {
    // Everything else starts empty, with the default limit. `base` must not
    // be null (std::invalid_argument).
    CDynamicFrame(std::string id, std::string name, CFlowDataFramePtr base);

    static constexpr int32_t defaultLimit = 50000;

    // The dynamic frame's identifier text (canonical upper-case UUID).
    std::string id;
    std::string name;
    CFlowDataFramePtr base;
    // The user's query; empty means every row of the base frame.
    std::string query;
    // The frames the query reads besides the base.
    std::vector<CFlowDataFramePtr> referencedFrames;
    std::vector<std::string> groupingColumns;
    std::vector<CGroupByAggregate> aggregates;
    std::vector<CFilterRule> filterRules;
    std::vector<CSortDescriptor> sortDescriptors;
    // Rows a preview asks for; toFlowDataFrame() does not read it (the
    // caller passes it to the preview call).
    int32_t limit = defaultLimit;

    // The query of a dynamic frame whose user gave none: every row of the
    // frame `baseFrameId`, "SELECT * FROM frame_reference('<base id>')".
    [[nodiscard]] static std::string defaultQuery(const std::string& baseFrameId);
    // The query text the record stands for: `query`, or when it is empty
    // defaultQuery(base->id()).
    [[nodiscard]] std::string effectiveQuery() const;

    // A frame record with this record's id and name over a user-query source
    // (same id) that runs effectiveQuery(). Each frame reference of the text
    // is matched against the frame records by exact id text, the base first,
    // then referencedFrames in order; the source carries each matched record
    // once and the location of every matched reference. A reference that
    // matches no record is left out of both (the compiler then reports it as
    // unknown). Steps, in this order: a group-by (grouping columns and
    // aggregates, no date granularities) when either list is not empty; a
    // filter when there are rules; a sort when there are sort keys.
    [[nodiscard]] CFlowDataFrame toFlowDataFrame() const;
};

} // namespace cvorn
