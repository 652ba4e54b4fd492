#pragma once
// A live edit sent to the chart page without a new mount: set this property
// of this item to this value. JSON {"itemId", "property", "value"}, the value
// in its own JSON form; a list of patches is a JSON array in the order made.
// Patches are only written, never read back.
//
// The value is kept as the operation that writes it, captured when the patch
// is made, so making a patch never fails; writing one fails (EncodingError)
// only when its value holds a number that is not finite. The factories limit
// their numbers as they make the patch: sizes and widths are 0 or more (NaN
// becomes 0), opacities are within 0...1 (NaN becomes 1).

#include "ChartSpec/Items/Font.h"
#include "ChartSpec/Items/ImageItem.h"
#include "ChartSpec/Values/Bindings.h"
#include "ChartSpec/Values/FillStyle.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn::chart {

class PropertyPatch {
public:
    // The item id that addresses the chart itself.
    static constexpr std::string_view backgroundItemId = "__background__";

    // Any property outside the fixed vocabulary, with a value that has a Codec.
    template <class Value>
    PropertyPatch(std::string itemId, std::string property, Value value)
        : m_itemId(std::move(itemId))
        , m_property(std::move(property))
        , m_writeValue([value = std::move(value)] { return Codec<Value>::encode(value); })
    {
    }

    // "fill": a colour binding as it is (bar, area and cell marks).
    static PropertyPatch fill(std::string itemId, ColorBinding binding);
    // "fill": a constant colour binding {"type": "constant", "color"} (bar,
    // point and area marks).
    static PropertyPatch fillConstantColor(std::string itemId, const Color& color);
    // "fill": a solid fill style {"type": "solid", "color"} (rectangles).
    static PropertyPatch fillSolidColor(std::string itemId, const Color& color);
    // "fill": a plain colour object (annotations).
    static PropertyPatch fillColor(std::string itemId, const Color& color);
    // "stroke": a colour binding as it is.
    static PropertyPatch stroke(std::string itemId, ColorBinding binding);
    // "stroke": a constant colour binding (line and area marks).
    static PropertyPatch strokeConstantColor(std::string itemId, const Color& color);
    // "background" of the chart: a colour, or null when cleared.
    static PropertyPatch background(std::optional<Color> color);
    // "lineStroke" {"key", "color"}: one line of an annotation ("line" for its
    // own line, else the key of one of its component lines).
    static PropertyPatch annotationLineStroke(std::string itemId, std::string key, const Color& color);
    // "lineOpacity" {"key", "opacity"}: the opacity is sent unlimited.
    static PropertyPatch annotationLineOpacity(std::string itemId, std::string key, double opacity);
    static PropertyPatch axisColor(std::string itemId, const Color& color);
    static PropertyPatch textColor(std::string itemId, const Color& color);
    // An axis's label colour, addressed by the axis id.
    static PropertyPatch labelColor(std::string itemId, const Color& color);
    // A text item's colour.
    static PropertyPatch color(std::string itemId, const Color& color);
    static PropertyPatch text(std::string itemId, std::string text);
    static PropertyPatch font(std::string itemId, Font font);
    static PropertyPatch fontSize(std::string itemId, double size);
    static PropertyPatch opacity(std::string itemId, double opacity);
    static PropertyPatch markerSize(std::string itemId, double size);
    static PropertyPatch strokeWidth(std::string itemId, double width);
    static PropertyPatch dashArray(std::string itemId, std::vector<double> dashes);
    // Degrees, sent as they are (not normalised).
    static PropertyPatch rotation(std::string itemId, double degrees);
    static PropertyPatch labelRotation(std::string itemId, double degrees);
    static PropertyPatch fit(std::string itemId, ImageFit fit);

    [[nodiscard]] const std::string& itemId() const noexcept { return m_itemId; }
    [[nodiscard]] const std::string& property() const noexcept { return m_property; }
    // The value's JSON form; throws EncodingError for a non-finite number.
    [[nodiscard]] Json value() const;

private:
    std::string m_itemId;
    std::string m_property;
    std::function<Json()> m_writeValue;
};

template <>
struct Codec<PropertyPatch> {
    static Json encode(const PropertyPatch& patch);
};

// The JSON array of a list of patches; the first value that cannot be
// written fails the whole list (EncodingError), so nothing half-written is
// sent.
Json encodePatches(const std::vector<PropertyPatch>& patches);

} // namespace vorn::chart
