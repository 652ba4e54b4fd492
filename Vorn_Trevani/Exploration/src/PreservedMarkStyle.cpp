/*
 * Carries the look of one chart mark over to another, including a mark of a different kind. A
 * capture step reads the style parts a mark kind has into optional fields, and an apply step
 * writes back those the target kind has too. The transfer sits between them: it drops parts equal
 * to the old kind's defaults, moves a data-driven colour between fill and stroke, and leaves out a
 * colour that belongs to the series. An empty field means that the target keeps its own value.
 */
#include "VornTrevani/Exploration/PreservedMarkStyle.h"

#include <type_traits>

namespace vorn {

using namespace chart;

namespace {

template <class Mark>
constexpr bool isMark = std::is_same_v<Mark, BarMark> || std::is_same_v<Mark, LineMark> || std::is_same_v<Mark, AreaMark>
    || std::is_same_v<Mark, PointMark> || std::is_same_v<Mark, CellMark>;

template <class Mark>
constexpr bool hasFill = std::is_same_v<Mark, BarMark> || std::is_same_v<Mark, AreaMark> || std::is_same_v<Mark, PointMark>
    || std::is_same_v<Mark, CellMark>;

template <class Mark>
constexpr bool hasDashes = std::is_same_v<Mark, LineMark> || std::is_same_v<Mark, AreaMark>;

template <class Mark>
constexpr bool hasCorners = std::is_same_v<Mark, BarMark> || std::is_same_v<Mark, CellMark>;

template <class Mark>
constexpr bool hasCurve = std::is_same_v<Mark, LineMark> || std::is_same_v<Mark, AreaMark>;

// A line's stroke is required; every other kind's is optional.
template <class Binding>
std::optional<ColorBinding> asOptional(const Binding& binding)
{
    return binding;
}

// A captured stroke can itself be empty, meaning that the mark had none. An optional target is
// then cleared, while a line, whose stroke is a plain binding, keeps the one it has.
template <class Target>
void assignColor(Target& target, const std::optional<ColorBinding>& value)
{
    if constexpr (std::is_same_v<Target, ColorBinding>) {
        if (value)
            target = *value;
    } else {
        target = value;
    }
}

} // namespace

PreservedMarkStyle capturePreservedMarkStyle(const ChartItem& item)
{
    PreservedMarkStyle style;
    // Items that are not marks, such as axes, match no branch and yield a style with every field
    // empty.
    std::visit(
        [&](const auto& mark) {
            using Mark = std::decay_t<decltype(mark)>;
            if constexpr (isMark<Mark>) {
                style.label = mark.label ? std::optional<MarkLabel>(*mark.label) : std::nullopt;
                // Fill and stroke are optional twice over: the outer level says that the kind has
                // such a channel, the inner one whether this mark used it.
                if constexpr (hasFill<Mark>)
                    style.fill = std::optional<ColorBinding>(mark.fill);
                style.stroke = asOptional(mark.stroke);
                style.strokeWidth = mark.strokeWidth;
                if constexpr (hasDashes<Mark>)
                    style.dashArray = mark.dashArray;
                style.opacity = mark.opacity;
                if constexpr (hasCorners<Mark>)
                    style.cornerRadius = mark.cornerRadius;
                if constexpr (hasCurve<Mark>)
                    style.curve = mark.curve;
            }
        },
        item.kinds());
    return style;
}

ChartItem applyPreservedMarkStyle(const PreservedMarkStyle& style, ChartItem item)
{
    // The visitor takes the mark by value, so changes go into a copy. An item that is not a mark
    // comes back as it was.
    return std::visit(
        [&](auto mark) -> ChartItem {
            using Mark = std::decay_t<decltype(mark)>;
            if constexpr (!isMark<Mark>) {
                return item;
            } else {
                if (style.label)
                    mark.label = *style.label;
                if constexpr (hasFill<Mark>) {
                    // Both levels must hold a value here: an old mark without a fill leaves the
                    // target's fill alone, unlike an empty stroke, which clears an optional one.
                    if (style.fill && *style.fill)
                        mark.fill = **style.fill;
                }
                if (style.stroke)
                    assignColor(mark.stroke, *style.stroke);
                // A width of 0 is fine for a bar's outline but would make a line invisible, so a
                // line accepts positive widths only.
                if (style.strokeWidth && (!std::is_same_v<Mark, LineMark> || *style.strokeWidth > 0))
                    mark.strokeWidth = *style.strokeWidth;
                if constexpr (hasDashes<Mark>) {
                    if (style.dashArray)
                        mark.dashArray = *style.dashArray;
                }
                if (style.opacity)
                    mark.opacity = *style.opacity;
                if constexpr (hasCorners<Mark>) {
                    if (style.cornerRadius)
                        mark.cornerRadius = *style.cornerRadius;
                }
                if constexpr (hasCurve<Mark>) {
                    if (style.curve)
                        mark.curve = *style.curve;
                }
                return ChartItem(std::move(mark));
            }
        },
        item.kinds());
}

namespace {

// The column the old mark's series splits by, if any.
std::optional<std::string> seriesField(const ChartItem& item)
{
    std::optional<std::string> out;
    std::visit(
        [&](const auto& mark) {
            using Mark = std::decay_t<decltype(mark)>;
            if constexpr (std::is_same_v<Mark, BarMark> || std::is_same_v<Mark, LineMark> || std::is_same_v<Mark, AreaMark>) {
                if (!mark.series.empty())
                    out = mark.series.front().field;
            }
        },
        item.kinds());
    return out;
}

// Drops what equals the defaults of the old kind.
template <class Part>
void dropDefault(std::optional<Part>& part, const std::optional<Part>& fallback)
{
    // Without a default to compare with, the part stays. Two strokes that are both empty count as
    // equal and are dropped.
    if (part && fallback && *part == *fallback)
        part.reset();
}

} // namespace

ChartItem transferMarkStyle(const ChartItem& newItem, const ChartItem& oldItem, const std::optional<ChartItem>& oldDefaults)
{
    PreservedMarkStyle style = capturePreservedMarkStyle(oldItem);
    // The old mark's colour channel: a line's stroke, every other kind's fill.
    const bool wasLine = oldItem.as<LineMark>() != nullptr;
    // The colour is read before the defaults are dropped, because a colour bound to a field has to
    // be recognised even if the old defaults hold the same binding.
    std::optional<ColorBinding> colour;
    if (wasLine && style.stroke && *style.stroke)
        colour = **style.stroke;
    else if (!wasLine && style.fill && *style.fill)
        colour = **style.fill;
    const bool encoded = colour && colour->fieldName();
    // A bar split by "region" and filled by "region" has a series colour; one filled by "sales"
    // has an encoding of its own, which is carried over.
    const bool seriesColour = encoded && seriesField(oldItem) == *colour->fieldName();
    if (oldDefaults) {
        const PreservedMarkStyle defaults = capturePreservedMarkStyle(*oldDefaults);
        dropDefault(style.fill, defaults.fill);
        dropDefault(style.stroke, defaults.stroke);
        dropDefault(style.strokeWidth, defaults.strokeWidth);
        dropDefault(style.dashArray, defaults.dashArray);
        dropDefault(style.opacity, defaults.opacity);
        dropDefault(style.cornerRadius, defaults.cornerRadius);
        dropDefault(style.curve, defaults.curve);
    }
    if (seriesColour) {
        (wasLine ? style.stroke : style.fill).reset();
    } else if (encoded && wasLine != (newItem.as<LineMark>() != nullptr)) {
        // The encoding moves to the new kind's colour channel.
        if (wasLine) {
            // From line to bar, for example, the field colour leaves the stroke and becomes the
            // fill, so the bar isn't outlined by it as well.
            style.stroke.reset();
            style.fill = std::optional<ColorBinding>(colour);
        } else {
            // In the other direction the fill becomes the line's stroke. An old outline width of 0
            // is discarded, which leaves the new line its own width.
            style.fill.reset();
            style.stroke = std::optional<ColorBinding>(colour);
            if (!style.strokeWidth || *style.strokeWidth <= 0)
                style.strokeWidth.reset();
        }
    }
    const bool keepsEncodedStroke = encoded && !seriesColour && !wasLine && newItem.as<LineMark>();
    // An outline that wasn't visible must not colour the new line: a bar with a black stroke of
    // width 0 leaves the line its own stroke. A width already dropped as a default counts as none
    // here. The encoded colour just moved into the stroke is exempt, or it would be lost again.
    if (newItem.as<LineMark>() && !oldItem.as<LineMark>() && !keepsEncodedStroke
        && (!style.strokeWidth || *style.strokeWidth <= 0)) {
        style.stroke.reset();
        style.strokeWidth.reset();
    }
    ChartItem result = applyPreservedMarkStyle(style, newItem);
    const auto* line = oldItem.as<LineMark>();
    auto* area = result.as<AreaMark>();
    if (line && area) {
        // A line in one constant colour becomes an area that fades from that colour to full
        // transparency. If defaults were given, style.stroke is still set only when the line's
        // colour differed from them, so a line in its default colour leaves the new area's fill
        // untouched. This runs after the style is applied, since it overrides the fill.
        if (const auto* constant = std::get_if<ColorBinding::Constant>(&line->stroke.binding);
            constant && (!oldDefaults || style.stroke)) {
            const Color from = constant->color;
            area->fill = ColorBinding::gradient(GradientSpec(GradientType::linear,
                {GradientStop(0, from), GradientStop(1, from.withAlpha(0))}, 90, GradientCoordinateSpace::objectBoundingBox));
        }
    }
    return result;
}

} // namespace vorn
