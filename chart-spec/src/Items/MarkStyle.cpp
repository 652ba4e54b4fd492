/*
 * Holds the styling parts that items and marks share: the mark style, text bindings, label
 * placement and labels, each with its JSON conversion. A label contains a text binding and an
 * optional placement, so its codec relies on theirs. A text binding is either fixed text or a data
 * field with a format, told apart in JSON by a "type" key.
 */
#include "ChartSpec/Items/MarkStyle.h"

#include "ChartSpec/Codec/JsonCodec.h"
namespace vorn::chart {

namespace {

// Exists just for the "type" key in JSON; in memory the variant inside TextBinding already records
// which kind it is.
enum class TextBindingType { constant, field };

} // namespace

// Gives the generic enum codec the names for the tag. It has to stand before the first read or
// write of a TextBindingType below.
template <>
struct EnumText<TextBindingType> {
    static constexpr std::string_view typeName = "TextBinding.BindingType";
    static constexpr std::array<std::pair<TextBindingType, std::string_view>, 2> cases {{
        {TextBindingType::constant, "constant"},
        {TextBindingType::field, "field"},
    }};
};

// Opacity is clamped to the range 0 to 1: -0.2 becomes 0, 1.7 becomes 1 and 0.35 stays. Decoding
// goes through this constructor, so values from documents are clamped too.
MarkStyle::MarkStyle(FillStyle fill, std::optional<StrokeStyle> stroke, CornerRadii cornerRadius, std::optional<ShadowSpec> shadow,
    double opacity)
    : m_fill(std::move(fill))
    , m_stroke(std::move(stroke))
    , m_cornerRadius(cornerRadius)
    , m_shadow(std::move(shadow))
    , m_opacity(opacity <= 0 ? 0 : opacity > 1 ? 1 : opacity)
{
}

MarkStyle Codec<MarkStyle>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    // Reading into locals fixes the order of the reads; as constructor arguments they could run in
    // any order, and the first error reported could vary.
    FillStyle fill = reader.read<FillStyle>("fill");
    auto stroke = reader.readIfPresent<StrokeStyle>("stroke");
    const CornerRadii cornerRadius = reader.read<CornerRadii>("cornerRadius");
    auto shadow = reader.readIfPresent<ShadowSpec>("shadow");
    const double opacity = reader.read<double>("opacity", 1.0);
    return MarkStyle(std::move(fill), std::move(stroke), cornerRadius, std::move(shadow), opacity);
}

Json Codec<MarkStyle>::encode(const MarkStyle& style)
{
    return KeyedWriter()
        .write("fill", style.fill())
        .writeOrNull("stroke", style.stroke())
        .write("cornerRadius", style.cornerRadius())
        .writeOrNull("shadow", style.shadow())
        .write("opacity", style.opacity())
        .take();
}

// Returns null for constant text. Otherwise the pointer refers to the name inside this binding, so
// it must not outlive the binding or a change to it.
const std::string* TextBinding::fieldName() const
{
    const auto* field = std::get_if<Field>(&binding);
    return field ? &field->name : nullptr;
}

TextBinding Codec<TextBinding>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    switch (reader.read<TextBindingType>("type")) {
    case TextBindingType::constant:
        return TextBinding::constant(reader.read<std::string>("text"));
    case TextBindingType::field: {
        // Read in its own statement so that a missing "field" is reported before a bad "format".
        std::string name = reader.read<std::string>("field");
        return TextBinding::field(std::move(name), reader.read<TickFormat>("format", TickFormat::automatic()));
    }
    }
    // Both enumerators return above, so this is reached only by a value outside the enum.
    dataCorrupted("Unknown text binding type");
}

Json Codec<TextBinding>::encode(const TextBinding& binding)
{
    KeyedWriter writer;
    if (const auto* constant = std::get_if<TextBinding::Constant>(&binding.binding)) {
        writer.write("type", TextBindingType::constant).write("text", constant->text);
    } else {
        const auto& field = std::get<TextBinding::Field>(binding.binding);
        writer.write("type", TextBindingType::field).write("field", field.name).write("format", field.format);
    }
    return writer.take();
}

LabelPlacement Codec<LabelPlacement>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    LabelPlacement placement;
    placement.anchor = reader.read<Anchor>("anchor");
    placement.inside = reader.read<bool>("inside", false);
    placement.offsetX = reader.read<double>("offsetX", 0.0);
    placement.offsetY = reader.read<double>("offsetY", 0.0);
    return placement;
}

Json Codec<LabelPlacement>::encode(const LabelPlacement& placement)
{
    return KeyedWriter()
        .write("anchor", placement.anchor)
        .write("inside", placement.inside)
        .write("offsetX", placement.offsetX)
        .write("offsetY", placement.offsetY)
        .take();
}

MarkLabel Codec<MarkLabel>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    MarkLabel label;
    label.text = reader.read<TextBinding>("text");
    label.placement = reader.readIfPresent<LabelPlacement>("placement");
    // "fontSize" is consulted only when there is no "font". A label with "fontSize" 14 and no
    // "font" gets the default font at size 14; the encoder then writes a full "font", so the older
    // form disappears on the next save.
    if (auto font = reader.readIfPresent<Font>("font")) {
        label.font = std::move(*font);
    } else {
        // Earlier documents kept only a size.
        label.font = MarkLabel::defaultFont();
        label.font.size = reader.read<double>("fontSize", MarkLabel::defaultFontSize);
    }
    label.color = reader.readIfPresent<Color>("color");
    label.opacity = reader.read<double>("opacity", 1.0);
    label.rotation = reader.read<double>("rotation", 0.0);
    return label;
}

Json Codec<MarkLabel>::encode(const MarkLabel& label)
{
    return KeyedWriter()
        .write("text", label.text)
        .writeOrNull("placement", label.placement)
        .write("font", label.font)
        .writeOrNull("color", label.color)
        .write("opacity", label.opacity)
        .write("rotation", label.rotation)
        .take();
}

} // namespace vorn::chart
