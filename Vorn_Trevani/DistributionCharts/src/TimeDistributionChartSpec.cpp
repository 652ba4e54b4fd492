/*
 * Translates the model into a chart description: axes, a filled area of counts, an optional marker
 * and null bar, and the hover and range interactions. Rows with both a date and a count become
 * buckets, which supply the area's points and the edges for range selection. All horizontal values
 * are milliseconds since 1970, so axis, area, edges and null bar line up. Without buckets the
 * chart has no table, axes or marks but still carries its interactions.
 */
#include "VornTrevani/DistributionCharts/TimeDistributionChartSpec.h"

#include "DistributionChartSpecStyle.h"

#include <ChartSpec/Items/AnnotationItem.h>
#include <ChartSpec/Items/AreaMark.h>
#include <ChartSpec/Items/BarMark.h>

#include <algorithm>

namespace vorn {

using namespace chart;
using namespace distributionchartstyle;

namespace {

const Color timeAccent = Color::srgb(48 / 255.0, 176 / 255.0, 199 / 255.0, 1);
Color timeAccentAt(double alpha) { return Color::srgb(48 / 255.0, 176 / 255.0, 199 / 255.0, alpha); }
const Color markerBlack = Color::srgb(0, 0, 0, 0.85);

double milliseconds(const Date& date) { return date.secondsSince1970() * 1000.0; }

// The model's dates that have a count, in its order.
std::vector<TimeDistributionChartBucket> countedBuckets(const TimeDistributionChartModel& model)
{
    std::vector<TimeDistributionChartBucket> buckets;
    if (const auto& data = model.data(); data && data->values) {
        for (int64_t i = 0; i < data->values->count(); ++i) {
            const auto cell = (*data->values)[i];
            const Date* date = cell ? std::get_if<Date>(&*cell) : nullptr;
            const auto count = data->counts ? integerCount((*data->counts)[i]) : std::nullopt;
            // Rows without a date or a count are left out, so a bucket's place in this list can
            // differ from its row. The stored index keeps the link back to the model.
            if (date && count)
                buckets.push_back({i, *date, *count});
        }
    }
    return buckets;
}

// The time axis, then the count axis.
void addTimeAxes(Chart& chart, const TimeDistributionChartModel& model, bool isExpanded, bool isDarkAppearance)
{
    AxisItem xAxis("x-axis", AxisEdge::bottom, ScaleType::time);
    xAxis.zIndex = 50;
    // The collapsed chart hides the axis but still needs it, as it carries the domain and the
    // inset.
    xAxis.visible = isExpanded;
    // The model's own domain, not one rounded out to nice dates: the
    // pointer's dates and the null bar's place are read from the model,
    // so the chart must draw where the model measures.
    const auto [low, high] = model.plotDomain();
    xAxis.domain = DomainSpec::fixed(milliseconds(low), milliseconds(high));
    xAxis.tickCount = TickCount::automatic(150);
    xAxis.grid = Grid {foreground(isDarkAppearance, 0.12), 1, {4, 3}, EdgeInsets {0, 0, 16, 0}};
    // The same room that plotWidth() subtracts. If the two differed, the dates read under the
    // pointer would drift from the ones drawn.
    if (model.keepsNullBarRoom())
        xAxis.inset.right = TimeDistributionChartModel::nullBarRoom;
    xAxis.style = axisStyle(isDarkAppearance);
    xAxis.style.tickTextAnchor = TickTextAnchor::start;
    xAxis.style.tickTextOffset = 4;
    chart.items.emplace_back(xAxis);
    AxisItem yAxis = countAxis(isExpanded, isDarkAppearance);
    yAxis.tickCount = TickCount::defaultCount();
    chart.items.emplace_back(yAxis);
}

// The hovered earliest or latest date, marked by a line.
void addExtremeMarker(Chart& chart, const std::vector<TimeDistributionChartBucket>& buckets, bool isMin)
{
    // Needs at least one bucket, since an empty list would leave nothing to dereference. The
    // extremes come from the counted buckets, so the line stands on a date that is drawn.
    const auto [earliest, latest] = std::minmax_element(buckets.begin(), buckets.end(),
        [](const auto& a, const auto& b) { return a.date < b.date; });
    AnnotationItem marker = AnnotationItem::line(isMin ? "ann-min" : "ann-max", AnnotationAxis::x,
        AnnotationAnchorValue::number(milliseconds((isMin ? earliest : latest)->date)));
    marker.primaryLine().stroke = markerBlack;
    marker.primaryLine().strokeWidth = 2;
    marker.zIndex = 22;
    chart.items.emplace_back(marker);
}

} // namespace

EdgeInsets timeDistributionChartMargin(bool isExpanded)
{
    return isExpanded ? EdgeInsets {4, 36, 20, 4} : EdgeInsets {2, 4, 2, 4};
}

TimeDistributionChartSpec timeDistributionChartSpec(const TimeDistributionChartModel& model, bool isExpanded,
    bool isDarkAppearance)
{
    TimeDistributionChartSpec out;
    Chart& chart = out.chart;
    chart.margin = timeDistributionChartMargin(isExpanded);

    out.buckets = countedBuckets(model);

    std::vector<std::optional<double>> xs;
    std::vector<std::optional<double>> ys;
    for (const TimeDistributionChartBucket& bucket : out.buckets) {
        xs.emplace_back(milliseconds(bucket.date));
        ys.emplace_back(double(bucket.count));
        // Collects the start of each bucket. One closing edge is added below, which leaves one
        // more edge than there are buckets.
        out.binEdges.push_back(milliseconds(bucket.date));
    }
    // A lone bucket is one bar a time unit wide (the area's top runs to the
    // next bucket's start), in the middle of an axis three units wide.
    const bool single = out.buckets.size() == 1;
    if (out.binEdges.size() >= 2) {
        // The last bucket has no successor, so it borrows the width of the one before. Starts at
        // 0, 10 and 25 give a closing edge at 25 + 15 = 40.
        out.binEdges.push_back(out.binEdges.back() + (out.binEdges.back() - out.binEdges[out.binEdges.size() - 2]));
    } else if (single) {
        // One point spans no area, so a second point with the same count is placed at the next
        // unit's start. Both columns grow together to stay equally long.
        const double end = milliseconds(nextTimeBucketStart(out.buckets.front().date, model.granularity()));
        out.binEdges.push_back(end);
        xs.emplace_back(end);
        ys.emplace_back(double(out.buckets.front().count));
    }

    if (!out.buckets.empty()) {
        chart.data = DataTable({DataColumn::temporal("time-x", std::move(xs)), DataColumn::numeric("time-y", std::move(ys))});

        addTimeAxes(chart, model, isExpanded, isDarkAppearance);

        AreaMark area = accentArea("time-area", "time-x", "time-y", timeAccentAt);
        area.gaps = true;
        chart.items.emplace_back(area);

        const auto& hovered = model.hoveredOption();
        // The nulls option has no date to mark, and the collapsed chart shows no marker.
        if (isExpanded && hovered && *hovered != DistributionChartTimeInfo::nulls)
            addExtremeMarker(chart, out.buckets, *hovered == DistributionChartTimeInfo::min);

        // Empty when nulls are hidden, when there are none, or when the data has no dates. The
        // bar's height is the null count on the same count axis as the area.
        if (const auto bar = model.nullsBarDomain()) {
            BarMark nulls("null-bar", ChannelBinding::value(double(model.nullsCount())));
            nulls.zIndex = 14;
            nulls.x0 = ChannelBinding::value(milliseconds(bar->first));
            nulls.x1 = ChannelBinding::value(milliseconds(bar->second));
            // The bar takes the accent colour while the menu target points at it, so a change of
            // that target calls for a new spec.
            const bool targeted =
                model.menuTarget() && std::holds_alternative<DistributionChartTimeNullsTarget>(*model.menuTarget());
            nulls.fill = ColorBinding::constant(targeted ? timeAccent : nullBarGrey);
            chart.items.emplace_back(nulls);
        }
    }

    PointHoverInteraction hover = pointHover("time-hover");
    hover.showIndicator = isExpanded;
    hover.indicatorStyle = PointHoverIndicatorStyle::rule;
    hover.indicatorColor = timeAccent;
    hover.indicatorWidth = 2.5;
    chart.interactions.emplace_back(hover);

    // Receives the edges and not the buckets, so a range can also cover the last bucket's full
    // width.
    chart.interactions.emplace_back(binRange("time-range", out.binEdges, timeAccentAt));
    return out;
}

} // namespace vorn
