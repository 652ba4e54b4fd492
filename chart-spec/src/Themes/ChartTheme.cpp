/*
 * Applies a theme's colours, fonts and mark settings to chart parts. The themed functions take an
 * existing part and return a changed copy, keeping what belongs to the chart, such as field
 * bindings and axis geometry. The applyMarkDefaults overloads instead write theme constants into a
 * mark in place. themedItem picks the branch for an item's type and hands its colours, shapes and
 * axis style to the smaller functions, and these fall back to the part's own values where the
 * palette has too little to offer.
 */
#include "ChartSpec/Themes/ChartTheme.h"

namespace vorn::chart {

namespace {

// A constant number binding becomes `value`; a field-bound one stays.
NumberBinding themedConstant(const NumberBinding& binding, double value)
{
    // With 0.8 as the theme value, a constant 0.3 becomes 0.8, while a binding to a data field is
    // returned untouched.
    return binding.isConstant() ? NumberBinding::constant(value) : binding;
}

} // namespace

AxisStyle ChartTheme::axisStyle(std::optional<double> tickFontSize, double axisWidth, double tickLength,
    TickTruncation tickTruncation, double tickMaxWidth) const
{
    AxisStyle style = AxisStyle::defaultStyle();
    style.axisColor = axis.lineColor;
    style.textColor = axis.textColor;
    // The caller's size wins; the theme's size is used only when none is given.
    style.tickFontSize = tickFontSize.value_or(axis.tickFontSize);
    style.labelFontSize = axis.labelFontSize;
    style.tickFontFamily = axis.fontFamily;
    style.labelFontFamily = axis.fontFamily;
    style.axisWidth = axisWidth;
    style.tickLength = tickLength;
    style.tickTruncation = tickTruncation;
    style.tickMaxWidth = tickMaxWidth;
    return style;
}

AxisStyle ChartTheme::themedAxisStyle(const AxisStyle& kept) const
{
    // The geometry of the axis stays; every other field is the theme's or the default style's.
    AxisStyle style = axisStyle(axis.tickFontSize, kept.axisWidth, kept.tickLength, kept.tickTruncation, kept.tickMaxWidth);
    // These three are not parameters of axisStyle, so they would fall back to the default style if
    // not copied here.
    style.tickTextAnchor = kept.tickTextAnchor;
    style.tickTextOffset = kept.tickTextOffset;
    style.tickRotation = kept.tickRotation;
    return style;
}

Grid ChartTheme::grid() const
{
    Grid themed = Grid::defaultGrid();
    // Without a theme grid colour the default grid is returned whole. With one, the dashes and the
    // overflow are dropped as well, giving solid lines that do not extend past the edges.
    if (axis.gridColor) {
        themed.color = *axis.gridColor;
        themed.dashArray.clear();
        themed.overflow = EdgeInsets::zero();
    }
    return themed;
}

TextItem ChartTheme::titleItem(std::string id, std::string text) const
{
    TextItem item(std::move(id), ItemPosition::relative(Anchor::top, title.offsetX, title.offsetY), std::move(text), title.font);
    item.zIndex = 100;
    item.color = title.color;
    item.alignment = TextAlignment::center;
    item.verticalAlignment = TextVerticalAlignment::top;
    return item;
}

// Changes font, colour and position only; the id, text, alignment and zIndex of the given item
// stay, whereas titleItem sets them itself.
TextItem ChartTheme::themedTitle(TextItem item) const
{
    item.font = title.font;
    item.color = title.color;
    item.position = ItemPosition::relative(Anchor::top, title.offsetX, title.offsetY);
    return item;
}

// Returns the theme's colours for this kind of scale, or ownRange when the theme has fewer than
// two. The result may differ in length from ownRange: three own colours and five themed ones give
// five.
std::vector<Color> ChartTheme::paletteRange(ColorScaleKind kind, const std::vector<Color>& ownRange) const
{
    // Stays null if kind matches no case, and the final test then picks ownRange.
    const std::vector<Color>* themed = nullptr;
    switch (kind) {
    case ColorScaleKind::sequential:
        themed = &palette.sequential;
        break;
    case ColorScaleKind::diverging:
        themed = &palette.diverging;
        break;
    case ColorScaleKind::ordinal:
        themed = &palette.categorical;
        break;
    }
    // A palette of one colour is no scale.
    return themed && themed->size() >= 2 ? *themed : ownRange;
}

// A constant becomes the palette's default mark colour. A field binding keeps its field and the
// rest of its scale and changes only the range. Other alternatives pass through as they are.
ColorBinding ChartTheme::themedColorBinding(const ColorBinding& binding) const
{
    if (std::holds_alternative<ColorBinding::Constant>(binding.binding))
        return ColorBinding::constant(palette.defaultMark);
    if (const auto* field = std::get_if<ColorBinding::Field>(&binding.binding)) {
        ColorBinding themed = binding;
        // themed is a copy of binding, so it holds the same alternative and this std::get cannot
        // throw.
        auto& scale = std::get<ColorBinding::Field>(themed.binding).scale;
        scale.range = paletteRange(field->scale.kind, field->scale.range);
        return themed;
    }
    return binding;
}

ShapeBinding ChartTheme::themedShapeBinding(const ShapeBinding& binding) const
{
    if (std::holds_alternative<ShapeBinding::Constant>(binding.binding))
        return ShapeBinding::constant(marks.pointShape);
    ShapeBinding themed = binding;
    // Relies on Field being the one alternative left after Constant. With a third alternative,
    // std::get would throw std::bad_variant_access here. An empty shape list keeps the binding's
    // own range.
    if (!palette.shapes.empty())
        std::get<ShapeBinding::Field>(themed.binding).range = palette.shapes;
    return themed;
}

ResolvedEncodingBinding ChartTheme::themedEncoding(const ResolvedEncodingBinding& binding) const
{
    ResolvedEncodingBinding themed = binding;
    // The pointers refer into the copy, so the edits land in the returned value. Channels other
    // than fill, stroke and shape come back unchanged.
    if (auto* fill = std::get_if<ResolvedEncodingBinding::Fill>(&themed.channel))
        fill->binding = themedColorBinding(fill->binding);
    else if (auto* stroke = std::get_if<ResolvedEncodingBinding::Stroke>(&themed.channel))
        stroke->binding = themedColorBinding(stroke->binding);
    else if (auto* shape = std::get_if<ResolvedEncodingBinding::Shape>(&themed.channel))
        shape->binding = themedShapeBinding(shape->binding);
    return themed;
}

ChartItem ChartTheme::themedItem(const ChartItem& item) const
{
    // The branches below edit this copy. Plain fields such as strokeWidth are overwritten
    // outright, while number bindings go through themedConstant so that data-driven sizes and
    // opacities survive. An item of a type not listed is returned as it was.
    ChartItem themed = item;
    if (auto* bar = themed.as<BarMark>()) {
        bar->fill = themedColorBinding(bar->fill);
        bar->strokeWidth = marks.strokeWidth;
        bar->opacity = themedConstant(bar->opacity, marks.barOpacity);
        bar->cornerRadius = marks.barCornerRadius;
    } else if (auto* line = themed.as<LineMark>()) {
        line->stroke = themedColorBinding(line->stroke);
        line->strokeWidth = marks.lineWidth;
        line->dashArray = marks.lineDash;
        line->curve = marks.lineCurve;
    } else if (auto* area = themed.as<AreaMark>()) {
        area->fill = themedColorBinding(area->fill);
        area->strokeWidth = marks.strokeWidth;
        area->opacity = themedConstant(area->opacity, marks.areaOpacity);
        area->curve = marks.lineCurve;
    } else if (auto* point = themed.as<PointMark>()) {
        point->fill = themedColorBinding(point->fill);
        point->markerSize = themedConstant(point->markerSize, marks.pointSize);
        point->shape = themedShapeBinding(point->shape);
        point->strokeWidth = marks.strokeWidth;
        point->opacity = themedConstant(point->opacity, marks.pointOpacity);
    } else if (auto* cell = themed.as<CellMark>()) {
        cell->fill = themedColorBinding(cell->fill);
        cell->strokeWidth = marks.strokeWidth;
    } else if (auto* axisItem = themed.as<AxisItem>()) {
        axisItem->style = themedAxisStyle(axisItem->style);
    } else if (auto* legendItem = themed.as<LegendItem>()) {
        // The whole legend style is replaced; unlike for an axis, nothing of the old one is kept.
        legendItem->style = legend;
    }
    return themed;
}

// Overwrites the fill and opacity even if they were bound to a field, so it suits a mark whose
// encodings are not set yet. Each overload covers the same fields as the matching branch of
// themedItem, so a new themed field belongs in both.
void ChartTheme::applyMarkDefaults(BarMark& mark) const
{
    mark.fill = ColorBinding::constant(palette.defaultMark);
    mark.cornerRadius = marks.barCornerRadius;
    mark.opacity = NumberBinding::constant(marks.barOpacity);
    mark.strokeWidth = marks.strokeWidth;
}

void ChartTheme::applyMarkDefaults(LineMark& mark) const
{
    mark.stroke = ColorBinding::constant(palette.defaultMark);
    mark.strokeWidth = marks.lineWidth;
    mark.dashArray = marks.lineDash;
    mark.curve = marks.lineCurve;
}

void ChartTheme::applyMarkDefaults(AreaMark& mark) const
{
    mark.fill = ColorBinding::constant(palette.defaultMark);
    mark.opacity = NumberBinding::constant(marks.areaOpacity);
    mark.strokeWidth = marks.strokeWidth;
    mark.curve = marks.lineCurve;
}

void ChartTheme::applyMarkDefaults(PointMark& mark) const
{
    mark.fill = ColorBinding::constant(palette.defaultMark);
    mark.markerSize = NumberBinding::constant(marks.pointSize);
    mark.opacity = NumberBinding::constant(marks.pointOpacity);
    mark.shape = ShapeBinding::constant(marks.pointShape);
    mark.strokeWidth = marks.strokeWidth;
}

void ChartTheme::applyMarkDefaults(CellMark& mark) const
{
    mark.fill = ColorBinding::constant(palette.defaultMark);
    mark.strokeWidth = marks.strokeWidth;
}

} // namespace vorn::chart
