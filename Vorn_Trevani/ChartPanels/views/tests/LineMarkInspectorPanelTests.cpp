// The line panel over a fake page: which stroke block shows, the curve
// pop-up, the opacity slider and range, each edit one named undo step and
// a re-picked curve none.

#include "FakePanelPage.h"

#include "VornTrevani/ChartPanelsViews/CurveSectionView.h"
#include "VornTrevani/ChartPanelsViews/DataBackedFillSectionView.h"
#include "VornTrevani/ChartPanelsViews/LineMarkInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/DataBackedRangeSectionView.h"
#include "VornTrevani/ChartPanelsViews/OpacityChannelSectionView.h"

#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/CommittingSlider.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ControlsViews/DecorativeViews.h"

#include <QLabel>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vorn::panels {
namespace {

using namespace chart;

const Color red = Color::srgb(1, 0, 0);
const Color blue = Color::srgb(0, 0, 1);

// The fixture begins with a line whose stroke and opacity are constants, so the constant blocks
// are the ones on screen. A test that needs data-backed blocks loads another line under the same
// id and refreshes the panel itself.
class LinePanel : public test::PanelTest<LineMarkInspectorPanel, LineMark> {
protected:
    LinePanel()
    {
        LineMark line("line", ChannelBinding::field("day"), ChannelBinding::field("price"));
        // Four entries, two more than the dash and gap inputs can show, so a test can see what an
        // edit does with the rest.
        line.dashArray = {6, 3, 1, 2};
        load(line);
        showSections(1000);
        panel.refresh(page.live->items.front());
    }
    const LineMark& line() const { return mark(); }
};

TEST_F(LinePanel, SectionsAndTheConstantStroke)
{
    const auto sections = panel.sections();
    // Stops the test before the indexing below if the count differs.
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0]->title(), "Stroke");
    EXPECT_EQ(sections[1]->title(), "Opacity");
    EXPECT_EQ(sections[2]->title(), "Curve");
    EXPECT_TRUE(panel.constantStrokeBlock()->isVisible());
    EXPECT_FALSE(panel.fieldStrokeBlock()->isVisible());
    // The inputs show the first pair of the pattern, 6 and 3.
    EXPECT_EQ(panel.dashInput()->value(), 6);
    EXPECT_EQ(panel.gapInput()->value(), 3);
    EXPECT_EQ(panel.curveSection()->popUp()->currentText(), "Linear");

    typeAndReturn(panel.dashInput(), QStringLiteral("4"));
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Dash");
    EXPECT_TRUE(page.commits[0].hasPatch);
    // Dash becomes 4, gap keeps its 3, and the trailing 1 and 2 are dropped: {6, 3, 1, 2} turns
    // into {4, 3}.
    EXPECT_EQ(line().dashArray, (std::vector<double> {4, 3})) << "the next dash edit writes two entries";
    // Whatever typing previews has to name this one property, so no other part of the line is
    // touched on the way.
    for (const auto& property : page.patches)
        EXPECT_EQ(property, "dashArray");
}

TEST_F(LinePanel, CurvePickedCommitsWithoutAPatchAndThePickedAgainNothing)
{
    QComboBox* popUp = panel.curveSection()->popUp();
    // Index 0 is Linear, the curve the line already has, so the pick compares equal and is not
    // committed.
    choose(popUp, 0);
    EXPECT_TRUE(page.commits.empty()) << "Linear again leaves the line as it was";
    choose(popUp, 4);
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Curve");
    // Unlike the dash edit, a curve change has no patch to send along with its commit.
    EXPECT_FALSE(page.commits[0].hasPatch);
    EXPECT_EQ(line().curve, CurveType::stepBefore);

    // Selecting from code reports nothing.
    panel.curveSection()->showCurve(CurveType::stepAfter);
    EXPECT_EQ(popUp->currentText(), "Step After");
    EXPECT_EQ(page.commits.size(), 1u);
}

TEST_F(LinePanel, OpacitySliderDragPreviewsAndCommitsOnce)
{
    auto* slider = panel.opacityChannel()->slider();
    ASSERT_TRUE(slider->isVisible());
    EXPECT_EQ(slider->value(), 100);
    // The drag starts near the right end, where the handle stands at 100, and ends in the middle.
    // At a width of 200 that is from x 197 to x 100.
    const QPoint from(slider->width() - 3, slider->height() / 2);
    const QPoint to(slider->width() / 2, slider->height() / 2);
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(slider, from + (to - from) * i / 4);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, to);
    ASSERT_FALSE(page.patches.empty());
    for (const auto& property : page.patches)
        EXPECT_EQ(property, "opacity");
    // However many moves were previewed, the release makes one undo step.
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Opacity");
    // std::get throws if the binding is no longer a constant, so this line also checks that the
    // drag kept the kind of binding.
    const double stored = std::get<NumberBinding::Constant>(line().opacity.binding).value;
    // The bounds are wide because the handle's size and the style decide which value a pixel maps
    // to; the middle gives about 0.5, not exactly that.
    EXPECT_GT(stored, 0.3);
    EXPECT_LT(stored, 0.7);
}

// A constant opacity is one row: its title, then the slider taking the rest
// of the row, which the keys step as one named edit each.
TEST_F(LinePanel, TheConstantOpacityRowIsItsTitleBesideTheSlider)
{
    OpacityChannelSectionView* section = panel.opacityChannel();
    QLabel* title = section->title();
    auto* slider = section->slider();
    ASSERT_TRUE(title->isVisible());
    EXPECT_EQ(title->text(), "Opacity");
    EXPECT_GE(title->width(), title->sizeHint().width()) << "not cut";
    EXPECT_LT(title->geometry().right(), slider->geometry().left()) << "the title before the slider";
    // The probe is one pixel wide at the title's own x and as tall as the slider, so it tests
    // vertical overlap alone.
    EXPECT_TRUE(title->geometry().intersects(QRect(title->x(), slider->y(), 1, slider->height()))) << "on one line";
    EXPECT_GT(slider->width(), section->constantBlock()->width() / 2) << "the slider takes the row";
    // The search goes through nested children too, so an extra visible label or input at any depth
    // fails the test.
    for (QWidget* child : section->constantBlock()->findChildren<QWidget*>())
        EXPECT_TRUE(!child->isVisible() || child == title || child == slider) << "nothing else in the row";
    EXPECT_EQ(title->buddy(), slider);

    slider->setFocus();
    // One key press is one slider step, from 100 to 99, stored as 0.99.
    QTest::keyClick(slider, Qt::Key_Left);
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Opacity");
    EXPECT_DOUBLE_EQ(std::get<NumberBinding::Constant>(line().opacity.binding).value, 0.99);
}

TEST_F(LinePanel, BoundStrokeAndOpacityRange)
{
    LineMark bound("line", ChannelBinding::field("day"), ChannelBinding::field("price"));
    // Two colours for two categories. The categories are numbers, which lets the titles below show
    // that 1.5 keeps its fraction while 2 has no trailing zero.
    bound.stroke = ColorBinding::field("region", ColorScaleSpec(ColorScaleKind::ordinal, {red, blue},
        std::vector<LiteralValue> {LiteralValue::number(1.5), LiteralValue::number(2)}));
    bound.opacity = NumberBinding::field("price", 0.2, 0.6);
    load(bound);
    // Loading changes the page's chart; the panel still shows the constant line until it is
    // refreshed.
    panel.refresh(page.live->items.front());
    EXPECT_FALSE(panel.constantStrokeBlock()->isVisible());
    EXPECT_TRUE(panel.fieldStrokeBlock()->isVisible());
    EXPECT_EQ(panel.dataBackedStrokeSection()->categoryTitles(), (QStringList {"1.5", "2"}));
    // A rule parts the mapping from the width row, whose label is the rows' small one.
    const auto dividers = panel.fieldStrokeBlock()->findChildren<HorizontalDivider*>();
    // The count is checked first because front() is used on the list right after.
    ASSERT_EQ(dividers.size(), 1);
    EXPECT_TRUE(dividers.front()->isVisible());
    const QRect mapping = panel.dataBackedStrokeSection()->geometry();
    const QRect width = panel.fieldWidthInput()->geometry();
    // Together with the next check this places the rule between the two rows: not above the
    // mapping's lower edge and not below the width row's top.
    EXPECT_GE(dividers.front()->geometry().top(), mapping.bottom());
    EXPECT_LE(dividers.front()->geometry().bottom(), width.top());
    const auto* label = panel.fieldStrokeBlock()->findChild<QLabel*>(QStringLiteral("FieldStrokeWidthLabel"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->font().pointSizeF(), 11);
    EXPECT_TRUE(panel.opacityChannel()->rangeBlock()->isVisible());

    // 0.9 lies above the maximum of 0.6, so the minimum stops there. The maximum is not pushed up,
    // and both ends become 0.6.
    typeAndReturn(panel.opacityChannel()->rangeBlock()->minimumInput(), QStringLiteral("0.9"));
    ASSERT_EQ(page.commits.size(), 1u) << "typing then Return is one step";
    EXPECT_EQ(page.commits[0].name, "Change Opacity Range");
    const auto& range = std::get<NumberBinding::Field>(line().opacity.binding);
    EXPECT_EQ(range.minimum, 0.6);
    EXPECT_EQ(range.maximum, 0.6);
    EXPECT_FALSE(page.pushes.empty()) << "typing previews the whole line";

    // The field block's Width edits the same width.
    typeAndReturn(panel.fieldWidthInput(), QStringLiteral("4"));
    EXPECT_EQ(line().strokeWidth, 4);
    EXPECT_EQ(page.commits.back().name, "Change Stroke Width");
}

} // namespace
} // namespace vorn::panels

namespace vorn::panels {
namespace {

// The curve row's title is whole in an inspector as narrow as the application's.
TEST_F(LinePanel, TheInterpolationTitleIsNotCutOff)
{
    window.resize(240, 900);
    // Gives the event loop a moment to lay the window out again; the widths read before that could
    // still be the old ones.
    QTest::qWait(1);
    QLabel* title = nullptr;
    // The label is found by its text. If none matches, title stays null and the check below stops
    // the test before it is used.
    for (auto* label : window.findChildren<QLabel*>())
        if (label->text() == "Interpolation")
            title = label;
    ASSERT_TRUE(title);
    // Compares the label's width with the pixels its text needs in its own font, so the check
    // holds for whatever font is in use.
    EXPECT_GE(title->width(), title->fontMetrics().horizontalAdvance(title->text()));
}

} // namespace
} // namespace vorn::panels
