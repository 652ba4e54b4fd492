// The lines of an annotation addressed by component key, and the label's
// element id.

#include "VornTrevani/ChartInspector/AnnotationComponents.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::chart;
using namespace vorn::InspectorSectionBuilder;

namespace {

// A box whose four sides still have their default line style.
AnnotationGeometry box()
{
    AnnotationGeometry geometry;
    geometry.shape = AnnotationGeometry::Box {};
    return geometry;
}

} // namespace

TEST(AnnotationComponents, LensesReadAndWriteTheirShapeOnly)
{
    // Keys are case-sensitive: "right" finds a lens, "Top" does not.
    EXPECT_FALSE(annotationLineLens("Top"));
    EXPECT_FALSE(annotationLineLens("area"));
    AnnotationLineStyle thick;
    // Both fields differ from the default, so a side that was wrongly written would show up in the
    // comparisons.
    thick.strokeWidth = 4;
    thick.visible = false;
    const AnnotationGeometry changed = annotationLineLens("right")->set(box(), thick);
    const auto& sides = std::get<AnnotationGeometry::Box>(changed.shape).sides;
    EXPECT_EQ(sides.right, thick);
    EXPECT_EQ(sides.left, AnnotationLineStyle {});
    // A lens for a range's line reads the default style from a box, and writing through it returns
    // the box unchanged.
    EXPECT_EQ(annotationLineLens("startLine")->get(changed), AnnotationLineStyle {});
    EXPECT_EQ(annotationLineLens("startLine")->set(changed, thick), changed);
}

TEST(AnnotationComponents, DescriptorsListTheLinesOfRangesAndBoxes)
{
    EXPECT_TRUE(annotationComponentDescriptors(AnnotationGeometry {}).empty());
    AnnotationGeometry geometry = box();
    // Hiding one side must not drop it from the list; it stays as the fourth entry, marked as not
    // visible.
    std::get<AnnotationGeometry::Box>(geometry.shape).sides.left.visible = false;
    const auto descriptors = annotationComponentDescriptors(geometry);
    // Stops the test here on a wrong size, before the indexing below.
    ASSERT_EQ(descriptors.size(), 4u);
    EXPECT_EQ(descriptors[0].key, "top");
    EXPECT_EQ(descriptors[3].title, "Left");
    EXPECT_EQ(descriptors[3].symbol, "minus");
    EXPECT_FALSE(descriptors[3].visible);
    EXPECT_TRUE(descriptors[0].visible);
    AnnotationGeometry range;
    range.shape = AnnotationGeometry::Range {};
    EXPECT_EQ(annotationComponentDescriptors(range)[1].title, "End Line");
}

TEST(AnnotationComponents, TheLabelIdEndsWithLabel)
{
    // The text after the first separator must be exactly "label" and the id before it must not be
    // empty. "a1::label::label" fails because the rest is "label::label".
    EXPECT_EQ(annotationIdForLabelElement("a1::label"), std::optional<std::string>("a1"));
    // Only the first "::" splits, as every element id is read.
    for (const char* none : {"::label", "a1::labels", "a1::label::x", "a1", "a1::label::label", "x::a1::label"})
        EXPECT_FALSE(annotationIdForLabelElement(none)) << none;
}
