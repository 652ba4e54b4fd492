/*
 * Converts channel, number, shape and colour bindings, with the literals and colour scales they
 * carry, to and from JSON. A binding holds a variant, and its JSON object has a "type" tag naming
 * the alternative; a decoder reads the tag first and then the keys that belong to it. The local
 * enums serve just these tags, and the EnumText specialisations give them their text. Where a
 * factory guards its arguments with a precondition, the decoder tests the same rule beforehand, so
 * bad input is reported as a decoding error rather than as a broken precondition.
 */
#include "ChartSpec/Values/Bindings.h"

#include "ChartSpec/Codec/JsonCodec.h"
#include "ChartSpec/Support/Precondition.h"

namespace vorn::chart {

namespace {

// The tag isn't stored in the binding. Encoders derive it from the variant alternative in use, so
// a new alternative needs an enumerator, a text entry and a branch in both directions.
enum class ChannelType { field, value };
// Number and shape bindings share their tags but are separate types, so
// that an unknown tag names the union it was read for.
enum class NumberType { constant, field };
enum class ShapeType { constant, field };
enum class ColorType { constant, field, gradient };

} // namespace

// A specialisation can't sit inside the anonymous namespace when the template is declared outside
// it, so that namespace is closed first. It also has to come before the codecs below that use it.
template <>
struct EnumText<ChannelType> {
    static constexpr std::string_view typeName = "ChannelBinding.BindingType";
    // The array size must match the number of entries. A spare slot would be value-initialised to
    // the first enumerator with an empty text.
    static constexpr std::array<std::pair<ChannelType, std::string_view>, 2> cases {{
        {ChannelType::field, "field"},
        {ChannelType::value, "value"},
    }};
};

template <>
struct EnumText<NumberType> {
    static constexpr std::string_view typeName = "NumberBinding.BindingType";
    static constexpr std::array<std::pair<NumberType, std::string_view>, 2> cases {{
        {NumberType::constant, "constant"},
        {NumberType::field, "field"},
    }};
};

template <>
struct EnumText<ShapeType> {
    static constexpr std::string_view typeName = "ShapeBinding.BindingType";
    static constexpr std::array<std::pair<ShapeType, std::string_view>, 2> cases {{
        {ShapeType::constant, "constant"},
        {ShapeType::field, "field"},
    }};
};

template <>
struct EnumText<ColorType> {
    static constexpr std::string_view typeName = "ColorBinding.BindingType";
    static constexpr std::array<std::pair<ColorType, std::string_view>, 3> cases {{
        {ColorType::constant, "constant"},
        {ColorType::field, "field"},
        {ColorType::gradient, "gradient"},
    }};
};

// Returns null when the binding holds a fixed value. Otherwise the pointer refers to the string
// inside this binding, so it is valid until the binding is destroyed or assigned to.
const std::string* ChannelBinding::fieldName() const
{
    const auto* field = std::get_if<Field>(&binding);
    return field ? &field->name : nullptr;
}

// Equal bounds are accepted. A NaN bound fails, because any comparison with NaN is false.
NumberBinding NumberBinding::field(std::string name, double minimum, double maximum)
{
    precondition(minimum <= maximum, "a number binding's range must run from its minimum to its maximum");
    return {Field {std::move(name), minimum, maximum}};
}

const std::string* NumberBinding::fieldName() const
{
    const auto* field = std::get_if<Field>(&binding);
    return field ? &field->name : nullptr;
}

// The domain may be empty and may differ in length from the range; the one demand is that there is
// a shape to pick.
ShapeBinding ShapeBinding::field(std::string name, std::vector<std::string> domain, std::vector<PointShape> range)
{
    precondition(!range.empty(), "a field-bound shape binding needs at least one shape");
    return {Field {std::move(name), std::move(domain), std::move(range)}};
}

const std::string* ShapeBinding::fieldName() const
{
    const auto* field = std::get_if<Field>(&binding);
    return field ? &field->name : nullptr;
}

ColorScaleSpec::ColorScaleSpec(ColorScaleKind kind, std::vector<Color> range, std::optional<std::vector<LiteralValue>> domain)
    : kind(kind)
    , range(std::move(range))
    , domain(std::move(domain))
{
    // Needs this-> because the plain name is the constructor parameter, which has already been
    // moved from.
    precondition(this->range.size() >= 2, "a colour scale needs at least two colours");
}

// Fills a default-constructed scale field by field, which bypasses the two-colour check of the
// public constructor. The JSON decoder builds its scales this way, so code that reads a scale
// can't count on two colours being there.
ColorScaleSpec ColorScaleSpec::unchecked(ColorScaleKind kind, std::vector<Color> range, std::optional<std::vector<LiteralValue>> domain)
{
    ColorScaleSpec scale;
    scale.kind = kind;
    scale.range = std::move(range);
    scale.domain = std::move(domain);
    return scale;
}

const std::string* ColorBinding::fieldName() const
{
    const auto* field = std::get_if<Field>(&binding);
    return field ? &field->name : nullptr;
}

// Integers are accepted and become doubles, so 3 is read as 3.0. Booleans, null, arrays and
// objects are rejected.
LiteralValue Codec<LiteralValue>::decode(const Json& value, std::string_view)
{
    if (value.is_number())
        return LiteralValue::number(value.get<double>());
    if (value.is_string())
        return LiteralValue::string(value.get<std::string>());
    throw DecodingError(DecodingError::Kind::typeMismatch, "Expected number or string for LiteralValue");
}

Json Codec<LiteralValue>::encode(const LiteralValue& literal)
{
    // A literal is either a number or a string, so once the number is ruled out the string pointer
    // can be dereferenced without a test.
    if (const double* number = literal.numberValue())
        return Codec<double>::encode(*number);
    return *literal.stringValue();
}

ChannelBinding Codec<ChannelBinding>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    switch (reader.read<ChannelType>("type")) {
    case ChannelType::field:
        return ChannelBinding::field(reader.read<std::string>("field"));
    case ChannelType::value:
        return ChannelBinding::value(reader.read<LiteralValue>("value"));
    }
    // Reached only if the switch matches no enumerator. The call must not return, since the
    // function has no value to give back after it.
    dataCorrupted("Unknown channel binding type");
}

Json Codec<ChannelBinding>::encode(const ChannelBinding& binding)
{
    KeyedWriter writer;
    if (const auto* field = std::get_if<ChannelBinding::Field>(&binding.binding))
        writer.write("type", ChannelType::field).write("field", field->name);
    else
        writer.write("type", ChannelType::value).write("value", std::get<ChannelBinding::Value>(binding.binding).value);
    return writer.take();
}

NumberBinding Codec<NumberBinding>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    switch (reader.read<NumberType>("type")) {
    case NumberType::constant:
        return NumberBinding::constant(reader.read<double>("value"));
    case NumberType::field: {
        std::string name = reader.read<std::string>("field");
        const auto range = reader.read<std::vector<double>>("range");
        // The size is tested first so that a short list is never indexed. The order test is
        // written as a negated <= so that it also catches NaN, which range[0] > range[1] would let
        // through. For example [2, 2] passes, while [5, 1] and [1, 2, 3] fail.
        if (range.size() != 2 || !(range[0] <= range[1]))
            reader.failAt("range", DecodingError::Kind::dataCorrupted, "NumberBinding range must be [min, max]");
        return NumberBinding::field(std::move(name), range[0], range[1]);
    }
    }
    dataCorrupted("Unknown number binding type");
}

Json Codec<NumberBinding>::encode(const NumberBinding& binding)
{
    KeyedWriter writer;
    if (const auto* constant = std::get_if<NumberBinding::Constant>(&binding.binding)) {
        writer.write("type", NumberType::constant).write("value", constant->value);
    } else {
        const auto& field = std::get<NumberBinding::Field>(binding.binding);
        writer.write("type", NumberType::field)
            .write("field", field.name)
            .write("range", std::vector<double> {field.minimum, field.maximum});
    }
    return writer.take();
}

ShapeBinding Codec<ShapeBinding>::decode(const Json& value, std::string_view what)
{
    // Charts of the first format stored a bare shape name here.
    if (value.is_string())
        dataCorrupted("ShapeBinding: expected an object \u2014 legacy shape strings are upgraded by ChartSpecMigration.migrate(_:)");
    const KeyedReader reader(value, what);
    switch (reader.read<ShapeType>("type")) {
    case ShapeType::constant:
        return ShapeBinding::constant(reader.read<PointShape>("shape"));
    case ShapeType::field: {
        // Each key is read into a local in turn because the evaluation order of function arguments
        // is unspecified. This way a value with several bad keys reports the first of field,
        // domain and range.
        std::string name = reader.read<std::string>("field");
        auto domain = reader.read<std::vector<std::string>>("domain");
        auto range = reader.read<std::vector<PointShape>>("range");
        if (range.empty())
            reader.failAt("range", DecodingError::Kind::dataCorrupted, "ShapeBinding: field range must be non-empty");
        return ShapeBinding::field(std::move(name), std::move(domain), std::move(range));
    }
    }
    dataCorrupted("Unknown shape binding type");
}

Json Codec<ShapeBinding>::encode(const ShapeBinding& binding)
{
    KeyedWriter writer;
    if (const auto* constant = std::get_if<ShapeBinding::Constant>(&binding.binding)) {
        writer.write("type", ShapeType::constant).write("shape", constant->shape);
    } else {
        const auto& field = std::get<ShapeBinding::Field>(binding.binding);
        writer.write("type", ShapeType::field).write("field", field.name).write("domain", field.domain).write("range", field.range);
    }
    return writer.take();
}

// Uses unchecked, so a range with fewer than two colours is loaded as it stands instead of being
// rejected, unlike the empty range of a shape binding.
ColorScaleSpec Codec<ColorScaleSpec>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    const auto kind = reader.read<ColorScaleKind>("kind");
    auto range = reader.read<std::vector<Color>>("range");
    auto domain = reader.readIfPresent<std::vector<LiteralValue>>("domain");
    return ColorScaleSpec::unchecked(kind, std::move(range), std::move(domain));
}

Json Codec<ColorScaleSpec>::encode(const ColorScaleSpec& scale)
{
    // The "domain" key is written even when the scale has no domain, then with null as its value.
    return KeyedWriter().write("kind", scale.kind).write("range", scale.range).writeOrNull("domain", scale.domain).take();
}

ColorBinding Codec<ColorBinding>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    switch (reader.read<ColorType>("type")) {
    case ColorType::constant:
        return ColorBinding::constant(reader.read<Color>("color"));
    case ColorType::field: {
        // Read before the scale, so that a problem with "field" is the one reported when both keys
        // are bad.
        std::string name = reader.read<std::string>("field");
        return ColorBinding::field(std::move(name), reader.read<ColorScaleSpec>("scale"));
    }
    case ColorType::gradient:
        return ColorBinding::gradient(reader.read<GradientSpec>("gradient"));
    }
    dataCorrupted("Unknown colour binding type");
}

Json Codec<ColorBinding>::encode(const ColorBinding& colorBinding)
{
    KeyedWriter writer;
    // The branches are chosen at compile time for each alternative. The last one takes whatever
    // isn't a constant or a field, so a further alternative without a gradient member would fail
    // to compile here.
    std::visit(
        [&](const auto& binding) {
            using Case = std::decay_t<decltype(binding)>;
            if constexpr (std::is_same_v<Case, ColorBinding::Constant>)
                writer.write("type", ColorType::constant).write("color", binding.color);
            else if constexpr (std::is_same_v<Case, ColorBinding::Field>)
                writer.write("type", ColorType::field).write("field", binding.name).write("scale", binding.scale);
            else
                writer.write("type", ColorType::gradient).write("gradient", binding.gradient);
        },
        colorBinding.binding);
    return writer.take();
}

} // namespace vorn::chart
