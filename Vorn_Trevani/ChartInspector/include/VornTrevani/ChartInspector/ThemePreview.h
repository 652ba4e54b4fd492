#pragma once
// The small fixed rules the inspector shares about themes and legends: the
// picture of a theme beside its name in the theme pop-up (what is drawn
// where, in widget coordinates, y down), where that picture and the title sit
// in the pop-up, the default theme for the appearance, the separately
// addressable parts of a legend and the legend choice lists.
//
// Pure; any thread (choice titles are translated on the calling thread).

#include "ChartSpec/Items/LegendItem.h"
#include "ChartSpec/Themes/ChartTheme.h"

#include <QRectF>
#include <QString>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn::inspector {

struct ThemePreviewBar {
    QRectF rect;
    double cornerRadius = 0;
    chart::Color color;
};

struct ThemePreviewDrawing {
    // The theme's background, a rectangle rounded by 4 that also clips the bars.
    std::optional<chart::Color> background;
    static constexpr double backgroundRadius = 4;
    // Five bars standing on the bottom of the rectangle inset by 5, 3 apart,
    // 0.45, 0.75, 0.55, 1.0 and 0.65 of its height (at least 2), in the
    // palette's colours in turn; none without colours or without room.
    std::vector<ThemePreviewBar> bars;
};

[[nodiscard]] ThemePreviewDrawing themePreviewDrawing(const chart::ChartTheme& theme, const QRectF& rect);

// The pop-up's item picture: 40 × 22 at x = 5, centred vertically, rounded
// outwards to whole points.
[[nodiscard]] QRectF themePreviewImageRect(double controlHeight);
// The title starts at x = 52 at the earliest, narrowing by what it moves.
[[nodiscard]] QRectF themePreviewTitleRect(const QRectF& standard);

// "dark" for a dark appearance, "default" otherwise.
[[nodiscard]] QString defaultThemeIdentifier(bool darkAppearance);

enum class LegendPart { title, symbols, labels, gradient };
[[nodiscard]] std::optional<LegendPart> legendPartFromRawValue(std::string_view text);
[[nodiscard]] std::string_view rawValue(LegendPart part);

// ("Automatic", auto), ("Reversed", reversed).
[[nodiscard]] const std::vector<std::pair<QString, chart::LegendEntryOrder>>& legendEntryOrderChoices();
// ("Automatic", auto), ("Swatch", swatch), ("Line", line), ("Point", point).
[[nodiscard]] const std::vector<std::pair<QString, chart::LegendSymbolKind>>& legendSymbolKindChoices();

} // namespace vorn::inspector
