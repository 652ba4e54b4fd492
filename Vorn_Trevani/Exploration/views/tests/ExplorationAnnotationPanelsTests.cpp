// The inspector host shows an annotation's panel when the annotation is
// selected, its line's panel for "<annotation>::comp::<key>" and its
// label's panel for "<annotation>::label"; ids that name no line or label
// of an annotation show none of them.

#include "ChartOnlyPage.h"
#include "VornTrevani/ChartPanelsViews/AnnotationComponentInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/AnnotationItemInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/AnnotationLabelInspectorPanel.h"
#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"
#include "VornTrevani/ExplorationViews/ExplorationInspectorView.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace chart;

TEST(ExplorationInspector, AnAnnotationItsLinesAndItsLabelHaveTheirPanels)
{
    test::ChartOnlyPage page;
    page.live = Chart {};
    page.live->items.emplace_back(AxisItem("x-axis", AxisEdge::bottom, ScaleType::linear));
    page.live->items.emplace_back(AnnotationItem::range("a1", AnnotationAxis::x, AnnotationAnchorValue::number(1),
        AnnotationAnchorValue::number(2), AnnotationLineStyle {}, AnnotationAreaStyle {}, std::string("Peak"), {}));
    ExplorationInspectorView inspector;
    inspector.setPanelDelegate(&page);
    inspector.show();

    ASSERT_TRUE(inspector.showItemPanel(page.live->items[1]));
    auto* item = qobject_cast<panels::AnnotationItemInspectorPanel*>(inspector.currentPanel());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->itemId(), "a1");
    EXPECT_EQ(item->styleSection()->title(), "Background Style");
    EXPECT_FALSE(inspector.emptyStateLabel()->isVisible());

    ASSERT_TRUE(inspector.showElementPanel("annotationComponent", "a1::comp::startLine"));
    auto* line = qobject_cast<panels::AnnotationComponentInspectorPanel*>(inspector.currentPanel());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->section()->title(), "Start Line");
    EXPECT_EQ(line->lineKey(), "startLine");

    ASSERT_TRUE(inspector.showElementPanel("annotation-label", "a1::label"));
    auto* label = qobject_cast<panels::AnnotationLabelInspectorPanel*>(inspector.currentPanel());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->textInput()->text(), "Peak");

    // The page's type does not decide: the id and the chart do.
    for (const char* id : {"a::comp::b::comp::top", "a1::comp::middle", "x-axis::comp::line", "gone::comp::line",
             "a1::labels", "gone::label", "::label"})
        EXPECT_FALSE(inspector.showElementPanel("annotationComponent", id)) << id;
    EXPECT_EQ(inspector.currentPanel(), label) << "the last panel shown stays";
}

} // namespace
} // namespace vorn
