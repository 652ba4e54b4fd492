/*
 * Works out the geometry and colours of a small five-bar theme preview, places it beside its title
 * in a control, and supplies the names and choices used for legends. The drawing is returned as
 * data for the caller to paint. Legend parts convert to text and back through one set of strings.
 */
#include "VornTrevani/ChartInspector/ThemePreview.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace vorn::inspector {

ThemePreviewDrawing themePreviewDrawing(const chart::ChartTheme& theme, const QRectF& rect)
{
    ThemePreviewDrawing drawing;
    drawing.background = theme.background;
    const std::vector<chart::Color>& palette = theme.palette.categorical;
    // The background is already set, so a theme without colours still gives a plain preview.
    if (palette.empty())
        return drawing;
    const QRectF inner = rect.adjusted(5, 5, -5, -5);
    // Four gaps of 3 separate the five bars, hence 12. A 40 by 22 rectangle leaves 30 by 12
    // inside, and each bar is 3.6 wide.
    const double width = (inner.width() - 12) / 5;
    if (width <= 0)
        return drawing;
    static constexpr double heights[5] = {0.45, 0.75, 0.55, 1.0, 0.65};
    // Half the bar width is the largest radius at which the two corners still fit.
    const double radius = std::min(theme.marks.barCornerRadius.topLeft, width / 2);
    for (int i = 0; i < 5; ++i) {
        const double height = std::max(2.0, inner.height() * heights[i]);
        const double x = inner.left() + i * (width + 3);
        // Colours repeat when the palette is short: with three, the last two bars take colours 0
        // and 1.
        drawing.bars.push_back(ThemePreviewBar {
            QRectF(x, inner.bottom() - height, width, height), radius, palette[size_t(i) % palette.size()]});
    }
    return drawing;
}

QRectF themePreviewImageRect(double controlHeight)
{
    const double y = std::round((controlHeight - 22) / 2);
    return QRectF(5, y, 40, 22).toAlignedRect();
}

QRectF themePreviewTitleRect(const QRectF& standard)
{
    // Image inset, image width and gap add up to 52; the first two must match
    // themePreviewImageRect.
    constexpr double start = 5 + 40 + 7;
    if (standard.left() >= start)
        return standard;
    // The right edge stays put: left 20 and width 100 become left 52 and width 68.
    const double moved = start - standard.left();
    return QRectF(start, standard.top(), std::max(0.0, standard.width() - moved), standard.height());
}

QString defaultThemeIdentifier(bool darkAppearance) { return darkAppearance ? QStringLiteral("dark") : QStringLiteral("default"); }

std::optional<LegendPart> legendPartFromRawValue(std::string_view text)
{
    for (const LegendPart part : {LegendPart::title, LegendPart::symbols, LegendPart::labels, LegendPart::gradient}) {
        // Comparing through rawValue keeps both directions in agreement; the match is exact, case
        // included.
        if (rawValue(part) == text)
            return part;
    }
    return std::nullopt;
}

std::string_view rawValue(LegendPart part)
{
    switch (part) {
    case LegendPart::title: return "title";
    case LegendPart::symbols: return "symbols";
    case LegendPart::labels: return "labels";
    case LegendPart::gradient: return "gradient";
    }
    return {};
}

const std::vector<std::pair<QString, chart::LegendEntryOrder>>& legendEntryOrderChoices()
{
    // Titles are translated on the first call and then kept, so the translator has to be installed
    // before it.
    static const std::vector<std::pair<QString, chart::LegendEntryOrder>> choices {
        {QCoreApplication::translate("LegendChoices", "Automatic"), chart::LegendEntryOrder::automatic},
        {QCoreApplication::translate("LegendChoices", "Reversed"), chart::LegendEntryOrder::reversed},
    };
    return choices;
}

const std::vector<std::pair<QString, chart::LegendSymbolKind>>& legendSymbolKindChoices()
{
    static const std::vector<std::pair<QString, chart::LegendSymbolKind>> choices {
        {QCoreApplication::translate("LegendChoices", "Automatic"), chart::LegendSymbolKind::automatic},
        {QCoreApplication::translate("LegendChoices", "Swatch"), chart::LegendSymbolKind::swatch},
        {QCoreApplication::translate("LegendChoices", "Line"), chart::LegendSymbolKind::line},
        {QCoreApplication::translate("LegendChoices", "Point"), chart::LegendSymbolKind::point},
    };
    return choices;
}

} // namespace vorn::inspector
