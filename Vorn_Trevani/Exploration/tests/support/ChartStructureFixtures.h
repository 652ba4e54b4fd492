#pragma once
// A small chart of every kind of row the structure outline shows: two axes,
// a bar mark with data labels, a legend over it, a text, a range and a box
// annotation, a rule and an image.

#include <ChartSpec/Chart/Chart.h>

namespace vorn::test {

inline chart::MarkLabel dataLabel()
{
    return chart::MarkLabel {chart::TextBinding::constant("v"), std::nullopt, chart::MarkLabel::defaultFont(),
        std::nullopt, 1, 0};
}

inline chart::AnnotationItem rangeAnnotation(std::string id)
{
    using namespace chart;
    return AnnotationItem::range(std::move(id), AnnotationAxis::x, AnnotationAnchorValue::number(1),
        AnnotationAnchorValue::number(2), AnnotationLineStyle {}, AnnotationAreaStyle {}, std::nullopt, {});
}

inline chart::AnnotationItem boxAnnotation(std::string id)
{
    using namespace chart;
    return AnnotationItem::box(std::move(id), AnnotationAnchorValue::number(1), AnnotationAnchorValue::number(2),
        AnnotationAnchorValue::number(3), AnnotationAnchorValue::number(4), AnnotationLineStyle {}, AnnotationAreaStyle {},
        std::string("Box"), {});
}

inline chart::TextItem textItem(std::string id, std::string text, chart::ItemPosition position = chart::ItemPosition::absolute(10, 10))
{
    return chart::TextItem(std::move(id), position, std::move(text), chart::Font {});
}

inline chart::Chart structureChart()
{
    using namespace chart;
    Chart chart;
    AxisItem x("x-axis", AxisEdge::bottom, ScaleType::band);
    AxisItem y("y-axis", AxisEdge::left, ScaleType::linear);
    y.label = "Revenue";
    y.grid = Grid {};
    BarMark bar("bar", ChannelBinding::field("b"));
    bar.x = ChannelBinding::field("a");
    bar.label = dataLabel();
    chart.items = {x, y, bar, LegendItem("legend", LegendSource {"bar"}), textItem("text", "Hello"),
        rangeAnnotation("range"), boxAnnotation("box"), RuleMark("rule", std::nullopt, std::nullopt),
        ImageItem("image", ItemPosition::relative(Anchor::center, 5, 5), "asset", 10, 10)};
    return chart;
}

} // namespace vorn::test
