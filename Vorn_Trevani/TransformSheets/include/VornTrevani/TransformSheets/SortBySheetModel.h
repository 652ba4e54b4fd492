#pragma once
// The sort-by sheet's state: the levels of a multi-level sort, each a column
// and an order, first level first. The sheet starts with one ascending level
// per requested column (repeats kept); asked with no column for a frame whose
// last step is a sort, with that sort's levels (Sort replaces that step, so
// the sheet shows what it will replace); "+" adds the frame's first column,
// ascending; "-" removes the selected levels; rows can be dragged to a new
// place. "Sort" hands the levels, in order, to addSort as one undoable step
// (a trailing sort step is rewritten).
//
// Main thread only.

#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Transforms/FrameSortDescriptor.h>

#include <QString>

#include <set>
#include <string>
#include <vector>

namespace vorn {

class Document;
struct SortByItem;

struct SortLevel {
    Uuid id = Uuid::random();
    std::string column;
    SortOrder order = SortOrder::forward;
};

class SortBySheetModel {
public:
    SortBySheetModel(std::vector<std::string> columns, const std::vector<std::string>& initialColumns);
    // Starting with these levels (a frame's present sort).
    [[nodiscard]] static SortBySheetModel withLevels(std::vector<std::string> columns, const std::vector<FrameSortDescriptor>& levels);

    [[nodiscard]] const std::vector<std::string>& columns() const noexcept { return m_columns; }
    [[nodiscard]] const std::vector<SortLevel>& levels() const noexcept { return m_levels; }
    // "Sort by" for the first level, "Then by" for the others.
    [[nodiscard]] static QString levelLabel(size_t index);

    // Nothing is added while the frame has no columns.
    void addLevel();
    void removeLevels(const std::set<Uuid>& ids);
    // The level at `from` is moved so that it ends at `to` (clamped).
    void moveLevel(size_t from, size_t to);
    void setColumn(size_t index, std::string column);
    void setOrder(size_t index, SortOrder order);

    [[nodiscard]] bool canSort() const noexcept { return !m_levels.empty(); }
    [[nodiscard]] std::vector<FrameSortDescriptor> descriptors() const;

private:
    std::vector<std::string> m_columns;
    std::vector<SortLevel> m_levels;
};

// The frame's model for this request; none when the frame is gone or not
// computed yet.
[[nodiscard]] std::optional<SortBySheetModel> loadSortBySheet(const Document& document, const SortByItem& item);
// Sorts the frame, when it is still there, with the document's undo manager.
// Answers whether a frame was found.
bool applySortBySheet(Document& document, const SortByItem& item, const SortBySheetModel& model);

} // namespace vorn
