#pragma once
// The colour stops of the gradient picker (`GradientPoint`: a colour at a
// value in the owner's units), their JSON record, and the picker's handle
// geometry.
//
// JSON {"color": "#rrggbb" or "#rrggbbaa", "value": number}: both required
// ("color" a string, "value" a number, else a DecodingError naming the
// key); a colour text that is not hexadecimal reads as black.
//
// Handles are 20 × 20. Between the smallest and the largest value, a stop's
// handle is centred at padding + fraction × (width − 2 × padding), and a
// dragged handle maps its centre back through the same padding, so grabbing
// a handle does not move its stop. With fewer than two distinct values no
// handle is shown.
//
// Pure; any thread.

#include "ChartSpec/Codec/CodecFwd.h"
#include "ChartSpec/Values/Color.h"

#include <QRectF>

#include <optional>
#include <vector>

namespace vorn::inspector {

struct GradientPoint {
    chart::Color color;
    double value = 0;
    friend bool operator==(const GradientPoint&, const GradientPoint&) = default;
};

struct GradientPointRange {
    double smallest = 0;
    double largest = 0;
};

inline constexpr double gradientPickerPadding = 5;
inline constexpr double gradientHandleSize = 20;

// The smallest and largest values when they differ; none otherwise.
[[nodiscard]] std::optional<GradientPointRange> gradientPointRange(const std::vector<GradientPoint>& points);
// The handle frame of a value in a picker of `width` × `height` (y down:
// the handle's lower edge stands `padding` above the middle).
[[nodiscard]] QRectF gradientHandleFrame(double value, const GradientPointRange& range, double width, double height);
// The value a handle centred at `centreX` stands for.
[[nodiscard]] double gradientValueAt(double centreX, const GradientPointRange& range, double width);
// A dragged handle's frame is accepted while it lies wholly inside the picker.
[[nodiscard]] bool gradientHandleFits(const QRectF& frame, double width);
// The delete button is enabled with a selection and more than two stops.
[[nodiscard]] bool gradientPointDeletable(std::optional<int> selected, size_t count);

} // namespace vorn::inspector

namespace vorn::chart {

template <>
struct Codec<inspector::GradientPoint> {
    static inspector::GradientPoint decode(const Json& value, std::string_view what);
    static Json encode(const inspector::GradientPoint& point);
};

} // namespace vorn::chart
