/*
 * Turns a value picked or typed for a bar, line, area, cell or point mark into an optional
 * MarkEdit. Each edit function copies the mark, changes the copy with limited values, and hands
 * both to editOf with an undo name; the mark passed in stays as it was. Some edits add a
 * PropertyPatch for the page, and leave it out where the edit also changes something that patch
 * does not carry. The templates in the unnamed namespace hold the edits shared between kinds of
 * mark. The remaining functions convert between stored bindings or dash arrays and what the
 * panel's fields and colour wells show.
 */
#include "VornTrevani/ChartPanels/MarkEditRules.h"

#include "EditOutcome.h"

#include "VornTrevani/Controls/SystemColors.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace vorn::panels {

using namespace chart;
using InspectorSectionBuilder::DataRangeBound;

namespace {

using rules::actionName;
using rules::editOf;

// The dash fields' range, as the Border row offers it.
constexpr double maximumDash = 100;
// Also limits the stroke widths of lines and areas, not just the borders of bars.
constexpr double maximumBorderWidth = 100;

// The binding's ends made finite and limited to [low, high] (charts are
// outside input); a constant binding stays as it is.
void limitRange(NumberBinding& binding, double low, double high)
{
    // get_if gives null for a constant binding, which is how that one passes through untouched.
    if (auto* field = std::get_if<NumberBinding::Field>(&binding.binding)) {
        // The minimum comes first because the maximum is then raised to it: within 0 to 1, stored
        // ends 0.8 and 0.3 become 0.8 and 0.8. An end that is no number takes the limit on its own
        // side.
        field->minimum = finiteClamped(field->minimum, low, high, low);
        field->maximum = std::max(field->minimum, finiteClamped(field->maximum, low, high, high));
    }
}

// The inspector kit's range edit (one end set, never past the other) over
// limited ends and a value within [low, high]; none for a constant binding
// or a value that is no number.
template <class Mark>
std::optional<Mark> markWithBound(const Mark& mark, NumberBinding Mark::*slot, InspectorSectionBuilder::RangeChannel channel,
    DataRangeBound bound, double value, double low, double high)
{
    // This has to come before std::clamp, which lets NaN through. Infinity is refused here too,
    // not limited to the nearer end.
    if (!std::isfinite(value))
        return std::nullopt;
    // slot and channel must name the same property: the limits are applied through slot, while the
    // edit below goes by channel.
    Mark limited = mark;
    // The limited ends stay in the result. With limits 0 to 1, setting the minimum of a stored 0.2
    // to 5 also brings the maximum down to 1.
    limitRange(limited.*slot, low, high);
    auto edited = InspectorSectionBuilder::rangeBoundEdit(ChartItem(std::move(limited)), channel, bound,
        std::clamp(value, low, high));
    if (!edited)
        return std::nullopt;
    // The item went in as a Mark and is taken to come out as one; the pointer is not checked.
    return *edited->template as<Mark>();
}

// Looks only at whether a stroke binding is there; a bar with a stroke 0 wide still counts as
// having one.
bool hasNoStroke(const BarMark& bar)
{
    return !bar.stroke.has_value();
}

// The edits that read the same for every mark that has the property.

// A fill whose solid colour the page shows by its colour patch.
template <class Mark>
std::optional<MarkEdit> colorPatchedFillEditOf(const Mark& mark, const inspector::FillValue& fill)
{
    Mark changed = mark;
    changed.fill = bindingOfFill(fill);
    std::optional<PropertyPatch> patch;
    // A gradient leaves the patch empty, as this patch carries one constant colour.
    if (const Color* color = fill.solidColor())
        patch = PropertyPatch::fillConstantColor(mark.id(), *color);
    return editOf(mark, std::move(changed), std::move(patch), QT_TRANSLATE_NOOP("ChartPanels", "Change Fill"));
}

// A constant colour for an outline that may be absent or 0 wide.
template <class Mark>
std::optional<MarkEdit> outlineColorEditOf(const Mark& mark, const Color& color, const char* name)
{
    Mark changed = mark;
    changed.stroke = ColorBinding::constant(color);
    std::optional<PropertyPatch> patch;
    // An outline 0 wide draws nothing: a colour picked for it means an outline.
    if (!(changed.strokeWidth > 0))
        changed.strokeWidth = 1;
    else
        patch = PropertyPatch::strokeConstantColor(mark.id(), color);
    return editOf(mark, std::move(changed), std::move(patch), name);
}

// A constant opacity, shown on the page by its own patch.
template <class Mark>
std::optional<MarkEdit> opacityEditOf(const Mark& mark, double opacity)
{
    Mark changed = mark;
    // An opacity of 1.7 is stored as 1 and one that is no number also as 1. The mark and the patch
    // get the same stored value, so the page and the chart agree.
    const double stored = finiteClamped(opacity, 0, 1, 1);
    changed.opacity = NumberBinding::constant(stored);
    return editOf(mark, std::move(changed), PropertyPatch::opacity(mark.id(), stored), QT_TRANSLATE_NOOP("ChartPanels", "Change Opacity"));
}

template <class Mark>
std::optional<MarkEdit> opacityRangeEditOf(const Mark& mark, DataRangeBound bound, double value)
{
    // There is no patch for a range: the opacity patch above carries a single number, not two
    // ends.
    auto changed = markWithBound(mark, &Mark::opacity, InspectorSectionBuilder::RangeChannel::opacity, bound, value, 0, 1);
    if (!changed)
        return std::nullopt;
    return editOf(mark, std::move(*changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Opacity Range"));
}

template <class Mark>
std::optional<MarkEdit> curveEditOf(const Mark& mark, CurveType curve)
{
    Mark changed = mark;
    changed.curve = curve;
    return editOf(mark, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Curve"));
}

template <class Mark>
std::optional<MarkEdit> cornersEditOf(const Mark& mark, const CornerRadii& radii)
{
    Mark changed = mark;
    // The corners go clockwise from the top left and are limited one by one, so a radius of -3
    // becomes 0 and the other three keep their values.
    changed.cornerRadius = CornerRadii(finiteClamped(radii.topLeft, 0, 1e6), finiteClamped(radii.topRight, 0, 1e6),
        finiteClamped(radii.bottomRight, 0, 1e6), finiteClamped(radii.bottomLeft, 0, 1e6));
    return editOf(mark, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Corners"));
}

} // namespace

double finiteClamped(double value, double minimum, double maximum, double fallback)
{
    // Infinity counts as no number, so with limits 0 to 100 and fallback 3 it gives 3, not 100.
    if (!std::isfinite(value))
        value = fallback;
    // The fallback may itself be no number, as when a width edit passes the width stored in the
    // mark. Without this second step NaN would come out of std::clamp.
    if (!std::isfinite(value))
        value = minimum;
    // Needs minimum <= maximum, which std::clamp requires of its callers. The fallback is limited
    // too.
    return std::clamp(value, minimum, maximum);
}

DashFields dashFields(const std::vector<double>& dashArray)
{
    // An empty array leaves both fields at their defaults and a single entry leaves the gap at its
    // default. Entries after the second are not shown: {6, 3, 2, 3} reads as dash 6 and gap 3.
    DashFields fields;
    if (!dashArray.empty())
        fields.dash = finiteClamped(dashArray[0], 0, maximumDash);
    if (dashArray.size() >= 2)
        fields.gap = finiteClamped(dashArray[1], 0, maximumDash);
    return fields;
}

std::vector<double> dashArrayFor(double dash, double gap)
{
    dash = finiteClamped(dash, 0, maximumDash);
    gap = finiteClamped(gap, 0, maximumDash);
    // Compared after limiting, so -3 and -1 also end up as the empty array, the form for a solid
    // line. A dash of 4 with gap 0 is kept as {4, 0}, and 250 with 2 becomes {100, 2}.
    if (dash == 0 && gap == 0)
        return {};
    return {dash, gap};
}

ColorScaleSpec scaleWithDomainBound(const ColorScaleSpec& scale, DataRangeBound bound, double value,
    const inspector::DataExtent& extent)
{
    if (!std::isfinite(value))
        return scale;
    double low = 0;
    double high = 1;
    // The end that is not being set comes from the scale's own numeric domain, else from the data,
    // else from 0 to 1. Data with an end that is not finite is passed over as a whole.
    if (const auto domain = InspectorSectionBuilder::numericDomainExtent(scale.domain)) {
        low = domain->first;
        high = domain->second;
    } else if (extent && std::isfinite(extent->first) && std::isfinite(extent->second)) {
        low = extent->first;
        high = extent->second;
    }
    // The end being set stops at the other one, which does not move: on a domain of 0 to 10, a
    // minimum of 15 gives 10 to 10.
    if (bound == DataRangeBound::minimum)
        low = std::min(value, high);
    else
        high = std::max(value, low);
    ColorScaleSpec changed = scale;
    // Both ends are written even though one was typed, so the result has an explicit two-number
    // domain whatever the scale had before.
    changed.domain = std::vector<LiteralValue> {LiteralValue::number(low), LiteralValue::number(high)};
    return changed;
}

ColorBinding bindingOfFill(const inspector::FillValue& fill)
{
    if (const Color* color = fill.solidColor())
        return ColorBinding::constant(*color);
    // A fill without a solid colour must hold a gradient, since the spec is dereferenced
    // unchecked.
    return ColorBinding::gradient(*fill.gradientSpec());
}

std::optional<MarkEdit> barFillEdit(const BarMark& bar, const inspector::FillValue& fill)
{
    return colorPatchedFillEditOf(bar, fill);
}

std::optional<MarkEdit> barBorderColorEdit(const BarMark& bar, const Color& color)
{
    return outlineColorEditOf(bar, color, QT_TRANSLATE_NOOP("ChartPanels", "Change Border Color"));
}

std::optional<MarkEdit> barBorderWidthEdit(const BarMark& bar, double width)
{
    BarMark changed = bar;
    // A width that is no number falls back to the width the bar has.
    changed.strokeWidth = finiteClamped(width, 0, maximumBorderWidth, bar.strokeWidth);
    // A width typed for a bar without a stroke needs a colour to be seen; gray is what
    // borderWellColor shows for such a bar. Width 0 adds no stroke.
    if (hasNoStroke(bar) && changed.strokeWidth > 0)
        changed.stroke = ColorBinding::constant(systemColors::gray);
    return editOf(bar, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Border Width"));
}

std::optional<MarkEdit> barDashEdit(const BarMark& bar, double dash, double gap)
{
    BarMark changed = bar;
    changed.dashArray = dashArrayFor(dash, gap);
    // Tests the stored width, which this edit does not change: a bar 0 wide gets its dash but no
    // stroke.
    if (hasNoStroke(bar) && bar.strokeWidth > 0)
        changed.stroke = ColorBinding::constant(systemColors::gray);
    return editOf(bar, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Dash"));
}

std::optional<MarkEdit> barCornersEdit(const BarMark& bar, const CornerRadii& radii)
{
    return cornersEditOf(bar, radii);
}

std::optional<MarkEdit> lineStrokeColorEdit(const LineMark& line, const Color& color)
{
    LineMark changed = line;
    changed.stroke = ColorBinding::constant(color);
    // Unlike outlineColorEditOf this leaves a width of 0 alone, so the colour is the whole change
    // and the patch can go along each time.
    return editOf(line, std::move(changed), PropertyPatch::strokeConstantColor(line.id(), color), QT_TRANSLATE_NOOP("ChartPanels", "Change Stroke Color"));
}

std::optional<MarkEdit> lineStrokeWidthEdit(const LineMark& line, double width)
{
    LineMark changed = line;
    changed.strokeWidth = finiteClamped(width, 0, maximumBorderWidth, line.strokeWidth);
    // Read out before changed is moved from in the call below.
    const double stored = changed.strokeWidth;
    return editOf(line, std::move(changed), PropertyPatch::strokeWidth(line.id(), stored), QT_TRANSLATE_NOOP("ChartPanels", "Change Stroke Width"));
}

std::optional<MarkEdit> lineDashEdit(const LineMark& line, double dash, double gap)
{
    LineMark changed = line;
    changed.dashArray = dashArrayFor(dash, gap);
    // A copy is needed because the arguments of one call have no fixed order: the vector inside
    // changed may already have been moved away when the patch is built.
    std::vector<double> pattern = changed.dashArray;
    return editOf(line, std::move(changed), PropertyPatch::dashArray(line.id(), std::move(pattern)), QT_TRANSLATE_NOOP("ChartPanels", "Change Dash"));
}

std::optional<MarkEdit> lineOpacityEdit(const LineMark& line, double opacity)
{
    return opacityEditOf(line, opacity);
}

std::optional<MarkEdit> lineCurveEdit(const LineMark& line, CurveType curve)
{
    return curveEditOf(line, curve);
}

std::optional<MarkEdit> lineOpacityRangeEdit(const LineMark& line, DataRangeBound bound, double value)
{
    return opacityRangeEditOf(line, bound, value);
}

std::optional<MarkEdit> areaStrokeColorEdit(const AreaMark& area, const Color& color)
{
    return outlineColorEditOf(area, color, QT_TRANSLATE_NOOP("ChartPanels", "Change Stroke Color"));
}

std::optional<MarkEdit> areaStrokeWidthEdit(const AreaMark& area, double width)
{
    AreaMark changed = area;
    changed.strokeWidth = finiteClamped(width, 0, maximumBorderWidth, area.strokeWidth);
    std::optional<PropertyPatch> patch = PropertyPatch::strokeWidth(area.id(), changed.strokeWidth);
    // An area without a stroke gets a black one, the colour areaWellColor shows for it. The patch
    // holds only the width, so it is dropped when the stroke is added as well.
    if (!area.stroke && changed.strokeWidth > 0) {
        changed.stroke = ColorBinding::constant(Color::srgb(0, 0, 0));
        patch.reset();
    }
    return editOf(area, std::move(changed), std::move(patch), QT_TRANSLATE_NOOP("ChartPanels", "Change Stroke Width"));
}

std::optional<MarkEdit> areaDashEdit(const AreaMark& area, double dash, double gap)
{
    AreaMark changed = area;
    changed.dashArray = dashArrayFor(dash, gap);
    std::optional<PropertyPatch> patch = PropertyPatch::dashArray(area.id(), changed.dashArray);
    // The same rule as for the width: a stroke added here is not in the dash patch, so the patch
    // is dropped. An area 0 wide gets no stroke and keeps its patch.
    if (!area.stroke && area.strokeWidth > 0) {
        changed.stroke = ColorBinding::constant(Color::srgb(0, 0, 0));
        patch.reset();
    }
    return editOf(area, std::move(changed), std::move(patch), QT_TRANSLATE_NOOP("ChartPanels", "Change Dash"));
}

std::optional<MarkEdit> areaFillEdit(const AreaMark& area, const inspector::FillValue& fill)
{
    return colorPatchedFillEditOf(area, fill);
}

std::optional<MarkEdit> areaOpacityEdit(const AreaMark& area, double opacity)
{
    return opacityEditOf(area, opacity);
}

std::optional<MarkEdit> areaOpacityRangeEdit(const AreaMark& area, DataRangeBound bound, double value)
{
    return opacityRangeEditOf(area, bound, value);
}

std::optional<MarkEdit> areaCurveEdit(const AreaMark& area, CurveType curve)
{
    return curveEditOf(area, curve);
}

Color areaWellColor(const std::optional<ColorBinding>& stroke)
{
    // Black must match the stroke that areaStrokeWidthEdit and areaDashEdit add, or the well would
    // change colour when a width is typed.
    return stroke ? lineWellColor(*stroke) : Color::srgb(0, 0, 0);
}

std::optional<MarkEdit> cellFillEdit(const CellMark& cell, const inspector::FillValue& fill)
{
    CellMark changed = cell;
    changed.fill = bindingOfFill(fill);
    // Cells go without a patch even for a solid colour, which is why this does not use
    // colorPatchedFillEditOf.
    return editOf(cell, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Fill"));
}

std::optional<MarkEdit> cellOpacityEdit(const CellMark& cell, double opacity)
{
    CellMark changed = cell;
    // Limited as in opacityEditOf, but without that function's patch.
    changed.opacity = NumberBinding::constant(finiteClamped(opacity, 0, 1, 1));
    return editOf(cell, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Opacity"));
}

std::optional<MarkEdit> cellOpacityRangeEdit(const CellMark& cell, DataRangeBound bound, double value)
{
    return opacityRangeEditOf(cell, bound, value);
}

std::optional<MarkEdit> cellCornersEdit(const CellMark& cell, const CornerRadii& radii)
{
    return cornersEditOf(cell, radii);
}

std::optional<MarkEdit> pointFillEdit(const PointMark& point, const inspector::FillValue& fill)
{
    PointMark changed = point;
    changed.fill = bindingOfFill(fill);
    std::optional<PropertyPatch> patch;
    // The patch takes the binding, not the bare colour, and must be built before changed is moved
    // from. A gradient gets no patch.
    if (fill.solidColor())
        patch = PropertyPatch::fill(point.id(), changed.fill);
    return editOf(point, std::move(changed), std::move(patch), QT_TRANSLATE_NOOP("ChartPanels", "Change Fill"));
}

std::optional<MarkEdit> pointOpacityEdit(const PointMark& point, double opacity)
{
    return opacityEditOf(point, opacity);
}

std::optional<MarkEdit> pointSizeEdit(const PointMark& point, double size)
{
    PointMark changed = point;
    // Size 0 becomes 1, 5000 becomes 2000, and a value that is no number becomes 36.
    const double stored = finiteClamped(size, 1, 2000, 36);
    changed.markerSize = NumberBinding::constant(stored);
    return editOf(point, std::move(changed), PropertyPatch::markerSize(point.id(), stored), QT_TRANSLATE_NOOP("ChartPanels", "Change Marker Size"));
}

std::optional<MarkEdit> pointShapeEdit(const PointMark& point, PointShape shape)
{
    PointMark changed = point;
    // Replaces a shape binding that follows a field, along with its range of shapes.
    changed.shape = ShapeBinding::constant(shape);
    return editOf(point, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Marker Shape"));
}

std::optional<MarkEdit> pointRangeEdit(const PointMark& point, InspectorSectionBuilder::RangeChannel channel,
    DataRangeBound bound, double value)
{
    // Any channel other than opacity is handled as the marker size, with the limits pointSizeEdit
    // uses.
    const bool opacity = channel == InspectorSectionBuilder::RangeChannel::opacity;
    auto changed = opacity ? markWithBound(point, &PointMark::opacity, channel, bound, value, 0, 1)
                           : markWithBound(point, &PointMark::markerSize, channel, bound, value, 1, 2000);
    if (!changed)
        return std::nullopt;
    return editOf(point, std::move(*changed), std::nullopt, opacity ? QT_TRANSLATE_NOOP("ChartPanels", "Change Opacity Range")
                                                                 : QT_TRANSLATE_NOOP("ChartPanels", "Change Size Range"));
}

PointShape shownShape(const ShapeBinding& shape)
{
    if (const auto* constant = std::get_if<ShapeBinding::Constant>(&shape.binding))
        return constant->shape;
    // std::get throws if the binding is neither a constant nor a field.
    const auto& field = std::get<ShapeBinding::Field>(shape.binding);
    // A field shows the first shape of its range, or a circle when the range is empty.
    return field.range.empty() ? PointShape::circle : field.range.front();
}

Color lineWellColor(const ColorBinding& stroke)
{
    if (const auto* constant = std::get_if<ColorBinding::Constant>(&stroke.binding))
        return constant->color;
    // A stroke with no single colour, such as a gradient, shows as black.
    return Color::srgb(0, 0, 0);
}

Color borderWellColor(const std::optional<ColorBinding>& stroke)
{
    // Two cases fall through to gray: no stroke at all, and a stroke whose colour is not constant.
    if (stroke)
        if (const auto* constant = std::get_if<ColorBinding::Constant>(&stroke->binding))
            return constant->color;
    return systemColors::gray;
}

} // namespace vorn::panels
