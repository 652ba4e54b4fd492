// The join, insert-columns and union sheets as a person uses them, over
// frames computed by the real engine.

#include "PipelineTestSupport.h"

#include "VornTrevani/MergeFramesViews/JoinSheet.h"
#include "VornTrevani/MergeFramesViews/JoinTypePicker.h"
#include "VornTrevani/MergeFramesViews/UnionSheet.h"
#include "VornTrevani/TestSupport/WidgetTest.h"
#include "VornTrevani/TestSupport/WindowWalks.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QHeaderView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

// Gives each test two small computed frames and a visible parent window. The frames have just one
// column name in common, "name", which is why a join between them opens with that key.
class MergeFramesSheets : public testing::Test {
protected:
    void SetUp() override
    {
        sales = fixture.addFileFrame(fixture.writeFile("sales.csv", "id,name,amount\n1,a,10\n2,b,20\n"), "sales");
        people = fixture.addFileFrame(fixture.writeFile("people.csv", "key,name\n1,x\n2,y\n"), "people");
        // A failed ASSERT in SetUp() keeps the test body from running, so no test works on a frame
        // that did not settle.
        for (const auto& frame : {sales, people})
            ASSERT_TRUE(settleFrame(fixture, *frame));
        window.resize(900, 700);
        window.show();
    }

    // Writes a picture of the sheet for people to look at. Only a failure to save fails the test;
    // the picture is not compared with anything.
    void save(QWidget& sheet, const QString& name)
    {
        QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
        EXPECT_TRUE(sheet.grab().save(QStringLiteral(VORN_SCREENSHOTS "/") + name));
    }

    // Bringing sales' "amount" into people.
    InsertColumnsItem amountIntoPeople() const
    {
        InsertColumnsItem request;
        request.sourceFrameId = sales->id();
        request.destinationFrameId = people->id();
        request.sourceColumns = {"amount"};
        return request;
    }

    // Members are destroyed in reverse order, so the window goes first and the document of the
    // fixture outlives it.
    PipelineDocument fixture;
    std::shared_ptr<DataFrame> sales, people;
    QWidget window;
};

// Walks one join sheet through its controls in sequence. The steps build on each other: the row
// counts and the join type expected later depend on the clicks made before.
TEST_F(MergeFramesSheets, JoinSheetOpensWithAKeyAddsKeysAndPicksAKind)
{
    JoinItem request;
    request.frameIdA = sales->id();
    request.frameIdB = people->id();
    JoinSheet sheet(*fixture.document, request, &window);
    // Checks the table's model for consistency during every later row change. In Warning mode it
    // logs a violation and does not fail the test.
    QAbstractItemModelTester tester(sheet.keyTable()->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    sheet.open();
    ASSERT_EQ(sheet.loadResult(), JoinSheetModel::LoadResult::loaded);
    ASSERT_EQ(sheet.keyTable()->rowCount(), 1);
    EXPECT_EQ(sheet.cellButton(0, 0)->text(), "name");
    EXPECT_EQ(sheet.keyTable()->horizontalHeaderItem(0)->text(), "sales");
    EXPECT_EQ(sheet.keyTable()->horizontalHeader()->sectionSize(1), 40) << "the narrow \"Op.\" column";
    EXPECT_FALSE(sheet.removeKeyButton()->isEnabled()) << "no row selected";
    // Two clicks bring the count from one key to three; row 2 is the second one added.
    sheet.addKeyButton()->click();
    sheet.addKeyButton()->click();
    ASSERT_EQ(sheet.keyTable()->rowCount(), 3);
    EXPECT_EQ(sheet.cellButton(2, 0)->text(), "id");
    EXPECT_EQ(sheet.cellButton(2, 2)->text(), "key");

    // The side-1 menu marks the row's column; choosing another sets it.
    QMenu* menu = sheet.cellButton(0, 0)->menu();
    QStringList entries;
    for (QAction* action : menu->actions())
        if (!action->text().isEmpty()) // the title is a section
            entries.append(action->text());
    EXPECT_EQ(entries, (QStringList{"sales Columns", "     id", QStringLiteral("\u2713  name"), "     amount"}));
    // Action 0 is the section title, so action 1 is "id", the first column of sales.
    menu->actions().at(1)->trigger();
    EXPECT_EQ(sheet.cellButton(0, 0)->text(), "id");
    sheet.cellButton(0, 1)->menu()->actions().at(4)->trigger(); // "<= Less Than or Equal"
    EXPECT_EQ(sheet.cellButton(0, 1)->text(), "<=");

    // Removing needs a selected row, as the disabled button above showed; this takes the three
    // keys to two.
    sheet.keyTable()->selectRow(1);
    ASSERT_TRUE(sheet.removeKeyButton()->isEnabled());
    sheet.removeKeyButton()->click();
    EXPECT_EQ(sheet.keyTable()->rowCount(), 2);

    // A click on L of the diagram: "Left Join" in the menu too.
    JoinTypePicker& picker = *sheet.diagram();
    // x = 15 lies only in the left disc, which spans 0 to 100, because the right one starts at 61.
    // The later click at x = 80 falls in both, hence in the lens, and turns the left join into its
    // anti form.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(15, 50));
    EXPECT_EQ(sheet.model().joinType(), FrameJoinType::left);
    EXPECT_EQ(sheet.typeMenu()->currentText(), "Left Join");
    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(80, 50));
    EXPECT_EQ(sheet.model().joinType(), FrameJoinType::leftAnti) << "the lens is its own region";
    save(sheet, "join-sheet.png");

    // Read and keyed as a person does; Escape from where the keyboard is.
    EXPECT_EQ(test::controlsWithoutHumanNames({&sheet}), QStringList());
    EXPECT_EQ(test::shortcutsBoundTwice(&sheet), QStringList());
    EXPECT_EQ(test::escapeLeavesOpen(&sheet), QString());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    // Lets pending events run first, so that a frame added late would be counted too. The two
    // expected frames are sales and people.
    processEventsFor(20);
    EXPECT_EQ(fixture.document->frames().size(), 2u) << "Escape changes nothing";
}

// "+" grows the new key into its row and "−" lets the removed one fade out
// where it stood; the keys themselves change at once.
TEST_F(MergeFramesSheets, KeyRowsGrowInAndFadeOut)
{
    JoinSheet sheet(*fixture.document, amountIntoPeople(), &window);
    sheet.open();
    QTableWidget& table = *sheet.keyTable();
    // Read before a key is added, as the height a fully grown row must reach.
    const int full = table.verticalHeader()->defaultSectionSize();
    sheet.addKeyButton()->click();
    ASSERT_EQ(table.rowCount(), 2);
    // Checked before the event loop runs again, while the growth is still at its start.
    EXPECT_LT(table.rowHeight(1), full) << "the new row starts small";
    EXPECT_TRUE(processEventsUntil([&] { return table.rowHeight(1) == full; })) << "and grows to its height";

    table.selectRow(0);
    sheet.removeKeyButton()->click();
    EXPECT_EQ(table.rowCount(), 1) << "the key goes at once";
    // The fading picture is a separate child widget of the viewport, found by its object name;
    // that is how the row count can drop while something is still seen.
    QWidget* ghost = table.viewport()->findChild<QWidget*>(QStringLiteral("RemovedKeyRow"));
    ASSERT_TRUE(ghost) << "its picture stays a moment";
    EXPECT_TRUE(ghost->isVisible());
    // More than two colours shows that the grab in the middle of the fade is not a blank picture.
    EXPECT_GT(test::distinctColours(sheet.grab().toImage()), 2) << "the sheet still grabs";
    // Looks the widget up again on each pass, because the earlier pointer dangles once the picture
    // is deleted.
    EXPECT_TRUE(processEventsUntil([&] { return !table.viewport()->findChild<QWidget*>(QStringLiteral("RemovedKeyRow")); }))
        << "and goes";
    clickButton(&sheet, "Cancel");
}

// Follows the join button from enabled to disabled by removing the only key the sheet opens with,
// then checks that the keyboard cannot get around the disabled button.
TEST_F(MergeFramesSheets, InsertSheetAndTheJoinButtonNeedAKey)
{
    JoinSheet sheet(*fixture.document, amountIntoPeople(), &window);
    sheet.open();
    EXPECT_EQ(sheet.windowTitle(), "Configure Incoming Columns");
    EXPECT_EQ(sheet.typeMenu()->currentText(), "Inner Join");
    EXPECT_TRUE(sheet.joinButton()->isEnabled());
    save(sheet, "insert-columns-sheet.png");
    sheet.keyTable()->selectRow(0);
    sheet.removeKeyButton()->click();
    EXPECT_FALSE(sheet.joinButton()->isEnabled());
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_TRUE(sheet.isVisible()) << "Return does nothing without a key";
    clickButton(&sheet, "Cancel");
    EXPECT_FALSE(sheet.isVisible());
}

// The random id belongs to no frame, so the model does not start loading and the constructor
// queues a reject(). The sheet is therefore open for a moment and closes once events are
// processed, which is why the test waits.
TEST_F(MergeFramesSheets, SheetOfAMissingFrameClosesItself)
{
    UnionItem request;
    request.frameIdA = sales->id();
    request.frameIdB = Uuid::random();
    UnionSheet sheet(*fixture.document, request, &window);
    sheet.open();
    EXPECT_TRUE(processEventsUntil([&] { return !sheet.isVisible(); }));
}

TEST_F(MergeFramesSheets, UnionSheetSpinsThenMapsAndStrikesUnmatchedRows)
{
    UnionItem request;
    request.frameIdA = sales->id();
    request.frameIdB = people->id();
    UnionSheet sheet(*fixture.document, request, &window);
    QAbstractItemModelTester tester(sheet.mappingTable()->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    sheet.open();
    // No events have been processed since open(), so this still sees the loading state.
    EXPECT_TRUE(sheet.spinner()->isVisible());
    EXPECT_FALSE(sheet.unionButton()->isEnabled()) << "nothing to union while loading";
    ASSERT_TRUE(processEventsUntil([&] { return sheet.model().isLoaded() && !sheet.model().isBusy(); }, 20000));
    EXPECT_FALSE(sheet.spinner()->isVisible());
    ASSERT_GE(sheet.mappingTable()->rowCount(), 1);
    EXPECT_TRUE(sheet.unionButton()->isEnabled());

    // Every row's side-1 column set to NULL: no matched row is left.
    for (int guard = 0; guard < 10 && sheet.model().canCreate(); ++guard)
        for (const auto& row : sheet.model().rows())
            if (row.column1 && row.column2) {
                // Choosing a column may change the rows being walked, so the inner loop stops
                // after one call and the outer one starts over on the current rows. The guard ends
                // the test after 10 passes if canCreate() never turns false.
                sheet.model().chooseColumn(row.id(), 1, std::nullopt);
                break;
            }
    EXPECT_FALSE(sheet.unionButton()->isEnabled());
    EXPECT_TRUE(sheet.messageLabel()->isVisible());
    // The box reads its words in full.
    QCheckBox& removeUnmatched = *sheet.removeUnmatchedBox();
    EXPECT_EQ(removeUnmatched.text(), "Remove unmatched columns");
    EXPECT_TRUE(removeUnmatched.isVisible());
    EXPECT_GE(removeUnmatched.width(), removeUnmatched.sizeHint().width());
    // The toggle calls refresh() directly, so the fonts can be checked without waiting. Row 0 is
    // struck because no row has both sides left after the loop above.
    removeUnmatched.setChecked(true);
    EXPECT_TRUE(sheet.cellButton(0, 0)->font().strikeOut());
    EXPECT_TRUE(sheet.mappingTable()->item(0, 2)->font().strikeOut());
    EXPECT_EQ(sheet.mappingTable()->horizontalHeader()->sectionSize(2), 75) << "the \"Final Type\" column";
    EXPECT_LT(sheet.mappingTable()->item(0, 2)->font().pointSizeF(), sheet.mappingTable()->font().pointSizeF())
        << "the type a size below the names";
    save(sheet, "union-sheet.png");
    EXPECT_EQ(test::controlsWithoutHumanNames({&sheet}), QStringList());
    EXPECT_EQ(test::shortcutsBoundTwice(&sheet), QStringList());
    EXPECT_EQ(test::escapeLeavesOpen(&sheet), QString());
}

// Closes the sheet before the mapping has arrived, to check that a load in progress does not hold
// it open.
TEST_F(MergeFramesSheets, UnionSheetClosesWithEscapeWhileLoading)
{
    UnionItem request;
    request.frameIdA = sales->id();
    request.frameIdB = people->id();
    UnionSheet sheet(*fixture.document, request, &window);
    sheet.open();
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
    // Closing the sheet does not end work already running in the pool. Waiting for it and then
    // draining the events lets late results arrive while the sheet and the document still exist,
    // and not in the middle of a later test.
    backgroundPool().waitForDone(20000);
    drainEvents();
}

} // namespace
} // namespace vorn
