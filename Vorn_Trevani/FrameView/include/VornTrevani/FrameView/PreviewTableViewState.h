#pragma once
// Carries a preview table's column widths and selected columns across a
// change of its frame's step list, so the table looks the same after a
// recomputation: new steps move, drop and insert widths and selection the
// way they move, drop and insert columns; removing steps (undo) brings back
// exactly what the table showed at that length of the list.
//
// Main thread only (the owner's cache is plain data).

#include "VornTrevani/FrameView/PreviewTableState.h"

#include <VornCore/Transforms/AnyTransform.h>

#include <map>
#include <string>
#include <vector>

namespace vorn {

class PreviewTableViewState {
public:
    static constexpr double defaultColumnWidth = 100;

    // The state shown now: the widths the table reads and writes; the
    // selection as the grid held it at the last change of steps (the grid
    // keeps the live selection and gets this one back after a carry).
    PreviewTableState current {{}, IndexSet {0}, {}};
    double columnWidth = defaultColumnWidth;

    // From a list of `oldCount` steps over columns `oldNames` to `newSteps`.
    void carry(size_t oldCount, const std::vector<std::string>& oldNames, const std::vector<AnyTransform>& newSteps);
    // A table of another frame: first column, no rows, default widths.
    void reset();

    [[nodiscard]] const std::map<size_t, PreviewTableState>& cache() const noexcept { return m_cache; }

private:
    struct Working {
        std::vector<std::string> names;
        std::vector<double> widths;
        IndexSet selection;
    };
    void apply(const AnyTransform& step, Working& working) const;
    static void remove(Working& working, const std::vector<bool>& removed);
    static void reorder(Working& working, const std::vector<std::string>& names, double defaultWidth);

    std::map<size_t, PreviewTableState> m_cache;
};

} // namespace vorn
