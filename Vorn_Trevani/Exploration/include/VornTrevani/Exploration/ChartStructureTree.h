#pragma once
// The chart as the Structure pane lists it: a "Plot Area" root, one row per
// chart item (front-most first) and under some items a row per part (an
// axis's line, ticks, grid lines and title; an annotation's lines and
// label; a legend's title, symbols or colour scale and labels; a mark's
// data labels). Each row has the element id the exploration addresses it
// by, its title and symbol, whether it is drawn, and the edits it allows.
// The tree is pure data, built anew from the chart's items every time.
//
// Row ids: "__background__" (the root); an item's id; axis id + "::line",
// "::ticks", "::label"; "grid-" + the axis's edge; annotation id +
// "::comp::" + a component key, + "::label"; legend id + "::title",
// "::symbols", "::gradient", "::labels"; mark id + "::labels".
//
// Pure; titles are translated on the calling thread.

#include <ChartSpec/Chart/ChartItem.h>

#include <QString>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct StructureNode {
    std::string id;
    QString name;
    std::string symbol; // the symbol name of the row's icon
    bool visible = true;
    bool isReorderable = false; // item rows only
    bool canToggleVisibility = false;
    bool isRenamable = false;
    bool isDeletable = false;
    bool isDuplicable = false; // Duplicate and Copy
    bool collapsesByDefault = false;
    std::vector<StructureNode> children;

    friend bool operator==(const StructureNode&, const StructureNode&) = default;
};

// The item rows with their children, in stacking order (highest zIndex
// first; equal ones in chart order).
[[nodiscard]] std::vector<StructureNode> makeStructureItemNodes(const std::vector<chart::ChartItem>& items);
// The root "Plot Area" over the item rows.
[[nodiscard]] StructureNode makePlotAreaNode(std::vector<StructureNode> itemNodes);
[[nodiscard]] QString structureItemName(const chart::ChartItem& item);
[[nodiscard]] std::string structureItemSymbol(const chart::ChartItem& item);

// Indices of `items` front-most first: zIndex descending, a stable sort.
[[nodiscard]] std::vector<size_t> stackingOrder(const std::vector<chart::ChartItem>& items);

// One validation warning the chart page reported for a draw.
struct StructureWarning {
    std::optional<std::string> itemId;
    std::string message;
};
// The messages by item id, in list order; warnings without an item go.
[[nodiscard]] std::map<std::string, std::vector<std::string>> groupWarningsByItemId(
    const std::vector<StructureWarning>& warnings);

// What a row of the outline shows beyond its title: the state every new
// row starts with (the eye not offered, the item drawn, the pointer away,
// no rename running) and the rule of the eye button.
struct StructureCellState {
    bool isRenaming = false;
    bool showsVisibilityToggle = false;
    bool itemVisible = true;
    bool isHovered = false;

    void configure(bool visible, bool canToggleVisibility, bool hovered)
    {
        itemVisible = visible;
        showsVisibilityToggle = canToggleVisibility;
        isHovered = hovered;
    }
    // Never without the toggle; otherwise under the pointer, and always
    // while the item is hidden (the crossed eye stays in view).
    [[nodiscard]] bool showsEyeButton() const { return showsVisibilityToggle && (isHovered || !itemVisible); }
    // "eye" for a drawn item, "eye.slash" for a hidden one.
    [[nodiscard]] const char* eyeSymbol() const { return itemVisible ? "eye" : "eye.slash"; }
};

} // namespace vorn
