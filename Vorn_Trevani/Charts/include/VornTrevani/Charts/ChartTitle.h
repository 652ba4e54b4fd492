#pragma once
// A chart's title follows the chart's name until someone writes another:
// the text item "chart-title" a new chart starts with reads the name, and a
// rename rewrites it while it still reads the old name (a title the user
// typed stays as typed).
//
// Pure values; any thread (the "Title" fallback is translated).

#include <optional>
#include <string>
#include <string_view>

namespace vorn::chart {
struct Chart;
}

namespace vorn {

// The id of the title item a new chart starts with.
inline constexpr std::string_view chartTitleItemId = "chart-title";

// The chart's name trimmed at both ends, or "Title" (localized) when that
// leaves nothing.
[[nodiscard]] std::string chartTitleText(const std::string& chartName);

// The chart with its title reading `newName`'s title text, when its
// "chart-title" text item reads `oldName`'s; none when nothing changes.
[[nodiscard]] std::optional<chart::Chart> chartFollowingRename(const chart::Chart& chart, const std::string& oldName,
    const std::string& newName);

// The same for a stored specification's text; none when nothing changes or
// the text does not read as a chart (it is left as it is).
[[nodiscard]] std::optional<std::string> chartSpecFollowingRename(const std::string& specJSON, const std::string& oldName,
    const std::string& newName);

} // namespace vorn
