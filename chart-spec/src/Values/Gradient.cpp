/*
 * Builds colour gradients and converts them to and from JSON. Decoding, the two factories and
 * direct construction end in the same GradientSpec constructor, so the rules of at least two stops
 * and ascending offsets are set up in one place.
 */
#include "ChartSpec/Values/Gradient.h"

#include "ChartSpec/Codec/JsonCodec.h"
#include "ChartSpec/Support/Precondition.h"

#include <algorithm>

namespace vorn::chart {

namespace {

// Limits an offset to 0 through 1: -0.5 becomes 0 and 1.7 becomes 1.
double clampedOffset(double offset)
{
    if (offset <= 0)
        return 0;
    if (offset > 1)
        return 1;
    return offset; // NaN passes unchanged
}

} // namespace

GradientStop::GradientStop(double offset, Color color)
    : m_offset(clampedOffset(offset))
    , m_color(color)
{
}

GradientSpec::GradientSpec(GradientType type, std::vector<GradientStop> stops, double angle, GradientCoordinateSpace coordinateSpace)
    : m_type(type)
    , m_stops(std::move(stops))
    , m_angle(angle)
    , m_coordinateSpace(coordinateSpace)
{
    // Checks the member, not the parameter, which has already been moved from.
    precondition(m_stops.size() >= 2, "a gradient needs at least two stops");
    // A stable sort keeps stops with equal offsets in the order given, so two colours at 0.5,
    // which make a hard edge, don't change sides.
    std::stable_sort(m_stops.begin(), m_stops.end(),
        [](const GradientStop& a, const GradientStop& b) { return a.offset() < b.offset(); });
}

GradientSpec GradientSpec::linear(const Color& from, const Color& to, double angle)
{
    return GradientSpec(GradientType::linear, {GradientStop(0, from), GradientStop(1, to)}, angle);
}

GradientSpec GradientSpec::radial(const Color& from, const Color& to)
{
    return GradientSpec(GradientType::radial, {GradientStop(0, from), GradientStop(1, to)});
}

// An offset of 1.4 is clamped by the constructor, so it's written back as 1.
GradientStop Codec<GradientStop>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    const double offset = reader.read<double>("offset");
    const Color color = reader.read<Color>("color");
    return GradientStop(offset, color);
}

Json Codec<GradientStop>::encode(const GradientStop& stop)
{
    return KeyedWriter().write("offset", stop.offset()).write("color", stop.color()).take();
}

GradientSpec Codec<GradientSpec>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    const auto type = reader.read<GradientType>("type");
    auto stops = reader.read<std::vector<GradientStop>>("stops");
    const double angle = reader.read<double>("angle", 90.0);
    const auto space = reader.read<GradientCoordinateSpace>("coordinateSpace", GradientCoordinateSpace::objectBoundingBox);
    // Checked before construction, so that a short list is reported as bad data at "stops" and
    // doesn't reach the constructor's precondition.
    if (stops.size() < 2)
        reader.failAt("stops", DecodingError::Kind::dataCorrupted, "GradientSpec needs at least two stops");
    return GradientSpec(type, std::move(stops), angle, space);
}

Json Codec<GradientSpec>::encode(const GradientSpec& gradient)
{
    return KeyedWriter()
        .write("type", gradient.type())
        .write("stops", gradient.stops())
        .write("angle", gradient.angle())
        .write("coordinateSpace", gradient.coordinateSpace())
        .take();
}

} // namespace vorn::chart
