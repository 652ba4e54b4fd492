#pragma once
// A query-backed frame of a chart or a canvas connection, as the document
// stores and binds it. The dynamic frame itself (its query, grouping, filters,
// sorting and limit, and the frame it builds) belongs to the frame model; the
// document keeps its record as read, so that every member survives open and
// save unchanged, and wires it to its base frame and to a resolver over the
// document's frames.
//
// Reading checks the record's members: "id", "name", "baseFrameId" (UUID),
// "query" (string, absent or null), "groupingColumns" (array of strings),
// "groupingAggregates", "filterRules", "sortDescriptors" (arrays) and "limit"
// (a 32-bit integer); anything else fails the record.
//
// Main thread only. Owned by the document.

#include <VornCore/Foundation/JsonFwd.h>
#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Frame/FlowDataFrame.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorn {

class DynamicFrameRecord {
public:
    static constexpr int defaultLimit = 50000;

    using FrameResolver = std::function<FlowDataFramePtr(const Uuid& frameId)>;

    [[nodiscard]] const Uuid& id() const noexcept { return m_id; }
    [[nodiscard]] const Uuid& baseFrameId() const noexcept { return m_baseFrameId; }

    // The base frame once the document has bound it (none before).
    [[nodiscard]] FlowDataFramePtr baseFrame() const { return m_baseFrame.lock(); }
    void setBaseFrame(const FlowDataFramePtr& frame) { m_baseFrame = frame; }
    // Supplies the frames the query references besides the base frame.
    FrameResolver frameResolver;

    // A new dynamic frame over a base frame with the defaults: no query, no
    // grouping, filter rules or sorting, a limit of 50,000 rows.
    static std::shared_ptr<DynamicFrameRecord> make(const Uuid& id, const std::string& name, const Uuid& baseFrameId);
    // A copy of this record (same id and members) with that query; the
    // record itself is left as it is, so an undo can put it back.
    [[nodiscard]] std::shared_ptr<DynamicFrameRecord> withQuery(const std::string& query) const;
    [[nodiscard]] std::optional<std::string> query() const;

    [[nodiscard]] const Json& record() const noexcept { return *m_record; }
    [[nodiscard]] Json toJson() const;
    static std::shared_ptr<DynamicFrameRecord> fromJson(const Json& value);

private:
    Uuid m_id;
    Uuid m_baseFrameId;
    std::weak_ptr<FlowDataFrame> m_baseFrame;
    HeldJson m_record;
};

using DynamicFrameRecordPtr = std::shared_ptr<DynamicFrameRecord>;

} // namespace vorn
