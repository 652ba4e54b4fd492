/*
 * Splits the text id of a chart element into its kind, its owner and the part or line meant. Plain
 * ids name whole items or grids, while "owner::part" and "owner::comp::key" name something inside
 * an item. Text that fits no form comes back as a default ElementId with no owner filled in.
 */
#include "VornTrevani/ChartInspector/ElementId.h"

#include <array>
#include <utility>

namespace vorn::inspector {

namespace {

constexpr std::array<std::pair<std::string_view, ElementPart>, 7> partNames {{
    {"title", ElementPart::title},
    {"symbols", ElementPart::symbols},
    {"labels", ElementPart::labels},
    {"gradient", ElementPart::gradient},
    {"line", ElementPart::line},
    {"ticks", ElementPart::ticks},
    {"label", ElementPart::label},
}};

constexpr std::array<std::string_view, 7> lineKeys {"line", "startLine", "endLine", "top", "right", "bottom", "left"};

} // namespace

ElementId parseElementId(std::string_view id)
{
    ElementId parsed;
    if (id.empty())
        return parsed;
    if (id == "__background__") {
        parsed.kind = ElementIdKind::background;
        return parsed;
    }
    // The first separator counts, so an owner cannot contain "::" itself: "a::b::title" has owner
    // "a" and an unknown rest.
    const size_t split = id.find("::");
    if (split == std::string_view::npos) {
        constexpr std::string_view grid = "grid-";
        // The prefix is reserved: an item whose id begins with "grid-" is read as a grid.
        if (id.starts_with(grid)) {
            parsed.kind = ElementIdKind::grid;
            parsed.edge = chart::fromRawValue<chart::AxisEdge>(id.substr(grid.size()));
            return parsed;
        }
        parsed.kind = ElementIdKind::item;
        parsed.itemId = std::string(id);
        return parsed;
    }
    if (split == 0)
        return parsed;
    const std::string_view owner = id.substr(0, split);
    const std::string_view rest = id.substr(split + 2);
    constexpr std::string_view component = "comp::";
    if (rest.starts_with(component)) {
        const std::string_view key = rest.substr(component.size());
        for (const std::string_view known : lineKeys)
            if (key == known) {
                parsed.kind = ElementIdKind::annotationLine;
                parsed.itemId = std::string(owner);
                parsed.lineKey = std::string(key);
                return parsed;
            }
        // An unknown key does not fall through to the part names.
        return parsed;
    }
    // Whole names are compared, which keeps "label" and "labels" apart: "a::ticks" gives owner "a"
    // and the ticks part.
    for (const auto& [name, part] : partNames)
        if (rest == name) {
            parsed.kind = ElementIdKind::part;
            parsed.itemId = std::string(owner);
            parsed.part = part;
            return parsed;
        }
    return parsed;
}

bool isLegendPart(ElementPart part)
{
    return part == ElementPart::title || part == ElementPart::symbols || part == ElementPart::labels
        || part == ElementPart::gradient;
}

// Judges the part alone. Annotation labels use the same label part, so a true answer does not
// prove that the owner is an axis.
bool isAxisPart(ElementPart part)
{
    return part == ElementPart::line || part == ElementPart::ticks || part == ElementPart::label;
}

} // namespace vorn::inspector
