/*
 * Builds patches that each set one property of one chart item, and writes them as JSON. A factory
 * pairs an item id with a property name and a typed value, limiting some numbers on the way in.
 * The value is held behind a writer that runs only when value() is called, which is how patches
 * with different value types share one class and fit in one vector. Codec<PropertyPatch>::encode
 * makes that call and puts the result beside the id and the property name.
 */
#include "ChartSpec/Patches/PropertyPatch.h"

#include "ChartSpec/Codec/JsonCodec.h"
#include <algorithm>
#include <cmath>

namespace vorn::chart {

namespace {

// 0 or more: a negative value and NaN become 0.
double nonNegative(double value) { return value >= 0 ? value : 0; }

// At most 1 (NaN counts as missing, so it becomes 1), then at least 0.
double opacityLimit(double value)
{
    // NaN needs its own test because std::min(NaN, 1.0) returns NaN, and the comparison with 0
    // below would let it through. So 1.5 gives 1, -0.2 gives 0 and NaN gives 1.
    const double capped = std::isnan(value) ? 1.0 : std::min(value, 1.0);
    return capped < 0 ? 0 : capped;
}

// Value of a "lineStroke" patch. The patch's item id names the item, and key tells which line
// within it takes the colour.
struct AnnotationLineStrokePatch {
    std::string key;
    Color color;
};

struct AnnotationLineOpacityPatch {
    std::string key;
    double opacity = 0;
};

} // namespace

// The specialisation has to stand outside the unnamed namespace, in the namespace of Codec itself,
// and before the factories that use the type. It offers encode only, so the value can be written
// but not read back.
template <>
struct Codec<AnnotationLineStrokePatch> {
    static Json encode(const AnnotationLineStrokePatch& patch) { return KeyedWriter().write("key", patch.key).write("color", patch.color).take(); }
};

template <>
struct Codec<AnnotationLineOpacityPatch> {
    static Json encode(const AnnotationLineOpacityPatch& patch)
    {
        return KeyedWriter().write("key", patch.key).write("opacity", patch.opacity).take();
    }
};

// Runs the stored writer on every call; the result is not cached.
Json PropertyPatch::value() const { return m_writeValue(); }

PropertyPatch PropertyPatch::fill(std::string itemId, ColorBinding binding) { return {std::move(itemId), "fill", std::move(binding)}; }

PropertyPatch PropertyPatch::fillConstantColor(std::string itemId, const Color& color)
{
    return {std::move(itemId), "fill", ColorBinding::constant(color)};
}

// The fill factories all use the property name "fill" but carry different value types: a
// ColorBinding, a FillStyle or a bare Color. The name alone does not tell which shape the JSON
// value has.
PropertyPatch PropertyPatch::fillSolidColor(std::string itemId, const Color& color)
{
    return {std::move(itemId), "fill", FillStyle::solid(color)};
}

PropertyPatch PropertyPatch::fillColor(std::string itemId, const Color& color) { return {std::move(itemId), "fill", color}; }

PropertyPatch PropertyPatch::stroke(std::string itemId, ColorBinding binding) { return {std::move(itemId), "stroke", std::move(binding)}; }

PropertyPatch PropertyPatch::strokeConstantColor(std::string itemId, const Color& color)
{
    return {std::move(itemId), "stroke", ColorBinding::constant(color)};
}

// Takes no item id because the target is the fixed backgroundItemId. An empty optional is passed
// on as the value, so the patch is still produced.
PropertyPatch PropertyPatch::background(std::optional<Color> color)
{
    return {std::string(backgroundItemId), "background", color};
}

PropertyPatch PropertyPatch::annotationLineStroke(std::string itemId, std::string key, const Color& color)
{
    return {std::move(itemId), "lineStroke", AnnotationLineStrokePatch {std::move(key), color}};
}

PropertyPatch PropertyPatch::annotationLineOpacity(std::string itemId, std::string key, double opacity)
{
    return {std::move(itemId), "lineOpacity", AnnotationLineOpacityPatch {std::move(key), opacity}};
}

// This factory, textColor, labelColor and color carry a bare Color and differ only in the property
// name.
PropertyPatch PropertyPatch::axisColor(std::string itemId, const Color& color) { return {std::move(itemId), "axisColor", color}; }

PropertyPatch PropertyPatch::textColor(std::string itemId, const Color& color) { return {std::move(itemId), "textColor", color}; }

PropertyPatch PropertyPatch::labelColor(std::string itemId, const Color& color) { return {std::move(itemId), "labelColor", color}; }

PropertyPatch PropertyPatch::color(std::string itemId, const Color& color) { return {std::move(itemId), "color", color}; }

PropertyPatch PropertyPatch::text(std::string itemId, std::string text) { return {std::move(itemId), "text", std::move(text)}; }

PropertyPatch PropertyPatch::font(std::string itemId, Font font) { return {std::move(itemId), "font", std::move(font)}; }

// A size of -3 or NaN is stored as 0.
PropertyPatch PropertyPatch::fontSize(std::string itemId, double size) { return {std::move(itemId), "fontSize", nonNegative(size)}; }

// NaN ends as 1 here, unlike the sizes and widths, where it ends as 0.
PropertyPatch PropertyPatch::opacity(std::string itemId, double opacity) { return {std::move(itemId), "opacity", opacityLimit(opacity)}; }

PropertyPatch PropertyPatch::markerSize(std::string itemId, double size) { return {std::move(itemId), "markerSize", nonNegative(size)}; }

PropertyPatch PropertyPatch::strokeWidth(std::string itemId, double width)
{
    return {std::move(itemId), "strokeWidth", nonNegative(width)};
}

PropertyPatch PropertyPatch::dashArray(std::string itemId, std::vector<double> dashes)
{
    return {std::move(itemId), "dashArray", std::move(dashes)};
}

// The angle is stored as given, without wrapping, so 450 stays 450.
PropertyPatch PropertyPatch::rotation(std::string itemId, double degrees) { return {std::move(itemId), "rotation", degrees}; }

PropertyPatch PropertyPatch::labelRotation(std::string itemId, double degrees) { return {std::move(itemId), "labelRotation", degrees}; }

PropertyPatch PropertyPatch::fit(std::string itemId, ImageFit fit) { return {std::move(itemId), "fit", fit}; }

Json Codec<PropertyPatch>::encode(const PropertyPatch& patch)
{
    KeyedWriter writer;
    writer.write("itemId", patch.itemId()).write("property", patch.property());
    // The lambda delays patch.value() until atKey is running, so the value is encoded in the
    // context of the key "value".
    writer.writeJson("value", atKey("value", [&] { return patch.value(); }));
    return writer.take();
}

Json encodePatches(const std::vector<PropertyPatch>& patches) { return encodeValue(patches); }

} // namespace vorn::chart
