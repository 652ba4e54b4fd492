/*
 * Pages a long category axis by moving a window of visible categories over it. Wheel movement
 * becomes a signed distance, distances gather in an accumulator that the caller keeps between
 * events, and each whole step shifts the window's start by one category. A moved window comes back
 * in a copy of the chart with its animation cleared, so the caller's chart stays as it was.
 */
#include "VornTrevani/Exploration/CategoryScroll.h"

#include "VornTrevani/Exploration/ExplorationMark.h"

#include <algorithm>
#include <cmath>

namespace vorn {

using namespace chart;

namespace {

bool isCategoryScale(ScaleType scale)
{
    return scale == ScaleType::band || scale == ScaleType::ordinal || scale == ScaleType::point;
}

bool isCategorical(const Chart& chart, const std::string& field)
{
    const DataColumn* column = chart.data.column(field);
    return column && column->kind() == DataKind::categorical;
}

// The category axis to page, by its index, with the mark's column on it.
// A categorical x column is paged before a categorical y column (never
// the y one instead when no x axis can page); on that side the axis at the
// usual edge (bottom, left) is taken before one at the opposite edge.
std::optional<std::pair<size_t, std::string>> scrollAxis(const Chart& chart)
{
    const auto columns = firstMarkAxisColumns(chart);
    const auto categorical = [&](ExplorationShelfKey shelf) -> std::optional<std::string> {
        const auto found = columns.find(shelf);
        if (found == columns.end() || !isCategorical(chart, found->second))
            return std::nullopt;
        return found->second;
    };
    std::optional<std::string> column = categorical(ExplorationShelfKey::bottom);
    const bool horizontal = column.has_value();
    if (!column)
        column = categorical(ExplorationShelfKey::left);
    if (!column)
        return std::nullopt;
    const AxisEdge usual = horizontal ? AxisEdge::bottom : AxisEdge::left;
    const AxisEdge opposite = horizontal ? AxisEdge::top : AxisEdge::right;
    for (const AxisEdge edge : {usual, opposite})
        for (size_t index = 0; index < chart.items.size(); ++index) {
            const AxisItem* axis = chart.items[index].as<AxisItem>();
            // The index is returned, not the pointer, because the caller needs the same axis again
            // in its copy of the chart.
            if (axis && axis->axisEdge == edge && isCategoryScale(axis->scaleType))
                return std::make_pair(index, *column);
        }
    return std::nullopt;
}

} // namespace

CategoryScroll scrollingCategoryWindow(const Chart& chart,
    const std::function<std::optional<int64_t>(const std::string&)>& categoryCount, double& accumulator, double delta)
{
    const auto axis = scrollAxis(chart);
    if (!axis)
        return {};
    const auto count = categoryCount ? categoryCount(axis->second) : std::nullopt;
    if (!count)
        return {};
    const AxisItem& item = *chart.items[axis->first].as<AxisItem>();
    const AxisVisibleWindow window = item.visibleWindow.value_or(AxisVisibleWindow {0, defaultCategoryWindow});
    // The last start that still fills the window: 30 categories with a window of 10 give 20. Below
    // 1 there is nothing to page, and the accumulator is left untouched.
    const int64_t maxStart = *count - window.count;
    if (maxStart < 1)
        return {};
    accumulator += delta;
    // Truncation rounds toward zero both ways, so the unused part keeps its sign: 2.5 steps' worth
    // moves by 2 and leaves 0.5, while -1.5 moves by -1 and leaves -0.5.
    const auto steps = static_cast<int64_t>(std::trunc(accumulator / categoryScrollStep));
    if (steps == 0)
        return {true, std::nullopt};
    accumulator -= static_cast<double>(steps) * categoryScrollStep;
    const int64_t start = std::clamp<int64_t>(window.startIndex + steps, 0, maxStart);
    // At either end the clamp gives back the old start. The steps are already off the accumulator
    // by then, so turning back responds without first working off the excess.
    if (start == window.startIndex)
        return {};
    Chart out = chart;
    out.items[axis->first].as<AxisItem>()->visibleWindow = AxisVisibleWindow {start, window.count};
    out.animation.reset();
    return {true, std::move(out)};
}

Chart withDefaultVisibleWindows(Chart chart)
{
    bool changed = false;
    for (ChartItem& item : chart.items) {
        AxisItem* axis = item.as<AxisItem>();
        // Axes that already have a window keep it, so a place the user has scrolled to is not
        // reset to 0.
        if (!axis || !isCategoryScale(axis->scaleType) || axis->visibleWindow)
            continue;
        axis->visibleWindow = AxisVisibleWindow {0, defaultCategoryWindow};
        changed = true;
    }
    if (changed)
        chart.animation.reset();
    return chart;
}

double categoryScrollDistance(QPointF pixelDelta, QPointF angleDelta)
{
    // Pixel deltas are used as they are; otherwise an angle of 120, one notch of a common wheel,
    // becomes one categoryScrollStep. The larger direction wins, and the sign is turned so that a
    // positive delta moves toward the start.
    const QPointF delta = !pixelDelta.isNull() ? pixelDelta : angleDelta * (categoryScrollStep / 120.0);
    return -(std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y());
}

} // namespace vorn
