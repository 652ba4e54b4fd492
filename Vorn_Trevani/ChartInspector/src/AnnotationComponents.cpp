/*
 * Gives each addressable line of an annotation a lens, a pair of functions that reads its style
 * from a geometry or returns a changed copy of that geometry. A text key selects the lens, and the
 * same keys drive the list of components shown for a range or a box. The last function goes from
 * the id of a label element back to the annotation that owns it.
 */
#include "VornTrevani/ChartInspector/AnnotationComponents.h"

#include "VornTrevani/ChartInspector/ElementId.h"

#include <QCoreApplication>

namespace vorn::InspectorSectionBuilder {

using chart::AnnotationGeometry;
using chart::AnnotationLineStyle;

namespace {

// A lens onto one member of one shape of the geometry.
// `member` is a generic lambda answering the style of a shape, const or not.
template <class Shape, class Member>
AnnotationLineLens lensOnto(Member member)
{
    // Both functions capture the member lambda by value, so the lens stays usable after this call
    // returns.
    AnnotationLineLens lens;
    lens.get = [member](const AnnotationGeometry& geometry) {
        if (const Shape* shape = std::get_if<Shape>(&geometry.shape))
            return AnnotationLineStyle(member(*shape));
        // A geometry of another shape reads as a default style, so a caller cannot tell this from
        // a line that really has that style.
        return AnnotationLineStyle {};
    };
    lens.set = [member](const AnnotationGeometry& geometry, const AnnotationLineStyle& style) {
        AnnotationGeometry changed = geometry;
        // On a shape mismatch the copy goes back unchanged; the geometry passed in is not modified
        // in either case.
        if (Shape* shape = std::get_if<Shape>(&changed.shape))
            member(*shape) = style;
        return changed;
    };
    return lens;
}

using Line = AnnotationGeometry::Line;
using Range = AnnotationGeometry::Range;
using Box = AnnotationGeometry::Box;

QString componentTitle(std::string_view key)
{
    // The macro merely marks the text for extraction; the lookup happens in translate below, at
    // each call. An unlisted key, "line" among them, ends as a null string.
    const char* text = nullptr;
    if (key == "startLine")
        text = QT_TRANSLATE_NOOP("AnnotationComponents", "Start Line");
    else if (key == "endLine")
        text = QT_TRANSLATE_NOOP("AnnotationComponents", "End Line");
    else if (key == "top")
        text = QT_TRANSLATE_NOOP("AnnotationComponents", "Top");
    else if (key == "right")
        text = QT_TRANSLATE_NOOP("AnnotationComponents", "Right");
    else if (key == "bottom")
        text = QT_TRANSLATE_NOOP("AnnotationComponents", "Bottom");
    else if (key == "left")
        text = QT_TRANSLATE_NOOP("AnnotationComponents", "Left");
    return text ? QCoreApplication::translate("AnnotationComponents", text) : QString();
}

} // namespace

std::optional<AnnotationLineLens> annotationLineLens(std::string_view key)
{
    if (key == "line")
        return lensOnto<Line>([](auto& shape) -> auto& { return shape.line; });
    if (key == "startLine")
        return lensOnto<Range>([](auto& shape) -> auto& { return shape.startLine; });
    if (key == "endLine")
        return lensOnto<Range>([](auto& shape) -> auto& { return shape.endLine; });
    if (key == "top")
        return lensOnto<Box>([](auto& shape) -> auto& { return shape.sides.top; });
    if (key == "right")
        return lensOnto<Box>([](auto& shape) -> auto& { return shape.sides.right; });
    if (key == "bottom")
        return lensOnto<Box>([](auto& shape) -> auto& { return shape.sides.bottom; });
    if (key == "left")
        return lensOnto<Box>([](auto& shape) -> auto& { return shape.sides.left; });
    return std::nullopt;
}

std::vector<AnnotationComponentDescriptor> annotationComponentDescriptors(const AnnotationGeometry& geometry)
{
    // Shapes other than range and box leave the keys empty and so give an empty list.
    std::vector<std::string_view> keys;
    if (std::holds_alternative<Range>(geometry.shape))
        keys = {"startLine", "endLine"};
    else if (std::holds_alternative<Box>(geometry.shape))
        keys = {"top", "right", "bottom", "left"};
    std::vector<AnnotationComponentDescriptor> descriptors;
    // The lens is dereferenced without a test, so a key added above must also be known to
    // annotationLineLens.
    for (const std::string_view key : keys)
        descriptors.push_back({std::string(key), componentTitle(key), "minus", annotationLineLens(key)->get(geometry).visible});
    return descriptors;
}

} // namespace vorn::InspectorSectionBuilder

namespace vorn {

std::optional<std::string> annotationIdForLabelElement(std::string_view elementId)
{
    // For "a::label" the answer is "a"; "a::labels" is a different part and gives nothing.
    const inspector::ElementId read = inspector::parseElementId(elementId);
    if (read.kind != inspector::ElementIdKind::part || read.part != inspector::ElementPart::label)
        return std::nullopt;
    return read.itemId;
}

} // namespace vorn
