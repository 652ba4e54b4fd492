#pragma once
// The interactions a chart carries: configuration records that tell the
// chart page how to react to the pointer. The page reports what the user
// does as events naming the interaction's `id`.
//
// JSON of each: one flat object, "type" (its tag) then every field in
// declaration order. Every key is written; an absent optional field is
// written as null. Reading needs "id"; any other key missing or null takes
// the default below. Tags, in the order they are tried: "pointHover",
// "range", "rectSelect", "pointSelect".

#include "ChartSpec/Values/HapticPattern.h"
#include "ChartSpec/Values/Color.h"

#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace vorn::chart {

enum class PointHoverMode { nearest, x, y };
enum class PointHoverIndicatorStyle { dot, rule };
enum class RangeOrientation { x, y };

template <>
struct EnumText<PointHoverMode> {
    static constexpr std::string_view typeName = "PointHoverMode";
    static constexpr std::array<std::pair<PointHoverMode, std::string_view>, 3> cases {{
        {PointHoverMode::nearest, "nearest"},
        {PointHoverMode::x, "x"},
        {PointHoverMode::y, "y"},
    }};
};

template <>
struct EnumText<PointHoverIndicatorStyle> {
    static constexpr std::string_view typeName = "PointHoverIndicatorStyle";
    static constexpr std::array<std::pair<PointHoverIndicatorStyle, std::string_view>, 2> cases {{
        {PointHoverIndicatorStyle::dot, "dot"},
        {PointHoverIndicatorStyle::rule, "rule"},
    }};
};

template <>
struct EnumText<RangeOrientation> {
    static constexpr std::string_view typeName = "RangeOrientation";
    static constexpr std::array<std::pair<RangeOrientation, std::string_view>, 2> cases {{
        {RangeOrientation::x, "x"},
        {RangeOrientation::y, "y"},
    }};
};

// Bin highlighting while hovering a histogram. JSON {"binEdges", "binFill",
// "ruleColor", "ruleWidth", "showRules"}: the first three required.
struct PointHoverChrome {
    std::vector<double> binEdges;
    Color binFill;
    Color ruleColor;
    double ruleWidth = 1;
    bool showRules = true;

    friend bool operator==(const PointHoverChrome&, const PointHoverChrome&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(binEdges, binFill, ruleColor, ruleWidth, showRules); }
};

struct PointHoverInteraction {
    static constexpr std::string_view tag = "pointHover";
    std::string id;
    double radiusPx = 24;
    bool emitLeave = true;
    PointHoverMode mode = PointHoverMode::nearest;
    bool showIndicator = true;
    PointHoverIndicatorStyle indicatorStyle = PointHoverIndicatorStyle::dot;
    std::optional<Color> indicatorColor;
    double indicatorWidth = 1;
    HapticConfig haptics;
    std::optional<PointHoverChrome> hoverChrome;

    friend bool operator==(const PointHoverInteraction&, const PointHoverInteraction&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const
    {
        return std::tie(id, radiusPx, emitLeave, mode, showIndicator, indicatorStyle, indicatorColor, indicatorWidth, haptics, hoverChrome);
    }
};

struct RangeInteraction {
    static constexpr std::string_view tag = "range";
    std::string id;
    RangeOrientation orientation = RangeOrientation::x;
    double dragThresholdPx = 3;
    HapticConfig haptics;
    // Bin edges in data units that the range's ends align to.
    std::optional<std::vector<double>> binEdges;
    bool suppressPeerChrome = false;
    std::optional<Color> selectionFill;
    double dimOpacity = 0.3;
    std::optional<Color> edgeStroke;
    double edgeStrokeWidth = 1;

    friend bool operator==(const RangeInteraction&, const RangeInteraction&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const
    {
        return std::tie(id, orientation, dragThresholdPx, haptics, binEdges, suppressPeerChrome, selectionFill, dimOpacity,
            edgeStroke, edgeStrokeWidth);
    }
};

struct RectSelectInteraction {
    static constexpr std::string_view tag = "rectSelect";
    std::string id;
    double dragThresholdPx = 3;
    HapticConfig haptics;
    double dimOpacity = 0.3;
    std::optional<Color> edgeStroke;
    double edgeStrokeWidth = 1;

    friend bool operator==(const RectSelectInteraction&, const RectSelectInteraction&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(id, dragThresholdPx, haptics, dimOpacity, edgeStroke, edgeStrokeWidth); }
};

struct PointSelectInteraction {
    static constexpr std::string_view tag = "pointSelect";
    std::string id;
    double radiusPx = 16;
    double dimOpacity = 0.3;
    HapticConfig haptics;

    friend bool operator==(const PointSelectInteraction&, const PointSelectInteraction&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(id, radiusPx, dimOpacity, haptics); }
};

// One interaction of any of the four kinds. Two interactions are equal when
// they are of the same kind and equal as that kind.
class ChartInteraction {
public:
    using Kinds = std::variant<PointHoverInteraction, RangeInteraction, RectSelectInteraction, PointSelectInteraction>;

    template <class Kind>
        requires std::is_constructible_v<Kinds, Kind>
    ChartInteraction(Kind interaction)
        : m_interaction(std::move(interaction))
    {
    }
    // Through the variant of the four kinds: defined in Interactions.cpp, so
    // that the sources which copy a chart call them instead of instantiating
    // them again.
    ChartInteraction(const ChartInteraction& other);
    ChartInteraction(ChartInteraction&& other) noexcept;
    ChartInteraction& operator=(const ChartInteraction& other);
    ChartInteraction& operator=(ChartInteraction&& other) noexcept;
    ~ChartInteraction();

    [[nodiscard]] const std::string& id() const;
    [[nodiscard]] std::string_view tag() const;
    [[nodiscard]] const Kinds& kinds() const noexcept { return m_interaction; }
    template <class Kind>
    [[nodiscard]] const Kind* as() const
    {
        return std::get_if<Kind>(&m_interaction);
    }

    friend bool operator==(const ChartInteraction&, const ChartInteraction&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(m_interaction); }

private:
    Kinds m_interaction;
};

// Reads one interaction of the kind its "type" names; an unknown tag is data
// corrupted at "type": Unknown interaction type "<tag>".
ChartInteraction decodeChartInteraction(const Json& value, std::string_view what = "the interaction");
Json encodeChartInteraction(const ChartInteraction& interaction);

template <>
struct Codec<PointHoverChrome> {
    static PointHoverChrome decode(const Json& value, std::string_view what);
    static Json encode(const PointHoverChrome& chrome);
};

// Each kind also reads by itself ("type" is then not looked at) and writes
// its own tag first.
template <>
struct Codec<PointHoverInteraction> {
    static PointHoverInteraction decode(const Json& value, std::string_view what);
    static Json encode(const PointHoverInteraction& interaction);
};

template <>
struct Codec<RangeInteraction> {
    static RangeInteraction decode(const Json& value, std::string_view what);
    static Json encode(const RangeInteraction& interaction);
};

template <>
struct Codec<RectSelectInteraction> {
    static RectSelectInteraction decode(const Json& value, std::string_view what);
    static Json encode(const RectSelectInteraction& interaction);
};

template <>
struct Codec<PointSelectInteraction> {
    static PointSelectInteraction decode(const Json& value, std::string_view what);
    static Json encode(const PointSelectInteraction& interaction);
};

template <>
struct Codec<ChartInteraction> {
    static ChartInteraction decode(const Json& value, std::string_view what);
    static Json encode(const ChartInteraction& interaction);
};

} // namespace vorn::chart
