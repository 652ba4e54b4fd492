#pragma once
// A colour of the chart specification: four sRGB components as doubles.
// Every colour the model holds is sRGB, so the components are read as they
// are; nothing clamps them (a stored chart may carry 1.5 or -0.2, which are
// written back unchanged).
//
// JSON: {"r", "g", "b", "a"}, all four always written; reading needs "r", "g"
// and "b" and takes a missing or null "a" as 1. Unknown keys are ignored.

#include "ChartSpec/Codec/CodecFwd.h"

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace vorn::chart {

struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    static constexpr Color srgb(double red, double green, double blue, double alpha = 1)
    {
        return Color {red, green, blue, alpha};
    }

    // The same red, green and blue with another alpha.
    [[nodiscard]] constexpr Color withAlpha(double newAlpha) const { return Color {red, green, blue, newAlpha}; }

    // "#rgb", "#rrggbb" or "#rrggbbaa" (hex digits of either case); any other
    // text gives no colour.
    static std::optional<Color> fromHexString(std::string_view text);
    // "#rrggbb" when alpha is 1 or more, else "#rrggbbaa", lower-case. A
    // component outside 0...1 (possible in decoded charts) is clamped into
    // it first, and NaN counts as 0, so every colour has a text.
    [[nodiscard]] std::string hexString() const;

    // Components compare numerically: 0 and -0 are equal.
    friend constexpr bool operator==(const Color&, const Color&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(red, green, blue, alpha); }
};

template <>
struct Codec<Color> {
    static Color decode(const Json& value, std::string_view what);
    static Json encode(const Color& color);
};

} // namespace vorn::chart
