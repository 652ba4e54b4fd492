#include "VornTrevani/ChartInspector/GradientPoints.h"

#include "ChartSpec/Codec/JsonCodec.h"
#include "VornTrevani/Controls/SystemColors.h"
#include "VornTrevani/Distributions/HexColor.h"

#include <algorithm>

namespace vorn::inspector {

std::optional<GradientPointRange> gradientPointRange(const std::vector<GradientPoint>& points)
{
    if (points.empty())
        return std::nullopt;
    const auto [low, high] = std::minmax_element(points.begin(), points.end(),
        [](const GradientPoint& a, const GradientPoint& b) { return a.value < b.value; });
    if (low->value == high->value)
        return std::nullopt;
    return GradientPointRange {low->value, high->value};
}

QRectF gradientHandleFrame(double value, const GradientPointRange& range, double width, double height)
{
    const double fraction = (value - range.smallest) / (range.largest - range.smallest);
    const double centre = gradientPickerPadding + fraction * (width - 2 * gradientPickerPadding);
    const double bottom = height / 2 - gradientPickerPadding;
    return QRectF(centre - gradientHandleSize / 2, bottom - gradientHandleSize, gradientHandleSize, gradientHandleSize);
}

double gradientValueAt(double centreX, const GradientPointRange& range, double width)
{
    const double span = width - 2 * gradientPickerPadding;
    const double fraction = span > 0 ? (centreX - gradientPickerPadding) / span : 0;
    return range.smallest + fraction * (range.largest - range.smallest);
}

bool gradientHandleFits(const QRectF& frame, double width) { return frame.left() >= 0 && frame.right() <= width; }

bool gradientPointDeletable(std::optional<int> selected, size_t count) { return selected.has_value() && count > 2; }

} // namespace vorn::inspector

namespace vorn::chart {

inspector::GradientPoint Codec<inspector::GradientPoint>::decode(const Json& value, std::string_view what)
{
    KeyedReader reader(value, what);
    const std::string color = reader.read<std::string>("color");
    const double number = reader.read<double>("value");
    return inspector::GradientPoint {colorFromHex(std::string_view(color)).value_or(systemColors::black), number};
}

Json Codec<inspector::GradientPoint>::encode(const inspector::GradientPoint& point)
{
    KeyedWriter writer;
    writer.write("color", point.color.hexString());
    writer.write("value", point.value);
    return writer.take();
}

} // namespace vorn::chart
