#pragma once
// Colour gradients: the gradient case of a fill and of a colour binding.
//
// GradientStop JSON {"offset", "color"} (both required; the offset is
// clamped into 0...1). GradientSpec JSON {"type", "stops", "angle",
// "coordinateSpace"}: "type" and "stops" required, a missing or null "angle"
// is 90 and "coordinateSpace" "objectBoundingBox"; all four always written.
// A gradient has at least two stops, kept in ascending order of offset (a
// stable sort: equal offsets keep their given order); a document with fewer
// stops fails to read.

#include "ChartSpec/Values/Color.h"

#include <tuple>
#include <vector>

namespace vorn::chart {

enum class GradientType { linear, radial };
// Where the gradient's coordinates are measured: the filled object's
// bounding box or the plot area.
enum class GradientCoordinateSpace { objectBoundingBox, plotArea };

template <>
struct EnumText<GradientType> {
    static constexpr std::string_view typeName = "GradientType";
    static constexpr std::array<std::pair<GradientType, std::string_view>, 2> cases {{
        {GradientType::linear, "linear"},
        {GradientType::radial, "radial"},
    }};
};

template <>
struct EnumText<GradientCoordinateSpace> {
    static constexpr std::string_view typeName = "GradientCoordinateSpace";
    static constexpr std::array<std::pair<GradientCoordinateSpace, std::string_view>, 2> cases {{
        {GradientCoordinateSpace::objectBoundingBox, "objectBoundingBox"},
        {GradientCoordinateSpace::plotArea, "plotArea"},
    }};
};

class GradientStop {
public:
    // An offset of 0 or less becomes 0, above 1 becomes 1; NaN stays.
    GradientStop(double offset, Color color);

    [[nodiscard]] double offset() const noexcept { return m_offset; }
    [[nodiscard]] const Color& color() const noexcept { return m_color; }

    friend bool operator==(const GradientStop&, const GradientStop&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(m_offset, m_color); }

private:
    double m_offset;
    Color m_color;
};

class GradientSpec {
public:
    // At least two stops: fewer is a caller error that stops the program.
    GradientSpec(GradientType type, std::vector<GradientStop> stops, double angle = 90,
        GradientCoordinateSpace coordinateSpace = GradientCoordinateSpace::objectBoundingBox);

    // Two stops, `from` at 0 and `to` at 1, in the object's bounding box.
    static GradientSpec linear(const Color& from, const Color& to, double angle = 90);
    static GradientSpec radial(const Color& from, const Color& to);

    [[nodiscard]] GradientType type() const noexcept { return m_type; }
    [[nodiscard]] const std::vector<GradientStop>& stops() const noexcept { return m_stops; }
    [[nodiscard]] double angle() const noexcept { return m_angle; }
    [[nodiscard]] GradientCoordinateSpace coordinateSpace() const noexcept { return m_coordinateSpace; }

    friend bool operator==(const GradientSpec&, const GradientSpec&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(m_type, m_stops, m_angle, m_coordinateSpace); }

private:
    GradientType m_type;
    std::vector<GradientStop> m_stops;
    double m_angle;
    GradientCoordinateSpace m_coordinateSpace;
};

template <>
struct Codec<GradientStop> {
    static GradientStop decode(const Json& value, std::string_view what);
    static Json encode(const GradientStop& stop);
};

template <>
struct Codec<GradientSpec> {
    static GradientSpec decode(const Json& value, std::string_view what);
    static Json encode(const GradientSpec& gradient);
};

} // namespace vorn::chart
