// The preview table's cell and row menus and the column menu's requests, as a
// person uses them: right-clicks on cells and row numbers of a frame computed
// by the real engine, the items of the menus that open, and what choosing
// them does to the grid, the frame's steps and the document.

#include "FrameViewTestFeatures.h"
#include "PipelineTestSupport.h"

#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/ColumnOpsViews/PreviewTableColumnMenu.h"
#include "VornTrevani/ControlsViews/MenuAccelerators.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/FrameViewViews/DataFrameTable.h"
#include "VornTrevani/FrameViewViews/DataFrameView.h"
#include "VornTrevani/FrameViewViews/PreviewTableController.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/TableGrid/TypedCellEntry.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridContentView.h"
#include "VornTrevani/TableGridViews/TableGridHeaderView.h"

#include <VornCore/Transforms/ReplaceValuesTransform.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "VornTrevani/FiltersViews/FilterPanelController.h"

#include <VornCore/Transforms/TrimTransform.h>

#include <VornCore/Transforms/SortTransform.h>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

// letter: text with a repeated "x"; n: integers with a NULL; items: lists.
constexpr const char* query = "SELECT * FROM (VALUES ('x', 1, [1, 2]), ('y', NULL, [3]), ('x', 3, [4, 5])) t(letter, n, items)";

// Shows the three-row frame in a full frame view and drives it with window-level clicks and key
// presses. Columns 0, 1 and 2 are letter, n and items; the NULL is at column 1, row 1, and "x"
// stands in rows 0 and 2 of column 0.
class PreviewTableMenus : public ::testing::Test {
protected:
    // Only builds and shows the view. The waiting is left to SetUp, because fatal assertions
    // cannot be used in a constructor.
    PreviewTableMenus()
        : fixture(true, featuresWithTabs())
    {
        frame = fixture.addQueryFrame(query, "letters");
        view = std::make_unique<DataFrameView>(*frame, ContainerType::Tab, PreviewTableFeature::allFeatures());
        view->resize(900, 400);
        view->show();
    }

    // Checks what the tests take for granted: the column order, the row count and an exposed
    // window. The right-clicks are sent to the native window, so it has to be on screen first.
    void SetUp() override
    {
        ASSERT_TRUE(settled());
        ASSERT_EQ(controller()->model().columnNames(), (std::vector<std::string> {"letter", "n", "items"}));
        ASSERT_EQ(controller()->model().rowCount(), 3);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // Runs after a failed test as well. A menu left open would still be the active popup in the
    // next test and be taken for the one its right-click opened.
    void TearDown() override
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        drainEvents();
    }

    // Null until the view has a table to show, which is why settled() tests it before using the
    // model. grid() dereferences it unchecked, so call that only once the frame has settled.
    PreviewTableController* controller() const { return view->body()->table()->previewTableController(); }
    TableGrid& grid() const { return *controller()->tableGrid(); }

    // Waits in three stages of up to 30 seconds each: a preview other than `previous` is there,
    // loading has ended and the shape is known, and the table's model shows that data. The caller
    // must keep `previous` alive, since previews are compared by address and a freed one could be
    // reused. False means a stage timed out or there is no table.
    bool settled(const std::shared_ptr<ArrowPreviewData>& previous = nullptr)
    {
        return processEventsUntil([&] { return frame->state()->arrowPreview && frame->state()->arrowPreview != previous; }, 30000)
            && processEventsUntil([&] { return !frame->state()->isLoadingPreview && frame->state()->shape; }, 30000) && controller()
            && processEventsUntil([&] { return controller()->model().showsSameData(*PreviewTableSnapshot::make(*frame)); }, 30000);
    }

    // A right-click as the window system delivers it, and the menu it opened.
    QMenu* rightClick(QWidget* widget, QPoint point)
    {
        QMenu* menu = nullptr;
        const auto opened = [&](int timeoutMs) {
            // Each poll sets `menu` anew, so a popup that is not a QMenu leaves it null and the
            // wait goes on.
            return processEventsUntil(
                [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }, timeoutMs);
        };
        // The click goes to the native window in window coordinates, so Qt delivers it to the
        // widget beneath and raises the context menu event itself. A click sent straight to the
        // widget would be a bare mouse event and open no menu.
        const QPoint at = widget->mapTo(widget->window(), point);
        QTest::mouseClick(widget->window()->windowHandle(), Qt::RightButton, {}, at);
        // A busy machine (the whole suite side by side) can take seconds. In
        // about one run in 500 under such load the synthetic click opened no
        // menu at all: a person would click again, and so does the test once.
        if (!opened(10000)) {
            QTest::mouseClick(widget->window()->windowHandle(), Qt::RightButton, {}, at);
            (void)opened(20000);
        }
        // Null when the second click opened nothing either, so callers assert on it before use.
        return menu;
    }
    // The cell's frame is in the grid's coordinates and is mapped to the content view, which
    // receives the click. The cell has to be scrolled into view for the point to hit it.
    QMenu* rightClickCell(int64_t column, int64_t row)
    {
        return rightClick(grid().contentView(),
            grid().contentView()->mapFrom(&grid(), grid().frameOfCell(column, row).center().toPoint()));
    }
    // Aims at the middle of the row header's width and of the row's height, both measured in the
    // grid and then mapped to the header.
    QMenu* rightClickRowNumber(int64_t row)
    {
        TableGridHeaderView* header = grid().rowHeaderView();
        return rightClick(header,
            header->mapFrom(&grid(), QPoint(int(grid().rowHeaderWidth() / 2), int(grid().rectOfRow(row).center().y()))));
    }
    // Separators become "-" and accelerator letters are taken out, so one list comparison checks
    // the wording, the order and the grouping of a menu.
    static QStringList titles(const QMenu* menu)
    {
        QStringList out;
        for (const QAction* action : menu->actions())
            out.append(action->isSeparator() ? QStringLiteral("-") : withoutAcceleratorLetter(action->text()));
        return out;
    }
    // The item's work runs within the key press; what it posts runs in the
    // drain, unless the caller looks at the moment in between.
    static void choose(QMenu* menu, const QString& title, bool drain = true)
    {
        // Looks through the menu's own items only, not its submenus; the first one with the title
        // is taken.
        for (QAction* action : menu->actions())
            if (withoutAcceleratorLetter(action->text()) == title) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                if (drain)
                    drainEvents();
                // Returns at once, because the key press has closed the menu and its items should
                // not be walked any further.
                return;
            }
        ADD_FAILURE() << "no item " << title.toStdString();
    }
    // The drain lets the work that follows the closing finish, so callers can check right away
    // that the cell's outline is gone.
    static void dismiss(QMenu* menu)
    {
        QTest::keyClick(menu, Qt::Key_Escape);
        drainEvents();
    }

    // The frame view with the open menu drawn where it shows on screen.
    void savePictureWithMenu(QMenu* menu, const QString& name)
    {
        // The menu is a window of its own and missing from the view's picture, so it is painted in
        // at its screen position, mapped back to the view.
        QPixmap picture = view->grab();
        QPainter painter(&picture);
        painter.drawPixmap(view->mapFromGlobal(menu->pos()), menu->grab());
        // The painter has to let go of the pixmap before it is saved.
        painter.end();
        QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
        EXPECT_TRUE(picture.save(QStringLiteral(VORN_SCREENSHOTS "/") + name + QStringLiteral(".png")));
    }

    // Members are destroyed from last to first: the view goes before the frame it shows, and the
    // frame handle before the document.
    PipelineDocument fixture;
    std::shared_ptr<DataFrame> frame;
    std::unique_ptr<DataFrameView> view;
};

TEST_F(PreviewTableMenus, CopyItemCountsTheCellsTheMenuActsOn)
{
    // Three columns by two rows are selected. The click at column 1, row 1 falls inside, so the
    // menu acts on the selection.
    grid().selectColumns(IndexSet {0, 1, 2});
    grid().selectRows(IndexSet {0, 1});
    QMenu* menu = rightClickCell(1, 1);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), "Preview Table Menu");
    EXPECT_EQ(titles(menu).front(), "Copy values") << "inside the 3 x 2 selection";
    EXPECT_EQ(grid().selectedRowIndexes(), (IndexSet {0, 1})) << "the selection stays";
    choose(menu, QStringLiteral("Copy values"));
    // Two selected rows give two lines; empty parts are skipped so that a closing line break would
    // not count as a third.
    EXPECT_EQ(QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 2)
        << "the grid copied its selection";

    // Column 0 is among the selected ones but row 2 is not, and that is enough to put the cell
    // outside the selection.
    menu = rightClickCell(0, 2);
    ASSERT_TRUE(menu);
    EXPECT_EQ(titles(menu).front(), "Copy value") << "outside the selection";
    EXPECT_EQ(grid().selectedColumnIndexes(), IndexSet {0}) << "the clicked cell is selected alone";
    EXPECT_EQ(grid().selectedRowIndexes(), IndexSet {2});
    EXPECT_EQ(grid().columnMenuAnchor(), 0) << "the clicked cell is outlined while the menu is open";
    EXPECT_EQ(grid().rowMenuAnchor(), 2);
    savePictureWithMenu(menu, QStringLiteral("preview-table-cell-menu"));
    dismiss(menu);
    EXPECT_FALSE(grid().columnMenuAnchor());
    EXPECT_FALSE(grid().rowMenuAnchor());
}

// One clicked cell, counted from zero, and the complete menu expected there, in order and with "-"
// for a separator.
struct CellMenuCase {
    const char* name;
    int64_t column;
    int64_t row;
    QStringList titles;
};

// Takes over the menu fixture, so each case starts with a fresh document, frame and view.
class CellMenuItems : public PreviewTableMenus, public ::testing::WithParamInterface<CellMenuCase> { };

TEST_P(CellMenuItems, OfferWhatTheCellAllows)
{
    // Another cell is selected: the right-click selects the clicked one alone.
    grid().selectColumns(IndexSet {2});
    // Column 2, row 2 is none of the cells in the cases, so a right-click that failed to move the
    // selection would act on the wrong cell.
    grid().selectRows(IndexSet {2});
    QMenu* menu = rightClickCell(GetParam().column, GetParam().row);
    ASSERT_TRUE(menu);
    EXPECT_EQ(titles(menu), GetParam().titles);
    dismiss(menu);
}

// The three cells differ in what can be done to them: text can be changed and set to NULL, a NULL
// can be changed but not converted again, and a list can only be copied. The case names become
// part of the test names, so they must be letters and digits.
INSTANTIATE_TEST_SUITE_P(Cells, CellMenuItems,
    ::testing::Values(
        CellMenuCase {"Text", 0, 0, {"Copy value", "-", "Change value", "Convert to NULL"}},
        CellMenuCase {"Null", 1, 1, {"Copy value", "-", "Change value"}},
        CellMenuCase {"List", 2, 0, {"Copy value"}}),
    [](const ::testing::TestParamInfo<CellMenuCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(PreviewTableMenus, ConvertToNullReplacesTheValueInTheWholeColumnAsOneUndoableStep)
{
    QMenu* menu = rightClickCell(0, 0);
    ASSERT_TRUE(menu);
    // Held through the step so that the new preview cannot get the same address and look like the
    // old one to settled().
    const std::shared_ptr<ArrowPreviewData> before = frame->state()->arrowPreview;
    // Looked at before the loop turns: a three-row preview can be computed
    // and shown within one drain.
    choose(menu, QStringLiteral("Convert to NULL"), false);
    // Copied before events run, because the grid drops the replacement as soon as the computed
    // preview is shown.
    const auto pending = grid().contentView()->pendingValueReplacement();
    drainEvents();
    ASSERT_TRUE(pending) << "every \"x\" of the column shows NULL at once";
    // Names column 0 and the value "x", not a row, so rows 0 and 2 both read NULL while the engine
    // is still computing.
    EXPECT_EQ(*pending, (TableGridContentView::PendingValueReplacement {0, QStringLiteral("x"), std::nullopt, true}));

    const auto& steps = frame->flowDataFrame()->transforms();
    // One step, although two cells change: the step maps the value "x" to NULL throughout the
    // column, so a single undo brings both back.
    ASSERT_EQ(steps.size(), 1u);
    const auto* replace = steps.front().as<ReplaceValuesTransform>();
    ASSERT_TRUE(replace);
    EXPECT_EQ(replace->column, "letter");
    EXPECT_EQ(replace->mappings,
        (std::vector<ReplaceValuesMap> {ReplaceValuesMap(cellValue(QStringLiteral("x"), CastableType::String()), std::nullopt)}));

    ASSERT_TRUE(settled(before));
    EXPECT_FALSE(grid().contentView()->pendingValueReplacement()) << "the computed values replace the shown ones";
    // An invalid QVariant is how the grid gives a NULL. Row 1 keeps its "y", which shows that the
    // step matched the value and did not clear the column.
    EXPECT_EQ(grid().objectValue(0, 0), QVariant());
    EXPECT_EQ(grid().objectValue(0, 1), QVariant(QStringLiteral("y")));
    EXPECT_EQ(grid().objectValue(0, 2), QVariant());

    // Undo brings the old values back in a new preview, so the wait is for anything other than the
    // converted one.
    const std::shared_ptr<ArrowPreviewData> converted = frame->state()->arrowPreview;
    fixture.document->undoManager().undo();
    ASSERT_TRUE(settled(converted));
    EXPECT_TRUE(frame->flowDataFrame()->transforms().empty());
    EXPECT_EQ(grid().objectValue(0, 0), QVariant(QStringLiteral("x")));
    EXPECT_EQ(grid().objectValue(0, 2), QVariant(QStringLiteral("x")));
}

TEST_F(PreviewTableMenus, ConvertToNullRefusesWhatItCannotConvert)
{
    // These calls go straight to the relay, past the menu, which offers no conversion on a NULL
    // cell. The columns lie on either side of the valid range 0 to 2.
    controller()->requests().convertCellToNull(1, 1); // already NULL
    controller()->requests().convertCellToNull(7, 0); // no such column
    controller()->requests().convertCellToNull(-1, 0);
    // The menu action carries its cell as a list of column and row. A list of one entry and a list
    // whose column is text must both be turned down without a step.
    QAction malformed;
    malformed.setData(QVariantList {0});
    controller()->menus().convertCellToNullMenuAction(&malformed);
    malformed.setData(QVariantList {QStringLiteral("0"), 0});
    controller()->menus().convertCellToNullMenuAction(&malformed);
    EXPECT_TRUE(frame->flowDataFrame()->transforms().empty());
    EXPECT_FALSE(grid().contentView()->pendingValueReplacement());
}

TEST_F(PreviewTableMenus, ChangeValueOpensTheEditorOnTheClickedCell)
{
    // The cell at column 1, row 2 holds 3 and nothing was selected by the test, so the selection
    // and the editor's position both come from the click.
    QMenu* menu = rightClickCell(1, 2);
    ASSERT_TRUE(menu);
    choose(menu, QStringLiteral("Change value"));
    EXPECT_EQ(grid().selectedColumnIndexes(), IndexSet {1});
    EXPECT_EQ(grid().selectedRowIndexes(), IndexSet {2});
    ASSERT_TRUE(grid().contentView()->cellEditor());
    EXPECT_EQ(grid().contentView()->editedColumn(), 1);
    EXPECT_EQ(grid().contentView()->editedRow(), 2);
    // Cancels the edit, so that no editor is open when the view is torn down.
    grid().contentView()->finishEditing(false, TableGridContentView::EditMovement::cancel);
}

TEST_F(PreviewTableMenus, RowMenuCopiesTheRowsItActsOn)
{
    // Rows selected with no columns stand for whole rows, which is what the row menu copies.
    grid().selectColumns({});
    grid().selectRows(IndexSet {0, 1});
    QMenu* menu = rightClickRowNumber(1);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), "Row Menu");
    EXPECT_EQ(titles(menu), QStringList {"Copy rows values"});
    choose(menu, QStringLiteral("Copy rows values"));
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // The second line is row 1 of the frame: its letter "y", then a tab before the next value.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("y\t"))) << lines[1].toStdString();

    menu = rightClickRowNumber(2);
    ASSERT_TRUE(menu);
    EXPECT_EQ(titles(menu), QStringList {"Copy row values"}) << "a row outside the selection is selected alone";
    dismiss(menu);
}

TEST_F(PreviewTableMenus, ACopiedNullCellReadsNull)
{
    // Row 1's n is NULL: copied alone, and with its row.
    grid().selectColumns(IndexSet {1});
    // One column and one row together select a single cell, so the clipboard holds the bare word
    // with no tab or line break.
    grid().selectRows(IndexSet {1});
    grid().performAction(TableGridAction::copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("NULL"));
    // With the column selection emptied, the same row is copied across its columns; the tab after
    // NULL shows that the list follows.
    grid().selectColumns({});
    grid().selectRows(IndexSet {1});
    grid().performAction(TableGridAction::copy);
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("y\tNULL\t"))) << QApplication::clipboard()->text().toStdString();
}

TEST_F(PreviewTableMenus, ColumnMenuOpensTheProfileAndTheSortSheet)
{
    // The menu is a temporary that lives until the end of this statement, long enough because
    // choose() drains before it returns.
    choose(controller()->menus().columnMenu(1).get(), QStringLiteral("Profile..."));
    DocumentTabBarManager* tabs = tabBarManager(*fixture.document);
    ASSERT_TRUE(tabs && tabs->selectedTab());
    // The item built here serves only for its id: a profile tab is recognised by the frame it
    // belongs to.
    EXPECT_EQ(tabs->selectedTab()->id(), DocumentTabBarItem::profile(*frame)->id());

    auto menu = controller()->menus().columnMenu(0);
    QAction* custom = menu->findAction(QStringLiteral("Custom"));
    ASSERT_TRUE(custom);
    EXPECT_FALSE(custom->isEnabled()) << "the document has no window with a sort sheet";
    // From here on the document accepts sort sheets. The menu is built again below, since the item
    // of the first one was made while it did not.
    fixture.document->sheetsManager()->setPresentableTypes({typeid(SortByItem)});
    menu = controller()->menus().columnMenu(0);
    custom = menu->findAction(QStringLiteral("Custom"));
    ASSERT_TRUE(custom && custom->isEnabled());
    custom->trigger();
    // Choosing the item only opens a request for the sheet, filled with the clicked column; the
    // sort itself waits for the sheet to be completed.
    const auto sheet = fixture.document->sheetsManager()->openRequest<SortByItem>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->columns, std::vector<std::string> {"letter"});
    EXPECT_TRUE(frame->flowDataFrame()->transforms().empty()) << "no step before the sheet is done";
}

// The grid's column menu keeps its own "Clean" (Trim, Uppercase, Lowercase:
// each one step over every target column, one undo) and its own "Sort"
// (the targets in the table's order).
TEST_F(PreviewTableMenus, ColumnMenuCleansAndSortsTheTargetsAsOneStep)
{
    auto menu = controller()->menus().columnMenu(0);
    QAction* clean = menu->findAction(QStringLiteral("Clean"));
    ASSERT_TRUE(clean && clean->menu());
    EXPECT_EQ(titles(clean->menu()), (QStringList {"Trim", "Uppercase", "Lowercase"}));
    // findAction() also reaches into submenus: "Trim" is an item of "Clean", not of the column
    // menu itself.
    menu->findAction(QStringLiteral("Trim"))->trigger();
    drainEvents();
    ASSERT_EQ(frame->flowDataFrame()->transforms().size(), 1u);
    EXPECT_TRUE(frame->flowDataFrame()->transforms().back().as<TrimTransform>());

    // Both columns are targets and the menu is opened on the second, n. The sort must still begin
    // with letter, since the order of the descriptors decides which column sorts first.
    grid().selectColumns(IndexSet {0, 1});
    menu = controller()->menus().columnMenu(1);
    menu->findAction(QStringLiteral("Descending"))->trigger();
    drainEvents();
    ASSERT_EQ(frame->flowDataFrame()->transforms().size(), 2u);
    const auto* sort = frame->flowDataFrame()->transforms().back().as<SortTransform>();
    ASSERT_TRUE(sort);
    EXPECT_EQ(sort->descriptors,
        (std::vector<FrameSortDescriptor> {{"letter", SortOrder::reverse}, {"n", SortOrder::reverse}}))
        << "the targets in the table's order, not the clicked column first";
    // The step list is checked without waiting for a preview, because undo changes the steps at
    // once and only the computing comes later.
    fixture.document->undoManager().undo();
    fixture.document->undoManager().undo();
    EXPECT_TRUE(frame->flowDataFrame()->transforms().empty()) << "one undo each";
}

TEST_F(PreviewTableMenus, ColumnMenuRenameStartsTheTitleEditOnlyForItsOwnColumns)
{
    // Built by hand to get a menu anchored on column 2 whose only target is column 0. The relay
    // has to hear it first, or its "Rename" would reach nobody and the test would prove nothing.
    auto menu = std::make_unique<PreviewTableColumnMenu>(
        2, IndexSet {0}, std::vector<CastableType> {}, PreviewTableFeature::allFeatures().rawValue, nullptr);
    controller()->requests().hear(*menu);
    menu->findAction(QStringLiteral("Rename"))->trigger();
    EXPECT_FALSE(grid().headerEditIndex()) << "the anchor is not among the columns the menu acts on";
    // The counterpart: a menu made by the controller for column 1 has that column among its
    // targets, so the title edit opens there.
    controller()->menus().columnMenu(1)->findAction(QStringLiteral("Rename"))->trigger();
    EXPECT_EQ(grid().headerEditIndex(), 1);
}

TEST_F(PreviewTableMenus, TheTitlesCarryFilterButtonsOnlyWhileTheFrameShowsItsFilters)
{
    // The adapter looks at the frame's flag on each call, so switching it takes effect with no new
    // preview.
    frame->showFilters = false;
    EXPECT_FALSE(controller()->adapter().headerAccessory(grid(), 1));
    frame->showFilters = true;
    EXPECT_TRUE(controller()->adapter().headerAccessory(grid(), 1));
    frame->showFilters = false;
}

TEST_F(PreviewTableMenus, FilterButtonAnswersWhichColumnsAreFiltered)
{
    EXPECT_FALSE(controller()->adapter().isColumnFiltered(1));
    // The rule names its column, while the adapter is asked by index: "n" is column 1. Index 3 is
    // one past the last column and must answer false, not fail.
    FilterRule rule;
    rule.column = "n";
    frame->setFilters({rule});
    EXPECT_TRUE(controller()->adapter().isColumnFiltered(1));
    EXPECT_FALSE(controller()->adapter().isColumnFiltered(0));
    EXPECT_FALSE(controller()->adapter().isColumnFiltered(3)) << "outside the preview";
    EXPECT_FALSE(controller()->adapter().filterPanelColumn()) << "no panel is open";
    EXPECT_FALSE(controller()->adapter().showFilterPanel(nullptr, 7, QPointF())) << "no such column";
    // No widget is passed, so the panel opens from the given point alone.
    EXPECT_TRUE(controller()->adapter().showFilterPanel(nullptr, 1, QPointF(40, 40)));
    EXPECT_EQ(controller()->adapter().filterPanelColumn(), 1) << "the title shows the open panel";
    ASSERT_TRUE(controller()->adapter().filterPanelController().filterPanel());
    // The answer is checked without draining events, so the open column has to be cleared while
    // the panel closes.
    controller()->adapter().filterPanelController().filterPanel()->close();
    EXPECT_FALSE(controller()->adapter().filterPanelColumn()) << "closing the panel clears it";
}

// The panel as the person sees it open: a click on the filter glyph opens it
// beside the pointer, 20 pixels to its right; the keyboard (Alt+Down on the
// selected column), which has no pointer, opens it under the glyph.
TEST_F(PreviewTableMenus, TheFilterPanelOpensBesideTheClickOrUnderTheButtonFromTheKeyboard)
{
    frame->showFilters = true;
    grid().columnHeaderView()->update();
    TableGridHeaderView& header = *grid().columnHeaderView();
    const QRectF title = grid().rectOfColumn(1);
    // The glyph: 10 × 10, 6 pixels before the title's trailing edge.
    const int right = header.mapFrom(&grid(), QPoint(int(title.right()), 0)).x();
    // Sixteen pixels back from the title's edge are the 6 of the gap and the 10 of the glyph. With
    // the edge at 300 it covers 284 to 293, and in a header 24 high it covers 7 to 16.
    const QRect glyph(right - 16, header.height() / 2 - 5, 10, 10);
    FilterPanelController& panels = controller()->adapter().filterPanelController();
    const QRect screen = view->screen()->availableGeometry();
    // The exact positions below need a screen with room for the panel; on a smaller one it may not
    // be able to stand where it is asked to.
    ASSERT_GE(screen.width(), 800);
    ASSERT_GE(screen.height(), 500);

    // A point inside the glyph but neither its corner nor its middle, so a panel placed from the
    // glyph and not from the pointer would miss the expected position.
    const QPoint pressed = glyph.topLeft() + QPoint(7, 6);
    QTest::mouseClick(&header, Qt::LeftButton, {}, pressed);
    ASSERT_TRUE(panels.filterPanel());
    EXPECT_TRUE(panels.filterPanel()->isVisible());
    EXPECT_EQ(panels.filterPanel()->frameGeometry().topLeft(), header.mapToGlobal(pressed) + QPoint(20, 0))
        << "its top-left corner 20 pixels right of the pointer";
    EXPECT_EQ(controller()->adapter().filterPanelColumn(), 1);
    panels.filterPanel()->close();
    // Lets the first panel finish closing, so that the one found after the key press is the
    // keyboard's.
    drainEvents();

    // The shortcut acts on the selected column and goes to the focused grid, so both are set
    // before the key is pressed.
    grid().selectColumns(IndexSet {1}, false);
    grid().setFocus();
    QTest::keyClick(&grid(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(panels.filterPanel());
    // Ten pixels of glyph and a gap of four: the panel starts 14 below the glyph's top and lines
    // up with its left edge.
    EXPECT_EQ(panels.filterPanel()->frameGeometry().topLeft(), header.mapToGlobal(glyph.topLeft() + QPoint(0, 10 + 4)))
        << "from the keyboard: 4 pixels under the glyph";
    panels.filterPanel()->close();
    frame->showFilters = false;
}

} // namespace
} // namespace vorn
