// The transform sheets as a person uses them, offscreen over the real
// engine: each closes with Escape and Cancel (also while loading and without
// its frame), acts from its confirming button, and the group-by areas take
// only this sheet's drags.

#include "PipelineTestSupport.h"

#include "VornTrevani/ControlsViews/DatabaseValueInput.h"
#include "VornTrevani/ControlsViews/FilterField.h"
#include "VornTrevani/ExportViews/ExportDataFramePreview.h"
#include "VornTrevani/TestSupport/WidgetTest.h"
#include "VornTrevani/TestSupport/WindowWalks.h"
#include "VornTrevani/TransformSheets/SplitColumnSheetModel.h"
#include "VornTrevani/TransformSheetsViews/GroupByList.h"
#include "VornTrevani/TransformSheetsViews/GroupBySheet.h"
#include "VornTrevani/TransformSheetsViews/ImputeNullValuesSheet.h"
#include "VornTrevani/TransformSheetsViews/MergeValuesSheet.h"
#include "VornTrevani/TransformSheetsViews/SortBySheet.h"
#include "VornTrevani/TransformSheetsViews/SplitColumnSheet.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Transforms/GroupByTransform.h>
#include <VornCore/Transforms/MergeValuesTransform.h>
#include <VornCore/Transforms/ReplaceValuesTransform.h>
#include <VornCore/Transforms/SortTransform.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QScrollBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vorn {
namespace {

// Small data with the cases the sheets need: `region` has a comma in each row, once with no space
// after it, for splitting; row 2 is NULL in `amount` and `qty`. `id` comes first, which is why "+"
// in the sort sheet adds it.
const char* rows = "SELECT * FROM (VALUES (1, 'north, east', 10.5, 3), (2, 'south,west', NULL, NULL), "
                   "(3, 'north, east', 4.0, 7)) t(id, region, amount, qty)";

// Gives each test its own pipeline with one settled frame, "sales", so a step applied in one test
// is not seen by the next.
struct SheetTest : ::testing::Test {
    SheetTest()
        : frame(pipeline.addQueryFrame(rows, "sales"))
    {
        // The schema is awaited first because the sheets read the frame's columns as they open.
        // These are EXPECT checks since a constructor cannot hold gtest's ASSERT macros, which
        // return from the function.
        EXPECT_TRUE(test::processEventsUntil([&] { return frame->state()->schema != nullptr; }, 30000));
        EXPECT_TRUE(test::settleFrame(pipeline, *frame));
    }

    ~SheetTest() override
    {
        // The recomputation a new step started, and previews still running,
        // end before the document goes.
        test::drainEvents();
        EXPECT_TRUE(test::settleFrame(pipeline, *frame));
        // The pool is waited for after the frame has settled, and the events are drained once more
        // because work that has just ended may have left some queued for this thread.
        backgroundPool().waitForDone(30000);
        test::drainEvents();
    }

    // The number of transforms on the frame: 0 while a sheet has applied nothing, so it shows
    // whether a button really acted.
    size_t steps() const { return frame->flowDataFrame()->transforms().size(); }

    static void save(QWidget& sheet, const QString& name)
    {
        // Lets pending layout and paint events run first, so the picture shows the sheet in its
        // final state.
        QCoreApplication::processEvents();
        QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
        const QImage picture = sheet.grab().toImage();
        // A blank or nearly blank picture has one or two colours; asking for more than 2 catches a
        // sheet that did not paint.
        EXPECT_GT(test::distinctColours(picture), 2) << name.toStdString();
        EXPECT_TRUE(picture.save(QStringLiteral(VORN_SCREENSHOTS "/") + name + QStringLiteral(".png")));
    }

    // The sheet walked as a person reads and keys it, then Escape from
    // where the keyboard is closes it.
    static void walkAndPressEscape(QDialog& sheet)
    {
        sheet.show();
        QCoreApplication::processEvents();
        const std::string name = sheet.objectName().toStdString();
        // The helpers answer lists of what they found, and comparing with an empty list makes a
        // failure print the offending names. Escape is pressed last because it closes the sheet
        // the other checks walk.
        EXPECT_EQ(test::controlsWithoutHumanNames({&sheet}), QStringList()) << name;
        EXPECT_EQ(test::shortcutsBoundTwice(&sheet), QStringList()) << name;
        EXPECT_EQ(test::shortcutsTheDesktopKeeps(&sheet), QStringList()) << name;
        EXPECT_EQ(test::escapeLeavesOpen(&sheet), QString()) << name;
        EXPECT_EQ(sheet.result(), QDialog::Rejected) << name;
    }

    // The sort sheet over "qty", shown, with a second level added ("+"
    // adds the first column, "id"); none when it did not come up so.
    std::unique_ptr<SortBySheet> sortSheetOfTwoLevels()
    {
        SortByItem item;
        item.frameId = frame->id();
        item.columns = {"qty"};
        auto sheet = std::make_unique<SortBySheet>(*pipeline.document, item);
        // There is no list when the sheet could not load its frame. The function answers null
        // instead of asserting, as ASSERT needs a void function; callers assert on the pointer.
        if (!sheet->levelList())
            return nullptr;
        sheet->show();
        EXPECT_FALSE(sheet->removeButton()->isEnabled()) << "nothing selected";
        sheet->addButton()->click();
        if (sheet->levelList()->count() != 2)
            return nullptr;
        return sheet;
    }

    // Declared before `frame`, so it is built first and the constructor can call addQueryFrame()
    // on it; on the way out `frame` lets go of its data frame before the pipeline ends.
    test::PipelineDocument pipeline;
    std::shared_ptr<DataFrame> frame;
};

TEST_F(SheetTest, EverySheetClosesWithEscapeAlsoWithoutItsFrame)
{
    Document& document = *pipeline.document;
    // Two rounds: the real frame, then a random id that belongs to no frame. Each sheet is local
    // to the round and gone before the next one starts.
    for (const Uuid& id : {frame->id(), Uuid::random()}) {
        SortByItem sort;
        sort.frameId = id;
        SortBySheet sortSheet(document, sort);
        walkAndPressEscape(sortSheet);
        GroupByItem group;
        group.frameId = id;
        GroupBySheet groupSheet(document, group);
        walkAndPressEscape(groupSheet);
        SplitColumnItem split;
        split.frameId = id;
        split.column = "region";
        SplitColumnSheet splitSheet(document, split);
        // Escape while the preview is still being computed.
        walkAndPressEscape(splitSheet);
        ImputeNullValuesItem impute;
        impute.dataFrameId = id;
        impute.columnName = "qty";
        impute.columnType = CastableType::Integer();
        ImputeNullValuesSheet imputeSheet(document, impute);
        walkAndPressEscape(imputeSheet);
        MergeValuesItem merge;
        merge.frameId = id;
        merge.columnName = "region";
        merge.values = std::vector<OptionalDatabaseValue> {AnyDatabaseValue("north, east")};
        MergeValuesSheet mergeSheet(document, merge);
        walkAndPressEscape(mergeSheet);
    }
    // The loop left through Escape; here the button of the unavailable face is pressed instead.
    GroupByItem missing;
    missing.frameId = Uuid::random();
    GroupBySheet unavailable(document, missing);
    unavailable.show();
    save(unavailable, QStringLiteral("transform-sheet-unavailable"));
    EXPECT_TRUE(test::clickButton(&unavailable, "Close"));
    EXPECT_FALSE(unavailable.isVisible());
    // Eleven sheets were opened and left, five in each round and this last one, and none of them
    // may have added a step.
    EXPECT_EQ(steps(), 0u);
}

TEST_F(SheetTest, SortSheetAddsLevelsAndSorts)
{
    std::unique_ptr<SortBySheet> opened = sortSheetOfTwoLevels();
    ASSERT_TRUE(opened);
    SortBySheet& sheet = *opened;
    // Row 1 is the added "id" level. Its boxes come in the order rebuild() creates them, the
    // column at 0 and the order at 1, so swapping their creation would break this lookup.
    auto* order = sheet.levelList()->itemWidget(sheet.levelList()->item(1))->findChildren<QComboBox*>().at(1);
    // Index 1 is "Descending", which the sheet writes to the model as SortOrder::reverse.
    order->setCurrentIndex(1);
    save(sheet, QStringLiteral("sort-by-sheet"));
    // Removes "qty" and leaves "id", which moves from second place to first and must take on the
    // first level's label.
    sheet.levelList()->item(0)->setSelected(true);
    sheet.removeButton()->click();
    ASSERT_EQ(sheet.levelList()->count(), 1);
    EXPECT_EQ(sheet.levelList()->item(0)->data(Qt::AccessibleTextRole).toString(), "Sort by") << "relabelled";
    QTest::keyClick(sheet.levelList(), Qt::Key_Return);
    sheet.sortButton()->click();
    EXPECT_FALSE(sheet.isVisible());
    ASSERT_EQ(steps(), 1u);
    const auto* sort = frame->flowDataFrame()->transforms().back().as<SortTransform>();
    ASSERT_TRUE(sort);
    // The descending order was chosen before the other level was removed, so this also proves that
    // the choice outlives the rebuilding of the rows.
    EXPECT_EQ(sort->descriptors, (std::vector<FrameSortDescriptor> {{"id", SortOrder::reverse}}));
    EXPECT_GE(sheet.width(), 800);
    EXPECT_LE(sheet.maximumWidth(), 1500);
    EXPECT_EQ(sheet.height(), 320);
    // Its heading grey, the levels' box 200 high, "+" and "-" 25-pixel
    // squares of grey edged in grey, all inside the sheet.
    QLabel* heading = nullptr;
    for (QLabel* label : sheet.findChildren<QLabel*>())
        if (label->text() == QStringLiteral("Add levels to sort By"))
            heading = label;
    ASSERT_TRUE(heading);
    EXPECT_TRUE(heading->font().bold());
    EXPECT_TRUE(test::paintsColour(heading->grab().toImage(), QColor(142, 142, 147)));
    // The list's parent is the rounded box around it, and it is the box whose height the sheet
    // fixes.
    EXPECT_EQ(sheet.levelList()->parentWidget()->height(), 200);
    for (QPushButton* square : {sheet.addButton(), sheet.removeButton()}) {
        EXPECT_EQ(square->size(), QSize(25, 25));
        EXPECT_TRUE(sheet.rect().contains(QRect(square->mapTo(&sheet, QPoint()), square->size())));
        const QImage face = square->grab().toImage();
        // The middle of row 0 of the picture lies on the 1-pixel edge, away from the label.
        EXPECT_EQ(face.pixelColor(face.width() / 2, 0).rgb(), QColor(142, 142, 147).rgb()) << "the grey edge";
    }

    // Opened again without columns, the sheet shows the sort it will replace.
    SortByItem again;
    again.frameId = frame->id();
    SortBySheet reopened(*pipeline.document, again);
    // The single level comes from the sort applied above, since the item names no columns. Adding
    // one and sorting must leave one step with two descriptors.
    ASSERT_EQ(reopened.levelList()->count(), 1);
    reopened.addButton()->click();
    reopened.sortButton()->click();
    ASSERT_EQ(steps(), 1u) << "the sort is replaced, not stacked";
    EXPECT_EQ(frame->flowDataFrame()->transforms().back().as<SortTransform>()->descriptors.size(), 2u);
}

// A level added past what the box shows glides the list to it rather than
// jumping there.
TEST_F(SheetTest, SortSheetGlidesToTheLevelAdded)
{
    std::unique_ptr<SortBySheet> opened = sortSheetOfTwoLevels();
    ASSERT_TRUE(opened);
    SortBySheet& sheet = *opened;
    QScrollBar* bar = sheet.levelList()->verticalScrollBar();
    // Starting from two levels this takes eight clicks. Ten rows of at least 32 need 320 pixels in
    // a box of 200, so the list has to scroll.
    while (sheet.levelList()->count() < 10)
        sheet.addButton()->click();
    // Without this check a list that needs no scrolling would pass the last wait at once, with
    // value and maximum both 0.
    ASSERT_GT(bar->maximum(), 0) << "more levels than the box shows";
    // Read straight after the last click, before the event loop has had time to run the glide to
    // its end.
    EXPECT_LT(bar->value(), bar->maximum()) << "not a jump";
    EXPECT_TRUE(test::processEventsUntil([&] { return bar->value() == bar->maximum(); }, 2000)) << "it arrives";
}

TEST_F(SheetTest, SortSheetReordersItsLevelsFromTheKeyboard)
{
    std::unique_ptr<SortBySheet> opened = sortSheetOfTwoLevels();
    ASSERT_TRUE(opened);
    SortBySheet& sheet = *opened;
    QListWidget& levels = *sheet.levelList();
    // Looks the row's widget up on each call, because every move rebuilds the rows and a kept
    // pointer would go stale. The box at 0 is the column's.
    const auto columnOf = [&](int row) {
        return levels.itemWidget(levels.item(row))->findChildren<QComboBox*>().at(0)->currentText().toStdString();
    };
    const std::string first = columnOf(0);
    const std::string second = columnOf(1);
    // With the same column in both levels a move could not be seen.
    ASSERT_NE(first, second);
    EXPECT_FALSE(levels.accessibleDescription().isEmpty());

    // Alt+arrows act on the current row, so one has to be set first.
    levels.setCurrentRow(1);
    QTest::keyClick(&levels, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(columnOf(0), second) << "Alt+Up moved the second level first";
    EXPECT_EQ(columnOf(1), first);
    EXPECT_EQ(levels.currentRow(), 0) << "the keyboard went with it";
    // The row is 0 already and the target would be -1, so the move is refused and nothing changes.
    QTest::keyClick(&levels, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(columnOf(0), second) << "the first level stays first";
    QTest::keyClick(&levels, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(columnOf(1), second);
    EXPECT_EQ(levels.currentRow(), 1);

    // Puts "id" back in front of "qty", so the applied descriptors show that the order in the list
    // is the order of the sort.
    QTest::keyClick(&levels, Qt::Key_Up, Qt::AltModifier);
    sheet.sortButton()->click();
    ASSERT_EQ(steps(), 1u);
    const auto* sort = frame->flowDataFrame()->transforms().back().as<SortTransform>();
    ASSERT_TRUE(sort);
    ASSERT_EQ(sort->descriptors.size(), 2u);
    EXPECT_EQ(sort->descriptors[0].column, second);
    EXPECT_EQ(sort->descriptors[1].column, first);
}

// Plays a drag by hand: an enter event, then the drop, both sent to the viewport, where an item
// view receives its drags. The drop is sent even if the enter was refused, so a list that takes
// nothing has to refuse the drop as well.
void drop(GroupByList& list, QMimeData& data)
{
    const QPoint at = list.viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &enter);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &dropped);
    QCoreApplication::processEvents();
}

TEST_F(SheetTest, GroupByAreasTakeOnlyThisSheetsDrags)
{
    GroupByItem item;
    item.frameId = frame->id();
    item.columns = {"region"};
    GroupBySheet sheet(*pipeline.document, item);
    ASSERT_TRUE(sheet.groupByList());
    sheet.show();
    EXPECT_EQ(sheet.groupByList()->count(), 1);
    // A grouping column alone is not enough; the button comes on further down, once there is an
    // aggregation too.
    EXPECT_FALSE(sheet.groupButton()->isEnabled());

    GroupByList& columns = *sheet.columnList();
    const auto rowNamed = [&](const QString& name) {
        for (int i = 0; i < columns.count(); ++i)
            if (columns.item(i)->text() == name)
                return columns.item(i);
        // The cast gives both returns the same type, which a lambda without a declared return type
        // requires; a bare nullptr would not compile.
        return static_cast<QListWidgetItem*>(nullptr);
    };
    // Owned here because the events only point at the payload; the same one serves all three drops
    // of "amount".
    std::unique_ptr<QMimeData> amount(columns.payload({rowNamed("amount")}));
    // Dropped before dragStarted() has been called, so the area must ignore a payload that is
    // otherwise good.
    drop(*sheet.aggregationList(), *amount);
    EXPECT_EQ(sheet.aggregationList()->count(), 0) << "no drag of this sheet in progress";

    for (int i = 0; i < 2; ++i) {
        // Each drop stands between dragStarted() and dragEnded(), as in a real drag. The second
        // drop of the same column is not refused as a duplicate: it gets the next aggregation,
        // GeoAverage after Average.
        sheet.dragStarted(GroupBySourceType::Items);
        drop(*sheet.aggregationList(), *amount);
        sheet.dragEnded();
    }
    ASSERT_EQ(sheet.aggregationList()->count(), 2);
    auto* picker = sheet.aggregationList()->itemWidget(sheet.aggregationList()->item(1))->findChild<QComboBox*>();
    ASSERT_TRUE(picker);
    // The picker names each aggregation by its identifier.
    EXPECT_EQ(picker->currentText(), "GeoAverage");
    QStringList offered;
    for (int i = 0; i < picker->count(); ++i)
        offered.append(picker->itemText(i));
    // Fixes the names and their order, fifteen in all; adding or renaming an aggregation means
    // changing this list.
    EXPECT_EQ(offered, (QStringList {"Average", "GeoAverage", "Sum", "Median", "Product", "StdDev", "StdDevPop",
                           "Variance", "Count", "CountDistinct", "Max", "Min", "Mode", "FirstValue", "LastValue"}));

    // A payload naming no column of this frame is refused, drag or not.
    GroupByTransferableItem stranger = GroupByTransferableItem::make(
        SchemaItem("nowhere", CastableType::String(), "VARCHAR"), GroupBySourceType::Items, AggregationType::Count);
    std::unique_ptr<QMimeData> foreign(makeGroupByMimeData({stranger}));
    // A drag is in progress this time, so the unknown column is the only ground left for refusing.
    sheet.dragStarted(GroupBySourceType::Items);
    drop(*sheet.groupByList(), *foreign);
    sheet.dragEnded();
    EXPECT_EQ(sheet.groupByList()->count(), 1);

    // Delete removes the selected aggregation.
    sheet.aggregationList()->item(1)->setSelected(true);
    sheet.aggregationList()->setFocus();
    QTest::keyClick(sheet.aggregationList(), Qt::Key_Delete);
    EXPECT_EQ(sheet.aggregationList()->count(), 1);
    EXPECT_TRUE(sheet.groupButton()->isEnabled());
    save(sheet, QStringLiteral("group-by-sheet"));

    sheet.groupButton()->click();
    ASSERT_EQ(steps(), 1u);
    const auto* group = frame->flowDataFrame()->transforms().back().as<GroupByTransform>();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->groupingColumns, (std::vector<std::string> {"region"}));
    // The second row, GeoAverage, was deleted above, so Average alone reaches the transform.
    EXPECT_EQ(group->groupingAggregates, (std::vector<GroupByAggregateItem> {{"amount", AggregationType::Average}}));
}

// Every drag of the sheet has its key, and each list says which: Return
// takes columns to Group By (Shift+Return to Aggregations) and an area's
// entry to the other area, Delete removes, Alt+Up and Alt+Down reorder; the
// sheet's default button never hears those Returns.
TEST_F(SheetTest, GroupByTakesItsColumnsFromTheKeyboard)
{
    GroupByItem item;
    item.frameId = frame->id();
    GroupBySheet sheet(*pipeline.document, item);
    ASSERT_TRUE(sheet.columnList());
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    GroupByList& columns = *sheet.columnList();
    GroupByList& groupBy = *sheet.groupByList();
    GroupByList& aggregations = *sheet.aggregationList();
    for (GroupByList* list : {&columns, &groupBy, &aggregations})
        EXPECT_TRUE(list->accessibleDescription().contains(QStringLiteral("Return"))) << list->accessibleName().toStdString();
    // Turns a list's entries into plain names for comparing. Entries of the aggregation area,
    // recognised by address, also carry their raw value, which is "Geometric Average" where the
    // picker shows "GeoAverage".
    const auto names = [&](const GroupByList& list) {
        std::vector<std::string> out;
        for (const GroupByTransferableItem& entry : list.entries())
            out.push_back(&list == &aggregations ? entry.schemaItem.name + "/" + std::string(rawValue(entry.aggregationType))
                                                 : entry.schemaItem.name);
        return out;
    };
    const auto current = [&](GroupByList& list, const QString& name) {
        for (int i = 0; i < list.count(); ++i)
            if (list.item(i)->text() == name)
                list.setCurrentRow(i);
    };

    columns.setFocus();
    current(columns, QStringLiteral("region"));
    QTest::keyClick(&columns, Qt::Key_Return);
    current(columns, QStringLiteral("amount"));
    QTest::keyClick(&columns, Qt::Key_Return, Qt::ShiftModifier);
    // The keypad's Enter has a key code of its own, so it is tried beside Return. As the second
    // "amount" it also brings the next aggregation.
    QTest::keyClick(&columns, Qt::Key_Enter, Qt::ShiftModifier);
    EXPECT_EQ(names(groupBy), std::vector<std::string>{"region"});
    EXPECT_EQ(names(aggregations), (std::vector<std::string>{"amount/Average", "amount/Geometric Average"}));
    EXPECT_TRUE(sheet.isVisible()) << "Return in a list is the list's, not the Group button's";
    // Had the default button heard one of those keys, the sheet would have closed with a step
    // applied.
    EXPECT_EQ(steps(), 0u);

    aggregations.setFocus();
    aggregations.setCurrentRow(1);
    QTest::keyClick(&aggregations, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(names(aggregations), (std::vector<std::string>{"amount/Geometric Average", "amount/Average"}));
    EXPECT_EQ(aggregations.currentRow(), 0) << "the keyboard stays on the moved entry";
    // Clears the selection but leaves the current row in place, so Delete has to fall back on the
    // current entry, the Geometric Average moved to row 0.
    aggregations.clearSelection();
    QTest::keyClick(&aggregations, Qt::Key_Delete);
    EXPECT_EQ(names(aggregations), std::vector<std::string>{"amount/Average"}) << "Delete removes the current entry";

    groupBy.setFocus();
    groupBy.setCurrentRow(0);
    QTest::keyClick(&groupBy, Qt::Key_Return);
    EXPECT_TRUE(names(groupBy).empty());
    // "region" holds text and arrives with Count, where the numeric "amount" started with Average.
    EXPECT_EQ(names(aggregations), (std::vector<std::string>{"amount/Average", "region/Count"}))
        << "an entry moved to the other area, as a drag between them moves it";
    // The grouping area is empty again, and aggregations alone do not enable the button.
    EXPECT_FALSE(sheet.groupButton()->isEnabled());

    columns.setFocus();
    current(columns, QStringLiteral("qty"));
    QTest::keyClick(&columns, Qt::Key_Return);
    ASSERT_TRUE(sheet.groupButton()->isEnabled());
    sheet.groupButton()->setFocus();
    // Space presses the focused button, so the whole grouping is done without the mouse.
    QTest::keyClick(sheet.groupButton(), Qt::Key_Space);
    ASSERT_EQ(steps(), 1u);
    const auto* group = frame->flowDataFrame()->transforms().back().as<GroupByTransform>();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->groupingColumns, (std::vector<std::string>{"qty"}));
}

// Every control of the sheet is in the Tab chain in reading order, an
// aggregation's picker among them: the aggregate is chosen by keys.
TEST_F(SheetTest, GroupByAggregatesAreChosenWithTabAndTheArrows)
{
    GroupByItem item;
    item.frameId = frame->id();
    GroupBySheet sheet(*pipeline.document, item);
    ASSERT_TRUE(sheet.columnList());
    sheet.show();
    sheet.activateWindow();
    // QApplication::focusWidget() is null while no window of the program is active, so the check
    // on the picker below depends on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    GroupByList& columns = *sheet.columnList();
    columns.setFocus(Qt::TabFocusReason);
    for (int i = 0; i < columns.count(); ++i)
        if (columns.item(i)->text() == QStringLiteral("region"))
            columns.setCurrentRow(i);
    QTest::keyClick(&columns, Qt::Key_Return);
    for (int i = 0; i < columns.count(); ++i)
        if (columns.item(i)->text() == QStringLiteral("amount"))
            columns.setCurrentRow(i);
    QTest::keyClick(&columns, Qt::Key_Return, Qt::ShiftModifier);
    // One entry means one picker, so the Tab below has a single place to land among the
    // aggregations.
    ASSERT_EQ(sheet.aggregationList()->entries().size(), 1u);
    bool subtitle = false;
    for (const QLabel* label : sheet.findChildren<QLabel*>())
        subtitle = subtitle || label->text() == QStringLiteral("Drag columns to set grouping and aggregation methods");
    EXPECT_TRUE(subtitle) << "the subtitle is spelt right";

    EXPECT_EQ(test::tabChainFaults(&sheet), QStringList());
    // Tab from the aggregations reaches the row's picker; Down chooses.
    sheet.aggregationList()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(sheet.aggregationList(), Qt::Key_Tab);
    auto* picker = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_TRUE(picker) << "Tab goes from the aggregations to their pickers";
    EXPECT_TRUE(sheet.aggregationList()->isAncestorOf(picker));
    // Kept to show that Down really changes the choice; otherwise a picker left on its first entry
    // could go unnoticed.
    const QString before = picker->currentText();
    QTest::keyClick(picker, Qt::Key_Down);
    EXPECT_NE(picker->currentText(), before);
    // Copied before the Group button is pressed, as the picker belongs to the sheet that this
    // closes.
    const std::string chosen = picker->currentText().toStdString();
    sheet.groupButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(sheet.groupButton(), Qt::Key_Space);
    ASSERT_EQ(steps(), 1u);
    const auto* group = frame->flowDataFrame()->transforms().back().as<GroupByTransform>();
    ASSERT_TRUE(group);
    ASSERT_EQ(group->groupingAggregates.size(), 1u);
    // The transform holds the enum value and the picker shows an identifier, so the value is
    // translated before the two are compared.
    EXPECT_EQ(GroupBySheetModel::aggregationIdentifier(group->groupingAggregates.front().aggregation).toStdString(), chosen)
        << "the aggregate chosen by keys, not Average";
}

// The sheet as it opens: 800 by 800 at least (or the screen's height), the
// columns above their filter field and at most 280 wide, each column row
// 25 high with its type at the trailing end, the areas' headings grey over
// lists 250 high.
TEST_F(SheetTest, GroupBySheetIsLaidOutAsItsListsNeed)
{
    GroupByItem item;
    item.frameId = frame->id();
    item.columns = {"region", "amount"};
    GroupBySheet sheet(*pipeline.document, item);
    ASSERT_TRUE(sheet.columnList());
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    EXPECT_EQ(sheet.minimumWidth(), 800);
    EXPECT_EQ(sheet.maximumSize(), QSize(1500, 1200));
    // On a low screen the sheet may be shorter: with 768 available the bound is min(800, 728), so
    // 728.
    EXPECT_GE(sheet.height(), std::min(800, sheet.screen()->availableGeometry().height() - 40));
    GroupByList& columns = *sheet.columnList();
    // The list and the filter field may have different parents, so both are mapped to the sheet's
    // coordinates before being compared.
    const QRect list(columns.mapTo(&sheet, QPoint()), columns.size());
    const QRect filter(sheet.filterField()->mapTo(&sheet, QPoint()), sheet.filterField()->size());
    EXPECT_GE(filter.top(), list.bottom()) << "the filter field under the columns";
    EXPECT_LE(list.width(), 280);
    EXPECT_LE(filter.width(), 280);
    for (GroupByList* area : {sheet.groupByList(), sheet.aggregationList()})
        EXPECT_EQ(area->parentWidget()->height(), 250) << area->accessibleName().toStdString();
    int headings = 0;
    for (QLabel* label : sheet.findChildren<QLabel*>())
        if (label->text() == QStringLiteral("Group By") || label->text() == QStringLiteral("Aggregations")) {
            ++headings;
            EXPECT_TRUE(label->font().bold());
            EXPECT_TRUE(test::paintsColour(label->grab().toImage(), QColor(142, 142, 147)));
        }
    // Makes sure the font and colour checks in the loop ran for both headings; with neither label
    // found the loop would pass without checking.
    EXPECT_EQ(headings, 2);

    // A column's row: its symbol first, its type ("Integer") at the end.
    int qty = -1;
    for (int i = 0; i < columns.count(); ++i)
        if (columns.item(i)->text() == QStringLiteral("qty"))
            qty = i;
    // Stops here if the column is missing, since item(-1) would give a null item to the lines
    // below.
    ASSERT_GE(qty, 0);
    const QRect row = columns.visualItemRect(columns.item(qty));
    EXPECT_EQ(row.height(), 25);
    const QImage picture = columns.viewport()->grab(row).toImage();
    // A strip of plain background has one colour, so more than one means something is drawn
    // between the two x positions.
    const auto inked = [&](int from, int to) {
        return test::distinctColours(picture.copy(from, 0, to - from, picture.height())) > 1;
    };
    EXPECT_TRUE(inked(0, 22)) << "the symbol";
    const int typeWidth = columns.fontMetrics().horizontalAdvance(QStringLiteral("Integer"));
    // The strip is as wide as the type's text plus 4 pixels and ends 4 short of the edge. In a row
    // 280 wide with a text of 45 it runs from 227 to 276.
    EXPECT_TRUE(inked(picture.width() - 8 - typeWidth, picture.width() - 4)) << "the type at the trailing end";
    EXPECT_EQ(columns.item(qty)->data(Qt::AccessibleTextRole).toString(), QStringLiteral("qty, Integer"));
    save(sheet, QStringLiteral("group-by-sheet-opened"));
}

TEST_F(SheetTest, SplitSheetShowsItsSpinnerAndSplits)
{
    SplitColumnItem item;
    item.frameId = frame->id();
    item.column = "region";
    SplitColumnSheet sheet(*pipeline.document, item);
    sheet.show();
    // Checked before the event loop runs again: showing the sheet has asked for the preview, and
    // its result cannot have been delivered yet.
    EXPECT_TRUE(sheet.model().isLoading());
    EXPECT_FALSE(sheet.spinner()->isHidden()) << "a spinner while the preview is computed";
    ASSERT_TRUE(test::processEventsUntil([&] { return !sheet.model().isLoading(); }, 20000));
    EXPECT_TRUE(sheet.spinner()->isHidden());
    EXPECT_FALSE(sheet.previewTable()->isHidden());
    EXPECT_TRUE(sheet.noPreviewBox()->isHidden());
    EXPECT_TRUE(sheet.previewLabel()->isVisible()) << "the small heading over the table";
    // QFontInfo gives the size really used, which also works for a font that was set in pixels.
    EXPECT_LT(QFontInfo(sheet.previewLabel()->font()).pointSizeF(), QFontInfo(sheet.separatorField()->font()).pointSizeF());
    EXPECT_EQ(sheet.previewTable()->model()->columnCount(), 2);
    // An empty separator cannot split, so the button has to go off at once, without waiting for a
    // preview.
    sheet.separatorField()->clear();
    EXPECT_FALSE(sheet.splitButton()->isEnabled());
    QTest::keyClicks(sheet.separatorField(), ",");
    sheet.countField()->setValue(3);
    // One wait covers both changes, the separator and the count; the table is read only when the
    // model has stopped loading.
    ASSERT_TRUE(test::processEventsUntil([&] { return !sheet.model().isLoading(); }, 20000));
    EXPECT_EQ(sheet.previewTable()->model()->columnCount(), 3) << "a third preview column";
    save(sheet, QStringLiteral("split-column-sheet"));
    EXPECT_EQ(sheet.minimumSize(), QSize(600, 400));
    EXPECT_EQ(sheet.maximumSize(), QSize(800, 800));
    sheet.splitButton()->click();
    // Splitting into three columns is expected to take three steps on a frame that had none.
    EXPECT_EQ(steps(), 3u);
    EXPECT_EQ(pipeline.environment.events.back(), "Split Columns");
}

TEST_F(SheetTest, SplitSheetOfAGoneFrameShowsNoPreviewHeading)
{
    SplitColumnItem item;
    // No frame has this id, so loading ends without a preview and the sheet keeps its message box.
    item.frameId = Uuid::random();
    item.column = "region";
    SplitColumnSheet sheet(*pipeline.document, item);
    sheet.show();
    ASSERT_TRUE(test::processEventsUntil([&] { return !sheet.model().isLoading(); }, 20000));
    EXPECT_TRUE(sheet.noPreviewBox()->isVisible());
    EXPECT_FALSE(sheet.previewLabel()->isVisible()) << "no heading over a table that is not there";
}

TEST_F(SheetTest, ImputeSheetTakesATypedValue)
{
    ImputeNullValuesItem item;
    item.dataFrameId = frame->id();
    item.columnName = "qty";
    item.columnType = CastableType::Integer();
    ImputeNullValuesSheet sheet(*pipeline.document, item);
    sheet.show();
    EXPECT_FALSE(sheet.imputeButton()->isEnabled());
    // The number is too large for a 32-bit integer, whose maximum is 2147483647, so the button
    // stays off and the error names the limit.
    QTest::keyClicks(sheet.valueInput()->lineEdit(), "99999999999");
    EXPECT_FALSE(sheet.imputeButton()->isEnabled());
    EXPECT_EQ(sheet.valueInput()->errorLabel()->text(), "Must be ≤ 2147483647");
    sheet.valueInput()->lineEdit()->clear();
    // Zero is a real value and must not be taken for an empty field.
    QTest::keyClicks(sheet.valueInput()->lineEdit(), "0");
    EXPECT_TRUE(sheet.imputeButton()->isEnabled());
    save(sheet, QStringLiteral("impute-null-values-sheet"));
    EXPECT_EQ(sheet.rect().marginsRemoved(sheet.layout()->contentsMargins()).width(), 450)
        << "450 of content inside the margins";
    QLabel* subtitle = nullptr;
    for (QLabel* label : sheet.findChildren<QLabel*>())
        if (label->text() == QStringLiteral("Replace all null values with a specific value."))
            subtitle = label;
    ASSERT_TRUE(subtitle);
    // Measures from the bottom of the subtitle to the top of the input, both in the sheet's
    // coordinates.
    EXPECT_GE(sheet.valueInput()->mapTo(&sheet, QPoint()).y() - subtitle->mapTo(&sheet, QPoint(0, subtitle->height())).y(), 30)
        << "30 between the titles and the value";
    QTest::keyClick(sheet.valueInput()->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(sheet.isVisible()) << "Return imputes";
    ASSERT_EQ(steps(), 1u);
    const auto* replace = frame->flowDataFrame()->transforms().back().as<ReplaceValuesTransform>();
    ASSERT_TRUE(replace);
    ASSERT_EQ(replace->mappings.size(), 1u);
    // A mapping with no value to replace from stands for NULL.
    EXPECT_FALSE(replace->mappings[0].fromValue.has_value());
    // The typed text must arrive as a 32-bit integer, the type of the column, and not as a string.
    EXPECT_EQ(replace->mappings[0].toValue, OptionalDatabaseValue(AnyDatabaseValue(int32_t(0))));
}

TEST_F(SheetTest, MergeSheetSaysWhyATextCannotMerge)
{
    MergeValuesItem item;
    item.frameId = frame->id();
    item.columnName = "qty";
    item.columnType = CastableType::Integer();
    // Row 0 of the sheet's list is the value 3, row 1 the NULL.
    item.values = std::vector<OptionalDatabaseValue> {AnyDatabaseValue(int32_t(3)), std::nullopt};
    MergeValuesSheet sheet(*pipeline.document, item);
    sheet.show();
    // Not an integer, so it cannot be merged into this column; the sheet has to say so and keep
    // the button off.
    QTest::keyClicks(sheet.valueField(), "three");
    EXPECT_FALSE(sheet.mergeButton()->isEnabled());
    EXPECT_FALSE(sheet.refusalLabel()->isHidden());
    save(sheet, QStringLiteral("merge-values-sheet-refused"));
    sheet.valueList()->setCurrentRow(1);
    EXPECT_TRUE(sheet.mergeButton()->isEnabled()) << "the NULL row merges into NULL";
    // The field is empty for NULL, yet merging is allowed: here the chosen row decides, not the
    // text.
    EXPECT_TRUE(sheet.valueField()->text().isEmpty());
    sheet.valueList()->setCurrentRow(0);
    EXPECT_EQ(sheet.valueField()->text(), "3");
    // The key is added to the "3" taken from the row, giving "33"; the Backspace below restores
    // "3" before the merge.
    QTest::keyClicks(sheet.valueField(), "3");
    EXPECT_EQ(sheet.valueList()->currentRow(), 0) << "typing keeps the row chosen";
    EXPECT_EQ(sheet.valueField()->text(), "33") << "and the typed text wins";
    QTest::keyClick(sheet.valueField(), Qt::Key_Backspace);
    save(sheet, QStringLiteral("merge-values-sheet"));
    sheet.mergeButton()->click();
    ASSERT_EQ(steps(), 1u);
    const auto* merge = frame->flowDataFrame()->transforms().back().as<MergeValuesTransform>();
    ASSERT_TRUE(merge);
    EXPECT_EQ(merge->toValue, OptionalDatabaseValue(AnyDatabaseValue(int32_t(3))));
}

TEST_F(SheetTest, MergeSheetCountsItsValuesAndMergesNothingWithoutThem)
{
    MergeValuesItem one;
    one.frameId = frame->id();
    one.columnName = "region";
    one.columnType = CastableType::String();
    one.values = std::vector<OptionalDatabaseValue> {AnyDatabaseValue("north, east")};
    MergeValuesSheet single(*pipeline.document, one);
    single.show();
    bool titled = false;
    for (QLabel* label : single.findChildren<QLabel*>())
        titled = titled || label->text() == QStringLiteral("Merge 1 value into one");
    EXPECT_TRUE(titled) << "one value, in the singular";

    MergeValuesItem none = one;
    // The copy keeps the frame and the column but loses its values, so the sheet has nothing to
    // merge from even with a target typed in.
    none.values.reset();
    MergeValuesSheet empty(*pipeline.document, none);
    empty.show();
    QTest::keyClicks(empty.valueField(), "x");
    // Clicking a disabled button does nothing, so the check on the steps holds whether the button
    // is off or the merge itself declines.
    empty.mergeButton()->click();
    EXPECT_EQ(steps(), 0u) << "neither values nor a range: nothing merged";
}

} // namespace
} // namespace vorn
