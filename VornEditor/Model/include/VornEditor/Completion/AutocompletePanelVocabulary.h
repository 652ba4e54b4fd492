#pragma once
// What the completion panel, its list and its detail view share: on which
// side of the caret the panel opens, on which side of the list the detail of
// the selected entry sits, the colours of the two panel themes, how a row's
// title marks what matched, and the panel's sizes and placement.
//
// Geometry is in points with y growing downwards (screen coordinates as Qt
// gives them).

#include "VornEditor/Completion/FuzzySearch.h"
#include "VornEditor/TextRange.h"
#include "VornEditor/Theme/EditorColor.h"
#include "VornEditor/Theme/VornEditorTheme.h"

#include <QString>

#include <optional>
#include <vector>

namespace vorn::editor {

// Where the completion panel opens next to the caret; an editor without a
// preferred position chooses by the room below the caret.
enum class PanelPosition {
    above,
    below,
};

// The detail view above (`top`) or below (`bottom`) the list: a panel opening
// above the caret puts it on top, so the list is always nearest the caret.
enum class DetailPosition {
    top,
    bottom,
};

[[nodiscard]] constexpr DetailPosition detailPosition(bool opensAbove) noexcept
{
    return opensAbove ? DetailPosition::top : DetailPosition::bottom;
}

// The colours every completion view draws with, by panel theme.
struct AutocompletePanelPalette {
    EditorColor background;        // list, table and detail view
    EditorColor border;            // 0.5 points around the list
    bool darkScroller = false;     // the scroller's look
    EditorColor rowTitle;
    EditorColor matched;           // the part of a title the query matched
    EditorColor fuzzyMatched;      // characters a fuzzy match hit
    EditorColor selectedRowFill;
    EditorColor selectedRowShadow; // blur 10, offset (0, 1)

    [[nodiscard]] static AutocompletePanelPalette of(AutocompletePanelTheme theme);
};

// One marked stretch of a row title, in UTF-16 units of the title.
struct RowTitleMark {
    enum class Kind {
        matchedPrefix, // bold, matched colour
        matched,       // matched colour
        fuzzy,         // fuzzy-matched colour
    };
    TextRange range;
    Kind kind = Kind::matched;

    friend bool operator==(const RowTitleMark&, const RowTitleMark&) = default;
};

// How a row's title (the entry's search text) marks the query: a prefix
// (letter case ignored) in bold, else the first occurrence, else each run of
// characters a fuzzy match hit. `matchedParts` count the fuzzy matcher's
// characters (grapheme clusters, separator runs folded); they are turned into
// UTF-16 ranges of the title and clamped to it. Nothing for an empty query.
[[nodiscard]] std::vector<RowTitleMark> rowTitleMarks(const QString& title, const QString& query,
    const std::vector<TextRange>& matchedParts);

struct AutocompletePanelMetrics {
    static constexpr double width = 300;
    static constexpr double rowHeight = 25;
    static constexpr double titleTop = 5; // a row title's top inside its row
    static constexpr double tableInsets = 10; // 5 above and below the rows
    static constexpr double maximumTableHeight = 250;
    // The panel's top edge hangs this far below an anchor it opens under.
    static constexpr double belowOffset = 25;
    static constexpr int maximumPrefixRows = 200;

    // min(25 × rows + 10, 250).
    [[nodiscard]] static double tableHeight(qsizetype rows);
    // Ten rows or more.
    [[nodiscard]] static bool showsScroller(qsizetype rows);
};

// The panel's top-left corner for an anchor (the caret's corner moved by the
// editor) and the panel's height: opening above, the panel's bottom edge is
// at the anchor; below, its top edge 25 points under it.
[[nodiscard]] double panelTop(double anchorY, double panelHeight, DetailPosition position);

} // namespace vorn::editor
