#pragma once
// What drives a channel of a mark: a data field or a fixed value.
//
// Each binding is written as one JSON object whose "type" names the case,
// then the members of that case; members of other cases are never written
// and are ignored when reading. Only the field cases name a data column.
//
//   ChannelBinding  {"type": "field", "field"} | {"type": "value", "value"}
//   NumberBinding   {"type": "constant", "value"} | {"type": "field", "field", "range": [min, max]}
//   ShapeBinding    {"type": "constant", "shape"} | {"type": "field", "field", "domain", "range"}
//   ColorBinding    {"type": "constant", "color"} | {"type": "field", "field", "scale"}
//                   | {"type": "gradient", "gradient"}
//   ColorScaleSpec  {"kind", "range", "domain"} ("domain" written as null when none)

#include "ChartSpec/Values/Color.h"
#include "ChartSpec/Values/Gradient.h"
#include "ChartSpec/Values/PointShape.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorn::chart {

// A number or a text: a bare JSON number or string. Reading tries a number
// first, so the text "5" stays a text.
struct LiteralValue {
    std::variant<double, std::string> value;

    static LiteralValue number(double number) { return {number}; }
    static LiteralValue string(std::string text) { return {std::move(text)}; }

    [[nodiscard]] const double* numberValue() const { return std::get_if<double>(&value); }
    [[nodiscard]] const std::string* stringValue() const { return std::get_if<std::string>(&value); }

    friend bool operator==(const LiteralValue&, const LiteralValue&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(value); }
};

struct ChannelBinding {
    struct Field {
        std::string name;
        friend bool operator==(const Field&, const Field&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(name); }
    };
    struct Value {
        LiteralValue value;
        friend bool operator==(const Value&, const Value&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(value); }
    };

    std::variant<Field, Value> binding;

    static ChannelBinding field(std::string name) { return {Field {std::move(name)}}; }
    static ChannelBinding value(LiteralValue value) { return {Value {std::move(value)}}; }
    static ChannelBinding value(double number) { return value(LiteralValue::number(number)); }
    static ChannelBinding value(std::string text) { return value(LiteralValue::string(std::move(text))); }

    // The column name of a field binding.
    [[nodiscard]] const std::string* fieldName() const;

    friend bool operator==(const ChannelBinding&, const ChannelBinding&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(binding); }
};

struct NumberBinding {
    struct Constant {
        double value = 0;
        friend bool operator==(const Constant&, const Constant&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(value); }
    };
    // The field's values mapped onto the closed range [minimum, maximum].
    struct Field {
        std::string name;
        double minimum = 0;
        double maximum = 0;
        friend bool operator==(const Field&, const Field&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(name, minimum, maximum); }
    };

    std::variant<Constant, Field> binding;

    static NumberBinding constant(double value) { return {Constant {value}}; }
    // minimum <= maximum; a reversed range is a caller error that stops the program.
    static NumberBinding field(std::string name, double minimum, double maximum);

    [[nodiscard]] const std::string* fieldName() const;
    [[nodiscard]] bool isConstant() const { return std::holds_alternative<Constant>(binding); }

    friend bool operator==(const NumberBinding&, const NumberBinding&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(binding); }
};

struct ShapeBinding {
    struct Constant {
        PointShape shape = PointShape::circle;
        friend bool operator==(const Constant&, const Constant&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(shape); }
    };
    // The field's values (in `domain` order) mapped onto `range`, which is
    // never empty. The two lengths need not match.
    struct Field {
        std::string name;
        std::vector<std::string> domain;
        std::vector<PointShape> range;
        friend bool operator==(const Field&, const Field&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(name, domain, range); }
    };

    std::variant<Constant, Field> binding;

    static ShapeBinding constant(PointShape shape) { return {Constant {shape}}; }
    // An empty range is a caller error that stops the program.
    static ShapeBinding field(std::string name, std::vector<std::string> domain, std::vector<PointShape> range);

    [[nodiscard]] const std::string* fieldName() const;

    friend bool operator==(const ShapeBinding&, const ShapeBinding&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(binding); }
};

enum class ColorScaleKind { sequential, diverging, ordinal };

template <>
struct EnumText<ColorScaleKind> {
    static constexpr std::string_view typeName = "ColorScaleKind";
    static constexpr std::array<std::pair<ColorScaleKind, std::string_view>, 3> cases {{
        {ColorScaleKind::sequential, "sequential"},
        {ColorScaleKind::diverging, "diverging"},
        {ColorScaleKind::ordinal, "ordinal"},
    }};
};

// The colour scale of a field-bound colour. Code makes scales of at least two
// colours (the constructor stops the program otherwise); a stored chart may
// hold fewer and reads as it is.
struct ColorScaleSpec {
    ColorScaleKind kind = ColorScaleKind::ordinal;
    std::vector<Color> range;
    std::optional<std::vector<LiteralValue>> domain;

    ColorScaleSpec(ColorScaleKind kind, std::vector<Color> range, std::optional<std::vector<LiteralValue>> domain = std::nullopt);
    // Any number of colours (reading a document).
    static ColorScaleSpec unchecked(ColorScaleKind kind, std::vector<Color> range, std::optional<std::vector<LiteralValue>> domain);

    friend bool operator==(const ColorScaleSpec&, const ColorScaleSpec&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(kind, range, domain); }

private:
    ColorScaleSpec() = default;
};

struct ColorBinding {
    struct Constant {
        Color color;
        friend bool operator==(const Constant&, const Constant&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(color); }
    };
    struct Field {
        std::string name;
        ColorScaleSpec scale;
        friend bool operator==(const Field&, const Field&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(name, scale); }
    };
    struct Gradient {
        GradientSpec gradient;
        friend bool operator==(const Gradient&, const Gradient&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(gradient); }
    };

    std::variant<Constant, Field, Gradient> binding;

    static ColorBinding constant(const Color& color) { return {Constant {color}}; }
    static ColorBinding field(std::string name, ColorScaleSpec scale) { return {Field {std::move(name), std::move(scale)}}; }
    static ColorBinding gradient(GradientSpec gradient) { return {Gradient {std::move(gradient)}}; }

    [[nodiscard]] const std::string* fieldName() const;

    friend bool operator==(const ColorBinding&, const ColorBinding&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(binding); }
};

template <>
struct Codec<LiteralValue> {
    static LiteralValue decode(const Json& value, std::string_view what);
    static Json encode(const LiteralValue& literal);
};

template <>
struct Codec<ChannelBinding> {
    static ChannelBinding decode(const Json& value, std::string_view what);
    static Json encode(const ChannelBinding& binding);
};

template <>
struct Codec<NumberBinding> {
    static NumberBinding decode(const Json& value, std::string_view what);
    static Json encode(const NumberBinding& binding);
};

template <>
struct Codec<ShapeBinding> {
    static ShapeBinding decode(const Json& value, std::string_view what);
    static Json encode(const ShapeBinding& binding);
};

template <>
struct Codec<ColorScaleSpec> {
    static ColorScaleSpec decode(const Json& value, std::string_view what);
    static Json encode(const ColorScaleSpec& scale);
};

template <>
struct Codec<ColorBinding> {
    static ColorBinding decode(const Json& value, std::string_view what);
    static Json encode(const ColorBinding& binding);
};

} // namespace vorn::chart
