// The scope bar: exactly one button selected, a click on another selects it
// and tells the owner, a click on the selected one and a programmatic
// selection tell nobody, the arrow keys move the selection.

#include "VornTrevani/ControlsViews/ScopeSegmentedControl.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace vorn;

TEST(ScopeSegmentedControl, OneSelectedAndOnlyClicksOnOthersTellTheOwner)
{
    ScopeSegmentedControl control({QStringLiteral("All"), QStringLiteral("Numeric"), QStringLiteral("Text")});
    control.show();
    QSignalSpy selected(&control, &ScopeSegmentedControl::indexSelected);
    ASSERT_EQ(control.buttons().size(), 3u);
    EXPECT_TRUE(control.buttons()[0]->isChecked());

    QTest::mouseClick(control.buttons()[0], Qt::LeftButton);
    EXPECT_TRUE(control.buttons()[0]->isChecked());
    EXPECT_EQ(selected.count(), 0);

    QTest::mouseClick(control.buttons()[2], Qt::LeftButton);
    EXPECT_EQ(control.selectedIndex(), 2);
    EXPECT_FALSE(control.buttons()[0]->isChecked());
    EXPECT_TRUE(control.buttons()[2]->isChecked());
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 2);

    control.setSelectedIndex(1);
    control.setSelectedIndex(7);
    EXPECT_EQ(control.selectedIndex(), 1);
    EXPECT_TRUE(control.buttons()[1]->isChecked());
    EXPECT_EQ(selected.count(), 1);

    control.setTitle(QStringLiteral("Numeric (3)"), 1);
    control.setTitle(QStringLiteral("ignored"), 3);
    EXPECT_EQ(control.buttons()[1]->text(), QStringLiteral("Numeric (3)"));
    control.setTitle(QStringLiteral("Date & Time"), 2);
    EXPECT_EQ(control.buttons()[2]->text(), QStringLiteral("Date && Time")); // shown as typed, no mnemonic
    EXPECT_EQ(control.buttons()[2]->accessibleName(), QStringLiteral("Date & Time"));

    QTest::keyClick(&control, Qt::Key_Right);
    EXPECT_EQ(control.selectedIndex(), 2);
    QTest::keyClick(&control, Qt::Key_Right);
    EXPECT_EQ(control.selectedIndex(), 0);
    EXPECT_EQ(selected.count(), 3);
}

// The arrows act where the keyboard is: on the selected button Tab gave it
// to (a button left alone moves the focus as Tab does, choosing nothing).
TEST(ScopeSegmentedControl, TheArrowsOnTheFocusedButtonMoveTheSelection)
{
    QWidget window;
    auto* control = new ScopeSegmentedControl({QStringLiteral("Columns"), QStringLiteral("Structure")}, &window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy selected(control, &ScopeSegmentedControl::indexSelected);
    control->buttons()[0]->setFocus(Qt::TabFocusReason);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(control->selectedIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), control->buttons()[1]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(control->selectedIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), control->buttons()[0]);
    EXPECT_EQ(selected.count(), 2);
}

// As drawn: the selected button on an accent tint with its title in the
// accent colour, the others clear with the text colour.
TEST(ScopeSegmentedControl, TheSelectedButtonIsTintedWithTheAccentColour)
{
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0, 90, 255));
    QWidget window;
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    ScopeSegmentedControl control({QStringLiteral("Overview"), QStringLiteral("Alerts")}, &window);
    control.resize(control.sizeHint());
    window.resize(control.size());
    window.show();
    const QImage drawn = window.grab().toImage();
    const QImage selected = drawn.copy(control.buttons()[0]->geometry());
    const QImage other = drawn.copy(control.buttons()[1]->geometry());
    const QColor tint = selected.pixelColor(2, selected.height() / 2);
    EXPECT_NEAR(tint.redF(), 0.8, 0.05) << "white under the accent at 20 %";
    EXPECT_NEAR(tint.blueF(), 1.0, 0.02);
    bool accentTitle = false;
    for (int y = 0; y < selected.height(); ++y)
        for (int x = 0; x < selected.width(); ++x) {
            const QColor pixel = selected.pixelColor(x, y);
            accentTitle = accentTitle || (pixel.blueF() > 0.9 && pixel.redF() < 0.4);
        }
    EXPECT_TRUE(accentTitle) << "the title in the accent colour";
    const QColor clear = other.pixelColor(2, other.height() / 2);
    EXPECT_EQ(clear, QColor(Qt::white)) << "an unselected button lies clear";
}
