// The annotation, annotation line and annotation label panels over a fake
// page that shows the element again after every commit, as the exploration
// does: what a drag, keystroke and end of edit of each control send, the
// rows of each geometry and axis scale, Tab across rebuilt rows, and ids
// that name nothing.

#include "ItemPanelPage.h"

#include "VornTrevani/ChartPanelsViews/AnnotationComponentInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/AnnotationItemInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/AnnotationLabelInspectorPanel.h"

#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/CommittingSlider.h"
#include "VornTrevani/ControlsViews/DatePickerField.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSlider>

#include <limits>
#include <QPushButton>

namespace vorn::panels {
namespace {

using namespace chart;

// Differs from a default style in the stroke alone. Tests lean on the rest staying default: "l1"
// reads 100 on the opacity slider, and its first dash of 4 becomes {4, 0} because the line starts
// solid.
AnnotationLineStyle blueLine()
{
    AnnotationLineStyle style;
    style.stroke = Color::srgb(0, 0, 1);
    return style;
}

// A chart of a bottom axis of the scale, a left axis, a line "l1" on y, a
// range "a1" on x from 10 to 20 and a box "b1".
Chart annotatedChart(ScaleType bottom = ScaleType::linear)
{
    // The order of the items is part of the fixture. Tests reach into them by position, items[2]
    // being "l1", items[3] "a1" and items[4] "b1", and use front() as an item that is not an
    // annotation. A new item belongs at the end.
    Chart chart;
    chart.items.emplace_back(AxisItem("x-axis", AxisEdge::bottom, bottom));
    chart.items.emplace_back(AxisItem("y-axis", AxisEdge::left, ScaleType::linear));
    chart.items.emplace_back(AnnotationItem::line("l1", AnnotationAxis::y, AnnotationAnchorValue::number(5), blueLine(),
        std::nullopt, {}));
    // The area opacity of 0.3 is what the slider is expected to show as 30.
    AnnotationItem range = AnnotationItem::range("a1", AnnotationAxis::x, AnnotationAnchorValue::number(10),
        AnnotationAnchorValue::number(20), blueLine(), AnnotationAreaStyle {Color::srgb(1, 0, 0), 0.3},
        std::string("Band"), {});
    // Both offsets are set so that the label panel starts with "Reset to Default" on its button
    // and has something to clear.
    range.labelOffsetX = 8;
    range.labelOffsetY = -2;
    chart.items.emplace_back(range);
    // The box gets no area style, the case in which the fill well has to show clear.
    chart.items.emplace_back(AnnotationItem::box("b1", AnnotationAnchorValue::number(1), AnnotationAnchorValue::number(2),
        AnnotationAnchorValue::number(3), AnnotationAnchorValue::number(4), blueLine(), {}, std::nullopt, {}));
    return chart;
}

// A missing row gives an empty string, so the comparison fails with a message and the test does
// not crash on a null pointer.
QString titleOf(inspector::NumberInputView* input)
{
    return input ? input->accessibleName() : QString();
}

// --- The whole annotation -------------------------------------------------

class AnnotationPanel : public test::ItemPanelTest<AnnotationItemInspectorPanel> {
protected:
    AnnotationPanel()
    {
        page.live = annotatedChart();
        // The lambda reads shownId when it runs, not when it is made, so a commit shows again
        // whichever annotation the test showed last.
        page.reload = [this] { show(shownId); };
        showSections(900);
    }
    // An id that is not in the chart refreshes nothing and leaves the panel with the rows it had.
    // The test of a deleted annotation depends on that, because edits then come from rows whose
    // item is gone.
    void show(const std::string& id)
    {
        shownId = id;
        for (const ChartItem& item : page.live->items)
            if (item.id() == id)
                panel.refresh(item);
    }
    // Looked up at each use, so an expectation reads what the chart holds after the latest commit.
    const AnnotationItem& annotation(const std::string& id) const { return page.item<AnnotationItem>(id); }
    // Written by show() and read by the page's reload.
    std::string shownId;
};

// One panel goes through line, range and box in turn, so each switch has to take away the rows of
// the shape before it as well as add its own.
TEST_F(AnnotationPanel, SectionsAndRowsFollowTheGeometry)
{
    show("l1");
    EXPECT_EQ(panel.styleSection()->title(), "Style");
    EXPECT_EQ(panel.valuesSection()->title(), "Value");
    EXPECT_EQ(panel.interactivitySection()->title(), "Interactivity");
    ASSERT_TRUE(panel.lineColorWell());
    EXPECT_EQ(panel.lineColorWell()->value(), Color::srgb(0, 0, 1));
    EXPECT_FALSE(panel.fillWell());
    // The slider counts in percent: an opacity of 1 is 100 here, and the range's 0.3 is 30 below.
    EXPECT_EQ(panel.opacitySlider()->value(), 100);
    ASSERT_TRUE(panel.anchorInput(AnnotationAnchor::value));
    EXPECT_EQ(panel.anchorInput(AnnotationAnchor::value)->value(), 5);

    show("a1");
    EXPECT_EQ(panel.styleSection()->title(), "Background Style");
    EXPECT_EQ(panel.valuesSection()->title(), "Range of Values");
    EXPECT_FALSE(panel.lineColorWell()) << "a range's lines have their own panel";
    ASSERT_TRUE(panel.fillWell());
    EXPECT_EQ(panel.fillWell()->value(), Color::srgb(1, 0, 0));
    EXPECT_EQ(panel.opacitySlider()->value(), 30);
    EXPECT_EQ(titleOf(panel.anchorInput(AnnotationAnchor::start)), "Start");
    EXPECT_EQ(titleOf(panel.anchorInput(AnnotationAnchor::end)), "End");
    EXPECT_FALSE(panel.anchorInput(AnnotationAnchor::value));

    show("b1");
    // Each of the box's four anchors has its own row. The number in the message tells which one is
    // missing.
    for (const AnnotationAnchor anchor :
        {AnnotationAnchor::xStart, AnnotationAnchor::xEnd, AnnotationAnchor::yStart, AnnotationAnchor::yEnd})
        EXPECT_TRUE(panel.anchorInput(anchor)) << int(anchor);
    EXPECT_EQ(panel.fillWell()->value(), Color::srgb(0, 0, 0, 0)) << "no fill shows as clear";

    // Another kind of item leaves the panel as it was.
    panel.refresh(page.live->items.front());
    EXPECT_EQ(panel.itemId(), "b1");
}

// The steps build on one another and share the page's record, so later checks compare with a count
// taken just before or look at the last commit only.
TEST_F(AnnotationPanel, EachLineControlPreviewsOrCommitsAsItShould)
{
    show("l1");
    // Colour: each move previews the line's stroke; the pick commits with it.
    Q_EMIT panel.lineColorWell()->colorEdited(Color::srgb(0, 1, 0));
    // The preview names the one property that changed and leaves the stored chart alone. The
    // selection chrome stays suppressed from this first move until the commit.
    EXPECT_EQ(page.patches, std::vector<std::string> {"lineStroke"});
    EXPECT_TRUE(page.commits.empty());
    EXPECT_TRUE(page.chromeSuppressed);
    Q_EMIT panel.lineColorWell()->colorCommitted(Color::srgb(0, 1, 0));
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Annotation Style");
    EXPECT_TRUE(page.commits[0].hasPatch);
    EXPECT_FALSE(page.chromeSuppressed);
    EXPECT_EQ(annotationLineStyle(annotation("l1"), "line").stroke, Color::srgb(0, 1, 0));

    // Width, dash and gap: typing previews nothing; the end commits.
    const struct {
        // A pointer to the getter is kept, not a pointer to the input, because each commit shows
        // the element again and builds new rows. An input fetched before the loop would belong to
        // rows already replaced.
        inspector::NumberInputView* (AnnotationItemInspectorPanel::*input)() const;
        const char* typed;
        // Set to 2.5 by the first step and repeated after it, which shows that dash and gap edits
        // leave the width alone.
        double width;
        // The array is a pair of dash and gap, each field replacing its own half: {} with dash 4
        // gives {4, 0}, gap 2 gives {4, 2}, dash 0 gives {0, 2}, and gap 0 leaves nothing to draw
        // as dashes, so the array becomes empty again.
        std::vector<double> dashes;
    } steps[] = {
        {&AnnotationItemInspectorPanel::lineWidthInput, "2.5", 2.5, {}},
        {&AnnotationItemInspectorPanel::dashInput, "4", 2.5, {4, 0}}, // a dash on a solid line
        {&AnnotationItemInspectorPanel::gapInput, "2", 2.5, {4, 2}},
        {&AnnotationItemInspectorPanel::dashInput, "0", 2.5, {0, 2}},
        {&AnnotationItemInspectorPanel::gapInput, "0", 2.5, {}}, // both 0: solid
    };
    for (const auto& step : steps) {
        // Both counts are taken anew for each step, as the record already holds the colour edit
        // and the steps before.
        const size_t patches = page.patches.size();
        const size_t commits = page.commits.size();
        type((panel.*step.input)(), QString::fromLatin1(step.typed));
        EXPECT_EQ(page.patches.size(), patches) << step.typed;
        QTest::keyClick((panel.*step.input)()->inputTextField(), Qt::Key_Return);
        ASSERT_EQ(page.commits.size(), commits + 1) << step.typed;
        EXPECT_EQ(page.commits.back().name, "Change Annotation Style");
        // No preview came before, and the commit goes out without a patch, unlike those of the
        // colour and the opacity.
        EXPECT_FALSE(page.commits.back().hasPatch);
        const AnnotationLineStyle style = annotationLineStyle(annotation("l1"), "line");
        EXPECT_EQ(style.strokeWidth, step.width) << step.typed;
        EXPECT_EQ(style.dashArray, step.dashes) << step.typed;
    }

    // Opacity: a key step previews and commits once.
    page.patches.clear();
    // This pointer serves only up to the key press. The commit that follows shows the rows again,
    // so the checks after it read the page.
    QSlider* slider = panel.opacitySlider();
    slider->setFocus();
    // One page step takes the slider from 100 to 90, which is stored as 0.9. Pressing a key is a
    // whole edit in itself, so the preview and the commit both come from it.
    QTest::keyClick(slider, Qt::Key_PageDown);
    EXPECT_EQ(page.patches, std::vector<std::string> {"lineOpacity"});
    EXPECT_EQ(page.commits.back().name, "Change Annotation Style");
    EXPECT_TRUE(page.commits.back().hasPatch);
    // Compared with a tolerance because the percentage is turned into a fraction.
    EXPECT_NEAR(annotationLineStyle(annotation("l1"), "line").opacity, 0.9, 1e-9);

    // The value: typing previews nothing, the end commits.
    const size_t commits = page.commits.size();
    type(panel.anchorInput(AnnotationAnchor::value), QStringLiteral("7.5"));
    EXPECT_EQ(page.commits.size(), commits);
    QTest::keyClick(panel.anchorInput(AnnotationAnchor::value)->inputTextField(), Qt::Key_Return);
    ASSERT_EQ(page.commits.size(), commits + 1);
    EXPECT_EQ(page.commits.back().name, "Change Annotation Value");
    EXPECT_EQ(std::get<AnnotationGeometry::Line>(annotation("l1").geometry.shape).value, AnnotationAnchorValue::number(7.5));
}

// Fill and opacity live in one area style, so an edit of either has to carry the other over: the
// new green keeps 0.3, and the drag after it keeps the green.
TEST_F(AnnotationPanel, AreaFillKeepsOpacityAndTheSliderCommitsOnce)
{
    show("a1");
    Q_EMIT panel.fillWell()->colorEdited(Color::srgb(0, 1, 0));
    EXPECT_EQ(page.patches, std::vector<std::string> {"fill"});
    Q_EMIT panel.fillWell()->colorCommitted(Color::srgb(0, 1, 0));
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Area");
    EXPECT_EQ(annotationArea(annotation("a1")), (AnnotationAreaStyle {Color::srgb(0, 1, 0), 0.3}));

    // A drag: every step previews "opacity", the release commits once.
    page.patches.clear();
    QSlider* slider = panel.opacitySlider();
    // The option is filled in to ask the style where it draws the handle. A press beside the
    // handle would not take hold of it, and no drag would begin.
    QStyleOptionSlider option;
    option.initFrom(slider);
    // initFrom copies the general state of the widget only. Orientation, range and position have
    // to be given by hand, or the rectangle would be that of a handle standing somewhere else.
    option.orientation = Qt::Horizontal;
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = option.sliderValue = slider->value();
    const QPoint start =
        slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
    // Seven tenths along the slider lies to the right of a handle that stands at 30, so the
    // opacity must rise. The exact value depends on the style, which is why the end of the test
    // checks only that it is above 0.3.
    const QPoint end(slider->width() * 7 / 10, start.y());
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, start);
    // The moves stop at a quarter, a half, three quarters and the whole way, so the last one is
    // already at the release point.
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(slider, start + (end - start) * i / 4);
    // The one commit is that of the fill above.
    EXPECT_EQ(page.commits.size(), 1u) << "nothing committed while dragging";
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, end);
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(page.patches.empty());
    for (const auto& property : page.patches)
        EXPECT_EQ(property, "opacity");
    ASSERT_EQ(page.commits.size(), 2u);
    EXPECT_EQ(page.commits[1].name, "Change Area");
    const auto area = annotationArea(annotation("a1"));
    EXPECT_EQ(area->fill, Color::srgb(0, 1, 0)) << "the fill stays";
    EXPECT_GT(area->opacity, 0.3);
}

// The row of an anchor depends on the scale of its own axis and on the kind of value it holds.
// Here the bottom axis is time and the left one stays linear.
TEST_F(AnnotationPanel, ATimeAxisShowsDatesAndACategoryNoRow)
{
    page.live = annotatedChart(ScaleType::time);
    // items[3] is "a1". It is changed in the live chart itself before show(), so no commit is
    // recorded for it.
    auto& range = *page.live->items[3].as<AnnotationItem>();
    auto& shape = std::get<AnnotationGeometry::Range>(range.geometry.shape);
    shape.start = AnnotationAnchorValue::category("Q1");
    // This is one day in milliseconds, counted from the start of 1970, so the field has to show 2
    // January.
    shape.end = AnnotationAnchorValue::number(86400000);
    show("a1");
    EXPECT_FALSE(panel.anchorInput(AnnotationAnchor::start));
    EXPECT_FALSE(panel.anchorDateField(AnnotationAnchor::start)) << "a category anchor has no row";
    DatePickerField* end = panel.anchorDateField(AnnotationAnchor::end);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->date(), QDate(1970, 1, 2));
    // Picking a date is a whole edit and commits at once. 3 January is two days in, so 172800000
    // is stored, with no local time offset in it.
    end->selectDate(QDate(1970, 1, 3));
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Annotation Value");
    EXPECT_EQ(std::get<AnnotationGeometry::Range>(annotation("a1").geometry.shape).end,
        AnnotationAnchorValue::number(2 * 86400000.0));

    // The line on y stays a number: the left axis is linear.
    show("l1");
    EXPECT_TRUE(panel.anchorInput(AnnotationAnchor::value));
}

TEST_F(AnnotationPanel, InteractionRowsAndEditsOfADeletedAnnotation)
{
    show("l1");
    // Good only until the click, whose commit builds the rows again. The later lines ask the panel
    // for the box each time.
    QCheckBox* snaps = panel.flagCheckbox(AnnotationFlag::snaps);
    ASSERT_TRUE(snaps);
    EXPECT_FALSE(snaps->isChecked());
    QTest::mouseClick(snaps, Qt::LeftButton);
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Annotation Interaction");
    // One click leaves snapping on and the haptic pattern at alignment, in a single commit.
    EXPECT_TRUE(annotation("l1").interaction.snapEnabled);
    EXPECT_EQ(annotation("l1").interaction.haptic, HapticPattern::alignment);
    EXPECT_TRUE(panel.flagCheckbox(AnnotationFlag::snaps)->isChecked()) << "the rows built again";
    // The hoverable flag starts on, so this click turns it off.
    QTest::mouseClick(panel.flagCheckbox(AnnotationFlag::hoverable), Qt::LeftButton);
    EXPECT_FALSE(annotation("l1").interaction.hoverable);

    // The item goes from under the panel, which is not told and still has the rows of "l1". A
    // typed value, a colour and a checkbox are then tried, one for each kind of control.
    std::erase_if(page.live->items, [](const ChartItem& item) { return item.id() == "l1"; });
    const size_t commits = page.commits.size();
    typeAndReturn(panel.lineWidthInput(), QStringLiteral("9"));
    Q_EMIT panel.lineColorWell()->colorCommitted(Color::srgb(1, 0, 0));
    QTest::mouseClick(panel.flagCheckbox(AnnotationFlag::selectable), Qt::LeftButton);
    EXPECT_EQ(page.commits.size(), commits) << "the annotation is gone: nothing happens";
}

// Tab ends the edit, the commit shows the element again, and the rows are replaced while the focus
// is moving between them. The panel has to put the focus on the new field that matches the one Tab
// was heading for.
TEST_F(AnnotationPanel, TabAcrossTheRebuiltRowsCommitsEachAndKeepsTheFocus)
{
    show("l1");
    type(panel.lineWidthInput(), QStringLiteral("3"));
    QTest::keyClick(panel.lineWidthInput()->inputTextField(), Qt::Key_Tab);
    // Pending events run before the focus is read, so work put off by the rebuild is counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(annotationLineStyle(annotation("l1"), "line").strokeWidth, 3);
    EXPECT_EQ(QApplication::focusWidget(), panel.dashInput()->inputTextField()) << "on the new Dash field";

    // Fetched after the rebuild. The test types into it without setting the focus first, since Tab
    // should already have brought it here.
    QLineEdit* dash = panel.dashInput()->inputTextField();
    dash->selectAll();
    QTest::keyClicks(dash, QStringLiteral("5"));
    QTest::keyClick(dash, Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_EQ(page.commits.size(), 2u);
    // A dash of 5 on a solid line gets a gap of 0.
    EXPECT_EQ(annotationLineStyle(annotation("l1"), "line").dashArray, (std::vector<double> {5, 0}));
    EXPECT_EQ(QApplication::focusWidget(), panel.gapInput()->inputTextField());

    // Return keeps the focus where it is, in the values section too.
    typeAndReturn(panel.anchorInput(AnnotationAnchor::value), QStringLiteral("6"));
    QCoreApplication::processEvents();
    ASSERT_EQ(page.commits.size(), 3u);
    EXPECT_EQ(QApplication::focusWidget(), panel.anchorInput(AnnotationAnchor::value)->inputTextField());

    // An undo shows another value while a field has the focus: the fields
    // going away (each losing the focus in turn) commit nothing stale.
    auto& line = std::get<AnnotationGeometry::Line>(page.live->items[2].as<AnnotationItem>()->geometry.shape);
    // Written straight into the live chart, as an undo would do, with values unlike the committed
    // 6 and 3. A stale commit from a dying field would bring those back, and the checks below
    // would see it.
    line.value = AnnotationAnchorValue::number(42);
    line.line.strokeWidth = 1;
    show("l1");
    QCoreApplication::processEvents();
    // Still the three commits made with Tab, Tab and Return.
    EXPECT_EQ(page.commits.size(), 3u);
    EXPECT_EQ(line.value, AnnotationAnchorValue::number(42));
    EXPECT_EQ(line.line.strokeWidth, 1);
    EXPECT_EQ(panel.anchorInput(AnnotationAnchor::value)->value(), 42);
    EXPECT_EQ(QApplication::focusWidget(), panel.anchorInput(AnnotationAnchor::value)->inputTextField());
}

// --- One line ---------------------------------------------------------------

class AnnotationLinePanel : public test::ItemPanelTest<AnnotationComponentInspectorPanel> {
protected:
    AnnotationLinePanel()
    {
        page.live = annotatedChart();
        // This panel takes an id and looks the line up itself, so showing again means configuring
        // with the same id.
        page.reload = [this] { panel.configure(shownId); };
        showSections(600);
    }
    // The id is kept even when the panel refuses it. A later commit then configures with the
    // refused id again, and the panel has to stay where it is that time too.
    void show(const std::string& id)
    {
        shownId = id;
        panel.configure(id);
    }
    const AnnotationItem& annotation(const std::string& id) const { return page.item<AnnotationItem>(id); }
    std::string shownId;
};

TEST_F(AnnotationLinePanel, TheStartLineOfARangeAndIdsThatNameNoLine)
{
    // The section exists before any configure, with an empty title, so a host can lay it out
    // early.
    EXPECT_EQ(panel.sections().front()->title(), "") << "unconfigured";
    // An id is made of the annotation's id, "::comp::" and the key of the line within its shape.
    show("a1::comp::startLine");
    EXPECT_EQ(panel.section()->title(), "Start Line");
    EXPECT_EQ(panel.colorWell()->value(), Color::srgb(0, 0, 1));
    show("l1::comp::line");
    EXPECT_EQ(panel.section()->title(), "Line");
    show("b1::comp::bottom");
    EXPECT_EQ(panel.section()->title(), "Bottom");

    // The pointer serves as proof of identity: if it is unchanged, the rows were not built again.
    QWidget* rows = panel.rows();
    // The list has ids with a separator too many, with an empty half, with an unknown key, of a
    // label, of an axis, of an annotation that does not exist, with no separator at all, and with
    // keys that belong to another shape, such as "line" on a box.
    for (const char* id : {"a::comp::b::comp::top", "::comp::top", "b1::comp::", "b1::comp::middle", "a1::labels",
             "a1::label", "x-axis::comp::line", "gone::comp::line", "b1", "", "a1::comp::top", "l1::comp::startLine",
             "b1::comp::line"}) {
        // Configured directly and not through show(), with the box's bottom line expected to stay
        // after each id.
        panel.configure(id);
        EXPECT_EQ(panel.rows(), rows) << id;
        EXPECT_EQ(panel.section()->title(), "Bottom") << id;
        EXPECT_EQ(panel.parentId(), "b1") << id;
        EXPECT_EQ(panel.lineKey(), "bottom") << id;
    }
}

// A range keeps a style for its start line and another for its end line, both blue at first. An
// edit through one id must not leak into the other.
TEST_F(AnnotationLinePanel, EditsReachOnlyThatLine)
{
    show("a1::comp::startLine");
    Q_EMIT panel.colorWell()->colorEdited(Color::srgb(0, 1, 0));
    EXPECT_EQ(page.patches, std::vector<std::string> {"lineStroke"});
    Q_EMIT panel.colorWell()->colorCommitted(Color::srgb(0, 1, 0));
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Annotation Style");
    EXPECT_TRUE(page.commits[0].hasPatch);
    EXPECT_EQ(annotationLineStyle(annotation("a1"), "startLine").stroke, Color::srgb(0, 1, 0));
    EXPECT_EQ(annotationLineStyle(annotation("a1"), "endLine").stroke, Color::srgb(0, 0, 1)) << "the end line stays";

    typeAndReturn(panel.dashInput(), QStringLiteral("3"));
    // As in the whole annotation's panel, a dash on a solid line is stored with a gap of 0.
    EXPECT_EQ(annotationLineStyle(annotation("a1"), "startLine").dashArray, (std::vector<double> {3, 0}));
    EXPECT_FALSE(page.commits.back().hasPatch);
    typeAndReturn(panel.widthInput(), QStringLiteral("4"));
    EXPECT_EQ(annotationLineStyle(annotation("a1"), "startLine").strokeWidth, 4);
    // One commit each for the colour, the dash and the width.
    EXPECT_EQ(page.commits.size(), 3u);
    for (const auto& commit : page.commits)
        EXPECT_EQ(commit.name, "Change Annotation Style");

    // A colour let go where it began commits nothing, and the page shows the
    // live chart again.
    const size_t pushes = page.pushes.size();
    // The stored stroke is green by now. Yellow is previewed and green is let go, which equals the
    // stored value, so there is nothing to record.
    Q_EMIT panel.colorWell()->colorEdited(Color::srgb(1, 1, 0));
    Q_EMIT panel.colorWell()->colorCommitted(Color::srgb(0, 1, 0));
    EXPECT_EQ(page.commits.size(), 3u);
    // The one push takes the yellow preview off the page. Without it the page would go on showing
    // a colour that is not stored.
    EXPECT_EQ(page.pushes.size(), pushes + 1);
    EXPECT_FALSE(page.chromeSuppressed);

    // A key of another shape leaves the panel on the start line, whose
    // edits still record.
    show("a1::comp::top");
    EXPECT_EQ(panel.section()->title(), "Start Line");
    // The reload after this commit asks for "a1::comp::top" once more and is refused again, while
    // the edit itself goes to the start line.
    typeAndReturn(panel.widthInput(), QStringLiteral("6"));
    EXPECT_EQ(page.commits.size(), 4u);
    EXPECT_EQ(annotationLineStyle(annotation("a1"), "startLine").strokeWidth, 6);
}

// Stored values may lie outside what the rows can enter. Showing them must bring them into range.
TEST_F(AnnotationLinePanel, StoredStylesAreShownWithinTheRowsRanges)
{
    // items[4] is the box. The values are written into the live chart directly, before the panel
    // sees it.
    auto& box = std::get<AnnotationGeometry::Box>(page.live->items[4].as<AnnotationItem>()->geometry.shape);
    box.sides.top.strokeWidth = 250;
    box.sides.top.opacity = 7;
    // NaN compares false with every number, so a plain clamp cannot be counted on to settle it.
    // The row shows 1 for it.
    box.sides.left.strokeWidth = std::numeric_limits<double>::quiet_NaN();
    box.sides.left.dashArray = {-3, 1e9};
    show("b1::comp::top");
    EXPECT_EQ(panel.widthInput()->value(), 100);
    EXPECT_EQ(panel.opacitySlider()->value(), 100);
    show("b1::comp::left");
    EXPECT_EQ(panel.widthInput()->value(), 1);
    // A stored dash of -3 is shown as 0 and a gap of 1e9 as 100, the two ends of the rows' range.
    EXPECT_EQ(panel.dashInput()->value(), 0);
    EXPECT_EQ(panel.gapInput()->value(), 100);
    typeAndReturn(panel.widthInput(), QStringLiteral("2"));
    EXPECT_EQ(annotationLineStyle(annotation("b1"), "left").strokeWidth, 2) << "a width typed mends it";
}

// The same walk as in the whole annotation's panel, since this panel builds its rows again after
// each commit too.
TEST_F(AnnotationLinePanel, TabAcrossTheRebuiltRowsKeepsTheFocus)
{
    show("b1::comp::left");
    type(panel.widthInput(), QStringLiteral("2"));
    QTest::keyClick(panel.widthInput()->inputTextField(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), panel.dashInput()->inputTextField());
    QLineEdit* dash = panel.dashInput()->inputTextField();
    dash->selectAll();
    // Typed where Tab left the focus, with no setFocus, so the keys reach the field only if the
    // focus is right.
    QTest::keyClicks(dash, QStringLiteral("2"));
    QTest::keyClick(dash, Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_EQ(page.commits.size(), 2u);
    EXPECT_EQ(QApplication::focusWidget(), panel.gapInput()->inputTextField());
}

// --- The label -------------------------------------------------------------

class AnnotationLabelPanel : public test::ItemPanelTest<AnnotationLabelInspectorPanel> {
protected:
    AnnotationLabelPanel()
    {
        page.live = annotatedChart();
        // The panel is given the label's id again after each commit, and builds its text field
        // anew from what is stored.
        page.reload = [this] { panel.configure(shownId); };
        showSections(400);
    }
    // The id is that of the annotation followed by "::label".
    void show(const std::string& id)
    {
        shownId = id;
        panel.configure(id);
    }
    const AnnotationItem& annotation(const std::string& id) const { return page.item<AnnotationItem>(id); }
    std::string shownId;
};

TEST_F(AnnotationLabelPanel, TextResetAndDelete)
{
    show("a1::label");
    EXPECT_EQ(panel.annotationId(), "a1");
    EXPECT_EQ(panel.contentSection()->title(), "Content");
    EXPECT_EQ(panel.positionSection()->title(), "Position");
    EXPECT_EQ(panel.textInput()->text(), "Band");
    // The button's text follows the stored offsets. With 8 and -2 there is something to reset;
    // once both are gone it reads "Default Position".
    EXPECT_EQ(panel.resetButton()->text(), "Reset to Default");
    EXPECT_EQ(panel.deleteButton()->text(), "Delete Label");

    // Typing previews nothing; the end commits the text as typed.
    QLineEdit* field = panel.textInput()->inputTextField();
    field->setFocus();
    field->selectAll();
    // Text that looks like markup has to be stored and shown letter for letter.
    QTest::keyClicks(field, QStringLiteral("<b>x</b>"));
    EXPECT_TRUE(page.patches.empty());
    EXPECT_TRUE(page.pushes.empty());
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Annotation Label");
    EXPECT_EQ(annotation("a1").label, "<b>x</b>");
    EXPECT_EQ(panel.textInput()->text(), "<b>x</b>");

    // Cleared: no label; the offsets stay.
    field = panel.textInput()->inputTextField();
    // The field was fetched again just above, since the commit before built a new one.
    field->setFocus();
    field->selectAll();
    // Backspace over the whole selection leaves the field empty. Committing that stores no label
    // at all, not an empty string.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(page.commits.size(), 2u);
    EXPECT_FALSE(annotation("a1").label);
    EXPECT_EQ(annotation("a1").labelOffsetX, 8);

    QTest::mouseClick(panel.resetButton(), Qt::LeftButton);
    ASSERT_EQ(page.commits.size(), 3u);
    EXPECT_EQ(page.commits[2].name, "Reset Label Position");
    // One commit clears both offsets, so neither may be left.
    EXPECT_FALSE(annotation("a1").labelOffsetX || annotation("a1").labelOffsetY);
    EXPECT_EQ(panel.resetButton()->text(), "Default Position") << "shown again after the commit";
    QTest::mouseClick(panel.resetButton(), Qt::LeftButton);
    EXPECT_EQ(page.commits.size(), 3u) << "Default Position with no offset records nothing";

    // The earlier steps took away the label and its offsets, so they are put back directly.
    // labelVisible is set to false to show that deleting clears the label and its offset but not
    // this flag.
    AnnotationItem& stored = *page.live->items[3].as<AnnotationItem>();
    stored.label = "Band";
    stored.labelOffsetY = 5;
    stored.labelVisible = false;
    // The change was made behind the panel's back, so it has to be shown before the button is
    // used.
    show("a1::label");
    QTest::mouseClick(panel.deleteButton(), Qt::LeftButton);
    ASSERT_EQ(page.commits.size(), 4u);
    EXPECT_EQ(page.commits[3].name, "Delete Annotation Label");
    EXPECT_FALSE(annotation("a1").label || annotation("a1").labelOffsetY);
    EXPECT_FALSE(annotation("a1").labelVisible) << "left alone";
}

// Refused ids must not even rebuild the rows, which the unchanged text field shows. "x::a1::label"
// is among them: ending in a valid id is not enough.
TEST_F(AnnotationLabelPanel, IdsThatNameNoAnnotationLabelChangeNothing)
{
    show("a1::label");
    QWidget* text = panel.textInput();
    for (const char* id : {"a1::labels", "::label", "x-axis::label", "gone::label", "a1::comp::startLine", "a1", "x::a1::label"}) {
        panel.configure(id);
        EXPECT_EQ(panel.textInput(), text) << id;
        EXPECT_EQ(panel.annotationId(), "a1") << id;
    }
    // Return in the text keeps the focus on it across the rebuild.
    QLineEdit* field = panel.textInput()->inputTextField();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Peak"));
    QTest::keyClick(field, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(page.commits.size(), 1u);
    // The commit, unlike the refused ids above, does replace the field, so the focus has to be
    // carried to the new one.
    EXPECT_NE(panel.textInput(), text) << "built again";
    EXPECT_EQ(QApplication::focusWidget(), panel.textInput()->inputTextField());
}

} // namespace
} // namespace vorn::panels
