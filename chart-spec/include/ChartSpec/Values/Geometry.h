#pragma once
// The geometry values every item carries: corner radii, edge insets, the
// nine-point anchor, and an item's position and size.

#include "ChartSpec/Codec/CodecFwd.h"

#include <tuple>
#include <variant>

namespace vorn::chart {

// Radii of the four corners, in the order of their JSON keys "topLeft",
// "topRight", "bottomRight", "bottomLeft" (all four written, all four
// required). The constructors clamp each radius to 0 or more (NaN becomes
// 0); reading keeps what the document says.
struct CornerRadii {
    double topLeft = 0;
    double topRight = 0;
    double bottomRight = 0;
    double bottomLeft = 0;

    constexpr CornerRadii() = default;
    CornerRadii(double topLeft, double topRight, double bottomRight, double bottomLeft);
    static CornerRadii uniform(double radius);
    static constexpr CornerRadii zero() { return {}; }
    // Exactly the four values, unclamped (reading a document).
    static CornerRadii unclamped(double topLeft, double topRight, double bottomRight, double bottomLeft);

    [[nodiscard]] bool isUniform() const;
    [[nodiscard]] bool isZero() const;

    friend bool operator==(const CornerRadii&, const CornerRadii&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(topLeft, topRight, bottomRight, bottomLeft); }
};

// Insets of the four edges: JSON "top", "right", "bottom", "left", all four
// written and required. Nothing is clamped.
struct EdgeInsets {
    double top = 0;
    double right = 0;
    double bottom = 0;
    double left = 0;

    static constexpr EdgeInsets zero() { return {}; }
    static constexpr EdgeInsets all(double inset) { return {inset, inset, inset, inset}; }
    // Top and bottom take `vertical`, right and left `horizontal`.
    static constexpr EdgeInsets symmetric(double vertical, double horizontal)
    {
        return {vertical, horizontal, vertical, horizontal};
    }

    // right + left
    [[nodiscard]] constexpr double horizontal() const { return right + left; }
    // top + bottom
    [[nodiscard]] constexpr double vertical() const { return top + bottom; }
    // Every side 0 (or -0).
    [[nodiscard]] constexpr bool isZero() const { return top == 0 && right == 0 && bottom == 0 && left == 0; }

    friend constexpr bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(top, right, bottom, left); }
};

enum class Anchor { topLeft, top, topRight, left, center, right, bottomLeft, bottom, bottomRight };

template <>
struct EnumText<Anchor> {
    static constexpr std::string_view typeName = "Anchor";
    static constexpr std::array<std::pair<Anchor, std::string_view>, 9> cases {{
        {Anchor::topLeft, "topLeft"},
        {Anchor::top, "top"},
        {Anchor::topRight, "topRight"},
        {Anchor::left, "left"},
        {Anchor::center, "center"},
        {Anchor::right, "right"},
        {Anchor::bottomLeft, "bottomLeft"},
        {Anchor::bottom, "bottom"},
        {Anchor::bottomRight, "bottomRight"},
    }};
};

// Where an item sits: at absolute chart coordinates (points from the chart's
// top-left corner), or relative to an anchor point of the chart, which it
// follows as the chart resizes.
//
// JSON: {"type": "absolute", "x", "y"} (both required) or {"type":
// "relative", "anchor", "offsetX", "offsetY"} ("anchor" required, a missing
// or null offset is 0; both offsets always written).
struct ItemPosition {
    struct Absolute {
        double x = 0;
        double y = 0;
        friend bool operator==(const Absolute&, const Absolute&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(x, y); }
    };
    struct Relative {
        Anchor anchor = Anchor::topLeft;
        double offsetX = 0;
        double offsetY = 0;
        friend bool operator==(const Relative&, const Relative&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(anchor, offsetX, offsetY); }
    };

    std::variant<Absolute, Relative> value;

    static ItemPosition absolute(double x, double y) { return {Absolute {x, y}}; }
    static ItemPosition relative(Anchor anchor, double offsetX = 0, double offsetY = 0)
    {
        return {Relative {anchor, offsetX, offsetY}};
    }

    friend bool operator==(const ItemPosition&, const ItemPosition&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(value); }
};

// An item's size. Widths and heights are never negative in JSON: reading and
// writing both turn a negative one into 0.
//
// JSON: {"type": "fixed", "width", "height"}, {"type": "fillHeight",
// "width"}, {"type": "fill"} or {"type": "auto"}.
struct ItemSize {
    struct Fixed {
        double width = 0;
        double height = 0;
        friend bool operator==(const Fixed&, const Fixed&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(width, height); }
    };
    struct FillHeight {
        double width = 0;
        friend bool operator==(const FillHeight&, const FillHeight&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(width); }
    };
    struct Fill {
        friend bool operator==(const Fill&, const Fill&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(); }
    };
    struct Auto {
        friend bool operator==(const Auto&, const Auto&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(); }
    };

    std::variant<Fixed, FillHeight, Fill, Auto> value;

    static ItemSize fixed(double width, double height) { return {Fixed {width, height}}; }
    static ItemSize fillHeight(double width) { return {FillHeight {width}}; }
    static ItemSize fill() { return {Fill {}}; }
    static ItemSize automatic() { return {Auto {}}; }

    friend bool operator==(const ItemSize&, const ItemSize&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(value); }
};

// A point: JSON {"x", "y"}, both required.
struct Point2D {
    double x = 0;
    double y = 0;

    static constexpr Point2D zero() { return {}; }
    // Euclidean distance.
    [[nodiscard]] double distance(const Point2D& other) const;

    friend bool operator==(const Point2D&, const Point2D&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(x, y); }
};

// A size: JSON {"width", "height"}, both required. The constructor makes a
// negative (or NaN) side 0; reading takes the sides as written.
class SizeSpec {
public:
    SizeSpec(double width, double height);
    static SizeSpec zero() { return SizeSpec(0, 0); }
    static SizeSpec unclamped(double width, double height);

    [[nodiscard]] double width() const noexcept { return m_width; }
    [[nodiscard]] double height() const noexcept { return m_height; }
    [[nodiscard]] double area() const { return m_width * m_height; }
    // The width or the height is 0.
    [[nodiscard]] bool isEmpty() const { return m_width == 0 || m_height == 0; }

    friend bool operator==(const SizeSpec&, const SizeSpec&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(m_width, m_height); }

private:
    double m_width;
    double m_height;
};

template <>
struct Codec<Point2D> {
    static Point2D decode(const Json& value, std::string_view what);
    static Json encode(const Point2D& point);
};

template <>
struct Codec<SizeSpec> {
    static SizeSpec decode(const Json& value, std::string_view what);
    static Json encode(const SizeSpec& size);
};

template <>
struct Codec<CornerRadii> {
    static CornerRadii decode(const Json& value, std::string_view what);
    static Json encode(const CornerRadii& radii);
};

template <>
struct Codec<EdgeInsets> {
    static EdgeInsets decode(const Json& value, std::string_view what);
    static Json encode(const EdgeInsets& insets);
};

template <>
struct Codec<ItemPosition> {
    static ItemPosition decode(const Json& value, std::string_view what);
    static Json encode(const ItemPosition& position);
};

template <>
struct Codec<ItemSize> {
    static ItemSize decode(const Json& value, std::string_view what);
    static Json encode(const ItemSize& size);
};

} // namespace vorn::chart
