#pragma once
// Small style values shared by the items: line caps and joins, text
// alignments, font weights, the font record, the stroke of an outline, and
// the model's one default font family.
//
// Font JSON {"family", "size", "weight", "italic"}: all four written and
// required; the weight is the integer 100...900.
// StrokeStyle JSON {"color", "width", "cap", "join", "dashArray"}: "color" and
// "width" required, cap "butt", join "miter" and no dashes by default. The
// width is never negative: the constructor and reading make a negative (or
// NaN) width 0.

#include "ChartSpec/Values/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace vorn::chart {

enum class LineCap { butt, round, square };
enum class LineJoin { miter, round, bevel };
enum class TextAlignment { leading, center, trailing };
enum class TextVerticalAlignment { top, center, bottom };

template <>
struct EnumText<LineCap> {
    static constexpr std::string_view typeName = "LineCap";
    static constexpr std::array<std::pair<LineCap, std::string_view>, 3> cases {{
        {LineCap::butt, "butt"},
        {LineCap::round, "round"},
        {LineCap::square, "square"},
    }};
};

template <>
struct EnumText<LineJoin> {
    static constexpr std::string_view typeName = "LineJoin";
    static constexpr std::array<std::pair<LineJoin, std::string_view>, 3> cases {{
        {LineJoin::miter, "miter"},
        {LineJoin::round, "round"},
        {LineJoin::bevel, "bevel"},
    }};
};

template <>
struct EnumText<TextAlignment> {
    static constexpr std::string_view typeName = "TextAlignment";
    static constexpr std::array<std::pair<TextAlignment, std::string_view>, 3> cases {{
        {TextAlignment::leading, "leading"},
        {TextAlignment::center, "center"},
        {TextAlignment::trailing, "trailing"},
    }};
};

template <>
struct EnumText<TextVerticalAlignment> {
    static constexpr std::string_view typeName = "TextVerticalAlignment";
    static constexpr std::array<std::pair<TextVerticalAlignment, std::string_view>, 3> cases {{
        {TextVerticalAlignment::top, "top"},
        {TextVerticalAlignment::center, "center"},
        {TextVerticalAlignment::bottom, "bottom"},
    }};
};

// Font weights 100 to 900; the enumerator's value is the weight.
enum class FontWeight { w100 = 100, w200 = 200, w300 = 300, w400 = 400, w500 = 500, w600 = 600, w700 = 700, w800 = 800, w900 = 900 };

inline constexpr std::array<FontWeight, 9> allFontWeights {FontWeight::w100, FontWeight::w200, FontWeight::w300,
    FontWeight::w400, FontWeight::w500, FontWeight::w600, FontWeight::w700, FontWeight::w800, FontWeight::w900};

constexpr int64_t rawValue(FontWeight weight) { return static_cast<int64_t>(weight); }
// Exactly 100, 200, ..., 900; nothing for any other number.
std::optional<FontWeight> fontWeightFromRawValue(int64_t weight);

struct Font {
    // The family list handed to the chart page when none is chosen.
    static constexpr std::string_view defaultFamily = "-apple-system, BlinkMacSystemFont, 'Segoe UI', system-ui, sans-serif";

    std::string family;
    double size = 0;
    FontWeight weight = FontWeight::w400;
    bool italic = false;

    friend bool operator==(const Font&, const Font&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(family, size, weight, italic); }
};

class StrokeStyle {
public:
    StrokeStyle(Color color, double width, LineCap cap = LineCap::butt, LineJoin join = LineJoin::miter,
        std::vector<double> dashArray = {});

    [[nodiscard]] const Color& color() const noexcept { return m_color; }
    [[nodiscard]] double width() const noexcept { return m_width; }
    [[nodiscard]] LineCap cap() const noexcept { return m_cap; }
    [[nodiscard]] LineJoin join() const noexcept { return m_join; }
    [[nodiscard]] const std::vector<double>& dashArray() const noexcept { return m_dashArray; }

    friend bool operator==(const StrokeStyle&, const StrokeStyle&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(m_color, m_width, m_cap, m_join, m_dashArray); }

private:
    Color m_color;
    double m_width;
    LineCap m_cap;
    LineJoin m_join;
    std::vector<double> m_dashArray;
};

template <>
struct Codec<FontWeight> {
    static FontWeight decode(const Json& value, std::string_view what);
    static Json encode(FontWeight weight);
};

template <>
struct Codec<Font> {
    static Font decode(const Json& value, std::string_view what);
    static Json encode(const Font& font);
};

template <>
struct Codec<StrokeStyle> {
    static StrokeStyle decode(const Json& value, std::string_view what);
    static Json encode(const StrokeStyle& stroke);
};

} // namespace vorn::chart
