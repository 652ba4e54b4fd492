// The colour controls as a person uses them: the well and its popover, the
// picker's drags and fields, swatches, the colour dialog, the colour input.

#include "InspectorTestSupport.h"

#include "VornTrevani/ChartInspector/RememberedChoices.h"
#include "VornTrevani/ChartInspectorViews/AnchoredPopup.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/ColorPaletteInput.h"
#include "VornTrevani/ChartInspectorViews/ColorPainting.h"
#include "VornTrevani/ChartInspectorViews/ColorWellButton.h"
#include "VornTrevani/ChartInspectorViews/DisclosureSectionView.h"
#include "VornTrevani/ChartInspectorViews/GradientViews.h"
#include "VornTrevani/ChartInspectorViews/HsbColorPickerView.h"
#include "VornTrevani/ChartInspectorViews/SwatchGrid.h"
#include "VornTrevani/ChartInspectorViews/TrackKnobView.h"
#include "VornTrevani/Controls/SystemColors.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vorn::inspector {
namespace {

using test::Trace;

// Records the well's two signals in the order they arrive, as "live" or "commit" followed by the
// colour. The connections hold the trace's address, so the well must emit no colour signals after
// the trace is gone.
struct WellTrace : Trace {
    explicit WellTrace(ColorWellButton& well)
    {
        QObject::connect(&well, &ColorWellButton::colorEdited, [this](const chart::Color& c) { add("live", c); });
        QObject::connect(&well, &ColorWellButton::colorCommitted, [this](const chart::Color& c) { add("commit", c); });
    }
};

// Clicks a swatch through the grid's viewport, as the mouse would. The popover must have been
// opened first; both callers do so.
void clickSwatch(ColorWellButton& well, int item)
{
    SwatchGridView* grid = well.popoverContent()->paletteInput()->colorGrid();
    const QRect cell = grid->visualRect(grid->gridModel()->indexOfItem(item));
    // A cell includes the spacing below its swatch and, except in the last column, to its right.
    // The swatch's own middle therefore lies a little up and left of the cell's.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center() - QPoint(1, 1));
}

// What a new picker, well and gradient well start with.
TEST(SharedDefaults, NewControlsStartFromTheSharedValues)
{
    HsbColorPickerView picker;
    EXPECT_EQ(picker.color(), chart::Color::srgb(1, 0, 0, 1)) << "opaque, fully saturated, full-brightness red";
    EXPECT_EQ(hsbaFromColor(picker.color()).hue, 0);

    GradientWellButton gradient;
    // An assertion, because the lines below index both stops and could not run with fewer.
    ASSERT_EQ(gradient.stops().size(), 2u);
    EXPECT_EQ(gradient.stops()[0].position, 0);
    EXPECT_EQ(gradient.stops()[0].color, systemColors::blue);
    EXPECT_EQ(gradient.stops()[1].position, 1);
    EXPECT_EQ(gradient.stops()[1].color, systemColors::red);

    ColorWellButton well;
    QStringList names;
    for (const ColorPalette& palette : well.palettes())
        names.append(palette.name);
    // The order counts as well as the names: the palette pop-up and the remembered choice work by
    // index, and Autumn is index 3.
    EXPECT_EQ(names, (QStringList {QStringLiteral("Basic"), QStringLiteral("System"), QStringLiteral("Subdued"), QStringLiteral("Autumn")}));
}

// Gives each test a fresh well in a visible host window. The host is the well's parent and deletes
// it, so the pointer needs no clean-up.
class ColorWellTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The chosen palette is remembered in the settings. An index left by another test would
        // change which colours the swatches show.
        QSettings().remove(lastPaletteIndexKey);
        host.resize(300, 500);
        well = new ColorWellButton(&host);
        well->setGeometry(100, 400, 72, 24);
        host.show();
    }
    QWidget host;
    ColorWellButton* well = nullptr;
};

TEST_F(ColorWellTest, OpeningAndDismissingWithoutAChangeReportsNothing)
{
    WellTrace trace(*well);
    EXPECT_EQ(well->color(), chart::Color::srgb(1, 0, 0)) << "a new well is red";
    QTest::mouseClick(well, Qt::LeftButton);
    // An assertion, since the lines below dereference the popover.
    ASSERT_TRUE(well->popover());
    EXPECT_TRUE(well->popover()->isVisible());
    // The popover's geometry is in screen coordinates, so the well's rectangle is mapped to the
    // screen before the two are compared.
    EXPECT_FALSE(well->popover()->geometry().intersects(QRect(well->mapToGlobal(QPoint(0, 0)), well->size())))
        << "at the well, beside it";
    well->popover()->hide();
    EXPECT_TRUE(trace.events.empty());
    // The well is 72 wide, so x = 10 lies inside and x = 200 outside. The press starts on the well
    // but must not count as a click.
    QTest::mousePress(well, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseMove(well, QPoint(200, 10));
    QTest::mouseRelease(well, Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
    // The popover from the first click still exists while hidden, so the test asks for its
    // visibility and not for a null pointer.
    EXPECT_FALSE(well->popover()->isVisible()) << "releasing outside opens nothing";
}

TEST_F(ColorWellTest, ASwatchIsOneLiveChangeAndOneCommit)
{
    WellTrace trace(*well);
    well->showPopover();
    clickSwatch(*well, 0);
    const chart::Color first = ColorPalette::basic().colors[0];
    // Comparing the whole list checks the order and also that nothing further was reported.
    EXPECT_EQ(trace.events, (std::vector<std::string> {"live " + first.hexString(), "commit " + first.hexString()}));
    EXPECT_EQ(well->color(), first);
    EXPECT_EQ(well->popoverContent()->colorPicker()->color(), first) << "the picker follows";
}

TEST_F(ColorWellTest, APickerDragIsLivePerStepAndOneCommitAtRelease)
{
    WellTrace trace(*well);
    well->showPopover();
    SaturationBrightnessView* square = well->popoverContent()->colorPicker()->square();
    // A fixed size makes sure that both ends of the drag, (200, 20) and (40, 150), lie inside the
    // square.
    square->resize(225, 225);
    test::drag(square, QPoint(200, 20), QPoint(40, 150), 5);
    // Five is the number handed to drag(); the test asks for at least as many live changes and
    // leaves room for more.
    EXPECT_GE(trace.count("live"), 5u);
    EXPECT_EQ(trace.count("commit"), 1u);
    // rfind() with position 0 can match only at the start of the text, so this asks whether the
    // last event begins with "commit".
    EXPECT_EQ(trace.events.back().rfind("commit", 0), 0u);
    EXPECT_EQ(well->color(), well->popoverContent()->colorPicker()->color());
}

TEST_F(ColorWellTest, TheColourDialogCommitsWhenItClosesAndCancelRestores)
{
    WellTrace trace(*well);
    // The well starts blue, so the later cancel can be seen to return to the colour the dialog was
    // reopened with and not to this one.
    well->setColor(systemColors::blue);
    well->showPopover();
    ColorWellPopoverContent* content = well->popoverContent();
    content->colorWheelButton()->click();
    QColorDialog* dialog = content->colorDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    // The dialog must not block the rest of the window, because colour changes take effect live
    // while it is open.
    EXPECT_FALSE(dialog->isModal());
    dialog->setCurrentColor(QColor(0, 255, 0));
    dialog->setCurrentColor(QColor(0, 128, 0));
    EXPECT_EQ(trace.count("live"), 2u);
    EXPECT_EQ(trace.count("commit"), 0u) << "nothing is committed while the dialog is open";
    dialog->accept();
    EXPECT_EQ(trace.events.back(), "commit " + fromQColor(QColor(0, 128, 0)).hexString());

    trace.clear();
    // The test goes on with the same dialog pointer, so it relies on the content reusing one
    // dialog for later openings.
    content->colorWheelButton()->click();
    dialog->setCurrentColor(QColor(255, 0, 255));
    dialog->reject();
    const std::string restored = fromQColor(QColor(0, 128, 0)).hexString();
    // Cancelling takes three events: the live change to magenta, a live change back, and a commit
    // of the restored colour. The commit tells receivers who followed the live changes which
    // colour stands in the end.
    EXPECT_EQ(trace.events, (std::vector<std::string> {"live " + fromQColor(QColor(255, 0, 255)).hexString(), "live " + restored,
                                "commit " + restored}));
    EXPECT_EQ(well->color().hexString(), restored);

    trace.clear();
    // No colour was changed this time, so cancelling has nothing to restore and must not produce
    // the live and commit pair seen above.
    content->colorWheelButton()->click();
    dialog->reject();
    EXPECT_TRUE(trace.events.empty()) << "opened and closed without a change";
}

// Assigning a colour from code updates the picker in the open popover and the accessible value,
// but must not look like an edit by the user.
TEST_F(ColorWellTest, AssignedColoursMoveAnOpenPickerAndReportNothing)
{
    WellTrace trace(*well);
    well->showPopover();
    well->setColor(chart::Color::srgb(0.5, 0.5, 0.5));
    EXPECT_EQ(well->popoverContent()->colorPicker()->color(), chart::Color::srgb(0.5, 0.5, 0.5));
    EXPECT_TRUE(trace.events.empty());
    QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(well);
    ASSERT_TRUE(readable);
    EXPECT_EQ(readable->role(), QAccessible::ColorChooser);
    EXPECT_EQ(readable->text(QAccessible::Name), QStringLiteral("Color picker"));
    // 0.5 * 255 is 127.5, which rounds to 128, or 80 in hexadecimal, for each of the three
    // channels.
    EXPECT_EQ(readable->text(QAccessible::Value), QStringLiteral("808080"));
    well->setColor(chart::Color::srgb(1, 0, 0));
    // The interface fetched before the change gives the new text, so the value is read from the
    // well at each query and not kept.
    EXPECT_EQ(readable->text(QAccessible::Value), QStringLiteral("FF0000"));
}

TEST_F(ColorWellTest, ADisabledWellIgnoresPressesAndLooksFaded)
{
    well->setEnabled(false);
    // The value that updateAppearance() sets for a disabled well.
    EXPECT_DOUBLE_EQ(well->opacity(), 0.6);
    QTest::mouseClick(well, Qt::LeftButton);
    // Null and not merely hidden: the ignored press did not even create a popover.
    EXPECT_FALSE(well->popover());
    EXPECT_FALSE(well->pressFromAccessibility());
    well->setEnabled(true);
    // Back to full opacity as soon as the well is enabled, with no fade to wait for.
    EXPECT_DOUBLE_EQ(well->opacity(), 1);
    EXPECT_TRUE(well->pressFromAccessibility());
    EXPECT_TRUE(well->popover()->isVisible());
}

TEST_F(ColorWellTest, TheDynamicBoxHidesBothSectionsAndSplitsTheSwatch)
{
    // The box is hidden or shown by this setting, so it is set before the popover opens.
    well->setShowsDynamicToggle(true);
    well->showPopover();
    std::vector<bool> toggles;
    QObject::connect(well, &ColorWellButton::dynamicToggled, [&](bool on) { toggles.push_back(on); });
    QCheckBox* box = well->popoverContent()->dynamicToggle();
    EXPECT_FALSE(box->isHidden());
    box->click();
    EXPECT_EQ(toggles, std::vector<bool> {true});
    EXPECT_TRUE(well->isDynamic());
    // isHidden() tells whether the section itself was hidden, whatever the state of the windows
    // around it.
    EXPECT_TRUE(well->popoverContent()->colorPickerSection()->isHidden());
    EXPECT_TRUE(well->popoverContent()->swatchesSection()->isHidden());
    // The two samples lie three pixels in from opposite corners, away from the line where the
    // light and dark halves meet.
    const QImage swatch = test::picture(well->swatchView());
    EXPECT_TRUE(test::closeTo(swatch.pixelColor(swatch.width() - 4, 3), Qt::white)) << "light at the top right";
    EXPECT_TRUE(test::closeTo(swatch.pixelColor(3, swatch.height() - 4), Qt::black)) << "dark at the bottom left";
}

// Follows entries through the picker's text fields: accepted ones are rewritten in the field's own
// form and reported once live and once as a commit, while a refused one restores the former text
// and reports nothing.
TEST(ColorPicker, FieldsCommitWholeEntriesAndRefusedOnesRevert)
{
    HsbColorPickerView picker;
    picker.resize(picker.sizeHint());
    Trace trace;
    QObject::connect(&picker, &HsbColorPickerView::colorEdited, [&](const chart::Color& c) { trace.add("live", c); });
    QObject::connect(&picker, &HsbColorPickerView::colorCommitted, [&](const chart::Color& c) { trace.add("commit", c); });
    EXPECT_EQ(picker.field(0)->text(), QStringLiteral("FF0000"));
    // The entry may have a leading # and small letters; the field then shows it as FF8000.
    picker.field(0)->setText(QStringLiteral("#ff8000"));
    QTest::keyClick(picker.field(0), Qt::Key_Return);
    EXPECT_EQ(picker.field(0)->text(), QStringLiteral("FF8000"));
    // Field 1 shows 255, the FF of FF8000. 256 is out of range, and the refusal adds no events to
    // the trace checked below.
    picker.field(1)->setText(QStringLiteral("256"));
    QTest::keyClick(picker.field(1), Qt::Key_Return);
    EXPECT_EQ(picker.field(1)->text(), QStringLiteral("255")) << "the whole entry reverts";
    // Field 4 sets the opacity. At 0 the colour is no longer opaque, and its text gains two
    // digits: #ff8000 becomes #ff800000.
    picker.field(4)->setText(QStringLiteral("0"));
    QTest::keyClick(picker.field(4), Qt::Key_Return);
    EXPECT_EQ(trace.events, (std::vector<std::string> {"live #ff8000", "commit #ff8000", "live #ff800000", "commit #ff800000"}));
    EXPECT_EQ(picker.height(), picker.heightForWidth(picker.width()));
    // The width and height that the strips test below gives its picker.
    EXPECT_EQ(picker.heightForWidth(225), 329);
}

TEST(ColorPicker, StripsPinAtTheirEndsAndDrawTheirColours)
{
    HsbColorPickerView picker;
    picker.resize(225, 329);
    // Blue has a hue of 240 degrees out of 360, which is the 2/3 expected below.
    picker.setColor(chart::Color::srgb(0, 0, 1));
    ColorStripView* hue = picker.hueStrip();
    EXPECT_TRUE(hue->knob()->testAttribute(Qt::WA_TransparentForMouseEvents)) << "a press on the knob reaches the strip";
    const QPoint onKnob = hue->knob()->geometry().center();
    QTest::mousePress(hue, Qt::LeftButton, Qt::NoModifier, onKnob);
    QTest::mouseRelease(hue, Qt::LeftButton, Qt::NoModifier, onKnob);
    // Widgets stand on whole pixels, so the hue read back from the knob's centre can differ
    // slightly from 2/3.
    EXPECT_NEAR(hue->value(), 2.0 / 3, 0.01) << "pressing on the knob keeps the hue where it stands";
    // The drag ends 50 pixels left of the strip. The value must stop at 0 and neither go negative
    // nor wrap round to the other end of the hues.
    test::drag(hue, QPoint(30, 10), QPoint(-50, 10));
    EXPECT_DOUBLE_EQ(hue->value(), 0);
    EXPECT_EQ(hue->knob()->x() + hue->knob()->width() / 2, int(hue->trackRect().left())) << "the knob stands on the track's start";
    const QImage strip = test::picture(hue);
    const QRectF track = hue->trackRect();
    // Half-way along the spectrum the hue is 180 degrees, which is cyan. The knob was dragged to
    // the start before the picture was taken, so it does not cover the middle.
    EXPECT_TRUE(test::closeTo(test::colorAt(strip, QPointF(track.center().x(), track.bottom() - 4)), QColor(0, 255, 255), 40))
        << "cyan in the middle of the spectrum";
    const QImage square = test::picture(picker.square());
    // Brightness falls towards the bottom edge; three pixels from the corner the colour is only
    // nearly black, hence the tolerance.
    EXPECT_TRUE(test::closeTo(square.pixelColor(square.width() - 3, square.height() - 3), Qt::black, 12)) << "black at the bottom";
}

TEST(ColorPaletteInput, RemembersTheChosenPaletteAcrossInputs)
{
    QSettings().remove(lastPaletteIndexKey);
    ColorPaletteInput first(ColorPalette::defaultPalettes());
    EXPECT_EQ(first.currentPalette().name, QStringLiteral("Basic"));
    EXPECT_EQ(first.palettePickerMenu()->currentText(), QStringLiteral("Basic"));
    // Emits the signal that a choice by the user would send. Setting the index from code would not
    // send activated.
    first.palettePickerMenu()->activated(3);
    EXPECT_EQ(first.currentPalette().name, QStringLiteral("Autumn"));
    // A second input built afterwards starts with Autumn, so the choice travels through the
    // settings and not through the first input.
    ColorPaletteInput second(ColorPalette::defaultPalettes());
    EXPECT_EQ(second.currentPalette().name, QStringLiteral("Autumn"));
    EXPECT_EQ(second.palettePickerMenu()->currentText(), QStringLiteral("Autumn"));
    // Assigning the palettes again must keep the remembered choice and not fall back to the first
    // entry.
    second.setPalettes(ColorPalette::defaultPalettes());
    EXPECT_EQ(second.palettePickerMenu()->currentText(), QStringLiteral("Autumn"));

    // There are four palettes with indexes 0 to 3, so 7 matches none. The input falls back to
    // Basic but does not overwrite the stored number.
    QSettings().setValue(lastPaletteIndexKey, 7);
    ColorPaletteInput outside(ColorPalette::defaultPalettes());
    EXPECT_EQ(outside.currentPalette().name, QStringLiteral("Basic"));
    EXPECT_EQ(QSettings().value(lastPaletteIndexKey).toInt(), 7) << "left stored";
    // With no palettes there is nothing to list, yet the input still needs colours to show and
    // takes the Basic ones.
    ColorPaletteInput empty({});
    EXPECT_EQ(empty.currentPalette().colors.size(), 30u) << "the Basic swatches under an empty pop-up";
    EXPECT_EQ(empty.palettePickerMenu()->count(), 0);
}

TEST(ColorPaletteInput, EverySwatchCanBeReachedAndTheModelIsSound)
{
    ColorPaletteInput input(ColorPalette::defaultPalettes());
    input.resize(225, 150);
    input.show();
    // Forty colours fill six columns to 40 / 6, rounded up to 7 rows. The last row holds items 36
    // to 39 in columns 0 to 3 and leaves two cells empty.
    ColorPalette many {std::vector<chart::Color>(40, systemColors::teal), QStringLiteral("Many")};
    input.setCurrentPalette(many);
    SwatchGridView* grid = input.colorGrid();
    // Checks the model's consistency whenever it signals a change. In this mode a violation is
    // logged as a warning and does not end the program.
    QAbstractItemModelTester tester(grid->gridModel(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(grid->gridModel()->rowCount(), 7);
    const QModelIndex last = grid->gridModel()->indexOfItem(39);
    // Lets pending layout work finish, so that scrollTo() uses the final row heights. The same is
    // done after scrolling, before positions are read.
    QApplication::processEvents();
    grid->scrollTo(last);
    QApplication::processEvents();
    EXPECT_TRUE(grid->viewport()->rect().intersects(grid->visualRect(last))) << "the last swatch scrolls into view";
    // Row 6, column 5 would be item 6 * 6 + 5 = 41, past the last one, 39. The cell exists in the
    // table but stands for no swatch and cannot be selected.
    EXPECT_EQ(grid->gridModel()->itemIndex(grid->gridModel()->index(6, 5)), -1);
    EXPECT_EQ(grid->gridModel()->flags(grid->gridModel()->index(6, 5)), Qt::NoItemFlags);
    // A swatch's title, here the colour in hexadecimal, is also what a screen reader is given.
    EXPECT_EQ(grid->gridModel()->data(last, Qt::AccessibleTextRole).toString(), QStringLiteral("#30B0C7"));
    std::vector<chart::Color> chosen;
    QObject::connect(&input, &ColorPaletteInput::colorSelected, [&](const chart::Color& c) { chosen.push_back(c); });
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(last).center());
    EXPECT_EQ(chosen, std::vector<chart::Color> {systemColors::teal});
    EXPECT_TRUE(grid->selectionModel()->isSelected(last)) << "the ring marks the swatch clicked last";
}

TEST(ColorPaletteInput, SwatchesAreDrawnInTheirColours)
{
    // Without a remembered index the input shows Basic, whose 30 colours cover all the items
    // sampled below.
    QSettings().remove(lastPaletteIndexKey);
    ColorPaletteInput input(ColorPalette::defaultPalettes());
    input.resize(225, 150);
    input.show();
    SwatchGridView* grid = input.colorGrid();
    const QImage image = test::picture(grid->viewport());
    const std::vector<chart::Color>& colors = input.currentPalette().colors;
    // With six columns these are both ends of the first row, then row 2 column 1 and row 4 column
    // 3, so a mix-up of rows and columns would show.
    for (int item : {0, 5, 13, 27}) {
        const QRect cell = grid->visualRect(grid->gridModel()->indexOfItem(item));
        EXPECT_TRUE(test::closeTo(test::colorAt(image, cell.center()), toQColor(colors[size_t(item)]), 3)) << item;
    }
}

TEST(ColorInputView, AssigningReportsNothingAndTheCaptionFollowsItsText)
{
    ColorInputView input;
    EXPECT_EQ(input.value(), chart::Color::srgb(0, 0, 0));
    // Before the first assignment the view's value and its well's colour differ; setValue() brings
    // them together.
    EXPECT_EQ(input.colorWell()->color(), chart::Color::srgb(1, 0, 0)) << "until assigned, the well shows its own red";
    EXPECT_TRUE(input.labelView()->isHidden());
    Trace trace;
    QObject::connect(&input, &ColorInputView::colorEdited, [&](const chart::Color& c) { trace.add("live", c); });
    QObject::connect(&input, &ColorInputView::colorCommitted, [&](const chart::Color& c) { trace.add("commit", c); });
    input.setValue(systemColors::green);
    EXPECT_EQ(input.colorWell()->color(), systemColors::green);
    input.setLabel(QStringLiteral("Fill"));
    EXPECT_FALSE(input.labelView()->isHidden());
    // An empty text hides the caption again instead of leaving a blank label.
    input.setLabel(QString());
    EXPECT_TRUE(input.labelView()->isHidden());
    // Covers all the assignments above: neither the value nor the caption may be reported as an
    // edit.
    EXPECT_TRUE(trace.events.empty());
    input.colorWell()->showPopover();
    clickSwatch(*input.colorWell(), 1);
    // Taken from the palette on show, because this test does not reset the remembered palette and
    // must not assume which one it is.
    const chart::Color second = input.colorWell()->popoverContent()->paletteInput()->currentPalette().colors[1];
    EXPECT_EQ(trace.events, (std::vector<std::string> {"live " + second.hexString(), "commit " + second.hexString()}));
    EXPECT_EQ(input.value(), second);
    input.colorWell()->popover()->hide();
}

} // namespace
} // namespace vorn::inspector
