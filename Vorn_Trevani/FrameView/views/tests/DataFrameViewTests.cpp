// The frame view as a person meets it: header controls by container, the
// view picker switching the body between table and distributions, the
// filters switch, the editor area and its focus, renaming on the canvas,
// drops of data files, the paused pill and the error card.

#include "FrameViewTestFeatures.h"
#include "PipelineTestSupport.h"

#include "VornTrevani/Canvas/CanvasItemsPasteboard.h"
#include "VornTrevani/ColumnOpsViews/FrameContextMenu.h"
#include "VornTrevani/ControlsViews/AccessoryBarButtons.h"
#include "VornTrevani/ControlsViews/CollapsibleSplitView.h"
#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/ControlsViews/EditableLabel.h"
#include "VornTrevani/DistributionsViews/DataFrameDistributions.h"
#include "VornTrevani/DistributionsViews/DistributionColumnItem.h"
#include "VornTrevani/Distributions/DistributionValueTableModel.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/FrameViewViews/AutoRefreshPausedPill.h"
#include "VornTrevani/FrameViewViews/DataFrameCollapsableArea.h"
#include "VornTrevani/Document/DocumentSelectionManager.h"
#include "VornTrevani/FrameViewViews/DataFrameContainer.h"
#include "VornTrevani/FrameViewViews/DataFrameIcon.h"
#include "VornTrevani/FrameViewViews/DataFrameFooterView.h"
#include "VornTrevani/FrameViewViews/DataFrameHeaderButton.h"
#include "VornTrevani/FrameViewViews/DataFrameHeaderViewPicker.h"
#include "VornTrevani/FrameViewViews/DataFrameTable.h"
#include "VornTrevani/FrameViewViews/DataFrameView.h"
#include "VornTrevani/FrameViewViews/ErrorOverlayView.h"
#include "VornTrevani/FrameViewViews/PreviewResultsBar.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/ControlsViews/DisclosureDetailView.h"
#include "VornTrevani/Import/ImportSheetRequests.h"
#include "VornTrevani/FrameViewViews/PreviewTableFilterAccessory.h"
#include "VornTrevani/FrameView/PreviewTableModel.h"
#include "VornTrevani/Pasteboard/PasteboardTypes.h"
#include "VornTrevani/Pipeline/FrameRunner.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/SidebarViews/JumpBarControl.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridContentView.h"
#include "VornTrevani/TableGridViews/TableGridHeaderView.h"
#include "VornTrevani/TestSupport/WidgetTest.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

#include "VornEditor/Views/PillTextView.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include "VornCore/Preview/PreviewEngine.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <QTableView>
#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

// Pictures for a person to look at, in screenshots/ of the build folder.
void saveScreenshot(QWidget& widget, const QString& name)
{
    // The climb starts at the folder of the running test binary and stops at the first parent that
    // holds CMakeCache.txt. cdUp() returns false at the root of the file system, so the loop also
    // ends where there is no such parent.
    QDir build(QCoreApplication::applicationDirPath());
    while (!build.exists(QStringLiteral("CMakeCache.txt")) && build.cdUp()) {
    }
    const QString folder = build.filePath(QStringLiteral("screenshots"));
    // save() makes no folders of its own, so the folder has to exist first; mkpath() also succeeds
    // when it is already there. Waiting events are run before the grab, so the picture shows the
    // settled layout.
    QDir().mkpath(folder);
    drainEvents();
    // An EXPECT, so a picture that can't be written marks the test as failed but lets its
    // remaining checks run.
    EXPECT_TRUE(widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// How many of the distributions' cards show their column's values.
int cardsWithValues(const DataFrameDistributions& distributions)
{
    // The comparison adds 0 or 1 for each card: five cards of which two have a reader give 2.
    // Values reach the cards some time after the strip is made, so tests poll this number until it
    // equals the number of columns.
    int count = 0;
    for (const DistributionColumnItem* card : distributions.items())
        count += card->valueModel()->reader() != nullptr;
    return count;
}

// The text of a card's value table at `row`.
QString shownValue(const DistributionColumnItem& card, int row, int column = DistributionValueTableModel::valueColumn)
{
    // data() without a role asks for the display text. An invalid index yields an empty string
    // here, not a crash, so a row that isn't there shows up as a failed comparison.
    return card.valueModel()->index(row, column).data().toString();
}

// The document and the frame the tests share. Google Test builds a new instance for each test, so
// renames, undo entries and selections never leak from one test to the next. Views are locals of
// the test bodies and are gone before these members are destroyed.
class FrameViewTest : public ::testing::Test {
protected:
    FrameViewTest()
        : fixture(true, featuresWithTabs())
    {
        // Many expectations rest on this file: 40 rows and five columns, with "id" at index 0 and
        // "name" at index 1, and "region" and "day" among the others. Changing the row count here
        // breaks the waits for liveRowCount() == 40 and the footer texts that begin with "40
        // rows".
        frame = fixture.addFileFrame(fixture.writeFile("sales.csv", generatedCsv(40)), "sales");
    }

    // Shows a view of the shared frame without waiting for a preview. A test that needs rows calls
    // settle() before or after this; one that looks only at the header or at the state before the
    // first preview leaves it out.
    std::unique_ptr<DataFrameView> makeView(ContainerType container, int width = 900, int height = 500)
    {
        auto view = std::make_unique<DataFrameView>(*frame, container, PreviewTableFeature::allFeatures());
        view->resize(width, height);
        view->show();
        return view;
    }
    // A computed frame's view (a tab) showing its distributions, once it
    // holds `columns` cards with their values; none when it does not come to.
    std::unique_ptr<DataFrameView> distributionsView(DataFrame& computed, int columns)
    {
        // The frame is computed before its view exists, so the view starts with a finished preview
        // and the wait below is for the distributions alone. Both failures return null, which the
        // caller has to assert on before it uses the view.
        if (!settleFrame(fixture, computed))
            return nullptr;
        auto view = std::make_unique<DataFrameView>(computed, ContainerType::Tab, PreviewTableFeature::allFeatures());
        view->resize(800, 300);
        view->show();
        // The view is switched after it is shown, so the strip is made by the running view
        // reacting to the controller. body()->distributions() is dereferenced in the very next
        // step, which relies on setView() having made the strip by the time it returns.
        fixture.controller(computed)->setView(FrameView::distributions);
        if (!processEventsUntil([&] { return cardsWithValues(*view->body()->distributions()) == columns; }, 30000))
            return nullptr;
        return view;
    }
    // The frame was computed once and its view follows.
    bool settle() { return settleFrame(fixture, *frame) && processEventsUntil([&] { return frame->state()->arrowPreview != nullptr; }); }
    // Focus checks mean something only in the active window, so tests that look at the focus call
    // this first. The assertion leaves just this helper: when activation fails the test is marked
    // as failed, but the caller goes on with its next line.
    void activate(QWidget& window)
    {
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Declared before the frame, because the constructor body uses it to create the frame; members
    // are also destroyed in reverse order, so the test's hold on the frame ends before the
    // document goes.
    PipelineDocument fixture;
    std::shared_ptr<DataFrame> frame;
};

// Adds a parameter to the shared fixture. WithParamInterface is used rather than TestWithParam
// because the latter also derives from ::testing::Test, which FrameViewTest already does.
class HeaderByContainer : public FrameViewTest, public ::testing::WithParamInterface<ContainerType> {};

TEST_P(HeaderByContainer, CanvasHasATwoLineHeaderAndTheSplitFillsTheRest)
{
    const ContainerType container = GetParam();
    auto view = makeView(container);
    drainEvents();
    // The canvas header stacks two lines where the other containers have one, so it is twice as
    // high: 56 against 28.
    const int expected = container == ContainerType::Canvas ? 56 : 28;
    EXPECT_EQ(view->header()->height(), expected);
    EXPECT_EQ(view->splitView()->geometry().top(), expected);
    // QRect::bottom() is top + height - 1. In a view 500 high with a header of 56, the split takes
    // the remaining 444 and its last row is 56 + 444 - 1 = 499.
    EXPECT_EQ(view->splitView()->geometry().bottom(), view->height() - 1);
    EXPECT_EQ(view->header()->objectName(), QStringLiteral("CanvasElementHeader"));
    EXPECT_EQ(view->header()->headerLine1() != nullptr, container == ContainerType::Canvas);
    // The container's name is part of the id, so the same frame open on the canvas and in a tab
    // has two different ids, and a toggle sent to one split doesn't move the other.
    EXPECT_EQ(view->splitId(), QString::fromStdString(frame->id().toString()).toUpper() + QStringLiteral("-utilityArea-")
            + containerTypeName(container));
    EXPECT_TRUE(view->splitView()->isCollapsed()) << "the editor area always starts collapsed";
    EXPECT_FALSE(view->activityOverlay()) << "no host asked for activity";
    EXPECT_FALSE(view->footer()->editorSwitch()->isActive()) << "the switch tells the editor is closed";
}

// The container names become the suffixes of the test names, so a failure tells its container.
// Google Test wants these suffixes unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Containers, HeaderByContainer,
    ::testing::Values(ContainerType::Canvas, ContainerType::Tab, ContainerType::ChangeHistoryDetail,
        ContainerType::TimelineEdit),
    [](const ::testing::TestParamInfo<ContainerType>& caseInfo) { return containerTypeName(caseInfo.param).toStdString(); });

TEST_F(FrameViewTest, TheTabPageFeedsTheActivityOverlay)
{
    // The overlay is there as soon as the page is built; nothing is shown or computed in this
    // test. A DataFrameView made on its own, as in HeaderByContainer, has none.
    DataFrameContainer page(frame);
    auto* view = qobject_cast<DataFrameView*>(page.dataFrameView());
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->activityOverlay());
    EXPECT_EQ(view->containerType(), ContainerType::Tab);
}

// Edit › Duplicate from the frame's tab duplicates the frame the document's
// selection names (its columns selected); with nothing selected, nothing.
TEST_F(FrameViewTest, TheTabPageDuplicatesTheFrameOfTheSelection)
{
    DataFrameContainer page(frame);
    const size_t before = fixture.document->frames().size();
    ASSERT_TRUE(page.respondsTo(EditCommand::duplicate));
    // The page takes its target from the document's selection, not from the frame it displays, so
    // the selection is emptied first to give a known start.
    fixture.document->updateSelectionManager([](DocumentSelectionManager& selection) { selection.select({}); });
    EXPECT_FALSE(page.canPerform(EditCommand::duplicate)) << "nothing selected";
    // perform() is called although canPerform() has just said no: a command that arrives anyway
    // must leave the document's frames as they were.
    page.perform(EditCommand::duplicate);
    EXPECT_EQ(fixture.document->frames().size(), before);
    fixture.document->updateSelectionManager(
        [this](DocumentSelectionManager& selection) { selection.selectColumns(frame->id(), {"region"}); });
    ASSERT_TRUE(page.canPerform(EditCommand::duplicate));
    page.perform(EditCommand::duplicate);
    ASSERT_EQ(fixture.document->frames().size(), before + 1);
    // The new frame is appended, so the last one is the duplicate; its id must differ from the
    // source's, since selections and tabs refer to frames by id.
    EXPECT_NE(fixture.document->frames().back()->id(), frame->id());
    // Events still waiting after the duplication run here, while the page and the document are
    // alive, and not during teardown.
    drainEvents();
}

// A click in the tab's grid makes its frame the selected item, so that Edit ›
// Duplicate is enabled and duplicates it: cells as the selected values,
// a title as the selected column, a click on what is already selected too.
TEST_F(FrameViewTest, AClickInTheTabsGridSelectsItsFrameForDuplicate)
{
    DataFrameContainer page(frame);
    page.resize(900, 500);
    page.show();
    activate(page);
    ASSERT_TRUE(settle());
    auto* view = qobject_cast<DataFrameView*>(page.dataFrameView());
    // The grid exists only once a preview has arrived, so the null check comes first in the
    // condition. Its reference is taken after this wait, when all 40 rows can be clicked.
    ASSERT_TRUE(processEventsUntil([&] { return view->shownTableGrid() && view->shownTableGrid()->liveRowCount() == 40; }));
    TableGrid& grid = *view->shownTableGrid();
    const DocumentSelectionManager& selection = fixture.document->selectionManager();
    // Empties the document's selection and takes the focus off the grid, so that each click below
    // starts from the state of a person coming from elsewhere. The grid's own selected cells
    // aren't touched, which the second click depends on. The assertion in it leaves the lambda,
    // not the test.
    const auto clearSelection = [&] {
        fixture.document->updateSelectionManager([](DocumentSelectionManager& manager) { manager.select({}); });
        page.setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(processEventsUntil([&] { return !grid.hasFocus(); }));
    };
    // frameOfCell() answers in the grid's coordinates while the click goes to the content view
    // inside it, so the point is mapped across. Both indexes count from 0: cellPoint(1, 2) is the
    // third row of "name".
    const auto cellPoint = [&](int64_t column, int64_t row) {
        return grid.contentView()->mapFrom(&grid, grid.frameOfCell(column, row).center().toPoint());
    };

    clearSelection();
    ASSERT_FALSE(page.canPerform(EditCommand::duplicate));
    QTest::mouseClick(grid.contentView(), Qt::LeftButton, {}, cellPoint(1, 2));
    ASSERT_TRUE(processEventsUntil([&] { return page.canPerform(EditCommand::duplicate); }))
        << "a click on a cell leaves Duplicate disabled";
    // The selection is a variant, so get_if gives null when something other than cell values is
    // selected. That is asserted before the pointer is used.
    const auto* cells = std::get_if<PreviewValuesSelection>(&selection.selection);
    ASSERT_TRUE(cells);
    EXPECT_EQ(cells->frameId, frame->id());
    EXPECT_EQ(cells->columnIndexes, IndexSet {1});
    EXPECT_EQ(cells->rowIndexes, IndexSet {2});

    // The grid still has this cell selected while the document has nothing selected. The click
    // changes nothing in the grid, so a selection reported only on change would leave the
    // document's selection empty.
    clearSelection();
    QTest::mouseClick(grid.contentView(), Qt::LeftButton, {}, cellPoint(1, 2));
    EXPECT_TRUE(processEventsUntil([&] { return page.canPerform(EditCommand::duplicate); }))
        << "a click on the cell already selected";

    // The click lands in the middle of the first column's title, 12 pixels below the top of the
    // grid, and is mapped into the header view that receives it. The selection is read straight
    // afterwards, without a wait, so the title click has to select during the mouse event.
    const QRectF title = grid.rectOfColumn(0);
    QTest::mouseClick(grid.columnHeaderView(), Qt::LeftButton, {},
        grid.columnHeaderView()->mapFrom(&grid, QPoint(int(title.center().x()), 12)));
    const auto* columns = std::get_if<ColumnsSelection>(&selection.selection);
    ASSERT_TRUE(columns) << "a click on a title selects the column";
    EXPECT_EQ(columns->frameId, frame->id());
    // Columns are selected by name, unlike cells, which are selected by index.
    EXPECT_EQ(columns->values, std::set<std::string> {"id"});

    const size_t before = fixture.document->frames().size();
    page.perform(EditCommand::duplicate);
    ASSERT_EQ(fixture.document->frames().size(), before + 1);
    EXPECT_NE(fixture.document->frames().back()->id(), frame->id());
    drainEvents();
}

// The Edit menu's command goes, as the window sends it, to the first view
// from the focus up that takes it.
EditCommandResponder* responderFromFocus(EditCommand command)
{
    // Walks from the focused widget up through its parents and returns the first one that both is
    // a responder and takes the command. A nearer widget therefore wins over the page, and null
    // comes back when nothing has the focus.
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
        if (auto* responder = qobject_cast<EditCommandResponder*>(widget); responder && responder->respondsTo(command))
            return responder;
    return nullptr;
}

// With the keyboard on a header button, the Edit menu still acts on the
// frame's rows: copy, select all, cut of whole columns (deleted, undoable)
// and of cells (their values become NULL, one undo entry), paste of canvas
// items before anything else; nothing of the rows while they are not shown.
TEST_F(FrameViewTest, TheTabPagesEditCommandsReachTheRowsFromAnywhereInIt)
{
    DataFrameContainer page(frame);
    page.resize(900, 500);
    page.show();
    activate(page);
    ASSERT_TRUE(settle());
    auto* view = qobject_cast<DataFrameView*>(page.dataFrameView());
    ASSERT_TRUE(processEventsUntil([&] { return view->shownTableGrid() && view->shownTableGrid()->liveRowCount() == 40; }));
    TableGrid& grid = *view->shownTableGrid();
    // value(0) gives null for an empty list where first() would fail, so a header without such a
    // button ends in the assertion below.
    auto* button = view->header()->findChildren<AccessoryBarIconButton*>().value(0);
    ASSERT_TRUE(button);
    button->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::focusWidget() == button; }));
    // Each command is looked up on its own, since a widget between the button and the page could
    // take one of them and not the others. The page must be the one that answers all five.
    for (const EditCommand command : {EditCommand::cut, EditCommand::copy, EditCommand::paste, EditCommand::delete_,
             EditCommand::selectAll})
        EXPECT_EQ(responderFromFocus(command), &page) << int(command);
    EditCommandResponder& edit = *responderFromFocus(EditCommand::copy);
    UndoManager& undo = fixture.document->undoManager();

    // Two cells of "name": copied as the grid copies them.
    grid.restoreSelection(IndexSet {1}, IndexSet {0, 1});
    ASSERT_TRUE(edit.canPerform(EditCommand::copy));
    edit.perform(EditCommand::copy);
    // Rows are separated by a line break, with no title above them and no break after the last:
    // rows 0 and 1 of "name" give "name1\nname2".
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("name1\nname2"));

    edit.perform(EditCommand::selectAll);
    // The range covers indexes 0 to 4, which are the five columns of the file.
    EXPECT_EQ(grid.selectedColumnIndexes(), IndexSet::fromRange(0, 5));
    EXPECT_EQ(QApplication::focusWidget(), button) << "the focus stays where it was";

    // Cut of whole columns: copied with their frame, then deleted; undone.
    grid.restoreSelection(IndexSet {0}, {});
    // The empty row set in the selection above means the whole column. The undo count is noted
    // before the cut, so that later checks measure what the cut adds rather than a fixed total.
    const size_t entries = undo.undoCount();
    ASSERT_TRUE(edit.canPerform(EditCommand::cut));
    edit.perform(EditCommand::cut);
    // The clipboard holds two forms at once: the columns format, which keeps the link to the
    // frame, and plain text with the values of "id" starting at 1.
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(PasteboardTypes::columns()));
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("1\n2\n")));
    // Deleting the column is recorded as one transform on the frame's flow, and undoing it empties
    // the list again; the source file is not touched.
    ASSERT_EQ(frame->flowDataFrame()->transforms().size(), 1u);
    EXPECT_EQ(undo.undoCount(), entries + 1);
    undo.undo();
    EXPECT_TRUE(frame->flowDataFrame()->transforms().empty());
    ASSERT_TRUE(settle());
    // The undo triggers a new computation. Until its preview arrives the grid may lack the cut
    // column, and the indexes 1 and 2 used next would then name other columns.
    ASSERT_TRUE(processEventsUntil([&] { return view->shownTableGrid() && view->shownTableGrid()->liveColumnCount() == 5; }));

    // Cut of cells in two columns: copied, their values made NULL in one undo entry.
    TableGrid& shown = *view->shownTableGrid();
    shown.restoreSelection(IndexSet {1, 2}, IndexSet {0});
    // A known text is put on the clipboard first, so a cut that copied nothing would leave
    // "before" there and fail the comparison.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    ASSERT_TRUE(edit.canPerform(EditCommand::cut));
    edit.perform(EditCommand::cut);
    // Columns are separated by a tab: row 0 has "name1" in column 1 and "false" in column 2.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("name1\tfalse"));
    EXPECT_EQ(frame->flowDataFrame()->transforms().size(), 2u) << "one step for each column";
    // The undo above brought the count back to `entries`, so one more entry is again entries + 1,
    // although this cut added two transforms.
    EXPECT_EQ(undo.undoCount(), entries + 1);
    undo.undo();
    EXPECT_TRUE(frame->flowDataFrame()->transforms().empty());
    ASSERT_TRUE(settle());

    // Canvas items on the clipboard paste first, as copies in the document;
    // damaged ones add nothing and say so.
    const size_t frames = fixture.document->frames().size();
    // The clipboard takes ownership of the mime data, so the unique_ptr has to give it up with
    // release(); otherwise the data would be deleted twice. The `damaged` data below is handed
    // over in the same way and is never deleted here.
    QApplication::clipboard()->setMimeData(canvasItemsMimeData(*fixture.document, {frame->id()}).release());
    ASSERT_TRUE(edit.canPerform(EditCommand::paste));
    edit.perform(EditCommand::paste);
    ASSERT_EQ(fixture.document->frames().size(), frames + 1);
    EXPECT_EQ(fixture.document->frames().back()->name(), "Copy of sales");
    auto* damaged = new QMimeData;
    // The format name is right and only the content can't be parsed, so the paste still goes the
    // way of canvas items and fails while reading them.
    damaged->setData(PasteboardTypes::canvasItems(), "{not json");
    QApplication::clipboard()->setMimeData(damaged);
    // The answer is queued before the paste because the alert is raised and answered inside
    // perform(); by the next line the paste is over.
    fixture.environment.alerts.answer(Alert::okTitle());
    edit.perform(EditCommand::paste);
    EXPECT_EQ(fixture.document->frames().size(), frames + 1);
    ASSERT_EQ(fixture.environment.alerts.presented().size(), 1u);
    EXPECT_EQ(fixture.environment.alerts.presented().front().message, unreadableCanvasItemsAlert().message);

    // The distributions shown: nothing of the rows to act on.
    fixture.controller(*frame)->setView(FrameView::distributions);
    // shownTableGrid() is null while the distributions show, even though the frame still has its
    // preview. The page has to ask for the grid at each command instead of keeping the one it
    // first saw.
    ASSERT_TRUE(processEventsUntil([&] { return !view->shownTableGrid(); }));
    EXPECT_FALSE(edit.canPerform(EditCommand::copy));
    EXPECT_FALSE(edit.canPerform(EditCommand::selectAll));
    drainEvents();
}

// The header's icon of a remote source is the service's logo, in its own
// colours, and says what it is.
TEST(DataFrameIconLooks, ARemoteSourceShowsItsLogoAndSaysSo)
{
    DataFrameIcon postgres(FlowSourceLocation::postgres);
    postgres.resize(20, 20);
    EXPECT_EQ(postgres.accessibleDescription(), QStringLiteral("Postgres Icon"));
    const QImage logo = postgres.pixmap().toImage();
    // One strongly coloured pixel is enough. A grey has saturation 0 and so never passes 120 of
    // 255, and the alpha limit leaves out the faint pixels along the edges, whose colour says
    // little.
    bool coloured = false;
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x)
            coloured = coloured || (logo.pixelColor(x, y).alpha() > 200 && logo.pixelColor(x, y).hsvSaturation() > 120);
    EXPECT_TRUE(coloured) << "the logo's own colours, not a grey symbol";
    DataFrameIcon mixed(FlowSourceLocation::mixedLocation);
    EXPECT_EQ(mixed.accessibleDescription(), QStringLiteral("Mixed Location Icon"));
}

TEST_F(FrameViewTest, ChangeHistoryDetailHeaderShowsOnlyTheSourcePath)
{
    auto view = makeView(ContainerType::ChangeHistoryDetail);
    DataFrameHeaderView* header = view->header();
    // findChildren() searches at any depth, so a button nested in an inner container of the header
    // would be found as well.
    EXPECT_TRUE(header->findChildren<AccessoryBarIconButton*>().isEmpty());
    EXPECT_TRUE(header->findChildren<AccessoryBarSwitchButton*>().isEmpty());
    EXPECT_TRUE(header->findChildren<DataFrameHeaderViewPicker*>().isEmpty());
    EXPECT_FALSE(header->headerLine2());
    ASSERT_TRUE(header->jumpBar());
    // The segments run from the outermost folder to the file, so the last one is the file's name.
    EXPECT_EQ(header->jumpBar()->segments().last(), QStringLiteral("sales.csv"));
}

TEST_F(FrameViewTest, TimelineEditDisablesTheOpeningButtonsButNotThePickerOrFilters)
{
    auto view = makeView(ContainerType::TimelineEdit);
    DataFrameHeaderView* header = view->header();
    EXPECT_FALSE(header->openInButton()->isEnabled());
    EXPECT_FALSE(header->openChangeHistoryButton()->isEnabled());
    EXPECT_FALSE(header->openDictionaryButton()->isEnabled());
    EXPECT_TRUE(header->viewPicker()->isEnabled());
    EXPECT_TRUE(header->filtersButton()->isEnabled());
    EXPECT_EQ(header->openInButton()->objectName(), QStringLiteral("DataFrameHeaderShowInCanvasButton"));

    auto tab = makeView(ContainerType::Tab);
    EXPECT_TRUE(tab->header()->openChangeHistoryButton()->isEnabled());
    // The tab is compared by id with an item built on the spot. This works because an item's id
    // follows from the frame and the kind of page, not from the moment it was made.
    click(tab->header()->openChangeHistoryButton()->button());
    ASSERT_TRUE(tabBarManager(*fixture.document)->selectedTab());
    EXPECT_EQ(tabBarManager(*fixture.document)->selectedTab()->id(), DocumentTabBarItem::changeHistory(*frame)->id());
    test::RevealRecordingCanvas canvas;
    // The document keeps this pointer to a local object and outlives it, so the canvas is taken
    // out again at the end of the test.
    fixture.document->setCanvas(&canvas);
    click(tab->header()->openInButton()->button());
    EXPECT_TRUE(processEventsUntil([&] { return !tabBarManager(*fixture.document)->selectedTab(); }))
        << "Open in canvas shows the canvas";
    // The order matters: the tab is left first and the card is revealed a little later. The list
    // must still be empty at this point, and the next wait gives the reveal up to 2000 to arrive.
    EXPECT_TRUE(canvas.revealed.empty()) << "the canvas has a moment to show first";
    ASSERT_TRUE(processEventsUntil([&] { return !canvas.revealed.empty(); }, 2000));
    EXPECT_EQ(canvas.revealed, std::vector<Uuid> {frame->id()}) << "then the frame's card is brought into view";
    // Has to come before `canvas` goes out of scope, or the document would be left with a dangling
    // pointer during the fixture's teardown.
    fixture.document->setCanvas(nullptr);
}

// The header's tooltips name the keys that do the same, as this desktop
// writes them.
TEST_F(FrameViewTest, TheHeadersTooltipsNameTheKeysOfTheirCommands)
{
    auto tab = makeView(ContainerType::Tab);
    auto onCanvas = makeView(ContainerType::Canvas);
    const auto tip = [](AccessoryBarIconButton* button) { return button->button()->toolTip(); };
    EXPECT_EQ(tip(tab->header()->openInButton()), "Open in canvas (Ctrl+B)");
    EXPECT_EQ(tip(onCanvas->header()->openInButton()), "Open in tabs (Ctrl+T)");
    DataFrameHeaderViewPicker* picker = tab->header()->viewPicker();
    // The picker's two buttons are searched for by type, so the check doesn't depend on their
    // order. Both name the same keys because one shortcut flips between the two views.
    const QList<QToolButton*> pickerButtons = picker->findChildren<QToolButton*>();
    QStringList pickerTips;
    for (const QToolButton* button : pickerButtons)
        pickerTips << button->toolTip();
    EXPECT_TRUE(pickerTips.contains("Show Data Preview (Ctrl+Shift+1)")) << pickerTips.join(" | ").toStdString();
    EXPECT_TRUE(pickerTips.contains("Show Distributions (Ctrl+Shift+1)")) << pickerTips.join(" | ").toStdString();
    AccessoryBarSwitchButton* filters = tab->header()->filtersButton();
    EXPECT_EQ(filters->button()->toolTip(), "Show Filters (Ctrl+Shift+F)");
    // The tooltip describes what the next click will do, so it turns from Show to Hide as soon as
    // the switch is active; the keys in it stay the same.
    filters->setActive(true);
    EXPECT_EQ(filters->button()->toolTip(), "Hide Filters (Ctrl+Shift+F)");
}

TEST_F(FrameViewTest, ThePickerSwitchesTheFramesViewAndTheBodyFollows)
{
    auto view = makeView(ContainerType::Tab);
    DataFrameBody* body = view->body();
    // Until the first preview arrives the body shows its spinner, so this has to be checked before
    // settle().
    EXPECT_EQ(body->shownContent(), static_cast<QWidget*>(body->spinnerView())) << "no preview yet";
    ASSERT_TRUE(settle());
    ASSERT_TRUE(processEventsUntil([&] { return body->shownContent() == body->table(); }));
    DataFrameHeaderViewPicker* picker = view->header()->viewPicker();
    // The button of the shown view uses the filled symbol and the other the plain one. After the
    // click below the two swap.
    EXPECT_EQ(picker->previewImageButton()->image(), QStringLiteral("tablecells.fill"));
    // A copy that can be changed, because QString::replace() works in place: "Show Distributions
    // (Ctrl+Shift+1)" becomes "Show Data Preview (Ctrl+Shift+1)" and must then equal the other
    // button's text.
    QString distributionsHelp = picker->distributionsImageButton()->helpText();
    EXPECT_EQ(picker->previewImageButton()->helpText(),
        distributionsHelp.replace(QStringLiteral("Distributions"), QStringLiteral("Data Preview")))
        << "both tooltips name the same shortcut";

    // The frame's view, the shown content and both symbols are checked without a wait, so the
    // switch has to be complete when the click returns. Only the values in the cards come later.
    click(picker->distributionsImageButton()->button());
    EXPECT_EQ(frame->view, FrameView::distributions);
    EXPECT_EQ(body->shownContent(), static_cast<QWidget*>(body->distributions()));
    EXPECT_TRUE(body->distributions()->isVisible());
    EXPECT_FALSE(body->table()->isVisible());
    EXPECT_EQ(picker->distributionsImageButton()->image(), QStringLiteral("rectangle.split.3x1.fill"));
    EXPECT_EQ(picker->previewImageButton()->image(), QStringLiteral("tablecells"));
    // The colour is read from the active palette group by name, so the expectation is the same
    // whether or not the window is active.
    EXPECT_EQ(picker->distributionsImageButton()->color(), view->palette().color(QPalette::Active, QPalette::Highlight));
    ASSERT_TRUE(processEventsUntil([&] { return cardsWithValues(*body->distributions()) == 5; }, 30000));
    const DistributionColumnItem* names = body->distributions()->item("name");
    ASSERT_TRUE(names);
    EXPECT_TRUE(names->descriptionLabel()->text().contains(QStringLiteral(" - 7 "))) << names->descriptionLabel()->text().toStdString();
    const DistributionColumnItem* days = body->distributions()->item("day");
    ASSERT_TRUE(days);
    // Both ends of the pattern are anchored, so "2024-01-05" matches while "2024-01-05 00:00:00"
    // does not.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^2024-01-\\d\\d$")).match(shownValue(*days, 0)).hasMatch())
        << "a date column lists days, not midnight instants: " << shownValue(*days, 0).toStdString();
    saveScreenshot(*view, QStringLiteral("frameview-distributions"));

    click(picker->previewImageButton()->button());
    EXPECT_EQ(frame->view, FrameView::preview);
    EXPECT_EQ(body->shownContent(), static_cast<QWidget*>(body->table()));
    EXPECT_TRUE(body->table()->isVisible());
    EXPECT_FALSE(body->distributions()->isVisible());
    saveScreenshot(*view, QStringLiteral("frameview-tab"));
}

TEST_F(FrameViewTest, DistributionsWriteDatesAndTimestampsAsTheTableDoes)
{
    // One row with a date and one timestamp of each precision, so row 0 of each card is the
    // column's single value.
    auto stamped = fixture.addQueryFrame("SELECT DATE '2024-03-05' AS day, TIMESTAMP_S '2024-03-05 10:30:00' AS at, "
                                         "TIMESTAMP '2024-03-05 10:30:00' AS micro, TIMESTAMP_MS '2024-03-05 10:30:00.250' AS milli, "
                                         "TIMESTAMP_NS '2024-03-05 10:30:00.123456789' AS nano",
        "stamped");
    const auto view = distributionsView(*stamped, 5);
    ASSERT_TRUE(view);
    const DataFrameDistributions& distributions = *view->body()->distributions();
    // The snapshot gives the text the table grid would show. It can be null when the frame has no
    // preview, hence the assertion.
    const auto table = PreviewTableSnapshot::make(*stamped);
    ASSERT_TRUE(table);
    // Whole seconds as they are, a fraction where there is one: two instants
    // that differ never read alike.
    const struct {
        // Listed in the order of the SELECT, because the loop's index serves both as the position
        // in this list and as the column number in the table snapshot.
        const char* column;
        const char* shown;
    } cases[] = {{"day", "2024-03-05"}, {"at", "2024-03-05 10:30:00"}, {"micro", "2024-03-05 10:30:00"},
        {"milli", "2024-03-05 10:30:00.25"}, {"nano", "2024-03-05 10:30:00.123456789"}};
    for (size_t column = 0; column < std::size(cases); ++column) {
        const DistributionColumnItem* card = distributions.item(cases[column].column);
        ASSERT_TRUE(card) << cases[column].column;
        EXPECT_EQ(shownValue(*card, 0), QString::fromLatin1(cases[column].shown)) << cases[column].column;
        // A text the table can't give becomes an empty string, which differs from the card's text
        // and so fails. Trailing zeros are dropped in both places: 250 milliseconds read ".25",
        // and nanoseconds keep all nine digits.
        EXPECT_EQ(shownValue(*card, 0), table->text(int64_t(column), 0).value_or(QString()))
            << cases[column].column << ": the table shows the same text";
        // The query has one row, so its value occurs once.
        EXPECT_EQ(shownValue(*card, 0, DistributionValueTableModel::countColumn), QStringLiteral("1"));
    }
}

TEST_F(FrameViewTest, TheDistributionsStripIsMadeOnlyForAFrameThatShowsIt)
{
    auto table = makeView(ContainerType::Tab);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(processEventsUntil([&] { return table->body()->shownContent() == table->body()->table(); }));
    EXPECT_FALSE(table->body()->distributions()) << "a view showing the table makes no strip";
    // The runner knows which columns are on show only from a strip. Nothing has reported here, so
    // there is no set at all, which differs from a set that is empty.
    EXPECT_FALSE(frameRunner(*frame).visibleDistributionColumns());

    // A frame already switched to its distributions: a view made for it
    // makes the strip at once, which tells the computation what it shows.
    fixture.controller(*frame)->setView(FrameView::distributions);
    ASSERT_TRUE(table->body()->distributions()) << "switching makes it";
    // Its strip goes with it: what the frame hears next comes from the new view.
    table.reset();
    // Destroying the view withdraws what its strip had reported. Without this the check after the
    // second view could pass on the first one's leftover.
    EXPECT_FALSE(frameRunner(*frame).visibleDistributionColumns());
    auto shown = makeView(ContainerType::Tab);
    ASSERT_TRUE(shown->body()->distributions());
    EXPECT_EQ(shown->body()->shownContent(), static_cast<QWidget*>(shown->body()->distributions()));
    EXPECT_TRUE(shown->body()->distributions()->isVisible());
    EXPECT_FALSE(shown->body()->table()->isVisible());
    // No controller call comes between making the view and this check, so the report must come
    // from the strip built for a frame whose view is already set to distributions.
    EXPECT_TRUE(frameRunner(*frame).visibleDistributionColumns());
}

TEST_F(FrameViewTest, SwitchingMovesTheFocusWithTheContent)
{
    auto view = makeView(ContainerType::Tab);
    // The focus moves only in an active window, so this comes before the first wait.
    activate(*view);
    ASSERT_TRUE(settle());
    DataFrameBody* body = view->body();
    ASSERT_TRUE(processEventsUntil([&] { return body->isFocusInside(body->table()); }))
        << "the first content takes the focus";
    // Each switch hides the widget that holds the focus, and the focus must then land inside the
    // new content rather than be lost. It may move after setView() returns, so it is waited for.
    fixture.controller(*frame)->setView(FrameView::distributions);
    ASSERT_TRUE(processEventsUntil([&] { return body->isFocusInside(body->distributions()); }));
    fixture.controller(*frame)->setView(FrameView::preview);
    ASSERT_TRUE(processEventsUntil([&] { return body->isFocusInside(body->table()); }));
}

TEST_F(FrameViewTest, ADiffAnnotationWaitsForTheTablesGrid)
{
    auto view = makeView(ContainerType::TimelineEdit);
    auto annotation = std::make_shared<const TableDiffAnnotation>(TableDiff());
    // Given before there is any preview, so the body has to keep the annotation and pass it on
    // when the table gets its controller. Handing it straight to the grid would lose it.
    view->body()->showDiffAnnotation(annotation);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(processEventsUntil([&] { return view->body()->table()->previewTableController() != nullptr; }));
    // The pointers are compared, not the contents; the empty TableDiff serves as a recognisable
    // object. Passing null afterwards takes the annotation off the model again.
    EXPECT_EQ(view->body()->table()->previewTableController()->model().diffAnnotation(), annotation);
    view->body()->showDiffAnnotation(nullptr);
    EXPECT_FALSE(view->body()->table()->previewTableController()->model().diffAnnotation());
}

TEST_F(FrameViewTest, TheFiltersSwitchFollowsTheControllerAndSetsShowFilters)
{
    auto view = makeView(ContainerType::Tab);
    ASSERT_TRUE(settle());
    AccessoryBarSwitchButton* filters = view->header()->filtersButton();
    EXPECT_FALSE(filters->isActive());
    EXPECT_EQ(filters->currentState().toolTip, QStringLiteral("Show Filters (Ctrl+Shift+F)"));

    // The change comes from the controller, so this checks the way from the frame to the switch.
    // The clicks below go the other way: showFilters goes true here, false with the first click
    // and true with the second.
    fixture.controller(*frame)->setShowFilters(true);
    EXPECT_TRUE(filters->isActive());
    EXPECT_EQ(filters->currentState().symbol, QStringLiteral("line.3.horizontal.decrease.circle.fill"));

    click(filters->button());
    EXPECT_FALSE(filters->isActive());
    EXPECT_FALSE(frame->showFilters);
    click(filters->button());
    EXPECT_TRUE(frame->showFilters);
}

// The change history's row delta follows the counts in the small font, in
// green for rows added and red for rows taken away.
TEST_F(FrameViewTest, TheFootersRowDeltaIsSmallAndColouredAfterTheCounts)
{
    auto view = makeView(ContainerType::ChangeHistoryDetail);
    ASSERT_TRUE(settle());
    DataFrameFooterText& footer = *view->footer()->footerText();
    QLabel& label = *footer.label();
    // The counts appear only after the preview and its shape have reached the footer. The
    // beginning is compared because the delta is added behind it.
    ASSERT_TRUE(processEventsUntil([&] { return label.accessibleDescription().startsWith("40 rows"); }));
    // The format of the fragment the label paints a text in.
    const auto fragmentOf = [&](const QString& text) -> std::optional<QTextCharFormat> {
        // The label's HTML is laid out in a document of its own that uses the label's font as its
        // default, so a size that the markup leaves out comes from the label. The text has to lie
        // within one fragment: a piece split between two formats isn't found and gives nullopt.
        QTextDocument shown;
        shown.setDefaultFont(label.font());
        shown.setHtml(label.text());
        for (QTextBlock block = shown.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().text().contains(text))
                    return it.fragment().charFormat();
        return std::nullopt;
    };

    // The new delta is followed by a refresh, which writes the label's text again; each change in
    // this test makes both calls in this order.
    footer.setRowDelta(-3);
    footer.refresh();
    EXPECT_EQ(label.accessibleDescription(), QStringLiteral("40 rows, 5 columns  \u22123 rows"));
    const auto counts = fragmentOf("40 rows");
    const auto delta = fragmentOf("\u22123 rows");
    ASSERT_TRUE(counts && delta) << label.text().toStdString();
    const double regular = counts->font().pointSizeF();
    // The size is taken relative to the counts, so the test holds for other base fonts: 13 points
    // give 11. The tolerance allows for rounding.
    EXPECT_NEAR(delta->font().pointSizeF(), regular * 11 / 13, 0.1) << "the small system font";
    EXPECT_EQ(delta->font().weight(), QFont::Medium);
    EXPECT_EQ(delta->foreground().color(), QColor(QStringLiteral("#d70015")));
    footer.setRowDelta(5);
    footer.refresh();
    const auto added = fragmentOf("+5 rows");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->foreground().color(), QColor(QStringLiteral("#28a745")));
    // Zero removes the delta with its two spaces; there is no "+0 rows".
    footer.setRowDelta(0);
    footer.refresh();
    EXPECT_EQ(label.accessibleDescription(), QStringLiteral("40 rows, 5 columns"));
}

// The footer on the table's own background; while a filter or query preview
// shows, the results bar lies over it from its leading edge (the row-limit
// button with it) to 8 pixels before the editor switch, and the counts go.
TEST_F(FrameViewTest, TheResultsBarCoversTheFooterUpToTheSwitchWhileAPreviewShows)
{
    auto view = makeView(ContainerType::Tab);
    ASSERT_TRUE(settle());
    DataFrameFooterView& footer = *view->footer();
    PreviewResultsBar& bar = *footer.resultsBar();
    QWidget& rowLimit = *footer.rowLimitButton();
    QWidget& editorSwitch = *footer.editorSwitch();
    // grab() gives an image in device pixels while the point is in widget coordinates, so the
    // point is scaled: at a ratio of 2, (225, 14) is read at (450, 28).
    const auto colourAt = [&](QPoint point) { return footer.grab().toImage().pixelColor(point * footer.devicePixelRatioF()); };
    const QColor base = footer.palette().color(QPalette::Base);
    EXPECT_EQ(colourAt(QPoint(footer.width() / 4, footer.height() / 2)), base) << "the control background";
    EXPECT_TRUE(footer.footerText()->isVisible());
    EXPECT_FALSE(bar.isVisible());
    EXPECT_TRUE(rowLimit.isVisible());
    // Noted while the button is still visible, so that the bar can be compared with the place it
    // covers.
    const QRect buttonArea = rowLimit.geometry();

    const auto controller = DataFrameController::existing(*fixture.document, frame->id());
    ASSERT_TRUE(controller);
    for (const PreviewType previewing : {PreviewType::Filters, PreviewType::Query}) {
        // The view is told which part of the state changed and reacts before update() returns. The
        // second round goes from the filter preview straight to the query preview, so the bar also
        // has to survive a change between the two.
        controller->update(FrameChange::previewType, [&](FrameState& state) { state.previewType = previewing; });
        EXPECT_TRUE(bar.isVisible());
        EXPECT_FALSE(footer.footerText()->isVisible());
        EXPECT_EQ(bar.geometry().left(), 0) << "from the footer's leading edge";
        // QRect::right() is the last pixel inside, so right() + 1 is where the bar ends. With the
        // switch starting at 860 the bar would end at 852 and its last pixel would be 851.
        EXPECT_EQ(bar.geometry().right() + 1, editorSwitch.geometry().left() - 8) << "to 8 pixels before the switch";
        EXPECT_EQ(bar.geometry().top(), 1);
        // For a footer of height h the bar covers rows 1 to h - 2, leaving row 0 and row h - 1 to
        // the lines at the edges.
        EXPECT_EQ(bar.geometry().bottom(), footer.height() - 2) << "the rules stay";
        EXPECT_TRUE(bar.geometry().contains(buttonArea));
        EXPECT_TRUE(editorSwitch.isVisible());
        EXPECT_FALSE(rowLimit.isVisible()) << "covered: neither a click nor Tab reaches it";
        // Row 2 is just below the bar's top edge, where its background shows rather than its text.
        EXPECT_EQ(colourAt(QPoint(bar.geometry().center().x(), 2)), base) << "the bar is opaque, on the footer's background";
    }
    // The footer is resized while the query preview still shows, so the bar has to be placed again
    // by the resize and not just when it appears.
    footer.resize(footer.width() - 100, footer.height());
    EXPECT_EQ(bar.geometry().right() + 1, editorSwitch.geometry().left() - 8) << "it follows the footer's width";

    controller->update(FrameChange::previewType, [](FrameState& state) { state.previewType = PreviewType::DataFrame; });
    EXPECT_FALSE(bar.isVisible());
    EXPECT_TRUE(footer.footerText()->isVisible());
    EXPECT_TRUE(rowLimit.isVisible());
}

TEST_F(FrameViewTest, AToggleForAnotherViewsSplitLeavesThisOneAlone)
{
    auto view = makeView(ContainerType::Tab);
    // The notification has no sender; the id in its data decides which split it is for. This one
    // names the same frame on the canvas, so the tab must ignore it, and the frame's showEditor
    // must stay false as well.
    NotificationCenter::shared().post(NotificationNames::toggleCollapsibleView(), nullptr,
        { { QStringLiteral("id"), DataFrameView::splitIdentifier(*frame, ContainerType::Canvas) },
            { QStringLiteral("isCollapsed"), false } });
    EXPECT_TRUE(view->splitView()->isCollapsed());
    EXPECT_FALSE(frame->showEditor);

    // With the view's own id both sides change together: the split opens and the frame records
    // that its editor shows.
    NotificationCenter::shared().post(NotificationNames::toggleCollapsibleView(), nullptr,
        { { QStringLiteral("id"), view->splitId() }, { QStringLiteral("isCollapsed"), false } });
    EXPECT_FALSE(view->splitView()->isCollapsed());
    EXPECT_TRUE(frame->showEditor);
}

// A page made again (after an undo gave the frame back) starts with its
// area shut: the frame must not go on saying its editor shows, or the
// menu's toggle would shut what is already shut.
TEST_F(FrameViewTest, AViewShownWithItsAreaShutSaysTheEditorIsShut)
{
    // Set directly on the frame before any view exists, as a value left from an earlier page. The
    // view made next has to correct it.
    frame->showEditor = true;
    auto view = makeView(ContainerType::Tab);
    activate(*view);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(view->splitView()->isCollapsed());
    EXPECT_FALSE(frame->showEditor);
}

TEST_F(FrameViewTest, OpeningTheEditorFocusesItAndClosingReturnsTheFocusToTheBody)
{
    auto view = makeView(ContainerType::Tab);
    activate(*view);
    ASSERT_TRUE(settle());
    // The editor's text view doesn't exist yet either, so it is looked up only after the first
    // click.
    EXPECT_FALSE(view->editorArea()) << "made when it first opens";
    // Events recorded while the view was set up are dropped, so the counts of 1 at the end belong
    // to the two clicks below.
    fixture.environment.events.clear();

    // The footer's switch, as a person opens the editor.
    click(view->footer()->editorSwitch()->button());
    ASSERT_TRUE(view->editorTextView());
    EXPECT_FALSE(view->splitView()->isCollapsed());
    EXPECT_TRUE(frame->showEditor);
    ASSERT_TRUE(processEventsUntil([&] { return view->editorTextView()->hasFocus(); }));
    QTest::keyClicks(view->editorTextView(), QStringLiteral("SELECT 1"));
    // The query is read straight after the keys with no wait, so typing has to reach the frame as
    // it happens and not when the editor closes.
    EXPECT_EQ(frame->sqlQuery, "SELECT 1");

    click(view->footer()->editorSwitch()->button());
    EXPECT_TRUE(view->splitView()->isCollapsed());
    EXPECT_FALSE(frame->showEditor);
    // Closing hides the widget that has the focus. It must return to the body, or the keyboard
    // would be left without a target in this page.
    ASSERT_TRUE(processEventsUntil([&] { return view->body()->isFocusInside(view->body()); }));
    EXPECT_EQ(std::count(fixture.environment.events.begin(), fixture.environment.events.end(),
                  QStringLiteral("Open VornSQL Editor Panel")), 1);
    EXPECT_EQ(std::count(fixture.environment.events.begin(), fixture.environment.events.end(),
                  QStringLiteral("Close VornSQL Editor Panel")), 1);
}

TEST_F(FrameViewTest, RenamingToAnExistingNameAlertsAndPutsTheNameBack)
{
    fixture.addFileFrame(fixture.writeFile("orders.csv", generatedCsv(3)), "orders");
    auto view = makeView(ContainerType::Canvas);
    EditableLabel* name = view->header()->frameNameLabel();
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), QStringLiteral("sales"));

    // A double click turns the label into an editor. The old name is then selected so that typing
    // replaces it, and Return commits.
    QTest::mouseDClick(name, Qt::LeftButton);
    ASSERT_TRUE(name->isEditing());
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("orders"));
    QTest::keyClick(name, Qt::Key_Return);
    // openRequest gives null unless a request of just this type is open, so this also tells an
    // alert from another sheet. The frame and the label must both have the old name back.
    const auto alert = fixture.document->sheetsManager()->openRequest<SheetAlertItem>();
    ASSERT_TRUE(alert);
    EXPECT_FALSE(alert->title.empty());
    EXPECT_EQ(frame->name(), "sales");
    EXPECT_EQ(name->text(), QStringLiteral("sales"));

    // The alert's request hasn't been answered yet. The label can be edited again all the same,
    // and a name that is free is taken.
    QTest::mouseDClick(name, Qt::LeftButton);
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("revenue"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(frame->name(), "revenue");
    EXPECT_EQ(name->text(), QStringLiteral("revenue"));
}

TEST_F(FrameViewTest, RenameCanvasElementStartsEditingOnlyForThisFrame)
{
    auto view = makeView(ContainerType::Canvas);
    EditableLabel* name = view->header()->frameNameLabel();
    const NotificationName rename(QStringLiteral("RenameCanvasElement"));
    const QVariantMap thisFrame{ { QStringLiteral("id"), QString::fromStdString(frame->id().toString()) } };
    Document* document = fixture.document.get();
    // Four posts that must be ignored come first: a different id, no id at all, the right id from
    // another sender, and the right id without a sender. Editing is checked after all of them,
    // since one that got through would leave the label in editing.
    NotificationCenter::shared().post(rename, document, { { QStringLiteral("id"), QString::fromStdString(Uuid::random().toString()) } });
    NotificationCenter::shared().post(rename, document, {});
    // Another copy of the project holds a frame with the same id.
    QObject otherDocument;
    NotificationCenter::shared().post(rename, &otherDocument, thisFrame);
    NotificationCenter::shared().post(rename, nullptr, thisFrame);
    EXPECT_FALSE(name->isEditing());
    // Sender and id both match, and editing starts during the post.
    NotificationCenter::shared().post(rename, document, thisFrame);
    EXPECT_TRUE(name->isEditing());
}

TEST_F(FrameViewTest, CanvasTitleLineFollowsSelectionAndCanvasFocus)
{
    auto view = makeView(ContainerType::Canvas, 520, 300);
    DataFrameHeaderView* header = view->header();
    const QPalette& palette = header->palette();
    // Reads the colour the title line is set to rather than a painted pixel, and reads it anew at
    // each call, because it changes with the selection and the focus.
    auto background = [&] { return header->headerLine1()->palette().color(QPalette::Window); };
    EXPECT_EQ(background(), HeaderColors::textBackground(palette));

    // The canvas is given the keyboard first, so selecting the frame leads straight to the strong
    // colour. Selected without the canvas focus gives the grey one with ordinary text, and
    // unselected gives the plain text background.
    fixture.document->layoutManager()->setCanvasFirstResponder(true);
    fixture.document->updateSelectionManager([&](DocumentSelectionManager& manager) { manager.select({ frame->id() }); });
    EXPECT_EQ(header->selectionType(), DataFrameSelectionType::Selected);
    EXPECT_EQ(background(), HeaderColors::selectedContentBackground(palette));
    EXPECT_EQ(header->frameNameLabel()->textColor(), HeaderColors::alternateSelectedControlText(palette));
    saveScreenshot(*view, QStringLiteral("frameview-canvas-selected"));

    fixture.document->layoutManager()->setCanvasFirstResponder(false);
    EXPECT_EQ(background(), HeaderColors::unemphasizedSelectedContentBackground(palette));
    EXPECT_EQ(header->frameNameLabel()->textColor(), HeaderColors::text(palette));

    fixture.document->updateSelectionManager([&](DocumentSelectionManager& manager) { manager.select({}); });
    EXPECT_EQ(background(), HeaderColors::textBackground(palette));
}

TEST_F(FrameViewTest, ReturnStopsAtTheHeaderOtherKeysGoOn)
{
    auto view = makeView(ContainerType::Tab);
    // sendEvent() does not take ownership, so the events can live on the stack. A key that a
    // widget ignores is passed on to its parents with the same event object, so the accepted flag
    // afterwards tells whether it was taken on the way.
    QKeyEvent returnKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(view->header(), &returnKey);
    EXPECT_TRUE(returnKey.isAccepted());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(view->header(), &escape);
    EXPECT_FALSE(escape.isAccepted());
}

TEST_F(FrameViewTest, TheHeaderMenuOffersRenameAndNotOpenInCanvas)
{
    auto view = makeView(ContainerType::Canvas);
    // The menu is made without a parent, so the test owns it. It is never opened; its actions are
    // triggered directly.
    std::unique_ptr<QMenu> menu(view->header()->makeContextMenu(nullptr));
    auto* frameMenu = dynamic_cast<FrameContextMenu*>(menu.get());
    ASSERT_TRUE(frameMenu);
    EXPECT_EQ(frameMenu->title(), QStringLiteral("Frame"));
    // The view is already on the canvas, so opening it there would do nothing.
    EXPECT_FALSE(frameMenu->openInCanvasAction()->isEnabled());
    EXPECT_EQ(frameMenu->targetFrameIds(), std::set<Uuid>{ frame->id() });
    frameMenu->renameAction()->trigger();
    EXPECT_TRUE(view->header()->frameNameLabel()->isEditing()) << "without a prompt the canvas renames in place";
    frameMenu->pageEntryAction(QStringLiteral("ShowDictionary"))->trigger();
    // The entry opens its page as the selected tab. It is compared by id with an item built for
    // the same frame, as the menu's own item isn't at hand.
    EXPECT_EQ(tabBarManager(*fixture.document)->selectedTab()->id(), DocumentTabBarItem::dictionary(*frame)->id());
    ASSERT_TRUE(frameMenu->pageEntryAction(QStringLiteral("Profile"))->isEnabled());
    frameMenu->pageEntryAction(QStringLiteral("Profile"))->trigger();
    EXPECT_EQ(tabBarManager(*fixture.document)->selectedTab()->id(), DocumentTabBarItem::profile(*frame)->id());
}

// The view of a computed frame read and keyed as a person meets it, in a tab
// and on the canvas, table and distributions: human names on what takes the
// keyboard, no key bound twice or kept by the desktop.
TEST_F(FrameViewTest, TheViewIsWalkedInEachContainerAndBody)
{
    ASSERT_TRUE(settle());
    for (const ContainerType container : {ContainerType::Tab, ContainerType::Canvas}) {
        auto view = makeView(container);
        for (const FrameView body : {FrameView::preview, FrameView::distributions}) {
            // The body is chosen on the frame's controller, so the walk covers what the view shows
            // after a real switch. With two containers this makes four walks.
            fixture.controller(*frame)->setView(body);
            drainEvents();
            const std::string where = std::string(container == ContainerType::Tab ? "tab" : "canvas")
                + (body == FrameView::preview ? ", table" : ", distributions");
            // Each walk is compared with an empty list, so a failure prints the controls or
            // shortcuts concerned.
            EXPECT_EQ(controlsWithoutHumanNames({view.get()}), QStringList()) << where;
            EXPECT_EQ(shortcutsBoundTwice(view.get()), QStringList()) << where;
            EXPECT_EQ(shortcutsTheDesktopKeeps(view.get()), QStringList()) << where;
        }
        // The chosen body belongs to the frame and not to the view, so it is put back for the next
        // container to start on the table.
        fixture.controller(*frame)->setView(FrameView::preview);
    }
}

// One drag: the names of its files and whether moving over the body is accepted. Entering is
// accepted for all of these cases, so `accepted` speaks of the move alone.
struct DropCase {
    const char* name;
    QStringList files;
    bool accepted;
};

class BodyDrops : public FrameViewTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(BodyDrops, DataFilesAreAcceptedByTheirLowerCasedExtension)
{
    auto view = makeView(ContainerType::Tab);
    QMimeData data;
    QList<QUrl> urls;
    // The files are never created. The answer has to come from the names in the drag, with no look
    // at the disk.
    for (const QString& file : GetParam().files)
        urls.append(QUrl::fromLocalFile(QStringLiteral("/tmp/") + file));
    data.setUrls(urls);
    const QPoint centre = view->body()->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->body(), &enter);
    EXPECT_TRUE(enter.isAccepted()) << "any list of files may be looked at";
    // Qt hands a move to the widget that accepted the enter, so the enter event has to be sent
    // first. A drag event starts out ignored, so an accepted one was accepted by a handler.
    QDragMoveEvent move(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->body(), &move);
    EXPECT_EQ(move.isAccepted(), GetParam().accepted);
}

// One data file in the list is enough: "a.csv" with "report.pdf" is accepted, "report.pdf" alone
// is not. "DATA.CSV" passes because the extension is lower-cased before it is compared.
INSTANTIATE_TEST_SUITE_P(Files, BodyDrops,
    ::testing::Values(DropCase { "UpperCaseCsv", { QStringLiteral("DATA.CSV") }, true },
        DropCase { "Text", { QStringLiteral("notes.txt") }, false },
        DropCase { "Pdf", { QStringLiteral("report.pdf") }, false },
        DropCase { "CsvWithPdf", { QStringLiteral("a.csv"), QStringLiteral("report.pdf") }, true }),
    [](const ::testing::TestParamInfo<DropCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(FrameViewTest, APlainTextDragIsRefused)
{
    auto view = makeView(ContainerType::Tab);
    QMimeData data;
    // The text looks like the path of a data file, but it isn't a list of URLs, so it is refused
    // on entering, before extensions matter.
    data.setText(QStringLiteral("/tmp/data.csv"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->body(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(FrameViewTest, ThePausedPillShowsOnlyOverDistributionsAndResumes)
{
    auto view = makeView(ContainerType::Tab);
    ASSERT_TRUE(settle());
    const Uuid run = Uuid::random();
    // The hold names this frame under the id of a run. It is placed while the table shows, where
    // the pill must stay hidden; switching to the distributions then has to show it without a new
    // hold.
    fixture.autoRefresh().hold(run, frame->id());
    DataFrameBody* body = view->body();
    EXPECT_FALSE(body->pausedPill()->isVisible()) << "hidden over the table";

    click(view->header()->viewPicker()->distributionsImageButton()->button());
    ASSERT_TRUE(body->pausedPill()->isVisible());
    // 28 high and wide enough for its whole sentence and the button.
    AutoRefreshPausedPill& pill = *body->pausedPill();
    EXPECT_EQ(pill.height(), 28);
    EXPECT_GE(pill.width(), pill.sizeHint().width());
    EXPECT_EQ(pill.message()->text(), QStringLiteral("Distributions paused while Intelligence edits"));
    EXPECT_GE(pill.message()->width(), pill.message()->sizeHint().width()) << "the sentence is not cut";
    EXPECT_TRUE(pill.resumeButton()->isVisible());
    EXPECT_TRUE(pill.rect().contains(pill.resumeButton()->geometry()));
    // VORN_SCREENSHOTS has to be a string literal, as it is joined with the file name at compile
    // time below.
    QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
    EXPECT_TRUE(body->grab().save(QStringLiteral(VORN_SCREENSHOTS "/auto-refresh-paused-pill.png")));
    const QPoint pillCentre = body->pausedPill()->geometry().center();
    // childAt() returns the topmost child at the point, which may be the pill's label or button,
    // so a descendant of the pill counts too. The strip is made on the first switch and would
    // cover the pill if the pill weren't kept on top.
    QWidget* top = body->childAt(pillCentre);
    EXPECT_TRUE(top == body->pausedPill() || body->pausedPill()->isAncestorOf(top))
        << "the pill lies over the distributions shown after it";

    // Resuming overrides the hold for the user; the hold itself is not released in this test, and
    // the pill goes at once.
    click(body->pausedPill()->resumeButton());
    EXPECT_TRUE(fixture.autoRefresh().isUserOverridden());
    EXPECT_FALSE(body->pausedPill()->isVisible());
}

TEST_F(FrameViewTest, ErrorsOfOtherFramesLeaveTheCardAlone)
{
    auto view = makeView(ContainerType::Tab);
    ASSERT_TRUE(settle());
    ErrorOverlayView* card = view->body()->errorOverlay();
    const auto fail = [](DataFrame& target, const char* message) {
        // The error is set together with the change kind that announces it, so the views that
        // listen to the frame hear of it. Both frames are in one document, which is why a card has
        // to check whose error it hears.
        editState(target, [message](FrameState& s) { s.error = VornError(message); }, FrameChange::error);
    };
    const auto other = fixture.addQueryFrame("SELECT 1 AS n", "other");
    fail(*other, "elsewhere");
    EXPECT_FALSE(card->currentError());

    fail(*frame, "broken");
    ASSERT_TRUE(card->currentError());
    EXPECT_TRUE(card->isVisible());
    // The first button is Retry. It clears the error at once and starts a computation, which the
    // last line waits for so that it doesn't run on into teardown.
    card->actionButtons().first()->click();
    EXPECT_FALSE(card->currentError()) << "Retry hides the card";
    EXPECT_TRUE(waitForComputation(*frame));
}

TEST_F(FrameViewTest, AFrameWhoseFileIsMissingShowsItsErrorAndIsPointedAtTheFileTheUserLocates)
{
    // The path is never written to disk. Settling still succeeds, because it means that the
    // computation ended, whether with rows or with an error.
    auto missing = fixture.addFileFrame(fixture.folder.filePath(QStringLiteral("gone.csv")), "gone");
    ASSERT_TRUE(settleFrame(fixture, *missing));
    DataFrameView view(*missing, ContainerType::Tab, PreviewTableFeature::allFeatures());
    view.resize(800, 400);
    view.show();
    ErrorOverlayView* card = view.body()->errorOverlay();
    ASSERT_TRUE(card->currentError()) << "the error recorded before the view was made";
    EXPECT_TRUE(card->isVisible());
    JumpBarControl* jumpBar = view.header()->jumpBar();
    EXPECT_EQ(jumpBar->segments().last(), QStringLiteral("gone.csv"));

    // The dialog is returned while it is open instead of blocking, so the test can fill it in. It
    // must start in the folder where the file was expected.
    QFileDialog* dialog = view.body()->locateFile();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(QDir(dialog->directory()).absolutePath(), QDir(fixture.folder.path()).absolutePath());
    const QString found = fixture.writeFile(QStringLiteral("found.csv"), generatedCsv(7));
    dialog->selectFile(found);
    // QFileDialog declares accept() as protected, while QDialog has it public. The call is
    // virtual, so the file dialog's own version still runs.
    static_cast<QDialog*>(dialog)->accept(); // the dialog's Open button
    EXPECT_FALSE(card->currentError());
    const auto* source = missing->flowDataFrame()->source().as<LocalFlowSource>();
    ASSERT_TRUE(source);
    EXPECT_EQ(QString::fromStdString(source->url().path()), QFileInfo(found).absoluteFilePath());
    // The shape is empty until the new computation reports it, so it is checked before its row
    // count is read. Seven rows can come only from found.csv.
    EXPECT_TRUE(processEventsUntil([&] { return missing->state()->shape && missing->state()->shape->nRows == 7u; }, 30000))
        << "the frame reads the located file";
    EXPECT_EQ(jumpBar->segments().last(), QStringLiteral("found.csv")) << "the bar names the located file";

    // One undo restores the old source, and with it the jump bar's name at once. The error returns
    // later, since the file has to be read again to fail.
    fixture.document->undoManager().undo();
    EXPECT_EQ(QString::fromStdString(missing->flowDataFrame()->source().as<LocalFlowSource>()->url().path()),
        fixture.folder.filePath(QStringLiteral("gone.csv")))
        << "locating the file is one undoable change";
    EXPECT_EQ(jumpBar->segments().last(), QStringLiteral("gone.csv"));
    EXPECT_TRUE(processEventsUntil([&] { return card->currentError().has_value(); }, 30000))
        << "the frame reads the missing file again and says so";
    // Waits for the background work to end and then delivers what it posted, while the view and
    // the frame still exist.
    EXPECT_TRUE(backgroundPool().waitForDone(30000));
    drainEvents();
}

// The description box holds its whole text: no line wider than the box, no
// line below its bottom, and the box inside the card's overlay.
void expectWholeDescription(const ErrorOverlayView& card, const QString& text)
{
    // The checks compare the document's own layout with the viewport that shows it, so they find
    // cut text without looking at pixels. The half pixel allows for the document measuring in
    // fractions and widgets in whole pixels.
    const QTextEdit* box = card.descriptionLabel();
    EXPECT_EQ(box->toPlainText(), text);
    const QTextDocument* document = box->document();
    EXPECT_LE(document->idealWidth(), box->viewport()->width() + 0.5) << "a line runs past the box";
    EXPECT_LE(document->size().height(), box->viewport()->height() + 0.5) << "lines are cut at the bottom";
    EXPECT_LE(box->width(), 360);
    const QRect inCard(box->mapTo(&card, QPoint(0, 0)), box->size());
    EXPECT_TRUE(card.rect().contains(inCard)) << "the box lies outside the overlay";
}

struct DescriptionCase {
    const char* name;
    std::string path;
    int overlayWidth;
    // Google Test prints parameters through this function, which it finds by argument type.
    // Without it a failure would print the bytes of the struct.
    friend void PrintTo(const DescriptionCase& row, std::ostream* out) { *out << row.name; }
};

// Needs no document or frame: the card is shown on its own with an error made by hand.
class ErrorCardDescription : public ::testing::TestWithParam<DescriptionCase> { };

TEST_P(ErrorCardDescription, ShowsTheWholeMessageWithItsPath)
{
    const std::string message = "The file \"" + GetParam().path + "\" does not exist";
    ErrorOverlayView card;
    card.resize(GetParam().overlayWidth, 500);
    card.show(VornError("error.file.not_found", "VornCore", message), std::nullopt, false);
    drainEvents();
    // A long message would go behind the disclosure and leave another text as the description, so
    // this has to hold before the box is measured.
    ASSERT_FALSE(card.content().details) << "short enough to be the description itself";
    EXPECT_TRUE(card.content().description.contains(QString::fromStdString(GetParam().path)));
    expectWholeDescription(card, card.content().description);
}

// The first path can be broken at slashes and dashes, the second has one long name without either,
// and the third repeats the first in an overlay of 380, which leaves 20 pixels beside a box of the
// full 360.
INSTANTIATE_TEST_SUITE_P(Paths, ErrorCardDescription,
    ::testing::Values(DescriptionCase {"FoldersAndDashes", "/tmp/VornTrevaniTests-HcZfFQ/reports/2024/quarterly-sales-by-region.csv", 800},
        DescriptionCase {"OneLongUnbrokenName", "/data/quarterly_sales_by_region_and_product_line_including_returns_2024.csv", 800},
        DescriptionCase {"NarrowOverlay", "/tmp/VornTrevaniTests-HcZfFQ/reports/2024/quarterly-sales-by-region.csv", 380}),
    [](const auto& row) { return std::string(row.param.name); });

// The card as it is painted: opaque greys behind it (white and 0.95 on
// light, 0.12 and 0.18 on dark), a 20-pixel semibold title over a 13-pixel
// description, and two-coloured symbols: a white mark on the red octagon, a
// red badge beside the person (black on light, white on dark).
TEST(ErrorCardLooks, OpaqueGreysTheTitleSizesAndTwoColouredSymbols)
{
    const QColor red(185, 42, 26);
    // Two steps per channel allow for rounding between fractions and bytes: 0.95 of 255 is 242.25,
    // 0.12 is 30.6 and 0.18 is 45.9.
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2;
    };
    for (const bool dark : {false, true}) {
        ErrorOverlayView card;
        QPalette palette = card.palette();
        // The card tells light from dark by the palette's window colour, so that is all the test
        // sets. The colours expected below aren't the palette's own: a window of 40 leads to an
        // overlay of about 31.
        palette.setColor(QPalette::Window, dark ? QColor(40, 40, 40) : QColor(239, 239, 239));
        card.setPalette(palette);
        card.resize(700, 500);
        card.show(VornError("error.file.not_found", "VornCore", "The file does not exist"), std::nullopt, false);
        drainEvents();
        const QImage picture = card.grab().toImage();
        // A point in the outer corner, where only the overlay lies. The second point is 4 pixels
        // inside the inner card's left edge, halfway down, where its background shows.
        EXPECT_TRUE(near(picture.pixelColor(2, 2), dark ? QColor::fromRgbF(0.12, 0.12, 0.12) : QColor(Qt::white)))
            << "overlay, dark " << dark;
        const QWidget* inner = card.titleLabel()->parentWidget();
        const QPoint cardPoint = inner->mapTo(&card, QPoint(4, inner->height() / 2));
        EXPECT_TRUE(near(picture.pixelColor(cardPoint), dark ? QColor::fromRgbF(0.18, 0.18, 0.18) : QColor::fromRgbF(0.95, 0.95, 0.95)))
            << "card, dark " << dark;
        EXPECT_EQ(picture.pixelColor(cardPoint).alpha(), 255);
        // pixelSize() is -1 for a font set in points, so these checks also require the sizes to be
        // given in pixels.
        EXPECT_EQ(card.titleLabel()->font().pixelSize(), 20);
        EXPECT_EQ(card.titleLabel()->font().weight(), QFont::DemiBold);
        EXPECT_EQ(card.descriptionLabel()->font().pixelSize(), 13);
        const QImage octagon = card.iconLabel()->pixmap().toImage();
        // The crops below are positions in a picture of 40 by 40, so the size is asserted first.
        // The middle crop takes 12 pixels and leaves 14 on each side.
        ASSERT_EQ(octagon.size(), QSize(40, 40));
        EXPECT_TRUE(test::paintsColour(octagon, red, 4)) << "the red octagon";
        EXPECT_TRUE(test::paintsColour(octagon.copy(14, 14, 12, 12), Qt::white, 4)) << "its white mark";

        // The same card is given a second error, so everything from the first, icon included, has
        // to be replaced. The error's code leads to the credentials icon.
        card.show(VornError("error.credentials.missing", "VornCore", "No credentials"), QStringLiteral("sales"), false);
        drainEvents();
        ASSERT_EQ(card.content().icon, ErrorOverlayContent::Icon::credentials);
        const QImage person = card.iconLabel()->pixmap().toImage();
        // The badge is looked for in the top right (x from 26, y up to 15) and the person in the
        // lower left (x up to 25, y from 10), so each colour has to be in its own part of the
        // picture.
        EXPECT_TRUE(test::paintsColour(person.copy(26, 0, 14, 16), red, 4)) << "the red badge";
        EXPECT_TRUE(test::paintsColour(person.copy(0, 10, 26, 30), dark ? QColor(Qt::white) : QColor(Qt::black), 4))
            << "the person, dark " << dark;
    }
}

TEST_F(FrameViewTest, AMissingFileShowsItsWholePathAndTheFooterSaysTheFrameFailed)
{
    // None of the folders exist either; the long path gives the card's box and the jump bar
    // something to fit.
    const QString path = fixture.folder.filePath(QStringLiteral("reports/2024/q1/quarterly-sales-by-region.csv"));
    auto missing = fixture.addFileFrame(path, "gone");
    ASSERT_TRUE(settleFrame(fixture, *missing));
    DataFrameView view(*missing, ContainerType::Tab, PreviewTableFeature::allFeatures());
    view.resize(800, 400);
    view.show();
    drainEvents();
    ErrorOverlayView* card = view.body()->errorOverlay();
    ASSERT_TRUE(card->currentError());
    EXPECT_TRUE(card->content().description.contains(path)) << card->content().description.toStdString();
    expectWholeDescription(*card, card->content().description);
    EXPECT_EQ(view.footer()->footerText()->label()->accessibleDescription(), QStringLiteral("Couldn't load frame"));

    // Every folder of the path is named in full; only the file may be cut.
    JumpBarControl* jumpBar = view.header()->jumpBar();
    const std::vector<JumpBarPlacement> placements = jumpBar->placements();
    ASSERT_FALSE(placements.empty());
    EXPECT_EQ(placements.back().shown, QStringLiteral("quarterly-sales-by-region.csv"));
    // A placement refers to its segment by index, and its `shown` text would differ from that
    // segment if it had been shortened.
    for (const JumpBarPlacement& placement : placements)
        EXPECT_EQ(placement.shown, jumpBar->segments().at(placement.index));
    saveScreenshot(view, QStringLiteral("error-card-missing-file"));

    // Retry clears the card at the click, so the wait below is met by the new failure and not by
    // the old error still standing.
    card->actionButtons().first()->click(); // Retry: the file is still missing
    EXPECT_TRUE(processEventsUntil([&] { return card->currentError().has_value(); }, 30000));
    EXPECT_EQ(view.footer()->footerText()->label()->accessibleDescription(), QStringLiteral("Couldn't load frame"));
    EXPECT_TRUE(backgroundPool().waitForDone(30000));
    drainEvents();
}

TEST_F(FrameViewTest, TheRowsShowWhileTheFooterWaitsForTheCountAndTheCountFollowsThem)
{
    const auto query = fixture.addQueryFrame("SELECT 'one' AS n");
    ASSERT_TRUE(settleFrame(fixture, *query));
    DataFrameView view(*query, ContainerType::Tab, PreviewTableFeature::allFeatures());
    view.resize(800, 400);
    view.show();
    // The frame was settled before the view was made, so the table has its controller at once and
    // can be dereferenced without a wait.
    TableGrid& grid = *view.body()->table()->previewTableController()->tableGrid();
    const auto footer = [&] { return view.footer()->footerText()->label()->accessibleDescription(); };
    const auto engine = coreEngineManager(*fixture.document)->engine();
    const auto controller = fixture.controller(*query);
    // Replaces the frame's query and starts a computation, returning before it has finished. The
    // view and its grid stay the same throughout, so each new result has to reach them as an
    // update.
    const auto computeOver = [&](const std::string& sql) {
        query->flowDataFrame()->setSource(AnyFlowSource(UserProvidedQueryFlowSource(sql, {}, {})));
        controller->computeFrame(false);
    };

    // Rows that come at once, and a count of them that would take hours.
    editState(*query, [](FrameState& state) { state.shape.reset(); }, FrameChange::shape);
    computeOver("SELECT 'many' AS n FROM range(2000000000000) t(i) WHERE hash(i) % 7 = 3");
    // The task is fetched right after the start, while it is the active one, because it is needed
    // later to stop the count.
    const auto task = frameRunner(*query).activePreviewTask();
    ASSERT_TRUE(processEventsUntil([&] { return grid.objectValue(0, 0).toString() == QStringLiteral("many"); }, 20000));
    // The grid shows the new rows already, but the shape was reset above and its count is still
    // running, so the footer can't give a number yet.
    EXPECT_EQ(footer(), QStringLiteral("Loading frame..."));
    saveScreenshot(view, QStringLiteral("rows-before-their-count"));
    // Without this the count would go on long after the test. The wait that follows makes sure
    // that both the frame and the engine are idle before the next query starts.
    task->progress()->cancel();
    ASSERT_TRUE(processEventsUntil([&] { return !query->state()->isLoadingPreview && !engine->hasActiveTasks(); }, 20000));

    // The count comes after the rows, and the footer shows it.
    computeOver("SELECT 'some' AS n FROM range(120000)");
    // The total and the number of rows shown are different numbers: the query makes 120,000 rows
    // and the preview holds 50,000 of them. A single column is written in the singular.
    EXPECT_TRUE(processEventsUntil(
        [&] {
            return footer()
                == QLocale().toString(qlonglong(120000)) + QStringLiteral(" rows, 1 column \u2013 showing 50,000 rows");
        },
        20000))
        << footer().toStdString();
    EXPECT_EQ(grid.objectValue(0, 0).toString(), QStringLiteral("some"));
    EXPECT_TRUE(backgroundPool().waitForDone(30000));
    drainEvents();
}

TEST_F(FrameViewTest, AFreshCsvThatFailsIsOfferedDiscoveryWhichTheWindowShows)
{
    // Semicolons in Latin-1: the default read fails, and the frame has no
    // import options of its own yet.
    QByteArray latin1 = "id;city\n";
    // The byte \xfc is "ü" in Latin-1 and is not valid UTF-8. The hex escape ends at the "r"
    // because that isn't a hex digit, so the row for 0 is "0;Z", that byte, "rich".
    for (int i = 0; i < 5; ++i)
        latin1 += QByteArray::number(i) + ";Z\xfcrich\n";
    auto fresh = fixture.addFileFrame(fixture.writeFile("europe.csv", latin1), "europe");
    ASSERT_TRUE(settleFrame(fixture, *fresh));
    ASSERT_TRUE(fresh->state()->error);
    DataFrameView view(*fresh, ContainerType::Tab, PreviewTableFeature::allFeatures());
    view.show();
    drainEvents();
    ErrorOverlayView* card = view.body()->errorOverlay();
    ASSERT_TRUE(card->currentError());
    EXPECT_EQ(card->content().resolution, ErrorOverlayContent::Resolution::none)
        << "without a window that shows the discovery sheet, no door to it";

    // The sheets manager is told which kinds of sheet the window can show. The card reads this
    // when it builds its content, so the error has to be announced again before the offer appears.
    fixture.document->sheetsManager()->setPresentableTypes({typeid(ImportDiscoveryItem)});
    // The error is copied into the lambda when it is created, so the value assigned doesn't depend
    // on the state being edited. The error itself stays the same; only the announcement is new.
    editState(*fresh, [error = *fresh->state()->error](FrameState& s) { s.error = error; }, FrameChange::error);
    ASSERT_EQ(card->content().resolution, ErrorOverlayContent::Resolution::autoDiscoverImport);
    ASSERT_EQ(card->actionButtons().size(), 2);
    // isVisibleTo() asks whether the block would show inside the card, whatever the state of the
    // window around it.
    EXPECT_TRUE(card->detailsBlock()->isVisibleTo(card)) << "the engine's text behind its disclosure";
    // The second button is the one for discovery; the first remains Retry. The click only places a
    // request with the frame and the path, and the frame's import options stay empty.
    card->actionButtons().at(1)->click();
    const auto request = fixture.document->sheetsManager()->openRequest<ImportDiscoveryItem>();
    ASSERT_TRUE(request) << "the discovery sheet is asked for";
    EXPECT_EQ(request->frameId, fresh->id());
    EXPECT_TRUE(request->path.endsWith(QStringLiteral("europe.csv")));
    EXPECT_FALSE(fresh->flowDataFrame()->source().as<LocalFlowSource>()->sourceOption())
        << "nothing changes before the sheet imports";
}

TEST_F(FrameViewTest, ASignInErrorIsRetriedWhenTheWindowComesBackOthersStay)
{
    auto view = makeView(ContainerType::Tab);
    ASSERT_TRUE(settle());
    ErrorOverlayView* card = view->body()->errorOverlay();
    // Looks in the advisories for an error of this frame, apart from what the card shows. The two
    // have to agree, as an error cleared from the card alone would still be listed.
    const auto hasError = [&] {
        const auto& all = fixture.advisories().advisories();
        return std::any_of(all.begin(), all.end(),
            [&](const Advisory& advisory) { return advisory.frameId() == frame->id() && advisory.isError(); });
    };

    // A failed query isn't cured by coming back to the window, so activation must neither hide
    // this error nor start a retry.
    fixture.advisories().reportFrameError(*frame, VornError("error.query.failed", "VornCore", "bad query"),
        ErrorSource::computeFrame);
    ASSERT_TRUE(card->currentError());
    activate(*view);
    EXPECT_TRUE(card->currentError()) << "not a sign-in error";
    EXPECT_TRUE(hasError());

    // Another window takes the activation away, so that activating the view below is a real
    // return. A view that was active all along would get no such event.
    QWidget other;
    other.show();
    activate(other);
    fixture.advisories().reportFrameError(*frame, VornError("error.credentials.missing", "VornCore", "sign in"),
        ErrorSource::computeFrame);
    ASSERT_TRUE(card->currentError());
    activate(*view);
    EXPECT_FALSE(card->currentError());
    EXPECT_FALSE(hasError());
    // The return also starts a new computation, which is waited for so that it ends before the
    // view does.
    EXPECT_TRUE(waitForComputation(*frame));
}

// Records the calls of a filter button. The three lists grow together, so entry i of each belongs
// to the same call. `filtered` and `open` are set by the test to play the table's state.
class RecordingFilterDelegate : public FilterAccessoryDelegate {
public:
    bool showFilterPanel(const PreviewTableFilterAccessory* accessory, int64_t column, const QPointF& anchor) override
    {
        anchors.push_back(anchor);
        senders.push_back(accessory);
        shown.push_back(column);
        return true;
    }
    bool isColumnFiltered(int64_t column) const override { return column == filtered; }
    std::optional<int64_t> filterPanelColumn() const override { return open; }

    std::vector<const PreviewTableFilterAccessory*> senders;
    std::vector<int64_t> shown;
    std::vector<QPointF> anchors;
    // No column has the index -1, so nothing counts as filtered until a test sets this.
    int64_t filtered = -1;
    std::optional<int64_t> open;
};

TEST(PreviewTableFilterAccessory, ClicksNeedAColumnAndTheLookTellsTheFilterState)
{
    QPalette palette;
    // Has a column but no delegate, while the second accessory has a delegate and at first no
    // column. Either lack alone must make a click do nothing.
    PreviewTableFilterAccessory alone;
    alone.column = 2;
    const QRectF button(1, 1, 10, 10);
    EXPECT_FALSE(alone.trackClick(QPointF(4, 5), button)) << "a button without a table";
    RecordingFilterDelegate delegate;
    PreviewTableFilterAccessory accessory(&delegate);
    EXPECT_FALSE(accessory.trackClick(QPointF(4, 5), button)) << "before the table sets the column";
    EXPECT_TRUE(delegate.shown.empty());

    accessory.column = 2;
    EXPECT_TRUE(accessory.trackClick(QPointF(4, 5), button));
    // No point stands for the keyboard, so the panel has to be placed from the button's rectangle
    // instead.
    EXPECT_TRUE(accessory.trackClick(std::nullopt, button));
    EXPECT_EQ(delegate.shown, (std::vector<int64_t>{ 2, 2 }));
    // The click at (4, 5) becomes (4 + 20, 5) = (24, 5). The button spans 1 to 11 in height, so
    // the keyboard's anchor is at its left edge, 4 below its bottom: (1, 15).
    EXPECT_EQ(delegate.anchors, (std::vector<QPointF>{ QPointF(24, 5), QPointF(1, 15) }))
        << "a click: 20 right of the pointer; the keyboard: under the button";
    EXPECT_EQ(delegate.senders, (std::vector<const PreviewTableFilterAccessory*>{ &accessory, &accessory }))
        << "the button names itself";
    EXPECT_EQ(accessory.lineWidth(), 1.5);
    // The panel is open for the accessory's own column, 2, which makes the line heavier, from 1.5
    // to 1.75. The stroke's colour doesn't change with it.
    delegate.open = 2;
    EXPECT_EQ(accessory.lineWidth(), 1.75);
    EXPECT_EQ(accessory.strokeColor(false, palette), palette.color(QPalette::WindowText));
    EXPECT_EQ(accessory.strokeColor(true, palette), QColor(Qt::white));
    // Once its column is filtered the button takes the highlight colour. The delegate is asked
    // each time, so the accessory follows without being told.
    delegate.filtered = 2;
    EXPECT_EQ(accessory.strokeColor(false, palette), palette.color(QPalette::Highlight));
    EXPECT_EQ(PreviewTableFilterAccessory::cellSize(), QSize(10, 10));
}

} // namespace
} // namespace vorn
