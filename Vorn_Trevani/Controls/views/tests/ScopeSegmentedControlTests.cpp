// The scope bar: exactly one button selected, a click on another selects it
// and tells the owner, a click on the selected one and a programmatic
// selection tell nobody, the arrow keys move the selection.

#include "VornTrevani/ControlsViews/ScopeSegmentedControl.h"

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
