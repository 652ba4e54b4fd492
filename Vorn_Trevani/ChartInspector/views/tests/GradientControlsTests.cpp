// The gradient well, its popover and editor, the fill section and the
// gradient picker as a person uses them.

#include "InspectorTestSupport.h"

#include "VornTrevani/ChartInspector/GradientPresets.h"
#include "VornTrevani/ChartInspector/RememberedChoices.h"
#include "VornTrevani/ChartInspectorViews/AnchoredPopup.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/ColorPaletteInput.h"
#include "VornTrevani/ChartInspectorViews/ColorPainting.h"
#include "VornTrevani/ChartInspectorViews/ColorWellButton.h"
#include "VornTrevani/ChartInspectorViews/CommittingSlider.h"
#include "VornTrevani/ChartInspectorViews/FillSectionView.h"
#include "VornTrevani/ChartInspectorViews/GradientPicker.h"
#include "VornTrevani/ChartInspectorViews/GradientViews.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ChartInspectorViews/SegmentedControl.h"
#include "VornTrevani/ChartInspectorViews/SwatchGrid.h"
#include "VornTrevani/Controls/SystemColors.h"
#include "VornTrevani/ControlsViews/NumericInputView.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vorn::inspector {
namespace {

using test::Trace;

// The two colours share no channel, so a pixel with clear amounts of both red and blue can only
// come from blending them.
const chart::Color red = chart::Color::srgb(1, 0, 0);
const chart::Color blue = chart::Color::srgb(0, 0, 1);

// Writes down each signal with the number of stops it carried, such as "live 3" for an edit under
// way and "commit 3" for a finished one. It fits any control with these two signals, here the
// editor and the well. The lambdas hold this, so a trace must stay where it was built and the
// control must not emit after it is gone.
struct StopsTrace : Trace {
    template <class Control>
    explicit StopsTrace(Control& control)
    {
        QObject::connect(&control, &Control::stopsEdited, [this](const ColorStops& s) { add("live", double(s.size())); });
        QObject::connect(&control, &Control::stopsCommitted, [this](const ColorStops& s) { add("commit", double(s.size())); });
    }
};

TEST(GradientEditorView, BarClicksHandleDragsAndTheDeleteKey)
{
    GradientEditorView editor;
    editor.resize(214, 78);
    editor.show();
    editor.setStops({{0, red}, {1, blue}});
    // Attached after setStops(), so the list begins with what the person does and not with the
    // loading of the stops.
    StopsTrace trace(editor);
    // Both x offsets in this test count from 7: the click adds a stop at 80, and the drag further
    // down lets go at 180, well past it.
    QTest::mouseClick(&editor, Qt::LeftButton, Qt::NoModifier, QPoint(7 + 80, 10));
    // A single click is a complete edit, so it gives one live report and one commit. The new stop
    // lies between the stops at 0 and 1, which is why it has index 1.
    EXPECT_EQ(trace.events, (std::vector<std::string> {"live 3", "commit 3"}));
    EXPECT_EQ(editor.selectedStopIndex(), 1);
    EXPECT_FALSE(editor.stopColorWell()->isHidden()) << "the selected stop's colour";
    EXPECT_EQ(editor.stopColorWell()->color(), editor.stops()[1].color);

    trace.clear();
    // The position comes from the function that places the handles, so the test keeps hitting the
    // handle if its size or inset changes.
    const QPoint handle = GradientStopEditing::handleFrame(0, 214).center().toPoint();
    // Three moves give three live reports, and the release gives the single commit.
    test::drag(&editor, handle, QPoint(7 + 180, 34), 3);
    EXPECT_EQ(trace.count("live"), 3u);
    EXPECT_EQ(trace.count("commit"), 1u);
    EXPECT_EQ(editor.stops()[1].color, red) << "sorted on release, past the added stop";
    // Index 1 meant the added stop before the drag. Now it means the red one, picked up at index 0
    // and sorted behind the added stop on release: the selection follows the stop and not the
    // number.
    EXPECT_EQ(editor.selectedStopIndex(), 1);

    trace.clear();
    // Removes the red stop, leaving the added one and the blue one. With no stop selected any more
    // there is no colour to edit, so the stop's well is hidden.
    QTest::keyClick(&editor, Qt::Key_Delete);
    EXPECT_EQ(trace.events, (std::vector<std::string> {"live 2", "commit 2"}));
    EXPECT_TRUE(editor.stopColorWell()->isHidden());
    QTest::keyClick(&editor, Qt::Key_Backspace);
    EXPECT_EQ(editor.stops().size(), 2u) << "never fewer than two stops";

    const QImage image = test::picture(&editor);
    // The first stop is now the one added by the click, some way in from the left, yet the bar
    // shows its colour from the very start. Its colour was chosen by the editor, so the comparison
    // reads it from stops().
    EXPECT_TRUE(test::closeTo(image.pixelColor(8, 14), toQColor(editor.stops().front().color), 40));
    EXPECT_TRUE(test::closeTo(image.pixelColor(205, 14), toQColor(editor.stops().back().color), 40));
}

TEST(GradientEditorView, TheStopWellRecolourstheSelectedStop)
{
    GradientEditorView editor;
    editor.resize(214, 78);
    editor.show();
    editor.setStops({{0, red}, {1, blue}});
    // The stop's well serves the selected stop, so the handle at position 1 is clicked before the
    // well is opened.
    QTest::mouseClick(&editor, Qt::LeftButton, Qt::NoModifier, GradientStopEditing::handleFrame(1, 214).center().toPoint());
    StopsTrace trace(editor);
    ColorWellButton* well = editor.stopColorWell();
    well->showPopover();
    // Stands in for a click on a swatch, which spares the test from finding the swatch's place in
    // the grid.
    well->popoverContent()->paletteInput()->colorSelected(systemColors::green);
    EXPECT_EQ(editor.stops()[1].color, systemColors::green);
    // Recolouring leaves the number of stops at two and counts as one finished edit.
    EXPECT_EQ(trace.events, (std::vector<std::string> {"live 2", "commit 2"}));
    well->popover()->hide();
}

// Assistive technology reads how many stops a gradient well holds, in the
// singular for one (the English translation's form of "%n stops").
TEST(GradientWellButton, AssistiveTechnologyReadsHowManyStopsItHolds)
{
    // The host owns the well and lives on the stack, so both are gone when the test ends.
    QWidget host;
    auto* well = new GradientWellButton(&host);
    host.show();
    // Qt keeps and owns this interface; it must not be deleted here.
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(well);
    ASSERT_TRUE(element);
    const struct {
        ColorStops stops;
        const char* read;
    } cases[] = {{{{0, red}}, "1 stop"}, {{{0, red}, {1, blue}}, "2 stops"}, {{{0, red}, {0.5, blue}, {1, red}}, "3 stops"}};
    // The same interface is asked again after each setStops(), so the text has to follow the
    // current stops and cannot be fixed when the interface is made.
    for (const auto& c : cases) {
        well->setStops(c.stops);
        EXPECT_EQ(element->text(QAccessible::Value), QString::fromUtf8(c.read));
    }
}

TEST(GradientEditorView, TheKeyboardReachesTheEditorAndWalksAndMovesItsStops)
{
    const chart::Color green = chart::Color::srgb(0, 1, 0);
    QWidget host;
    host.resize(300, 400);
    auto* well = new GradientWellButton(&host);
    well->setGeometry(20, 300, 72, 24);
    // The two inner stops are only 0.005 apart, so that one keyboard move is enough to carry the
    // third past the second.
    well->setStops({{0, red}, {0.5, green}, {0.505, blue}, {1, blue}});
    host.show();
    host.activateWindow();
    // Keyboard focus exists only in an active window, so the test cannot go on without it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    // The trace listens to the well and not to the editor, so each event checked below must have
    // travelled from the editor in the popover out to the button.
    StopsTrace trace(*well);
    well->setFocus();
    QTest::keyClick(well, Qt::Key_Space);
    ASSERT_TRUE(well->popover()->isVisible());
    GradientEditorView* editor = well->popoverContent()->gradientEditor();
    const QColor accent = editor->palette().color(QPalette::Highlight);
    const int width = editor->width();
    // Samples the middle of the editor's top edge while the focus is elsewhere. The same pixel is
    // compared again once Tab has arrived, which shows that the accent there comes from the focus.
    EXPECT_FALSE(test::closeTo(test::picture(editor).pixelColor(width / 2, 0), accent, 40));
    // Keys go where the open popover sends them.
    for (int tab = 0; tab < 10 && QApplication::focusWidget() != editor; ++tab)
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);
    // The loop above gives up after ten presses, so an editor that Tab cannot reach fails here and
    // does not hang the test.
    ASSERT_EQ(QApplication::focusWidget(), editor) << "Tab reaches the editor";
    EXPECT_TRUE(test::closeTo(test::picture(editor).pixelColor(width / 2, 0), accent, 40)) << "the focus shows";

    // The top of a handle's ring: the accent colour when its stop is selected.
    const auto ringOf = [&](double position) {
        // A fresh picture is taken on each call, so the pixel shows the selection as it is at that
        // moment.
        const QRectF frame = GradientStopEditing::handleFrame(position, width);
        return test::picture(editor).pixelColor(int(frame.center().x()), int(frame.top() + 1));
    };
    QTest::keyClick(editor, Qt::Key_Left);
    EXPECT_EQ(editor->selectedStopIndex(), 3) << "the last stop, from no selection";
    QTest::keyClick(editor, Qt::Key_Right);
    EXPECT_EQ(editor->selectedStopIndex(), 3) << "nothing right of the last";
    QTest::keyClick(editor, Qt::Key_Left);
    EXPECT_EQ(editor->selectedStopIndex(), 2);
    EXPECT_TRUE(test::closeTo(ringOf(0.505), accent, 40));
    EXPECT_FALSE(test::closeTo(ringOf(1), accent, 40));
    EXPECT_TRUE(trace.events.empty()) << "selecting reports no stops";

    QTest::keyClick(editor, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(trace.events, (std::vector<std::string> {"live 4", "commit 4"})) << "one finished edit per move";
    // One move is 0.01, and 0.505 - 0.01 = 0.495, which is below the green stop's 0.5. Blue and
    // green therefore change places, and the selected index goes from 2 to 1.
    EXPECT_DOUBLE_EQ(well->stops()[1].position, 0.495) << "moved past its neighbour, and sorted";
    EXPECT_EQ(well->stops()[1].color, blue);
    EXPECT_EQ(well->stops()[2].color, green);
    EXPECT_EQ(editor->selectedStopIndex(), 1) << "the moved stop stays selected";
    // Only selects the stop at 0. The trace is cleared afterwards, so the next move, which changes
    // nothing, has to leave it empty.
    QTest::keyClick(editor, Qt::Key_Left);
    trace.clear();
    QTest::keyClick(editor, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_TRUE(trace.events.empty()) << "the first stop at 0 cannot move left";

    // Deletes the stop at 0, which leaves three stops and no selection. Right then picks the first
    // of those, and Backspace deletes that one too. The trace was last cleared before these two
    // deletions, hence two commits.
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Right);
    EXPECT_EQ(editor->selectedStopIndex(), 0) << "the first stop, from no selection";
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(well->stops().size(), 2u) << "deleted while more than two remain";
    EXPECT_EQ(trace.count("commit"), 2u);
    // A stop has to be selected before Tab is pressed, because the stop's well is hidden without a
    // selection and could not take the focus.
    QTest::keyClick(editor, Qt::Key_Right);
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), editor->stopColorWell()) << "Tab goes on to the stop's colour";
    well->popover()->hide();
}

TEST(GradientWell, PresetsModesAndTheRememberedCollection)
{
    // Settings outlast the process, so an index left by an earlier run would open the popover on
    // another collection and change the counts below.
    QSettings().remove(lastPresetIndexKey);
    QWidget host;
    host.resize(300, 400);
    auto* well = new GradientWellButton(&host);
    well->setGeometry(20, 300, 72, 24);
    host.show();
    EXPECT_EQ(well->stops(), defaultColorStops());
    StopsTrace trace(*well);
    std::vector<bool> modes;
    std::vector<bool> visibility;
    QObject::connect(well, &GradientWellButton::modeChanged, [&](bool step) { modes.push_back(step); });
    QObject::connect(well, &GradientWellButton::popoverVisibilityChanged, [&](bool shown) { visibility.push_back(shown); });
    QTest::mouseClick(well, Qt::LeftButton);
    GradientWellPopoverContent* content = well->popoverContent();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->gradientEditor()->stops(), defaultColorStops());
    content->modeSegment()->segment(1)->click();
    // Segment 1 is the step mode, and the mode travels by a signal of its own, apart from the
    // stops.
    EXPECT_EQ(modes, std::vector<bool> {true});
    EXPECT_TRUE(trace.events.empty()) << "switching the mode reports no stops";
    SwatchGridView* grid = content->presetGrid();
    // The tester checks the model again on each change it signals, so it also watches the later
    // switch of collection. In this mode it logs what it finds and does not fail the test.
    QAbstractItemModelTester tester(grid->gridModel(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(grid->gridModel()->rowCount(), 2) << "six Sequential presets, three to a row";
    // Items count from 0 and run along the rows, so with three to a row item 4 is the middle one
    // of the second row.
    const QModelIndex warm = grid->gridModel()->indexOfItem(4);
    // An item view receives the mouse on its viewport, and visualRect() is given in the viewport's
    // coordinates.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(warm).center() - QPoint(2, 2));
    EXPECT_EQ(trace.events, (std::vector<std::string> {"live 3", "commit 3"})) << "Warm: changed, then committed";
    EXPECT_TRUE(well->isStepMode()) << "a preset keeps the mode";
    EXPECT_EQ(content->gradientEditor()->stops().size(), 3u);

    // A combo box emits activated() when a person chooses an entry, but not for setCurrentIndex().
    // The choice goes to the settings and also fills the grid with the new collection.
    content->presetPicker()->activated(3);
    EXPECT_EQ(QSettings().value(lastPresetIndexKey).toInt(), 3);
    EXPECT_EQ(grid->gridModel()->items().front().title, QStringLiteral("Coolwarm"));
    well->popover()->hide();
    EXPECT_EQ(visibility, (std::vector<bool> {true, false}));
    // Made without the well, this content can learn of index 3 only from the settings.
    GradientWellPopoverContent fresh;
    EXPECT_EQ(fresh.currentPresetIndex(), 3) << "a new popover opens on Diverging";
    EXPECT_EQ(fresh.presetPicker()->currentText(), QStringLiteral("Diverging"));

    QTest::mouseClick(well, Qt::LeftButton);
    EXPECT_EQ(well->popoverContent(), content) << "the same popover again";
    well->setStops({{0, blue}, {1, red}});
    EXPECT_EQ(content->gradientEditor()->stops().front().color, blue) << "an open popover follows";
    well->popover()->hide();

    // Qt gives a disabled widget no mouse clicks, so the popover stays closed. The lower opacity
    // is what shows the state.
    well->setEnabled(false);
    EXPECT_DOUBLE_EQ(well->opacity(), 0.6);
    QTest::mouseClick(well, Qt::LeftButton);
    EXPECT_FALSE(well->popover()->isVisible());
    QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(well);
    EXPECT_EQ(readable->text(QAccessible::Name), QStringLiteral("Gradient picker"));
}

TEST(GradientWell, StepModePaintsBandsAndLinearModeBlends)
{
    // At a width of 100 a position of 0.2 lies at x = 20 and one of 0.6 at x = 60. In step mode a
    // colour begins at its own stop and lasts until the next, so x = 10 is bare, x = 40 is red and
    // x = 80 is blue.
    GradientSwatchView swatch;
    swatch.resize(100, 20);
    swatch.setStops({{0.2, red}, {0.6, blue}});
    swatch.setStepMode(true);
    QImage image = test::picture(&swatch);
    EXPECT_FALSE(test::closeTo(image.pixelColor(10, 10), toQColor(red), 60)) << "bare (checkerboard) before the first stop";
    EXPECT_TRUE(test::closeTo(image.pixelColor(40, 10), toQColor(red)));
    EXPECT_TRUE(test::closeTo(image.pixelColor(80, 10), toQColor(blue)));
    swatch.setStepMode(false);
    image = test::picture(&swatch);
    EXPECT_TRUE(test::closeTo(image.pixelColor(10, 10), toQColor(red))) << "the first colour reaches the start";
    EXPECT_TRUE(test::closeTo(image.pixelColor(90, 10), toQColor(blue)));
    // x = 40 is halfway between the stops, as (0.4 - 0.2) / (0.6 - 0.2) = 0.5. Red and blue should
    // each be near half strength, and the bound of 60 leaves wide room for how the blend is
    // computed.
    const QColor middle = image.pixelColor(40, 10);
    EXPECT_GT(middle.red(), 60);
    EXPECT_GT(middle.blue(), 60);
}

// Keeps a readable line for each report and, in fills, the whole value for exact comparison. The
// clear() of Trace does not know of fills, so a test that reads them after clearing must empty
// them as well.
struct FillTrace : Trace {
    explicit FillTrace(FillSectionView& section)
    {
        QObject::connect(&section, &FillSectionView::fillEdited, [this](const FillValue& f) { record("live", f); });
        QObject::connect(&section, &FillSectionView::fillCommitted, [this](const FillValue& f) { record("commit", f); });
    }
    void record(const std::string& kind, const FillValue& fill)
    {
        // solidColor() is null for a gradient, and then gradientSpec() is dereferenced without a
        // check: a fill is expected to be one or the other. The lines read like "commit solid
        // #000000" or "commit gradient 90".
        if (const chart::Color* color = fill.solidColor())
            add(kind + " solid", *color);
        else
            add(kind + " gradient", fill.gradientSpec()->angle());
        fills.push_back(fill);
    }
    std::vector<FillValue> fills;
};

TEST(FillSection, LoadsASolidColourAndCommitsTheGradientItMakes)
{
    FillSectionView section(FillValue::solid(red.withAlpha(0.5)));
    section.show();
    EXPECT_FALSE(section.isGradient());
    EXPECT_EQ(section.hexInput()->text(), QStringLiteral("FF0000"));
    // The alpha of 0.5 appears only here, as 50 percent; the hex field shows the colour without
    // it.
    EXPECT_EQ(section.opacityInput()->value(), 50);
    EXPECT_FALSE(section.standardRow()->isHidden());
    EXPECT_TRUE(section.gradientRow()->isHidden());
    FillTrace trace(section);
    section.fillTypeSegment()->segment(1)->click();
    ASSERT_EQ(trace.events, std::vector<std::string> {"commit gradient 90"});
    // The gradient runs from the solid's colour at full opacity to the same colour fully
    // transparent. The solid's own alpha of 0.5 is not carried over.
    EXPECT_EQ(*trace.fills.back().gradientSpec(), chart::GradientSpec::linear(red, red.withAlpha(0), 90));

    trace.clear();
    trace.fills.clear();
    section.flipHorizontalButton()->click();
    section.flipVerticalButton()->click();
    // The horizontal flip turns 90 into 270. The vertical one leaves 270 as it is but still
    // reports a live change and a commit.
    EXPECT_EQ(trace.events, (std::vector<std::string> {"live gradient 270", "commit gradient 270", "live gradient 270", "commit gradient 270"}))
        << "vertical of 270 is 270";
    EXPECT_EQ(section.angleDial()->value(), 270);

    trace.clear();
    section.configure(FillValue::gradient(chart::GradientSpec::linear(red, blue, 30)), nullptr, nullptr);
    EXPECT_TRUE(trace.events.empty()) << "loading reports nothing";
    EXPECT_EQ(section.angleInput()->value(), 30);
    section.fillTypeSegment()->segment(0)->click();
    // Going back to a solid gives opaque black, not a colour taken from the gradient's stops.
    EXPECT_EQ(trace.events, std::vector<std::string> {"commit solid #000000"});
}

TEST(FillSection, HexAndOpacityFieldsMakeTheSolidColour)
{
    std::vector<std::string> closures;
    FillSectionView section(FillValue::solid(red));
    // The two closures are a second way to hear of edits, beside the signals that FillTrace
    // records. Both are expected to end on the same commit.
    section.configure(
        FillValue::solid(red), [&](const FillValue&) { closures.push_back("live"); }, [&](const FillValue&) { closures.push_back("commit"); });
    section.show();
    FillTrace trace(section);
    QLineEdit* hex = section.hexInput()->inputTextField();
    hex->clear();
    QTest::keyClicks(hex, QStringLiteral("0F0"));
    // Three digits are a short form in which each is doubled, so 0F0 becomes 00FF00. Only the last
    // report is read, because the keys before it may have reported too.
    EXPECT_EQ(trace.events.back(), "live solid #00ff00");
    EXPECT_EQ(section.colorInput()->value(), chart::Color::srgb(0, 1, 0));
    // Cleared before the field is emptied, so the check also shows that an empty hex text reports
    // nothing.
    trace.clear();
    hex->clear();
    QTest::keyClicks(hex, QStringLiteral("#FF0000"));
    EXPECT_TRUE(trace.events.empty()) << "a text starting with # is no colour while typed";
    NumberInputView* opacity = section.opacityInput();
    opacity->inputTextField()->clear();
    QTest::keyClicks(opacity->inputTextField(), QStringLiteral("0"));
    QTest::keyClick(opacity->inputTextField(), Qt::Key_Return);
    // The last two digits are the alpha: 00ff00 followed by 00 is a fully transparent green. The
    // colour is still the green typed first, since the text with # was not taken.
    EXPECT_EQ(trace.events.back(), "commit solid #00ff0000");
    EXPECT_EQ(section.hexInput()->text(), QStringLiteral("00FF00")) << "the hex field never shows alpha";
    EXPECT_FALSE(closures.empty());
    EXPECT_EQ(closures.back(), "commit");
}

TEST(FillSection, DialDragsAreLiveInWholeDegreesWithOneCommit)
{
    FillSectionView section(FillValue::gradient(chart::GradientSpec::linear(red, blue, 0)));
    section.show();
    FillTrace trace(section);
    CommittingDial* dial = section.angleDial();
    const QPoint centre = dial->rect().center();
    // Screen y grows downwards, so the drag goes from straight above the centre to straight right
    // of it, a quarter turn. How many moves change the whole degree depends on rounding, so at
    // least one live report is required, but exactly one commit.
    test::drag(dial, centre + QPoint(0, -15), centre + QPoint(15, 0), 4);
    EXPECT_GE(trace.count("live"), 1u);
    EXPECT_EQ(trace.count("commit"), 1u);
    EXPECT_EQ(section.angleInput()->value(), dial->value());
    trace.clear();
    section.gradientWell()->setStepMode(true);
    EXPECT_TRUE(trace.events.empty()) << "the well's step mode is no part of the fill";
}

TEST(GradientPicker, HandlesSelectDragWithoutAJumpAndDeleteDownToTwo)
{
    GradientPicker picker({{red, 0}, {systemColors::green, 50}, {blue, 100}});
    picker.resize(210, 96);
    picker.show();
    std::vector<std::vector<GradientPoint>> reports;
    QObject::connect(&picker, &GradientPicker::pointsChanged, [&](const auto& points) { reports.push_back(points); });
    // An ASSERT, because handles()[1] is read below and a shorter list would be indexed past its
    // end.
    ASSERT_EQ(picker.handles().size(), 3u);
    // With no stop selected there is nothing for the value field and the colour picker to act on,
    // so both start disabled.
    EXPECT_TRUE(picker.valueInput()->isDisabled());
    EXPECT_FALSE(picker.colorPicker()->isEnabled());
    GradientPickerHandler* middle = picker.handles()[1];
    const QPoint grab = middle->rect().center();
    QTest::mousePress(middle, Qt::LeftButton, Qt::NoModifier, grab);
    EXPECT_EQ(picker.selectedIndex(), 1);
    EXPECT_EQ(picker.valueInput()->value(), 50);
    // One pixel away and back again: a handle that jumped to the pointer when grabbed would end on
    // a value other than 50.
    QTest::mouseMove(middle, grab + QPoint(1, 0));
    QTest::mouseMove(middle, grab);
    QTest::mouseRelease(middle, Qt::LeftButton, Qt::NoModifier, grab);
    ASSERT_FALSE(reports.empty());
    EXPECT_NEAR(reports.back()[1].value, 50, 1e-9) << "grabbed and put back, the stop has not moved";
    EXPECT_TRUE(picker.deleteButton()->isEnabled());
    picker.deleteButton()->click();
    EXPECT_EQ(picker.value().size(), 2u);
    EXPECT_FALSE(picker.selectedIndex());
    // Without a selection the field shows this word in place of a number.
    EXPECT_TRUE(picker.valueInput()->text() == QStringLiteral("Auto"));
    picker.select(0);
    EXPECT_FALSE(picker.deleteButton()->isEnabled()) << "two stops stay";
    picker.colorPicker()->openColorPicker();
    ASSERT_TRUE(picker.colorPicker()->colorDialog());
    picker.colorPicker()->colorDialog()->setCurrentColor(QColor(0, 0, 0));
    // The stop takes the dialog's current colour at once, before the dialog is accepted or closed.
    EXPECT_EQ(picker.value()[0].color, chart::Color::srgb(0, 0, 0));
    picker.colorPicker()->colorDialog()->close();
}

} // namespace
} // namespace vorn::inspector
