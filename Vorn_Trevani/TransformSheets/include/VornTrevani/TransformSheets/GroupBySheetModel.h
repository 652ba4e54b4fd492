#pragma once
// The group-by sheet's state: the frame's columns (the list on the left),
// the "Group By" area (grouping keys) and the "Aggregations" area (each
// entry a column and its aggregation), and which list the drag in progress
// started from.
//
// Drops follow the areas' rules: "Group By" refuses a column it already
// holds; "Aggregations" gives a dropped column the first allowed aggregation
// it lacks there (Average, GeoAverage, Sum, … for numbers; Count,
// CountDistinct, … otherwise) and refuses it once it has them all. An entry
// dragged from one area to the other leaves the first. An area takes a drop
// only while a drag of this sheet from another list is in progress
// (acceptsDrop); every drag ends with endDrag, wherever it ended, so a later
// drag from outside finds no target. Dropped entries must name a column of
// the frame with its type; others are ignored.
//
// "Group" (canGroup: both areas hold an entry) appends one group-by step
// with undo and reports "Group By Columns".
//
// Main thread only.

#include "VornTrevani/Controls/FilterState.h"
#include "VornTrevani/TransformSheets/GroupByTransferableItem.h"

#include <VornCore/Transforms/GroupByTransform.h>

#include <set>
#include <span>

namespace vorn {

class Document;
struct GroupByItem;

enum class GroupByArea { groupBy, aggregations };

class GroupBySheetModel {
public:
    // `preselected`: names to start with; text columns start in "Group By",
    // numeric ones in "Aggregations" (with Average). Unknown names are
    // ignored, repeats select once.
    GroupBySheetModel(const Schema& schema, const std::vector<std::string>& preselected);

    [[nodiscard]] const std::vector<GroupByTransferableItem>& items() const noexcept { return m_items; }
    [[nodiscard]] const std::vector<GroupByTransferableItem>& selectedColumns() const noexcept { return m_columns; }
    [[nodiscard]] const std::vector<GroupByTransferableItem>& selectedAggregations() const noexcept
    {
        return m_aggregations;
    }

    // The aggregations an entry of this type may take, in picker order.
    [[nodiscard]] static std::span<const AggregationType> allowedAggregations(const CastableType& type);
    // How an aggregation picker names it: the identifier ("GeoAverage",
    // "StdDevPop"), not the step's display name ("Geometric Average").
    [[nodiscard]] static QString aggregationIdentifier(AggregationType aggregation);

    void beginDrag(GroupBySourceType source) { m_draggingSource = source; }
    void endDrag() { m_draggingSource.reset(); }
    [[nodiscard]] std::optional<GroupBySourceType> draggingSource() const noexcept { return m_draggingSource; }
    [[nodiscard]] bool acceptsDrop(GroupByArea area) const;

    // Both clear the dragging source. Answer whether anything changed.
    bool dropOnGroupBy(const std::vector<GroupByTransferableItem>& dropped);
    bool dropOnAggregations(const std::vector<GroupByTransferableItem>& dropped);

    void remove(GroupByArea area, const std::set<std::string>& ids);
    void move(GroupByArea area, size_t from, size_t to);
    // Only an aggregation the entry's type allows.
    void setAggregation(const std::string& id, AggregationType aggregation);

    // The column list's rows under a filter of the list's field.
    [[nodiscard]] std::vector<GroupByTransferableItem> filteredItems(const FilterState& filter) const;

    [[nodiscard]] bool canGroup() const noexcept { return !m_columns.empty() && !m_aggregations.empty(); }
    [[nodiscard]] GroupByTransform transform() const;

private:
    [[nodiscard]] bool namesFrameColumn(const GroupByTransferableItem& item) const;

    std::vector<GroupByTransferableItem> m_items;
    std::vector<GroupByTransferableItem> m_columns;
    std::vector<GroupByTransferableItem> m_aggregations;
    std::optional<GroupBySourceType> m_draggingSource;
};

// Whether one entry passes one filter token of the column list.
[[nodiscard]] bool groupByColumnMatches(const GroupByTransferableItem& item, const Filter& filter);

// None when the frame is gone or has no schema yet.
[[nodiscard]] std::optional<GroupBySheetModel> loadGroupBySheet(const Document& document, const GroupByItem& item);
// Appends the step when the frame is still there. Answers whether it was.
bool applyGroupBySheet(Document& document, const GroupByItem& item, const GroupBySheetModel& model);

} // namespace vorn
