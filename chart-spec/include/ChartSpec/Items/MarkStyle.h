#pragma once
// How a filled shape is painted (the rectangle item's style), and the data
// labels of marks.
//
// MarkStyle JSON {"fill", "stroke", "cornerRadius", "shadow", "opacity"}:
//   "fill" and "cornerRadius" required; a missing or null "stroke" or
//   "shadow" is none (written as null); "opacity" 1 by default, clamped into
//   0...1 by the constructor, so a stored 1.7 reads as 1.
// TextBinding JSON {"type": "constant", "text"} | {"type": "field", "field",
//   "format"} (a missing "format" is the automatic tick format; always written).
// LabelPlacement JSON {"anchor", "inside", "offsetX", "offsetY"}: "anchor"
//   required, the rest false / 0 by default; all four written.
// MarkLabel JSON {"text", "placement", "font", "color", "opacity", "rotation"}:
//   "text" required. Without "font" the label reads the single number
//   "fontSize" of earlier documents (11 when that is missing too) into the
//   default label font; it is written back with a full "font" and no
//   "fontSize". The label's opacity is never clamped.

#include "ChartSpec/Items/Font.h"
#include "ChartSpec/Values/FillStyle.h"
#include "ChartSpec/Values/Geometry.h"
#include "ChartSpec/Values/ShadowSpec.h"
#include "ChartSpec/Values/TickFormat.h"

#include <optional>
#include <string>
#include <tuple>
#include <variant>

namespace vorn::chart {

class MarkStyle {
public:
    // Opacity 0 or less becomes 0, above 1 becomes 1.
    MarkStyle(FillStyle fill, std::optional<StrokeStyle> stroke, CornerRadii cornerRadius, std::optional<ShadowSpec> shadow,
        double opacity);

    [[nodiscard]] const FillStyle& fill() const noexcept { return m_fill; }
    [[nodiscard]] const std::optional<StrokeStyle>& stroke() const noexcept { return m_stroke; }
    [[nodiscard]] const CornerRadii& cornerRadius() const noexcept { return m_cornerRadius; }
    [[nodiscard]] const std::optional<ShadowSpec>& shadow() const noexcept { return m_shadow; }
    [[nodiscard]] double opacity() const noexcept { return m_opacity; }

    friend bool operator==(const MarkStyle&, const MarkStyle&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(m_fill, m_stroke, m_cornerRadius, m_shadow, m_opacity); }

private:
    FillStyle m_fill;
    std::optional<StrokeStyle> m_stroke;
    CornerRadii m_cornerRadius;
    std::optional<ShadowSpec> m_shadow;
    double m_opacity;
};

// Where a label's text comes from: one text on every datum, or each datum's
// value of a column written with a tick format.
struct TextBinding {
    struct Constant {
        std::string text;
        friend bool operator==(const Constant&, const Constant&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(text); }
    };
    struct Field {
        std::string name;
        TickFormat format;
        friend bool operator==(const Field&, const Field&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(name, format); }
    };

    std::variant<Constant, Field> binding;

    static TextBinding constant(std::string text) { return {Constant {std::move(text)}}; }
    static TextBinding field(std::string name, TickFormat format = TickFormat::automatic())
    {
        return {Field {std::move(name), std::move(format)}};
    }

    // The column of a field binding.
    [[nodiscard]] const std::string* fieldName() const;

    friend bool operator==(const TextBinding&, const TextBinding&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(binding); }
};

struct LabelPlacement {
    Anchor anchor = Anchor::center;
    // True: the label hugs the anchor's edge inside the datum's box.
    bool inside = false;
    double offsetX = 0;
    double offsetY = 0;

    friend bool operator==(const LabelPlacement&, const LabelPlacement&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(anchor, inside, offsetX, offsetY); }
};

struct MarkLabel {
    static constexpr double defaultFontSize = 11;
    // The default family at 11, weight 500, upright.
    static Font defaultFont() { return Font {std::string(Font::defaultFamily), defaultFontSize, FontWeight::w500, false}; }

    TextBinding text;
    // None: the chart page places the label itself.
    std::optional<LabelPlacement> placement;
    Font font = defaultFont();
    // None: the chart page's neutral text colour.
    std::optional<Color> color;
    double opacity = 1;
    // Degrees, clockwise, about each label's centre.
    double rotation = 0;

    friend bool operator==(const MarkLabel&, const MarkLabel&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(text, placement, font, color, opacity, rotation); }
};

template <>
struct Codec<MarkStyle> {
    static MarkStyle decode(const Json& value, std::string_view what);
    static Json encode(const MarkStyle& style);
};

template <>
struct Codec<TextBinding> {
    static TextBinding decode(const Json& value, std::string_view what);
    static Json encode(const TextBinding& binding);
};

template <>
struct Codec<LabelPlacement> {
    static LabelPlacement decode(const Json& value, std::string_view what);
    static Json encode(const LabelPlacement& placement);
};

template <>
struct Codec<MarkLabel> {
    static MarkLabel decode(const Json& value, std::string_view what);
    static Json encode(const MarkLabel& label);
};

} // namespace vorn::chart
