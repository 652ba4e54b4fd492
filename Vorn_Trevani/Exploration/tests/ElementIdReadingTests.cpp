// The exploration's element-id readers, the inspector's element kinds and
// the panels' reader answer alike, for the ids they once read apart (the
// older readers searched "::label", "::labels" and "::comp::" from where they
// found them rather than at the first "::").

#include "VornTrevani/ChartInspector/AnnotationComponents.h"
#include "VornTrevani/ChartInspector/ElementId.h"
#include "VornTrevani/ChartInspector/InspectorSectionBuilder.h"
#include "VornTrevani/Exploration/ChartElementIds.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

using Split = std::optional<std::pair<std::string, std::string>>;

struct Reading {
    inspector::ElementIdKind kind;
    std::string elementKind;
    std::optional<std::string> labelOf;  // annotationIdForLabelElement
    Split component;                     // splitAnnotationComponent
    std::optional<std::string> labelsOf; // markIdForLabelsElement
};

} // namespace

TEST(ElementIdReading, EveryReaderReadsAnIdAlike)
{
    using K = inspector::ElementIdKind;
    const struct {
        const char* id;
        Reading expected;
    } cases[] = {
        // Only the first "::" separates the item from its part.
        {"x::a1::label", {K::unknown, "", std::nullopt, std::nullopt, std::nullopt}},
        {"a1::label::label", {K::unknown, "", std::nullopt, std::nullopt, std::nullopt}},
        {"a::b::labels", {K::unknown, "", std::nullopt, std::nullopt, std::nullopt}},
        {"a::b::comp::top", {K::unknown, "", std::nullopt, std::nullopt, std::nullopt}},
        {"a::comp::b::comp::top", {K::unknown, "", std::nullopt, std::nullopt, std::nullopt}},
        // A line key no annotation has names no line.
        {"a1::comp::middle", {K::unknown, "", std::nullopt, std::nullopt, std::nullopt}},
        // The forms every reader knows.
        {"a1::label", {K::part, "annotation-label", "a1", std::nullopt, std::nullopt}},
        {"bars::labels", {K::part, "legend-part", std::nullopt, std::nullopt, "bars"}},
        {"a1::comp::startLine", {K::annotationLine, "annotationComponent", std::nullopt, Split({"a1", "startLine"}), std::nullopt}},
        {"x::ticks", {K::part, "axis-part", std::nullopt, std::nullopt, std::nullopt}},
        {"grid-left", {K::grid, "grid", std::nullopt, std::nullopt, std::nullopt}},
        {"grid-middle", {K::grid, "", std::nullopt, std::nullopt, std::nullopt}},
        {"__background__", {K::background, "background", std::nullopt, std::nullopt, std::nullopt}},
        {"legend-1", {K::item, "", std::nullopt, std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(inspector::parseElementId(c.id).kind, c.expected.kind) << c.id;
        EXPECT_EQ(InspectorSectionBuilder::elementKind(c.id), c.expected.elementKind) << c.id;
        EXPECT_EQ(annotationIdForLabelElement(c.id), c.expected.labelOf) << c.id;
        EXPECT_EQ(splitAnnotationComponent(c.id), c.expected.component) << c.id;
        EXPECT_EQ(markIdForLabelsElement(c.id), c.expected.labelsOf) << c.id;
    }
    EXPECT_EQ(gridEdge("grid-left"), chart::AxisEdge::left);
    EXPECT_EQ(gridEdge("grid-middle"), std::nullopt);
    EXPECT_EQ(gridEdge("x::grid-left"), std::nullopt);
}
