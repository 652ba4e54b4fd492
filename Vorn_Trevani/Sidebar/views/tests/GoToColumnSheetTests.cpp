// The Go to Column sheet as a person uses it: it opens on every column of
// the project with the first selected and the field taking the keys; typing
// narrows the list, the arrows and a click move the selection, Return opens
// the selected column and leaves the sheet as it was, Escape closes it.

#include "OutlineTestSupport.h"

#include "VornTrevani/SidebarViews/GoToColumnSheet.h"
#include "VornTrevani/TestSupport/TestSupport.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

// Drives the sheet's real field and list with simulated keys and clicks, on a fresh two-frame
// project for each test. The results are read in two places: selectedName asks the sheet's model
// which column is selected, and opened collects what the sheet's callback was given. The
// constructor shows the window, opens the sheet and drains events in that order, because the first
// checks rely on focus and a filled list.
class GoToColumnSheetTest : public ::testing::Test {
protected:
    // orders gives three rows and refunds two, so row 3 is refunds.order_id and row 4 is
    // refunds.reason. Both frames have an order_id, so a test must tell those rows apart by frame.
    GoToColumnSheetTest()
    {
        giveSchema(*fixture.frame("orders"), {"order_id", "amount", "customer"});
        giveSchema(*fixture.frame("refunds"), {"order_id", "reason"});
        window.resize(900, 600);
        window.show();
        sheet = std::make_unique<GoToColumnSheet>(*fixture.document, &window,
            [this](const ColumnListItem& item) { opened.push_back(item); });
        sheet->open();
        drainEvents();
    }

    // The frame name is part of the answer because order_id alone would fit two rows. With no
    // selection the result is an empty string.
    QString selectedName() const
    {
        const auto value = sheet->model().selectedValue();
        return value ? value->frameName + QLatin1Char('.') + value->name : QString();
    }

    OutlineFixture fixture;
    QWidget window;
    // Members are destroyed in reverse order, so the sheet goes before the window and the document
    // it was built on.
    std::unique_ptr<GoToColumnSheet> sheet;
    std::vector<ColumnListItem> opened;
};

TEST_F(GoToColumnSheetTest, ReturnOpensTheFirstColumnAndTheSheetStays)
{
    EXPECT_EQ(sheet->size(), QSize(450, 180));
    EXPECT_TRUE(sheet->searchField()->hasFocus());
    EXPECT_EQ(sheet->list()->model()->rowCount(), 5);
    EXPECT_EQ(selectedName(), "orders.order_id");
    EXPECT_EQ(sheet->list()->currentIndex().row(), 0) << "the list shows the selection";
    QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
    EXPECT_TRUE(sheet->grab().save(QStringLiteral(VORN_SCREENSHOTS "/go-to-column-sheet.png")));
    QTest::keyClick(sheet->searchField(), Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "order_id");
    EXPECT_EQ(opened[0].frameId, fixture.byName["orders"]->id());
    EXPECT_TRUE(sheet->isVisible()) << "opening a column leaves the sheet";
    EXPECT_EQ(sheet->list()->model()->rowCount(), 5);
}

TEST_F(GoToColumnSheetTest, TypingNarrowsAndReselectsTheFirstRow)
{
    // Two Downs go from row 0 to row 2, so the return to row 0 after typing is a real move and not
    // a selection left alone.
    QTest::keyClick(sheet->searchField(), Qt::Key_Down);
    QTest::keyClick(sheet->searchField(), Qt::Key_Down);
    EXPECT_EQ(selectedName(), "orders.customer");
    QTest::keyClicks(sheet->searchField(), QStringLiteral("ORDER"));
    EXPECT_EQ(sheet->list()->model()->rowCount(), 2) << "in any letter case";
    EXPECT_EQ(selectedName(), "orders.order_id") << "the first row left after each keystroke";
    QTest::keyClick(sheet->searchField(), Qt::Key_Down);
    EXPECT_EQ(selectedName(), "refunds.order_id") << "two frames, two rows";
    QTest::keyClick(sheet->searchField(), Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].frameId, fixture.byName["refunds"]->id());

    // No column name contains this word, so the list empties and the selection goes with it. The
    // one entry in opened is from the Return above.
    sheet->searchField()->setText(QStringLiteral("refunds"));
    EXPECT_EQ(sheet->list()->model()->rowCount(), 0) << "frame names are not searched";
    QTest::keyClick(sheet->searchField(), Qt::Key_Return);
    EXPECT_EQ(opened.size(), 1u) << "Return with nothing selected does nothing";
}

TEST_F(GoToColumnSheetTest, AClickSelectsARowThatReturnThenOpens)
{
    QListView* list = sheet->list();
    // visualRect answers in viewport coordinates, hence the click on the viewport and not on the
    // list.
    const QRect reason = list->visualRect(list->model()->index(4, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, reason.center());
    EXPECT_EQ(selectedName(), "refunds.reason");
    sheet->searchField()->setFocus();
    QTest::keyClick(sheet->searchField(), Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "reason");
}

TEST_F(GoToColumnSheetTest, EscapeClosesItAndItsControlsHaveNames)
{
    EXPECT_EQ(controlsWithoutHumanNames({sheet.get()}), QStringList());
    QTest::keyClick(sheet->searchField(), Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
    // Closing must not hand a column to the callback.
    EXPECT_TRUE(opened.empty());
}

} // namespace
} // namespace vorn
