#pragma once
// The one element selection an exploration's chart page, structure outline
// and inspector share. A selection starts on the page (the user clicks an
// element) or in the outline (the user picks a row); either way the other
// two follow. Outline rows also name parts the page cannot select by
// themselves (an axis's hidden ticks, a legend's title, one line of an
// annotation, a grid): the part is selected in the outline and the
// inspector while the page highlights the part's item, and the page's
// report of that item is taken as the echo of the highlight, not as a new
// selection.
//
// The views are reached through the sinks (any may be empty). Main thread
// only.

#include <ChartSpec/Chart/Chart.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

struct ElementSelectionValue {
    std::string id;
    std::string type; // the page's item type, or "axis-part", "grid", …
    friend bool operator==(const ElementSelectionValue&, const ElementSelectionValue&) = default;
};

class ExplorationElementSelection {
public:
    struct Sinks {
        // The content's selected item (the page's idea of it).
        std::function<void(const std::optional<std::string>&)> setSelectedItemId;
        std::function<void()> showSelectionChrome;
        // The page selects and highlights an element, or nothing.
        std::function<void(const std::string&)> highlightOnPage;
        std::function<void()> deselectPage;
        // The outline selects a row without reporting it back (none: no row).
        std::function<void(const std::optional<std::string>&)> selectInOutline;
        // The inspector shows a panel for an item, for an axis's title, or
        // for a part or background selection type; each answers whether it
        // has one. clearInspector leaves it empty.
        std::function<bool(const chart::ChartItem&)> showItemPanel;
        std::function<bool(const chart::AxisItem&)> showAxisTitlePanel;
        std::function<bool(const std::string& type, const std::string& id)> showElementPanel;
        std::function<void()> clearInspector;
    };

    ExplorationElementSelection(std::function<const std::optional<chart::Chart>&()> liveChart, Sinks sinks);

    [[nodiscard]] const std::optional<ElementSelectionValue>& current() const noexcept { return m_current; }
    [[nodiscard]] const std::optional<std::string>& pendingParentHighlight() const noexcept { return m_pendingParent; }

    void selectElement(const std::string& id, const std::string& type);
    void clearElementSelection();
    // Nothing selected, on the page too (Escape, an outline without a row).
    void endSelection();
    // The inspector shows the element again (after a change, an undo).
    void refreshInspector(const std::string& id, const std::string& type);
    void refreshInspector();

    // The page selected an item, or cleared its selection.
    void pageDidSelect(const std::string& itemId, const std::string& itemType);
    void pageDidClear();
    // The user picked a row in the outline (none: no row).
    void outlineDidSelect(const std::optional<std::string>& id);

    // The selection is the annotation, its label or one of its lines.
    [[nodiscard]] static bool selectionConcernsAnnotation(std::string_view selectedId, std::string_view annotationId);

private:
    void call(const std::function<void()>& sink) const
    {
        if (sink)
            sink();
    }

    std::function<const std::optional<chart::Chart>&()> m_liveChart;
    Sinks m_sinks;
    std::optional<ElementSelectionValue> m_current;
    std::optional<std::string> m_pendingParent;
};

} // namespace vorn
