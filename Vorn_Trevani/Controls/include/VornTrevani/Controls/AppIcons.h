#pragma once
// Symbol names that several views use for the same meaning. The raw value of
// each case is the name of its icon (SymbolIcons draws it).

#include <QString>

#include <array>
#include <optional>
#include <string_view>

namespace vorn {

enum class AppIcons {
    source_type_union,
    source_type_join,
    advisory_warning,
    advisory_suggestion,
    advisory_error,
    filters,
    filters_fill,
    frame_view_table,
    frame_view_table_fill,
    frame_view_distributions,
    frame_view_distributions_fill,
};

inline constexpr std::array<AppIcons, 11> allAppIcons{
    AppIcons::source_type_union,        AppIcons::source_type_join,         AppIcons::advisory_warning,
    AppIcons::advisory_suggestion,      AppIcons::advisory_error,           AppIcons::filters,
    AppIcons::filters_fill,             AppIcons::frame_view_table,         AppIcons::frame_view_table_fill,
    AppIcons::frame_view_distributions, AppIcons::frame_view_distributions_fill,
};

[[nodiscard]] std::string_view rawValue(AppIcons icon) noexcept;
// Exact, case-sensitive match; any other text makes no case.
[[nodiscard]] std::optional<AppIcons> appIconFromRawValue(std::string_view text) noexcept;
[[nodiscard]] inline QString symbolName(AppIcons icon)
{
    const std::string_view raw = rawValue(icon);
    return QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size()));
}

} // namespace vorn
