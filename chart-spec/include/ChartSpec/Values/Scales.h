#pragma once
// How an axis maps data to positions and draws its ticks and grid: the
// scale type, the domain, the tick count and the grid line style.
//
//   DomainSpec  {"type": "auto"} | {"type": "nice"} | {"type": "fixed", "min", "max"}
//               | {"type": "values", "values": [literal...]}
//   TickCount   {"type": "auto", "maxDensityPx"} (80 when missing) | {"type": "fixed", "count"}
//               | {"type": "values", "values": [literal...]}
//   Grid        {"color", "width", "dashArray", "overflow"}: "color" required, width 1,
//               no dashes and zero overflow by default; "overflow" written only when a
//               side is not 0.
// Nothing is validated: a fixed domain may run backwards, a tick count may be negative.

#include "ChartSpec/Values/Bindings.h"
#include "ChartSpec/Values/Geometry.h"

#include <variant>
#include <vector>

namespace vorn::chart {

enum class ScaleType { linear, log, time, band, ordinal, point };

template <>
struct EnumText<ScaleType> {
    static constexpr std::string_view typeName = "ScaleType";
    static constexpr std::array<std::pair<ScaleType, std::string_view>, 6> cases {{
        {ScaleType::linear, "linear"},
        {ScaleType::log, "log"},
        {ScaleType::time, "time"},
        {ScaleType::band, "band"},
        {ScaleType::ordinal, "ordinal"},
        {ScaleType::point, "point"},
    }};
};

struct DomainSpec {
    struct Auto {
        friend bool operator==(const Auto&, const Auto&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(); }
    };
    struct Nice {
        friend bool operator==(const Nice&, const Nice&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(); }
    };
    struct Fixed {
        double min = 0;
        double max = 0;
        friend bool operator==(const Fixed&, const Fixed&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(min, max); }
    };
    struct Values {
        std::vector<LiteralValue> values;
        friend bool operator==(const Values&, const Values&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(values); }
    };

    std::variant<Auto, Nice, Fixed, Values> value;

    static DomainSpec automatic() { return {Auto {}}; }
    static DomainSpec nice() { return {Nice {}}; }
    static DomainSpec fixed(double min, double max) { return {Fixed {min, max}}; }
    static DomainSpec values(std::vector<LiteralValue> values) { return {Values {std::move(values)}}; }

    friend bool operator==(const DomainSpec&, const DomainSpec&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(value); }
};

struct TickCount {
    // At most one tick per `maxDensityPx` pixels.
    struct Auto {
        double maxDensityPx = 80;
        friend bool operator==(const Auto&, const Auto&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(maxDensityPx); }
    };
    struct Fixed {
        int64_t count = 0;
        friend bool operator==(const Fixed&, const Fixed&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(count); }
    };
    struct Values {
        std::vector<LiteralValue> values;
        friend bool operator==(const Values&, const Values&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(values); }
    };

    std::variant<Auto, Fixed, Values> value;

    static TickCount automatic(double maxDensityPx = 80) { return {Auto {maxDensityPx}}; }
    static TickCount fixed(int64_t count) { return {Fixed {count}}; }
    static TickCount values(std::vector<LiteralValue> values) { return {Values {std::move(values)}}; }
    // `auto` at 80 pixels.
    static TickCount defaultCount() { return automatic(80); }

    friend bool operator==(const TickCount&, const TickCount&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(value); }
};

struct Grid {
    Color color;
    double width = 1;
    std::vector<double> dashArray;
    EdgeInsets overflow;

    // sRGB black at alpha 0.08, width 1, no dashes, no overflow.
    static const Grid& defaultGrid();

    friend bool operator==(const Grid&, const Grid&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(color, width, dashArray, overflow); }
};

template <>
struct Codec<DomainSpec> {
    static DomainSpec decode(const Json& value, std::string_view what);
    static Json encode(const DomainSpec& domain);
};

template <>
struct Codec<TickCount> {
    static TickCount decode(const Json& value, std::string_view what);
    static Json encode(const TickCount& count);
};

template <>
struct Codec<Grid> {
    static Grid decode(const Json& value, std::string_view what);
    static Json encode(const Grid& grid);
};

} // namespace vorn::chart
