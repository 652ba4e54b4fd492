/*
 * Converts axis styling, axis sorting and the visible window to and from JSON, and holds the
 * shared default style. Style decoding takes most fallbacks from that default, while tick rotation
 * goes through a helper because one value is spread over two keys. The style encoder writes both
 * rotation keys, so that a fixed angle of zero can be told from automatic rotation when it is read
 * back.
 */
#include "ChartSpec/Items/AxisStyle.h"

#include "ChartSpec/Codec/JsonCodec.h"
namespace vorn::chart {

// The style is built on the first call and shared from then on. Initialising a function-local
// static is thread-safe in C++, and the returned reference stays valid until static objects are
// destroyed at program exit.
const AxisStyle& AxisStyle::defaultStyle()
{
    static const AxisStyle style;
    return style;
}

namespace {

// Folds "tickRotation" and "tickRotationMode" into one value. An angle of 45 gives fixed(45)
// whatever the mode says; an angle of 0 gives fixed(0) with mode "fixed" and automatic with
// another mode or none. With both keys missing the result is automatic.
TickRotation readTickRotation(const KeyedReader& reader)
{
    // A text "auto" under "tickRotation" wins; any failure of this attempt
    // (missing, null, a number) is dropped.
    if (const Json* rotation = reader.valueOf("tickRotation"); rotation && rotation->is_string() && *rotation == "auto")
        return TickRotation::automatic();
    // Text other than "auto" also ends up here and is then read as a number.
    const double angle = reader.read<double>("tickRotation", 0.0);
    const auto mode = reader.readIfPresent<std::string>("tickRotationMode");
    // A non-zero angle settles the matter without the mode, so a document that has just the angle
    // still gets a fixed rotation.
    if (angle != 0)
        return TickRotation::fixed(angle);
    // Zero is ambiguous, as it is also the fallback for a missing angle, so the mode decides. An
    // empty optional compares unequal to "fixed" and thus leads to automatic.
    return mode == "fixed" ? TickRotation::fixed(0) : TickRotation::automatic();
}

} // namespace

AxisStyle Codec<AxisStyle>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    const AxisStyle& defaults = AxisStyle::defaultStyle();
    AxisStyle style;
    style.axisColor = reader.read<Color>("axisColor", defaults.axisColor);
    style.textColor = reader.read<Color>("textColor", defaults.textColor);
    style.tickFontSize = reader.read<double>("tickFontSize", defaults.tickFontSize);
    style.labelFontSize = reader.read<double>("labelFontSize", defaults.labelFontSize);
    style.tickFontFamily = reader.read<std::string>("tickFontFamily", defaults.tickFontFamily);
    style.labelFontFamily = reader.read<std::string>("labelFontFamily", defaults.labelFontFamily);
    style.axisWidth = reader.read<double>("axisWidth", defaults.axisWidth);
    style.tickLength = reader.read<double>("tickLength", defaults.tickLength);
    style.tickTextAnchor = reader.read<TickTextAnchor>("tickTextAnchor", defaults.tickTextAnchor);
    style.tickTextOffset = reader.read<double>("tickTextOffset", defaults.tickTextOffset);
    style.tickTextCrossOffset = reader.read<double>("tickTextCrossOffset", defaults.tickTextCrossOffset);
    style.titleOffsetX = reader.read<double>("titleOffsetX", defaults.titleOffsetX);
    style.titleOffsetY = reader.read<double>("titleOffsetY", defaults.titleOffsetY);
    // Rotation is the field that does not fall back to the default style; the helper's own rules
    // apply when its keys are missing.
    style.tickRotation = readTickRotation(reader);
    style.tickTruncation = reader.read<TickTruncation>("tickTruncation", defaults.tickTruncation);
    style.tickMaxWidth = reader.read<double>("tickMaxWidth", defaults.tickMaxWidth);
    style.labelFontWeight = reader.read<FontWeight>("labelFontWeight", defaults.labelFontWeight);
    style.labelItalic = reader.read<bool>("labelItalic", defaults.labelItalic);
    // Kept optional, so a style without its own label colour can be told from one that sets a
    // colour equal to the default.
    style.labelColor = reader.readIfPresent<Color>("labelColor");
    style.labelAlignment = reader.read<TextAlignment>("labelAlignment", defaults.labelAlignment);
    style.labelVerticalAlignment = reader.read<TextVerticalAlignment>("labelVerticalAlignment", defaults.labelVerticalAlignment);
    style.tickFontWeight = reader.read<FontWeight>("tickFontWeight", defaults.tickFontWeight);
    style.tickItalic = reader.read<bool>("tickItalic", defaults.tickItalic);
    style.lineVisible = reader.read<bool>("lineVisible", defaults.lineVisible);
    style.ticksVisible = reader.read<bool>("ticksVisible", defaults.ticksVisible);
    style.labelVisible = reader.read<bool>("labelVisible", defaults.labelVisible);
    style.labelRotation = reader.read<double>("labelRotation", defaults.labelRotation);
    style.labelWidth = reader.readIfPresent<double>("labelWidth");
    return style;
}

Json Codec<AxisStyle>::encode(const AxisStyle& style)
{
    // Null means automatic rotation. The pointer refers into the style being encoded, so it is
    // valid just as long as that style is.
    const auto* fixed = std::get_if<TickRotation::Fixed>(&style.tickRotation.value);
    KeyedWriter writer;
    writer.write("axisColor", style.axisColor)
        .write("textColor", style.textColor)
        .write("tickFontSize", style.tickFontSize)
        .write("labelFontSize", style.labelFontSize)
        .write("tickFontFamily", style.tickFontFamily)
        .write("labelFontFamily", style.labelFontFamily)
        .write("axisWidth", style.axisWidth)
        .write("tickLength", style.tickLength)
        .write("tickTextAnchor", style.tickTextAnchor)
        .write("tickTextOffset", style.tickTextOffset)
        .write("tickTextCrossOffset", style.tickTextCrossOffset)
        .write("titleOffsetX", style.titleOffsetX)
        .write("titleOffsetY", style.titleOffsetY)
        .write("tickRotation", fixed ? fixed->angle : 0.0)
        .write("tickRotationMode", std::string(fixed ? "fixed" : "auto"))
        .write("tickTruncation", style.tickTruncation)
        .write("tickMaxWidth", style.tickMaxWidth)
        .write("labelFontWeight", style.labelFontWeight)
        .write("labelItalic", style.labelItalic)
        .writeIfPresent("labelColor", style.labelColor)
        .write("labelAlignment", style.labelAlignment)
        .write("labelVerticalAlignment", style.labelVerticalAlignment)
        .write("tickFontWeight", style.tickFontWeight)
        .write("tickItalic", style.tickItalic)
        .write("lineVisible", style.lineVisible)
        .write("ticksVisible", style.ticksVisible)
        .write("labelVisible", style.labelVisible)
        .write("labelRotation", style.labelRotation)
        .writeOrNull("labelWidth", style.labelWidth);
    return writer.take();
}

AxisSort Codec<AxisSort>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    AxisSort sort;
    // The sort key and its direction must be given; the field and aggregate may be missing and are
    // then left out again when encoding.
    sort.by = reader.read<AxisSortBy>("by");
    sort.order = reader.read<AxisSortOrder>("order");
    sort.field = reader.readIfPresent<std::string>("field");
    sort.aggregate = reader.readIfPresent<AxisSortAggregate>("aggregate");
    return sort;
}

Json Codec<AxisSort>::encode(const AxisSort& sort)
{
    return KeyedWriter()
        .write("by", sort.by)
        .write("order", sort.order)
        .writeIfPresent("field", sort.field)
        .writeIfPresent("aggregate", sort.aggregate)
        .take();
}

AxisVisibleWindow Codec<AxisVisibleWindow>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    AxisVisibleWindow window;
    // Both numbers are needed to describe a window, so neither has a fallback. They are stored as
    // read, with no range check at this point.
    window.startIndex = reader.read<int64_t>("startIndex");
    window.count = reader.read<int64_t>("count");
    return window;
}

Json Codec<AxisVisibleWindow>::encode(const AxisVisibleWindow& window)
{
    return KeyedWriter().write("startIndex", window.startIndex).write("count", window.count).take();
}

} // namespace vorn::chart
