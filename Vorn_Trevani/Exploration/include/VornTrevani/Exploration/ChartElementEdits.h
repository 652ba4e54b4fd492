#pragma once
// The edits the structure outline, the item context menu and the item keys
// make to an exploration's chart, as values: each answers the new chart
// (its animation cleared) with the undo action name it is committed under,
// or none when the id names nothing it acts on (no undo step then). The
// caller commits the answer as one undo step; the page keeps the rows it
// has, since none of these changes what the chart reads.
//
// Element ids: see ChartElementIds.h.
//
// Pure; action names are translated on the calling thread.

#include <ChartSpec/Chart/Chart.h>
#include <ChartSpec/Themes/ChartTheme.h>

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

struct ChartElementEdit {
    chart::Chart chart;
    QString actionName;
    // The page's selection is cleared before the commit (a deleted item).
    bool clearsPageSelection = false;
    // Selected on the page after the commit (a new copy).
    std::optional<std::string> selectsOnPage;
};

// Shows or hides an item or a part: "grid-<edge>" adds the theme's grid to
// the first axis at that edge or removes it ("Toggle Grid"); an axis's line,
// ticks or label, an annotation's label (which gets the text "Annotation"
// when shown without one), one line of an annotation, or a whole item
// ("Toggle Visibility").
[[nodiscard]] std::optional<ChartElementEdit> settingElementVisible(const chart::Chart& chart, std::string_view id,
    bool visible, const chart::ChartTheme& theme);

// Stacking values from the back for the ids, front first: n − 1 … 0, the
// later occurrence of a repeated id deciding; other items keep theirs. Always
// an edit, also when nothing changes.
[[nodiscard]] ChartElementEdit reorderingItems(const chart::Chart& chart, const std::vector<std::string>& frontFirst,
    const QString& actionName);
// The element swapped with its neighbour in stacking order (step −1 towards
// the front, +1 towards the back), every item renumbered; none at the end.
[[nodiscard]] std::optional<ChartElementEdit> movingElementInStack(const chart::Chart& chart, std::string_view id,
    int step, const QString& actionName);

[[nodiscard]] bool canRenameElement(const chart::Chart& chart, std::string_view id);
// Guards Duplicate and Copy: the id names a text, rectangle, image or
// annotation item.
[[nodiscard]] bool canDuplicateElement(const chart::Chart& chart, std::string_view id);
[[nodiscard]] bool canNudgeElement(const chart::Chart& chart, std::string_view id);
// An annotation's label or line, a labelled mark's data labels, or a user
// element.
[[nodiscard]] bool canDeleteElement(const chart::Chart& chart, std::string_view id);

// An annotation's label cleared ("Delete Annotation Label"), an annotation's
// line hidden ("Toggle Visibility"), a mark's data labels removed ("Remove
// Data Labels"), or every item with the id removed ("Delete Element").
[[nodiscard]] std::optional<ChartElementEdit> deletingElement(const chart::Chart& chart, std::string_view id);

// A new id for a copy: "text-", "image-" or "item-" and 8 upper-case
// hexadecimal digits of a new UUID.
[[nodiscard]] std::string copiedItemId(const chart::ChartItem& item);
// The item read back from its JSON with "id" replaced; none when that fails.
[[nodiscard]] std::optional<chart::ChartItem> itemWithNewId(const chart::ChartItem& item, const std::string& id);
// 14 points right and down (a relative position's offsets, or x and y).
[[nodiscard]] chart::ChartItem offsetForCopy(chart::ChartItem item);
// The item appended after the last one under the action name, selected on
// the page afterwards.
[[nodiscard]] ChartElementEdit appendingItem(const chart::Chart& chart, chart::ChartItem item, const QString& actionName);
// A user element's copy with a new id, offset and appended ("Duplicate").
[[nodiscard]] std::optional<ChartElementEdit> duplicatingElement(const chart::Chart& chart, std::string_view id,
    const std::function<std::string(const chart::ChartItem&)>& newId = copiedItemId);

// A text item moved by the deltas ("Move Element").
[[nodiscard]] std::optional<ChartElementEdit> nudgingElement(const chart::Chart& chart, std::string_view id, double dx,
    double dy);

// The text of a text item as typed ("Edit Text"); an axis's label or a
// legend's title trimmed, cleared when empty ("Change Axis Label", "Change
// Legend Title").
[[nodiscard]] std::optional<ChartElementEdit> renamingElement(const chart::Chart& chart, std::string_view id,
    const QString& text);

} // namespace vorn
