#pragma once
// A drop shadow. JSON {"color", "offsetX", "offsetY", "blur", "spread"},
// all written; reading needs the first four and takes a missing or null
// "spread" as 0. The blur is never negative: the constructor and reading
// both make a negative (or NaN) blur 0.

#include "ChartSpec/Values/Color.h"

namespace vorn::chart {

class ShadowSpec {
public:
    ShadowSpec(Color color, double offsetX, double offsetY, double blur, double spread = 0);

    [[nodiscard]] const Color& color() const noexcept { return m_color; }
    [[nodiscard]] double offsetX() const noexcept { return m_offsetX; }
    [[nodiscard]] double offsetY() const noexcept { return m_offsetY; }
    [[nodiscard]] double blur() const noexcept { return m_blur; }
    [[nodiscard]] double spread() const noexcept { return m_spread; }

    friend bool operator==(const ShadowSpec&, const ShadowSpec&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(m_color, m_offsetX, m_offsetY, m_blur, m_spread); }

private:
    Color m_color;
    double m_offsetX;
    double m_offsetY;
    double m_blur;
    double m_spread;
};

template <>
struct Codec<ShadowSpec> {
    static ShadowSpec decode(const Json& value, std::string_view what);
    static Json encode(const ShadowSpec& shadow);
};

} // namespace vorn::chart
