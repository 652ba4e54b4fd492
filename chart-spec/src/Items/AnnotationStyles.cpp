/*
 * Converts the annotation value types to and from JSON: an anchor that is either a number or a
 * category, line and area styles, the four sides of a box, and interaction settings. Each struct
 * decoder wraps the JSON in a KeyedReader and fills the struct key by key with a fallback for what
 * is missing, and the matching encoder writes the same keys back. Box sides are built from line
 * styles, so their codec relies on the line style codec for each side.
 */
#include "ChartSpec/Items/AnnotationStyles.h"

#include "ChartSpec/Codec/JsonCodec.h"
namespace vorn::chart {

// Asks the variant for a double through a pointer, so an anchor that holds a category yields
// nullopt instead of throwing. A number is returned as a copy.
std::optional<double> AnnotationAnchorValue::numberValue() const
{
    const double* number = std::get_if<double>(&value);
    return number ? std::optional<double>(*number) : std::nullopt;
}

// Mirrors numberValue for text: the string is copied out, and a numeric anchor gives nullopt. No
// conversion takes place, so the number 5 is not offered as "5".
std::optional<std::string> AnnotationAnchorValue::categoryValue() const
{
    const std::string* text = std::get_if<std::string>(&value);
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

AnnotationAnchorValue Codec<AnnotationAnchorValue>::decode(const Json& value, std::string_view what)
{
    // The JSON type alone picks the case: 5 becomes the number 5.0, while "5" stays a category.
    // The number test has to come first, because whatever falls through is treated as text.
    if (value.is_number())
        return AnnotationAnchorValue::number(value.get<double>());
    // Neither a number nor a string: the error of reading a string.
    return AnnotationAnchorValue::category(json::asString(value, what));
}

Json Codec<AnnotationAnchorValue>::encode(const AnnotationAnchorValue& anchor)
{
    if (const double* number = std::get_if<double>(&anchor.value))
        return Codec<double>::encode(*number);
    // Reached once the double has been ruled out. std::get throws if the variant holds something
    // other than a string, so a further alternative would need its own branch above.
    return std::get<std::string>(anchor.value);
}

AnnotationLineStyle Codec<AnnotationLineStyle>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    // A default-constructed style supplies the fallbacks, so changing a default in the struct
    // changes what a missing key decodes to. The dash array is the exception, with its own empty
    // fallback.
    const AnnotationLineStyle defaults;
    AnnotationLineStyle style;
    style.stroke = reader.read<Color>("stroke", defaults.stroke);
    style.strokeWidth = reader.read<double>("strokeWidth", defaults.strokeWidth);
    style.dashArray = reader.read<std::vector<double>>("dashArray", {});
    style.opacity = reader.read<double>("opacity", defaults.opacity);
    style.visible = reader.read<bool>("visible", defaults.visible);
    return style;
}

Json Codec<AnnotationLineStyle>::encode(const AnnotationLineStyle& style)
{
    return KeyedWriter()
        .write("stroke", style.stroke)
        .write("strokeWidth", style.strokeWidth)
        .write("dashArray", style.dashArray)
        .write("opacity", style.opacity)
        .write("visible", style.visible)
        .take();
}

AnnotationAreaStyle Codec<AnnotationAreaStyle>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    AnnotationAreaStyle style;
    // A missing fill stays empty instead of turning into some colour, which lets users of the
    // style tell "not given" from a chosen fill.
    style.fill = reader.readIfPresent<Color>("fill");
    style.opacity = reader.read<double>("opacity", 0.12);
    return style;
}

Json Codec<AnnotationAreaStyle>::encode(const AnnotationAreaStyle& style)
{
    return KeyedWriter().writeOrNull("fill", style.fill).write("opacity", style.opacity).take();
}

AnnotationBoxSides Codec<AnnotationBoxSides>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    AnnotationBoxSides sides;
    // A side that is left out becomes a default-constructed line style, not an absent one, so all
    // four sides hold a style after decoding.
    sides.top = reader.read<AnnotationLineStyle>("top", {});
    sides.right = reader.read<AnnotationLineStyle>("right", {});
    sides.bottom = reader.read<AnnotationLineStyle>("bottom", {});
    sides.left = reader.read<AnnotationLineStyle>("left", {});
    return sides;
}

Json Codec<AnnotationBoxSides>::encode(const AnnotationBoxSides& sides)
{
    return KeyedWriter().write("top", sides.top).write("right", sides.right).write("bottom", sides.bottom).write("left", sides.left).take();
}

AnnotationInteraction Codec<AnnotationInteraction>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    AnnotationInteraction interaction;
    // These fallbacks are spelled out here, so they have to be kept in step by hand with any
    // defaults the struct itself declares.
    interaction.hoverable = reader.read<bool>("hoverable", true);
    interaction.hoverStroke = reader.readIfPresent<Color>("hoverStroke");
    interaction.selectable = reader.read<bool>("selectable", true);
    interaction.selectionStroke = reader.readIfPresent<Color>("selectionStroke");
    interaction.snapEnabled = reader.read<bool>("snapEnabled", false);
    interaction.snapRadiusPx = reader.read<double>("snapRadiusPx", 3.0);
    interaction.haptic = reader.read<HapticPattern>("haptic", HapticPattern::none);
    return interaction;
}

Json Codec<AnnotationInteraction>::encode(const AnnotationInteraction& interaction)
{
    return KeyedWriter()
        .write("hoverable", interaction.hoverable)
        .writeOrNull("hoverStroke", interaction.hoverStroke)
        .write("selectable", interaction.selectable)
        .writeOrNull("selectionStroke", interaction.selectionStroke)
        .write("snapEnabled", interaction.snapEnabled)
        .write("snapRadiusPx", interaction.snapRadiusPx)
        .write("haptic", interaction.haptic)
        .take();
}

} // namespace vorn::chart
