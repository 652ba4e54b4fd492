#pragma once
// The look of an axis, and how a categorical axis orders and windows its
// categories.
//
// AxisStyle JSON: 29 keys, the 28 fields in order with the tick rotation as
// two keys, "tickRotation" (the angle, 0 for auto) and "tickRotationMode"
// ("fixed" or "auto"). Every key is optional when reading (missing or null
// gives the default style's value), so {} reads as defaultStyle();
// "labelColor" is written only when present, "labelWidth" as null when
// absent. The rotation rule, for documents of every age: a "tickRotation" of
// the text "auto" is auto; otherwise a non-zero angle is fixed at that angle,
// and an angle of 0 is fixed only when the mode says exactly "fixed".
// AxisSort JSON {"by", "order", "field", "aggregate"}: "by" and "order"
// required; "field" and "aggregate" written only when present.
// AxisVisibleWindow JSON {"startIndex", "count"}: both required integers,
// read without clamping.

#include "ChartSpec/Items/Font.h"

#include <optional>
#include <string>
#include <tuple>
#include <variant>

namespace vorn::chart {

enum class AxisEdge { top, bottom, left, right, horizontalCenter, verticalCenter };
enum class TickTextAnchor { start, middle, end };
enum class TickTruncation { none, head, middle, tail };
enum class AxisSortBy { category, field };
enum class AxisSortOrder { asc, desc };
enum class AxisSortAggregate { sum, mean, min, max };

template <>
struct EnumText<AxisEdge> {
    static constexpr std::string_view typeName = "AxisEdge";
    static constexpr std::array<std::pair<AxisEdge, std::string_view>, 6> cases {{
        {AxisEdge::top, "top"},
        {AxisEdge::bottom, "bottom"},
        {AxisEdge::left, "left"},
        {AxisEdge::right, "right"},
        {AxisEdge::horizontalCenter, "horizontalCenter"},
        {AxisEdge::verticalCenter, "verticalCenter"},
    }};
};

template <>
struct EnumText<TickTextAnchor> {
    static constexpr std::string_view typeName = "TickTextAnchor";
    static constexpr std::array<std::pair<TickTextAnchor, std::string_view>, 3> cases {{
        {TickTextAnchor::start, "start"},
        {TickTextAnchor::middle, "middle"},
        {TickTextAnchor::end, "end"},
    }};
};

template <>
struct EnumText<TickTruncation> {
    static constexpr std::string_view typeName = "TickTruncation";
    static constexpr std::array<std::pair<TickTruncation, std::string_view>, 4> cases {{
        {TickTruncation::none, "none"},
        {TickTruncation::head, "head"},
        {TickTruncation::middle, "middle"},
        {TickTruncation::tail, "tail"},
    }};
};

template <>
struct EnumText<AxisSortBy> {
    static constexpr std::string_view typeName = "AxisSortBy";
    static constexpr std::array<std::pair<AxisSortBy, std::string_view>, 2> cases {{
        {AxisSortBy::category, "category"},
        {AxisSortBy::field, "field"},
    }};
};

template <>
struct EnumText<AxisSortOrder> {
    static constexpr std::string_view typeName = "AxisSortOrder";
    static constexpr std::array<std::pair<AxisSortOrder, std::string_view>, 2> cases {{
        {AxisSortOrder::asc, "asc"},
        {AxisSortOrder::desc, "desc"},
    }};
};

template <>
struct EnumText<AxisSortAggregate> {
    static constexpr std::string_view typeName = "AxisSortAggregate";
    static constexpr std::array<std::pair<AxisSortAggregate, std::string_view>, 4> cases {{
        {AxisSortAggregate::sum, "sum"},
        {AxisSortAggregate::mean, "mean"},
        {AxisSortAggregate::min, "min"},
        {AxisSortAggregate::max, "max"},
    }};
};

// A fixed angle, or left to the page.
struct TickRotation {
    struct Fixed {
        double angle = 0;
        friend bool operator==(const Fixed&, const Fixed&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(angle); }
    };
    struct Auto {
        friend bool operator==(const Auto&, const Auto&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(); }
    };

    std::variant<Fixed, Auto> value;

    static TickRotation fixed(double angle) { return {Fixed {angle}}; }
    static TickRotation automatic() { return {Auto {}}; }

    friend bool operator==(const TickRotation&, const TickRotation&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(value); }
};

struct AxisStyle {
    Color axisColor = Color::srgb(0, 0, 0, 0.4);
    Color textColor = Color::srgb(0, 0, 0, 0.6);
    double tickFontSize = 11;
    double labelFontSize = 12;
    std::string tickFontFamily = std::string(Font::defaultFamily);
    std::string labelFontFamily = std::string(Font::defaultFamily);
    double axisWidth = 1;
    double tickLength = 6;
    TickTextAnchor tickTextAnchor = TickTextAnchor::middle;
    double tickTextOffset = 0;
    double tickTextCrossOffset = 0;
    double titleOffsetX = 0;
    double titleOffsetY = 0;
    TickRotation tickRotation = TickRotation::automatic();
    TickTruncation tickTruncation = TickTruncation::none;
    double tickMaxWidth = 0;
    FontWeight labelFontWeight = FontWeight::w400;
    bool labelItalic = false;
    std::optional<Color> labelColor;
    TextAlignment labelAlignment = TextAlignment::center;
    TextVerticalAlignment labelVerticalAlignment = TextVerticalAlignment::bottom;
    FontWeight tickFontWeight = FontWeight::w400;
    bool tickItalic = false;
    bool lineVisible = true;
    bool ticksVisible = true;
    bool labelVisible = true;
    double labelRotation = 0;
    std::optional<double> labelWidth;

    // Every field at the value above.
    static const AxisStyle& defaultStyle();

    friend bool operator==(const AxisStyle&, const AxisStyle&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const
    {
        return std::tie(axisColor, textColor, tickFontSize, labelFontSize, tickFontFamily, labelFontFamily, axisWidth, tickLength,
            tickTextAnchor, tickTextOffset, tickTextCrossOffset, titleOffsetX, titleOffsetY, tickRotation, tickTruncation,
            tickMaxWidth, labelFontWeight, labelItalic, labelColor, labelAlignment, labelVerticalAlignment, tickFontWeight,
            tickItalic, lineVisible, ticksVisible, labelVisible, labelRotation, labelWidth);
    }
};

// The order of a categorical axis's categories. The fields are not tied to
// each other: a category sort may carry a field.
struct AxisSort {
    AxisSortBy by = AxisSortBy::category;
    AxisSortOrder order = AxisSortOrder::asc;
    std::optional<std::string> field;
    std::optional<AxisSortAggregate> aggregate;

    static AxisSort byCategory(AxisSortOrder order) { return {AxisSortBy::category, order, std::nullopt, std::nullopt}; }
    static AxisSort byField(std::string field, AxisSortOrder order, std::optional<AxisSortAggregate> aggregate = std::nullopt)
    {
        return {AxisSortBy::field, order, std::move(field), aggregate};
    }

    friend bool operator==(const AxisSort&, const AxisSort&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(by, order, field, aggregate); }
};

// The run of categories an axis shows.
struct AxisVisibleWindow {
    int64_t startIndex = 0;
    int64_t count = 0;

    // Negative values are raised to 0 (reading keeps them as written).
    static AxisVisibleWindow clamped(int64_t startIndex, int64_t count)
    {
        return {startIndex < 0 ? 0 : startIndex, count < 0 ? 0 : count};
    }

    friend bool operator==(const AxisVisibleWindow&, const AxisVisibleWindow&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(startIndex, count); }
};

template <>
struct Codec<AxisStyle> {
    static AxisStyle decode(const Json& value, std::string_view what);
    static Json encode(const AxisStyle& style);
};

template <>
struct Codec<AxisSort> {
    static AxisSort decode(const Json& value, std::string_view what);
    static Json encode(const AxisSort& sort);
};

template <>
struct Codec<AxisVisibleWindow> {
    static AxisVisibleWindow decode(const Json& value, std::string_view what);
    static Json encode(const AxisVisibleWindow& window);
};

} // namespace vorn::chart
