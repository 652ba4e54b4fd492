#include "VornTrevani/DistributionCharts/BinnedDistributionChartSpec.h"
#include "VornTrevani/DistributionCharts/BinnedDistributionChartModel.h"
#include "VornTrevani/DistributionCharts/HistogramDisplayBins.h"

#include "DistributionChartSpecStyle.h"

#include <ChartSpec/Items/AnnotationItem.h>
#include <ChartSpec/Items/AreaMark.h>
#include <ChartSpec/Items/AxisItem.h>
#include <ChartSpec/Items/BarMark.h>
#include <ChartSpec/Items/FunctionPlotMark.h>
#include <ChartSpec/Items/LineMark.h>

namespace vorn {

namespace {

using namespace chart;
using namespace distributionchartstyle;

// Dash patterns as alternating drawn and blank lengths; an empty list is a solid line. {5, 2, 1,
// 2} reads as a long dash, a gap, a short dash, a gap.
std::vector<double> dashOf(ProfileDistributionOverlay overlay)
{
    switch (overlay) {
    case ProfileDistributionOverlay::normal: return {};
    case ProfileDistributionOverlay::logNormal: return {5, 3};
    case ProfileDistributionOverlay::exponential: return {2, 3};
    case ProfileDistributionOverlay::uniform: return {8, 3};
    case ProfileDistributionOverlay::bimodal: return {5, 2, 1, 2};
    }
    return {};
}

AnnotationInteraction lineInteraction()
{
    AnnotationInteraction interaction;
    interaction.hoverable = true;
    interaction.hoverStroke = guideBlack(true);
    interaction.snapEnabled = true;
    // The same distance as markerReach in the pointer code, so a line snaps where the pointer
    // would also select it. Change the two together.
    interaction.snapRadiusPx = 5;
    interaction.haptic = HapticPattern::alignment;
    return interaction;
}

// Shared by guidelines and percentiles, which differ in id, dash and stroke. The id must be unique
// within the chart, hence the callers' prefixes.
AnnotationItem guideLine(std::string id, double value, std::vector<double> dash, Color stroke)
{
    AnnotationLineStyle line;
    line.stroke = stroke;
    line.strokeWidth = 2;
    line.dashArray = std::move(dash);
    AnnotationItem item = AnnotationItem::line(std::move(id), AnnotationAxis::x, AnnotationAnchorValue::number(value), line,
        std::nullopt, lineInteraction());
    item.zIndex = 22;
    return item;
}

// Tells whether the open menu belongs to this line. The target is a variant that may hold the null
// bar instead of a selection, in which case no line matches.
bool isMenuTarget(const BinnedDistributionChartModel& model, const DistributionChartSelection& selection)
{
    const auto& target = model.menuTarget();
    const auto* targetSelection = target ? std::get_if<DistributionChartSelection>(&*target) : nullptr;
    if (!targetSelection)
        return false;
    if (const auto* percentile = std::get_if<DistributionChartPercentileSelection>(&selection)) {
        const auto* other = std::get_if<DistributionChartPercentileSelection>(targetSelection);
        // Percentiles match by index alone, so one whose value changed after the menu target was
        // set still counts as the target.
        return other && other->index == percentile->index;
    }
    return *targetSelection == selection;
}

// The count axis (the model's fixed domain when it has one), then the value axis.
void addAxes(Chart& chart, const BinnedDistributionChartModel& model, const BinnedDistributionChartSpecOptions& options,
    const BinnedDistributionColumn& data)
{
    const bool expanded = options.isExpanded;
    const auto domainX = model.domainX();
    AxisItem yAxis = countAxis(expanded, options.isDarkAppearance);
    // Without an override the axis keeps the domain that countAxis gave it.
    if (const auto& y = model.domainYOverride())
        yAxis.domain = DomainSpec::fixed(double(y->lowerBound), double(y->upperBound));
    chart.items.emplace_back(yAxis);

    AxisItem xAxis("x-axis", AxisEdge::bottom, ScaleType::linear);
    xAxis.zIndex = 50;
    xAxis.visible = expanded;
    xAxis.domain = DomainSpec::fixed(domainX.lowerBound, domainX.upperBound);
    xAxis.tickFormat = TickFormat::siCompact(true);
    xAxis.style = axisStyle(options.isDarkAppearance);
    // Same condition on count and visibility as the pointer's null bar test. The inset holds the
    // bar outside the value domain, so it never covers a bin.
    if (model.showNulls() && data.nullsCount >= 1)
        xAxis.inset.right = 10;
    chart.items.emplace_back(xAxis);
}

// The fitted distributions drawn over the histogram, each dashed its own way.
void addOverlayCurves(Chart& chart, const BinnedDistributionChartModel& model,
    const BinnedDistributionChartSpecOptions& options, const BinnedDistributionColumn& data)
{
    const auto domainX = model.domainX();
    for (const DistributionOverlayCurve& curve : model.overlayCurves()) {
        // The caller must have checked that overlayExpression is set. An empty result means this
        // distribution can't be drawn for the data, and the curve is left out.
        const auto expression = options.overlayExpression(data, curve.overlay);
        if (!expression)
            continue;
        FunctionPlotMark plot("overlay-" + std::string(rawValue(curve.overlay)), *expression,
            {domainX.lowerBound, domainX.upperBound});
        plot.zIndex = 16;
        plot.plotStyle = PlotStyle::line;
        plot.stroke = ColorBinding::constant(overlayGrey);
        plot.strokeWidth = 1.25;
        plot.curve = CurveType::monotone;
        plot.dashArray = dashOf(curve.overlay);
        chart.items.emplace_back(plot);
    }
}

// The statistics' guidelines, then the percentiles' (a hovered one
// emphasised, the menu's target in the accent).
void addGuidelines(Chart& chart, const BinnedDistributionChartModel& model, const BinnedDistributionColumn& data)
{
    const auto& hovered = model.hoveredOption();
    for (const DistributionChartGuidelineType type : allDistributionChartGuidelineTypes) {
        const bool emphasised = hovered && *hovered == DistributionOptionItem(type);
        // Hovering a guideline's option previews its line even while it is switched off.
        // Percentiles get no such preview: the loop below skips hidden ones whether hovered or
        // not.
        if (!model.isGuidelineShown(type) && !emphasised)
            continue;
        using G = DistributionChartGuidelineType;
        const bool dashed = type == G::median || type == G::q1 || type == G::q3;
        const DistributionChartSelection selection = DistributionChartGuidelineSelection {type};
        // Emphasis outranks the menu accent, so a line that is both hovered and targeted is drawn
        // in the emphasised black.
        const Color stroke = isMenuTarget(model, selection) && !emphasised ? accent : guideBlack(emphasised);
        chart.items.emplace_back(guideLine("guideline-" + std::string(rawValue(type)), guidelineStatistic(data, type),
            dashed ? std::vector<double> {4, 2} : std::vector<double> {}, stroke));
    }

    for (const PercentilOptionPtr& option : model.percentiles()) {
        // The value has to be present before it is dereferenced below; a percentile without one
        // has no place on the axis.
        if (!option || !option->value() || !option->showInChart())
            continue;
        const bool emphasised = hovered && *hovered == DistributionOptionItem(DistributionOptionPercentile {option->index()});
        const DistributionChartSelection selection = DistributionChartPercentileSelection {option->index(), *option->value()};
        const Color stroke = isMenuTarget(model, selection) && !emphasised ? accent : guideBlack(emphasised);
        chart.items.emplace_back(guideLine("percentile-" + option->id().toString(), *option->value(), {4, 2}, stroke));
    }
}

// The span a hovered statistic's info covers, as a line near the top of the
// chart (the nulls' at their count), its points added to `columns`.
void addInfoLine(Chart& chart, std::vector<DataColumn>& columns, const BinnedDistributionChartModel& model,
    const BinnedDistributionColumn& data, DistributionChartInfo info, const std::optional<ClosedRange<double>>& nullsBar)
{
    // Converts a pixel height, 12 short of the full plot, into a count, so the line keeps its
    // distance from the edge whatever the count scale. It falls back to 0 when the model can't
    // convert.
    const double y = model.countValue(model.chartSize().height - 12).value_or(0);
    std::optional<std::pair<double, double>> xs;
    double lineY = y;
    switch (info) {
    // One side of the mean is shown: mean 50 and deviation 8 give a line from 50 to 58.
    case DistributionChartInfo::stddev: xs = {data.meanValue, data.meanValue + data.stddev}; break;
    case DistributionChartInfo::iqr: xs = {data.percentile25, data.percentile75}; break;
    case DistributionChartInfo::nulls:
        // Without a null bar xs stays empty, and the function returns before adding a column or an
        // item.
        if (nullsBar)
            xs = {nullsBar->lowerBound, nullsBar->upperBound};
        lineY = double(data.nullsCount);
        break;
    }
    if (!xs)
        return;
    const std::string id = "ann-" + std::string(rawValue(info));
    // Two rows per column, usually fewer than the histogram's; paddedDataTable later brings the
    // columns to a common length.
    columns.push_back(DataColumn::numeric(id + "-x", {xs->first, xs->second}));
    columns.push_back(DataColumn::numeric(id + "-y", {lineY, lineY}));
    LineMark line(id, ChannelBinding::field(id + "-x"), ChannelBinding::field(id + "-y"));
    line.zIndex = 28;
    line.stroke = ColorBinding::constant(guideBlack(true));
    line.strokeWidth = 1.5;
    chart.items.emplace_back(line);
}

// Positions and height are literal values rather than field references, so the bar needs no rows
// in the data table.
void addNullsBar(Chart& chart, const BinnedDistributionChartModel& model, const BinnedDistributionColumn& data,
    const ClosedRange<double>& nullsBar)
{
    BarMark bar("null-bar", ChannelBinding::value(double(data.nullsCount)));
    bar.zIndex = 14;
    bar.x0 = ChannelBinding::value(nullsBar.lowerBound);
    bar.x1 = ChannelBinding::value(nullsBar.upperBound);
    const bool targeted = model.menuTarget() && std::holds_alternative<DistributionChartNullsTarget>(*model.menuTarget());
    bar.fill = ColorBinding::constant(targeted ? accent : nullBarGrey);
    chart.items.emplace_back(bar);
}

} // namespace

// The larger insets go with the expanded chart, the one that shows its x axis.
EdgeInsets binnedDistributionChartMargin(bool isExpanded)
{
    return isExpanded ? EdgeInsets {4, 36, 16, 4} : EdgeInsets {2, 4, 2, 4};
}

Chart binnedDistributionChartSpec(const BinnedDistributionChartModel& model, const BinnedDistributionChartSpecOptions& options)
{
    Chart chart;
    chart.margin = binnedDistributionChartMargin(options.isExpanded);
    const auto& data = model.data();
    // Without bins the chart has its margin and nothing else: no axes, no items and no
    // interactions.
    if (!data || data->bins.empty())
        return chart;
    const bool expanded = options.isExpanded;
    const std::vector<BinnedDistributionPoint> bins = histogramDisplayBins(*data);
    const std::vector<double> edges = histogramBinEdges(bins);
    std::vector<DataColumn> columns = histogramAreaColumns(bins);

    addAxes(chart, model, options, *data);

    AreaMark area = accentArea("hist-area", "hist-x", "hist-y", accentAt);
    // Holds each count level until the next x, which turns the area's points into flat-topped
    // histogram steps.
    area.curve = CurveType::stepAfter;
    chart.items.emplace_back(area);

    // Fitted curves and the info line belong to the expanded chart; the guidelines and the null
    // bar are drawn in both forms.
    if (expanded && options.overlayExpression)
        addOverlayCurves(chart, model, options, *data);
    addGuidelines(chart, model, *data);

    const auto& hovered = model.hoveredOption();
    const auto nullsBar = model.nullsBarDomain();
    if (expanded && hovered)
        if (const auto* info = std::get_if<DistributionChartInfo>(&*hovered))
            addInfoLine(chart, columns, model, *data, *info, nullsBar);
    if (nullsBar)
        addNullsBar(chart, model, *data, *nullsBar);

    // Comes after the last helper that can append columns, since the move leaves the vector
    // unusable.
    chart.data = paddedDataTable(std::move(columns));

    PointHoverInteraction hover = pointHover("binned-hover");
    hover.indicatorStyle = PointHoverIndicatorStyle::dot;
    hover.indicatorWidth = 1;
    hover.hoverChrome = PointHoverChrome {edges, accentAt(0.25), accent, 1, expanded};
    chart.interactions.emplace_back(hover);

    chart.interactions.emplace_back(binRange("binned-range", edges, accentAt));
    return chart;
}

} // namespace vorn
