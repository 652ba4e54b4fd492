/*
 * Takes apart the string ids that name chart elements and finds the items behind them. Plain
 * "owner::part" ids are cut here, while annotation lines, data labels and grids go through
 * inspector::parseElementId(). The id readers judge the form alone, so a caller still has to look
 * the owner up with findItem().
 */
#include "VornTrevani/Exploration/ChartElementIds.h"

#include "VornTrevani/Exploration/ExplorationMark.h"

#include "VornTrevani/ChartInspector/ElementId.h"

#include <algorithm>
#include <type_traits>

namespace vorn {

using namespace chart;

// Cuts at the first "::", so "a::b::c" gives "a" and "b::c". An empty owner is refused, but an
// empty part is not.
std::optional<std::pair<std::string, std::string>> splitElementPart(std::string_view id)
{
    const size_t at = id.find("::");
    if (at == std::string_view::npos || at == 0)
        return std::nullopt;
    return std::pair {std::string(id.substr(0, at)), std::string(id.substr(at + 2))};
}

std::optional<AxisPart> axisPartFromRawValue(std::string_view text)
{
    if (text == "line")
        return AxisPart::line;
    if (text == "ticks")
        return AxisPart::ticks;
    if (text == "label")
        return AxisPart::label;
    return std::nullopt;
}

bool isLegendPartName(std::string_view text)
{
    return text == "title" || text == "symbols" || text == "labels" || text == "gradient";
}

std::optional<std::pair<std::string, std::string>> splitAnnotationComponent(std::string_view id)
{
    inspector::ElementId read = inspector::parseElementId(id);
    if (read.kind != inspector::ElementIdKind::annotationLine)
        return std::nullopt;
    return std::pair {std::move(read.itemId), std::move(read.lineKey)};
}

std::optional<std::string> markIdForLabelsElement(std::string_view id)
{
    inspector::ElementId read = inspector::parseElementId(id);
    if (read.kind != inspector::ElementIdKind::part || read.part != inspector::ElementPart::labels)
        return std::nullopt;
    return std::move(read.itemId);
}

std::optional<AxisEdge> gridEdge(std::string_view id)
{
    const inspector::ElementId read = inspector::parseElementId(id);
    return read.kind == inspector::ElementIdKind::grid ? read.edge : std::nullopt;
}

// The first match wins. The pointer leads into the chart's item list and lasts only until that
// list changes.
const ChartItem* findItem(const Chart& chart, std::string_view id)
{
    const auto found = std::find_if(chart.items.begin(), chart.items.end(), [id](const ChartItem& item) { return item.id() == id; });
    return found == chart.items.end() ? nullptr : &*found;
}

ChartItem* findItem(Chart& chart, std::string_view id)
{
    return const_cast<ChartItem*>(findItem(std::as_const(chart), id));
}

// Null means the item cannot carry mark labels; an empty optional means it has none now. The
// compile-time test skips kinds whose label has another type.
const std::optional<MarkLabel>* markLabel(const ChartItem& item)
{
    if (!ExplorationMark::from(item))
        return nullptr;
    const std::optional<MarkLabel>* label = nullptr;
    std::visit(
        [&label](const auto& kind) {
            if constexpr (requires { kind.label; }) {
                if constexpr (std::is_same_v<std::decay_t<decltype(kind.label)>, std::optional<MarkLabel>>)
                    label = &kind.label;
            }
        },
        item.kinds());
    return label;
}

} // namespace vorn
