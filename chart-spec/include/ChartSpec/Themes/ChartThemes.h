#pragma once
// The five built-in themes and the registry that finds one by the id a
// document stores. The values of an id are always those built here.

#include "ChartSpec/Themes/ChartTheme.h"

#include <string_view>
#include <vector>

namespace vorn::chart {

// One built-in theme: its stored id, its name in theme menus, and its values
// (built anew on each call).
struct ChartThemeProvider {
    std::string_view themeId;
    std::string_view displayName;
    ChartTheme (*theme)();
};

// "default" "Default", "dark" "Dark", "minimal" "Minimal", "bold" "Bold",
// "editorial" "Editorial".
ChartTheme defaultTheme();
ChartTheme darkTheme();
ChartTheme minimalTheme();
ChartTheme boldTheme();
ChartTheme editorialTheme();

namespace ChartThemeRegistry {

// Default, Dark, Minimal, Bold, Editorial: the order of theme menus.
const std::vector<ChartThemeProvider>& all();
const ChartThemeProvider& defaultProvider();
// The theme whose id equals `id` exactly; the Default theme for any other
// id (unknown, empty or differently cased).
ChartTheme theme(std::string_view id);

} // namespace ChartThemeRegistry

} // namespace vorn::chart
