#pragma once
// How a line runs between successive points (line, area and function-plot
// marks, theme defaults); JSON: the case name as text.

#include "ChartSpec/Codec/CodecFwd.h"

namespace vorn::chart {

enum class CurveType { linear, monotone, catmullRom, step, stepBefore, stepAfter };

template <>
struct EnumText<CurveType> {
    static constexpr std::string_view typeName = "CurveType";
    static constexpr std::array<std::pair<CurveType, std::string_view>, 6> cases {{
        {CurveType::linear, "linear"},
        {CurveType::monotone, "monotone"},
        {CurveType::catmullRom, "catmullRom"},
        {CurveType::step, "step"},
        {CurveType::stepBefore, "stepBefore"},
        {CurveType::stepAfter, "stepAfter"},
    }};
};

} // namespace vorn::chart
