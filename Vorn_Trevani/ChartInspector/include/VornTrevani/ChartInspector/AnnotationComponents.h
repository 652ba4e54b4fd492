#pragma once
// The lines of an annotation as the chart page and the structure outline
// name them: a component key ("startLine", "top" …) addresses one line
// style inside the annotation's geometry, and the element id of an
// annotation's label is the annotation id followed by "::label".
//
// Keys and the styles they address:
//   "line"                          a line's line (never listed: it is the
//                                   annotation's own style)
//   "startLine", "endLine"          a range's two edges
//   "top", "right", "bottom", "left" a box's sides
//
// Pure; any thread, except that translated titles are made on the calling
// thread.

#include "ChartSpec/Items/AnnotationStyles.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::InspectorSectionBuilder {

// Access to one component's line style. The getter answers the default
// line style for a geometry of another shape; the setter leaves such a
// geometry unchanged and never changes a geometry's shape.
struct AnnotationLineLens {
    std::function<chart::AnnotationLineStyle(const chart::AnnotationGeometry&)> get;
    std::function<chart::AnnotationGeometry(const chart::AnnotationGeometry&, const chart::AnnotationLineStyle&)> set;
};

// The lens of a key (exact, case-sensitive); none for any other text.
[[nodiscard]] std::optional<AnnotationLineLens> annotationLineLens(std::string_view key);

struct AnnotationComponentDescriptor {
    std::string key;
    QString title; // translated
    std::string symbol; // always "minus"
    bool visible = true;
    friend bool operator==(const AnnotationComponentDescriptor&, const AnnotationComponentDescriptor&) = default;
};

// The components a list shows: none for a line, the two edges of a range,
// the four sides of a box (top, right, bottom, left).
[[nodiscard]] std::vector<AnnotationComponentDescriptor> annotationComponentDescriptors(
    const chart::AnnotationGeometry& geometry);

} // namespace vorn::InspectorSectionBuilder

namespace vorn {

// The annotation id of a label element ("a1::label" → "a1"), read as every
// element id is (ElementId.h): split at the first "::", so "x::a1::label"
// names no label.
[[nodiscard]] std::optional<std::string> annotationIdForLabelElement(std::string_view elementId);

} // namespace vorn
