/*
 * Holds one of five mark types in a variant and builds changed chart items from it. The edits
 * visit the variant with the mark taken by value, so the stored mark stays as it was and the
 * caller must put the returned item to use. Bars need their own branches because their x and x0
 * are optional. Free functions beside them set the direction of an area and name the chart types.
 */
#include "VornTrevani/Exploration/ExplorationMark.h"

#include <QCoreApplication>

#include <cmath>

namespace vorn {

using namespace chart;

std::optional<ExplorationMark> ExplorationMark::from(const ChartItem& item)
{
    if (const auto* bar = item.as<BarMark>())
        return ExplorationMark(*bar);
    if (const auto* line = item.as<LineMark>())
        return ExplorationMark(*line);
    if (const auto* area = item.as<AreaMark>())
        return ExplorationMark(*area);
    if (const auto* point = item.as<PointMark>())
        return ExplorationMark(*point);
    if (const auto* cell = item.as<CellMark>())
        return ExplorationMark(*cell);
    // Axes and other items that are none of these marks end here.
    return std::nullopt;
}

const std::string& ExplorationMark::id() const
{
    // The explicit return type matters: without it the lambda would return a copy, and id() a
    // reference to a dead string.
    return std::visit([](const auto& mark) -> const std::string& { return mark.id(); }, m_payload);
}

ChartItem ExplorationMark::item() const
{
    return std::visit([](const auto& mark) { return ChartItem(mark); }, m_payload);
}

std::optional<ChartItem> ExplorationMark::bindingAxis(const std::optional<ChannelBinding>& binding,
    ExplorationShelfKey shelf) const
{
    if (shelf == ExplorationShelfKey::filter || shelf == ExplorationShelfKey::group)
        return std::nullopt;
    const bool horizontal = isHorizontalShelf(shelf);
    // Only a bar's x may be empty. Other positions fall back to a constant 0, so unbinding the
    // left shelf of a bar gives y = 0.
    const ChannelBinding orZero = binding.value_or(ChannelBinding::value(0.0));
    return std::visit(
        [&](auto mark) {
            if constexpr (std::is_same_v<decltype(mark), BarMark>) {
                if (horizontal)
                    mark.x = binding;
                else
                    mark.y = orZero;
            } else {
                (horizontal ? mark.x : mark.y) = orZero;
            }
            return ChartItem(std::move(mark));
        },
        m_payload);
}

namespace {

double radius(double value)
{
    return value >= 0 ? value : 0; // NaN fails the test too
}

} // namespace

ChartItem ExplorationMark::swappingAxes() const
{
    return std::visit(
        [](auto mark) {
            if constexpr (std::is_same_v<decltype(mark), BarMark>) {
                // x and x0 are overwritten below before y and y0 are derived from them, hence the
                // copy. A bar without x gets y = 0.
                const BarMark old = mark;
                mark.x = old.y;
                mark.y = old.x.value_or(ChannelBinding::value(0.0));
                mark.x0 = old.y0;
                mark.y0 = old.x0.value_or(ChannelBinding::value(0.0));
                // Each radius passes through radius() first, so -3 reaches unclamped as 0.
                const CornerRadii r = old.cornerRadius;
                mark.cornerRadius = CornerRadii::unclamped(radius(r.bottomLeft), radius(r.topLeft), radius(r.topRight),
                    radius(r.bottomRight));
            } else {
                std::swap(mark.x, mark.y);
            }
            return ChartItem(std::move(mark));
        },
        m_payload);
}

AreaMark areaMarkWithOrientation(AreaMark area, bool horizontal)
{
    // A horizontal area runs from x = 0 to x at each y, so both y ends carry the same binding; a
    // vertical one starts at y = 0 and has no x0.
    if (horizontal) {
        area.y0 = area.y;
        area.x0 = ChannelBinding::value(0.0);
    } else {
        area.y0 = ChannelBinding::value(0.0);
        area.x0.reset();
    }
    if (const auto* gradient = std::get_if<ColorBinding::Gradient>(&area.fill.binding)) {
        const GradientSpec& spec = gradient->gradient;
        const double angle = horizontal ? 180 : 90;
        // Only a linear gradient at the wrong angle is rebuilt, keeping its stops and coordinate
        // space. The new one is complete before the assignment replaces the fill that spec refers
        // into.
        if (spec.type() == GradientType::linear && spec.angle() != angle)
            area.fill = ColorBinding::gradient(GradientSpec(spec.type(), spec.stops(), angle, spec.coordinateSpace()));
    }
    return area;
}

const char* displayName(ExplorationChartType type)
{
    // The names are marked for translation but returned untranslated; the caller has to look them
    // up in the ExplorationChartType context.
    switch (type) {
    case ExplorationChartType::automatic: return QT_TRANSLATE_NOOP("ExplorationChartType", "Automatic");
    case ExplorationChartType::bar: return QT_TRANSLATE_NOOP("ExplorationChartType", "Bar Chart");
    case ExplorationChartType::line: return QT_TRANSLATE_NOOP("ExplorationChartType", "Line Chart");
    case ExplorationChartType::area: return QT_TRANSLATE_NOOP("ExplorationChartType", "Area Chart");
    case ExplorationChartType::scatter: return QT_TRANSLATE_NOOP("ExplorationChartType", "Scatter Plot");
    case ExplorationChartType::cell: return QT_TRANSLATE_NOOP("ExplorationChartType", "Cell Chart");
    }
    return "";
}

const char* symbolName(ExplorationChartType type)
{
    // Symbol identifiers, so unlike the names above they are not marked for translation.
    switch (type) {
    case ExplorationChartType::automatic: return "wand.and.stars";
    case ExplorationChartType::bar: return "chart.bar.fill";
    case ExplorationChartType::line: return "chart.xyaxis.line";
    case ExplorationChartType::area: return "chart.line.uptrend.xyaxis";
    case ExplorationChartType::scatter: return "chart.dots.scatter";
    case ExplorationChartType::cell: return "square.grid.3x3.fill";
    }
    return "";
}

} // namespace vorn
