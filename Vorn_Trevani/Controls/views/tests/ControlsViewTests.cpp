/*
 * Checks small controls by their effect: symbols and logos by the pixels they draw, inputs by the
 * values and texts they give, buttons and labels by what their callbacks are told. Widgets are
 * driven with mouse and key events or direct calls, and callbacks fill local lists, so that both
 * the number and the order of reports can be compared. Cases that depend on the active window, the
 * focus or finished painting wait for it first. The cases share no state; the EditableLabel ones
 * start from a fixture built afresh for each.
 */
#include "VornTrevani/Controls/AppIcons.h"
#include "VornTrevani/ControlsViews/AccessoryBarButtons.h"
#include "VornTrevani/ControlsViews/AlertSheet.h"
#include "VornTrevani/ControlsViews/DatabaseValueInput.h"
#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/ControlsViews/DisclosureDetailView.h"
#include "VornTrevani/ControlsViews/EditableLabel.h"
#include "VornTrevani/ControlsViews/IconButton.h"
#include "VornTrevani/ControlsViews/RangeSliderControl.h"
#include "VornTrevani/ControlsViews/ScopeSegmentedControl.h"
#include "VornTrevani/ControlsViews/ServiceLogos.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/TestSupport/WidgetTest.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(SymbolIcons, EverySharedSymbolIsDrawnAndAnUnknownNameDrawsNothing)
{
    for (AppIcons icon : allAppIcons) {
        SCOPED_TRACE(rawValue(icon));
        const QPixmap pixmap = symbolPixmap(symbolName(icon), QSize(16, 16), Qt::black);
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_GT(test::distinctColours(pixmap.toImage(), 4), 1);
    }
    EXPECT_TRUE(symbolPixmap(QStringLiteral("no.such.symbol"), QSize(16, 16), Qt::black).isNull());
    EXPECT_TRUE(symbolIcon(QStringLiteral("no.such.symbol"), Qt::black).isNull());
}

TEST(SymbolIcons, TemplatesTakeTheCallersColour)
{
    const QImage red = symbolPixmap(QStringLiteral("bolt.fill"), QSize(16, 16), Qt::red).toImage();
    // Without this flag a fully transparent image would pass, since the loop would skip each of
    // its pixels.
    bool sawRed = false;
    for (int y = 0; y < red.height(); ++y)
        for (int x = 0; x < red.width(); ++x) {
            const QColor pixel = red.pixelColor(x, y);
            // Edge pixels are partly transparent yet still pure red, because pixelColor() gives
            // the colour without its alpha multiplied in. Pixels with alpha 0 carry no colour and
            // are left out.
            if (pixel.alpha() == 0)
                continue;
            EXPECT_EQ(pixel.red(), 255);
            EXPECT_EQ(pixel.green(), 0);
            sawRed = true;
        }
    EXPECT_TRUE(sawRed);
}

// The warning triangle in two colours: its exclamation mark white on the
// coloured shape (a template would fill the mark in the shape's colour).
TEST(SymbolIcons, APaletteSymbolDrawsItsMarksWhiteOnItsShape)
{
    const QImage drawn = paletteSymbolPixmap(QStringLiteral("exclamationmark.triangle.fill"), QSize(32, 32), Qt::blue).toImage();
    int white = 0;
    int blue = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor pixel = drawn.pixelColor(x, y);
            if (pixel.alpha() < 250)
                continue;
            white += pixel.red() > 240 && pixel.green() > 240 && pixel.blue() > 240;
            blue += pixel.blue() > 240 && pixel.red() < 15 && pixel.green() < 15;
        }
    EXPECT_GT(white, 10) << "the exclamation mark";
    // The shape must outweigh its mark by more than ten to one: with 11 white pixels, the fewest
    // that pass the line above, at least 111 blue ones are needed.
    EXPECT_GT(blue, 10 * white) << "the triangle";
    EXPECT_TRUE(paletteSymbolPixmap(QStringLiteral("no.such.symbol"), QSize(16, 16), Qt::blue).isNull());
    EXPECT_FALSE(paletteSymbolIcon(QStringLiteral("xmark.octagon.fill"), Qt::red).isNull());
}

// The symbols whose marks are white: in two colours the marks show white on
// the shape; in one colour they are cut out of it, so the letter or sign
// still shows (a template filled to its outline would hide it).
TEST(SymbolIcons, WhiteMarksShowInTwoColoursAndAreCutOutOfOne)
{
    for (const char* symbol : {"d.square.fill", "exclamationmark.triangle.fill", "exclamationmark.square.fill",
             "u.circle.fill", "xmark.octagon.fill"}) {
        SCOPED_TRACE(symbol);
        const QString name = QString::fromLatin1(symbol);
        const QImage twoColours = paletteSymbolPixmap(name, QSize(32, 32), Qt::blue).toImage();
        const QImage oneColour = symbolPixmap(name, QSize(32, 32), Qt::blue).toImage();
        int marks = 0;
        int cutOut = 0;
        int shape = 0;
        for (int y = 0; y < twoColours.height(); ++y)
            for (int x = 0; x < twoColours.width(); ++x) {
                const QColor two = twoColours.pixelColor(x, y);
                const QColor one = oneColour.pixelColor(x, y);
                // The shape is pure blue, so high red and green in an opaque pixel already mean
                // white. The limit of 250 keeps blended edges out of the count.
                if (two.alpha() > 250 && two.red() > 250 && two.green() > 250) {
                    ++marks;
                    cutOut += one.alpha() < 10;
                }
                shape += one.alpha() > 250 && one.blue() > 240 && one.red() < 15;
            }
        EXPECT_GT(marks, 10) << "the marks, white on the shape";
        // Equal counts, not merely close ones: a single white pixel that is filled in the
        // one-colour symbol leaves cutOut one short. The check on marks keeps 0 and 0 from
        // passing.
        EXPECT_EQ(cutOut, marks) << "cut out of the one-colour symbol";
        EXPECT_GT(shape, 2 * marks) << "the shape around them";
    }
}

TEST(ServiceLogos, EveryLogoIsDrawnOnItsBackdropAndAnUnknownNameGivesTheFolder)
{
    struct Case {
        const char* name;
        bool whiteBackdrop; // inset on white: the corner just inside the rounding is white
    };
    const Case cases[] = {{"Athena", false}, {"AmazonS3", false}, {"BigQuery", false}, {"Excel", false},
        {"clickhouse", false}, {"motherduck", false}, {"aws-icon", true}, {"google-icon", true}, {"postgres", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        ASSERT_TRUE(hasServiceLogo(name));
        EXPECT_EQ(serviceLogoFillsBackdrop(name), !c.whiteBackdrop);
        const QImage image = serviceLogo(name, 40, 5).toImage();
        ASSERT_EQ(image.size(), QSize(40, 40));
        EXPECT_GT(test::distinctColours(image, 4), 1);
        // Outside the rounded corner nothing is drawn; inside the inset a
        // white backdrop shows white.
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
        // Half way down the left side, 20 of 40, so the rounded corners are far off, and near
        // enough to the edge to miss the inset logo.
        if (c.whiteBackdrop)
            EXPECT_EQ(image.pixelColor(3, 20), QColor(Qt::white));
    }
    EXPECT_FALSE(hasServiceLogo(QStringLiteral("no-such-service")));
    const QImage folder = serviceLogo(QStringLiteral("no-such-service"), 40, 5).toImage();
    EXPECT_EQ(folder.size(), QSize(40, 40));
    // Equal pixel for pixel to the plain grey folder, so the fallback gets no backdrop or rounding
    // of its own. The image alone does not say that the name was unknown; hasServiceLogo() does.
    EXPECT_EQ(folder, symbolPixmap(QStringLiteral("folder"), QSize(40, 40), Qt::gray).toImage());
}

// A Boolean value is chosen on one segmented row; NULL, where it is not
// offered, leaves every segment clear until the user picks one.
TEST(DatabaseValueInput, ABooleanIsChosenOnSegmentsAndNoneIsSetForNull)
{
    for (const bool allowNulls : {false, true}) {
        SCOPED_TRACE(allowNulls);
        DatabaseValueInput input(CastableType(CastableTypeId::Bool), allowNulls);
        input.show();
        ScopeSegmentedControl* segments = input.choices();
        ASSERT_TRUE(segments && segments->isVisible());
        QStringList titles;
        for (const QPushButton* button : segments->buttons()) {
            EXPECT_TRUE(button->isVisible());
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()));
            titles.append(button->text());
        }
        EXPECT_EQ(titles, allowNulls ? QStringList({"True", "False", "Null"}) : QStringList({"True", "False"}));
        // The titles are True, False, Null, so Null is index 2 when it is offered; -1 means that
        // no segment is chosen. The input starts at null in both runs.
        EXPECT_EQ(segments->selectedIndex(), allowNulls ? 2 : -1);
        for (const QPushButton* button : segments->buttons())
            EXPECT_EQ(button->isChecked(), allowNulls && button->text() == "Null");
        QTest::mouseClick(segments->buttons()[1], Qt::LeftButton);
        // The value has to be there before it is dereferenced. Index 1 is False in both runs, so
        // the next line tells a chosen false from no value at all.
        ASSERT_TRUE(input.input().value());
        EXPECT_EQ(*input.input().value()->as<bool>(), false);
        EXPECT_TRUE(segments->buttons()[1]->isChecked());
    }
}

// The whole-number steppers show their circled minus and plus, and step.
TEST(DatabaseValueInput, TheStepButtonsShowTheirSymbolsAndStep)
{
    DatabaseValueInput input(CastableType(CastableTypeId::TinyInt), false);
    input.show();
    const QList<QToolButton*> buttons = input.findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 2);
    for (QToolButton* button : buttons) {
        EXPECT_TRUE(button->text().isEmpty());
        EXPECT_GT(test::distinctColours(button->grab().toImage(), 4), 1) << "a symbol is drawn";
    }
    QTest::keyClicks(input.lineEdit(), "9");
    // The buttons are told apart by their accessible names, so the order in which findChildren()
    // returns them does not matter.
    QToolButton* plus = buttons[0]->accessibleName() == "Increase" ? buttons[0] : buttons[1];
    plus->click();
    EXPECT_EQ(input.lineEdit()->text(), "10");
}

// The darkest pixel of a widget as drawn: where its symbol is strongest.
QColor darkestPixel(QWidget& widget)
{
    // grab() paints the widget with its background, so the answer depends on the palette the
    // caller sets. Starting from white, a widget that is all white gives white back; of equally
    // dark pixels the first one stays.
    const QImage image = widget.grab().toImage();
    QColor darkest = Qt::white;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).lightnessF() < darkest.lightnessF())
                darkest = image.pixelColor(x, y);
    return darkest;
}

// In a light window: the secondary colour at rest, much darker pressed; an
// active button is the filled symbol in the accent colour, darkened less.
TEST(IconButton, DrawsItsSymbolByTheStyle)
{
    // Fixed colours keep the limits below apart from the desktop's theme. On white the symbol is
    // the darkest thing drawn: grey 128 has a lightness of 128 / 255, about 0.5, and the accent's
    // blue of 230 is about 0.90.
    QPalette light;
    light.setColor(QPalette::Window, Qt::white);
    light.setColor(QPalette::Button, Qt::white);
    light.setColor(QPalette::PlaceholderText, QColor(128, 128, 128));
    light.setColor(QPalette::Highlight, QColor(0, 100, 230));
    // Large enough that the strokes cover whole pixels.
    IconButtonStyle style;
    style.pointSize = 40;
    style.size = QSize(48, 48);
    IconButton button(QStringLiteral("line.3.horizontal.decrease.circle"), style);
    button.setPalette(light);
    button.show();
    button.activateWindow();
    // An inactive window draws the symbol fainter, as the last step shows, so the colours can be
    // measured only once this one is active.
    ASSERT_TRUE(test::processEventsUntil([&] { return button.isActiveWindow(); }));
    EXPECT_EQ(button.size(), QSize(48, 48));
    EXPECT_EQ(button.shownSymbol(), QStringLiteral("line.3.horizontal.decrease.circle"));
    const QColor rest = darkestPixel(button);
    EXPECT_NEAR(rest.lightnessF(), 0.5, 0.08) << "the secondary label colour";
    button.setDown(true);
    const QColor pressed = darkestPixel(button);
    EXPECT_LT(pressed.lightnessF(), 0.1) << "pressed darkens it by three quarters";
    button.setDown(false);

    button.setActive(true);
    EXPECT_EQ(button.shownSymbol(), QStringLiteral("line.3.horizontal.decrease.circle.fill"));
    const QColor active = darkestPixel(button);
    // Grey has equal red and blue and would fail; the accent has 0 and about 0.90, far more than
    // 0.3 apart.
    EXPECT_GT(active.blueF(), active.redF() + 0.3) << "the accent colour";
    button.setDown(true);
    const QColor activePressed = darkestPixel(button);
    EXPECT_LT(activePressed.lightnessF(), active.lightnessF());
    // 230 less a quarter is about 172, or 0.68; three quarters off, as for an idle button, would
    // leave about 0.23.
    EXPECT_GT(activePressed.blueF(), 0.5) << "darkened by a quarter only";
    button.setDown(false);

    // Another window takes the keyboard: the symbol fades to half strength.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(test::processEventsUntil([&] { return !button.isActiveWindow(); }));
    // Half strength over white is the mean of the symbol's colour and 1: a blue of 0.90 becomes
    // 0.95.
    EXPECT_NEAR(darkestPixel(button).blueF(), (1 + active.blueF()) / 2, 0.05);
}

// Assistive technology meets a slider whose value reads "lower to upper";
// the fields write and read their ends as C does, whatever the locale.
TEST(RangeSliderControl, ReadsAsASliderAndItsFieldsReadAndWriteTheirEnds)
{
    RangeSliderControl slider;
    slider.resize(300, 26);
    slider.show();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&slider);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::Slider);
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("0.0 to 1.0"));

    slider.setMaxValue(100);
    slider.setValues(0.1, 12.5);
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("0.1 to 12.5"));
    // The field has two decimals where the accessible value has one, so the same 0.1 reads 0.10
    // here.
    EXPECT_EQ(slider.lowerField()->text(), QStringLiteral("0.10"));

    slider.setFloat(false);
    // Writing rounds but reading cuts off: 2.5 is shown as 2 because a half goes to the even
    // neighbour, where 3.5 would show 4, while the 7.9 entered further down becomes 7.
    slider.setValues(2.5, 12.5);
    EXPECT_EQ(slider.lowerField()->text(), QStringLiteral("2")) << "an exact half rounds to even";
    const auto type = [](QLineEdit* field, const QString& text) {
        field->setText(text);
        // setText() does not send editingFinished(), so it is sent by hand, as leaving the field
        // or pressing Return would.
        emit field->editingFinished();
    };
    int reports = 0;
    QObject::connect(&slider, &RangeSliderControl::valuesChanged, [&] { ++reports; });
    type(slider.lowerField(), QStringLiteral(" 7.9\t"));
    EXPECT_EQ(slider.lowerValue(), 7) << "read through blanks, truncated toward zero";
    EXPECT_EQ(slider.lowerField()->text(), QStringLiteral("7"));
    type(slider.lowerField(), QStringLiteral("7"));
    EXPECT_EQ(reports, 2) << "an entered end is reported also when it changes nothing";
    // Text that is no number puts the old 7 back in the field and keeps the value. With no new end
    // there is nothing to tell, so the count stays at 2.
    type(slider.lowerField(), QStringLiteral("seven"));
    EXPECT_EQ(slider.lowerValue(), 7);
    EXPECT_EQ(slider.lowerField()->text(), QStringLiteral("7"));
    EXPECT_EQ(reports, 2) << "unreadable text is not";
}

// The alert shows its title and message as written, markup and all, and one
// "OK".
TEST(AlertSheet, ShowsItsTextsVerbatimWithOneOk)
{
    QWidget window;
    SheetAlertItem item;
    item.title = "Cannot rename \"<b>sales</b>\"";
    item.message = "<img src=\"x\"> is taken";
    // The pointer is declared after window and so is destroyed first; a box that is a child of
    // window then leaves the parent's list before the parent deletes its children.
    std::unique_ptr<QMessageBox> box(makeAlertSheet(item, &window));
    for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
        const auto* label = box->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_TRUE(label) << name;
        // In its automatic format a QLabel would take text with such tags for rich text and show a
        // bold word or an image instead of the characters.
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
    }
    EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text(),
              QStringLiteral("Cannot rename \"<b>sales</b>\""));
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->buttons().front()->text(), QStringLiteral("OK"));
}

TEST(AccessoryBarButtons, ToggleAndSwitchFlipBeforeTellingTheOwnerAndCodeDoesNotTell)
{
    std::vector<bool> toggled;
    AccessoryBarToggleButton toggle(QStringLiteral("arrow.left.arrow.right"), [&](bool on) { toggled.push_back(on); });
    toggle.button()->click();
    toggle.button()->click();
    EXPECT_EQ(toggled, (std::vector<bool>{true, false}));
    EXPECT_FALSE(toggle.isActive());

    std::vector<bool> switched;
    bool seenActive = false;
    // The callback reads the button through this pointer, which is set only after the constructor
    // has returned. A callback run during construction would find it null, so building the button
    // must not report.
    AccessoryBarSwitchButton* sw = nullptr;
    AccessoryBarSwitchButton button(false, [&](bool on) {
        switched.push_back(on);
        seenActive = sw->isActive();
    });
    sw = &button;
    button.setStateOn({QStringLiteral("checkmark.square"), Qt::blue, QStringLiteral("Hide SQL Editor (⌘ E)")});
    button.setStateOff({QStringLiteral("square"), Qt::gray, QStringLiteral("Show SQL Editor (⌘ E)")});
    EXPECT_EQ(button.button()->toolTip(), QStringLiteral("Show SQL Editor (⌘ E)"));
    button.button()->click();
    EXPECT_EQ(switched, std::vector<bool>{true});
    EXPECT_TRUE(seenActive) << "the owner sees the control already in its new state";
    EXPECT_EQ(button.button()->toolTip(), QStringLiteral("Hide SQL Editor (⌘ E)"));
    // Set by code, the button still takes the tool tip of its new state, but the owner is not
    // told: the list keeps its one entry.
    button.setActive(false);
    EXPECT_EQ(switched.size(), 1u);
    EXPECT_EQ(button.button()->toolTip(), QStringLiteral("Show SQL Editor (⌘ E)"));

    int clicks = 0;
    AccessoryBarIconButton icon(QStringLiteral("square.stack.3d.down.right"), [&] { ++clicks; });
    icon.setButtonToolTip(QStringLiteral("Open in canvas (⌘ B)"));
    EXPECT_EQ(icon.button()->toolTip(), QStringLiteral("Open in canvas (⌘ B)"));
    icon.setButtonToolTip(QString());
    EXPECT_TRUE(icon.button()->toolTip().isEmpty());
    icon.button()->click();
    EXPECT_EQ(clicks, 1);
}

class EditableLabelTest : public testing::Test {
protected:
    // Gives the keyboard to another field first, so that a case can tell whether the label hands
    // it back. Focus needs an active window and comes through the event loop, hence the activation
    // and the wait. window owns the layout and both widgets made here.
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        other = new QLineEdit(&window);
        label = new EditableLabel(QStringLiteral("orders"), &window);
        layout->addWidget(other);
        layout->addWidget(label);
        label->onCommit = [this](const QString& text) { commits.append(text); };
        window.show();
        QApplication::setActiveWindow(&window);
        other->setFocus();
        test::processEventsUntil([&] { return other->hasFocus(); });
    }

    QWidget window;
    QLineEdit* other = nullptr;
    EditableLabel* label = nullptr;
    QStringList commits;
};

TEST_F(EditableLabelTest, DoubleClickEditsReturnCommitsOnceAndFocusGoesBack)
{
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_FALSE(label->isEditing()) << "a single click does not edit";
    QTest::mouseDClick(label, Qt::LeftButton);
    ASSERT_TRUE(label->isEditing());
    label->setText(QStringLiteral("sales"));
    QTest::keyClick(label, Qt::Key_Return);
    EXPECT_FALSE(label->isEditing());
    EXPECT_EQ(commits, QStringList{QStringLiteral("sales")});
    EXPECT_TRUE(test::processEventsUntil([&] { return other->hasFocus(); }));
    // Editing is already over here, so even an end that asks to commit must not report again.
    label->stopEditing(true);
    EXPECT_EQ(commits.size(), 1) << "a second end does nothing";
}

// A name too long for the label shows its beginning and an ellipsis, drawn
// as the label draws a text that fits; the editor shows the whole text.
TEST_F(EditableLabelTest, ATooLongTextShowsItsBeginningAndAnEllipsisUntilEdited)
{
    const QString name = QStringLiteral("orders_of_the_northern_region_2024_final");
    label->setFixedWidth(120);
    label->setText(name);
    const QImage shown = label->grab().toImage();
    // Built from a text shortened beforehand, at the same place and size, so equal pictures mean
    // that the label cut its text the same way. The 4 is taken from the width of 120 and leaves
    // 116 for the text.
    EditableLabel reference(label->fontMetrics().elidedText(name, Qt::ElideRight, 120 - 4), &window);
    reference.setGeometry(label->geometry());
    reference.show();
    ASSERT_LE(reference.fontMetrics().horizontalAdvance(reference.text()), 116) << "the reference fits";
    EXPECT_EQ(shown, reference.grab().toImage()) << "the beginning and an ellipsis";
    label->startEditing();
    EXPECT_NE(label->grab().toImage(), shown) << "the editor shows the text itself";
    label->stopEditing(false);
    EXPECT_EQ(label->text(), name);
    EXPECT_EQ(label->grab().toImage(), shown);
}

TEST_F(EditableLabelTest, EscapeRestoresTheCommittedTextAndColourChangesWaitForTheEnd)
{
    // A first edit commits sales, so that the last committed text differs from the orders the
    // label was made with. Escape must go back to the former, and report nothing.
    label->startEditing();
    label->setText(QStringLiteral("sales"));
    QTest::keyClick(label, Qt::Key_Return);
    label->startEditing();
    label->setTextColor(Qt::red);
    label->setText(QStringLiteral("draft"));
    QTest::keyClick(label, Qt::Key_Escape);
    EXPECT_EQ(label->text(), QStringLiteral("sales")) << "the committed text, not the first one";
    EXPECT_EQ(commits, QStringList{QStringLiteral("sales")});
    EXPECT_NE(label->textColor(), QColor(Qt::red));

    label->useDoubleClick = false;
    QTest::mouseDClick(label, Qt::LeftButton);
    EXPECT_FALSE(label->isEditing());
}

TEST(DecorativeViews, DashedBorderLetsClicksThroughAndMarchesOnePointPerTick)
{
    QWidget window;
    int clicks = 0;
    AccessoryBarIconButton below(QStringLiteral("plus"), [&] { ++clicks; }, &window);
    below.setGeometry(0, 0, 20, 20);
    DashedBorder border(Qt::blue, false, 2, &window);
    border.setGeometry(0, 0, 20, 20);
    border.raise();
    window.show();
    EXPECT_TRUE(border.testAttribute(Qt::WA_TransparentForMouseEvents));
    // Stepped by hand, so the phase does not hang on the clock: each call takes one off, from 0 to
    // -1 to -2.
    border.animateDash();
    border.animateDash();
    EXPECT_DOUBLE_EQ(border.dashPhase(), -2);

    ScanningIconView unknown(QStringLiteral("no.such.symbol"), Qt::gray, Qt::yellow);
    unknown.resize(24, 24);
    unknown.show();
    EXPECT_EQ(test::distinctColours(unknown.grab().toImage()), 1) << "an unknown symbol shows nothing";
    EXPECT_TRUE(unknown.isSweeping());
}

// An animated border repaints only its own strips, and nothing while it is
// not shown: what lies beneath (a whole grid) is not painted again at every
// tick.
TEST(DecorativeViews, AMarchingBorderRepaintsOnlyItsStripsAndNothingWhileHidden)
{
    // Qt paints what lies beneath a see-through sibling again wherever that sibling is updated.
    // This widget, spread under the border, therefore records the area the border asked for, and
    // how often, without painting anything itself.
    struct Counted : QWidget {
        using QWidget::QWidget;
        int paints = 0;
        QRegion painted;
        void paintEvent(QPaintEvent* event) override
        {
            ++paints;
            painted += event->region();
        }
    };
    QWidget window;
    window.resize(200, 120);
    Counted below(&window);
    below.setGeometry(window.rect());
    DashedBorder border(Qt::blue, true, 2, &window);
    border.setGeometry(window.rect());
    border.raise();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);

    below.paints = 0;
    QTest::qWait(8 * DashedBorder::tickMs);
    EXPECT_EQ(below.paints, 0) << "a border not shown repaints nothing";

    border.showDashedBorder = true;
    border.update();
    QTest::qWait(DashedBorder::tickMs);
    // The update() above repaints the whole widget, middle included. One tick is waited out and
    // the record cleared, so that what follows comes from the marching alone.
    below.painted = QRegion();
    below.paints = 0;
    QTest::qWait(4 * DashedBorder::tickMs);
    EXPECT_GT(below.paints, 0) << "a shown border marches";
    // In a window of 200 by 120 this is the centre, far from the edges; 2, 60 lies on the left
    // strip, which has to be repainted.
    EXPECT_FALSE(below.painted.contains(QPoint(100, 60))) << "the middle is not painted again";
    EXPECT_TRUE(below.painted.contains(QPoint(2, 60)));
}

TEST(DecorativeViews, BlurViewLaysTheMaterialOverWhatIsBehindAndLetsClicksThrough)
{
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::white);
    window.setPalette(palette);
    window.resize(40, 40);
    auto* behind = new QWidget(&window);
    // A plain child widget paints no background unless autoFillBackground is set, so both that and
    // the black palette are needed. blur is made later and so lies on top of it.
    behind->setAutoFillBackground(true);
    QPalette dark = behind->palette();
    dark.setColor(QPalette::Window, Qt::black);
    behind->setPalette(dark);
    behind->setGeometry(0, 0, 40, 40);
    auto* blur = new BlurView(&window);
    blur->setGeometry(0, 0, 40, 40);
    window.show();
    EXPECT_TRUE(blur->testAttribute(Qt::WA_TransparentForMouseEvents));
    const QColor seen = window.grab().toImage().pixelColor(20, 20);
    // Black alone would give 0 and an opaque cover of white 255. A value between 180 and 255 means
    // a strong, light layer that still lets some of the black through.
    EXPECT_GT(seen.lightness(), 180) << "the rows behind recede under the material";
    EXPECT_LT(seen.lightness(), 255) << "but still show through a little";
}

TEST(DisclosureDetailView, ClicksExpandAndCollapseAtTheFixedHeightAndTellTheOwner)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* view = new DisclosureDetailView(QStringLiteral("Show Details"), QStringLiteral("Hide Details"), 150, &window);
    layout->addWidget(view);
    std::vector<bool> told;
    view->onToggleExpanded = [&](bool expanded) { told.push_back(expanded); };
    QString longText;
    // 80 long lines need far more than 150 points, so the area has to scroll down; at a window
    // width of 360 they also have to wrap to stay inside.
    for (int i = 0; i < 80; ++i)
        longText += QStringLiteral("line %1 of an engine message that is long enough to wrap somewhere\n").arg(i);
    view->setText(longText);
    window.resize(360, 400);
    window.show();
    EXPECT_EQ(view->toggleButton()->text(), QStringLiteral("Show Details"));
    EXPECT_FALSE(view->textView()->isVisible()) << "no text area while collapsed";

    QTest::mouseClick(view->toggleButton(), Qt::LeftButton);
    EXPECT_TRUE(view->isExpanded());
    EXPECT_TRUE(view->textView()->isVisible());
    EXPECT_EQ(view->textView()->height(), 150);
    EXPECT_EQ(view->toggleButton()->text(), QStringLiteral("Hide Details"));
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_GT(view->textView()->verticalScrollBar()->maximum(), 0) << "long text scrolls inside the area";
    EXPECT_EQ(view->textView()->horizontalScrollBar()->maximum(), 0) << "lines wrap; nothing scrolls sideways";
    EXPECT_TRUE(view->textView()->isReadOnly());

    QTest::mouseClick(view->toggleButton(), Qt::LeftButton);
    EXPECT_FALSE(view->textView()->isVisible());
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    // The second argument keeps the owner out of it: the area opens, and the list stays at the two
    // entries made by the clicks.
    view->setExpanded(true, false);
    EXPECT_TRUE(view->textView()->isVisible());
    EXPECT_EQ(told.size(), 2u) << "a change without notice tells nobody";
}

} // namespace
} // namespace vorn
