#pragma once
// The values an annotation is built from: a line at one value of an axis, a
// band between two values, or a box spanning two values on each axis, with
// the styles of their lines and areas and how the page lets the user
// interact with them.
//
// Every style object below writes all its keys, in the order of its fields;
// reading takes every key as optional (missing or null gives the default)
// and ignores others. Nothing is bounded: a negative width or an opacity of
// 7 reads and writes back unchanged.
//   AnnotationLineStyle   {"stroke", "strokeWidth", "dashArray", "opacity", "visible"}
//   AnnotationAreaStyle   {"fill" (null when none), "opacity"}
//   AnnotationBoxSides    {"top", "right", "bottom", "left"}
//   AnnotationInteraction {"hoverable", "hoverStroke", "selectable", "selectionStroke",
//                          "snapEnabled", "snapRadiusPx", "haptic"}
// An anchor value is a bare JSON number (a position on a continuous scale) or
// a bare string (a category); the string "2021" is a category.

#include "ChartSpec/Values/HapticPattern.h"
#include "ChartSpec/Values/Color.h"

#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace vorn::chart {

enum class AnnotationAxis { x, y };
enum class AnnotationKind { line, range, box };

template <>
struct EnumText<AnnotationAxis> {
    static constexpr std::string_view typeName = "AnnotationAxis";
    static constexpr std::array<std::pair<AnnotationAxis, std::string_view>, 2> cases {{
        {AnnotationAxis::x, "x"},
        {AnnotationAxis::y, "y"},
    }};
};

template <>
struct EnumText<AnnotationKind> {
    static constexpr std::string_view typeName = "AnnotationKind";
    static constexpr std::array<std::pair<AnnotationKind, std::string_view>, 3> cases {{
        {AnnotationKind::line, "line"},
        {AnnotationKind::range, "range"},
        {AnnotationKind::box, "box"},
    }};
};

struct AnnotationAnchorValue {
    std::variant<double, std::string> value;

    static AnnotationAnchorValue number(double number) { return {number}; }
    static AnnotationAnchorValue category(std::string text) { return {std::move(text)}; }

    [[nodiscard]] std::optional<double> numberValue() const;
    [[nodiscard]] std::optional<std::string> categoryValue() const;

    friend bool operator==(const AnnotationAnchorValue&, const AnnotationAnchorValue&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(value); }
};

struct AnnotationLineStyle {
    Color stroke = Color::srgb(0.3, 0.3, 0.3, 1);
    double strokeWidth = 1;
    std::vector<double> dashArray;
    double opacity = 1;
    bool visible = true;

    friend bool operator==(const AnnotationLineStyle&, const AnnotationLineStyle&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(stroke, strokeWidth, dashArray, opacity, visible); }
};

struct AnnotationAreaStyle {
    std::optional<Color> fill;
    double opacity = 0.12;

    friend bool operator==(const AnnotationAreaStyle&, const AnnotationAreaStyle&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(fill, opacity); }
};

struct AnnotationBoxSides {
    AnnotationLineStyle top;
    AnnotationLineStyle right;
    AnnotationLineStyle bottom;
    AnnotationLineStyle left;

    // The same style on all four sides.
    static AnnotationBoxSides all(const AnnotationLineStyle& line) { return {line, line, line, line}; }

    friend bool operator==(const AnnotationBoxSides&, const AnnotationBoxSides&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(top, right, bottom, left); }
};

struct AnnotationInteraction {
    bool hoverable = true;
    std::optional<Color> hoverStroke;
    bool selectable = true;
    std::optional<Color> selectionStroke;
    bool snapEnabled = false;
    double snapRadiusPx = 3;
    HapticPattern haptic = HapticPattern::none;

    friend bool operator==(const AnnotationInteraction&, const AnnotationInteraction&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const
    {
        return std::tie(hoverable, hoverStroke, selectable, selectionStroke, snapEnabled, snapRadiusPx, haptic);
    }
};

// The shape of an annotation. Start and end are kept in the order given,
// never sorted. It has no JSON of its own: the annotation item writes its
// fields flat.
struct AnnotationGeometry {
    struct Line {
        AnnotationAxis axis = AnnotationAxis::x;
        AnnotationAnchorValue value;
        AnnotationLineStyle line;
        friend bool operator==(const Line&, const Line&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(axis, value, line); }
    };
    struct Range {
        AnnotationAxis axis = AnnotationAxis::x;
        AnnotationAnchorValue start;
        AnnotationAnchorValue end;
        AnnotationLineStyle startLine;
        AnnotationLineStyle endLine;
        AnnotationAreaStyle area;
        friend bool operator==(const Range&, const Range&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(axis, start, end, startLine, endLine, area); }
    };
    struct Box {
        AnnotationAnchorValue xStart;
        AnnotationAnchorValue xEnd;
        AnnotationAnchorValue yStart;
        AnnotationAnchorValue yEnd;
        AnnotationBoxSides sides;
        AnnotationAreaStyle area;
        friend bool operator==(const Box&, const Box&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(xStart, xEnd, yStart, yEnd, sides, area); }
    };

    std::variant<Line, Range, Box> shape = Line {};

    [[nodiscard]] AnnotationKind kind() const { return static_cast<AnnotationKind>(shape.index()); }

    friend bool operator==(const AnnotationGeometry&, const AnnotationGeometry&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(shape); }
};

// A point an annotation's edge snaps to.
struct AnnotationSnapTarget {
    AnnotationAxis axis = AnnotationAxis::x;
    double value = 0;
    friend bool operator==(const AnnotationSnapTarget&, const AnnotationSnapTarget&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(axis, value); }
};

template <>
struct Codec<AnnotationAnchorValue> {
    static AnnotationAnchorValue decode(const Json& value, std::string_view what);
    static Json encode(const AnnotationAnchorValue& anchor);
};

template <>
struct Codec<AnnotationLineStyle> {
    static AnnotationLineStyle decode(const Json& value, std::string_view what);
    static Json encode(const AnnotationLineStyle& style);
};

template <>
struct Codec<AnnotationAreaStyle> {
    static AnnotationAreaStyle decode(const Json& value, std::string_view what);
    static Json encode(const AnnotationAreaStyle& style);
};

template <>
struct Codec<AnnotationBoxSides> {
    static AnnotationBoxSides decode(const Json& value, std::string_view what);
    static Json encode(const AnnotationBoxSides& sides);
};

template <>
struct Codec<AnnotationInteraction> {
    static AnnotationInteraction decode(const Json& value, std::string_view what);
    static Json encode(const AnnotationInteraction& interaction);
};

} // namespace vorn::chart
