// The inspector's list of the chart's placements (offscreen): a row per
// link, each read as the canvas, with buttons named by their row; a click
// asks its row's request, a row no longer in the list asks nothing.

#include "VornTrevani/ExplorationViews/ChartLinkSectionView.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace vorn;

TEST(ChartLinkSection, ARowPerLinkReadAsTheCanvasWithItsOwnButtons)
{
    ChartLinkSectionView section;
    section.setLinks({"canvas", "portal"});
    section.show();
    QSignalSpy shown(&section, &ChartLinkSectionView::showRequested);
    QSignalSpy removed(&section, &ChartLinkSectionView::removeRequested);
    for (int row = 0; row < 2; ++row) {
        ASSERT_TRUE(section.showButton(row)) << row;
        ASSERT_TRUE(section.removeButton(row)) << row;
        EXPECT_EQ(section.showButton(row)->toolTip(), QStringLiteral("Show in Canvas"));
        EXPECT_EQ(section.removeButton(row)->accessibleName(), QStringLiteral("Remove from Canvas"));
        EXPECT_FALSE(section.showButton(row)->icon().isNull());
    }
    EXPECT_FALSE(section.showButton(2));
    int titles = 0;
    for (const QLabel* label : section.findChildren<QLabel*>())
        titles += label->text() == QStringLiteral("Canvas");
    EXPECT_EQ(titles, 2) << "a link of a type this version does not read is a canvas row too";

    QTest::mouseClick(section.removeButton(1), Qt::LeftButton);
    QTest::mouseClick(section.showButton(0), Qt::LeftButton);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.front().front().toInt(), 1);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.front().front().toInt(), 0);

    // Rows are made anew; a row past the list asks nothing.
    section.setLinks({"canvas"});
    EXPECT_FALSE(section.removeButton(1));
    section.requestRemove(1);
    section.requestShow(-1);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(shown.count(), 1);
    section.setLinks({});
    EXPECT_FALSE(section.showButton(0));
}
