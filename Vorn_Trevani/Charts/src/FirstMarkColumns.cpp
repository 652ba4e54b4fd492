/*
 * Finds the first data mark in a chart and reports the fields on its x and y channels as the
 * bottom and left shelf columns. Later marks are not consulted, even when the first one has no
 * fields.
 */
#include "VornTrevani/Charts/FirstMarkColumns.h"

#include <ChartSpec/Chart/Chart.h>

#include <type_traits>

namespace vorn {

using namespace chart;

namespace {

// Keep these kinds in step with the mark types tested in firstMarkAxisColumns.
bool isDataMark(ChartItemKind kind)
{
    switch (kind) {
    case ChartItemKind::bar:
    case ChartItemKind::line:
    case ChartItemKind::area:
    case ChartItemKind::point:
    case ChartItemKind::cell: return true;
    default: return false;
    }
}

} // namespace

// The result is a position in chart.items, with other items counted.
std::optional<size_t> firstMarkIndex(const Chart& chart)
{
    for (size_t i = 0; i < chart.items.size(); ++i)
        if (isDataMark(chart.items[i].kind()))
            return i;
    return std::nullopt;
}

std::map<ExplorationShelfKey, std::string> firstMarkAxisColumns(const Chart& chart)
{
    std::map<ExplorationShelfKey, std::string> out;
    const auto index = firstMarkIndex(chart);
    if (!index)
        return out;
    std::visit(
        [&](const auto& mark) {
            using Mark = std::decay_t<decltype(mark)>;
            // The visitor is compiled for every mark type, so this test keeps x and y from being
            // accessed on types that may lack them.
            if constexpr (std::is_same_v<Mark, BarMark> || std::is_same_v<Mark, LineMark> || std::is_same_v<Mark, AreaMark>
                || std::is_same_v<Mark, PointMark> || std::is_same_v<Mark, CellMark>) {
                const ChannelBinding* x = nullptr;
                // A bar's x is optional, unlike that of the other marks; a bar without one yields
                // no bottom column.
                if constexpr (std::is_same_v<Mark, BarMark>)
                    x = mark.x ? &*mark.x : nullptr;
                else
                    x = &mark.x;
                if (x && x->fieldName())
                    out.emplace(ExplorationShelfKey::bottom, *x->fieldName());
                if (mark.y.fieldName())
                    out.emplace(ExplorationShelfKey::left, *mark.y.fieldName());
            }
        },
        chart.items[*index].kinds());
    return out;
}

} // namespace vorn
