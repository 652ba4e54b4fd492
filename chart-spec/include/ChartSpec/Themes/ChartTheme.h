#pragma once
// A chart theme: a named set of visual defaults, and the operations that
// turn them into values of the chart specification (a new axis's style and
// grid, the title item, themed bindings, restyled items, a new mark's look).
// Themes have no JSON form; documents keep a theme's id (ChartThemes.h).
//
// Every operation reads the theme and returns a new value, except
// applyMarkDefaults, which changes the mark it is given.

#include "ChartSpec/Chart/ChartItem.h"
#include "ChartSpec/Items/ResolvedEncodingBinding.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace vorn::chart {

struct ThemePalette {
    // The colour of marks whose colour is not bound to data.
    Color defaultMark;
    // The ranges of ordinal, sequential and diverging colour scales.
    std::vector<Color> categorical;
    std::vector<Color> sequential;
    std::vector<Color> diverging;
    // The range of data-driven shapes.
    std::vector<PointShape> shapes;

    friend bool operator==(const ThemePalette&, const ThemePalette&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(defaultMark, categorical, sequential, diverging, shapes); }
};

struct ThemeMarkDefaults {
    double lineWidth = 1.5;
    CurveType lineCurve = CurveType::linear;
    std::vector<double> lineDash;
    CornerRadii barCornerRadius;
    double barOpacity = 1;
    double areaOpacity = 1;
    double pointSize = 36;
    double pointOpacity = 0.8;
    PointShape pointShape = PointShape::circle;
    // The outline width of bars, areas, points and cells.
    double strokeWidth = 0;

    friend bool operator==(const ThemeMarkDefaults&, const ThemeMarkDefaults&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const
    {
        return std::tie(lineWidth, lineCurve, lineDash, barCornerRadius, barOpacity, areaOpacity, pointSize, pointOpacity,
            pointShape, strokeWidth);
    }
};

struct ThemeAxis {
    Color lineColor;
    Color textColor;
    double tickFontSize = 11;
    double labelFontSize = 12;
    std::string fontFamily;
    // None: the standard grid.
    std::optional<Color> gridColor;

    friend bool operator==(const ThemeAxis&, const ThemeAxis&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(lineColor, textColor, tickFontSize, labelFontSize, fontFamily, gridColor); }
};

struct ThemeTextStyle {
    Font font;
    Color color;
    // Offsets of a title placed relative to the chart's top anchor.
    double offsetX = 0;
    double offsetY = 0;

    friend bool operator==(const ThemeTextStyle&, const ThemeTextStyle&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(font, color, offsetX, offsetY); }
};

struct ChartTheme {
    std::string name;
    std::string fontFamily;
    std::optional<Color> background;
    EdgeInsets margin;
    ThemePalette palette;
    ThemeMarkDefaults marks;
    ThemeAxis axis;
    LegendStyle legend;
    ThemeTextStyle title;
    ThemeTextStyle subtitle;

    // The style of a new axis from the axis defaults: the tick font size
    // given (the theme's when none), the geometry given, everything else at
    // the default style's values.
    [[nodiscard]] AxisStyle axisStyle(std::optional<double> tickFontSize, double axisWidth, double tickLength,
        TickTruncation tickTruncation, double tickMaxWidth) const;
    // An existing axis restyled: colours, font sizes and families from the
    // theme; its width, tick length, tick anchor, tick offset, rotation,
    // truncation and tick width kept; every other field back at the default
    // style's value (hidden line, ticks and label shown again).
    [[nodiscard]] AxisStyle themedAxisStyle(const AxisStyle& style) const;
    // The standard grid, in the theme's grid colour when it has one.
    [[nodiscard]] Grid grid() const;
    // The chart's title item: z-index 100, centred, placed relative to the
    // top anchor at the title offsets. An empty id stops the program.
    [[nodiscard]] TextItem titleItem(std::string id, std::string text) const;
    // A title item with the theme's title font, colour and position; every
    // other field kept.
    [[nodiscard]] TextItem themedTitle(TextItem title) const;

    // The palette for a colour scale of `kind` when it has at least two
    // colours, else `ownRange`.
    [[nodiscard]] std::vector<Color> paletteRange(ColorScaleKind kind, const std::vector<Color>& ownRange) const;
    // Constant: the default mark colour. Field: the scale's range from the
    // palette. Gradient: unchanged.
    [[nodiscard]] ColorBinding themedColorBinding(const ColorBinding& binding) const;
    // Constant: the theme's point shape. Field: the palette's shapes when it
    // has any.
    [[nodiscard]] ShapeBinding themedShapeBinding(const ShapeBinding& binding) const;
    // Fill, stroke and shape channels themed; opacity, marker size and label
    // unchanged.
    [[nodiscard]] ResolvedEncodingBinding themedEncoding(const ResolvedEncodingBinding& binding) const;
    // A copy of the item restyled for this theme when a theme is applied to
    // a whole chart: marks get themed colours, widths, curves and (constant)
    // opacities and sizes; axes a themed style; legends the theme's legend
    // style. Data bindings, series, labels and the common fields stay; rules,
    // function plots, annotations, images, rectangles and text pass as they are.
    [[nodiscard]] ChartItem themedItem(const ChartItem& item) const;

    // A new mark's look from the theme's mark defaults; unlike themedItem the
    // bindings become constants whatever they were.
    void applyMarkDefaults(BarMark& mark) const;
    void applyMarkDefaults(LineMark& mark) const;
    void applyMarkDefaults(AreaMark& mark) const;
    void applyMarkDefaults(PointMark& mark) const;
    void applyMarkDefaults(CellMark& mark) const;

    friend bool operator==(const ChartTheme&, const ChartTheme&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const
    {
        return std::tie(name, fontFamily, background, margin, palette, marks, axis, legend, title, subtitle);
    }
};

} // namespace vorn::chart
