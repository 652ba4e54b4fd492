#pragma once
// Marker shapes of point marks, data-driven shape ranges and theme defaults;
// JSON: the case name as text.

#include "ChartSpec/Codec/CodecFwd.h"

namespace vorn::chart {

enum class PointShape { circle, square, diamond, triangle, cross };

template <>
struct EnumText<PointShape> {
    static constexpr std::string_view typeName = "PointShape";
    static constexpr std::array<std::pair<PointShape, std::string_view>, 5> cases {{
        {PointShape::circle, "circle"},
        {PointShape::square, "square"},
        {PointShape::diamond, "diamond"},
        {PointShape::triangle, "triangle"},
        {PointShape::cross, "cross"},
    }};
};

} // namespace vorn::chart
