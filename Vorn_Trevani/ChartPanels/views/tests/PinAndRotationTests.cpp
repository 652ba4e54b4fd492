// The pin control and the rotation section offscreen: clicks picking pins
// from the drawn geometry, the faded pins of automatic placement, and what
// the dial's turn, a keystroke, a stepper click and the end of an edit send,
// including a turn let go where it began.

#include "VornTrevani/ChartPanelsViews/PositionPinControl.h"
#include "VornTrevani/ChartPanelsViews/RotationSectionView.h"

#include "VornTrevani/ControlsViews/StepperButtons.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vorn::panels {
namespace {

// Drives the pin control and the rotation section as bare widgets, with no page behind them, and
// checks the signals they emit. Pins are pairs of horizontal and vertical indices from 0 to 2,
// picked by click or key. An angle can be changed by dial, field or stepper, and each route ends
// in a commit or in a withdrawn preview. A dial turn has to arrive as press, moves and release in
// that order, which this helper sends one event at a time.
void mouse(QWidget* widget, QEvent::Type type, QPointF at)
{
    // Qt reports the buttons still down after the event, so a release lists none, while a press or
    // move lists the left one. Without it a move would not count as a drag.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    // Delivery is synchronous: the widget has handled the event when this returns, so the event
    // can live on the stack and the caller can check results at once.
    QCoreApplication::sendEvent(widget, &event);
}

TEST(PositionPinControl, ClicksPickPinsFromTheDrawnGeometry)
{
    PositionPinControl control;
    control.resize(232, 76);
    control.show();
    std::vector<PinAxes> picked;
    QObject::connect(&control, &PositionPinControl::pinsPicked, &control, [&picked](PinAxes pins) { picked.push_back(pins); });
    control.setAutoMode(false);
    control.setPinAxes({0, 1});
    // Click points come from the control's own layout, so they follow the box if the drawing
    // changes. The size was fixed above and the rectangle stays valid for the whole test.
    const QRectF box = control.geometryNow().box;

    // The click is centred on the box horizontally but lies above it, so only the vertical index
    // moves: {0, 1} becomes {0, 0}.
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(int(box.center().x()), 10));
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked.back(), (PinAxes {0, 0})) << "above the box: h stays";
    QTest::mouseClick(&control, Qt::LeftButton, {}, box.center().toPoint());
    EXPECT_EQ(picked.back(), (PinAxes {1, 1}));
    QTest::mouseClick(&control, Qt::LeftButton, {}, box.center().toPoint());
    EXPECT_EQ(picked.size(), 2u) << "repeating the pins shown does nothing";
    // The same pins mean something new in automatic mode, because picking them is how the user
    // leaves it. The repeat is therefore reported, and the count goes from 2 to 3.
    control.setAutoMode(true);
    QTest::mouseClick(&control, Qt::LeftButton, {}, box.center().toPoint());
    EXPECT_EQ(picked.size(), 3u) << "in automatic placement a repeat fixes the pins";

    // The left pin is drawn where a click picks it, faded while automatic.
    control.setPinAxes({0, 1});
    // Halfway between the frame's left edge and the box's left edge, at the box's middle height:
    // the place of pin {0, 1}.
    const QPoint onPin((int(control.geometryNow().frame.left()) + int(box.left())) / 2, int(box.center().y()));
    const auto blueness = [&control, onPin](bool automatic) {
        control.setAutoMode(automatic);
        const QColor pixel = control.grab().toImage().pixelColor(onPin);
        // Blue minus red is near zero for greys, so the difference measures the pin's tint apart
        // from how light the background is.
        return pixel.blue() - pixel.red();
    };
    const int fixed = blueness(false);
    const int faded = blueness(true);
    EXPECT_GT(fixed, 60);
    EXPECT_GT(faded, 10);
    // Three comparisons instead of exact colours: the fixed pin is clearly blue, the automatic one
    // is still tinted, and it is the weaker of the two.
    EXPECT_LT(faded, fixed);
}

TEST(PositionPinControl, TheKeyboardPicksAsAClickDoes)
{
    QWidget window;
    // Gives the focus somewhere to start, so that Tab has to move it into the control. Both
    // children belong to the window and go with it.
    auto* before = new QLineEdit(&window);
    auto* control = new PositionPinControl(&window);
    control->setGeometry(0, 30, 232, 76);
    window.resize(232, 110);
    window.show();
    // Focus and key handling need a window that is really shown, so the test stops here if it is
    // not.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    std::vector<PinAxes> picked;
    QObject::connect(control, &PositionPinControl::pinsPicked, control, [&picked](PinAxes pins) { picked.push_back(pins); });
    before->setFocus();
    // Taken while the line edit has the focus, to be compared with the same control after Tab.
    const QImage unfocused = control->grab().toImage();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(control->hasFocus()) << "Tab reaches the pins";
    EXPECT_NE(control->grab().toImage(), unfocused) << "the focus is drawn";

    control->setAutoMode(false);
    control->setPinAxes({1, 1});
    // From {1, 1} the first Left gives {0, 1}. The second is at the edge and reports nothing, and
    // Down gives {0, 2}.
    QTest::keyClick(control, Qt::Key_Left);
    QTest::keyClick(control, Qt::Key_Left);
    QTest::keyClick(control, Qt::Key_Down);
    QTest::keyClick(control, Qt::Key_Space);
    EXPECT_EQ(picked, (std::vector<PinAxes> {{0, 1}, {0, 2}})) << "an edge stops the pin; Space repeats nothing while fixed";
    EXPECT_EQ(control->pinAxes(), (PinAxes {0, 2}));
    control->setAutoMode(true);
    // Return reports the unchanged {0, 2} because the mode is automatic; Up then moves on from
    // there to {0, 1}.
    QTest::keyClick(control, Qt::Key_Return);
    QTest::keyClick(control, Qt::Key_Up);
    EXPECT_EQ(picked, (std::vector<PinAxes> {{0, 1}, {0, 2}, {0, 2}, {0, 1}})) << "in automatic placement Return fixes the pins shown";
}

// Records what one rotation section reports: previews and commits as lists of degrees, withdrawn
// previews as a count. Tests compare these with the angle the section shows.
class Rotation : public ::testing::Test {
protected:
    Rotation()
    {
        QObject::connect(&section, &RotationSectionView::rotationPreviewed, &section, [this](double d) { previews.push_back(d); });
        QObject::connect(&section, &RotationSectionView::rotationCommitted, &section, [this](double d) { commits.push_back(d); });
        QObject::connect(&section, &RotationSectionView::previewWithdrawn, &section, [this] { ++withdrawn; });
        section.resize(220, 60);
        section.show();
    }

    RotationSectionView section {0};
    std::vector<double> previews;
    std::vector<double> commits;
    int withdrawn = 0;
};

TEST_F(Rotation, ShownAnglesAreWithinATurn)
{
    struct Case {
        double set;
        double degrees;
        int dial; // tenths
        double field;
    };
    // The angle is taken modulo 360 first, then scaled for the dial and rounded for the field. So
    // -90 gives 270, 2700 and 270, while 45.6 gives 456 on the dial and 46 in the field.
    for (const auto& each : {Case {-90, 270, 2700, 270}, Case {725.4, 5.4, 54, 5}, Case {45.6, 45.6, 456, 46},
             Case {720, 0, 0, 0}}) {
        SCOPED_TRACE(each.set);
        section.setDegrees(each.set);
        // Taking whole turns off 725.4 leaves a small floating-point error, so the angle is
        // compared with a tolerance; dial and field hold whole numbers and are compared exactly.
        EXPECT_NEAR(section.degrees(), each.degrees, 1e-9);
        EXPECT_EQ(section.angleDial()->value(), each.dial);
        EXPECT_EQ(section.angleInput()->value(), each.field);
    }
    EXPECT_TRUE(previews.empty() && commits.empty()) << "showing an angle reports nothing";
}

TEST_F(Rotation, EachControlPreviewsAndCommits)
{
    QLineEdit* field = section.angleInput()->inputTextField();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("-90"));
    EXPECT_TRUE(commits.empty());
    // How many previews come is left open, since a lone "-" is not yet a number; what counts is
    // the last one.
    ASSERT_FALSE(previews.empty());
    EXPECT_EQ(previews.back(), 270) << "each keystroke previews, normalised";
    EXPECT_EQ(section.angleDial()->value(), 2700);
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits.back(), 270);

    // Steps on from the committed 270, so the result also shows that the field took the normalised
    // value and not -90.
    section.angleInput()->stepper()->upButton()->click();
    ASSERT_EQ(commits.size(), 2u) << "a stepper click commits";
    EXPECT_EQ(commits.back(), 271);

    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("5a"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(commits.size(), 2u) << "text that does not read commits nothing";
    // The "5" may already be on screen as a preview, so the end of the edit must tell the owner to
    // drop it, not merely stay silent.
    EXPECT_EQ(withdrawn, 1);

    section.angleDial()->setFocus();
    // Drops the previews of the typing above, so that the single one counted below comes from the
    // key step.
    previews.clear();
    QTest::keyClick(section.angleDial(), Qt::Key_Up);
    ASSERT_EQ(previews.size(), 1u);
    ASSERT_EQ(commits.size(), 3u) << "a key step on the dial commits";
    EXPECT_NEAR(commits.back(), section.degrees(), 1e-9);
}

TEST_F(Rotation, ADialTurnCommitsOnceAndOneLetGoWhereItBeganRestores)
{
    QDial* dial = section.angleDial();
    // Points just inside the dial's right and top edges, far enough apart to be clearly different
    // angles.
    const QPointF right(dial->width() - 2, dial->height() / 2.0);
    const QPointF top(dial->width() / 2.0, 2);
    // Pressing jumps the dial to the pointer; letting go there commits that.
    mouse(dial, QEvent::MouseButtonPress, right);
    mouse(dial, QEvent::MouseButtonRelease, right);
    ASSERT_EQ(commits.size(), 1u);
    // The angle is read from the section, not written out, since it depends on the dial's size and
    // style.
    const double rested = section.degrees();

    previews.clear();
    mouse(dial, QEvent::MouseButtonPress, right);
    mouse(dial, QEvent::MouseMove, top);
    mouse(dial, QEvent::MouseMove, right);
    mouse(dial, QEvent::MouseButtonRelease, right);
    EXPECT_FALSE(previews.empty()) << "the turn previewed";
    // The dial already rests at this point, so the press changes nothing, the moves go away and
    // return, and the release finds the starting angle. A commit here would be an empty undo step.
    EXPECT_EQ(commits.size(), 1u) << "back where it began: nothing committed";
    EXPECT_EQ(withdrawn, 1);
    EXPECT_EQ(section.degrees(), rested);

    // The same start with another end: letting go at the top leaves a different angle, so this
    // turn does commit.
    mouse(dial, QEvent::MouseButtonPress, right);
    mouse(dial, QEvent::MouseMove, top);
    mouse(dial, QEvent::MouseButtonRelease, top);
    ASSERT_EQ(commits.size(), 2u);
    EXPECT_NE(commits.back(), rested);
}

} // namespace
} // namespace vorn::panels
