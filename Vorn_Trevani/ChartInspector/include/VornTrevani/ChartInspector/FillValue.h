#pragma once
// What the constant fill editor reports: one solid colour (alpha included)
// or a gradient of the chart specification.

#include "ChartSpec/Values/Gradient.h"

#include <variant>

namespace vorn::inspector {

struct FillValue {
    std::variant<chart::Color, chart::GradientSpec> value;

    static FillValue solid(const chart::Color& color) { return {color}; }
    static FillValue gradient(chart::GradientSpec gradient) { return {std::move(gradient)}; }

    [[nodiscard]] const chart::Color* solidColor() const { return std::get_if<chart::Color>(&value); }
    [[nodiscard]] const chart::GradientSpec* gradientSpec() const { return std::get_if<chart::GradientSpec>(&value); }

    friend bool operator==(const FillValue&, const FillValue&) = default;
};

} // namespace vorn::inspector
