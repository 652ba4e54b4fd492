#pragma once
// How a shape is filled: a solid colour, a gradient, or nothing.
// JSON {"type": "solid", "color"}, {"type": "gradient", "gradient"} or
// {"type": "none"}; members of other cases are ignored when reading.

#include "ChartSpec/Values/Gradient.h"

#include <variant>

namespace vorn::chart {

struct FillStyle {
    struct Solid {
        Color color;
        friend bool operator==(const Solid&, const Solid&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(color); }
    };
    struct Gradient {
        GradientSpec gradient;
        friend bool operator==(const Gradient&, const Gradient&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(gradient); }
    };
    struct None {
        friend bool operator==(const None&, const None&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(); }
    };

    std::variant<Solid, Gradient, None> value;

    static FillStyle solid(const Color& color) { return {Solid {color}}; }
    static FillStyle gradient(GradientSpec gradient) { return {Gradient {std::move(gradient)}}; }
    static FillStyle none() { return {None {}}; }

    friend bool operator==(const FillStyle&, const FillStyle&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(value); }
};

template <>
struct Codec<FillStyle> {
    static FillStyle decode(const Json& value, std::string_view what);
    static Json encode(const FillStyle& fill);
};

} // namespace vorn::chart
