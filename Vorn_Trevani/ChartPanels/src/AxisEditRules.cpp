/*
 * Turns a change made to a chart axis into an edit, and works out what the controls for that axis
 * show. Each edit function copies the axis, alters the copy and passes both to editOf, which
 * compares them, so the axis handed in stays untouched. The range shown and the range an edit
 * builds on both come from startingRange when the axis has no fixed domain, which keeps the two in
 * agreement. No state is held between calls: the caller passes the current axis and range hints
 * each time.
 */
#include "VornTrevani/ChartPanels/AxisEditRules.h"

#include "EditOutcome.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorn::panels {

using namespace chart;

namespace {

using rules::editOf;

// Values on a time scale are counted in milliseconds, so a day is 24 * 60 * 60 * 1000 of them.
constexpr double millisecondsPerDay = 86400000;

const DomainSpec::Fixed* fixedOf(const DomainSpec& domain)
{
    return std::get_if<DomainSpec::Fixed>(&domain.value);
}

// A fixed range the page can draw on the scale.
bool drawable(ScaleType scale, double min, double max)
{
    // Only equal ends are refused, not reversed ones: 10 to 0 passes, so a typed bound may turn
    // the axis round. Contrast drawableRange, which sorts its ends.
    if (!std::isfinite(min) || !std::isfinite(max) || min == max)
        return false;
    return scale != ScaleType::log || (min > 0 && max > 0);
}

// Shared last step of the edits that replace the whole domain. It does not check the domain, so a
// caller passing a fixed one must have made sure that the scale can draw it.
std::optional<MarkEdit> withDomain(const AxisItem& axis, DomainSpec domain)
{
    AxisItem changed = axis;
    changed.domain = std::move(domain);
    return editOf(axis, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Domain"));
}

} // namespace

bool isContinuousScale(ScaleType scale)
{
    return scale == ScaleType::linear || scale == ScaleType::log || scale == ScaleType::time;
}

bool isAutomaticDomain(const DomainSpec& domain)
{
    // Any other domain, a fixed range or a list of values, counts as manual; domainRows then shows
    // the bounds in place of the nice row.
    return std::holds_alternative<DomainSpec::Auto>(domain.value) || std::holds_alternative<DomainSpec::Nice>(domain.value);
}

// A span grown around one value, none where growing it left the doubles
// (a value near the largest one): a stored domain has finite ends.
AxisRange finiteSpan(double low, double high)
{
    if (!std::isfinite(low) || !std::isfinite(high))
        return std::nullopt;
    return std::pair {low, high};
}

// Makes a range usable for the scale or gives none: the ends come back finite and in ascending
// order, and above 0 on a log scale. Callers can therefore fall through to their next source on an
// empty result.
AxisRange drawableRange(ScaleType scale, AxisRange range)
{
    if (!range || !std::isfinite(range->first) || !std::isfinite(range->second))
        return std::nullopt;
    // std::minmax returns references into range, which is this function's own copy and outlives
    // their use.
    auto [low, high] = std::minmax(range->first, range->second);
    if (low == high) {
        // One value: a span around it the scale can draw.
        switch (scale) {
        case ScaleType::log:
            if (low <= 0)
                return std::nullopt;
            // A decade to each side: 100 becomes 10 to 1000.
            return finiteSpan(low / 10, high * 10);
        case ScaleType::time:
            return finiteSpan(low - millisecondsPerDay / 2, high + millisecondsPerDay / 2);
        default: {
            // Half the value's size to each side, so 40 becomes 20 to 60 and -40 becomes -60 to
            // -20. Zero has no size to halve and would stay a single point, so it takes 1 and
            // becomes -1 to 1.
            const double half = low == 0 ? 1 : std::abs(low) / 2;
            return finiteSpan(low - half, high + half);
        }
        }
    }
    // After sorting, low is the smaller end, so testing it covers both.
    if (scale == ScaleType::log && low <= 0)
        return std::nullopt;
    return std::pair {low, high};
}

// Picks the range to begin from: what was reported, then the extent of the data, then a default
// for the scale. On a log scale a reported 0 to 50 is passed over and a data extent of 2 to 50 is
// used. Only a time scale can end with none, as it gets no default here.
AxisRange startingRange(ScaleType scale, const AxisRangeHints& hints)
{
    if (const AxisRange reported = drawableRange(scale, hints.reported))
        return reported;
    if (const AxisRange extent = drawableRange(scale, hints.dataExtent))
        return extent;
    switch (scale) {
    case ScaleType::log:
        return std::pair {1.0, 10.0};
    case ScaleType::time:
        return std::nullopt;
    default:
        return std::pair {0.0, 1.0};
    }
}

DomainRows domainRows(const AxisItem& axis, const AxisRangeHints& hints)
{
    DomainRows rows;
    const bool continuous = isContinuousScale(axis.scaleType);
    const bool automatic = isAutomaticDomain(axis.domain);
    rows.automaticShown = continuous;
    rows.automaticOn = automatic;
    rows.niceShown = continuous && automatic;
    rows.niceOn = std::holds_alternative<DomainSpec::Nice>(axis.domain.value);
    // A scale that is not continuous shows neither the automatic row nor the bounds, whatever its
    // domain holds.
    rows.boundsShown = continuous && !automatic;
    if (rows.boundsShown) {
        // A fixed domain is shown exactly as stored, reversed ends included. A list of values has
        // no two ends of its own, so the starting range stands in, and bounds stay empty on a time
        // axis without usable hints.
        if (const auto* fixed = fixedOf(axis.domain))
            rows.bounds = std::pair {fixed->min, fixed->max};
        else
            rows.bounds = startingRange(axis.scaleType, hints);
    }
    return rows;
}

std::optional<MarkEdit> axisScaleEdit(const AxisItem& axis, ScaleType scale)
{
    AxisItem changed = axis;
    changed.scaleType = scale;
    // A log scale has no place for 0 or below, nor for a list of values (the
    // page draws a list by the range it reported, which may hold them).
    if (scale == ScaleType::log && scale != axis.scaleType) {
        const auto* fixed = fixedOf(axis.domain);
        if ((fixed && (fixed->min <= 0 || fixed->max <= 0)) || std::holds_alternative<DomainSpec::Values>(axis.domain.value))
            changed.domain = DomainSpec::nice();
    }
    return editOf(axis, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Scale"));
}

std::optional<MarkEdit> axisAutomaticEdit(const AxisItem& axis, bool on, const AxisRangeHints& hints)
{
    // Turning it on stores nice rather than plain automatic, so an axis already on nice gives no
    // edit.
    if (on)
        return withDomain(axis, DomainSpec::nice());
    // Already manual, and the user's own bounds must not be overwritten by a starting range. A
    // list of values does go on and is replaced by a fixed range.
    if (fixedOf(axis.domain))
        return std::nullopt;
    const AxisRange range = startingRange(axis.scaleType, hints);
    if (!range)
        return std::nullopt;
    return withDomain(axis, DomainSpec::fixed(range->first, range->second));
}

// Both choices are automatic domains, so switching nice off does not bring up the bounds. The
// current domain is replaced whatever it was.
std::optional<MarkEdit> axisNiceEdit(const AxisItem& axis, bool on)
{
    return withDomain(axis, on ? DomainSpec::nice() : DomainSpec::automatic());
}

// Sets one end and keeps the other, taken from the fixed domain or else from the starting range.
// With no fixed domain and a starting range of 0 to 1, typing a maximum of 5 stores 0 to 5. The
// result is a fixed domain, so editing a bound also ends automatic mode.
std::optional<MarkEdit> axisBoundEdit(const AxisItem& axis, AxisBound bound, double value, const AxisRangeHints& hints)
{
    if (!std::isfinite(value))
        return std::nullopt;
    std::optional<double> other;
    if (const auto* fixed = fixedOf(axis.domain))
        other = bound == AxisBound::minimum ? fixed->max : fixed->min;
    else if (const AxisRange range = startingRange(axis.scaleType, hints))
        other = bound == AxisBound::minimum ? range->second : range->first;
    else // a time axis knowing no range: a day on from the typed end
        other = bound == AxisBound::minimum ? value + millisecondsPerDay : value - millisecondsPerDay;
    const double min = bound == AxisBound::minimum ? value : *other;
    const double max = bound == AxisBound::minimum ? *other : value;
    // The pair is judged as a whole, since the kept end can be the one that does not fit. A
    // minimum equal to the maximum is refused, as is 0 on a log scale.
    if (!drawable(axis.scaleType, min, max))
        return std::nullopt;
    AxisItem changed = axis;
    changed.domain = DomainSpec::fixed(min, max);
    return editOf(axis, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Adjust Axis Range"));
}

// --- Line and ticks -----------------------------------------------------

AxisNumberRow axisNumberRow(AxisNumber number)
{
    switch (number) {
    case AxisNumber::width:
        return {{0, 20, false}, 0.5};
    case AxisNumber::tickLength:
        return {{0, 100, false}, 1};
    case AxisNumber::spacing:
        return {{-100, 300, false}, 1};
    }
    // Reached only by a value outside the enumerators.
    return {{0, 0, false}, 1};
}

double axisNumber(const AxisItem& axis, AxisNumber number)
{
    switch (number) {
    case AxisNumber::width:
        return axis.style.axisWidth;
    case AxisNumber::tickLength:
        return axis.style.tickLength;
    case AxisNumber::spacing:
        return axis.style.tickTextCrossOffset;
    }
    return 0;
}

std::optional<MarkEdit> axisNumberEdit(const AxisItem& axis, AxisNumber number, double value)
{
    // Stops a value that is not a number before the clamp, whose fallback argument would otherwise
    // decide what is stored.
    if (!std::isfinite(value))
        return std::nullopt;
    // The limits come from the same row the control is built from, so they are changed in one
    // place, axisNumberRow.
    const NumberRange range = axisNumberRow(number).range;
    const double stored = finiteClamped(value, range.minimum, range.maximum, range.minimum);
    AxisItem changed = axis;
    const char* name = "";
    switch (number) {
    case AxisNumber::width:
        changed.style.axisWidth = stored;
        name = QT_TRANSLATE_NOOP("ChartPanels", "Change Axis Width");
        break;
    case AxisNumber::tickLength:
        changed.style.tickLength = stored;
        name = QT_TRANSLATE_NOOP("ChartPanels", "Change Tick Length");
        break;
    case AxisNumber::spacing:
        changed.style.tickTextCrossOffset = stored;
        name = QT_TRANSLATE_NOOP("ChartPanels", "Change Label Spacing");
        break;
    }
    return editOf(axis, std::move(changed), std::nullopt, name);
}

std::optional<MarkEdit> axisLineColorEdit(const AxisItem& axis, const Color& color)
{
    AxisItem changed = axis;
    changed.style.axisColor = color;
    // The two color edits carry a patch naming the axis by its id; the other edits here pass none.
    return editOf(axis, std::move(changed), PropertyPatch::axisColor(axis.id(), color),
        QT_TRANSLATE_NOOP("ChartPanels", "Change Axis Color"));
}

std::optional<MarkEdit> axisTickColorEdit(const AxisItem& axis, const Color& color)
{
    AxisItem changed = axis;
    changed.style.textColor = color;
    return editOf(axis, std::move(changed), PropertyPatch::textColor(axis.id(), color),
        QT_TRANSLATE_NOOP("ChartPanels", "Change Tick Color"));
}

Font axisTickFont(const AxisItem& axis)
{
    const AxisStyle& style = axis.style;
    return Font {style.tickFontFamily, style.tickFontSize, style.tickFontWeight, style.tickItalic};
}

std::optional<MarkEdit> axisTickFontEdit(const AxisItem& axis, const Font& font)
{
    if (!std::isfinite(font.size))
        return std::nullopt;
    AxisItem changed = axis;
    changed.style.tickFontFamily = font.family;
    // The same four fields axisTickFont reads, so the two must change together. The size is held
    // between 1 and 999.
    changed.style.tickFontSize = finiteClamped(font.size, 1, 999, 11);
    changed.style.tickFontWeight = font.weight;
    changed.style.tickItalic = font.italic;
    return editOf(axis, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Font"));
}

std::optional<MarkEdit> axisTickFormatEdit(const AxisItem& axis, const TickFormat& format)
{
    AxisItem changed = axis;
    changed.tickFormat = format;
    return editOf(axis, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Tick Format"));
}

int tickAnchorIndex(TickTextAnchor anchor)
{
    const auto found = std::find(tickAnchorOptions.begin(), tickAnchorOptions.end(), anchor);
    // An anchor missing from the options selects index 1 rather than reporting that nothing was
    // found.
    return found == tickAnchorOptions.end() ? 1 : int(found - tickAnchorOptions.begin());
}

std::optional<MarkEdit> axisTickAnchorEdit(const AxisItem& axis, TickTextAnchor anchor)
{
    AxisItem changed = axis;
    changed.style.tickTextAnchor = anchor;
    return editOf(axis, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Label Anchor"));
}

// The one place that ties an index to a rotation. Index 1 is a fixed 0, which is a different
// choice from automatic at index 0.
TickRotation tickRotationOption(int index)
{
    switch (index) {
    case 1:
        return TickRotation::fixed(0);
    case 2:
        return TickRotation::fixed(-45);
    case 3:
        return TickRotation::fixed(-90);
    default:
        return TickRotation::automatic();
    }
}

std::optional<int> tickRotationIndex(const TickRotation& rotation)
{
    // Searches by building each option, so it cannot drift from tickRotationOption. A rotation no
    // option offers, such as a fixed -30, gives none.
    for (int index = 0; index < tickRotationOptionCount; ++index)
        if (tickRotationOption(index) == rotation)
            return index;
    return std::nullopt;
}

std::optional<MarkEdit> axisTickRotationEdit(const AxisItem& axis, int index)
{
    // Needed because tickRotationOption answers automatic for an unknown index: -1 would otherwise
    // wipe the axis's rotation.
    if (index < 0 || index >= tickRotationOptionCount)
        return std::nullopt;
    AxisItem changed = axis;
    changed.style.tickRotation = tickRotationOption(index);
    return editOf(axis, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Label Rotation"));
}

FormatPreviewSample axisFormatSample(const AxisItem& axis, AxisRange reported)
{
    using Case = FormatPreviewSample::Case;
    const Case sample = !isContinuousScale(axis.scaleType) ? Case::text
        : axis.scaleType == ScaleType::time                 ? Case::date
                                                            : Case::number;
    // Uses the second end as reported, without sorting; formatSample replaces a value that is not
    // finite by its default.
    return formatSample(sample, reported ? std::optional(reported->second) : std::nullopt);
}

} // namespace vorn::panels
