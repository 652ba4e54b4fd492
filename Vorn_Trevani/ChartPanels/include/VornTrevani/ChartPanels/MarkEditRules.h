#pragma once
// The edits the mark panels make, as values: each rule takes the mark as the
// live chart holds it and the control's value, and answers the changed mark
// with the patch that shows it (when the page can apply one instead of a new
// mount) and the undo action name it is committed under. A rule answers
// none when the mark would stay as it was, so re-picking what is shown
// records no undo step.
//
// Values reach these rules from controls and from stored charts, so every
// number is made finite and limited to its control's range first.
//
// Pure; any thread (action names are translated on the calling thread).

#include "VornTrevani/ChartInspector/ColorChannelSection.h"
#include "VornTrevani/ChartInspector/ColorScaleEditing.h"
#include "VornTrevani/ChartInspector/FillValue.h"

#include "ChartSpec/Items/AreaMark.h"
#include "ChartSpec/Items/BarMark.h"
#include "ChartSpec/Items/CellMark.h"
#include "ChartSpec/Items/LineMark.h"
#include "ChartSpec/Items/PointMark.h"
#include "ChartSpec/Values/CurveType.h"
#include "ChartSpec/Patches/PropertyPatch.h"
#include "ChartSpec/Values/Geometry.h"

#include <QString>

#include <optional>
#include <vector>

namespace vorn::panels {

struct MarkEdit {
    chart::ChartItem item;
    std::optional<chart::PropertyPatch> patch;
    QString actionName;
};

// `value` within [minimum, maximum]; a value that is not a number becomes
// `fallback` (itself limited).
[[nodiscard]] double finiteClamped(double value, double minimum, double maximum, double fallback = 0);

// The Dash and Gap fields of a dash pattern: its first and second entries
// (0 where missing); later entries are not shown.
struct DashFields {
    double dash = 0;
    double gap = 0;
    friend bool operator==(const DashFields&, const DashFields&) = default;
};
[[nodiscard]] DashFields dashFields(const std::vector<double>& dashArray);
// The pattern of the two fields: none for a solid line (both 0), else
// [dash, gap], also when one of them is 0. Each field is limited to 0...100.
[[nodiscard]] std::vector<double> dashArrayFor(double dash, double gap);

// A continuous scale with one end of its domain set, never past the other
// end (which stays): the domain's numeric extent, else the column's, else
// 0 and 1, gives the ends. The new domain is two numbers; kind and colours
// stay. A value that is not a number changes nothing.
[[nodiscard]] chart::ColorScaleSpec scaleWithDomainBound(const chart::ColorScaleSpec& scale,
    InspectorSectionBuilder::DataRangeBound bound, double value, const inspector::DataExtent& extent);

// The colour binding a constant fill editor's value stands for.
[[nodiscard]] chart::ColorBinding bindingOfFill(const inspector::FillValue& fill);

// ---- bars
// The fill replaced: a solid colour with the "fill" patch, a gradient
// without one ("Change Fill").
[[nodiscard]] std::optional<MarkEdit> barFillEdit(const chart::BarMark& bar, const inspector::FillValue& fill);
// A constant border colour; a bar whose border was 0 wide gets width 1 and
// is mounted again, otherwise the "stroke" patch shows it ("Change Border
// Color").
[[nodiscard]] std::optional<MarkEdit> barBorderColorEdit(const chart::BarMark& bar, const chart::Color& color);
// The border width (0...100); a bar without a border gets a grey one when
// the width is above 0 ("Change Border Width").
[[nodiscard]] std::optional<MarkEdit> barBorderWidthEdit(const chart::BarMark& bar, double width);
// The dash pattern of the two fields; a bar without a border but with a
// width gets a grey one ("Change Dash").
[[nodiscard]] std::optional<MarkEdit> barDashEdit(const chart::BarMark& bar, double dash, double gap);
// The four corner radii, each 0 or more ("Change Corners").
[[nodiscard]] std::optional<MarkEdit> barCornersEdit(const chart::BarMark& bar, const chart::CornerRadii& radii);

// ---- lines
// A constant stroke colour with the "stroke" patch; the width stays, also
// at 0 ("Change Stroke Color").
[[nodiscard]] std::optional<MarkEdit> lineStrokeColorEdit(const chart::LineMark& line, const chart::Color& color);
// The stroke width (0...100) with the "strokeWidth" patch ("Change Stroke Width").
[[nodiscard]] std::optional<MarkEdit> lineStrokeWidthEdit(const chart::LineMark& line, double width);
// The dash pattern of the two fields with the "dashArray" patch ("Change Dash").
[[nodiscard]] std::optional<MarkEdit> lineDashEdit(const chart::LineMark& line, double dash, double gap);
// A constant opacity (0...1) with the "opacity" patch ("Change Opacity").
[[nodiscard]] std::optional<MarkEdit> lineOpacityEdit(const chart::LineMark& line, double opacity);
// The interpolation, the chart mounted again ("Change Curve"); the curve
// shown picked again records nothing.
[[nodiscard]] std::optional<MarkEdit> lineCurveEdit(const chart::LineMark& line, chart::CurveType curve);
// One end of a column-bound opacity range (0...1), never past the other
// ("Change Opacity Range"); none for a constant opacity.
[[nodiscard]] std::optional<MarkEdit> lineOpacityRangeEdit(const chart::LineMark& line,
    InspectorSectionBuilder::DataRangeBound bound, double value);

// ---- areas: as lines, with a fill and an outline that may be absent
// A colour picked for an outline 0 wide gives it width 1 (mounted again),
// as a bar's border does; otherwise the "stroke" patch shows it.
[[nodiscard]] std::optional<MarkEdit> areaStrokeColorEdit(const chart::AreaMark& area, const chart::Color& color);
// An area without an outline given a width above 0 gets a black one
// (mounted again); otherwise the "strokeWidth" patch.
[[nodiscard]] std::optional<MarkEdit> areaStrokeWidthEdit(const chart::AreaMark& area, double width);
// An area without an outline but with a width gets a black one (mounted
// again); otherwise the "dashArray" patch.
[[nodiscard]] std::optional<MarkEdit> areaDashEdit(const chart::AreaMark& area, double dash, double gap);
[[nodiscard]] std::optional<MarkEdit> areaFillEdit(const chart::AreaMark& area, const inspector::FillValue& fill);
[[nodiscard]] std::optional<MarkEdit> areaOpacityEdit(const chart::AreaMark& area, double opacity);
[[nodiscard]] std::optional<MarkEdit> areaOpacityRangeEdit(const chart::AreaMark& area,
    InspectorSectionBuilder::DataRangeBound bound, double value);
[[nodiscard]] std::optional<MarkEdit> areaCurveEdit(const chart::AreaMark& area, chart::CurveType curve);
// The outline well's colour: the constant outline's, else black.
[[nodiscard]] chart::Color areaWellColor(const std::optional<chart::ColorBinding>& stroke);

// ---- cells: every change mounts the cell again (no patch)
[[nodiscard]] std::optional<MarkEdit> cellFillEdit(const chart::CellMark& cell, const inspector::FillValue& fill);
[[nodiscard]] std::optional<MarkEdit> cellOpacityEdit(const chart::CellMark& cell, double opacity);
[[nodiscard]] std::optional<MarkEdit> cellOpacityRangeEdit(const chart::CellMark& cell,
    InspectorSectionBuilder::DataRangeBound bound, double value);
[[nodiscard]] std::optional<MarkEdit> cellCornersEdit(const chart::CellMark& cell, const chart::CornerRadii& radii);

// ---- points
// As the bar's, with a constant colour shown by the "fill" patch.
[[nodiscard]] std::optional<MarkEdit> pointFillEdit(const chart::PointMark& point, const inspector::FillValue& fill);
[[nodiscard]] std::optional<MarkEdit> pointOpacityEdit(const chart::PointMark& point, double opacity);
// A constant marker size (1...2000) with the "markerSize" patch ("Change
// Marker Size").
[[nodiscard]] std::optional<MarkEdit> pointSizeEdit(const chart::PointMark& point, double size);
// A constant shape, the chart mounted again ("Change Marker Shape").
[[nodiscard]] std::optional<MarkEdit> pointShapeEdit(const chart::PointMark& point, chart::PointShape shape);
// One end of a column-bound opacity (0...1, "Change Opacity Range") or
// marker size (1...2000, "Change Size Range") range, never past the other.
[[nodiscard]] std::optional<MarkEdit> pointRangeEdit(const chart::PointMark& point,
    InspectorSectionBuilder::RangeChannel channel, InspectorSectionBuilder::DataRangeBound bound, double value);
// The shape the pop-up shows: the constant one, else the first of a bound
// range, else a circle.
[[nodiscard]] chart::PointShape shownShape(const chart::ShapeBinding& shape);

// The colour the stroke well of a line shows: the constant stroke's, else black.
[[nodiscard]] chart::Color lineWellColor(const chart::ColorBinding& stroke);

// The colour the border well shows: the constant stroke's, else grey.
[[nodiscard]] chart::Color borderWellColor(const std::optional<chart::ColorBinding>& stroke);

} // namespace vorn::panels
