// The Structure pane and its neighbours as a person uses them (offscreen):
// the outline's rows, selection kept and made from code, the axis rows the
// user opened, dragging rows to restack, renaming in place, the eye
// buttons, the keys and the context menu; the sidebar's scopes; the
// inspector's empty state; and the element edits on a tab's controller, one
// undo step each, through the clipboard too.

#include "ChartStructureFixtures.h"
#include "PipelineTestSupport.h"

#include "VornTrevani/Assets/DocumentAssetStore.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Exploration/ChartElementIds.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnsView.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/ExplorationViews/ExplorationInspectorView.h"
#include "VornTrevani/ExplorationViews/ExplorationItemContextMenu.h"
#include "VornTrevani/ExplorationViews/ExplorationItemEdits.h"
#include "VornTrevani/ExplorationViews/ExplorationSidebar.h"
#include "VornTrevani/ExplorationViews/ExplorationStructureCellDelegate.h"
#include "VornTrevani/ExplorationViews/ExplorationStructureModel.h"
#include "VornTrevani/ExplorationViews/ExplorationStructureView.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include "VornTrevani/ControlsViews/ScopeSegmentedControl.h"

#include "VornCharts/ChartViewCore.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::chart;

namespace {

// The line edit of the rename in progress (a cancelled one's goes later).
QLineEdit* renameField(const ExplorationStructureView& view)
{
    // Closed editors are removed with a deferred delete, and passing nullptr delivers such
    // deletions for every object. Without this the search below could still meet the old field. A
    // pointer a test kept to a closed editor may dangle after this call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A widget counts as visible only when its ancestors are shown too, so the view must be on
    // screen for a rename to be found. With no rename open the result is null.
    for (QLineEdit* field : view.findChildren<QLineEdit*>())
        if (field->isVisible())
            return field;
    return nullptr;
}

// Looks the row up afresh on each call, since a plain QModelIndex must not be kept across a reload
// or a move. An id is an item's own, such as "bar", or an item's and a part's joined by "::", such
// as "x-axis::ticks".
QModelIndex row(const ExplorationStructureView& view, const std::string& id)
{
    return view.structureModel().indexOfId(id);
}

// Reads the order from the model, so it shows what a drop did to the rows themselves, apart from
// what the reorder signal reports. The Plot Area's own id is not in the list.
std::vector<std::string> itemRowIds(const ExplorationStructureView& view)
{
    std::vector<std::string> ids;
    for (const StructureNode& node : view.structureModel().itemNodes())
        ids.push_back(node.id);
    return ids;
}

// An outline that is laid out and on screen, which tests need when they aim the mouse at a row or
// look for an open editor.
struct ShownOutline {
    ExplorationStructureView view;
    ShownOutline()
    {
        view.resize(320, 600);
        view.reload(test::structureChart().items);
        view.show();
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor. A failure here lets the test body go on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // The rectangle is in viewport coordinates, so events aimed with it must go to
    // view.viewport(), not to the view. It is empty for a row inside a collapsed parent, so expand
    // the parent first.
    QRect rectOf(const std::string& id) { return view.visualRect(row(view, id)); }
};

} // namespace

TEST(ExplorationStructure, TheOutlineListsThePlotAreaItsItemsAndTheirParts)
{
    ExplorationStructureView view;
    // Attached before the reload, so it watches the rows arrive. In Fatal mode a breach of the
    // item model contract ends the whole process instead of failing one expectation.
    QAbstractItemModelTester tester(&view.structureModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    view.reload(test::structureChart().items);
    const QModelIndex root = view.structureModel().rootIndex();
    EXPECT_EQ(root.data().toString(), "Plot Area");
    // Counts the Plot Area's direct children only. Parts such as "y-axis::label" sit one level
    // down, under their item, and do not add to the nine.
    EXPECT_EQ(view.structureModel().rowCount(root), 9);
    EXPECT_TRUE(view.isExpanded(root));
    EXPECT_FALSE(view.isExpanded(row(view, "x-axis"))) << "axes stay collapsed until opened";
    // Unlike an axis, the range mark is open from the first load, so its part rows can be seen
    // without a click.
    EXPECT_TRUE(view.isExpanded(row(view, "range")));
    EXPECT_EQ(row(view, "y-axis::label").data().toString(), "Label");
    EXPECT_FALSE(row(view, "grid-bottom").data(ExplorationStructureModel::ItemVisibleRole).toBool());
    // The editable flag marks which rows can be renamed. The rename tests below use "text" as a
    // row that can and "bar" as one that cannot.
    EXPECT_TRUE(row(view, "text").flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(row(view, "bar").flags() & Qt::ItemIsEditable);
}

TEST(ExplorationStructure, SelectionFromCodeIsSilentExpandsItsAxisAndSurvivesReloads)
{
    ExplorationStructureView view;
    view.reload(test::structureChart().items);
    QSignalSpy selected(&view, &ExplorationStructureView::elementSelected);
    // The axis is still collapsed here, so selecting one of its parts has to open it for the
    // selected row to be seen.
    view.selectItem("x-axis::ticks");
    EXPECT_EQ(view.selectedNodeId(), std::optional<std::string>("x-axis::ticks"));
    EXPECT_TRUE(view.isExpanded(row(view, "x-axis")));
    view.selectItem("legend::nothing"); // no row of its own: its item's
    EXPECT_EQ(view.selectedNodeId(), std::optional<std::string>("legend"));
    // Neither the full id nor the item it would belong to has a row, so the selection is cleared.
    // The legend selected just before must not remain.
    view.selectItem("nothing::at::all");
    EXPECT_EQ(view.selectedNodeId(), std::nullopt);
    // Covers all three calls above: selectItem moves the selection, and even clears it, without
    // reporting a choice by the user.
    EXPECT_EQ(selected.count(), 0);

    // The user opens an axis; reloads keep it open and the selection kept.
    view.selectionModel()->setCurrentIndex(row(view, "text"), QItemSelectionModel::ClearAndSelect);
    // A change through the selection model, the way clicks and arrow keys make it, is reported.
    // Taking the entry out empties the spy, so the later count of 0 speaks for the reload alone.
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.takeFirst().at(0).value<std::optional<std::string>>(), std::optional<std::string>("text"));
    view.collapse(row(view, "x-axis"));
    view.expand(row(view, "y-axis"));
    view.reload(test::structureChart().items);
    EXPECT_TRUE(view.isExpanded(row(view, "y-axis")));
    EXPECT_FALSE(view.isExpanded(row(view, "x-axis")));
    EXPECT_EQ(view.selectedNodeId(), std::optional<std::string>("text"));
    EXPECT_EQ(selected.count(), 0);
    // The x-axis is absent because selectItem opened it and it was then collapsed. The range row
    // is absent although it starts open, so the set holds what was opened by hand, not everything
    // that is open.
    EXPECT_EQ(view.userExpandedIds(), std::set<std::string> {"y-axis"});
}

TEST(ExplorationStructure, ItemRowsDropOnlyBetweenThePlotAreasChildren)
{
    ExplorationStructureView view;
    std::vector<ChartItem> items;
    for (const char* id : {"a", "b", "c", "d", "e"})
        items.push_back(test::textItem(id, id));
    view.reload(items);
    ExplorationStructureModel& model = view.structureModel();
    QSignalSpy reorders(&view, &ExplorationStructureView::reorderRequested);
    const QModelIndex root = model.rootIndex();
    // QAbstractItemModel::mimeData hands the object to its caller, hence the unique_ptr. The drop
    // calls below only borrow it.
    std::unique_ptr<QMimeData> dragged(model.mimeData({row(view, "c")}));
    ASSERT_TRUE(dragged);
    // In Qt's drop arguments row -1 means on the parent itself, and row n means in front of its
    // child n. An invalid parent stands for the top level, beside the Plot Area.
    EXPECT_FALSE(model.canDropMimeData(dragged.get(), Qt::MoveAction, -1, 0, row(view, "a"))) << "onto a row";
    EXPECT_FALSE(model.canDropMimeData(dragged.get(), Qt::MoveAction, 0, 0, {})) << "at the top level";
    EXPECT_FALSE(model.canDropMimeData(dragged.get(), Qt::MoveAction, -1, 0, root)) << "onto the Plot Area";
    EXPECT_FALSE(model.mimeData({root})) << "the Plot Area does not move";

    // Row 0 is the place in front of "a". The dragged "c" comes from index 2, below the target, so
    // the target needs no adjustment and "a" and "b" each move down one.
    ASSERT_TRUE(model.dropMimeData(dragged.get(), Qt::MoveAction, 0, 0, root));
    EXPECT_EQ(itemRowIds(view), (std::vector<std::string> {"c", "a", "b", "d", "e"}));
    // One drop gives one signal, and it carries the complete new order rather than a from and a to
    // index.
    ASSERT_EQ(reorders.count(), 1);
    EXPECT_EQ(reorders.takeFirst().at(0).value<std::vector<std::string>>(),
        (std::vector<std::string> {"c", "a", "b", "d", "e"}));
    EXPECT_EQ(view.selectedNodeId(), std::optional<std::string>("c"));

    // Third row to index 3: after the one-below adjustment it stays third.
    view.reload(items);
    std::unique_ptr<QMimeData> third(model.mimeData({row(view, "c")}));
    // Row 3 means in front of "d", counted while "c" is still at index 2. Taking "c" out moves "d"
    // up to 2, so the landing index is 3 - 1 = 2 and the order stays as it was. Without the
    // subtraction "c" would land behind "d".
    ASSERT_TRUE(model.dropMimeData(third.get(), Qt::MoveAction, 3, 0, model.rootIndex()));
    EXPECT_EQ(itemRowIds(view), (std::vector<std::string> {"a", "b", "c", "d", "e"}));
}

// Over the middle of an item row a drag aims at the row itself, which takes
// no drop: no line is drawn (not even the last accepted place's) and a drop
// there moves nothing. Near a row's top or bottom edge it aims between the
// rows, and the line shows where the row would land.
TEST(ExplorationStructure, ADragOverAnItemRowsMiddleIsRefusedAndItsEdgesAimBetweenRows)
{
    ExplorationStructureView view;
    std::vector<ChartItem> items;
    for (const char* id : {"a", "b", "c", "d", "e"})
        items.push_back(test::textItem(id, id));
    view.resize(320, 400);
    view.reload(items);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ExplorationStructureModel& model = view.structureModel();
    QSignalSpy reorders(&view, &ExplorationStructureView::reorderRequested);
    std::unique_ptr<QMimeData> dragged(model.mimeData({row(view, "c")}));
    ASSERT_TRUE(dragged);
    // Pixels that differ from the outline before the drag, left of the
    // hovered row's eye.
    const QImage before = view.viewport()->grab().toImage();
    // Counts the pixels that differ from the picture taken before the drag. The rightmost 48
    // columns are left out, because an eye may appear there under the pointer and would pass for a
    // drop line. In an image 320 wide, columns 0 to 271 are compared.
    const auto changedPixels = [&] {
        // grab() paints the viewport on the spot, drop line included, so no pending repaint has to
        // be waited for.
        const QImage now = view.viewport()->grab().toImage();
        int changed = 0;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width() - 48; ++x)
                changed += now.pixel(x, y) != before.pixel(x, y);
        return changed;
    };
    enum class Where { topEdge, middle, bottomEdge };
    struct Case {
        const char* name;
        const char* over;
        Where where;
        bool accepted;
    };
    // The refused places come after accepted ones: a line left over from
    // those must not show.
    for (const Case c : {Case {"a row's top edge", "a", Where::topEdge, true},
             Case {"the middle of a row", "a", Where::middle, false},
             Case {"a row's bottom edge", "e", Where::bottomEdge, true},
             Case {"the middle of another row", "e", Where::middle, false}}) {
        SCOPED_TRACE(c.name);
        const QRect rect = view.visualRect(row(view, c.over));
        // One pixel inside the edge still hits the named row and not its neighbour, yet is near
        // enough to the edge to aim between rows.
        const int y = c.where == Where::topEdge ? rect.top() + 1
            : c.where == Where::bottomEdge      ? rect.bottom() - 1
                                                : rect.center().y();
        const QPoint at(rect.center().x(), y);
        // The drag events are made by hand, since a real QDrag would run an event loop of its own.
        // Each move follows an enter, the order a widget gets from Qt.
        QDragEnterEvent enter(at, Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
        EXPECT_EQ(move.isAccepted(), c.accepted);
        // Checked in both directions: an accepted place must change the picture, and a refused one
        // must leave it equal to the one before the drag.
        EXPECT_EQ(changedPixels() > 0, c.accepted) << "the line shows only where a drop lands";
        if (!c.accepted) {
            // After a refused move Qt would normally deliver no drop. Sending one anyway checks
            // that the drop handling refuses by itself and does not lean on the move's answer.
            QDropEvent drop(QPointF(at), Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view.viewport(), &drop);
            EXPECT_EQ(itemRowIds(view), (std::vector<std::string> {"a", "b", "c", "d", "e"}));
            EXPECT_EQ(reorders.count(), 0);
        } else {
            // Ends the accepted drag without dropping, so the rows are still "a" to "e" when the
            // next place is tried.
            QDragLeaveEvent leave;
            QApplication::sendEvent(view.viewport(), &leave);
        }
    }
}

// The row under a press is selected when the button goes down, before a
// drag can start, so a drag always moves the row it began on; a press on a
// row's disclosure arrow opens or closes the row and selects nothing.
TEST(ExplorationStructure, APressSelectsItsRowAtOnceButNotOnTheDisclosureArrow)
{
    ShownOutline shown;
    ExplorationStructureView& view = shown.view;
    QSignalSpy selected(&view, &ExplorationStructureView::elementSelected);
    const QPoint bar = shown.rectOf("bar").center();
    // Only the press is sent, and the release follows after the checks. A full click here could
    // not tell selecting on press from selecting on release.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, bar);
    EXPECT_EQ(view.selectedNodeId(), std::optional<std::string>("bar")) << "selected while the button is down";
    EXPECT_EQ(selected.count(), 1) << "and reported as the user's choice";
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, bar);

    const QModelIndex axis = row(view, "x-axis");
    const bool wasExpanded = view.isExpanded(axis);
    const QRect axisRect = shown.rectOf("x-axis");
    // A row's rectangle starts to the right of its branch column, which is one indentation wide,
    // so half an indentation back is the middle of the arrow. With a left edge of 40 and an
    // indentation of 20, the click goes to x = 30.
    const QPoint arrow(axisRect.left() - view.indentation() / 2, axisRect.center().y());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, arrow);
    EXPECT_NE(view.isExpanded(axis), wasExpanded) << "the arrow opens or closes the row";
    EXPECT_EQ(view.selectedNodeId(), std::optional<std::string>("bar")) << "and selects nothing";
    // The count is still the one from the press on "bar", so the arrow click did not even select
    // the same row anew.
    EXPECT_EQ(selected.count(), 1);
}

TEST(ExplorationStructure, RenamingInPlaceCommitsOnReturnAndNotOnEscape)
{
    ShownOutline outline;
    auto& view = outline.view;
    QSignalSpy renames(&view, &ExplorationStructureView::renameRequested);
    view.beginRenaming("bar"); // bars cannot be renamed
    EXPECT_FALSE(view.isRenaming());

    view.selectItem("text");
    view.setFocus();
    // Return goes to the view, not to an editor, and opens the rename of the selected row.
    QTest::keyClick(&view, Qt::Key_Return);
    auto* editor = renameField(view);
    ASSERT_TRUE(editor);
    view.beginRenaming("text"); // a second request does not restart the edit
    EXPECT_EQ(renameField(view), editor);
    editor->selectAll();
    QTest::keyClicks(editor, "Greeting");
    QTest::keyClick(editor, Qt::Key_Escape);
    // A commit arrives only after the event loop has turned, so the wait gives a wrong one time to
    // show up before the count is checked.
    QTest::qWait(50);
    EXPECT_EQ(renames.count(), 0);

    EXPECT_FALSE(view.isRenaming());
    // The rename goes by id: "text" was the selected row, and the axis was not selected
    // beforehand.
    view.beginRenaming("x-axis");
    editor = renameField(view);
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "Region");
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor commits on the next turn, and the outline tells once it closed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return renames.count() == 1; }, 2000));
    EXPECT_EQ(renames.at(0).at(0).value<std::string>(), "x-axis");
    EXPECT_EQ(renames.at(0).at(1).toString(), "Region");
}

// F2 and a double-click rename the row the user means, and a chart that
// changes while the name is typed (a draw, a reload) keeps what was typed.
TEST(ExplorationStructure, F2AndADoubleClickRenameTheirRowAndAReloadKeepsTheTypedName)
{
    ShownOutline outline;
    auto& view = outline.view;
    QSignalSpy renames(&view, &ExplorationStructureView::renameRequested);

    view.selectItem("x-axis");
    view.setFocus();
    // Qt sends ShortcutOverride to the focused widget before it looks for a matching shortcut.
    // Accepting it makes the key arrive as an ordinary key press, so without that a window action
    // on F2 would take the key.
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(&view, &override);
    EXPECT_TRUE(override.isAccepted()) << "F2 is the outline's, not a window shortcut's";
    QTest::keyClick(&view, Qt::Key_F2);
    QLineEdit* editor = renameField(view);
    ASSERT_TRUE(editor);
    EXPECT_EQ(view.currentIndex(), row(view, "x-axis")) << "the editor opens on the selected row";
    editor->selectAll();
    QTest::keyClicks(editor, "Reg");
    // Reloads with "Reg" typed and not yet committed. The rows are given again, but the open
    // editor and its text must outlive that.
    view.reload(test::structureChart().items); // the chart drew again meanwhile
    // Fatal on purpose: the next lines type into this pointer, which would be no use if the reload
    // had replaced the editor.
    ASSERT_EQ(renameField(view), editor) << "the editor stays";
    QTest::keyClicks(editor, "ion");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return renames.count() == 1; }, 2000));
    EXPECT_EQ(renames.at(0).at(0).value<std::string>(), "x-axis");
    EXPECT_EQ(renames.at(0).at(1).toString(), "Region") << "the whole typed name";

    // A double-click on a renamable row renames it; on a bar it does not.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, outline.rectOf("text").center());
    editor = renameField(view);
    ASSERT_TRUE(editor);
    EXPECT_EQ(view.currentIndex(), row(view, "text"));
    QTest::keyClick(editor, Qt::Key_Escape);
    // Lets the cancelled rename finish closing, so that isRenaming() below speaks for the bar
    // alone.
    QTest::qWait(50);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, outline.rectOf("bar").center());
    EXPECT_FALSE(view.isRenaming());
}

TEST(ExplorationStructure, KeysAndEditCommandsActOnRowsThatAllowThem)
{
    ShownOutline outline;
    auto& view = outline.view;
    QSignalSpy actions(&view, &ExplorationStructureView::keyActionRequested);
    view.setFocus();
    view.selectItem("range::label");
    // The selected row is a part, and the request carries its full id "range::label", not that of
    // the item it belongs to.
    QTest::keyClick(&view, Qt::Key_Delete);
    view.selectItem("bar");
    QTest::keyClick(&view, Qt::Key_Backspace); // bars cannot be deleted
    QTest::keyClick(&view, Qt::Key_Delete, Qt::ControlModifier);
    view.selectItem("legend");
    EXPECT_FALSE(view.canPerform(EditCommand::duplicate));
    // Called although canPerform just said no: perform has to check for itself and send nothing.
    view.perform(EditCommand::duplicate);
    view.selectItem("text");
    EXPECT_TRUE(view.canPerform(EditCommand::copy));
    view.perform(EditCommand::copy);
    view.perform(EditCommand::paste);
    // Delete on the range's label, copy and paste make three. Backspace and Ctrl+Delete on the bar
    // and duplicate on the legend send nothing.
    ASSERT_EQ(actions.count(), 3);
    EXPECT_EQ(actions.at(0).at(0).value<StructureItemKeyAction>(), StructureItemKeyAction::delete_);
    EXPECT_EQ(actions.at(0).at(1).value<std::optional<std::string>>(), std::optional<std::string>("range::label"));
    EXPECT_EQ(actions.at(1).at(0).value<StructureItemKeyAction>(), StructureItemKeyAction::copy);
    EXPECT_EQ(actions.at(2).at(0).value<StructureItemKeyAction>(), StructureItemKeyAction::paste);
    // Paste names no row even though "text" is selected, because what it adds comes from the
    // clipboard and not from the selection.
    EXPECT_EQ(actions.at(2).at(1).value<std::optional<std::string>>(), std::nullopt);
    view.selectItem("bar");
    QTest::keyClick(&view, Qt::Key_Return); // no rename for bars
    EXPECT_FALSE(view.isRenaming());
}

TEST(ExplorationStructure, TheEyeShowsUnderThePointerOrWhileHiddenAndAsksToToggle)
{
    std::vector<ChartItem> items {test::textItem("shown", "Shown"), test::textItem("hidden", "Hidden")};
    items[1].fields().visible = false;
    ExplorationStructureView view;
    view.resize(320, 200);
    view.reload(items);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QSignalSpy toggles(&view, &ExplorationStructureView::visibilityRequested);
    const QRect hidden = view.visualRect(row(view, "hidden"));
    // The delegate works out the button's place from the row's rectangle, so the test follows a
    // change of layout without numbers of its own.
    const QPoint hiddenEye = ExplorationStructureCellDelegate::eyeButtonRect(hidden).center();
    // No pointer move comes first: the eye of a hidden item shows, and takes clicks, without
    // hovering.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, hiddenEye);
    ASSERT_EQ(toggles.count(), 1);
    EXPECT_EQ(toggles.at(0).at(0).value<std::string>(), "hidden");
    // The second argument is the visibility asked for, not the present one: the hidden item asks
    // for true, the shown one further down for false.
    EXPECT_TRUE(toggles.at(0).at(1).toBool());
    EXPECT_NE(view.selectedNodeId(), std::optional<std::string>("hidden")) << "the eye selects nothing";

    const QRect shown = view.visualRect(row(view, "shown"));
    const QPoint shownEye = ExplorationStructureCellDelegate::eyeButtonRect(shown).center();
    // A visible item's eye is there only while the pointer is over its row, so the pointer has to
    // arrive before the click.
    QTest::mouseMove(view.viewport(), shownEye);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, shownEye);
    ASSERT_EQ(toggles.count(), 2);
    EXPECT_EQ(toggles.at(1).at(0).value<std::string>(), "shown");
    EXPECT_FALSE(toggles.at(1).at(1).toBool());

    // The Plot Area has no eye: a click there selects it.
    const QRect root = view.visualRect(view.structureModel().rootIndex());
    // Clicks where an eye would be if this row had one. The click must fall through to ordinary
    // selection, which reports the Plot Area under the id "__background__".
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, ExplorationStructureCellDelegate::eyeButtonRect(root).center());
    EXPECT_EQ(toggles.count(), 2);
    EXPECT_EQ(view.selectedNodeId(), std::optional<std::string>("__background__"));
}

TEST(ExplorationStructure, OnlyItemRowsOpenTheElementMenuAndAnUnselectedOneIsSelectedFirst)
{
    ShownOutline outline;
    auto& view = outline.view;
    std::vector<std::string> asked;
    view.setContextMenuProvider([&asked](const std::string& id) {
        asked.push_back(id);
        auto* menu = new QMenu;
        menu->addAction(QStringLiteral("Rename"));
        // The timer fires as soon as an event loop runs, also the menu's own, so an open menu
        // cannot hold up the test.
        QTimer::singleShot(0, menu, &QMenu::close);
        return menu;
    });
    QSignalSpy selected(&view, &ExplorationStructureView::elementSelected);
    // A part's row has no rectangle while its axis is collapsed, and the right-click on
    // "x-axis::line" would then miss it.
    view.expand(row(view, "x-axis"));
    auto rightClick = [&](const std::string& id) {
        const QPoint at = outline.rectOf(id).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
        QApplication::sendEvent(view.viewport(), &event);
    };
    rightClick("x-axis::line");
    EXPECT_TRUE(asked.empty());
    rightClick("text");
    EXPECT_EQ(asked, std::vector<std::string> {"text"});
    // One report in all. It comes from "text", which was not selected before, so the right-click
    // on the axis part reported no choice.
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(view.selectedNodeId(), std::optional<std::string>("text"));
}

TEST(ExplorationStructure, WarningsBadgeTheirRowsAndAnEqualListChangesNothing)
{
    ExplorationStructureView view;
    view.reload(test::structureChart().items);
    QSignalSpy changes(&view.structureModel(), &QAbstractItemModel::dataChanged);
    // Several warnings for one element share its row, joined by line breaks in the order given.
    // The one without an element id belongs to no row and appears in no tooltip checked here.
    view.updateWarnings({{"text", "one"}, {"text", "two"}, {"text", "three"}, {std::nullopt, "lost"}});
    EXPECT_EQ(row(view, "text").data(Qt::ToolTipRole).toString(), "one\ntwo\nthree");
    EXPECT_EQ(row(view, "text").data(Qt::AccessibleDescriptionRole).toString(), "Warning") << "the badge, read out";
    EXPECT_FALSE(row(view, "bar").data(Qt::ToolTipRole).isValid());
    EXPECT_FALSE(row(view, "bar").data(Qt::AccessibleDescriptionRole).isValid());
    const int after = changes.count();
    // The warning without an element is left out this time. What the rows show is the same as
    // before, so no dataChanged may follow, which would repaint for nothing.
    view.updateWarnings({{"text", "one"}, {"text", "two"}, {"text", "three"}});
    EXPECT_EQ(changes.count(), after);

    // A warning on a part's row or on the Plot Area reaches that row too.
    const auto told = [&](const QModelIndex& index) {
        for (const QList<QVariant>& change : changes) {
            const auto first = change.at(0).value<QModelIndex>();
            const auto last = change.at(1).value<QModelIndex>();
            // dataChanged names a block of rows under one parent, so a row is covered when it has
            // that parent and lies between the two ends. A change for rows 2 to 4 covers row 3,
            // but not row 3 of another parent.
            if (first.parent() == index.parent() && first.row() <= index.row() && index.row() <= last.row())
                return true;
        }
        return false;
    };
    // Drops the changes of the first warnings, so that told() can only find what the next call
    // reports.
    changes.clear();
    view.updateWarnings({{"x-axis::ticks", "crowded"}, {"__background__", "empty"}});
    EXPECT_TRUE(told(row(view, "x-axis::ticks")));
    EXPECT_TRUE(told(view.structureModel().rootIndex()));
    EXPECT_EQ(row(view, "x-axis::ticks").data(Qt::ToolTipRole).toString(), "crowded");
}

// A warning that arrives for a shown row paints its orange badge there at
// once, and goes again with the warning.
TEST(ExplorationStructure, AWarningPaintsItsBadgeOnTheShownRowAndGoesWithIt)
{
    ShownOutline shown;
    const QRect badge = ExplorationStructureCellDelegate::badgeRect(shown.rectOf("text"));
    const auto orangePixels = [&] {
        // Lets queued work run before the picture is taken, so the count shows the outline as it
        // has settled.
        QCoreApplication::processEvents();
        const QImage picture = shown.view.viewport()->grab(badge).toImage();
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                // The comparison adds 1 for an orange pixel and 0 otherwise. A pixel of 255, 150,
                // 0 counts. White fails on green and blue, and pure red fails on green.
                count += pixel.red() > 200 && pixel.green() > 100 && pixel.green() < 190 && pixel.blue() < 80;
            }
        return count;
    };
    // The place must hold no orange beforehand, or the count after the warning would prove
    // nothing.
    EXPECT_EQ(orangePixels(), 0);
    shown.view.updateWarnings({{"text", "off the plot"}});
    EXPECT_GT(orangePixels(), 10);
    shown.view.updateWarnings({});
    EXPECT_EQ(orangePixels(), 0);
}

// Each chart remembers its own sidebar width; a process told to keep no
// window state remembers none.
TEST(ExplorationSidebar, EachChartKeepsItsSidebarWidthUnderItsOwnKey)
{
    const auto id = Uuid::fromString("5a1b2c3d-0000-4e5f-8a9b-abcdef012345");
    ASSERT_TRUE(id);
    // The key is a fixed prefix followed by the chart's id in upper case, though the id was given
    // in lower case above.
    EXPECT_EQ(explorationSplitterSettingsKey(*id, {QStringLiteral("vorn-trevani")}),
        QStringLiteral("ExplorationViewController5A1B2C3D-0000-4E5F-8A9B-ABCDEF012345"));
    EXPECT_NE(explorationSplitterSettingsKey(Uuid::random(), {}), explorationSplitterSettingsKey(*id, {}));
    // The flag anywhere in the arguments gives no key at all instead of an empty one, so a caller
    // must check the result before using it with settings.
    EXPECT_EQ(explorationSplitterSettingsKey(*id, {QStringLiteral("vorn-trevani"), QStringLiteral("-ApplePersistenceIgnoreState")}),
        std::nullopt);
}

TEST(ExplorationSidebar, TheScopesSwitchPanesAndTellTheTab)
{
    ExplorationSidebar sidebar;
    // Needed before the checks, since a pane inside an unshown sidebar never counts as visible.
    sidebar.show();
    QSignalSpy scopes(&sidebar, &ExplorationSidebar::scopeSelected);
    EXPECT_TRUE(sidebar.columnsView()->isVisible()) << "the Columns pane comes first";
    EXPECT_FALSE(sidebar.structureView()->isVisible());
    // Columns is already the scope, so setting it again tells nobody.
    sidebar.setSelectedScope(ExplorationSidebarScope::columns);
    EXPECT_EQ(scopes.count(), 0);
    QTest::mouseClick(sidebar.scopeControl()->buttons()[1], Qt::LeftButton);
    ASSERT_EQ(scopes.count(), 1);
    EXPECT_EQ(scopes.at(0).at(0).value<ExplorationSidebarScope>(), ExplorationSidebarScope::chartStructure);
    EXPECT_TRUE(sidebar.structureView()->isVisible());
    EXPECT_FALSE(sidebar.columnsView()->isVisible());
    sidebar.setSelectedScope(ExplorationSidebarScope::columns);
    // Unlike selectItem in the outline, a change of scope made from code is reported, as long as
    // the scope really changes.
    EXPECT_EQ(scopes.count(), 2);
    EXPECT_EQ(sidebar.scopeControl()->selectedIndex(), 0);
    EXPECT_TRUE(sidebar.columnsView()->isVisible());
}

TEST(ExplorationInspector, ShowsTheShelvesOrTheEmptyState)
{
    ExplorationInspectorView inspector;
    inspector.show();
    EXPECT_TRUE(inspector.emptyStateLabel()->isVisible());
    EXPECT_EQ(inspector.emptyStateLabel()->text(), "No chart selected");
    auto* shelves = new QLabel(QStringLiteral("Shelves"));
    inspector.setOverrideWidget(shelves);
    EXPECT_FALSE(inspector.showsEmptyState());
    EXPECT_TRUE(shelves->isVisible());
    // Refusing a kind without a panel is told by the return value.
    EXPECT_FALSE(inspector.showItemPanel(RuleMark("rule", std::nullopt, std::nullopt))) << "a kind without a panel";
    inspector.setOverrideWidget(nullptr);
    EXPECT_TRUE(inspector.emptyStateLabel()->isVisible());
    EXPECT_FALSE(shelves->isVisible());
    // The inspector hides a widget that is taken out but does not delete it, so it belongs to the
    // test again.
    delete shelves;
}

namespace {

// A tab's controller over a stored chart and no frame: element edits need
// no data.
struct ChartTab {
    // Runs while the members are being initialised, for the pipeline just below, so it must not
    // use any member of the tab.
    DocumentFeatures features()
    {
        DocumentFeatures features = test::pipelineFeatures();
        // Registers the store that keeps picture data, which the picture test later fetches from
        // the document with assetStore().
        features.managers.push_back(DocumentAssetStore::managerType());
        return features;
    }
    // The declaration order matters: members are destroyed in reverse, so the controller goes
    // first, while the chart, the view core and the document it was built on still exist.
    test::PipelineDocument pipeline {true, features()};
    charts::ChartViewCore core;
    std::shared_ptr<DataChart> exploration;
    std::unique_ptr<ExplorationContentController> controller;

    ChartTab()
    {
        exploration = DataChart::make(pipeline.document.get(), "Chart");
        // Written before the controller is made, so its live chart starts out as the fixture's. It
        // leaves no undo step: the first edit test ends with nothing to undo after its own four.
        exploration->setChartSpecJSON(test::structureChart().jsonString());
        controller = std::make_unique<ExplorationContentController>(*pipeline.document, exploration, core);
    }
    const Chart& live() const { return *controller->chartCommit().liveChart(); }
    ObservableUndoManager& undo() const { return *ObservableUndoManager::forScope(exploration.get()); }
};

} // namespace

TEST(ExplorationElementEdits, EachEditIsOneUndoStepAndTheChartGoesToTheView)
{
    ChartTab tab;
    QSignalSpy changed(tab.controller.get(), &ExplorationContentController::liveChartChanged);
    tab.controller->items().setElementVisible("x-axis::ticks", false);
    EXPECT_FALSE(findItem(tab.live(), "x-axis")->as<AxisItem>()->style.ticksVisible);
    EXPECT_EQ(changed.count(), 1);
    // One edit has to arrive in three places: the live chart, the spec waiting in the view core
    // and the JSON stored on the chart. These lines check the last two against the first.
    ASSERT_TRUE(tab.core.pendingSpec());
    EXPECT_EQ(*tab.core.pendingSpec(), tab.live());
    EXPECT_NE(tab.exploration->chartSpecJSON()->find("\"ticksVisible\":false"), std::string::npos);

    tab.controller->items().reorderElements({"text", "bar"}, "Reorder");
    EXPECT_EQ(findItem(tab.live(), "text")->fields().zIndex, 1);
    tab.controller->items().renameElement("x-axis", "Region");
    EXPECT_EQ(findItem(tab.live(), "x-axis")->as<AxisItem>()->label, std::optional<std::string>("Region"));
    tab.controller->items().deleteElement("range");
    EXPECT_FALSE(findItem(tab.live(), "range"));
    tab.controller->items().deleteElement("bar"); // not deletable: no step
    EXPECT_TRUE(findItem(tab.live(), "bar"));

    // The edits come back newest first: the deletion, the rename, the reorder, the hidden ticks.
    // Had the refused deletion of "bar" left a step, this undo would use it up and "range" would
    // still be missing.
    tab.undo().undo();
    EXPECT_TRUE(findItem(tab.live(), "range"));
    tab.undo().undo();
    // The label returns to having no value, which is not the same as an empty text.
    EXPECT_FALSE(findItem(tab.live(), "x-axis")->as<AxisItem>()->label);
    tab.undo().undo();
    tab.undo().undo();
    EXPECT_TRUE(findItem(tab.live(), "x-axis")->as<AxisItem>()->style.ticksVisible);
    EXPECT_FALSE(tab.undo().canUndo());
}

TEST(ExplorationElementEdits, CopyAndPasteTwiceAddsTwoItemsAndAPictureOnce)
{
    ChartTab tab;
    const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==");
    DocumentAssetStore* assets = assetStore(*tab.pipeline.document);
    ASSERT_TRUE(assets);
    // The id is a hash of the bytes, so the same picture always gets the same id. That is how
    // pasting can share one stored asset, as the count of 1 further down checks.
    const std::string assetId = DocumentAsset::sha256Hex(png);
    assets->store(DocumentAsset {assetId, png, "image/png", 1, 1});
    Chart chart = tab.live();
    chart.items.push_back(ImageItem("picture", ItemPosition::absolute(10, 10), assetId, 1, 1));
    tab.exploration->setChartSpecJSON(chart.jsonString());
    // The JSON was written past the old controller, so a new one is built on it. The new
    // controller exists before the old one is destroyed, so for a moment both share the same core.
    tab.controller = std::make_unique<ExplorationContentController>(*tab.pipeline.document, tab.exploration, tab.core);

    // The clipboard belongs to the whole process, and something left there by another test could
    // make canPasteElement() true.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(tab.controller->items().canPasteElement());
    tab.controller->items().copyElement("bar"); // marks are not copied
    EXPECT_FALSE(tab.controller->items().canPasteElement());
    tab.controller->items().copyElement("picture");
    ASSERT_TRUE(tab.controller->items().canPasteElement());
    const size_t before = tab.live().items.size();
    tab.controller->items().pasteElement();
    tab.controller->items().pasteElement();
    ASSERT_EQ(tab.live().items.size(), before + 2);
    // Pasted items are added at the end, so the old size is the index of the first. The references
    // are taken after both pastes, because a growing vector would invalidate them.
    const ChartItem& first = tab.live().items[before];
    const ChartItem& second = tab.live().items[before + 1];
    EXPECT_NE(first.id(), second.id());
    EXPECT_EQ(first.id().substr(0, 6), "image-");
    // Each paste shifts the copied position by 14, so 10 becomes 24. The second starts from the
    // clipboard too, not from the first paste, and so lands at 24 again and not at 38.
    EXPECT_EQ(first.fields().position, ItemPosition::absolute(24, 24));
    EXPECT_EQ(second.fields().position, ItemPosition::absolute(24, 24));
    EXPECT_EQ(first.as<ImageItem>()->assetId, assetId);
    EXPECT_EQ(assets->assets.size(), 1u);

    std::unique_ptr<QMenu> menu(makeItemContextMenu(tab.controller->items(), tab.controller->chartCommit(), "bar"));
    QStringList enabled;
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->isEnabled())
            enabled.append(action->text());
    // A bar can only be restacked here. Paste is enabled because the picture is still on the
    // clipboard, not because of anything the bar allows.
    EXPECT_EQ(enabled, (QStringList {"Bring Forward", "Send Backward", "Paste"}));
}
