#pragma once
// What the chart page reports while the user works with a chart's
// interactions ("interactionEvent" messages): a brushed range, a dragged
// rectangle, a hovered point, a selected point.
//
// JSON: one flat object, "type" ("range", "rectSelect", "pointHover",
// "pointSelect") beside the record's own keys, written in field order with
// absent optionals left out; on reading a missing or null optional is
// absent, a missing, null or mistyped required field fails the whole event,
// unknown keys are ignored. An unknown tag is data corrupted at "type":
// Unknown InteractionEvent type "<tag>". Pixels are web-view points, origin
// top-left; data values are in the axis's units (temporal: ms since 1970).

#include "ChartSpec/Interactions/InteractionPhase.h"
#include "ChartSpec/Interactions/RowValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorn::chart {

enum class HoverPhase { move, leave };
enum class PointSelectPhase { commit, cleared };

template <>
struct EnumText<HoverPhase> {
    static constexpr std::string_view typeName = "HoverPhase";
    static constexpr std::array<std::pair<HoverPhase, std::string_view>, 2> cases {{
        {HoverPhase::move, "move"},
        {HoverPhase::leave, "leave"},
    }};
};

template <>
struct EnumText<PointSelectPhase> {
    static constexpr std::string_view typeName = "PointSelectPhase";
    static constexpr std::array<std::pair<PointSelectPhase, std::string_view>, 2> cases {{
        {PointSelectPhase::commit, "commit"},
        {PointSelectPhase::cleared, "cleared"},
    }};
};

struct RangeEvent {
    static constexpr std::string_view tag = "range";
    std::string interactionId;
    InteractionPhase phase = InteractionPhase::drag;
    std::optional<double> x0;
    std::optional<double> x1;
    int64_t count = 0;
    double pixelMinX = 0;
    double pixelMaxX = 0;
    double pixelMinY = 0;
    double pixelMaxY = 0;

    friend bool operator==(const RangeEvent&, const RangeEvent&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const
    {
        return std::tie(interactionId, phase, x0, x1, count, pixelMinX, pixelMaxX, pixelMinY, pixelMaxY);
    }
};

struct RectSelectEvent {
    static constexpr std::string_view tag = "rectSelect";
    std::string interactionId;
    InteractionPhase phase = InteractionPhase::drag;
    std::optional<double> x0;
    std::optional<double> y0;
    std::optional<double> x1;
    std::optional<double> y1;
    int64_t count = 0;
    double pixelMinX = 0;
    double pixelMaxX = 0;
    double pixelMinY = 0;
    double pixelMaxY = 0;

    friend bool operator==(const RectSelectEvent&, const RectSelectEvent&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const
    {
        return std::tie(interactionId, phase, x0, y0, x1, y1, count, pixelMinX, pixelMaxX, pixelMinY, pixelMaxY);
    }
};

struct PointHoverEvent {
    static constexpr std::string_view tag = "pointHover";
    std::string interactionId;
    HoverPhase phase = HoverPhase::move;
    std::optional<int64_t> rowIndex;
    double cursorPixelX = 0;
    double cursorPixelY = 0;
    std::optional<double> pointPixelX;
    std::optional<double> pointPixelY;
    std::optional<double> distancePx;
    std::optional<std::vector<RowValue>> rowValues;

    friend bool operator==(const PointHoverEvent&, const PointHoverEvent&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const
    {
        return std::tie(interactionId, phase, rowIndex, cursorPixelX, cursorPixelY, pointPixelX, pointPixelY, distancePx,
            rowValues);
    }
};

struct PointSelectEvent {
    static constexpr std::string_view tag = "pointSelect";
    std::string interactionId;
    PointSelectPhase phase = PointSelectPhase::commit;
    std::optional<int64_t> rowIndex;
    std::optional<double> pointPixelX;
    std::optional<double> pointPixelY;
    std::optional<std::vector<RowValue>> rowValues;

    friend bool operator==(const PointSelectEvent&, const PointSelectEvent&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(interactionId, phase, rowIndex, pointPixelX, pointPixelY, rowValues); }
};

struct InteractionEvent {
    std::variant<RangeEvent, RectSelectEvent, PointHoverEvent, PointSelectEvent> event;

    [[nodiscard]] const std::string& interactionId() const;
    template <class Kind>
    [[nodiscard]] const Kind* as() const
    {
        return std::get_if<Kind>(&event);
    }

    friend bool operator==(const InteractionEvent&, const InteractionEvent&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(event); }
};

// The first row value of `column` (case-sensitive; canonically equivalent
// spellings of an accent match), or none.
const RowValue* findRowValue(std::string_view column, const std::vector<RowValue>& values);

template <>
struct Codec<RangeEvent> {
    static RangeEvent decode(const Json& value, std::string_view what);
    static Json encode(const RangeEvent& event);
};
template <>
struct Codec<RectSelectEvent> {
    static RectSelectEvent decode(const Json& value, std::string_view what);
    static Json encode(const RectSelectEvent& event);
};
template <>
struct Codec<PointHoverEvent> {
    static PointHoverEvent decode(const Json& value, std::string_view what);
    static Json encode(const PointHoverEvent& event);
};
template <>
struct Codec<PointSelectEvent> {
    static PointSelectEvent decode(const Json& value, std::string_view what);
    static Json encode(const PointSelectEvent& event);
};
template <>
struct Codec<InteractionEvent> {
    static InteractionEvent decode(const Json& value, std::string_view what);
    static Json encode(const InteractionEvent& event);
};

} // namespace vorn::chart
