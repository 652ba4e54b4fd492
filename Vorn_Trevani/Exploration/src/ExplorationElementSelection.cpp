/*
 * Keeps one selected chart element in step across the page, the outline and the inspector. Events
 * from the page and the outline lead to selectElement or clearElementSelection, which update
 * m_current first and then tell the sinks. Since a highlight on the page can come back as a
 * selection event, m_pendingParent marks the echo to expect when a part is shown through its
 * parent. The live chart is looked up at each use, as it may be absent or replaced.
 */
#include "VornTrevani/Exploration/ExplorationElementSelection.h"

#include "VornTrevani/ChartInspector/AnnotationComponents.h"
#include "VornTrevani/ChartInspector/InspectorSectionBuilder.h"
#include "VornTrevani/Exploration/ChartElementIds.h"

#include <algorithm>

namespace vorn {

using namespace chart;

namespace {
// Lives as long as the program, so the conditional expressions below can bind a reference to it
// instead of copying the live chart.
const std::optional<Chart> noChart;
} // namespace

ExplorationElementSelection::ExplorationElementSelection(std::function<const std::optional<Chart>&()> liveChart,
    Sinks sinks)
    : m_liveChart(std::move(liveChart))
    , m_sinks(std::move(sinks))
{
}

void ExplorationElementSelection::selectElement(const std::string& id, const std::string& type)
{
    // Set before any sink runs, so a sink that reads the selection sees the new element.
    m_current = ElementSelectionValue {id, type};
    if (m_sinks.setSelectedItemId)
        m_sinks.setSelectedItemId(id);
    call(m_sinks.showSelectionChrome);
    refreshInspector(id, type);
    if (m_sinks.selectInOutline)
        m_sinks.selectInOutline(id);
}

void ExplorationElementSelection::clearElementSelection()
{
    m_current.reset();
    if (m_sinks.setSelectedItemId)
        m_sinks.setSelectedItemId(std::nullopt);
    call(m_sinks.showSelectionChrome);
    call(m_sinks.clearInspector);
    if (m_sinks.selectInOutline)
        m_sinks.selectInOutline(std::nullopt);
}

// Unlike clearElementSelection, also tells the page to deselect. State is cleared first, so a
// pageDidClear sent in reply finds nothing selected and stops.
void ExplorationElementSelection::endSelection()
{
    clearElementSelection();
    call(m_sinks.deselectPage);
}

void ExplorationElementSelection::refreshInspector()
{
    if (m_current)
        refreshInspector(m_current->id, m_current->type);
}

// Tries the panels from specific to general: the chart item, the axis title for a "label" part of
// an axis, then the panel by type and id. A sink that returns true has shown its panel; if none
// does, the inspector is cleared.
void ExplorationElementSelection::refreshInspector(const std::string& id, const std::string& type)
{
    const auto& live = m_liveChart ? m_liveChart() : noChart;
    const ChartItem* item = live ? findItem(*live, id) : nullptr;
    if (item && m_sinks.showItemPanel && m_sinks.showItemPanel(*item))
        return;
    if (const auto split = splitElementPart(id); split && split->second == "label" && live) {
        const ChartItem* parent = findItem(*live, split->first);
        if (const auto* axis = parent ? parent->as<AxisItem>() : nullptr;
            axis && m_sinks.showAxisTitlePanel && m_sinks.showAxisTitlePanel(*axis))
            return;
    }
    if (m_sinks.showElementPanel && m_sinks.showElementPanel(type, id))
        return;
    call(m_sinks.clearInspector);
}

void ExplorationElementSelection::pageDidSelect(const std::string& itemId, const std::string& itemType)
{
    // Without this test the echo would replace the selected part with its parent. The mark is used
    // up at once, so a later click on the parent selects it normally.
    if (m_pendingParent && *m_pendingParent == itemId) {
        // The echo of a part's parent highlighted for the outline: the part
        // stays selected.
        m_pendingParent.reset();
        if (m_sinks.setSelectedItemId)
            m_sinks.setSelectedItemId(itemId);
        if (m_current && m_sinks.selectInOutline)
            m_sinks.selectInOutline(m_current->id);
        return;
    }
    // A repeated report of the selected element, such as the echo of a direct highlight, ends here
    // and doesn't refresh the panels again.
    if (m_current && m_current->id == itemId)
        return;
    selectElement(itemId, itemType);
}

// The page has cleared itself already, so it isn't asked to deselect.
void ExplorationElementSelection::pageDidClear()
{
    if (m_current)
        clearElementSelection();
}

// Tries the special kinds of id in turn and ends with a plain selection. Ids with an element on
// the page are highlighted themselves, the others through their parent.
void ExplorationElementSelection::outlineDidSelect(const std::optional<std::string>& id)
{
    // Drops an echo still expected from an earlier choice, which could otherwise swallow a real
    // click on that parent.
    m_pendingParent.reset();
    auto highlight = [this](const std::string& target) {
        if (m_sinks.highlightOnPage)
            m_sinks.highlightOnPage(target);
    };
    auto highlightParent = [this, &highlight](const std::string& parent) {
        // Must be set before the highlight, as the echo may arrive during that call.
        m_pendingParent = parent;
        highlight(parent);
    };
    if (!id) {
        endSelection();
        return;
    }
    const auto& live = m_liveChart ? m_liveChart() : noChart;
    if (const auto component = splitAnnotationComponent(*id)) {
        selectElement(*id, "annotationComponent");
        highlightParent(component->first);
        return;
    }
    if (const auto markId = markIdForLabelsElement(*id); markId && live) {
        const ChartItem* mark = findItem(*live, *markId);
        const auto* label = mark ? markLabel(*mark) : nullptr;
        // A mark without a label falls through to the general handling at the end.
        if (label && label->has_value()) {
            selectElement(*id, "mark-labels");
            highlight(*id);
            return;
        }
    }
    const auto split = splitElementPart(*id);
    if (split && isLegendPartName(split->second)) {
        selectElement(*id, "legend-part");
        highlightParent(split->first);
        return;
    }
    if (split && axisPartFromRawValue(split->second) && live) {
        const ChartItem* parent = findItem(*live, split->first);
        if (const auto* axis = parent ? parent->as<AxisItem>() : nullptr) {
            selectElement(*id, "axis-part");
            const AxisPart part = *axisPartFromRawValue(split->second);
            // A hidden part has nothing to highlight, so its axis stands in. Parts other than line
            // and ticks go by labelVisible.
            const bool shown = part == AxisPart::line ? axis->style.lineVisible
                : part == AxisPart::ticks             ? axis->style.ticksVisible
                                                      : axis->style.labelVisible;
            if (shown)
                highlight(*id);
            else
                highlightParent(split->first);
            return;
        }
    }
    if (const auto edge = gridEdge(*id); edge && live) {
        const auto found = std::find_if(live->items.begin(), live->items.end(), [edge](const ChartItem& item) {
            const auto* axis = item.as<AxisItem>();
            return axis && axis->axisEdge == *edge;
        });
        // Applies when the axis on that edge has no grid: the axis is highlighted instead. With a
        // grid the id falls through and is highlighted itself.
        if (found != live->items.end() && !found->as<AxisItem>()->grid) {
            selectElement(*id, "grid");
            highlightParent(found->id());
            return;
        }
    }
    selectElement(*id, InspectorSectionBuilder::elementKind(*id));
    highlight(*id);
}

// True for the annotation itself, for one of its components and for its label element, so a change
// to the annotation can be matched to a selection inside it.
bool ExplorationElementSelection::selectionConcernsAnnotation(std::string_view selectedId, std::string_view annotationId)
{
    if (selectedId == annotationId)
        return true;
    if (const auto component = splitAnnotationComponent(selectedId); component && component->first == annotationId)
        return true;
    const auto labelOf = annotationIdForLabelElement(selectedId);
    return labelOf && *labelOf == annotationId;
}

} // namespace vorn
