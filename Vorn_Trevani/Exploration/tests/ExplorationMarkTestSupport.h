#pragma once
// What the tests of marks share: a field binding by name, a mark read back
// as its kind, and one mark of every kind over columns "a" and "b".

#include "VornTrevani/Exploration/ExplorationMark.h"

#include <stdexcept>
#include <vector>

namespace vorn::test {

inline chart::ChannelBinding field(const char* name) { return chart::ChannelBinding::field(name); }

// The item as `Mark`; throws when an operation changed the mark's type.
template <class Mark>
Mark as(const chart::ChartItem& item)
{
    const Mark* mark = item.as<Mark>();
    if (!mark)
        throw std::runtime_error("the operation changed the mark's type");
    return *mark;
}

inline ExplorationMark mark(const chart::ChartItem& item) { return *ExplorationMark::from(item); }

// A bar, line, area, point and cell mark, each over "a" and "b".
inline std::vector<chart::ChartItem> everyMark()
{
    chart::BarMark bar("bar", field("b"));
    bar.x = field("a");
    return {bar, chart::LineMark("line", field("a"), field("b")), chart::AreaMark("area", field("a"), field("b")),
        chart::PointMark("point", field("a"), field("b")), chart::CellMark("cell", field("a"), field("b"))};
}

} // namespace vorn::test
