#pragma once
// The edits of the axis panels, as values: the axis as the live chart holds
// it and a control's value in; the changed axis, the patch that shows it
// (where the page can apply one) and the undo name out; none when the axis
// would stay as it was, or when the edit would leave the page nothing to
// draw.
//
// Scale and domain (the axis item panel): the domain is automatic ("auto"
// or "nice") or manual ("fixed" or a list of values). A manual range is
// never stored with a zero span, nor with a bound at or below 0 on a log
// scale: such a bound is refused and the input shows the stored one, and
// switching to log while a fixed bound is at or below 0 makes the domain
// nice. Turning Automatic off fixes the range the page last drew the axis
// with, else the extent of the axis's data; a linear axis knowing neither
// fixes 0…1, a log one 1…10, and a time axis stays automatic rather than
// jump to the first millisecond of 1970.
//
// Line and ticks (the axis part panel): width, colour, tick font, format,
// colour, length, label spacing, anchor and rotation.
//
// Numbers come from controls and stored charts: each is made finite and
// limited to its row's range first. Pure; any thread (action names and the
// text sample are translated on the calling thread).

#include "VornTrevani/ChartPanels/FormatEditing.h"
#include "VornTrevani/ChartPanels/ItemEditRules.h"

#include "ChartSpec/Items/AxisItem.h"

#include <array>
#include <optional>
#include <utility>

namespace vorn::panels {

// A range in the axis's own units (a time axis in milliseconds since
// 1970-01-01 00:00 UTC), as the page reports it: lower end first.
using AxisRange = std::optional<std::pair<double, double>>;

// What the panel knows of an axis beyond the chart: the domain the page
// last drew it with, and the extent of the data it shows.
struct AxisRangeHints {
    AxisRange reported;
    AxisRange dataExtent;
};

[[nodiscard]] bool isContinuousScale(chart::ScaleType scale);
// "auto" and "nice" are automatic; "fixed" and "values" manual.
[[nodiscard]] bool isAutomaticDomain(const chart::DomainSpec& domain);

// A range the scale can draw: finite ends in order, a zero span widened
// around its value, none on a log scale unless both ends are above 0.
[[nodiscard]] AxisRange drawableRange(chart::ScaleType scale, AxisRange range);
// The range a manual domain starts from: the reported one, else the data's,
// else 0…1 (linear) or 1…10 (log); none for a time axis knowing neither.
[[nodiscard]] AxisRange startingRange(chart::ScaleType scale, const AxisRangeHints& hints);

// What the Domain section shows for the axis.
struct DomainRows {
    bool automaticShown = false;
    bool automaticOn = false;
    bool niceShown = false;
    bool niceOn = false;
    bool boundsShown = false;
    // The bounds to show; none keeps what the inputs show.
    AxisRange bounds;
    friend bool operator==(const DomainRows&, const DomainRows&) = default;
};
[[nodiscard]] DomainRows domainRows(const chart::AxisItem& axis, const AxisRangeHints& hints);

// The scale replaced ("Change Scale"); the domain stays, unless log meets a
// fixed bound at or below 0: then it becomes nice.
[[nodiscard]] std::optional<MarkEdit> axisScaleEdit(const chart::AxisItem& axis, chart::ScaleType scale);
// On: nice numbers. Off: a fixed range (startingRange; a fixed domain
// stays as it is). "Change Domain".
[[nodiscard]] std::optional<MarkEdit> axisAutomaticEdit(const chart::AxisItem& axis, bool on, const AxisRangeHints& hints);
// Nice / auto ("Change Domain").
[[nodiscard]] std::optional<MarkEdit> axisNiceEdit(const chart::AxisItem& axis, bool on);

enum class AxisBound { minimum, maximum };
// One end of a fixed range, the other from the fixed domain, else the
// starting range ("Adjust Axis Range"). A minimum above the maximum is
// stored as typed (the axis runs backwards); a zero span, a bound at or
// below 0 on a log scale, or a number that is not finite are refused.
[[nodiscard]] std::optional<MarkEdit> axisBoundEdit(const chart::AxisItem& axis, AxisBound bound, double value,
    const AxisRangeHints& hints);

// --- Line and ticks -----------------------------------------------------

enum class AxisNumber {
    width,      // 0…20 in steps of 0.5 ("Change Axis Width")
    tickLength, // 0…100 ("Change Tick Length")
    spacing,    // −100…300 ("Change Label Spacing")
};
struct AxisNumberRow {
    NumberRange range;
    double step;
};
[[nodiscard]] AxisNumberRow axisNumberRow(AxisNumber number);
[[nodiscard]] double axisNumber(const chart::AxisItem& axis, AxisNumber number);
[[nodiscard]] std::optional<MarkEdit> axisNumberEdit(const chart::AxisItem& axis, AxisNumber number, double value);

// With the "axisColor" patch ("Change Axis Color").
[[nodiscard]] std::optional<MarkEdit> axisLineColorEdit(const chart::AxisItem& axis, const chart::Color& color);
// With the "textColor" patch ("Change Tick Color").
[[nodiscard]] std::optional<MarkEdit> axisTickColorEdit(const chart::AxisItem& axis, const chart::Color& color);

// The tick labels' font (family, size, weight, italic).
[[nodiscard]] chart::Font axisTickFont(const chart::AxisItem& axis);
// Size limited to 1…999 ("Change Font").
[[nodiscard]] std::optional<MarkEdit> axisTickFontEdit(const chart::AxisItem& axis, const chart::Font& font);
[[nodiscard]] std::optional<MarkEdit> axisTickFormatEdit(const chart::AxisItem& axis, const chart::TickFormat& format);

// Start, Center, End ("Change Label Anchor").
inline constexpr std::array<chart::TickTextAnchor, 3> tickAnchorOptions {
    chart::TickTextAnchor::start, chart::TickTextAnchor::middle, chart::TickTextAnchor::end};
[[nodiscard]] int tickAnchorIndex(chart::TickTextAnchor anchor);
[[nodiscard]] std::optional<MarkEdit> axisTickAnchorEdit(const chart::AxisItem& axis, chart::TickTextAnchor anchor);

// Auto, 0°, 45°, 90°: the degree segments store the angle turned back
// (fixed 0, −45, −90), as the page draws labels rising to the right.
[[nodiscard]] chart::TickRotation tickRotationOption(int index);
inline constexpr int tickRotationOptionCount = 4;
// The segment of the rotation; none for any other fixed angle.
[[nodiscard]] std::optional<int> tickRotationIndex(const chart::TickRotation& rotation);
// An index outside the segments changes nothing ("Change Label Rotation").
[[nodiscard]] std::optional<MarkEdit> axisTickRotationEdit(const chart::AxisItem& axis, int index);

// What the format well previews: the word "Text" on a category axis; else
// the top of the reported range (1234.5 without one), as a date on a time
// axis (2026-01-01 00:00 UTC without one).
[[nodiscard]] FormatPreviewSample axisFormatSample(const chart::AxisItem& axis, AxisRange reported);

} // namespace vorn::panels
