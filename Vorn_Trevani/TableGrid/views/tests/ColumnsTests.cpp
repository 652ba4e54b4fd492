// Column widths (resize with undo, size to fit), moves by drag and drop, and
// renaming a title in place.

#include "GridFixture.h"

#include "VornTrevani/TableGrid/TableGridPasteboard.h"

#include "VornTrevani/Platform/ObservableUndoManager.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>

namespace vorn::test {
namespace {

// Gives the fixture's grid an undo manager, so the tests can read which steps a header gesture
// records as well as the widths it leaves.
class Columns : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        grid->setUndoManager(&undo);
    }
    // The trailing edge of a column title, `offset` points inside it.
    QPoint edgePoint(int64_t column, int offset = 2)
    {
        // The grid reports column rectangles in its own coordinates, while the mouse events go to
        // the header widget, so the point is mapped across. A larger offset lies further left,
        // deeper inside the column.
        const QRectF rect = grid->rectOfColumn(column);
        return columnHeader().mapFrom(grid.get(), QPoint(int(rect.right()) - offset, 12));
    }
    void dragEdge(int64_t column, int dx)
    {
        // Taken once, before the press: the edge itself moves as the column widens, and the
        // release has to land dx from where the drag began.
        const QPoint start = edgePoint(column);
        QTest::mousePress(&columnHeader(), Qt::LeftButton, Qt::NoModifier, start);
        QTest::mouseMove(&columnHeader(), start + QPoint(dx, 0));
        QTest::mouseRelease(&columnHeader(), Qt::LeftButton, Qt::NoModifier, start + QPoint(dx, 0));
    }
    ObservableUndoManager undo;
};

// One 60 point drag takes the column from 100 to 160 and the content from 1200 to 1260. Both
// numbers are followed through undo and redo, so the layout has to change along with the stored
// width. The last undo shows that redo put its step back on the stack.
TEST_F(Columns, AResizeUndoesToTheWidthBeforeAndRedoesToTheWidthAfter)
{
    dragEdge(2, 60);
    EXPECT_EQ(grid->widthForColumn(2), 160);
    EXPECT_EQ(table.widths.at(2), 160) << "the data source keeps the widths it is given";
    ASSERT_TRUE(undo.canUndo());
    EXPECT_EQ(undo.undoActionName(), "Resize Column");
    undo.undo();
    EXPECT_EQ(grid->widthForColumn(2), 100);
    EXPECT_EQ(grid->contentSize().width(), 1200);
    undo.redo();
    EXPECT_EQ(grid->widthForColumn(2), 160);
    EXPECT_EQ(grid->contentSize().width(), 1260);
    undo.undo();
    EXPECT_EQ(grid->widthForColumn(2), 100);
}

// Only the undo stack is checked here; the width that a 1 point drag leaves is not part of the
// rule.
TEST_F(Columns, AResizeOfOnePointLeavesNoUndoStep)
{
    dragEdge(1, 1);
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(Columns, ShrinkingStopsAtOneHundredPointsAndDraggingBackGrowsFromTheEdge)
{
    // The width is written straight into the data source, which the grid does not notice by
    // itself. The update must come before edgePoint, or the press would aim at the edge of the old
    // width.
    table.widths[3] = 150;
    grid->updateContentWidth();
    const QPoint start = edgePoint(3);
    QTest::mousePress(&columnHeader(), Qt::LeftButton, Qt::NoModifier, start);
    // 80 points off a width of 150 would leave 70, so the drag has to stop at 100 with the pointer
    // well to the left of the edge.
    QTest::mouseMove(&columnHeader(), start - QPoint(80, 0));
    EXPECT_EQ(grid->widthForColumn(3), 100);
    // Qt reports BitmapCursor for a cursor built from an image, so the shape alone does not show
    // that there is a picture; the pixmap is checked separately.
    EXPECT_EQ(columnHeader().cursor().shape(), Qt::BitmapCursor) << "at its narrowest: the resize-right cursor";
    EXPECT_FALSE(columnHeader().cursor().pixmap().isNull());
    // Back to 10 points right of the minimum edge: the column grows by those 10.
    const double minimumEdge = columnHeader().mapFrom(grid.get(), grid->rectOfColumn(3).topRight().toPoint()).x();
    QTest::mouseMove(&columnHeader(), QPoint(int(minimumEdge) + 10, start.y()));
    EXPECT_EQ(columnHeader().cursor().shape(), Qt::SizeHorCursor) << "growing again: the two-way cursor";
    QTest::mouseRelease(&columnHeader(), Qt::LeftButton, Qt::NoModifier, QPoint(int(minimumEdge) + 10, start.y()));
    // The press was 2 points inside the edge. Keeping that distance would put the width near 112,
    // outside the tolerance of 1, so this also checks that the growth is counted from the edge.
    EXPECT_NEAR(grid->widthForColumn(3), 110, 1);
}

// A boundary belongs to the column on its left, whichever side the pointer is on. Four points
// right of column 1's leading edge gives 0, and four points inside column 4's trailing edge gives
// 4.
TEST_F(Columns, ThePointerNearAnEdgeResizesTheColumnBeforeItButNotBeforeTheFirst)
{
    const QRectF second = grid->rectOfColumn(1);
    const QPoint insideLeading = columnHeader().mapFrom(grid.get(), QPoint(int(second.left()) + 4, 12));
    EXPECT_EQ(columnHeader().resizeEdgeAt(insideLeading), 0);
    const QRectF first = grid->rectOfColumn(0);
    // The leading edge of column 0 has no column before it, so there is nothing to resize and the
    // result is empty rather than -1.
    EXPECT_EQ(columnHeader().resizeEdgeAt(columnHeader().mapFrom(grid.get(), QPoint(int(first.left()) + 4, 12))),
        std::nullopt);
    EXPECT_EQ(columnHeader().resizeEdgeAt(edgePoint(4, 4)), 4);
}

TEST_F(Columns, DoubleClickingAnEdgeSizesTheSelectedColumnsToFitAsOneUndoStep)
{
    // The long title makes the fitted width of column 1 exceed 100, so the later undo to 100 is a
    // visible change.
    table.renamedTitles[1] = QStringLiteral("a rather long title for this column");
    grid->selectColumns(IndexSet{0, 1, 2});
    // The edge belongs to column 1, which is part of the selection, and that is why columns 0 and
    // 2 are sized too.
    QTest::mouseDClick(&columnHeader(), Qt::LeftButton, Qt::NoModifier, edgePoint(1));
    const double fitted = grid->widthForColumn(1);
    EXPECT_GT(fitted, 100);
    EXPECT_LE(fitted, 800);
    EXPECT_EQ(fitted, grid->fittingWidth(1));
    // Only the presence of a width is checked for the other two columns, since their fitted value
    // is not known here.
    EXPECT_NE(table.widths.count(0), 0u) << "every selected column was sized";
    EXPECT_NE(table.widths.count(2), 0u);
    ASSERT_TRUE(undo.canUndo());
    undo.undo();
    EXPECT_EQ(grid->widthForColumn(1), 100);
    // One undo must empty the stack: the three widths form a single step, and the presses that
    // make up the double-click may not leave steps of their own.
    EXPECT_FALSE(undo.canUndo());
    undo.redo();
    EXPECT_EQ(grid->widthForColumn(1), fitted);
}

TEST_F(Columns, DroppingColumnsMovesThemAndAnnouncesWhereTheyLanded)
{
    grid->selectColumns(IndexSet{1, 2});
    // The payload is built from the current selection, so the columns have to be selected first.
    std::unique_ptr<QMimeData> payload = grid->makeColumnDragPayload();
    ASSERT_TRUE(payload);
    const QRectF target = grid->rectOfColumn(4);
    // A point in the right half of a column means "after it": three quarters across column 4 gives
    // drop position 5, as the check on dropColumn shows.
    const QPointF rightHalf(target.left() + target.width() * 0.75, 40);
    EXPECT_EQ(grid->dragUpdated(*payload, rightHalf), Qt::MoveAction);
    EXPECT_EQ(content().dropColumn(), 5);
    // The spy is attached after the drag update, so what it counts comes from the drop alone.
    QSignalSpy moved(grid.get(), &TableGrid::didMoveColumns);
    EXPECT_TRUE(grid->performDrop(*payload, rightHalf));
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved[0][0].value<IndexSet>(), (IndexSet{1, 2}));
    // The first argument holds the old positions and this one the new. Position 5 is counted
    // before the columns are taken out; both stood to its left, so they land from 5 - 2 = 3
    // onwards, at 3 and 4.
    EXPECT_EQ(moved[0][1].value<IndexSet>(), (IndexSet{3, 4}));
    // The order lists the original column at each position, so positions 3 and 4 now hold columns
    // 1 and 2.
    EXPECT_EQ(table.order[3], 1);
    EXPECT_EQ(table.order[4], 2);
    EXPECT_EQ(grid->selectedColumnIndexes(), (IndexSet{1, 2})) << "the grid makes no selection change";
}

TEST_F(Columns, ColumnsFromAnotherGridAreAnExternalDropAndPayloadsWithoutAnIdAreRefused)
{
    // A data source that accepts columns from elsewhere. It only records the drop position, and
    // its true becomes the result of performDrop.
    struct External : GeneratedTable {
        using GeneratedTable::GeneratedTable;
        std::vector<int64_t> drops;
        std::optional<bool> dropExternalColumns(TableGrid&, int64_t dropColumn, const QMimeData&) override
        {
            drops.push_back(dropColumn);
            return true;
        }
    };
    // The fixture's list owns the new data source, so it outlives this statement. The cast back is
    // valid because the element was created as External in the same expression.
    auto& target = static_cast<External&>(*others.emplace_back(std::make_unique<External>(10, 6)));
    show(target);
    QMimeData foreign;
    foreign.setData(tableGridPasteboard::columnType, tableGridPasteboard::encodeIndexes({0}));
    const QRectF column = grid->rectOfColumn(2);
    // The left half of column 2 means "before it", hence the drop position 2 below.
    const QPointF leftHalf(column.left() + 5, 40);
    EXPECT_FALSE(grid->performDrop(foreign, leftHalf)) << "no data-source id";
    // A random id cannot be expected to match the shown data source, so the same payload now
    // counts as coming from another grid. It goes to dropExternalColumns, and the list of own
    // column moves stays empty.
    foreign.setData(tableGridPasteboard::dataSourceIdType, tableGridPasteboard::encodeDataSourceId(Uuid::random()));
    EXPECT_TRUE(grid->performDrop(foreign, leftHalf));
    EXPECT_EQ(target.drops, std::vector<int64_t>{2});
    EXPECT_TRUE(target.columnMoves.empty());
    QMimeData garbage;
    // The format name is right but the bytes do not decode to indexes; the drag has to be refused
    // without a drop being tried.
    garbage.setData(tableGridPasteboard::columnType, "not an index set");
    EXPECT_EQ(grid->dragUpdated(garbage, leftHalf), Qt::IgnoreAction);
}

TEST_F(Columns, RowDragsOverTheHeaderOrBelowTheLastRowAreRefused)
{
    // Five rows leave empty space below the last one. The grid takes up the new count only on
    // reloadData.
    table.rowCount = 5;
    grid->reloadData();
    grid->selectRows(IndexSet{1});
    std::unique_ptr<QMimeData> payload = grid->makeRowDragPayload();
    ASSERT_TRUE(payload);
    EXPECT_EQ(grid->dragUpdated(*payload, QPointF(100, 10)), Qt::IgnoreAction);
    // Header 24, five rows of 20 and 30 more give y = 154, which is 30 points below the last row.
    EXPECT_EQ(grid->dragUpdated(*payload, QPointF(100, 24 + 5 * 20 + 30)), Qt::IgnoreAction);
    // y = 54 is 30 points into the rows and so on row 1, a valid place; here the refusal comes
    // from the data source, not from the position.
    EXPECT_FALSE(grid->performDrop(*payload, QPointF(100, 24 + 30))) << "this data source moves no rows";
}

TEST_F(Columns, DoubleClickingATitleOpensTheRenameFieldAndReturnRenamesOnce)
{
    QTest::mouseDClick(&columnHeader(), Qt::LeftButton, Qt::NoModifier, titlePoint(3));
    QLineEdit* field = columnHeader().renameField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(grid->headerEditIndex(), 3);
    EXPECT_EQ(field->text(), "amount_3");
    // The keys replace "amount_3" instead of adding to it, so the field has to open with its text
    // selected.
    QTest::keyClicks(field, "total");
    QTest::keyClick(field, Qt::Key_Return);
    QApplication::processEvents();
    // Comparing the whole list also catches a second report, for example one sent when the closing
    // field loses focus.
    EXPECT_EQ(table.renames, (std::vector<std::pair<int64_t, QString>>{{3, "total"}}));
    EXPECT_EQ(columnHeader().renameField(), nullptr);
    EXPECT_EQ(grid->headerEditIndex(), std::nullopt);
    EXPECT_EQ(grid->headerString(3), "total");
}

TEST_F(Columns, EscapeEndsARenameWithoutReportAndAnUnchangedTitleReportsNothing)
{
    // Setting the index from code opens the same field as a double-click on the title.
    grid->setHeaderEditIndex(2);
    QTest::keyClicks(columnHeader().renameField(), "x");
    QTest::keyClick(columnHeader().renameField(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(table.renames.empty());
    EXPECT_EQ(grid->headerString(2), "city_2");

    grid->setHeaderEditIndex(2);
    // Nothing is typed this time, so Return commits the title as it was, and the data source must
    // not hear of it.
    QTest::keyClick(columnHeader().renameField(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(table.renames.empty());
}

TEST_F(Columns, AClickOutsideTheRenameFieldCommitsAndStillSelects)
{
    grid->setHeaderEditIndex(1);
    QTest::keyClicks(columnHeader().renameField(), "renamed");
    // The one click does two jobs: it ends the rename with a commit and still reaches the cell, so
    // column 4 becomes selected.
    QTest::mouseClick(&content(), Qt::LeftButton, Qt::NoModifier, cellPoint(4, 4));
    QApplication::processEvents();
    EXPECT_EQ(table.renames, (std::vector<std::pair<int64_t, QString>>{{1, "renamed"}}));
    EXPECT_EQ(grid->selectedColumnIndexes(), IndexSet{4});
}

TEST_F(Columns, ReturnOnAWholeColumnOpensItsRenameUnlessSomeoneHandlesTheDoubleClick)
{
    grid->selectColumns(IndexSet{5});
    key(Qt::Key_Return);
    EXPECT_EQ(grid->headerEditIndex(), 5);
    // Closes the field opened by the first Return, so the second one starts with no rename under
    // way.
    columnHeader().endRename(false);
    std::vector<int64_t> handled;
    QObject owner;
    // Having a receiver connected is what changes the outcome: Return then reports the column and
    // opens no field. The context object is declared after the list, so it is destroyed first and
    // takes the connection with it.
    QObject::connect(grid.get(), &TableGrid::columnDoubleClicked, &owner, [&](qint64 column) { handled.push_back(column); });
    key(Qt::Key_Return);
    EXPECT_EQ(grid->headerEditIndex(), std::nullopt);
    EXPECT_EQ(handled, std::vector<int64_t>{5});
}

} // namespace
} // namespace vorn::test

namespace vorn::test {
namespace {

class HeaderMarks : public GridFixture {
protected:
    // Ten rows and six columns, which makes column 5 the last one; the marker test depends on
    // that.
    HeaderMarks()
        : GridFixture(10, 6)
    {
    }
};

TEST_F(HeaderMarks, DeletedColumnMarkersStandAtTheLeadingEdgeOrAfterTheLastColumn)
{
    TableDiff step;
    // Each entry pairs a column position with the names deleted there. Position 9 lies beyond the
    // six columns, so its marker falls back to the trailing edge of column 5.
    step.deletedColumnMarkers = {{0, {"gone"}}, {9, {"x", "y"}}};
    table.mark(std::make_shared<TableDiffAnnotation>(step));
    const std::vector<TableGridHeaderView::DeletedMarker> markers = columnHeader().deletedColumnMarkers();
    ASSERT_EQ(markers.size(), 2u);
    const QRectF first = grid->contentRectOfColumn(0);
    const QRectF last = grid->contentRectOfColumn(5);
    EXPECT_DOUBLE_EQ(markers[0].hitRect.center().x(), first.left());
    EXPECT_DOUBLE_EQ(markers[1].hitRect.center().x(), last.right());
    // Twenty points centred on the edge give ten on either side, so the click 8 points to the left
    // still hits.
    EXPECT_EQ(markers[0].hitRect.width(), 20);
    // A click within ten points of a marker lists the deleted names.
    QTest::mouseClick(&columnHeader(), Qt::LeftButton, Qt::NoModifier,
        QPoint(int(markers[1].hitRect.center().x()) - 8, 12));
    ASSERT_NE(columnHeader().deletedColumnsPopover(), nullptr);
    const QList<QLabel*> labels = columnHeader().deletedColumnsPopover()->findChildren<QLabel*>();
    QStringList texts;
    for (const QLabel* label : labels)
        texts << label->text();
    EXPECT_EQ(texts, (QStringList{"Deleted Columns", "x", "y"}));
    EXPECT_TRUE(grid->selectedColumnIndexes().isEmpty()) << "the click did not select";
}

TEST_F(HeaderMarks, ARightClickOnATitleSelectsItAndOutlinesItWhileTheMenuIsOpen)
{
    // The owner answers a menu request with its menu.
    QPointer<QMenu> shown;
    QObject::connect(grid.get(), &TableGrid::columnMenuRequested, grid.get(), [&](qint64 column, const QPoint& at) {
        auto menu = std::make_unique<QMenu>();
        menu->addAction("Sort");
        // The weak pointer is taken before ownership moves to the grid; it turns null if the grid
        // deletes the menu.
        shown = menu.get();
        // The grid only emits the request. Passing the column back here is what sets the menu
        // anchor checked below.
        grid->showMenu(std::move(menu), at, column, std::nullopt);
    });
    grid->selectColumns(IndexSet{0, 1}, false);
    const QPoint title = titlePoint(3);
    // The event is built by hand and sent directly, so the selection and the anchor can be checked
    // as soon as sendEvent returns.
    QContextMenuEvent click(QContextMenuEvent::Mouse, title, columnHeader().mapToGlobal(title));
    QApplication::sendEvent(&columnHeader(), &click);
    EXPECT_EQ(grid->selectedColumnIndexes(), IndexSet{3});
    EXPECT_EQ(grid->columnMenuAnchor(), 3);
    EXPECT_EQ(grid->rowMenuAnchor(), std::nullopt);
    ASSERT_TRUE(shown);
    shown->close();
    QApplication::processEvents();
    EXPECT_EQ(grid->columnMenuAnchor(), std::nullopt);

    // Within a multi-column selection the selection stays.
    grid->selectColumns(IndexSet{2, 3}, false);
    // Column 3 belongs to the selection this time, so the click leaves both columns selected. The
    // handler runs again, and shown now points to a second menu.
    QApplication::sendEvent(&columnHeader(), &click);
    EXPECT_EQ(grid->selectedColumnIndexes(), (IndexSet{2, 3}));
    shown->close();
    QApplication::processEvents();
}

// The Menu key and Shift+F10 ask for the menu of what is selected, as a
// right click on it would, at its title, number or cell; Alt+Down clicks
// the one selected column's title accessory (a frame's filter button).
TEST_F(HeaderMarks, TheMenuKeyAndShiftF10AskForTheSelectionsMenuWhereItStands)
{
    struct Asked {
        QString kind;
        qint64 column = -1;
        qint64 row = -1;
        QPoint at;
    };
    std::vector<Asked> asked;
    QObject::connect(grid.get(), &TableGrid::columnMenuRequested, grid.get(),
        [&](qint64 column, const QPoint& at) { asked.push_back({QStringLiteral("column"), column, -1, at}); });
    QObject::connect(grid.get(), &TableGrid::rowMenuRequested, grid.get(),
        [&](qint64 row, const QPoint& at) { asked.push_back({QStringLiteral("row"), -1, row, at}); });
    QObject::connect(grid.get(), &TableGrid::cellMenuRequested, grid.get(),
        [&](qint64 column, qint64 row, const QPoint& at) { asked.push_back({QStringLiteral("cell"), column, row, at}); });

    // With several columns or rows selected, the request names the lowest: {4, 2} gives 2 and {7,
    // 3} gives 3. A -1 stands for the axis that the request does not name.
    const struct {
        IndexSet columns;
        IndexSet rows;
        const char* kind;
        qint64 column;
        qint64 row;
    } cases[] = {
        {IndexSet{4, 2}, {}, "column", 2, -1},
        {{}, IndexSet{7, 3}, "row", -1, 3},
        {IndexSet{1}, IndexSet{5}, "cell", 1, 5},
    };
    for (const auto& row : cases) {
        // Both selections are set on each pass, so an empty set clears what the case before left
        // behind.
        grid->selectColumns(row.columns, false);
        grid->selectRows(row.rows, false);
        asked.clear();
        QTest::keyClick(grid.get(), Qt::Key_F10, Qt::ShiftModifier);
        // The event's own position, (5, 5), must not decide anything; the request has to follow
        // the selection. With Shift+F10 before it, that makes two requests per case.
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5), grid->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(grid.get(), &menuKey);
        ASSERT_EQ(asked.size(), 2u) << row.kind;
        for (const Asked& request : asked) {
            EXPECT_EQ(request.kind, QString::fromLatin1(row.kind));
            EXPECT_EQ(request.column, row.column);
            EXPECT_EQ(request.row, row.row);
        }
        // Where a right click on it would open it: under its title, on its row.
        const QPoint at = grid->mapFromGlobal(asked.front().at);
        if (row.column >= 0) {
            const QRectF title = grid->rectOfColumn(row.column);
            EXPECT_GE(at.x(), title.left()) << row.kind;
            EXPECT_LT(at.x(), title.right()) << row.kind;
        }
        if (row.row >= 0)
            EXPECT_NEAR(at.y(), grid->rectOfRow(row.row).bottom(), 1) << row.kind;
        else
            EXPECT_EQ(at.y(), int(TableGrid::columnHeaderHeight));
    }

    grid->selectColumns({}, false);
    grid->selectRows({}, false);
    asked.clear();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5), grid->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(grid.get(), &menuKey);
    EXPECT_TRUE(asked.empty()) << "nothing selected, no menu";
    // Qt events start out accepted, so this shows that the grid ignored the event and left it to
    // its parents.
    EXPECT_FALSE(menuKey.isAccepted());
}

namespace {

struct AccessoryClick {
    QRectF screenFrame;
    std::optional<QPointF> point;
};

// Records clicks in a list owned by the table, because the table makes a new button on each
// request and a button could not keep them itself. The list has to outlive the buttons.
class FilterButton final : public TableGridHeaderAccessory {
public:
    explicit FilterButton(std::vector<AccessoryClick>& clicks)
        : m_clicks(clicks)
    {
    }
    QSizeF size() const override { return {14, 14}; }
    void draw(QPainter&, const QRectF&, bool) const override { }
    void click(const std::optional<QPointF>& point, const QRectF& screenFrame) override
    {
        m_clicks.push_back({screenFrame, point});
    }

private:
    std::vector<AccessoryClick>& m_clicks;
};

class TableWithFilters final : public GeneratedTable {
public:
    using GeneratedTable::GeneratedTable;
    std::shared_ptr<TableGridHeaderAccessory> headerAccessory(TableGrid&, int64_t) override
    {
        return std::make_shared<FilterButton>(clicks);
    }
    std::vector<AccessoryClick> clicks;
};

} // namespace

TEST_F(HeaderMarks, AltDownClicksTheSelectedColumnsTitleAccessory)
{
    // Thirty columns put column 25 far enough right that the grid has to scroll before its
    // accessory can be clicked.
    auto& filtered = *others.emplace_back(std::make_unique<TableWithFilters>(10, 30));
    show(filtered);
    auto& clicks = static_cast<TableWithFilters&>(filtered).clicks;
    grid->selectColumns(IndexSet{25}, false);
    QTest::keyClick(grid.get(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_EQ(clicks.size(), 1u);
    // Read after the key press, since scrolling has moved the title. It is then mapped to the
    // screen, where the recorded frame is given.
    const QRect title = grid->rectOfColumn(25).toAlignedRect();
    EXPECT_TRUE(QRect(grid->mapToGlobal(title.topLeft()), title.size()).intersects(clicks.front().screenFrame.toAlignedRect()))
        << "the column came into view and its own accessory was clicked";
    EXPECT_FALSE(clicks.front().point) << "the keyboard's click has no pointer";
    EXPECT_TRUE(grid->visibleContentRect().intersects(grid->contentRectOfColumn(25)));

    grid->selectColumns(IndexSet{1, 2}, false);
    QTest::keyClick(grid.get(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(clicks.size(), 1u) << "two columns: no one accessory to open";

    // A press on the accessory hands it the pointer, in its own frame.
    grid->selectColumns(IndexSet{1}, false);
    // The keyboard click is used here to learn where column 1's accessory stands on the screen.
    QTest::keyClick(grid.get(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_EQ(clicks.size(), 2u);
    TableGridHeaderView& header = *grid->columnHeaderView();
    // Three points right and four down from the accessory's corner, inside its 14 by 14 size; the
    // same (3, 4) must come back as the click point.
    const QPoint inside = header.mapFromGlobal(clicks.back().screenFrame.topLeft().toPoint() + QPoint(3, 4));
    QTest::mouseClick(&header, Qt::LeftButton, {}, inside);
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks.back().point, std::optional<QPointF>(QPointF(3, 4)));
    EXPECT_EQ(clicks.back().screenFrame, clicks[1].screenFrame) << "the same accessory";
}

TEST_F(HeaderMarks, ARightClickBelowTheLastRowOpensNoMenuAndKeepsTheSelection)
{
    table.rowCount = 3;
    grid->reloadData();
    grid->selectRows(IndexSet{1}, false);
    // Row header coordinates start at the first row, so three rows end at 60 and y = 100 is 40
    // points below them.
    const QPoint below(10, 3 * 20 + 40);
    QContextMenuEvent click(QContextMenuEvent::Mouse, below, rowHeader().mapToGlobal(below));
    QApplication::sendEvent(&rowHeader(), &click);
    EXPECT_EQ(grid->selectedRowIndexes(), IndexSet{1});
    EXPECT_EQ(grid->rowMenuAnchor(), std::nullopt);
}

} // namespace
} // namespace vorn::test
