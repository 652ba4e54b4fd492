// The table of a frame against the real engine: the preview table made when
// the first preview arrives, the owner side of the table's requests, the
// insert-column pane with the new column's preview, the find bar, the
// border, the loading veil, file drops and the undo stack a table records in.

#include "PipelineTestSupport.h"

#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/ControlsViews/AccessoryBarTextInput.h"
#include "VornTrevani/ControlsViews/CollapsibleSplitView.h"
#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/Document/DataFrameSettings.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/FrameViewViews/DataFrameTable.h"
#include "VornTrevani/FrameViewViews/ErrorOverlayView.h"
#include "VornTrevani/FrameViewViews/PreviewTableController.h"
#include "VornTrevani/InsertColumn/CustomColumnEdit.h"
#include "VornTrevani/InsertColumnViews/InsertColumnEditor.h"
#include "VornTrevani/InsertColumnViews/InsertColumnFooter.h"
#include "VornTrevani/TableGrid/TableDiffAnnotation.h"
#include "VornTrevani/Pasteboard/PasteboardTypes.h"
#include "VornTrevani/TableGrid/TableGridPasteboard.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridContentView.h"
#include "VornTrevani/TableGridViews/TableGridFindBar.h"
#include "VornTrevani/Platform/BackgroundPool.h"
#include "VornTrevani/Platform/PerformanceTracker.h"
#include "VornTrevani/TableGridViews/TableGridHeaderView.h"

#include <VornCore/Transforms/CustomColumnTransform.h>
#include <VornCore/Transforms/FilterTransform.h>
#include <VornEditor/Views/PillTextView.h>

#include <QAccessible>
#include <QContextMenuEvent>
#include <QApplication>
#include <QDir>
#include <QDragMoveEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace vorn {
namespace {

using namespace vorn::test;

// A page that keeps its own undo stack, as the change history does.
class UndoPage : public QWidget {
public:
    UndoManager stack;
};

// Each test gets a fresh document whose frames run real controllers, so results arrive through the
// event loop. Tests therefore act, wait with processEventsUntil or settledTable, and then check.
// What a test checks without waiting is a claim that the change happens inside the call itself.
class DataFrameTableTest : public ::testing::Test {
protected:
    DataFrameTableTest()
    {
        // The services are a copy that is changed before the document is made from it. The beep
        // handler captures the fixture, so the count it raises must live as long as the document
        // does.
        DocumentServices services = environment.services();
        services.makeFrameController = DataFrameController::maker();
        services.beep = [this] { ++beeps; };
        document = std::make_unique<Document>(services, pipelineFeatures());
    }

    // Nothing a test started may finish after the document is gone.
    ~DataFrameTableTest() override
    {
        // The order matters: first each frame's computation, then the jobs still in the pool, then
        // the events those jobs posted. Draining before the pool is idle could leave a late result
        // in the queue. All of this runs before the members are destroyed.
        for (const auto& frame : document->frames())
            EXPECT_TRUE(waitForComputation(*frame));
        EXPECT_TRUE(backgroundPool().waitForDone(30000));
        drainEvents();
    }

    std::shared_ptr<DataFrame> addFrame(const QByteArray& csv)
    {
        // The counter gives each frame of a test its own file, data1.csv, data2.csv and so on, so
        // a second frame does not overwrite the source the first one may still be reading.
        const QString path = writeTestFile(folder, QStringLiteral("data%1.csv").arg(++files), csv);
        auto frame = DataFrame::make(document.get(),
            FlowDataFrame::make(Uuid::random(), "sales", AnyFlowSource(LocalFlowSource(FileUrl(path.toStdString())))),
            QRectF(0, 0, 300, 200));
        document->itemsManager()->addItem({frame}, false);
        return frame;
    }

    // A table over a computed frame, shown.
    std::unique_ptr<DataFrameTable> shownTable(DataFrame& frame, QWidget* parent = nullptr)
    {
        // Without a parent the table is its own window; with one, the parent is sized and shown
        // and the caller lays out the table. The wait is checked with EXPECT because gtest's
        // ASSERT macros cannot be used in a function that returns a value.
        auto table = std::make_unique<DataFrameTable>(
            frame, ContainerType::Tab, PreviewTableFeature::allFeatures(), document->undoManager(), parent);
        QWidget* window = parent ? parent : table.get();
        window->resize(900, 500);
        window->show();
        EXPECT_TRUE(settledTable(frame, *table));
        return table;
    }

    // The frame's new preview is in the table.
    static bool settledTable(DataFrame& frame, DataFrameTable& table, const std::shared_ptr<ArrowPreviewData>& previous = nullptr)
    {
        // Two waits, since the frame has its preview before the table shows it. A caller that
        // changes the frame passes the preview it held before the request; without it the old
        // preview would satisfy the first wait at once. Previews are compared by pointer, and
        // because the caller still holds the old one, a new preview cannot reuse its address.
        return processEventsUntil([&] { return frame.state()->arrowPreview && frame.state()->arrowPreview != previous && !frame.state()->isLoadingPreview; }, 60000)
            && processEventsUntil([&] {
                   // The snapshot is made anew on each turn, so the table is compared with the
                   // frame as it is now and not as it was when the wait began.
                   const auto model = PreviewTableSnapshot::make(frame);
                   return table.previewTableController() && model && table.previewTableController()->model().showsSameData(*model);
               }, 60000);
    }

    // The computation after the frame's checkpoint has ended too: from here
    // on only the test changes the frame's loading flags.
    bool computedToTheEnd(DataFrame& frame)
    {
        // A frame that has no controller yet gives false, though the pool is still waited for. The
        // events are drained last, because a job that ended in the pool may have left its result
        // for this thread.
        const auto controller = DataFrameController::existing(*document, frame.id());
        const bool ended = controller && processEventsUntil([&] {
            return !controller->isCheckpointing() && !frame.state()->isLoadingPreview
                && !frame.state()->isLoadingDistributions;
        }, 60000);
        const bool idle = backgroundPool().waitForDone(30000);
        drainEvents();
        return ended && idle;
    }

    static void screenshot(QWidget& widget, const QString& name)
    {
        // Pending layout and paint events are handled first, so the picture shows the settled
        // widget. The local folder is the build's screenshot directory and has nothing to do with
        // the fixture's temporary one.
        drainEvents();
        const QString folder = QStringLiteral(VORN_SCREENSHOTS);
        QDir().mkpath(folder);
        EXPECT_TRUE(widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    static QString header(TableGrid& grid, int64_t column)
    {
        return grid.headerString(column);
    }

    // Members are destroyed in reverse order, so this directory goes last, after the document
    // whose frames read their files from it.
    QTemporaryDir folder;
    int files = 0;
    int beeps = 0;
    RecordingEnvironment environment;
    // Declared last and so destroyed first, while the environment and the beep count its services
    // refer to still exist.
    std::unique_ptr<Document> document;
};

TEST_F(DataFrameTableTest, ATableMadeBeforeThePreviewGetsItsGridOnTheFirstPreviewWithThePendingAnnotation)
{
    auto frame = addFrame(generatedCsv(20));
    // The table is made before the event loop has run, so the frame cannot have delivered a
    // preview yet. That is what puts the table in the state without a grid.
    DataFrameTable table(*frame, ContainerType::Tab, PreviewTableFeature::allFeatures(), document->undoManager());
    ASSERT_EQ(table.previewTableController(), nullptr) << "no preview yet";
    const auto annotation = std::make_shared<const TableDiffAnnotation>(TableDiff {});
    // There is no controller to take the annotation at this point, so the table has to hold it and
    // hand it over when the first preview makes the controller. The check below compares pointers:
    // it must be this very object.
    table.setDiffAnnotation(annotation);

    ASSERT_TRUE(settledTable(*frame, table));
    TableGrid& grid = *table.previewTableController()->tableGrid();
    EXPECT_EQ(table.previewTableController()->model().diffAnnotation(), annotation);
    EXPECT_EQ(grid.numberOfColumns(), 5);
    // objectValue takes the column first and then the row, here and in the tests below.
    EXPECT_EQ(grid.objectValue(0, 0).toString(), "1");
    EXPECT_FALSE(table.findBar()) << "the find bar waits for Find";
    ASSERT_TRUE(table.performTextFinderAction(TableGridAction::showFindInterface));
    EXPECT_TRUE(table.findBar()) << "Find makes the bar over the grid";
}

TEST_F(DataFrameTableTest, TheFramesTextStyleKeepsTheWidthsOfATableThatHasThemAll)
{
    auto frame = addFrame(generatedCsv(20));
    DataFrameSettings settings;
    settings.fontSize = 16;
    settings.columnsWidth = 150;
    // Before its grid exists the table has no widths: every column takes
    // the frame's width.
    frame->settings = settings;
    // This table meets the settings before it has a grid, the other one below after its columns
    // have widths. The same 150 is applied in the first case and ignored in the second.
    DataFrameTable early(*frame, ContainerType::Tab, PreviewTableFeature::allFeatures(), document->undoManager());
    early.resize(900, 500);
    early.show();
    ASSERT_TRUE(settledTable(*frame, early));
    drainEvents();
    for (int64_t column = 0; column < 5; ++column)
        EXPECT_EQ(early.previewTableController()->tableGrid()->widthForColumn(column), 150) << column;

    // The defaults are put back before the second table is made, or it would start at 150 and the
    // check for kept widths would prove nothing.
    frame->settings = DataFrameSettings();
    auto table = shownTable(*frame);
    drainEvents(); // its widths, set once it shows
    TableGrid& grid = *table->previewTableController()->tableGrid();
    ASSERT_EQ(grid.widthForColumn(0), 100);
    // One width differs from the default, so the test can tell widths that are kept from widths
    // that are reset: after the settings column 0 must still be 100 and column 1 still 180, while
    // the font does grow.
    grid.setWidth(180, 1);
    const double cellSize = grid.cellFont().pointSizeF();
    table->applySettings(settings);
    drainEvents();
    EXPECT_EQ(grid.widthForColumn(0), 100) << "a width for each column: all kept";
    EXPECT_EQ(grid.widthForColumn(1), 180);
    EXPECT_EQ(grid.widthForColumn(4), 100);
    EXPECT_EQ(grid.rectOfColumn(0).width(), 100) << "as drawn";
    EXPECT_GT(grid.cellFont().pointSizeF(), cellSize);
}

TEST_F(DataFrameTableTest, AssistiveTechnologyReadsTheFramesFirstRowAndColumnTitles)
{
    auto frame = addFrame("city,amount,note\nLisbon,12.5,\nOslo,,x y\n");
    auto table = shownTable(*frame);
    TableGrid& grid = *table->previewTableController()->tableGrid();
    // Qt's accessibility cache owns the interface, so the test does not delete it.
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&grid);
    ASSERT_TRUE(element);
    EXPECT_EQ(element->role(), QAccessible::Table);
    QAccessibleTableInterface* rows = element->tableInterface();
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->rowCount(), 2);
    ASSERT_EQ(rows->columnCount(), 3);
    const QStringList titles {"city", "amount", "note"};
    // The third field of the Lisbon line is empty in the file and is read out as NULL, the text
    // for a missing value, and not as silence.
    const QStringList firstRow {"Lisbon", "12.5", "NULL"};
    for (int column = 0; column < 3; ++column) {
        QAccessibleInterface* cell = rows->cellAt(0, column);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->text(QAccessible::Name), firstRow[column]) << column;
        const QList<QAccessibleInterface*> title = cell->tableCellInterface()->columnHeaderCells();
        ASSERT_EQ(title.size(), 1);
        EXPECT_EQ(title[0]->text(QAccessible::Name), titles[column]);
        EXPECT_EQ(rows->columnDescription(column), titles[column]);
    }
    EXPECT_EQ(rows->cellAt(1, 2)->text(QAccessible::Name), "x y");
    // The selection is made on the grid and read through the accessible table, which shows that
    // the interface reads the live grid and keeps no selection of its own.
    grid.selectColumns(IndexSet {1});
    EXPECT_EQ(rows->selectedColumns(), QList<int> {1}) << "the grid's selection, as the table reads it";
}

TEST_F(DataFrameTableTest, DuplicatingAColumnSkipsTheCopyNamesTaken)
{
    auto frame = addFrame("A,Copy of A,Copy of A (2)\n1,2,3\n");
    auto table = shownTable(*frame);

    // Both "Copy of A" and "Copy of A (2)" are columns already, so the first free name is "Copy of
    // A (3)". The step is read right after the call: it is recorded at once and does not wait for
    // the recomputed preview.
    table->previewTableDuplicateColumns({"A"});
    const auto& steps = frame->flowDataFrame()->transforms();
    ASSERT_EQ(steps.size(), 1u);
    const auto* step = steps[0].as<CustomColumnTransform>();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->name, "Copy of A (3)");
    EXPECT_EQ(step->placedAfterColumn, std::optional<std::string>("A"));
}

TEST_F(DataFrameTableTest, ARequestOfATableChangesOnlyItsOwnFrame)
{
    auto frame = addFrame(generatedCsv(5));
    auto other = addFrame(generatedCsv(5));
    auto table = shownTable(*frame);
    auto otherTable = shownTable(*other);
    // Both tables record in the document's one undo manager. The count is taken after both frames
    // are added and shown, so the difference at the end belongs to the delete alone.
    const size_t undoEntries = document->undoManager().undoCount();

    // The other table's Delete on its first column, as its grid asks it.
    TableGrid& otherGrid = *otherTable->previewTableController()->tableGrid();
    otherGrid.selectColumns(IndexSet {0});
    // The row selection is emptied so that the delete can only mean the selected column.
    otherGrid.selectRows({});
    otherGrid.performAction(TableGridAction::deleteSelection);
    EXPECT_TRUE(frame->flowDataFrame()->transforms().empty());
    ASSERT_EQ(other->flowDataFrame()->transforms().size(), 1u);
    EXPECT_EQ(document->undoManager().undoCount(), undoEntries + 1);
    EXPECT_EQ(beeps, 0);
}

TEST_F(DataFrameTableTest, InsertColumnAndSplitColumnNeedASelectedColumnOfTheSchema)
{
    auto frame = addFrame(generatedCsv(5));
    auto table = shownTable(*frame);
    TableGrid& grid = *table->previewTableController()->tableGrid();

    // With no column selected both requests must refuse with a beep and leave the frame's state as
    // it was, which makes two beeps. The count is checked again at the end and is still two, so
    // the requests that succeed make no sound.
    grid.restoreSelection({}, grid.selectedRowIndexes());
    table->toggleInsertColumn();
    table->splitSelectedColumn();
    EXPECT_EQ(beeps, 2);
    EXPECT_FALSE(frame->state()->customColumnIndex);

    // Column 1 of the generated data is "name". The split request carries that name and not the
    // index.
    grid.restoreSelection(IndexSet {1}, grid.selectedRowIndexes());
    table->splitSelectedColumn();
    const auto split = document->sheetsManager()->openRequest<SplitColumnItem>();
    ASSERT_TRUE(split);
    EXPECT_EQ(split->column, "name");

    // Toggling twice opens the edit at the selected column and closes it.
    table->toggleInsertColumn();
    EXPECT_EQ(frame->state()->customColumnIndex, 1);
    table->toggleInsertColumn();
    EXPECT_FALSE(frame->state()->customColumnIndex);
    EXPECT_EQ(beeps, 2);
}

TEST_F(DataFrameTableTest, InsertColumnTextComesFromThePageOfTheRow)
{
    auto frame = addFrame(generatedCsv(5));
    DataFrameTable table(*frame, ContainerType::Tab, PreviewTableFeature::allFeatures(), document->undoManager());
    // Two values are stored as page 1 of the new column's results, and no page 0. With 10000 rows
    // to a page, row 10001 is index 10001 - 10000 = 1 of page 1 and gives 8, while row 3 falls in
    // page 0 and gives the placeholder.
    std::vector<std::optional<int64_t>> values {7, 8};
    editState(*frame, [&](FrameState& s) {
        s.customColumnResults[1] = std::make_shared<const AnyMaterializedColumn>(
            MaterializedColumn<int64_t>(0, "New Column", values, CastableType(CastableTypeId::BigInt)));
    });
    EXPECT_EQ(table.customColumnText(10000), "7") << "row 10000 is index 0 of page 1";
    EXPECT_EQ(table.customColumnText(10001), "8");
    EXPECT_EQ(table.customColumnText(3), "###") << "page 0 is not held";
}

TEST_F(DataFrameTableTest, ScrollingTheGridMovesTheFirstVisibleRowOfTheInsertedColumnsPages)
{
    // With 300 rows there are about a hundred below row 201, enough to fill the window, so that
    // row can really be brought to the top.
    auto frame = addFrame(generatedCsv(300));
    auto table = shownTable(*frame);
    TableGrid& grid = *table->previewTableController()->tableGrid();
    beginCustomColumn(*frame, 0);
    // The pane is waited for before scrolling, because its opening changes the grid's height and
    // with it the rows in view.
    ASSERT_TRUE(processEventsUntil([&] { return !table->collapsibleSplitView()->isCollapsed(); }));

    // Row numbers count from 1: number 201 is row 200. The first visible
    // row is the one at the top of the scrolled content, not that plus the
    // scroll again.
    grid.scrollToRow(201, false, TableGrid::RowPosition::top);
    EXPECT_TRUE(processEventsUntil([&] { return frame->customColumnFirstVisibleRow == 200; }))
        << frame->customColumnFirstVisibleRow;
    // Going back to the top must give 0 again, so the value follows the present position and is
    // not added up from scroll to scroll.
    grid.scrollToRow(1, false, TableGrid::RowPosition::top);
    EXPECT_TRUE(processEventsUntil([&] { return frame->customColumnFirstVisibleRow == 0; }))
        << frame->customColumnFirstVisibleRow;
}

TEST_F(DataFrameTableTest, ThePaneOpensForANewColumnShowsItsPreviewAndInsertMakesOneUndoableStep)
{
    auto frame = addFrame(generatedCsv(20));
    auto table = shownTable(*frame);
    TableGrid& grid = *table->previewTableController()->tableGrid();
    ASSERT_TRUE(table->collapsibleSplitView()->isCollapsed());
    // The split view's id joins the frame's id and the kind of container, so tables of one frame
    // in different containers have different ids.
    EXPECT_EQ(table->collapsibleSplitView()->id(), QString::fromStdString(frame->id().toString()) + "-insertColumn-Tab");
    EXPECT_FALSE(table->insertColumnEditor()) << "the pane is made when it first opens";

    beginCustomColumn(*frame, 1);
    ASSERT_TRUE(processEventsUntil([&] { return !table->collapsibleSplitView()->isCollapsed(); }));
    // Five columns of the frame and the one being written make six. The new one stands at index 1
    // and pushes "name" to index 2, which is why the later checks read the result in column 1 and
    // the names in column 2.
    EXPECT_EQ(grid.numberOfColumns(), 6);
    EXPECT_EQ(header(grid, 1), "New Column");
    EXPECT_EQ(header(grid, 2), "name") << "the frame's columns make room";
    EXPECT_EQ(grid.selectedColumnIndexes(), IndexSet {1});
    EXPECT_EQ(table->insertColumnEditor()->mapTo(table.get(), QPoint(0, 0)).y(), table->findBarContainer()->height())
        << "the editor starts at the top of the table";

    editor::PillTextView* textView = table->insertColumnEditor()->firstPillTextView();
    ASSERT_TRUE(textView);
    textView->setFocus();
    QTest::keyClicks(textView, "id * 2");
    // The expression reaches the frame a turn of the loop after the edit.
    EXPECT_TRUE(processEventsUntil([&] { return frame->customColumnExpression() == "id * 2"; }));
    // Row 2 holds id 3, so "id * 2" gives 6 there, beside name3 in the next column. The wait is
    // long because the value comes from the engine and not from the widgets.
    ASSERT_TRUE(processEventsUntil([&] { return grid.objectValue(1, 2).toString() == "6"; }, 30000))
        << grid.objectValue(1, 2).toString().toStdString();
    EXPECT_EQ(grid.objectValue(2, 2).toString(), "name3");
    QLineEdit* name = table->insertColumnFooter()->textInput()->textField();
    // Selecting the text first makes the typed name replace "New Column" instead of being added to
    // it. The title in the grid follows the field at once, without a wait.
    name->selectAll();
    QTest::keyClicks(name, "double id");
    EXPECT_EQ(header(grid, 1), "double id");
    screenshot(*table, QStringLiteral("insert-column-pane"));

    QPushButton* insert = table->insertColumnFooter()->applyButton();
    ASSERT_TRUE(insert->isEnabled());
    EXPECT_EQ(insert->text(), "Apply");
    // Kept for settledTable below: after Apply the frame still has its old preview for a while,
    // and the wait must not end on that one.
    const auto before = frame->state()->arrowPreview;
    QTest::mouseClick(insert, Qt::LeftButton);
    ASSERT_EQ(frame->flowDataFrame()->transforms().size(), 1u);
    EXPECT_TRUE(table->collapsibleSplitView()->isCollapsed());
    EXPECT_TRUE(processEventsUntil([&] { return grid.mapTo(table.get(), QPoint(0, 0)).y() == table->findBarContainer()->height(); }))
        << "nothing of the grid is cut, nothing stands above it: " << grid.mapTo(table.get(), QPoint(0, 0)).y();
    ASSERT_TRUE(settledTable(*frame, *table, before));
    EXPECT_EQ(grid.numberOfColumns(), 6);
    EXPECT_EQ(header(grid, 1), "double id");
    // While the column is written the grid shows six columns that are not all the frame's. Once
    // the step is recomputed there are still six, so the count cannot tell the two apart; the
    // identity of the model can.
    EXPECT_EQ(grid.model(), &table->previewTableController()->model()) << "the new column is the frame's own now";

    // A single undo takes back the whole insertion, expression, name and place together, because
    // Apply records one step.
    document->undoManager().undo();
    EXPECT_TRUE(frame->flowDataFrame()->transforms().empty());
}

// The ways a person leaves the insert-column pane without a new column.
struct DismissCase {
    // The name becomes part of the test's name, and gtest allows just letters, digits and
    // underscores there, so it has no spaces.
    const char* name;
    std::function<void(DataFrameTable&)> dismiss;
    // gtest finds this function through the type of the argument and prints the case's name.
    // Without it the parameter would be printed as raw bytes.
    friend void PrintTo(const DismissCase& row, std::ostream* out) { *out << row.name; }
};

// Joins the fixture with gtest's parameter interface, so each way of leaving the pane runs against
// a document of its own.
class DataFrameTableDismissal : public DataFrameTableTest, public ::testing::WithParamInterface<DismissCase> { };

TEST_P(DataFrameTableDismissal, ThePaneClosesWithoutAStepAndLeavesTheUndoStackAlone)
{
    auto frame = addFrame(generatedCsv(20));
    auto table = shownTable(*frame);
    table->activateWindow();
    TableGrid& grid = *table->previewTableController()->tableGrid();
    // Counted before the edit begins, so an entry left behind by opening the pane, typing or
    // dismissing would show in the comparison at the end.
    const size_t undoEntries = document->undoManager().undoCount();

    beginCustomColumn(*frame, 1);
    ASSERT_TRUE(processEventsUntil([&] { return !table->collapsibleSplitView()->isCollapsed(); }));
    editor::PillTextView* textView = table->insertColumnEditor()->firstPillTextView();
    ASSERT_TRUE(textView);
    QTest::keyClicks(textView, "id * 2");
    // The test waits for a real result first. A dismissal then has to take down a column that is
    // already shown, not just an empty pane.
    ASSERT_TRUE(processEventsUntil([&] { return grid.objectValue(1, 2).toString() == "6"; }, 30000));
    ASSERT_EQ(grid.numberOfColumns(), 6);
    QPushButton* cancel = table->insertColumnFooter()->cancelButton();
    ASSERT_TRUE(cancel && cancel->isVisible());
    EXPECT_EQ(cancel->text(), "Cancel");
    EXPECT_TRUE(cancel->toolTip().startsWith("Cancel Insert Column (")) << cancel->toolTip().toStdString();
    // Compared as std::string, since == on two character pointers would compare addresses. The
    // picture is taken in one case, or the three cases would write the same file one after
    // another.
    if (std::string(GetParam().name) == "CancelButton")
        screenshot(*table, QStringLiteral("insert-column-pane-cancel"));

    GetParam().dismiss(*table);
    // The edit ends in the frame's state during the call, while the pane collapses later through
    // the event loop. That is why this line does not wait and the next one does.
    EXPECT_FALSE(frame->state()->customColumnIndex);
    EXPECT_TRUE(processEventsUntil([&] { return table->collapsibleSplitView()->isCollapsed(); }));
    EXPECT_TRUE(frame->flowDataFrame()->transforms().empty());
    EXPECT_EQ(document->undoManager().undoCount(), undoEntries);
    EXPECT_EQ(grid.model(), &table->previewTableController()->model()) << "the frame's own columns again";
    EXPECT_EQ(grid.numberOfColumns(), 5);
    EXPECT_EQ(beeps, 0);
}

// The last argument turns each case into a test name, such as
// Ways/DataFrameTableDismissal.ThePaneClosesWithoutAStepAndLeavesTheUndoStackAlone/CancelButton.
INSTANTIATE_TEST_SUITE_P(Ways, DataFrameTableDismissal,
    ::testing::Values(DismissCase {"CancelButton",
                          [](DataFrameTable& table) {
                              QTest::mouseClick(table.insertColumnFooter()->cancelButton(), Qt::LeftButton);
                          }},
        DismissCase {"EscapeInTheNameField",
            [](DataFrameTable& table) { QTest::keyClick(table.insertColumnFooter()->textField(), Qt::Key_Escape); }},
        DismissCase {"InsertColumnAgain", [](DataFrameTable& table) { table.toggleInsertColumn(); }}),
    [](const auto& row) { return std::string(row.param.name); });

// How many pixels of a colour a column of pixels holds.
int pixelsOf(const QImage& image, int x, int top, int bottom, const QColor& colour)
{
    // The rows run from top up to but not including bottom and are clamped to the image, so a
    // strip that reaches past it counts what is inside. The x is not clamped and must lie within
    // the image. Comparing rgb() values leaves alpha out of it.
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
        count += image.pixelColor(x, y).rgb() == colour.rgb();
    return count;
}

// While a column is written an animated dashed border outlines it below its
// title; the border follows the column as the grid scrolls and goes with
// the edit.
TEST_F(DataFrameTableTest, TheColumnBeingWrittenIsOutlinedAndTheOutlineFollowsIt)
{
    auto frame = addFrame(generatedCsv(40));
    auto table = shownTable(*frame);
    // Made narrower than its columns, so the grid can be scrolled sideways further down.
    table->resize(400, 300);
    PreviewTableController& controller = *table->previewTableController();
    TableGrid& grid = *controller.tableGrid();
    DashedBorder* border = controller.insertedColumnBorder();
    ASSERT_TRUE(border);
    EXPECT_FALSE(border->isVisible());

    beginCustomColumn(*frame, 1);
    ASSERT_TRUE(processEventsUntil([&] { return !table->collapsibleSplitView()->isCollapsed(); }));
    // Where the column's cells show, in the table's coordinates.
    const auto cellsOfColumn = [&] {
        // The column's strip is cut to the viewport. QRect::right() is the last pixel inside, so
        // one is added to get an edge that can be subtracted. For example, a strip from -10 to 90
        // in a viewport whose cells start at 40 gives left 40, right 90 and a width of 50.
        const QRectF strip = grid.rectOfColumn(1);
        const QRect cells = grid.viewport()->geometry();
        const QPoint origin = grid.mapTo(table.get(), QPoint(0, 0));
        const int left = std::max(int(strip.left()), cells.left());
        const int right = std::min(int(strip.right()), cells.right() + 1);
        return QRect(origin.x() + left, origin.y() + cells.top(), right - left, cells.height());
    };
    ASSERT_TRUE(processEventsUntil([&] { return border->isVisible(); }));
    EXPECT_TRUE(border->showDashedBorder);
    EXPECT_EQ(QRect(border->mapTo(table.get(), QPoint(0, 0)), border->size()), cellsOfColumn());
    // Both positions are mapped to the table and then subtracted. mapTo needs an ancestor as its
    // target, and the table is one for the border as well as for the grid.
    const auto inGrid = [&](QWidget* widget) { return widget->mapTo(table.get(), QPoint(0, 0)) - grid.mapTo(table.get(), QPoint(0, 0)); };
    EXPECT_EQ(inGrid(border).y(), int(TableGrid::columnHeaderHeight)) << "below the titles";

    // What the user sees: dashes of the accent colour down the column's edges.
    const QColor accent = border->palette().color(QPalette::Active, QPalette::Highlight);
    // The count starts four pixels below the top and stops short of the bottom, so the border's
    // horizontal edges add nothing to it. Widget coordinates serve as image coordinates here,
    // which holds at a device pixel ratio of 1.
    const auto dashesAlong = [&](int x) {
        const QImage shown = table->grab().toImage();
        const QRect cells = cellsOfColumn();
        return pixelsOf(shown, x, cells.top() + 4, cells.bottom() - 4, accent);
    };
    // Over 50 pixels and not the full height, because the gaps between the dashes are not in the
    // accent colour. Two pixels inwards from the edge lies on the line.
    EXPECT_GT(dashesAlong(cellsOfColumn().left() + 2), 50) << "the leading edge";
    EXPECT_GT(dashesAlong(cellsOfColumn().right() - 2), 50) << "the trailing edge";
    screenshot(*table, QStringLiteral("inserted-column-border"));

    // Scrolled half out of view on the leading side: clipped at the row numbers.
    grid.scrollToPoint(QPointF(150, 0), false);
    // The expected place is worked out anew on each turn, so the border and the column are
    // compared at the same scroll position even while the grid is still catching up.
    ASSERT_TRUE(processEventsUntil([&] { return border->mapTo(table.get(), QPoint(0, 0)).x() == cellsOfColumn().left(); }));
    EXPECT_EQ(inGrid(border).x(), grid.viewport()->geometry().left()) << "clipped at the row numbers";
    EXPECT_EQ(border->width(), cellsOfColumn().width());
    // Out of view altogether: none.
    grid.scrollToPoint(QPointF(400, 0), false);
    EXPECT_TRUE(processEventsUntil([&] { return !border->isVisible(); }));
    grid.scrollToPoint(QPointF(0, 0), false);
    EXPECT_TRUE(processEventsUntil([&] { return border->isVisible(); }));

    endCustomColumn(*frame);
    EXPECT_TRUE(processEventsUntil([&] { return !border->isVisible() && !border->showDashedBorder; }));
    // The flags alone would not show a border left on the screen, so the pixels of the leading
    // edge are counted again and must hold no accent colour at all.
    EXPECT_EQ(dashesAlong(cellsOfColumn().left() + 2), 0);
}

// The column being written is no column of the frame yet: its title names
// it (a rename there is the edit's name) and has no column menu.
TEST_F(DataFrameTableTest, TheTitleOfTheColumnBeingWrittenIsItsNameAndHasNoMenu)
{
    auto frame = addFrame(generatedCsv(20));
    auto table = shownTable(*frame);
    table->activateWindow();
    TableGrid& grid = *table->previewTableController()->tableGrid();
    beginCustomColumn(*frame, 1);
    ASSERT_TRUE(processEventsUntil([&] { return !table->collapsibleSplitView()->isCollapsed(); }));
    ASSERT_EQ(header(grid, 1), "New Column");

    // A double click on its title, a new name and Return.
    TableGridHeaderView& titles = *grid.columnHeaderView();
    // The column's centre is given in the grid's coordinates and mapped into the header view,
    // since the event goes straight to that view. The 12 is a height inside the title row.
    const QPoint title = titles.mapFrom(&grid, QPoint(int(grid.rectOfColumn(1).center().x()), 12));
    QTest::mouseDClick(&titles, Qt::LeftButton, Qt::NoModifier, title);
    // The field for the new name does not exist before the double click, so it is waited for
    // before anything is typed. Return may take it away again, and so the checks that follow read
    // the frame and the grid and no longer the field.
    ASSERT_TRUE(processEventsUntil([&] { return titles.renameField() != nullptr; }));
    titles.renameField()->selectAll();
    QTest::keyClicks(titles.renameField(), "total");
    QTest::keyClick(titles.renameField(), Qt::Key_Return);
    EXPECT_TRUE(processEventsUntil([&] { return frame->state()->customColumnName == "total"; }))
        << frame->state()->customColumnName;
    EXPECT_TRUE(processEventsUntil([&] { return header(grid, 1) == "total"; }));
    EXPECT_EQ(table->insertColumnFooter()->textInput()->textField()->text(), "total") << "the edit's name field says the same";
    EXPECT_TRUE(frame->flowDataFrame()->transforms().empty()) << "no step of the frame";
    EXPECT_EQ(beeps, 0);

    // A right click on its title opens nothing; on the frame's next column, its menu.
    const auto rightClick = [&](int64_t column) {
        const QPoint at = titles.mapFrom(&grid, QPoint(int(grid.rectOfColumn(column).center().x()), 12));
        // The event is sent by hand with its own global position, so the result does not hang on
        // where the real pointer is. The menu has to open without an event loop of its own, or
        // sendEvent would not return while it is up.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, titles.mapToGlobal(at));
        QApplication::sendEvent(&titles, &event);
        QApplication::processEvents();
        QWidget* popup = QApplication::activePopupWidget();
        const bool opened = popup && popup->isVisible();
        // An open menu is closed before the next click, or that click would find the old menu and
        // count it as its own.
        if (popup)
            popup->close();
        QApplication::processEvents();
        return opened;
    };
    EXPECT_FALSE(rightClick(1)) << "the column being written has no menu";
    EXPECT_TRUE(rightClick(2)) << "the frame's own column has";
}

// A column operation is timed from the request to the table showing the
// recomputed preview.
TEST_F(DataFrameTableTest, AColumnOperationIsAnIntervalFromTheRequestToTheRecomputedRows)
{
    auto frame = addFrame(generatedCsv(20));
    auto table = shownTable(*frame);
    TableGrid& grid = *table->previewTableController()->tableGrid();
    // The recorder keeps a reference to this list and is set for the whole program, so it is taken
    // off again before the list goes out of scope. Other points of interest are filtered out,
    // because the frames' computations may report theirs in between.
    std::vector<std::string> events;
    PerformanceTracker::setRecorder([&](bool begin, PointOfInterest point, PerformanceTracker::SignpostId) {
        if (point == PointOfInterest::deleteColumn || point == PointOfInterest::renameColumn
            || point == PointOfInterest::reorderColumns)
            events.push_back((begin ? "begin " : "end ") + std::string(signpostName(point)));
    });
    // Each request is followed to the table showing its rows before the next one starts. Otherwise
    // the intervals could overlap and the order of the list would depend on timing.
    const auto settleAfter = [&](const std::function<void()>& request) {
        const auto before = frame->state()->arrowPreview;
        request();
        return settledTable(*frame, *table, before);
    };

    ASSERT_TRUE(settleAfter([&] { grid.columnsMoveRequested(IndexSet {0}, 3); }));
    ASSERT_TRUE(settleAfter([&] { grid.columnRenameRequested(0, QStringLiteral("who")); }));
    ASSERT_TRUE(settleAfter([&] {
        // The delete goes by the selection, so column 2 is selected with no rows just before it.
        grid.restoreSelection(IndexSet {2}, {});
        grid.performAction(TableGridAction::deleteSelection);
    }));
    PerformanceTracker::setRecorder({});
    EXPECT_EQ(events, (std::vector<std::string> {"begin reorderColumns", "end reorderColumns", "begin renameColumn",
                          "end renameColumn", "begin deleteColumn", "end deleteColumn"}));
    // Move, rename and delete each add a step of their own; none is merged into the one before.
    EXPECT_EQ(frame->flowDataFrame()->transforms().size(), 3u);
}

TEST_F(DataFrameTableTest, BackToThePreviewWhileAColumnIsInsertedTheEditorGetsTheKeyboard)
{
    auto frame = addFrame(generatedCsv(5));
    auto table = shownTable(*frame);
    table->activateWindow();
    beginCustomColumn(*frame, 0);
    ASSERT_TRUE(processEventsUntil([&] { return !table->collapsibleSplitView()->isCollapsed(); }));
    TableGrid& grid = *table->previewTableController()->tableGrid();
    // The keyboard is put on the grid first and seen to be there. Otherwise an editor that had it
    // from the opening of the pane would pass the check without being given it.
    grid.setFocus();
    ASSERT_TRUE(processEventsUntil([&] { return grid.hasFocus(); }));
    const Uuid id = frame->id();
    // A column selection stands in the document before the view is set, so the check that follows
    // shows it replaced by a selection of the frame itself. That happens within the call, while
    // the focus arrives later.
    document->updateSelectionManager([id](DocumentSelectionManager& manager) { manager.selectColumns(id, {"id"}); });

    DataFrameController::existing(*document, id)->setView(FrameView::preview);
    EXPECT_EQ(document->selectionManager().selection, SelectionData(CanvasItemsSelection {{id}}));
    EXPECT_TRUE(processEventsUntil([&] { return table->insertColumnEditor()->firstPillTextView()->hasFocus(); }));
}

TEST_F(DataFrameTableTest, TheFindBarFindsAValueAndEscapeGivesTheKeyboardBackToTheGrid)
{
    auto frame = addFrame(generatedCsv(30));
    auto table = shownTable(*frame);
    table->activateWindow();
    TableGrid& grid = *table->previewTableController()->tableGrid();
    grid.setFocus();

    ASSERT_TRUE(table->validateTextFinderAction(TableGridAction::showFindInterface));
    // Showing the bar is possible from the start, but a next match needs something to look for, so
    // the action is refused while no text has been entered.
    EXPECT_FALSE(table->validateTextFinderAction(TableGridAction::findNext)) << "nothing to find yet";
    // The grid's own key makes the bar, which is not made before.
    QTest::keyClick(&grid, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(table->findBar()) << "Ctrl+F in the grid opened no find bar";
    TableGridFindBar& bar = *table->findBar();
    // Open: it has grown to its full height above the grid, with the keyboard.
    ASSERT_TRUE(processEventsUntil([&] { return bar.height() >= bar.sizeHint().height() && bar.searchField()->hasFocus(); }));
    EXPECT_LE(bar.mapTo(table.get(), QPoint(0, bar.height())).y(), grid.mapTo(table.get(), QPoint(0, 0)).y());
    QTest::keyClicks(bar.searchField(), "name4");
    // The search runs beside the event loop, so both its end and a selected row are awaited. Among
    // name1 to name30 the text "name4" occurs in one value, so the first selected row must be that
    // one.
    ASSERT_TRUE(processEventsUntil([&] { return !bar.isSearching() && !grid.selectedRowIndexes().isEmpty(); }));
    EXPECT_EQ(grid.objectValue(1, grid.selectedRowIndexes().positions().front()).toString(), "name4");
    screenshot(*table, QStringLiteral("find-bar"));

    QTest::keyClick(bar.searchField(), Qt::Key_Escape);
    // Escape shrinks the bar to height 0 but does not destroy it, so the reference taken above
    // stays good for the second opening. The count of bars at the end confirms that none was
    // added.
    ASSERT_TRUE(processEventsUntil([&] { return grid.hasFocus() && bar.height() == 0; }));
    EXPECT_FALSE(bar.isBarVisible());

    // Find again opens the same bar.
    ASSERT_TRUE(table->performTextFinderAction(TableGridAction::showFindInterface));
    EXPECT_TRUE(processEventsUntil([&] { return bar.isBarVisible() && bar.searchField()->hasFocus(); }));
    EXPECT_EQ(table->findChildren<TableGridFindBar*>().size(), 1);
}

// The grid keeps Tab, so the results bar's Apply and Clear are reached by
// the keys their tooltips name, from the rows.
TEST_F(DataFrameTableTest, CtrlShiftReturnAppliesTheFilterResultsAndCtrlKClearsThem)
{
    auto frame = addFrame(generatedCsv(30));
    auto table = shownTable(*frame);
    table->activateWindow();
    TableGrid& grid = *table->previewTableController()->tableGrid();
    grid.setFocus();
    const auto controller = DataFrameController::existing(*document, frame->id());
    ASSERT_TRUE(controller);
    controller->setShowFilters(true);
    // Sets the filter id < 11, which keeps 10 of the 30 rows, and waits until the preview of the
    // filters is the one shown. It is called twice because Ctrl+K takes the first filter away and
    // Ctrl+Shift+Return needs one to apply.
    const auto previewFiltered = [&] {
        frame->setFilters({FilterRule {"id", ComparisonOperator::LESS_THAN, {AnyDatabaseValue(int64_t(11))}}});
        return processEventsUntil(
            [&] { return frame->state()->previewType == PreviewType::Filters && !frame->state()->isLoadingPreview; }, 30000);
    };

    // Without a filter the key has nothing to work on and answers with a beep. That is the one
    // beep still counted at the end, so clearing and applying make none.
    QTest::keyClick(&grid, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(beeps, 1) << "nothing to clear";

    ASSERT_TRUE(previewFiltered());
    QTest::keyClick(&grid, Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(frame->filters().empty()) << "Ctrl+K cleared the filters";
    EXPECT_TRUE(frame->flowDataFrame()->transforms().empty());

    ASSERT_TRUE(previewFiltered());
    QTest::keyClick(&grid, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(frame->filters().empty());
    ASSERT_EQ(frame->flowDataFrame()->transforms().size(), 1u) << "Ctrl+Shift+Return made the filter step";
    EXPECT_TRUE(frame->flowDataFrame()->transforms()[0].as<FilterTransform>());
    EXPECT_EQ(beeps, 1);
}

TEST_F(DataFrameTableTest, TheLoadingVeilFollowsOnlyThisFrame)
{
    auto frame = addFrame(generatedCsv(5));
    auto other = addFrame(generatedCsv(3));
    DataFrameTable table(*frame, ContainerType::Tab, PreviewTableFeature::allFeatures(), document->undoManager());
    ASSERT_TRUE(settledTable(*frame, table));
    // The frame's own computation must be over, or it could set or clear the loading flag between
    // the test's changes.
    ASSERT_TRUE(computedToTheEnd(*frame));
    const auto loading = [](DataFrame& target, bool isLoading) {
        editState(target, [isLoading](FrameState& s) { s.isLoadingPreview = isLoading; }, FrameChange::loading);
    };
    loading(*other, true);
    // isHidden() is asked and not isVisible(), because the table itself is not shown here and
    // isVisible() would be false for its children in any case.
    EXPECT_TRUE(table.loadingOverlay()->isHidden()) << "another frame's loading";
    loading(*frame, true);
    EXPECT_FALSE(table.loadingOverlay()->isHidden());
    loading(*frame, false);
    EXPECT_TRUE(table.loadingOverlay()->isHidden()) << "without the flag the preview is not loading";
    // The flag set by hand is cleared, so the frame is not left marked as loading when the fixture
    // waits for its computation at the end.
    loading(*other, false);
}

// Nothing stays drawn over rows once they are shown: a computation's veil
// lies over the rows of the one before until its own rows come, and goes with
// them, though the frame computes on (its value counts and charts).
TEST_F(DataFrameTableTest, TheFirstScreenOfRowsIsDrawnCleanWhileTheFrameComputesOn)
{
    auto frame = addFrame(generatedCsv(60));
    auto table = shownTable(*frame);
    ASSERT_TRUE(computedToTheEnd(*frame));
    // The picture all later ones are compared with, pixel by pixel. It is taken once the
    // computation has ended, so no late result can change the rows underneath.
    const QImage rows = table->grab().toImage();
    // Changes the state, announces it with the given kind of change and returns what is then
    // drawn. The events are drained in between, so the picture includes the reaction to the
    // change.
    const auto publish = [&](FrameChanges changes, const std::function<void(FrameState&)>& edit) {
        editState(*frame, edit, changes);
        drainEvents();
        return table->grab().toImage();
    };

    EXPECT_NE(publish(FrameChange::loading, [](FrameState& s) { s.isLoadingPreview = true; }), rows)
        << "a new computation veils the rows of the one before";
    // The state is not edited here and isLoadingPreview stays true. The announcement that a
    // preview has come must be enough to lift the veil, whatever the flag says.
    const QImage firstScreen = publish(FrameChange::preview, [](FrameState&) {});
    screenshot(*table, QStringLiteral("first-screen-while-computing"));
    EXPECT_EQ(firstScreen, rows) << "the veil stayed over the rows just shown";
    // isLoadingPreview is still true while the value counts start, so this loading change must not
    // bring the veil back over rows that belong to the present computation.
    EXPECT_EQ(publish(FrameChange::loading, [](FrameState& s) { s.isLoadingDistributions = true; }), rows)
        << "the value counts starting drew over the rows";
    EXPECT_EQ(publish(FrameChange::loading, [](FrameState& s) {
        s.isLoadingPreview = false;
        s.isLoadingDistributions = false;
    }),
        rows);
    // The flag was cleared just before, so setting it now marks a new computation and the veil
    // returns. Were it still set from the first one, this change would look like the one before
    // it.
    EXPECT_NE(publish(FrameChange::loading, [](FrameState& s) { s.isLoadingPreview = true; }), rows)
        << "the next computation veils them again";
    publish(FrameChange::loading, [](FrameState& s) { s.isLoadingPreview = false; });
}

TEST_F(DataFrameTableTest, TheDashedBorderShowsWhileAQueryPreviewStandsIn)
{
    auto frame = addFrame(generatedCsv(5));
    DataFrameTable table(*frame, ContainerType::Tab, PreviewTableFeature::allFeatures(), document->undoManager());
    EXPECT_FALSE(table.dashedBorder()->showDashedBorder);
    // The controller is made some turns of the event loop after the frame is added, so it is
    // waited for before it is used.
    ASSERT_TRUE(processEventsUntil([&] { return DataFrameController::existing(*document, frame->id()) != nullptr; }));
    DataFrameController::existing(*document, frame->id())->setPreviewType(PreviewType::Query);
    // Checked without running the event loop: the border follows the preview type within the call.
    EXPECT_TRUE(table.dashedBorder()->showDashedBorder);
    // This table was not there when the type changed and so received no notice. It has to read the
    // present type as it is built.
    DataFrameTable later(*frame, ContainerType::Tab, PreviewTableFeature::allFeatures(), document->undoManager());
    EXPECT_TRUE(later.dashedBorder()->showDashedBorder) << "a table made meanwhile starts with it";
    DataFrameController::existing(*document, frame->id())->setPreviewType(PreviewType::DataFrame);
    EXPECT_FALSE(table.dashedBorder()->showDashedBorder);
}

struct DropCase {
    const char* name;
    QStringList files;
    bool accepted;
};

class DataFrameTableDrops : public DataFrameTableTest, public ::testing::WithParamInterface<DropCase> { };

TEST_P(DataFrameTableDrops, DataFilesAreTakenByTheirExtensionInAnyCase)
{
    auto frame = addFrame(generatedCsv(5));
    DataFrameTable table(*frame, ContainerType::Tab, PreviewTableFeature::allFeatures(), document->undoManager());
    QMimeData payload;
    QList<QUrl> urls;
    // Just the names count: the paths point to nothing that must exist, since a drag is judged
    // before any file is opened.
    for (const QString& file : GetParam().files)
        urls.append(QUrl::fromLocalFile(QStringLiteral("/tmp/") + file));
    payload.setUrls(urls);
    table.resize(400, 300);
    table.show();
    // What the window system sends while files are dragged over the table.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &payload, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&table, &enter);
    // The enter event is accepted for files of any kind, notes.txt included. The move event then
    // decides by the extensions. Qt creates both events as not accepted, so a true value comes
    // from a handler.
    EXPECT_TRUE(enter.isAccepted()) << "a payload of files";
    QDragMoveEvent move(QPoint(10, 10), Qt::CopyAction, &payload, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&table, &move);
    EXPECT_EQ(move.isAccepted(), GetParam().accepted);
}

// One data file in the payload is enough, so notes.txt beside orders.Parquet is taken. The mixed
// case of SALES.CSV and orders.Parquet checks that case is ignored, and README that a name without
// an extension is refused.
INSTANTIATE_TEST_SUITE_P(Files, DataFrameTableDrops,
    ::testing::Values(DropCase {"CapitalCsv", {"SALES.CSV"}, true}, DropCase {"OnlyText", {"notes.txt"}, false},
        DropCase {"TextBesideParquet", {"notes.txt", "orders.Parquet"}, true}, DropCase {"NoExtension", {"README"}, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(DataFrameTableTest, ADroppedDataFileBecomesAFrameOfTheDocument)
{
    auto frame = addFrame(generatedCsv(5));
    DataFrameTable table(*frame, ContainerType::Tab, PreviewTableFeature::allFeatures(), document->undoManager());
    table.resize(400, 300);
    table.show();
    QMimeData payload;
    // This file is really written, unlike in the drag test above, because the drop goes on to make
    // a frame from it.
    payload.setUrls({QUrl::fromLocalFile(writeTestFile(folder, QStringLiteral("MORE.CSV"), generatedCsv(3)))});
    // The drop lands where the drag was last taken.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &payload, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&table, &enter);
    QDragMoveEvent move(QPoint(10, 10), Qt::CopyAction, &payload, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&table, &move);
    ASSERT_TRUE(move.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &payload, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&table, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The frame the test began with and the dropped one make two. The new frame belongs to the
    // document, so the fixture waits for its computation as well before the document goes.
    ASSERT_TRUE(processEventsUntil([&] { return document->frames().size() == 2; }, 20000));

    QMimeData text;
    text.setText(QStringLiteral("no files"));
    QDragEnterEvent textEnter(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&table, &textEnter);
    // A payload of plain text is refused on entering, earlier than a file of the wrong kind, which
    // passes the enter event and fails at the move.
    EXPECT_FALSE(textEnter.isAccepted()) << "no files, no drop";
}

// A drag over the table reaches the widget under the pointer first (the
// grid's rows), then its parents, as the window system delivers it.
bool dragOnto(QWidget& target, const QPoint& at, const QMimeData& payload, Qt::DropAction action)
{
    QDragEnterEvent enter(at, action, &payload, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    // QApplication sends move and drop events to the widget that accepted the enter event, so the
    // enter event has to come first even though its own result is not checked here.
    QDragMoveEvent move(at, action, &payload, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &move);
    // No drop follows a move that was not accepted, as with a real drag, so a refused payload
    // gives false without touching the document.
    if (!move.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), action, &payload, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
}

TEST_F(DataFrameTableTest, ADataFileDroppedOnTheRowsBecomesAFrame)
{
    auto frame = addFrame(generatedCsv(5));
    auto table = shownTable(*frame);
    // The events go to the widget that draws the rows, the innermost one under the pointer, and
    // not to the table as in the tests above. The payload has to find its way up to the table.
    TableGridContentView& rows = *table->previewTableController()->tableGrid()->contentView();
    QMimeData payload;
    payload.setUrls({QUrl::fromLocalFile(writeTestFile(folder, QStringLiteral("more.csv"), generatedCsv(3)))});
    EXPECT_TRUE(dragOnto(rows, rows.rect().center(), payload, Qt::CopyAction)) << "the table takes what its grid does not";
    EXPECT_TRUE(processEventsUntil([&] { return document->frames().size() == 2; }, 20000));

    QMimeData text;
    text.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt"))});
    EXPECT_FALSE(dragOnto(rows, rows.rect().center(), text, Qt::CopyAction)) << "no data file, no drop";
}

// Whole columns dragged out of a table of this very frame (another of its
// tables) and dropped here: the insert sheet opens for the frame itself.
TEST_F(DataFrameTableTest, AFramesOwnColumnsDroppedOnItOpenTheInsertSheet)
{
    document->sheetsManager()->setPresentableTypes({typeid(InsertColumnsItem)});
    auto frame = addFrame(generatedCsv(5));
    auto table = shownTable(*frame);
    TableGrid& grid = *table->previewTableController()->tableGrid();
    QMimeData payload;
    // Whole columns travel as grid indexes and also, further down, as the frame's id and the
    // column names. The sheet's request is checked against the id and the names.
    payload.setData(tableGridPasteboard::columnType, tableGridPasteboard::encodeIndexes(IndexSet {1}));
    // A random id differs from that of the grid dropped on, so the drag counts as coming from
    // another table and not as a reordering within this grid.
    payload.setData(tableGridPasteboard::dataSourceIdType, tableGridPasteboard::encodeDataSourceId(Uuid::random()));
    payload.setData(PasteboardTypes::frameId(), QByteArray::fromStdString(frame->id().toString()));
    payload.setData(PasteboardTypes::columns(), QByteArrayLiteral("[\"name\"]"));
    TableGridContentView& rows = *grid.contentView();
    const QRectF second = grid.rectOfColumn(2);
    // Ten pixels to the right of column 2's left edge is still in that column's leading half, so
    // the drop means the gap before column 2 and the request carries position 2.
    const QPoint at = rows.mapFrom(&grid, QPoint(int(second.left() + 10), int(second.center().y()) + 40));
    EXPECT_TRUE(dragOnto(rows, at, payload, Qt::MoveAction));
    const auto request = document->sheetsManager()->openRequest<InsertColumnsItem>();
    ASSERT_TRUE(request) << "the sheet is asked for";
    EXPECT_EQ(request->sourceFrameId, frame->id());
    EXPECT_EQ(request->destinationFrameId, frame->id());
    EXPECT_EQ(request->sourceColumns, std::vector<std::string> {"name"});
    EXPECT_EQ(request->atPosition, std::optional<long long>(2));
}

TEST_F(DataFrameTableTest, ATableInAPageWithItsOwnUndoStackRecordsThere)
{
    auto frame = addFrame(generatedCsv(5));
    UndoPage page;
    // The page is the parent and owns the table, hence the plain new without a delete. The table
    // is given the page's stack in place of the document's.
    auto* table = new DataFrameTable(*frame, ContainerType::ChangeHistoryDetail, PreviewTableFeature::allFeatures(), page.stack, &page);
    page.resize(900, 500);
    page.show();
    ASSERT_TRUE(settledTable(*frame, *table));
    EXPECT_EQ(table->undoManager(), &page.stack);
    TableGrid& grid = *table->previewTableController()->tableGrid();
    // The selection the undo has to bring back. It is moved to column 0 after the delete, so the
    // last check cannot pass merely because nothing had changed.
    grid.restoreSelection(IndexSet {2}, grid.selectedRowIndexes());
    const size_t documentEntries = document->undoManager().undoCount();

    table->previewTableDeleteColumns({"flag"});
    ASSERT_EQ(frame->flowDataFrame()->transforms().size(), 1u);
    EXPECT_EQ(document->undoManager().undoCount(), documentEntries);
    // The delete is recorded once, in the page's stack, while the document's count stays where it
    // was. Undoing there takes back the step of the frame and the selection of the grid together.
    EXPECT_EQ(page.stack.undoCount(), 1u);
    grid.restoreSelection(IndexSet {0}, grid.selectedRowIndexes());
    page.stack.undo();
    EXPECT_TRUE(frame->flowDataFrame()->transforms().empty());
    EXPECT_EQ(grid.selectedColumnIndexes(), IndexSet {2}) << "the selection before the delete";
}

TEST_F(DataFrameTableTest, TakingTheKeyboardFollowsTheDocumentSelection)
{
    auto frame = addFrame(generatedCsv(5));
    auto table = shownTable(*frame);
    const Uuid id = frame->id();

    // The selection is in this very frame but on values of its distribution, so the table must
    // leave the keyboard where it is.
    document->updateSelectionManager([id](DocumentSelectionManager& manager) { manager.selectDistributionValues(id, "id", {}); });
    EXPECT_FALSE(table->becomeFirstResponder());

    // With the frame selected as a whole the table takes the keyboard and narrows the selection to
    // its first column, "id". The manager also remembers that column for this frame.
    document->updateSelectionManager([id](DocumentSelectionManager& manager) { manager.select({id}); });
    EXPECT_TRUE(table->becomeFirstResponder());
    EXPECT_EQ(document->selectionManager().selection, SelectionData(ColumnsSelection {id, {"id"}})) << "the first column";
    EXPECT_EQ(document->selectionManager().lastColumnsSelectionByFrame.at(id), std::set<std::string> {"id"});

    // The selection would still allow it at this point, so the refusal comes from the table being
    // hidden.
    table->hide();
    EXPECT_FALSE(table->becomeFirstResponder()) << "not shown";
}

} // namespace
} // namespace vorn
