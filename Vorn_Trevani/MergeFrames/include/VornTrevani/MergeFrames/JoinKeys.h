#pragma once
// What the join and insert-columns sheets share about a join's keys and
// kind: the comparator texts, the join kinds in the picker's order, the rule
// that suggests the next key, the cells' menu entries and the two-circle
// diagram's regions with what a click on one does.
//
// Plain functions over values; any thread.

#include "VornTrevani/ColumnOps/TransformSheetRequests.h"

#include <VornCore/Sources/FrameJoinComparison.h>
#include <VornCore/Sources/FrameJoinType.h>
#include <VornCore/Sources/JoinComparator.h>

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace vorn::joinKeys {

// "=", "<>", "<", "<=", ">", ">=": the key table's cell.
[[nodiscard]] QString comparatorSymbol(JoinComparator comparator);
// "= Equal", "<> Not Equal", …: the comparator menu's entry.
[[nodiscard]] QString comparatorTitle(JoinComparator comparator);
// "Inner Join", "Left Join", …
[[nodiscard]] QString joinTypeTitle(FrameJoinType type);
// The picker's rows: inner, left, right, leftAnti, rightAnti, outer, outerExclusive.
inline constexpr std::array<FrameJoinType, 7> pickerOrder = {FrameJoinType::inner, FrameJoinType::left,
    FrameJoinType::right, FrameJoinType::leftAnti, FrameJoinType::rightAnti, FrameJoinType::outer,
    FrameJoinType::outerExclusive};

// A menu entry: the check mark and a space for the current choice, four
// spaces otherwise, then one space and the text.
[[nodiscard]] QString markedEntry(const QString& text, bool isCurrent);

// The next key for the table: the first column of side 1 not yet in a key
// whose name a free column of side 2 has (that name twice); else the first
// free column of each side; else the first column of each side (a pair may
// repeat); none when a side has no columns. Names compare exactly.
[[nodiscard]] std::optional<FrameJoinComparison> suggestedKey(const std::vector<FrameJoinComparison>& keys,
    const std::vector<MergeFramesColumn>& columns1, const std::vector<MergeFramesColumn>& columns2);

// The diagram's regions: rows only in frame 1, matched rows, rows only in frame 2.
enum class Region { left, both, right };
[[nodiscard]] bool contains(FrameJoinType type, Region region);
// The kind whose regions are the current ones with `region` added or taken
// away; unchanged when none would be left.
[[nodiscard]] FrameJoinType afterClick(FrameJoinType type, Region region);

} // namespace vorn::joinKeys
