/*
 * Maps icon identifiers to symbol names and back, with the switch in rawValue serving as the one
 * table for both directions.
 */
#include "VornTrevani/Controls/AppIcons.h"

namespace vorn {

std::string_view rawValue(AppIcons icon) noexcept
{
    switch (icon) {
    case AppIcons::source_type_union: return "u.circle.fill";
    case AppIcons::source_type_join: return "circlebadge.2.fill";
    case AppIcons::advisory_warning: return "exclamationmark.triangle.fill";
    case AppIcons::advisory_suggestion: return "exclamationmark.square.fill";
    case AppIcons::advisory_error: return "xmark.octagon.fill";
    case AppIcons::filters: return "line.3.horizontal.decrease.circle";
    case AppIcons::filters_fill: return "line.3.horizontal.decrease.circle.fill";
    case AppIcons::frame_view_table: return "tablecells";
    case AppIcons::frame_view_table_fill: return "tablecells.fill";
    case AppIcons::frame_view_distributions: return "rectangle.split.3x1";
    case AppIcons::frame_view_distributions_fill: return "rectangle.split.3x1.fill";
    }
    return {};
}

std::optional<AppIcons> appIconFromRawValue(std::string_view text) noexcept
{
    // Searching through rawValue keeps the reverse lookup in step with that switch, but an icon
    // absent from allAppIcons is never found. The match is exact and case-sensitive, so
    // "TableCells" finds nothing.
    for (AppIcons icon : allAppIcons) {
        if (rawValue(icon) == text)
            return icon;
    }
    return std::nullopt;
}

} // namespace vorn
