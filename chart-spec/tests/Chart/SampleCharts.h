/*
 * Builds one fixed chart in code, from the margin and data table through the items to the
 * interactions. The golden tests compare its written text with complete-chart.json, so each value
 * and the order in which items are added are part of the expected bytes. Other tests copy the
 * chart and alter the copy to check equality. Fields not set here keep the model's defaults, which
 * the fixture records too.
 */
#pragma once
// A chart that holds every item kind and every interaction kind, with most
// optional fields set, for the golden fixture and round trips.

#include "ChartSpec/Chart/Chart.h"

namespace vorn::chart::testing {

// Returns a new chart by value at each call, so a test may change its copy freely. A new item kind
// needs an entry here, since a golden test looks for each kind's tag, and any edit has to be
// matched in the fixture.
inline Chart completeChart()
{
    Chart chart;
    chart.margin = EdgeInsets {24, 16, 40, 56};
    chart.background = Color::srgb(1, 1, 1, 1);
    // The three columns have three rows each. std::nullopt stands for a missing cell and appears
    // in both a categorical and a numeric column. 86400000 is the number of milliseconds in a day,
    // so the temporal cells lie one day apart.
    chart.data = DataTable({
        DataColumn::categorical("region", {"North", std::nullopt, "South"}),
        DataColumn::numeric("sales", {12.5, 7, std::nullopt}),
        DataColumn::temporal("day", {0, 86400000, 172800000}),
    });
    chart.animation = ChartAnimation::milliseconds(250, ChartAnimation::Easing::easeInOut);

    // Fills in the nested style types in one go: gradient, dashed stroke, uneven corners and
    // shadow, each with values that differ from one another so that swapped fields would show in
    // the fixture.
    RectItem rect("background-panel", ItemPosition::absolute(10, 20),
        MarkStyle(FillStyle::gradient(GradientSpec::linear(Color::srgb(1, 0, 0), Color::srgb(0, 0, 1))),
            StrokeStyle(Color::srgb(0, 0, 0, 0.5), 2, LineCap::round, LineJoin::bevel, {4, 2}), CornerRadii(4, 4, 0, 0),
            ShadowSpec(Color::srgb(0, 0, 0, 0.2), 1, 2, 6, 0), 0.9));
    rect.size = ItemSize::fixed(200, 100);
    // The lowest z-index in the chart puts the panel first in drawing order, while the title's 100
    // puts it last although it is stored second.
    rect.zIndex = -1;
    chart.items.emplace_back(rect);

    TextItem title("chart-title", ItemPosition::relative(Anchor::top, 0, -28), "Sales by region",
        Font {std::string(Font::defaultFamily), 15, FontWeight::w600, false});
    title.zIndex = 100;
    title.alignment = TextAlignment::center;
    chart.items.emplace_back(title);

    // The two axes divide the optional settings between them: this one has a label, a sort by
    // another field and a visible window, the next a fixed domain, ticks, a grid and style
    // overrides.
    AxisItem xAxis("x-axis", AxisEdge::bottom, ScaleType::band);
    xAxis.label = "Region";
    xAxis.sort = AxisSort::byField("sales", AxisSortOrder::desc, AxisSortAggregate::sum);
    xAxis.visibleWindow = AxisVisibleWindow {0, 12};
    chart.items.emplace_back(xAxis);

    AxisItem yAxis("y-axis", AxisEdge::left, ScaleType::linear);
    yAxis.domain = DomainSpec::fixed(0, 100);
    yAxis.tickCount = TickCount::fixed(5);
    // One tick format wraps another, so the fixture covers the recursive form as well.
    yAxis.tickFormat = TickFormat::wrapped("", " units", TickFormat::number(1));
    yAxis.grid = Grid::defaultGrid();
    yAxis.inset = EdgeInsets {0, 0, 4, 0};
    yAxis.style.tickRotation = TickRotation::fixed(-45);
    yAxis.style.labelColor = Color::srgb(0.2, 0.2, 0.2);
    yAxis.style.labelWidth = 120;
    chart.items.emplace_back(yAxis);

    // "bars" is the id of the bar mark added further down. The legend comes before it in the list,
    // so the reference is by name and not by position.
    LegendItem legend("legend", LegendSource {"bars", LegendChannel::color});
    legend.title = "Region";
    legend.labelOverrides = {{"North", "N"}, {"South", "S"}};
    legend.hiddenValues = {"West"};
    legend.maxEntries = 10;
    chart.items.emplace_back(legend);

    ImageItem logo("logo", ItemPosition::relative(Anchor::bottomRight, -8, -8), "asset-1", 64, 32);
    logo.positionPinned = true;
    logo.style.fit = ImageFit::cover;
    chart.items.emplace_back(logo);

    BarMark bars("bars", ChannelBinding::field("sales"));
    bars.x = ChannelBinding::field("region");
    // The explicit domain mixes a string and a number, so both kinds of literal value are written.
    bars.fill = ColorBinding::field("region",
        ColorScaleSpec(ColorScaleKind::ordinal, {Color::srgb(0.1, 0.2, 0.3), Color::srgb(0.4, 0.5, 0.6)},
            std::vector<LiteralValue> {LiteralValue::string("North"), LiteralValue::number(2)}));
    bars.cornerRadius = CornerRadii(0, 3, 3, 0);
    bars.series = {SeriesEncoding {"region", SeriesLayout::grouped, std::vector<std::string> {"North", "South"}, 0.2}};
    bars.label = MarkLabel {TextBinding::field("sales", TickFormat::currency("$", 2)), LabelPlacement {Anchor::top, true, 0, -4}};
    chart.items.emplace_back(bars);

    LineMark line("line", ChannelBinding::field("day"), ChannelBinding::field("sales"));
    line.curve = CurveType::monotone;
    line.dashArray = {3, 3};
    line.opacity = NumberBinding::field("sales", 0.2, 1);
    chart.items.emplace_back(line);

    AreaMark area("area", ChannelBinding::field("day"), ChannelBinding::field("sales"));
    // The bindings in this chart cover fields, numbers and text: 0.0 here, and "total" in the cell
    // mark.
    area.x0 = ChannelBinding::value(0.0);
    area.stroke = ColorBinding::constant(Color::srgb(0, 0, 0));
    area.gaps = true;
    chart.items.emplace_back(area);

    PointMark points("points", ChannelBinding::field("day"), ChannelBinding::field("sales"));
    points.shape = ShapeBinding::field("region", {"North", "South"}, {PointShape::circle, PointShape::diamond});
    points.markerSize = NumberBinding::field("sales", 16, 64);
    chart.items.emplace_back(points);

    CellMark cells("cells", ChannelBinding::field("region"), ChannelBinding::value("total"));
    cells.fill = ColorBinding::gradient(GradientSpec::radial(Color::srgb(1, 1, 0), Color::srgb(0, 1, 1)));
    cells.label = MarkLabel {TextBinding::constant("cell")};
    chart.items.emplace_back(cells);

    // One of the two positions is left out, which covers an absent channel binding.
    RuleMark rule("target", std::nullopt, ChannelBinding::value(50.0));
    rule.dashArray = {6, 4};
    chart.items.emplace_back(rule);

    // The range runs from a number to a category, so both kinds of anchor value appear in one
    // annotation.
    chart.items.emplace_back(AnnotationItem::range("band", AnnotationAxis::y, AnnotationAnchorValue::number(20),
        AnnotationAnchorValue::category("high"), AnnotationLineStyle {}, AnnotationAreaStyle {Color::srgb(0, 0.5, 0), 0.2},
        "Target band", AnnotationInteraction {}));

    // The expression is the standard normal density, which peaks at about 0.399 where x is 0.
    FunctionPlotMark curve("overlay-normal", "exp(-pow(x, 2) / 2) / sqrt(2 * PI)", {-3, 3});
    curve.plotStyle = PlotStyle::area;
    chart.items.emplace_back(curve);

    PointHoverInteraction hover {"hover"};
    hover.mode = PointHoverMode::x;
    hover.indicatorColor = Color::srgb(0, 0.48, 1);
    hover.hoverChrome = PointHoverChrome {{0, 10, 20}, Color::srgb(0, 0, 1, 0.25), Color::srgb(0, 0, 1), 1, false};
    chart.interactions.emplace_back(hover);
    RangeInteraction range {"range"};
    range.binEdges = std::vector<double> {0, 10, 20};
    range.haptics.commit = HapticPattern::levelChange;
    chart.interactions.emplace_back(range);
    chart.interactions.emplace_back(RectSelectInteraction {"box", 3, HapticConfig::none()});
    // The equality test removes the last interaction and expects the charts to differ, so this
    // list must not be empty.
    chart.interactions.emplace_back(PointSelectInteraction {"select", 16});
    return chart;
}

} // namespace vorn::chart::testing
