#pragma once
// The edits of the annotation panels, as values: the whole annotation's
// style, anchor values and interaction; one of its lines (addressed by its
// component key through the inspector kit's line lens); and its label. Each
// rule takes the annotation as the live chart holds it and a control's
// value, and answers the changed annotation, the patch that shows it (where
// the page can apply one) and the undo name; none when the annotation would
// stay as it was, so re-picking what is shown — or "Default Position" on a
// label already at its default place — records nothing.
//
// Anchor values and styles come from the page and from stored charts:
// every number is made finite and limited first, and a value that is not
// a number changes nothing.
//
// Pure; any thread (action names and titles are translated on the calling
// thread).

#include "VornTrevani/ChartPanels/MarkEditRules.h"

#include "VornTrevani/ChartInspector/AnnotationComponents.h"

#include "ChartSpec/Chart/Chart.h"
#include "ChartSpec/Items/AnnotationItem.h"

#include <QDate>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::panels {

// --- One line's style (the line of a line annotation, a range's edges, a
// box's sides). All of them are "Change Annotation Style".

// The line of a line annotation, which the item panel edits.
inline constexpr std::string_view ownLineKey = "line";

// The style the key's lens reads: the default line style when the key
// names no line of this geometry.
[[nodiscard]] chart::AnnotationLineStyle annotationLineStyle(const chart::AnnotationItem& item, std::string_view key);
// The stroke colour, with the "lineStroke" patch of the key.
[[nodiscard]] std::optional<MarkEdit> annotationLineColorEdit(const chart::AnnotationItem& item, std::string_view key,
    const chart::Color& color);
// 0…100, no patch.
[[nodiscard]] std::optional<MarkEdit> annotationLineWidthEdit(const chart::AnnotationItem& item, std::string_view key,
    double width);
// The pattern of the Dash and Gap fields (dashArrayFor): none for a solid
// line, else the two entries; no patch.
[[nodiscard]] std::optional<MarkEdit> annotationLineDashEdit(const chart::AnnotationItem& item, std::string_view key,
    double dash, double gap);
// 0…1, with the "lineOpacity" patch of the key.
[[nodiscard]] std::optional<MarkEdit> annotationLineOpacityEdit(const chart::AnnotationItem& item, std::string_view key,
    double opacity);

// --- The area of a range or a box ("Change Area")

// A range's or box's area; none for a line.
[[nodiscard]] std::optional<chart::AnnotationAreaStyle> annotationArea(const chart::AnnotationItem& item);
// The fill, the area's opacity kept, with the "fill" patch (a plain colour).
[[nodiscard]] std::optional<MarkEdit> annotationAreaFillEdit(const chart::AnnotationItem& item, const chart::Color& color);
// 0…1, the fill kept, with the "opacity" patch.
[[nodiscard]] std::optional<MarkEdit> annotationAreaOpacityEdit(const chart::AnnotationItem& item, double opacity);

// --- Anchor values ("Change Annotation Value")

enum class AnnotationAnchor { value, start, end, xStart, xEnd, yStart, yEnd };

// One row of the values section. A category anchor has none; a number on
// an axis shown by a time scale is a date row, unless it lies past the
// range a date can show (±8.64e15 ms).
struct AnnotationAnchorRow {
    AnnotationAnchor anchor;
    QString title; // "Value", "Start", "X End" …
    chart::AnnotationAxis axis;
    double value;  // finite; an anchor that is not a number shows as 0
    bool isDate;
    friend bool operator==(const AnnotationAnchorRow&, const AnnotationAnchorRow&) = default;
};
// The rows in order: line "Value"; range "Start", "End"; box "X Start",
// "X End", "Y Start", "Y End". The scale of an axis is that of the chart's
// first axis item at a horizontal edge (top, bottom) for x, at a vertical
// edge (left, right) for y.
[[nodiscard]] std::vector<AnnotationAnchorRow> annotationAnchorRows(const chart::Chart& chart,
    const chart::AnnotationItem& item);
// The anchor becomes the number; none when it is not finite, or when the
// geometry has no such anchor (it changed shape since the row was built).
[[nodiscard]] std::optional<MarkEdit> annotationAnchorEdit(const chart::AnnotationItem& item, AnnotationAnchor anchor,
    double value);

// A time anchor is milliseconds since 1970-01-01 00:00 UTC. The day it
// falls on, in UTC; none for a value that is not finite or lies past the
// range of dates (±8.64e15 ms).
[[nodiscard]] std::optional<QDate> anchorDate(double milliseconds);
// The day picked, keeping the time of day the anchor had (the date row
// shows only the day): 1970-01-02 for 86400000 gives 86400000 again.
[[nodiscard]] double anchorForDate(const QDate& date, double previousMilliseconds);

// --- Interaction ("Change Annotation Interaction")

enum class AnnotationFlag { snaps, hoverable, selectable };
[[nodiscard]] bool annotationFlag(const chart::AnnotationItem& item, AnnotationFlag flag);
// Snapping on also sets the haptic pattern to alignment, off to none.
[[nodiscard]] std::optional<MarkEdit> annotationFlagEdit(const chart::AnnotationItem& item, AnnotationFlag flag, bool on);

// --- The label

// The text as typed (markup included: it is shown as text); an empty text
// removes the label, spaces are text ("Change Annotation Label").
[[nodiscard]] std::optional<MarkEdit> annotationLabelTextEdit(const chart::AnnotationItem& item, const std::string& text);
// Both offsets cleared; none when the label is at its default place
// already ("Reset Label Position").
[[nodiscard]] std::optional<MarkEdit> annotationLabelResetEdit(const chart::AnnotationItem& item);
// Text and offsets cleared in one step, `labelVisible` kept ("Delete
// Annotation Label"); none when there is nothing to delete.
[[nodiscard]] std::optional<MarkEdit> annotationLabelDeleteEdit(const chart::AnnotationItem& item);
// "Default Position" at its default place, "Reset to Default" otherwise.
[[nodiscard]] QString annotationLabelResetTitle(const chart::AnnotationItem& item);

// --- What a selected element's id names (through parseElementId)

// "<annotation>::comp::<key>" of an annotation the chart holds, with a key
// that has a lens: the annotation, the key and the section's title (the
// descriptor's title, "Line" for a line annotation's own line).
struct AnnotationLineTarget {
    std::string annotationId;
    std::string key;
    QString title;
    friend bool operator==(const AnnotationLineTarget&, const AnnotationLineTarget&) = default;
};
[[nodiscard]] std::optional<AnnotationLineTarget> annotationLineTarget(const chart::Chart& chart, std::string_view elementId);
// "<annotation>::label" of an annotation the chart holds: its id.
[[nodiscard]] std::optional<std::string> annotationLabelTarget(const chart::Chart& chart, std::string_view elementId);

// The chart's annotation with the id; none for no item or one of another kind.
[[nodiscard]] const chart::AnnotationItem* annotationIn(const chart::Chart& chart, std::string_view id);

} // namespace vorn::panels
