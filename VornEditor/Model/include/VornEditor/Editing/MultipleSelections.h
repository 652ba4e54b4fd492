#pragma once
// Several selections at once: adding the next occurrence of the selected
// text, adding a caret, collapsing all selections to their starts or ends.
// Pure decisions over the text and the list of selected ranges; the text view
// sets the list they return in one step. A list a range is added to comes
// back sorted by location (stable); collapsing keeps the order.
//
// Identifiers here are runs of ASCII letters, digits and underscores.

#include "VornEditor/TextRange.h"

#include <QString>

#include <optional>
#include <vector>

namespace vorn::editor {

using SelectedRanges = std::vector<TextRange>;

class MultipleSelections {
public:
    MultipleSelections() = delete;

    // The identifier at `position` (the character there, else the one
    // before it), or none.
    [[nodiscard]] static std::optional<TextRange> identifierRange(qsizetype position, const QString& text);

    // The list after adding the next occurrence of the last selection's text
    // (searched literally, case-sensitively, after it and then from the start),
    // or none when nothing changes. A single caret selects its identifier.
    [[nodiscard]] static std::optional<SelectedRanges> selectingNextOccurrence(
        const SelectedRanges& ranges, const QString& text);

    // The list with a caret at `position` added, or none when that caret is
    // already there.
    [[nodiscard]] static std::optional<SelectedRanges> addingInsertionPoint(
        const SelectedRanges& ranges, qsizetype position);

    // Every range collapsed to its start (`toStart`) or end; none when fewer
    // than two ranges are selected or all of them are carets (the arrows
    // then move each caret).
    [[nodiscard]] static std::optional<SelectedRanges> collapsing(const SelectedRanges& ranges, bool toStart);

    [[nodiscard]] static SelectedRanges sorted(SelectedRanges ranges);
};

} // namespace vorn::editor
