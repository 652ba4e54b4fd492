/*
 * Reads and edits legends, axis grids and rectangles. The edit functions copy the const item,
 * change one aspect of the copy and hand both to editOf with an action name, so the caller's item
 * stays as it was until the returned MarkEdit is applied. Numeric input is limited on the way in,
 * and several functions refuse a non-finite number outright. Legend and grid edits carry no
 * PropertyPatch; for rectangles only opacity and a solid fill do. The readers supply what to show
 * when a value is absent, such as a default grid or a transparent fill.
 */
#include "VornTrevani/ChartPanels/ItemEditRules.h"

#include "EditOutcome.h"

#include "VornTrevani/ChartInspector/InspectorSectionBuilder.h"

#include <QCoreApplication>

#include <cmath>

namespace vorn::panels {

using namespace chart;

namespace {

using rules::actionName;
using rules::editOf;

// Where a new legend sits from the edges its anchor hugs.
constexpr double legendInset = 16;

// The anchor's column (−1 left, 0 centre, 1 right) and row (−1 top …).
std::pair<int, int> anchorSides(Anchor anchor)
{
    // Needs Anchor to count row by row, three to a row: index 2 gives {1, -1}, the right column of
    // the top row, and index 4 gives {0, 0}.
    const int index = int(anchor);
    return {index % 3 - 1, index / 3 - 1};
}

// Limits each corner separately to 0..maximum. CornerRadii takes its corners clockwise from the
// top left, so the bottom right comes before the bottom left.
CornerRadii limitedRadii(const CornerRadii& radii, double maximum)
{
    return CornerRadii(finiteClamped(radii.topLeft, 0, maximum), finiteClamped(radii.topRight, 0, maximum),
        finiteClamped(radii.bottomRight, 0, maximum), finiteClamped(radii.bottomLeft, 0, maximum));
}

} // namespace

// --- Legend -------------------------------------------------------------

NumberRange legendNumberRange(LegendNumber number)
{
    // The entries read minimum, maximum, whole. legendNumberEdit enforces them, so changing a
    // range here changes what can be stored as well.
    switch (number) {
    case LegendNumber::maxEntries:
        return {0, 100, true};
    case LegendNumber::cornerRadius:
        return {0, 32, false};
    case LegendNumber::padding:
    case LegendNumber::itemSpacing:
    case LegendNumber::symbolGap:
        return {0, 48, false};
    case LegendNumber::titleSize:
    case LegendNumber::labelSize:
        return {6, 48, false};
    case LegendNumber::symbolSize:
        return {4, 48, false};
    case LegendNumber::gradientLength:
        return {20, 400, false};
    case LegendNumber::gradientThickness:
        return {4, 64, false};
    case LegendNumber::tickCount:
        return {2, 12, true};
    }
    // Reached only by a value outside the enumerators.
    return {0, 0, false};
}

// The counterpart of legendNumberEdit: both must map a LegendNumber to the same field, or a
// control would show one value and change another. The two integer counts are widened to double.
double legendNumber(const LegendItem& legend, LegendNumber number)
{
    const LegendStyle& style = legend.style;
    switch (number) {
    case LegendNumber::maxEntries:
        return double(legend.maxEntries);
    case LegendNumber::cornerRadius:
        return style.cornerRadius;
    case LegendNumber::padding:
        return style.padding;
    case LegendNumber::titleSize:
        return style.titleFontSize;
    case LegendNumber::symbolSize:
        return style.symbolSize;
    case LegendNumber::itemSpacing:
        return style.itemSpacing;
    case LegendNumber::labelSize:
        return style.labelFontSize;
    case LegendNumber::symbolGap:
        return style.symbolSpacing;
    case LegendNumber::gradientLength:
        return style.gradientLength;
    case LegendNumber::gradientThickness:
        return style.gradientThickness;
    case LegendNumber::tickCount:
        return double(style.tickCount);
    }
    return 0;
}

// One entry point for all the numeric legend fields. The value is cut to a whole number where the
// range asks for it, then clamped, then written to the field that `number` selects.
std::optional<MarkEdit> legendNumberEdit(const LegendItem& legend, LegendNumber number, double value)
{
    // Refused before clamping, so a NaN leaves the legend alone instead of setting the field to
    // its minimum.
    if (!std::isfinite(value))
        return std::nullopt;
    const NumberRange range = legendNumberRange(number);
    // Truncation comes before the clamp: a tick count of 1.9 becomes 1 and is then raised to the
    // minimum 2, while 12.7 becomes 12. It also means the int64_t casts below drop no fraction.
    double stored = range.whole ? std::trunc(value) : value;
    stored = finiteClamped(stored, range.minimum, range.maximum, range.minimum);
    LegendItem changed = legend;
    LegendStyle& style = changed.style;
    // Stays empty only if no case matches, and then the copy is unchanged too.
    const char* name = "";
    switch (number) {
    case LegendNumber::maxEntries:
        changed.maxEntries = int64_t(stored);
        name = QT_TRANSLATE_NOOP("ChartPanels", "Change Max Entries");
        break;
    case LegendNumber::cornerRadius:
        style.cornerRadius = stored;
        name = QT_TRANSLATE_NOOP("ChartPanels", "Change Corner Radius");
        break;
    case LegendNumber::padding:
        style.padding = stored;
        name = QT_TRANSLATE_NOOP("ChartPanels", "Change Padding");
        break;
    case LegendNumber::titleSize:
        style.titleFontSize = stored;
        name = QT_TRANSLATE_NOOP("ChartPanels", "Change Legend Title Size");
        break;
    case LegendNumber::symbolSize:
        style.symbolSize = stored;
        name = QT_TRANSLATE_NOOP("ChartPanels", "Change Symbol Size");
        break;
    case LegendNumber::itemSpacing:
        style.itemSpacing = stored;
        name = QT_TRANSLATE_NOOP("ChartPanels", "Change Item Spacing");
        break;
    case LegendNumber::labelSize:
        style.labelFontSize = stored;
        name = QT_TRANSLATE_NOOP("ChartPanels", "Change Legend Label Size");
        break;
    case LegendNumber::symbolGap:
        style.symbolSpacing = stored;
        name = QT_TRANSLATE_NOOP("ChartPanels", "Change Symbol Gap");
        break;
    case LegendNumber::gradientLength:
        style.gradientLength = stored;
        name = QT_TRANSLATE_NOOP("ChartPanels", "Change Gradient Length");
        break;
    case LegendNumber::gradientThickness:
        style.gradientThickness = stored;
        name = QT_TRANSLATE_NOOP("ChartPanels", "Change Gradient Thickness");
        break;
    case LegendNumber::tickCount:
        style.tickCount = int64_t(stored);
        name = QT_TRANSLATE_NOOP("ChartPanels", "Change Tick Count");
        break;
    }
    return editOf(legend, std::move(changed), std::nullopt, name);
}

std::optional<MarkEdit> legendOrientationEdit(const LegendItem& legend, LegendOrientation orientation)
{
    LegendItem changed = legend;
    changed.orientation = orientation;
    return editOf(legend, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Legend Layout"));
}

std::optional<MarkEdit> legendOrderEdit(const LegendItem& legend, LegendEntryOrder order)
{
    LegendItem changed = legend;
    changed.entryOrder = order;
    return editOf(legend, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Legend Order"));
}

std::optional<MarkEdit> legendSymbolEdit(const LegendItem& legend, LegendSymbolKind kind)
{
    LegendItem changed = legend;
    changed.symbolKind = kind;
    return editOf(legend, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Legend Symbol"));
}

// A legend that is not placed relative to an anchor is reported as top right, so this value alone
// does not tell whether the legend really has that anchor.
Anchor legendAnchor(const LegendItem& legend)
{
    if (const auto* relative = std::get_if<ItemPosition::Relative>(&legend.position.value))
        return relative->anchor;
    return Anchor::topRight;
}

std::optional<MarkEdit> legendAnchorEdit(const LegendItem& legend, Anchor anchor)
{
    // Looks at the stored position, not at legendAnchor: a legend without an anchor reads as top
    // right there, and choosing top right must still move it. Choosing the current anchor keeps
    // the offset the legend has.
    if (const auto* relative = std::get_if<ItemPosition::Relative>(&legend.position.value);
        relative && relative->anchor == anchor)
        return std::nullopt;
    const auto [column, row] = anchorSides(anchor);
    LegendItem changed = legend;
    // The negated sides point inward from the edges: the right column and top row, {1, -1}, give
    // the offset (-16, 16), and a centred side gives 0.
    changed.position = ItemPosition::relative(anchor, -column * legendInset, -row * legendInset);
    return editOf(legend, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Anchor"));
}

// White at 90 % opacity, so the chart shows through slightly. Used whenever the background is
// switched on.
Color defaultLegendFill()
{
    return Color::srgb(1, 1, 1, 0.9);
}

// Black at 15 % opacity, which reads as a light grey line on white.
Color defaultLegendBorder()
{
    return Color::srgb(0, 0, 0, 0.15);
}

std::optional<MarkEdit> legendBackgroundToggle(const LegendItem& legend, bool on)
{
    // Switching on what is already on must not replace a chosen colour with the default.
    if (on == legend.style.backgroundColor.has_value())
        return std::nullopt;
    LegendItem changed = legend;
    // Off erases the colour, so switching off and on again ends with the default and not with the
    // earlier colour.
    changed.style.backgroundColor = on ? std::optional(defaultLegendFill()) : std::nullopt;
    return editOf(legend, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Toggle Legend Background"));
}

std::optional<MarkEdit> legendBorderToggle(const LegendItem& legend, bool on)
{
    // The same guard as for the background: a border that is already on keeps its colour.
    if (on == legend.style.borderColor.has_value())
        return std::nullopt;
    LegendItem changed = legend;
    changed.style.borderColor = on ? std::optional(defaultLegendBorder()) : std::nullopt;
    return editOf(legend, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Toggle Legend Border"));
}

// Setting a colour also switches the background on, as a present colour is what
// legendBackgroundToggle takes for "on".
std::optional<MarkEdit> legendBackgroundColorEdit(const LegendItem& legend, const Color& color)
{
    LegendItem changed = legend;
    changed.style.backgroundColor = color;
    return editOf(legend, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Legend Background"));
}

// Gives a legend without a border one, since having a border colour is what counts as having a
// border.
std::optional<MarkEdit> legendBorderColorEdit(const LegendItem& legend, const Color& color)
{
    LegendItem changed = legend;
    changed.style.borderColor = color;
    return editOf(legend, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Legend Border"));
}

std::optional<MarkEdit> legendTitleEdit(const LegendItem& legend, const std::string& text)
{
    LegendItem changed = legend;
    // Empty text removes the title instead of storing an empty one.
    changed.title = text.empty() ? std::nullopt : std::optional(text);
    return editOf(legend, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Legend Title"));
}

std::optional<MarkEdit> legendTitleColorEdit(const LegendItem& legend, const Color& color)
{
    LegendItem changed = legend;
    changed.style.titleColor = color;
    return editOf(legend, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Legend Color"));
}

std::optional<MarkEdit> legendLabelColorEdit(const LegendItem& legend, const Color& color)
{
    LegendItem changed = legend;
    changed.style.labelColor = color;
    return editOf(legend, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Legend Color"));
}

std::optional<MarkEdit> legendGradientCornersEdit(const LegendItem& legend, const CornerRadii& radii)
{
    LegendItem changed = legend;
    // The limit of 1e6 only keeps the numbers bounded; it does not depend on the gradient's size.
    changed.style.gradientCornerRadius = limitedRadii(radii, 1e6);
    return editOf(legend, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Corner Radius"));
}

// --- Grid ---------------------------------------------------------------

const AxisItem* gridAxis(const Chart& chart, std::optional<AxisEdge> edge)
{
    // Without an edge there is no axis to look for, and callers must expect a null result. If
    // several axes share the edge, the first in item order wins.
    if (!edge)
        return nullptr;
    for (const ChartItem& item : chart.items)
        if (const auto* axis = item.as<AxisItem>(); axis && axis->axisEdge == *edge)
            return axis;
    return nullptr;
}

// The grid to display: the axis's own, or the default if the axis is null or has none. The grid
// edits start from it too, so they change what the user was shown.
Grid shownGrid(const AxisItem* axis)
{
    return axis && axis->grid ? *axis->grid : Grid::defaultGrid();
}

std::optional<MarkEdit> gridColorEdit(const AxisItem& axis, const Color& color)
{
    AxisItem changed = axis;
    // Fills in a whole grid before one field is set, because `grid` may be empty and must not be
    // dereferenced then. An axis without a grid thus gains one with the default values and the new
    // colour.
    changed.grid = shownGrid(&axis);
    changed.grid->color = color;
    return editOf(axis, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Grid Color"));
}

std::optional<MarkEdit> gridWidthEdit(const AxisItem& axis, double width)
{
    // Checked first, so that a bad width does not give the axis a default grid as a side effect.
    if (!std::isfinite(width))
        return std::nullopt;
    AxisItem changed = axis;
    changed.grid = shownGrid(&axis);
    changed.grid->width = finiteClamped(width, 0, 100);
    return editOf(axis, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Grid Width"));
}

std::optional<MarkEdit> gridDashEdit(const AxisItem& axis, double dash, double gap)
{
    // Both numbers must be finite, because the dash pattern is built from the pair.
    if (!std::isfinite(dash) || !std::isfinite(gap))
        return std::nullopt;
    AxisItem changed = axis;
    changed.grid = shownGrid(&axis);
    changed.grid->dashArray = dashArrayFor(dash, gap);
    return editOf(axis, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Grid Dash"));
}

// --- Rectangle ----------------------------------------------------------

namespace {

// Builds a new MarkStyle, since its parts are passed to the constructor and not set one by one.
// Stroke and shadow are carried over from `style`; a part left out of this call would be lost in
// every edit that uses it.
MarkStyle styleWith(const MarkStyle& style, FillStyle fill, CornerRadii corners, double opacity)
{
    return MarkStyle(std::move(fill), style.stroke(), corners, style.shadow(), finiteClamped(opacity, 0, 1, 1));
}

} // namespace

inspector::FillValue rectFillValue(const RectItem& rect)
{
    const FillStyle& fill = rect.style.fill();
    if (const auto* solid = std::get_if<FillStyle::Solid>(&fill.value))
        return inspector::FillValue::solid(solid->color);
    if (const auto* gradient = std::get_if<FillStyle::Gradient>(&fill.value))
        return inspector::FillValue::gradient(gradient->gradient);
    // A fill that is neither solid nor gradient is shown as fully transparent black.
    return inspector::FillValue::solid(Color::srgb(0, 0, 0, 0));
}

// Replaces the fill and keeps corners, opacity, stroke and shadow. A solid colour also gets a
// patch; a gradient leaves `patch` empty and travels in the changed item alone.
std::optional<MarkEdit> rectFillEdit(const RectItem& rect, const inspector::FillValue& fill)
{
    RectItem changed = rect;
    std::optional<PropertyPatch> patch;
    if (const Color* color = fill.solidColor()) {
        changed.style = styleWith(rect.style, FillStyle::solid(*color), rect.style.cornerRadius(), rect.style.opacity());
        patch = PropertyPatch::fillSolidColor(rect.id(), *color);
    } else {
        // gradientSpec is dereferenced unchecked, so a FillValue without a solid colour has to
        // hold a gradient.
        changed.style = styleWith(rect.style, FillStyle::gradient(*fill.gradientSpec()), rect.style.cornerRadius(),
            rect.style.opacity());
    }
    return editOf(rect, std::move(changed), std::move(patch), QT_TRANSLATE_NOOP("ChartPanels", "Change Fill"));
}

std::optional<MarkEdit> rectOpacityEdit(const RectItem& rect, double opacity)
{
    // Refusing non-finite input here keeps the current opacity; the fallback of 1 below would
    // otherwise make the rectangle opaque.
    if (!std::isfinite(opacity))
        return std::nullopt;
    const double stored = finiteClamped(opacity, 0, 1, 1);
    RectItem changed = rect;
    changed.style = styleWith(rect.style, rect.style.fill(), rect.style.cornerRadius(), stored);
    return editOf(rect, std::move(changed), PropertyPatch::opacity(rect.id(), stored),
        QT_TRANSLATE_NOOP("ChartPanels", "Change Opacity"));
}

std::optional<MarkEdit> rectBorderColorEdit(const RectItem& rect, const Color& color)
{
    RectItem changed = rect;
    // nullopt marks the part of the stroke this edit does not supply: the width here, the colour
    // in rectBorderWidthEdit.
    changed.style = InspectorSectionBuilder::strokeWithChange(rect.style, color, std::nullopt);
    return editOf(rect, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Border Color"));
}

std::optional<MarkEdit> rectBorderWidthEdit(const RectItem& rect, double width)
{
    if (!std::isfinite(width))
        return std::nullopt;
    RectItem changed = rect;
    changed.style = InspectorSectionBuilder::strokeWithChange(rect.style, std::nullopt, finiteClamped(width, 0, 100));
    return editOf(rect, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Border Width"));
}

std::optional<MarkEdit> rectCornersEdit(const RectItem& rect, const CornerRadii& radii)
{
    RectItem changed = rect;
    changed.style = styleWith(rect.style, rect.style.fill(), limitedRadii(radii, 1e6), rect.style.opacity());
    return editOf(rect, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Corners"));
}

} // namespace vorn::panels
