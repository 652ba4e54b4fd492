#pragma once
// A legend (tag "legend") explains one scale of the chart: the colour, size
// or shape encoding of one mark, named by the mark's id. LegendStyle is also
// a theme's legend defaults.
//
// JSON after the common keys: "source" (required), "title" (null when none),
// "orientation", "entryOrder", "labelOverrides" (an object, written also when
// empty, in key order), "hiddenValues", "maxEntries", "symbolKind", "style";
// each optional one takes the default below when missing or null.
// LegendStyle writes its 18 fields in order (the two optional colours as
// null); reading starts from the defaults and replaces each key present.
// Nothing is checked: a negative maxEntries reads as it is, and the source's
// mark need not exist.

#include "ChartSpec/Items/ChartItemFields.h"
#include "ChartSpec/Items/Font.h"

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace vorn::chart {

enum class LegendChannel { color, size, shape };
enum class LegendOrientation { vertical, horizontal };
enum class LegendEntryOrder { automatic, reversed };
enum class LegendSymbolKind { automatic, swatch, line, point };

template <>
struct EnumText<LegendChannel> {
    static constexpr std::string_view typeName = "LegendChannel";
    static constexpr std::array<std::pair<LegendChannel, std::string_view>, 3> cases {{
        {LegendChannel::color, "color"},
        {LegendChannel::size, "size"},
        {LegendChannel::shape, "shape"},
    }};
};

template <>
struct EnumText<LegendOrientation> {
    static constexpr std::string_view typeName = "LegendOrientation";
    static constexpr std::array<std::pair<LegendOrientation, std::string_view>, 2> cases {{
        {LegendOrientation::vertical, "vertical"},
        {LegendOrientation::horizontal, "horizontal"},
    }};
};

template <>
struct EnumText<LegendEntryOrder> {
    static constexpr std::string_view typeName = "LegendEntryOrder";
    static constexpr std::array<std::pair<LegendEntryOrder, std::string_view>, 2> cases {{
        {LegendEntryOrder::automatic, "auto"},
        {LegendEntryOrder::reversed, "reversed"},
    }};
};

template <>
struct EnumText<LegendSymbolKind> {
    static constexpr std::string_view typeName = "LegendSymbolKind";
    static constexpr std::array<std::pair<LegendSymbolKind, std::string_view>, 4> cases {{
        {LegendSymbolKind::automatic, "auto"},
        {LegendSymbolKind::swatch, "swatch"},
        {LegendSymbolKind::line, "line"},
        {LegendSymbolKind::point, "point"},
    }};
};

struct LegendSource {
    std::string markId;
    LegendChannel channel = LegendChannel::color;

    friend bool operator==(const LegendSource&, const LegendSource&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(markId, channel); }
};

struct LegendStyle {
    Color titleColor = Color::srgb(0, 0, 0, 0.85);
    double titleFontSize = 12;
    std::string titleFontFamily = std::string(Font::defaultFamily);
    Color labelColor = Color::srgb(0, 0, 0, 0.65);
    double labelFontSize = 11;
    std::string labelFontFamily = std::string(Font::defaultFamily);
    double symbolSize = 12;
    // Gap between an entry's symbol and its label.
    double symbolSpacing = 6;
    double itemSpacing = 6;
    double padding = 8;
    std::optional<Color> backgroundColor;
    std::optional<Color> borderColor;
    double borderWidth = 1;
    double cornerRadius = 4;
    double gradientLength = 120;
    double gradientThickness = 12;
    CornerRadii gradientCornerRadius = CornerRadii::uniform(2);
    int64_t tickCount = 5;

    friend bool operator==(const LegendStyle&, const LegendStyle&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const
    {
        return std::tie(titleColor, titleFontSize, titleFontFamily, labelColor, labelFontSize, labelFontFamily, symbolSize,
            symbolSpacing, itemSpacing, padding, backgroundColor, borderColor, borderWidth, cornerRadius, gradientLength,
            gradientThickness, gradientCornerRadius, tickCount);
    }
};

struct LegendItem : ChartItemFields {
    static constexpr std::string_view tag = "legend";

    LegendSource source;
    std::optional<std::string> title;
    LegendOrientation orientation = LegendOrientation::vertical;
    LegendEntryOrder entryOrder = LegendEntryOrder::automatic;
    // Text shown instead of an entry's value, keyed by the value.
    std::map<std::string, std::string> labelOverrides;
    std::vector<std::string> hiddenValues;
    // A cap on the number of entries.
    int64_t maxEntries = 0;
    LegendSymbolKind symbolKind = LegendSymbolKind::automatic;
    LegendStyle style;

    // Placed 16 points in from the chart's top-right corner. An empty id stops
    // the program.
    LegendItem(std::string id, LegendSource source);
    explicit LegendItem(ChartItemFields fields);

    friend bool operator==(const LegendItem&, const LegendItem&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const
    {
        return std::tuple_cat(ChartItemFields::members(),
            std::tie(source, title, orientation, entryOrder, labelOverrides, hiddenValues, maxEntries, symbolKind, style));
    }
};

template <>
struct Codec<LegendSource> {
    static LegendSource decode(const Json& value, std::string_view what);
    static Json encode(const LegendSource& source);
};

template <>
struct Codec<LegendStyle> {
    static LegendStyle decode(const Json& value, std::string_view what);
    static Json encode(const LegendStyle& style);
};

template <>
struct Codec<LegendItem> {
    static LegendItem decode(const Json& value, std::string_view what);
    static Json encode(const LegendItem& item);
};

} // namespace vorn::chart
