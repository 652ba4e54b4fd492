// The sweep of a frame's grid, its SQL editor and its insert-column pane,
// through the composed application on a virtual display (xvfb-run,
// QT_QPA_PLATFORM=xcb): a project of one CSV frame of 300 rows in its tab,
// one table per view, each row put in its state, pressed where the keyboard
// is (or chosen with Alt and the menus' letters) and read from what the
// window then shows. See KeyboardSweep.h for how a row and a Tab walk are
// read.
//
// The grid: the arrows move the choice between cells, whole columns and
// whole rows (Shift widens it from its anchor, Ctrl goes to the ends),
// Home, End, Page Up and Page Down scroll without choosing, Tab and
// Shift+Tab step right and left, Return edits the one chosen cell or moves
// down (Shift+Return up), the cell's editor takes its text with Return,
// Shift+Return, Tab and Shift+Tab (each moving on) and Escape gives it up,
// Delete and Backspace remove chosen columns or clear chosen cells,
// Ctrl+Backspace makes the chosen cell NULL, a title's rename takes its
// name with Return or Tab and Escape keeps the old one; the Edit menu's Cut,
// Copy, Paste, Delete and Select All act on the grid's choice.
//
// The SQL editor: Ctrl+Return (and Ctrl with the keypad's Enter) runs the
// query, Ctrl+Shift+Return applies the results, Ctrl+K clears them (typing
// no "k"), and once a query was applied and undone Frame › Show SQL Editor
// opens the editor again; Ctrl+Space (where the other platform's editors
// use Escape) shows the completions of the word before the cursor. The
// insert-column pane: Ctrl+Return goes from the expression to the name,
// Ctrl+Shift+Return in the name applies (with the keypad's Enter it does
// not), Cancel (Tab, Space) and Ctrl+I end the insert.
//
// The frame's tab around them: closing the SQL editor gives the grid the
// keyboard back, Return on the frame's header does nothing, the keypad's
// Enter in the inspector's column list starts no rename, the profile opens
// with the keyboard in it, the toolbar's tasks ring is reached by Shift+Tab
// and opened with Space, Escape closes its popover, and
// Return on a failed frame's card presses its default button (Locate
// File... when its file is gone).
//
// Control stands for the other platform's Command key.

#include "KeyboardSweep.h"
#include "RoadFixture.h"
#include "WindowSystemInput.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Document/IndexSet.h"
#include "VornTrevani/FrameViewViews/DataFrameCollapsableArea.h"
#include "VornTrevani/FrameViewViews/DataFrameFooterView.h"
#include "VornTrevani/FrameViewViews/DataFrameHeaderView.h"
#include "VornTrevani/FrameViewViews/ErrorOverlayView.h"
#include "VornTrevani/FrameViewViews/DataFrameView.h"
#include "VornTrevani/FrameViewViews/PreviewResultsBar.h"
#include "VornTrevani/InsertColumn/CustomColumnEdit.h"
#include "VornTrevani/InsertColumnViews/InsertColumnFooter.h"
#include "VornTrevani/InspectorViews/ColumnInfoSectionList.h"
#include "VornTrevani/Pasteboard/PasteboardTypes.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"
#include "VornTrevani/PipelineViews/StatusBar.h"
#include "VornTrevani/Platform/ActivityTask.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/ProfileViews/ProfilePageView.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridContentView.h"
#include "VornTrevani/TableGridViews/TableGridHeaderView.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/Tabs/FramePageKinds.h"
#include "VornTrevani/TabsViews/EditorTabView.h"

#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Sources/UserProvidedQueryFlowSource.h>
#include <VornEditor/Views/DateInputField.h>
#include <VornEditor/Views/PillTextView.h>
#include <VornEditor/Views/VornEditorView.h>

#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;
using namespace vorn::test::sweep;

// Upper limit in milliseconds for waits that hang on the frame being computed or its file read
// again. Waits on a widget or on focus use shorter limits written where they stand, from 1000 to
// 10000, so a row that fails there does not hold up the sweep for a minute.
constexpr int timeoutMs = 60000;
// Shared by the file written before the launch, by loaded() and by the rows that go to the last
// row. A query applied to the frame leaves ten rows, so comparing against this number also tells
// the file's own data from a query's.
constexpr int64_t rowCount = 300;

// Holds one open project for the length of a test and the helpers that put it in a known state.
// The table rows of one test share that project, so a row has to bring its own starting state and
// end with a cleanup that undoes its steps. Most checks return a QString that is empty on success
// and otherwise says what was found instead.
class GridKeys : public RoadFixture {
protected:
    GridKeys()
        : RoadFixture(QStringLiteral("grid-keys"))
    {
    }

    // The file has to exist before openProject() launches the application on it. Its name matters
    // too: openProject() waits for a frame called "Orders", which comes from orders.csv.
    void setUpBeforeApplication() override
    {
        QString orders = QStringLiteral("id,city,amount,qty\n");
        const QStringList cities{QStringLiteral("Paris"), QStringLiteral("Oslo"), QStringLiteral("Lima")};
        // The city and the quantity cycle, so expected values follow from the index. For i = 4 the
        // city is cities[4 % 3], "Oslo", and qty is 4 % 7 = 4; this is the cell the editing rows
        // type over. For i = 0 the city is "Paris", which the Cut row looks for at the start of
        // the clipboard's text.
        for (int i = 0; i < rowCount; ++i)
            orders += QStringLiteral("%1,%2,%3,%4\n").arg(i).arg(cities[i % 3]).arg(i * 1.5).arg(i % 7);
        ordersPath = writeTestFile(home, QStringLiteral("orders.csv"), orders.toUtf8());
    }

    // The project of the file in its window, the orders' tab selected.
    void openProject()
    {
        // A fatal assertion in a called function leaves that function alone, not its caller. The
        // wrapper makes openProject() stop here as well, and the tests wrap openProject() in the
        // same way; without it they would go on with a null document or window.
        ASSERT_NO_FATAL_FAILURE(launchAndOpen(ordersPath, document, window));
        ASSERT_TRUE(processEventsUntil([&] { return frameNamed(*document, "Orders") != nullptr; }, timeoutMs));
        // Only the id is kept, not the frame's pointer, since applying a query puts another object
        // under the same id. orders() looks the object up afresh from this id.
        ordersId = frameNamed(*document, "Orders")->id();
        ASSERT_TRUE(processEventsUntil([&] { return visibleChild<TableGrid>(window) != nullptr; }, timeoutMs));
        ASSERT_NO_FATAL_FAILURE(activate(window));
        // The grid can be on screen before its rows are, so being visible is not enough. The
        // helpers that follow compare row counts and cell texts, which need the whole file read.
        ASSERT_TRUE(processEventsUntil([&] { return loaded(); }, timeoutMs));
        drainEvents();
    }

    // Without a widget given, the picture is of the whole window. The cast gives both branches of
    // the conditional one type, QWidget*, as `window` is a QPointer to a QMainWindow.
    void screenshot(const char* stage, QWidget* over = nullptr)
    {
        RoadFixture::screenshot(over ? over : static_cast<QWidget*>(window.data()), stage, window);
    }

    // The frame of the tab: a query applied puts another object in its place.
    std::shared_ptr<DataFrame> orders() const { return std::dynamic_pointer_cast<DataFrame>(document->item(ordersId)); }
    // True only when the frame knows its shape, no preview is under way and the visible grid holds
    // the file's 300 rows. With an applied query's ten rows in the grid it stays false, so a wait
    // on it also waits for the undo of that query to arrive on screen.
    bool loaded() const
    {
        const auto frame = orders();
        return frame && frame->state()->shape.has_value() && !frame->state()->isLoadingPreview && grid()
            && grid()->liveRowCount() == rowCount;
    }
    DocumentTabBarManager& tabs() const { return *tabBarManager(*document); }
    // Looked up at each call and not kept, because the page can be made again, for example when an
    // applied query is undone. Null when no grid is visible, so callers that may run at such a
    // moment test it first.
    TableGrid* grid() const { return visibleChild<TableGrid>(window); }
    // The number of transforms on the frame, used as the measure of whether a key changed
    // anything: 0 as the file was read, 1 after a single edit. The current frame must exist, since
    // the pointer is not tested.
    size_t steps() const { return orders()->flowDataFrame()->transforms().size(); }
    size_t columnCount() const
    {
        // A frame without a schema counts as having no columns, so a check made too early fails
        // with a message and does not read an empty optional.
        const auto& schema = orders()->state()->schema;
        return schema ? schema->columns.size() : 0;
    }
    QString columnName(size_t at) const
    {
        // An index past the end gives an empty string. That matters after a column was removed or
        // while the schema is not there yet: the comparison with a name then simply fails.
        const auto& schema = orders()->state()->schema;
        return schema && schema->columns.size() > at ? QString::fromStdString(schema->columns[at].name) : QString();
    }
    // Null when the frame has no tab open. inTheGrid() relies on this to know that it has to add
    // the tab again.
    DocumentTabBarItemPtr tabOf(const Uuid& id) const
    {
        for (const DocumentTabBarItemPtr& each : tabs().tabs())
            if (each->id() == id)
                return each;
        return nullptr;
    }
    void backInTheWindow()
    {
        // Key presses go to the active window, so a dialog or popover from an earlier row must not
        // stay in front. The result of the wait is dropped on purpose: if the window does not come
        // back, the row's own check reports where the keyboard is.
        if (!window->isActiveWindow()) {
            window->activateWindow();
            (void)QTest::qWaitForWindowActive(window, 10000);
        }
    }
    // Undoes every step the rows made, and a query applied, until the frame
    // reads its file again.
    void undoAll()
    {
        ObservableUndoManager* undo = document->observableUndoManager();
        // Both halves are needed. An applied query replaces the frame's source and is not counted
        // among the transforms, while a cell edit, rename or deleted column adds a transform and
        // leaves the source as it was.
        const auto original = [&] {
            const auto frame = orders();
            return frame && !frame->flowDataFrame()->source().as<UserProvidedQueryFlowSource>()
                && frame->flowDataFrame()->transforms().empty();
        };
        // An undo may take effect later, so each turn gives it up to three seconds. With two steps
        // to take back, the first wait runs its full time and the second ends as soon as the frame
        // is original. The limit of ten turns and canUndo() keep the loop finite when the frame
        // cannot get back.
        for (int turn = 0; turn < 10 && !original() && undo->canUndo(); ++turn) {
            undo->undo();
            processEventsUntil(original, 3000);
        }
        // The frame being original says nothing of the grid, which still has to show the rows
        // again. The next row starts from the grid, so the wait for it belongs here.
        processEventsUntil([&] { return loaded(); }, timeoutMs);
    }

    // The table's state: the Orders tab selected, no editor, pane, rename
    // or menu open, the grid with the keyboard, scrolled to its top, and
    // `columns` × `rows` chosen.
    void inTheGrid(const IndexSet& columns, const IndexSet& rows)
    {
        // An open menu would take the keys and the focus, so it goes before the tab is chosen and
        // the keyboard is placed.
        closeMenus();
        // The tab is added only when it is not there, then selected in either case. A row that
        // opened another page, such as the profile, therefore needs no special way back.
        if (!tabOf(ordersId))
            tabs().addTab(DocumentTabBarItem::frame(*orders()));
        tabs().setSelectedTab(tabOf(ordersId));
        backInTheWindow();
        processEventsUntil([&] { return grid() && grid()->isVisible() && loaded(); }, timeoutMs);
        TableGrid* shown = grid();
        // Gives up quietly if no grid came within the time. The row's check then finds "no grid"
        // and names the fault in its own line of the result.
        if (!shown)
            return;
        // An editor left open by the row before is ended as cancelled, so its half-typed text does
        // not become a step on the frame. Ending it otherwise would spoil the checks that count
        // steps from 0. The same holds for the rename below, ended with false.
        if (shown->contentView()->cellEditor())
            shown->contentView()->finishEditing(false, TableGridContentView::EditMovement::cancel);
        if (QLineEdit* rename = shown->columnHeaderView()->renameField(); rename && rename->isVisible())
            shown->columnHeaderView()->endRename(false);
        shown->setFocus(Qt::OtherFocusReason);
        shown->setStickyEdges(HorizontalEdge::left, VerticalEdge::top);
        // Both sets are emptied first so nothing of the former choice is left. The two sets
        // together say what is chosen: columns {1} with rows {3} is one cell, columns {1} with no
        // rows is the whole column, and rows {5} with no columns is the whole row.
        shown->selectRows(IndexSet{});
        shown->selectColumns(IndexSet{});
        shown->selectColumns(columns);
        shown->selectRows(rows);
        // Scrolled back after the choice is made, so a row chosen far down, such as the last one,
        // still starts from the same scroll position.
        shown->scrollToPoint(QPointF(0, 0), false);
        settle();
    }
    // Columns and rows chosen as promised, the grid keeping the keyboard.
    QString chosen(const IndexSet& columns, const IndexSet& rows) const
    {
        // Returns an empty string when the choice and the keyboard are both right, otherwise the
        // first thing that is not. Comparing the sets as wholes means that an extra row or column
        // fails as surely as one left out.
        TableGrid* shown = grid();
        if (!shown)
            return QStringLiteral("no grid");
        // Spells a set for the failure message, for instance "2,3", and "none" for an empty one.
        // The numbers count from 0, while the rows' descriptions count from 1.
        const auto said = [](const IndexSet& set) {
            QStringList each;
            for (const int64_t position : set.positions())
                each << QString::number(position);
            return each.isEmpty() ? QStringLiteral("none") : each.join(u',');
        };
        if (shown->selectedColumnIndexes() != columns || shown->selectedRowIndexes() != rows)
            return QStringLiteral("columns %1, rows %2 chosen").arg(said(shown->selectedColumnIndexes()), said(shown->selectedRowIndexes()));
        // A right choice is not enough: the grid must still have the keyboard. This is what
        // catches a Tab that moves the cell but also leaves the grid.
        return keyboard() == shown ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
    }
    std::function<QString()> choiceIs(IndexSet columns, IndexSet rows) const
    {
        // The sets are captured by value because the check runs long after the table was built,
        // when the arguments of this call are gone. from() below does the same for the starting
        // state.
        return [this, columns, rows] { return chosen(columns, rows); };
    }
    std::function<void()> from(IndexSet columns, IndexSet rows)
    {
        return [this, columns, rows] { inTheGrid(columns, rows); };
    }
    // Both ends are included, while fromRange() takes a start and a length. span(2, 3) asks for
    // fromRange(2, 2), which is rows 2 and 3.
    static IndexSet span(int64_t first, int64_t last) { return IndexSet::fromRange(first, last - first + 1); }
    // The cell's editor open with the keyboard in it, if any.
    editor::DateInputField* cellEditor() const
    {
        // Counts the editor as open only when it is visible and has the keyboard, since the rows
        // go on to press keys into it. A check that the editor is gone has to ask the content view
        // itself, because null here can also mean that the focus moved.
        editor::DateInputField* field = grid() ? grid()->contentView()->cellEditor() : nullptr;
        return field && field->isVisible() && keyboard() == field ? field : nullptr;
    }
    // The cell chosen, Return opening its editor, `text` typed over what it held.
    void editing(const IndexSet& column, const IndexSet& row, const QString& text)
    {
        // Starts from exactly one chosen cell, as Return opens the editor only then; with two
        // cells chosen it moves down instead.
        inTheGrid(column, row);
        pressKeys(QKeySequence(Qt::Key_Return));
        if (!processEventsUntil([&] { return cellEditor() != nullptr; }, 5000))
            return;
        // The old text is selected so that typing replaces it. Without this the result would
        // depend on where the editor puts its cursor: "Pau" might land beside "Oslo".
        cellEditor()->selectAll();
        type(cellEditor(), text);
    }
    // The value the frame holds at (column, row) once it has computed again.
    QString cellText(int64_t column, int64_t row) const
    {
        // Reads what the grid shows, not the frame's data. No value and no grid both come out as
        // "NULL", so the rows that expect NULL after a deletion also ask for exactly one step.
        const std::optional<QString> text = grid() ? grid()->textValue(column, row) : std::nullopt;
        return text.value_or(QStringLiteral("NULL"));
    }
    // The menu bar's entry at `path`, as its menu shows it when it opens.
    QAction* menuEntry(const QStringList& path) const { return menuBarEntry(*window, path); }

    // --- The SQL editor

    DataFrameView* frameView() const { return visibleChild<DataFrameView>(window); }
    DataFrameEditorBody* sqlEditor() const
    {
        // Goes from the view to the editor's area to its body, any of which may not be there yet.
        // A body that exists but is hidden counts as closed, so the result can be used as the
        // answer to "is the editor open".
        DataFrameView* view = frameView();
        DataFrameEditorBody* body = view && view->editorArea() ? view->editorArea()->editorBody() : nullptr;
        return body && body->isVisible() ? body : nullptr;
    }
    QString query() const
    {
        // The frame is named by its id. The ids in the file run from 0 to 299, so "id < 10" keeps
        // 0 to 9: the ten rows that the results bar, the applied frame and the wait before Ctrl+Z
        // all look for.
        return QStringLiteral("SELECT id, city FROM frame_reference('%1') WHERE id < 10").arg(QString::fromStdString(ordersId.toString()));
    }
    // The Orders tab with its SQL editor open on the query, the keyboard in
    // it, no results yet (with `run`, the query's results shown).
    void inTheEditor(bool run)
    {
        inTheGrid(IndexSet{1}, {});
        // Results left from an earlier run are cleared, otherwise a row that starts with "no
        // results" could pass on old ones.
        if (orders()->state()->previewType == PreviewType::Query)
            (void)clearQueryPreviewOf();
        // Ctrl+E shows the editor and hides it again, so it is pressed only when the editor is
        // shut. Pressed with the editor open, it would close what the row needs.
        if (!sqlEditor()) {
            pressKeys(QKeySequence(Qt::CTRL | Qt::Key_E));
            processEventsUntil([&] { return sqlEditor() != nullptr; }, 10000);
        }
        DataFrameEditorBody* body = sqlEditor();
        if (!body)
            return;
        // The query is set, not typed, so no completion list opens on the way. It goes both into
        // the editor and into the frame's sqlQuery, and the footer is brought up to date only
        // after both hold it.
        body->editor()->setText(query());
        orders()->sqlQuery = query().toStdString();
        body->updateFooter();
        editor::PillTextView* text = body->textView();
        text->setFocus(Qt::OtherFocusReason);
        settle();
        // Runs the query by the same key the table tests. The wait ends when showsQueryResults()
        // has nothing to complain of, which is its empty string.
        if (run) {
            pressKeys(QKeySequence(Qt::CTRL | Qt::Key_Return));
            processEventsUntil([&] { return showsQueryResults().isEmpty(); }, timeoutMs);
        }
    }
    bool clearQueryPreviewOf()
    {
        // Takes the body directly and not through sqlEditor(), so results can be cleared even
        // while the editor is hidden. The answer says whether the frame's own preview came back in
        // time; the callers drop it, as their later checks would show the difference.
        DataFrameEditorBody* body = frameView() && frameView()->editorArea() ? frameView()->editorArea()->editorBody() : nullptr;
        if (body)
            body->requestClear();
        return processEventsUntil([&] { return orders()->state()->previewType == PreviewType::DataFrame; }, timeoutMs);
    }
    // Empty when the query's ten rows show, the results bar saying so.
    QString showsQueryResults() const
    {
        // The state and the bar are asked separately, since the state can turn to the query before
        // the bar is shown. A preview still loading does not count, as its rows are not there yet.
        const auto state = orders()->state();
        if (state->previewType != PreviewType::Query || state->isLoadingPreview)
            return QStringLiteral("no query results");
        PreviewResultsBar* bar = frameView() ? frameView()->footer()->resultsBar() : nullptr;
        if (!bar || !bar->isVisible())
            return QStringLiteral("no results bar");
        // Only the start of the title is compared, so whatever follows the row count is free to
        // differ. A query that kept another number of rows, or a bar that shows something else, is
        // quoted in the message.
        return bar->title()->text().startsWith(QStringLiteral("Query results: 10 rows"))
            ? QString()
            : QStringLiteral("the bar reads \"%1\"").arg(bar->title()->text());
    }
    // Empty when the editor keeps the keyboard and the query as written.
    QString editorKeepsTheQuery() const
    {
        // Comparing the whole text is what notices a shortcut that also types. If Ctrl+K let its
        // letter through at the end, the text would read "id < 10k" and the row would fail.
        DataFrameEditorBody* body = sqlEditor();
        if (!body)
            return QStringLiteral("the editor went");
        if (body->editor()->rawText() != query())
            return QStringLiteral("the text is \"%1\"").arg(body->editor()->rawText());
        return keyboard() == body->textView() ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
    }
    void closeTheEditor()
    {
        closeMenus();
        // The order matters. Results are cleared, then undoAll() takes back an applied query, and
        // only then does inTheGrid() run: it waits for loaded(), which ten rows cannot satisfy, so
        // with the query still applied it would sit out its full minute.
        if (orders()->state()->previewType == PreviewType::Query)
            (void)clearQueryPreviewOf();
        undoAll();
        inTheGrid(IndexSet{1}, {});
        if (sqlEditor()) {
            pressKeys(QKeySequence(Qt::CTRL | Qt::Key_E));
            processEventsUntil([&] { return sqlEditor() == nullptr; }, 10000);
        }
        // Repeated after the editor is shut, since closing it moves the keyboard and lays out the
        // page again. The next row then starts from the settled grid.
        inTheGrid(IndexSet{1}, {});
    }

    // --- The insert-column pane

    InsertColumnFooter* insertFooter() const
    {
        // The footer can exist without being on screen, so being found does not mean that the pane
        // is open. Only a visible one is returned.
        auto* footer = window->findChild<InsertColumnFooter*>();
        return footer && footer->isVisible() ? footer : nullptr;
    }
    // The pane open (Ctrl+I on "qty"), "qty * 2" written as the expression,
    // with `inTheName` the name "twice" typed in the name field, which then
    // has the keyboard.
    void inTheInsertPane(bool inTheName)
    {
        // The column "qty" has index 3 in the file's order id, city, amount, qty.
        inTheGrid(IndexSet{3}, {});
        pressKeys(QKeySequence(Qt::CTRL | Qt::Key_I));
        // Waits for a text editor to have the keyboard as well as for the footer, because the
        // expression is typed to whatever has the keyboard next. Typed too soon, it would go to
        // the grid.
        if (!processEventsUntil([&] { return qobject_cast<QPlainTextEdit*>(keyboard()) && insertFooter(); }, 10000))
            return;
        type(keyboard(), QStringLiteral("qty * 2"));
        // The Apply button becoming enabled is taken as the sign that the expression was accepted.
        // Going on before that could leave Ctrl+Return or the apply key working on a half-read
        // expression.
        processEventsUntil([&] { return insertFooter()->applyButton()->isEnabled(); }, 10000);
        if (!inTheName)
            return;
        // Ctrl+Return: on to the name, as a person goes there.
        QWidget* name = insertFooter()->textField();
        pressKeys(QKeySequence(Qt::CTRL | Qt::Key_Return));
        // The name field may hand the keyboard to a widget inside it, so a child of the field
        // counts as the field.
        if (!processEventsUntil([&] { return keyboard() == name || name->isAncestorOf(keyboard()); }, 5000))
            return;
        type(keyboard(), QStringLiteral("twice"));
        // The name reaches the frame's state a moment after it is typed. Waiting for it there
        // means that the key under test acts on "twice" and not on part of it.
        processEventsUntil([&] { return orders()->state()->customColumnName == "twice"; }, 5000);
    }
    // An insert is under way for as long as the frame's state holds an index for the new column.
    // Applying and cancelling both have to empty it.
    bool inserting() const { return orders()->state()->customColumnIndex.has_value(); }
    // Empty when the insert ended and its pane went from the screen.
    QString insertEnded() const
    {
        // The state is asked before the screen: the insert can be over while its pane is still
        // visible, and the two messages tell these cases apart.
        if (inserting())
            return QStringLiteral("the insert goes on");
        return insertFooter() ? QStringLiteral("the pane stays on screen") : QString();
    }
    void endTheInsert()
    {
        closeMenus();
        // Ended by a direct call and not by a key, so the cleanup works wherever a failed row left
        // the keyboard. undoAll() then removes the column if the row did apply it.
        if (inserting())
            endCustomColumn(*orders());
        processEventsUntil([&] { return insertEnded().isEmpty(); }, 5000);
        undoAll();
        inTheGrid(IndexSet{1}, {});
    }

    QString ordersPath;
    // Set by openProject() and used by nearly all the helpers without a test for null, so none of
    // them may run before it has succeeded.
    Document* document = nullptr;
    QPointer<QMainWindow> window;
    // The lasting handle on the frame under test. Its tab, its object and the query's text are all
    // found from this id, which stays the same when an applied query replaces the object.
    Uuid ordersId;
};

// ---------------------------------------------------------------------------
// The grid of a frame's tab: its keys and the Edit menu's entries on its choice.
TEST_F(GridKeys, TheGridsKeysAndEditEntries)
{
    ASSERT_NO_FATAL_FAILURE(openProject());
    QMenuBar* bar = window->menuBar();
    const int64_t lastRow = rowCount - 1;
    const IndexSet city{1};
    const QString aCell = QStringLiteral("the cell of \"city\" in row 4 chosen");
    // Descriptions count rows from 1 and index sets from 0: "row 4" is index 3, whose city is
    // cities[3 % 3], "Paris".
    const auto cityRow4 = from(city, IndexSet{3});
    // The cleanup most rows share. Steps are undone first because inTheGrid() chooses by index,
    // and a removed "city" would leave another column at index 1.
    const auto again = [this] {
        undoAll();
        inTheGrid(IndexSet{1}, {});
    };
    // The scroll position a row started from, written by scrollStart's setup and read by the Page
    // Up and Page Down checks. It stands outside both because they run at different moments, and
    // both hold it by reference.
    int scrolledFrom = 0;
    // The cell is chosen first and the grid scrolled afterwards, so that the scroll position is
    // the last thing set. scrollToRow() is handed row + 1: scrollStart(199) passes 200, the row
    // that the description names.
    const auto scrollStart = [&](int64_t row) {
        return [&, row] {
            inTheGrid(IndexSet{1}, IndexSet{3});
            grid()->scrollToRow(row + 1, false, TableGrid::RowPosition::top);
            settle();
            scrolledFrom = grid()->verticalScrollBar()->value();
        };
    };
    // The grid scrolled as `where` says of its scroll bar, the choice kept.
    const auto scrolled = [&](std::function<bool(int value, int maximum)> where, QString wanted) {
        // Passes when the scroll bar is where the row wants it and the choice is still the cell of
        // "city" in row 4. The second half is what separates scrolling keys from moving ones: a
        // Page Down that took the choice along would fail here.
        return [this, where, wanted]() -> QString {
            const QScrollBar* bar = grid()->verticalScrollBar();
            if (!where(bar->value(), bar->maximum()))
                return QStringLiteral("not %1 (at %2 of %3)").arg(wanted).arg(bar->value()).arg(bar->maximum());
            return chosen(IndexSet{1}, IndexSet{3});
        };
    };
    // The least distance that counts as a page: the viewport's height less two rows, which leaves
    // room for some overlap between pages. If the viewport were 600 pixels high with rows of 20, a
    // move of 560 or more would pass. Measured when the check runs, so it follows the window's
    // real size.
    const auto page = [this] { return grid()->viewport()->height() - 2 * int(grid()->rowHeight()); };
    const auto stepMade = [this](size_t wanted) {
        return [this, wanted]() -> QString { return steps() == wanted ? QString() : QStringLiteral("%1 steps").arg(steps()); };
    };
    // The edit taken ("Pau" over "Oslo" in row 5), the choice moved to (column, row).
    const auto takenAndMovedTo = [&](int64_t column, int64_t row) {
        // Asks three things in order: that exactly one step was made, that the edited cell now
        // reads "Pau", and that the choice went where the key sends it. From column 1, row 4,
        // Return leads to (1, 5), Shift+Return to (1, 3), Tab to (2, 4) and Shift+Tab to (0, 4).
        return [&, column, row]() -> QString {
            if (steps() != 1)
                return QStringLiteral("the edit was not taken (%1 steps)").arg(steps());
            if (cellText(1, 4) != u"Pau")
                return QStringLiteral("the cell reads \"%1\"").arg(cellText(1, 4));
            return chosen(IndexSet{column}, IndexSet{row});
        };
    };
    const auto renaming = [&](const QString& name) {
        // With a whole column chosen, Return opens the title's field and not a cell's editor. The
        // name is typed only if a line edit really got the keyboard; otherwise the letters would
        // go to the grid, and the row's check reports the old name.
        return [&, name] {
            inTheGrid(IndexSet{1}, {});
            pressKeys(QKeySequence(Qt::Key_Return));
            processEventsUntil([] { return qobject_cast<QLineEdit*>(keyboard()) != nullptr; }, 5000);
            if (auto* field = qobject_cast<QLineEdit*>(keyboard())) {
                field->selectAll();
                type(field, name);
            }
        };
    };
    const auto clipboardText = [] {
        const QMimeData* held = QGuiApplication::clipboard()->mimeData();
        return held ? held->text() : QString();
    };
    // Wraps a starting state so that the clipboard is empty before it. Without this, a Copy that
    // did nothing could pass on the text an earlier row had left there.
    const auto clearClipboard = [](std::function<void()> then) {
        return [then] {
            QGuiApplication::clipboard()->clear();
            then();
        };
    };

    // A row reads: what it shows, the state it starts in, the function that makes that state, the
    // key, the menu path to the same action, a function for what a plain key press cannot do, the
    // check, the cleanup, and for slow rows a time limit. Empty braces stand for a part the row
    // does not use. The functions run when the table does, after the whole list was built.
    std::vector<KeyRow> rows{
        // --- Plain moves
        {QStringLiteral("Up chooses the cell above"), aCell, cityRow4, QKeySequence(Qt::Key_Up), {}, {}, choiceIs(city, IndexSet{2}), again},
        {QStringLiteral("Up from the first row chooses the whole column"), QStringLiteral("the cell of \"city\" in row 1 chosen"), from(city, IndexSet{0}),
            QKeySequence(Qt::Key_Up), {}, {}, choiceIs(city, {}), again},
        {QStringLiteral("Up on a whole column keeps it"), QStringLiteral("the column \"city\" chosen"), from(city, {}), QKeySequence(Qt::Key_Up), {}, {},
            choiceIs(city, {}), again},
        {QStringLiteral("Left chooses the cell before"), aCell, cityRow4, QKeySequence(Qt::Key_Left), {}, {}, choiceIs(IndexSet{0}, IndexSet{3}), again},
        {QStringLiteral("Left from the first column chooses the whole row"), QStringLiteral("the cell of \"id\" in row 6 chosen"),
            from(IndexSet{0}, IndexSet{5}), QKeySequence(Qt::Key_Left), {}, {}, choiceIs({}, IndexSet{5}), again},
        {QStringLiteral("Right on a whole row chooses its first cell"), QStringLiteral("row 6 chosen"), from({}, IndexSet{5}), QKeySequence(Qt::Key_Right),
            {}, {}, choiceIs(IndexSet{0}, IndexSet{5}), again},
        {QStringLiteral("Down on the last row keeps the cell"), QStringLiteral("the cell of \"city\" in the last row chosen"), from(city, IndexSet{lastRow}),
            QKeySequence(Qt::Key_Down), {}, {}, choiceIs(city, IndexSet{lastRow}), again},
        // --- Widening from the anchor
        {QStringLiteral("Shift+Up widens the choice up"), aCell, cityRow4, QKeySequence(Qt::SHIFT | Qt::Key_Up), {}, {}, choiceIs(city, span(2, 3)), again},
        {QStringLiteral("Shift+Down widens the choice down"), aCell, cityRow4, QKeySequence(Qt::SHIFT | Qt::Key_Down), {}, {}, choiceIs(city, span(3, 4)),
            again},
        {QStringLiteral("Shift+Down after Shift+Up narrows from the top"), QStringLiteral("rows 3 and 4 of \"city\" chosen by Shift+Up"),
            [&] {
                // Starts with row index 3 as the anchor; Shift+Up makes the choice 2 to 3. The
                // Shift+Down under test brings the moving end back to the anchor, leaving only 3.
                // Moving the anchor's side instead would give 2 to 4.
                cityRow4();
                pressKeys(QKeySequence(Qt::SHIFT | Qt::Key_Up));
            },
            QKeySequence(Qt::SHIFT | Qt::Key_Down), {}, {}, choiceIs(city, IndexSet{3}), again},
        {QStringLiteral("Shift+Left widens the columns left"), QStringLiteral("the column \"amount\" chosen"), from(IndexSet{2}, {}),
            QKeySequence(Qt::SHIFT | Qt::Key_Left), {}, {}, choiceIs(span(1, 2), {}), again},
        {QStringLiteral("Left after Shift+Left twice counts from the anchor"), QStringLiteral("\"city\" to \"qty\" chosen by Shift+Left from \"qty\""),
            [&] {
                // The anchor is "qty", index 3, and two presses of Shift+Left take the moving end
                // to index 1. A plain Left then counts from the anchor, 3 - 1 = 2, and not from
                // the moving end, which would give 0.
                inTheGrid(IndexSet{3}, {});
                pressKeys(QKeySequence(Qt::SHIFT | Qt::Key_Left));
                pressKeys(QKeySequence(Qt::SHIFT | Qt::Key_Left));
            },
            QKeySequence(Qt::Key_Left), {}, {}, choiceIs(IndexSet{2}, {}), again},
        // --- To the ends
        {QStringLiteral("Ctrl+Up goes to the first row"), QStringLiteral("the cell of \"city\" in row 31 chosen"), from(city, IndexSet{30}),
            QKeySequence(Qt::CTRL | Qt::Key_Up), {}, {}, choiceIs(city, IndexSet{0}), again},
        {QStringLiteral("Ctrl+Down goes to the last row"), aCell, cityRow4, QKeySequence(Qt::CTRL | Qt::Key_Down), {}, {}, choiceIs(city, IndexSet{lastRow}),
            again},
        {QStringLiteral("Ctrl+Left goes to the row's first cell"), QStringLiteral("the cell of \"amount\" in row 4 chosen"), from(IndexSet{2}, IndexSet{3}),
            QKeySequence(Qt::CTRL | Qt::Key_Left), {}, {}, choiceIs(IndexSet{0}, IndexSet{3}), again},
        {QStringLiteral("Ctrl+Shift+Down widens to the last row"), aCell, cityRow4, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down), {}, {},
            choiceIs(city, span(3, lastRow)), again},
        {QStringLiteral("Ctrl+Shift+Up widens to the first row"), aCell, cityRow4, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up), {}, {},
            choiceIs(city, span(0, 3)), again},
        {QStringLiteral("Ctrl+Shift+Left widens to the first column"), QStringLiteral("the column \"amount\" chosen"), from(IndexSet{2}, {}),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Left), {}, {}, choiceIs(span(0, 2), {}), again},
        {QStringLiteral("Ctrl+Shift+Right widens to the last column"), QStringLiteral("the column \"city\" chosen"), from(city, {}),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Right), {}, {}, choiceIs(span(1, 3), {}), again},
        // --- Scrolling, the choice kept
        {QStringLiteral("End scrolls to the last rows"), QStringLiteral("at the top, a cell chosen"), scrollStart(0), QKeySequence(Qt::Key_End), {}, {},
            scrolled([](int value, int maximum) { return maximum > 0 && value == maximum; }, QStringLiteral("at the bottom")), again},
        {QStringLiteral("Home scrolls to the first rows"), QStringLiteral("scrolled to the bottom, a cell chosen"), scrollStart(lastRow),
            QKeySequence(Qt::Key_Home), {}, {}, scrolled([](int value, int) { return value == 0; }, QStringLiteral("at the top")), again},
        {QStringLiteral("Page Down scrolls a page down"), QStringLiteral("at the top, a cell chosen"), scrollStart(0), QKeySequence(Qt::Key_PageDown), {}, {},
            scrolled([&](int value, int) { return value - scrolledFrom >= page(); }, QStringLiteral("a page down")), again},
        {QStringLiteral("Page Up scrolls a page up"), QStringLiteral("scrolled to row 200, a cell chosen"), scrollStart(199), QKeySequence(Qt::Key_PageUp),
            {}, {}, scrolled([&](int value, int) { return scrolledFrom - value >= page(); }, QStringLiteral("a page up")), again},
        // --- Tab, Return
        {QStringLiteral("Shift+Tab moves the cell left, the grid keeping the keyboard"), aCell, cityRow4, QKeySequence(Qt::SHIFT | Qt::Key_Backtab), {}, {},
            choiceIs(IndexSet{0}, IndexSet{3}), again},
        {QStringLiteral("Tab on the last column stays there"), QStringLiteral("the cell of \"qty\" in row 4 chosen"), from(IndexSet{3}, IndexSet{3}),
            QKeySequence(Qt::Key_Tab), {}, {}, choiceIs(IndexSet{3}, IndexSet{3}), again},
        {QStringLiteral("Return on two cells moves down"), QStringLiteral("rows 4 and 5 of \"city\" chosen"), from(city, span(3, 4)),
            QKeySequence(Qt::Key_Return), {}, {}, choiceIs(city, IndexSet{4}), again},
        {QStringLiteral("Shift+Return on two cells moves up"), QStringLiteral("rows 4 and 5 of \"city\" chosen"), from(city, span(3, 4)),
            QKeySequence(Qt::SHIFT | Qt::Key_Return), {}, {}, choiceIs(city, IndexSet{2}), again},
        {QStringLiteral("Return on a whole row moves to the next row"), QStringLiteral("row 6 chosen"), from({}, IndexSet{5}), QKeySequence(Qt::Key_Return),
            {}, {}, choiceIs({}, IndexSet{6}), again},
        // --- The cell's editor
        {QStringLiteral("Return on one cell opens its editor on its text"), QStringLiteral("the cell of \"city\" in row 5 (\"Oslo\") chosen"),
            from(city, IndexSet{4}), QKeySequence(Qt::Key_Return), {}, {},
            [this]() -> QString {
                editor::DateInputField* field = cellEditor();
                if (!field)
                    return QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
                // The text must be there and wholly selected, so that a person's first letter
                // replaces it. "Oslo" is the city at row index 4.
                return field->text() == u"Oslo" && field->selectedText() == u"Oslo" ? QString()
                                                                                    : QStringLiteral("the editor holds \"%1\"").arg(field->text());
            },
            again},
        {QStringLiteral("editor: Return takes the text and moves down"), QStringLiteral("\"Pau\" typed over \"Oslo\" in row 5"),
            [&] { editing(city, IndexSet{4}, QStringLiteral("Pau")); }, QKeySequence(Qt::Key_Return), {}, {}, takenAndMovedTo(1, 5), again},
        {QStringLiteral("editor: Shift+Return takes the text and moves up"), QStringLiteral("\"Pau\" typed over \"Oslo\" in row 5"),
            [&] { editing(city, IndexSet{4}, QStringLiteral("Pau")); }, QKeySequence(Qt::SHIFT | Qt::Key_Return), {}, {}, takenAndMovedTo(1, 3), again},
        {QStringLiteral("editor: Tab takes the text and moves right"), QStringLiteral("\"Pau\" typed over \"Oslo\" in row 5"),
            [&] { editing(city, IndexSet{4}, QStringLiteral("Pau")); }, QKeySequence(Qt::Key_Tab), {}, {}, takenAndMovedTo(2, 4), again},
        {QStringLiteral("editor: Shift+Tab takes the text and moves left"), QStringLiteral("\"Pau\" typed over \"Oslo\" in row 5"),
            [&] { editing(city, IndexSet{4}, QStringLiteral("Pau")); }, QKeySequence(Qt::SHIFT | Qt::Key_Backtab), {}, {}, takenAndMovedTo(0, 4), again},
        {QStringLiteral("editor: Escape gives the text up"), QStringLiteral("\"Pau\" typed over \"Oslo\" in row 5"),
            [&] { editing(city, IndexSet{4}, QStringLiteral("Pau")); }, QKeySequence(Qt::Key_Escape), {}, {},
            [&]() -> QString {
                // Asks the content view for its editor and not the fixture's cellEditor(), which
                // is null as soon as the focus leaves. An editor that stayed open without the
                // keyboard would otherwise go unnoticed.
                if (grid()->contentView()->cellEditor())
                    return QStringLiteral("the editor stays");
                // Giving up means no step at all. Looking only at the text would pass an edit that
                // wrote "Oslo" over "Oslo" and left an entry to undo.
                if (steps() != 0 || cellText(1, 4) != u"Oslo")
                    return QStringLiteral("the cell reads \"%1\" (%2 steps)").arg(cellText(1, 4)).arg(steps());
                return chosen(city, IndexSet{4});
            },
            again},
        // --- Deleting
        {QStringLiteral("Delete removes the chosen column"), QStringLiteral("the column \"city\" chosen"), from(city, {}), QKeySequence(Qt::Key_Delete),
            {QStringLiteral("Edit"), QStringLiteral("Delete")}, {},
            [&]() -> QString { return columnCount() == 3 && columnName(1) == u"amount" ? QString() : QStringLiteral("\"city\" stays"); }, again},
        {QStringLiteral("Backspace removes the chosen column"), QStringLiteral("the column \"city\" chosen"), from(city, {}),
            QKeySequence(Qt::Key_Backspace), {}, {},
            [&]() -> QString { return columnCount() == 3 && columnName(1) == u"amount" ? QString() : QStringLiteral("\"city\" stays"); }, again},
        {QStringLiteral("Delete clears the chosen cell"), QStringLiteral("the cell of \"city\" in row 5 (\"Oslo\") chosen"), from(city, IndexSet{4}),
            QKeySequence(Qt::Key_Delete), {QStringLiteral("Edit"), QStringLiteral("Delete")}, {},
            [&]() -> QString { return steps() == 1 && cellText(1, 4) == u"NULL" ? QString() : QStringLiteral("the cell reads \"%1\"").arg(cellText(1, 4)); },
            again},
        {QStringLiteral("Ctrl+Backspace makes the chosen cell NULL"), QStringLiteral("the cell of \"city\" in row 5 (\"Oslo\") chosen"),
            from(city, IndexSet{4}), QKeySequence(Qt::CTRL | Qt::Key_Backspace), {}, {},
            [&]() -> QString { return steps() == 1 && cellText(1, 4) == u"NULL" ? QString() : QStringLiteral("the cell reads \"%1\"").arg(cellText(1, 4)); },
            again},
        {QStringLiteral("Ctrl+Backspace on a whole column changes nothing"), QStringLiteral("the column \"city\" chosen"), from(city, {}),
            QKeySequence(Qt::CTRL | Qt::Key_Backspace), {}, {},
            [&]() -> QString { return steps() == 0 && columnCount() == 4 ? QString() : QStringLiteral("the frame changed"); }, again},
        // --- A title's rename
        {QStringLiteral("rename: Return takes the new name"), QStringLiteral("\"city\" being renamed, \"town\" typed"), renaming(QStringLiteral("town")),
            QKeySequence(Qt::Key_Return), {}, {},
            [&]() -> QString {
                // The new name is read from the frame's schema, not from the title on screen, so
                // the rename has to have reached the data. The keyboard must then be back on the
                // grid for the next key to work there.
                if (columnName(1) != u"town")
                    return QStringLiteral("the column is \"%1\"").arg(columnName(1));
                return keyboard() == grid() ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            again},
        {QStringLiteral("rename: Tab takes the new name"), QStringLiteral("\"city\" being renamed, \"town\" typed"), renaming(QStringLiteral("town")),
            QKeySequence(Qt::Key_Tab), {}, {},
            [&]() -> QString {
                // Tab has a way to go wrong that Return has not: it can move the focus on and
                // leave the field open. So the field is looked at first, and the grid must have
                // the keyboard at the end.
                if (QLineEdit* field = grid()->columnHeaderView()->renameField(); field && field->isVisible())
                    return QStringLiteral("the name's field stays");
                if (columnName(1) != u"town")
                    return QStringLiteral("the column is \"%1\"").arg(columnName(1));
                return keyboard() == grid() ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            again},
        {QStringLiteral("rename: Escape keeps the old name"), QStringLiteral("\"city\" being renamed, \"town\" typed"), renaming(QStringLiteral("town")),
            QKeySequence(Qt::Key_Escape), {}, {},
            [&]() -> QString {
                if (QLineEdit* field = grid()->columnHeaderView()->renameField(); field && field->isVisible())
                    return QStringLiteral("the name's field stays");
                // The old name and a step count of 0 together show that nothing was renamed, not
                // even to the same name. The column must also still be chosen, which the last line
                // asks.
                if (columnName(1) != u"city" || steps() != 0)
                    return QStringLiteral("the column is \"%1\"").arg(columnName(1));
                return chosen(city, {});
            },
            again},
        // --- The Edit menu
        {QStringLiteral("Edit › Copy copies the chosen cells as tab-separated text"), QStringLiteral("\"city\" and \"amount\" of rows 1 and 2 chosen"),
            clearClipboard(from(span(1, 2), span(0, 1))), QKeySequence(Qt::CTRL | Qt::Key_C), {QStringLiteral("Edit"), QStringLiteral("Copy")}, {},
            [&]() -> QString {
                // Built from the cells as the grid shows them, so the check does not depend on how
                // amounts are formatted. A tab parts the columns and a line break the rows, with
                // none after the last one. The four texts go into one arg() call, which fills the
                // places together, so a value holding "%1" could not be mistaken for a place.
                const QString wanted = QStringLiteral("%1\t%2\n%3\t%4").arg(cellText(1, 0), cellText(2, 0), cellText(1, 1), cellText(2, 1));
                return clipboardText() == wanted ? QString() : QStringLiteral("the clipboard holds \"%1\"").arg(clipboardText());
            },
            again},
        {QStringLiteral("Edit › Copy is disabled with nothing chosen"), QStringLiteral("nothing chosen"), from({}, {}), {}, {}, {},
            [&]() -> QString {
                // An entry that cannot be found fails too, though the message then speaks of it
                // being enabled. The row presses nothing; it only reads the entry as the menu
                // would show it.
                QAction* copy = menuEntry({QStringLiteral("Edit"), QStringLiteral("Copy")});
                return copy && !copy->isEnabled() ? QString() : QStringLiteral("Copy is enabled");
            },
            again},
        {QStringLiteral("Edit › Cut takes the chosen column onto the clipboard"), QStringLiteral("the column \"city\" chosen"),
            clearClipboard(from(city, {})), QKeySequence(Qt::CTRL | Qt::Key_X), {QStringLiteral("Edit"), QStringLiteral("Cut")}, {},
            [&]() -> QString {
                const QMimeData* held = QGuiApplication::clipboard()->mimeData();
                // The clipboard has to carry the application's own column format as well as plain
                // text. "Paris" followed by a line break is the first data row of a single column,
                // which also shows that no title precedes the values.
                if (!held || !held->hasFormat(PasteboardTypes::columns()) || !held->text().startsWith(QStringLiteral("Paris\n")))
                    return QStringLiteral("the clipboard holds \"%1\"").arg(clipboardText().left(20));
                return columnCount() == 3 ? QString() : QStringLiteral("\"city\" stays");
            },
            again},
        // A frame's own columns pasted into it come back as a frame of their own.
        {QStringLiteral("Edit › Paste of a column of the frame makes a frame of it"), QStringLiteral("\"city\" copied, \"id\" chosen"),
            [&] {
                // Copies "city" and then chooses another column, so the paste does not happen on
                // the very column that was copied.
                inTheGrid(city, {});
                pressKeys(QKeySequence(Qt::CTRL | Qt::Key_C));
                inTheGrid(IndexSet{0}, {});
            },
            QKeySequence(Qt::CTRL | Qt::Key_V), {QStringLiteral("Edit"), QStringLiteral("Paste")}, {},
            [&]() -> QString {
                const std::vector<std::shared_ptr<DataFrame>> frames = document->frames();
                if (frames.size() != 2)
                    return QStringLiteral("%1 frames").arg(frames.size());
                // No order is assumed of the document's frames. Whichever of the two does not have
                // the Orders id is the new one.
                const auto made = frames.front()->id() == ordersId ? frames.back() : frames.front();
                const auto& schema = made->state()->schema;
                return schema && schema->columns.size() == 1 && schema->columns.front().name == "city"
                    ? QString()
                    : QStringLiteral("the new frame is not \"city\" alone");
            },
            [&] {
                // The pasted frame is an entry of the document, which undoAll() does not look at,
                // so it is undone here until one frame is left. canUndo() ends the loop when
                // nothing more can be taken back.
                while (document->frames().size() > 1 && document->observableUndoManager()->canUndo()) {
                    document->observableUndoManager()->undo();
                    settle();
                }
                again();
            }},
        {QStringLiteral("Edit › Select All from a cell chooses every cell"), aCell, cityRow4, QKeySequence(Qt::CTRL | Qt::Key_A),
            {QStringLiteral("Edit"), QStringLiteral("Select All")}, {}, choiceIs(span(0, 3), span(0, lastRow)), again},
    };
    // The rows' faults are joined into one text and compared with an empty one. A failing run thus
    // prints the rows that failed, and one bad row does not keep the others from running.
    EXPECT_EQ(lines(runKeyTable(rows, bar)), "");
    screenshot("1-grid-keys");
}

// ---------------------------------------------------------------------------
// The frame's SQL editor (Frame › Show SQL Editor) and its insert-column
// pane (Frame › Insert Column), with the walk of the editor's Tab chain.
TEST_F(GridKeys, TheSqlEditorAndInsertColumnKeys)
{
    ASSERT_NO_FATAL_FAILURE(openProject());
    QMenuBar* bar = window->menuBar();
    const QString written = QStringLiteral("the SQL editor with the keyboard, a query written, no results");
    const QString run = QStringLiteral("the SQL editor with the keyboard, the query's results shown");
    const auto editorWritten = [this] { inTheEditor(false); };
    const auto editorRun = [this] { inTheEditor(true); };
    const auto closeEditor = [this] { closeTheEditor(); };
    // Running a query must do two things: show its ten rows and leave the editor as it was,
    // keyboard and text included. The results are asked first, as their absence is the more
    // telling message.
    const auto resultsShownInTheEditor = [this]() -> QString {
        const QString results = showsQueryResults();
        return results.isEmpty() ? editorKeepsTheQuery() : results;
    };
    const auto applied = [this]() -> QString {
        const auto frame = orders();
        // An applied query becomes the frame's source, which is how it differs from results that
        // are only previewed. The shape is asked as well, because the source changes before the
        // ten rows have been counted.
        if (!frame || !frame->flowDataFrame()->source().as<UserProvidedQueryFlowSource>())
            return QStringLiteral("the query was not applied");
        return frame->state()->shape && frame->state()->shape->nRows == 10 ? QString() : QStringLiteral("the frame has not the query's rows");
    };
    const auto insertedTwice = [this]() -> QString {
        if (const QString ended = insertEnded(); !ended.isEmpty())
            return ended;
        QStringList names;
        for (size_t at = 0; at < columnCount(); ++at)
            names << columnName(at);
        // The file's four columns and the new one make 5. The place of "twice" among them is left
        // open, and the names are listed when the check fails.
        return names.contains(QStringLiteral("twice")) && names.size() == 5 ? QString()
                                                                            : QStringLiteral("the columns are %1").arg(names.join(u", "));
    };

    // Set by the step after Ctrl+Space and read by the check. It has to be remembered, because
    // that same step shuts the list with Escape and the check can no longer see that it was open.
    bool completionsShown = false;

    std::vector<KeyRow> rows{
        {QStringLiteral("SQL editor: Ctrl+Return runs the query"), written, editorWritten, QKeySequence(Qt::CTRL | Qt::Key_Return), {}, {},
            resultsShownInTheEditor, closeEditor, timeoutMs},
        {QStringLiteral("SQL editor: Ctrl and the keypad's Enter run the query"), written, editorWritten, {}, {},
            [] { keyOnDisplay(QStringLiteral("ctrl+KP_Enter")); }, resultsShownInTheEditor, closeEditor, timeoutMs},
        {QStringLiteral("SQL editor: Ctrl+K clears the results, typing nothing"), run, editorRun, QKeySequence(Qt::CTRL | Qt::Key_K), {}, {},
            [this]() -> QString {
                // Back to the frame's own preview is what cleared means here. The text is compared
                // next, so a "k" typed by the shortcut fails the row even though the results went.
                if (orders()->state()->previewType != PreviewType::DataFrame)
                    return QStringLiteral("the results stay");
                return editorKeepsTheQuery();
            },
            closeEditor, timeoutMs},
        {QStringLiteral("SQL editor: Ctrl+K with no results types nothing"), written, editorWritten, QKeySequence(Qt::CTRL | Qt::Key_K), {}, {},
            [this] { return editorKeepsTheQuery(); }, closeEditor},
        {QStringLiteral("SQL editor: Ctrl+Shift+Return applies the results"), run, editorRun, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return), {}, {},
            applied, closeEditor, timeoutMs},
        {QStringLiteral("Frame › Show SQL Editor opens the editor once an applied query is undone"),
            QStringLiteral("the query applied, then Ctrl+Z in the grid, the editor shut with the page made again"),
            [this] {
                // Applies the query by its key and waits twice: for the frame's source to change,
                // then for the grid to hold ten rows. Pressing Ctrl+Z between the two could reach
                // a page that is about to be replaced.
                inTheEditor(true);
                pressKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return));
                processEventsUntil([&] { return orders()->flowDataFrame()->source().as<UserProvidedQueryFlowSource>() != nullptr; }, timeoutMs);
                // The query's ten rows in the grid, which gives Ctrl+Z to the project.
                if (!processEventsUntil([&] { return grid() && grid()->liveRowCount() == 10; }, timeoutMs))
                    return;
                grid()->setFocus(Qt::OtherFocusReason);
                pressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
                // Waits for the file's source and for its 300 rows together, so that the page made
                // again is the one that Ctrl+E then acts on.
                processEventsUntil([&] { return !orders()->flowDataFrame()->source().as<UserProvidedQueryFlowSource>() && loaded(); }, timeoutMs);
                inTheGrid(IndexSet{1}, {});
            },
            QKeySequence(Qt::CTRL | Qt::Key_E), {QStringLiteral("Frame"), QStringLiteral("Show SQL Editor")}, {},
            [this]() -> QString {
                DataFrameEditorBody* body = sqlEditor();
                if (!body)
                    return QStringLiteral("no editor shows");
                // Open is not enough: the editor must also take the keyboard, ready to type. Its
                // text is not compared here, as this row is about the editor coming back.
                return keyboard() == body->textView() ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            closeEditor, timeoutMs},
        {QStringLiteral("SQL editor: Ctrl+Shift+Return with no results applies nothing"), written, editorWritten,
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return), {}, {},
            [this]() -> QString {
                // With no results there is nothing to apply, so the frame must still read its
                // file. The text is then compared too, since Return could have put a line break
                // into the query.
                if (orders()->flowDataFrame()->source().as<UserProvidedQueryFlowSource>())
                    return QStringLiteral("a query was applied");
                return editorKeepsTheQuery();
            },
            closeEditor},
        // Ctrl+Space is the desktop's key for what the other platform's editors give Escape.
        {QStringLiteral("SQL editor: Ctrl+Space shows the completions of the word before the cursor, Escape shuts them"),
            QStringLiteral("the SQL editor with the keyboard, \" AND ci\" typed at the end"),
            [&, this] {
                // The words go after "id < 10", so "ci" stands at the end as the start of a word
                // that "city" completes.
                inTheEditor(false);
                pressKeys(QKeySequence(Qt::CTRL | Qt::Key_End));
                type(keyboard(), QStringLiteral(" AND ci"));
                // The list typing opened is shut first.
                const auto listShown = [&] { return sqlEditor() && sqlEditor()->editor()->isCompletionPanelVisible(); };
                // Typing may open the list by itself or not, so this wait is short and its failure
                // is no fault. If it did open, it is shut, so that the row can pass only through
                // Ctrl+Space opening it.
                if (processEventsUntil(listShown, 1000)) {
                    pressKeys(QKeySequence(Qt::Key_Escape));
                    processEventsUntil([&] { return !listShown(); }, 5000);
                }
                completionsShown = false;
            },
            QKeySequence(Qt::CTRL | Qt::Key_Space), {},
            [&, this] {
                // Runs after the key was pressed. Escape follows only if the list came up; without
                // a list it would go to the editor itself and test something else.
                completionsShown = processEventsUntil([&] { return sqlEditor() && sqlEditor()->editor()->isCompletionPanelVisible(); }, 5000);
                if (completionsShown)
                    pressKeys(QKeySequence(Qt::Key_Escape));
            },
            [&, this]() -> QString {
                DataFrameEditorBody* body = sqlEditor();
                if (!body)
                    return QStringLiteral("the editor went");
                if (!completionsShown)
                    return QStringLiteral("no completions showed");
                if (body->editor()->isCompletionPanelVisible())
                    return QStringLiteral("the completions stay");
                // The text must still end in " AND ci": Escape shuts the list without taking a
                // completion, which would have turned "ci" into a longer word. The editor must
                // have kept the keyboard as well.
                return body->editor()->rawText().endsWith(QStringLiteral(" AND ci")) && keyboard() == body->textView()
                    ? QString()
                    : QStringLiteral("\"%1\", %2 with the keyboard").arg(body->editor()->rawText().right(10), named(keyboard()));
            },
            closeEditor},
        {QStringLiteral("insert column: Ctrl+Return goes from the expression to the name"), QStringLiteral("the pane open, \"qty * 2\" written"),
            [this] { inTheInsertPane(false); }, QKeySequence(Qt::CTRL | Qt::Key_Return), {}, {},
            [this]() -> QString {
                // The footer can be gone if the key ended the insert, so it is tested before its
                // field is asked for.
                InsertColumnFooter* footer = insertFooter();
                QWidget* name = footer ? footer->textField() : nullptr;
                return name && (keyboard() == name || name->isAncestorOf(keyboard())) ? QString()
                                                                                      : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            [this] { endTheInsert(); }},
        {QStringLiteral("insert column: Ctrl+Shift+Return in the name applies the column"), QStringLiteral("the pane open, \"twice\" typed as the name"),
            [this] { inTheInsertPane(true); }, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return), {}, {}, insertedTwice, [this] { endTheInsert(); }},
        {QStringLiteral("insert column: Ctrl+Shift and the keypad's Enter in the name apply nothing"),
            QStringLiteral("the pane open, \"twice\" typed as the name"), [this] { inTheInsertPane(true); }, {}, {},
            [] { keyOnDisplay(QStringLiteral("ctrl+shift+KP_Enter")); },
            [this]() -> QString {
                // The insert has to go on and no step may be made, which together rule out both
                // applying and cancelling. The name is asked for afterwards, since it could be
                // lost without either.
                if (!inserting() || steps() != 0)
                    return QStringLiteral("the column was applied");
                return orders()->state()->customColumnName == "twice" ? QString() : QStringLiteral("the name was lost");
            },
            [this] { endTheInsert(); }},
        {QStringLiteral("insert column: Cancel (Tab from the name, Space) ends the insert"), QStringLiteral("the pane open, \"twice\" typed as the name"),
            [this] {
                inTheInsertPane(true);
                QPushButton* cancel = insertFooter() ? insertFooter()->cancelButton() : nullptr;
                // Walks by real Tab presses, as a person would, and stops at the button. The limit
                // of eight steps ends the walk if Cancel is not in the chain; Space then goes
                // elsewhere and the check says that the insert goes on.
                for (int step = 0; step < 8 && cancel && keyboard() != cancel; ++step)
                    (void)tabStep(true);
            },
            QKeySequence(Qt::Key_Space), {}, {},
            [this]() -> QString {
                if (const QString ended = insertEnded(); !ended.isEmpty())
                    return ended;
                // The pane closing would look the same had the column been applied, so the frame
                // itself is asked: no step and still four columns.
                return steps() == 0 && columnCount() == 4 ? QString() : QStringLiteral("a column was applied");
            },
            [this] { endTheInsert(); }},
        {QStringLiteral("insert column: Frame › Insert Column again ends the insert"), QStringLiteral("the pane open, \"qty * 2\" written"),
            [this] { inTheInsertPane(false); }, QKeySequence(Qt::CTRL | Qt::Key_I), {}, {},
            [this]() -> QString {
                if (const QString ended = insertEnded(); !ended.isEmpty())
                    return ended;
                return steps() == 0 ? QString() : QStringLiteral("a column was applied");
            },
            [this] { endTheInsert(); }},
    };
    EXPECT_EQ(lines(runKeyTable(rows, bar)), "");
    screenshot("2-editor-keys");

    // The SQL editor's Tab chain from its Run button: the editor keeps Tab
    // (it indents; Ctrl+Tab leaves it), and so does the grid, so the walk
    // comes back the other way; every stop of the pane drawn focused.
    inTheEditor(false);
    ASSERT_TRUE(sqlEditor());
    DataFrameEditorFooter* footer = frameView()->editorArea()->findChild<DataFrameEditorFooter*>();
    // A disabled button cannot take the focus, so the walk could not start from it. The button is
    // enabled because inTheEditor() wrote a query.
    ASSERT_TRUE(footer && footer->runButton()->isEnabled());
    footer->runButton()->setFocus(Qt::TabFocusReason);
    // The area opened in full (it opens over a quarter of a second).
    QTest::qWait(500);
    screenshot("3-sql-editor");
    // The walk is held to the editor's area. The first list of the rules names the two widgets
    // that keep Tab for themselves, the query's text and the grid, where the walk has to turn
    // round; without them their keeping Tab would be reported as a fault.
    EXPECT_EQ(lines(tabChainFaults(window, TabChainRules{{sqlEditor()->textView(), grid()}, {}}, frameView()->editorArea())), "");
    closeTheEditor();
}

// ---------------------------------------------------------------------------
// The frame's tab around its grid: the SQL editor closing, the frame's
// header, the inspector's column list, the profile it opens, the toolbar's
// tasks popover and the card of a frame that failed.
TEST_F(GridKeys, TheFrameTabsKeys)
{
    ASSERT_NO_FATAL_FAILURE(openProject());
    QMenuBar* bar = window->menuBar();
    const auto inTheGridOnCity = [this] { inTheGrid(IndexSet{1}, {}); };
    // Asks only for the keyboard, not for the choice, unlike chosen(). Used where something around
    // the grid was opened or closed and the focus should come back.
    const auto gridHasTheKeyboard = [this]() -> QString {
        TableGrid* shown = grid();
        return shown && keyboard() == shown ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
    };
    const auto backToTheGrid = [this] {
        closeMenus();
        inTheGrid(IndexSet{1}, {});
    };

    // The inspector's column list with the keyboard, "city" chosen.
    const auto columnList = [this] { return visibleChild<ColumnInfoSectionList>(window); };
    const auto onTheColumnList = [this, columnList] {
        inTheGrid(IndexSet{1}, {});
        // The inspector may be collapsed, and its list fills later than it opens. Four rows in the
        // model, one for each column of the file, tell that it is ready.
        document->layoutManager()->inspectorPane()->setCollapsed(false, false);
        processEventsUntil([&] { return columnList() && columnList()->model() && columnList()->model()->rowCount() == 4; }, 10000);
        if (ColumnInfoSectionList* list = columnList()) {
            // In Qt's item views the selection and the current index are separate things, and keys
            // act on the current one. Both are set to row 1, "city", so that the key has one clear
            // target.
            list->selectRows({1});
            list->setCurrentIndex(list->model()->index(1, 0));
            list->setFocus(Qt::TabFocusReason);
        }
        settle();
    };
    const auto leaveTheColumnList = [this] {
        closeMenus();
        // Escape is pressed only if a rename field did open, so that its text is dropped. In the
        // good case the list has the keyboard, and no stray Escape is sent to it.
        if (auto* field = qobject_cast<QLineEdit*>(keyboard()))
            pressKeys(QKeySequence(Qt::Key_Escape));
        document->layoutManager()->inspectorPane()->setCollapsed(true, false);
        undoAll();
        inTheGrid(IndexSet{1}, {});
    };

    // A task under way in the document: its pill's popover opened with a
    // click on the progress ring.
    std::shared_ptr<ActivityTask> task;
    const auto pill = [this]() -> StatusBar* {
        // A window can hold more than one status bar, so the visible one is taken. Null before the
        // window shows one, which is why the waits test it first.
        for (StatusBar* each : window->findChildren<StatusBar*>())
            if (each->isVisible())
                return each;
        return nullptr;
    };
    const auto withTheTasksPopover = [&, this] {
        inTheGrid(IndexSet{1}, {});
        auto* centre = document->manager<DocumentActivityCenterManager>();
        task = std::make_shared<ActivityTask>("Exporting orders", 1, true);
        centre->addTask(task);
        // The click goes to a place worked out from the ring's position, so the pill has to be at
        // rest. Clicking while it still slides into view would hit where the ring had been.
        if (!processEventsUntil([&] { return pill() && pill()->progressCluster()->isVisible() && !pill()->isMoving(); }, 10000))
            return;
        QWidget* cluster = pill()->progressCluster();
        // Sent to the window at the ring's mapped centre and not to the ring itself, so the press
        // finds its widget by position, as a real one does.
        QTest::mouseClick(windowOf(cluster), Qt::LeftButton, {}, inWindow(cluster, cluster->rect().center()));
        processEventsUntil([&] { return pill()->detailPopup() && pill()->detailPopup()->isVisible(); }, 5000);
    };
    const auto endTheTask = [&, this] {
        // The order counts: the popover is closed first, then the task is completed, and only a
        // finished task is taken away by the pruning. A task left running would keep the ring on
        // screen for the next row.
        if (pill() && pill()->detailPopup())
            pill()->detailPopup()->close();
        if (task)
            task->complete();
        document->manager<DocumentActivityCenterManager>()->pruneFinishedTasks();
        task.reset();
        inTheGrid(IndexSet{1}, {});
    };

    // The frame's file gone and the frame computed again: its card shows.
    const QString movedPath = ordersPath + QStringLiteral(".moved");
    const auto card = [this]() -> ErrorOverlayView* {
        // An overlay can exist without an error to show, so both are asked: that it is visible and
        // that it holds an error.
        for (ErrorOverlayView* each : window->findChildren<ErrorOverlayView*>())
            if (each->isVisible() && each->currentError())
                return each;
        return nullptr;
    };
    const auto locateDialog = [] {
        for (QWidget* each : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(each); dialog && dialog->isVisible())
                return dialog;
        // The cast keeps the lambda's return type. A plain nullptr would give this return another
        // type than the one above, and the type could not be deduced.
        return static_cast<QFileDialog*>(nullptr);
    };
    const auto withTheFileGone = [&, this] {
        inTheGrid(IndexSet{1}, {});
        // The file is renamed and not deleted, so fileBack() can put the same data back. The frame
        // is then told to compute again, as it would otherwise keep showing the rows it had
        // already read.
        QFile::rename(ordersPath, movedPath);
        if (const auto controller = DataFrameController::existing(*document, ordersId))
            controller->computeFrame(true);
        processEventsUntil([&] { return card() != nullptr; }, timeoutMs);
        settle();
    };
    const auto fileBack = [&, this] {
        // Undoes withTheFileGone() in order. The dialog is dismissed first, since it would stand
        // in the way of the window; the file gets its name back before the card's button is
        // pressed, or the frame would fail again.
        if (QFileDialog* dialog = locateDialog())
            dialog->reject();
        QFile::rename(movedPath, ordersPath);
        // Relies on the card's first action button to have the frame read again. The wait below
        // needs both the card gone and the 300 rows shown, so a different button in that place
        // would show up as a minute's wait.
        if (ErrorOverlayView* shown = card(); shown && !shown->actionButtons().isEmpty())
            shown->actionButtons().front()->click();
        processEventsUntil([&] { return !card() && loaded(); }, timeoutMs);
        inTheGrid(IndexSet{1}, {});
    };

    // The widget that had the keyboard before Return. A QPointer, because it turns null if the
    // header is rebuilt, and the check can then say so without touching a deleted button.
    QPointer<QWidget> headerStop;
    bool ringReached = false;
    bool ringShown = false;

    std::vector<KeyRow> rows{
        {QStringLiteral("Frame › Hide SQL Editor gives the keyboard back to the grid"), QStringLiteral("the SQL editor open with the keyboard"),
            [this] { inTheEditor(false); }, QKeySequence(Qt::CTRL | Qt::Key_E), {QStringLiteral("Frame"), QStringLiteral("Hide SQL Editor")}, {},
            [&, this]() -> QString {
                if (sqlEditor())
                    return QStringLiteral("the editor stays");
                return gridHasTheKeyboard();
            },
            [this] { closeTheEditor(); }, timeoutMs},
        // The header's stop in the window's Tab chain is its first button.
        {QStringLiteral("Return on the frame's header does nothing"), QStringLiteral("the header's first button with the keyboard, as Tab reaches it"),
            [&, this] {
                inTheGridOnCity();
                DataFrameHeaderView* header = frameView() ? frameView()->header() : nullptr;
                // The first visible button that accepts Tab stands for the header's stop. Without
                // a header the loop runs over an empty list, and the check reports it.
                for (QToolButton* button : header ? header->findChildren<QToolButton*>() : QList<QToolButton*>())
                    if (button->isVisible() && button->focusPolicy() & Qt::TabFocus) {
                        button->setFocus(Qt::TabFocusReason);
                        break;
                    }
                // Notes who really has the keyboard and not the button that was asked to take it.
                // If the focus went elsewhere, the check finds a widget outside the header and
                // fails, where it would otherwise test the wrong thing.
                headerStop = keyboard();
            },
            QKeySequence(Qt::Key_Return), {}, {},
            [&, this]() -> QString {
                DataFrameHeaderView* header = frameView() ? frameView()->header() : nullptr;
                if (!header)
                    return QStringLiteral("no header");
                // "Does nothing" is asked in parts: no dialog or menu opened, no field for a new
                // name, no step, the same tab, and the focus still where it was. Windows are asked
                // first, as they would take the keyboard and hide the real cause.
                if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
                    return QStringLiteral("%1 opened").arg(named(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                                                                 : QApplication::activePopupWidget()));
                if (qobject_cast<QLineEdit*>(keyboard()))
                    return QStringLiteral("a field took the keyboard");
                if (steps() != 0 || tabs().selectedTab() != tabOf(ordersId))
                    return QStringLiteral("the frame or the tab changed");
                if (!headerStop || !header->isAncestorOf(headerStop))
                    return QStringLiteral("no button of the header took the keyboard");
                return keyboard() == headerStop ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            backToTheGrid},
        {QStringLiteral("column list: the keypad's Enter starts no rename"), QStringLiteral("the inspector's column list with the keyboard, \"city\" chosen"),
            onTheColumnList, {}, {}, [] { keyOnDisplay(QStringLiteral("KP_Enter")); },
            [&, this]() -> QString {
                ColumnInfoSectionList* list = columnList();
                if (!list)
                    return QStringLiteral("no column list");
                // An open rename field is named as such before the general check, which would only
                // say that something else has the keyboard.
                if (qobject_cast<QLineEdit*>(keyboard()))
                    return QStringLiteral("a rename field took the keyboard");
                return keyboard() == list && columnName(1) == u"city" ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            leaveTheColumnList},
        {QStringLiteral("Visualize › Profile... gives the profile the keyboard"), QStringLiteral("the grid with the keyboard"), inTheGridOnCity,
            QKeySequence(Qt::CTRL | Qt::Key_P), {QStringLiteral("Visualize"), QStringLiteral("Profile...")}, {},
            [this]() -> QString {
                if (!tabs().selectedTab() || tabs().selectedTab()->itemType() != framePageKinds::profile)
                    return QStringLiteral("no profile tab");
                ProfilePageView* page = visibleChild<ProfilePageView>(window);
                if (!page)
                    return QStringLiteral("no profile shows");
                // The page may give the keyboard to a widget inside it, so a visible child of the
                // page counts too.
                return keyboard() && (keyboard() == page || page->isAncestorOf(keyboard())) && keyboard()->isVisible()
                    ? QString()
                    : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            [this] {
                // Closes whatever page was opened, but leaves the Orders tab alone: if the profile
                // did not open, that is the one still selected.
                if (tabs().selectedTab() && tabs().selectedTab()->id() != ordersId)
                    tabs().closeTab(tabs().selectedTab());
                inTheGrid(IndexSet{1}, {});
            },
            timeoutMs},
        {QStringLiteral("Escape closes the tasks popover"), QStringLiteral("a task under way, its popover opened from the toolbar's ring"),
            withTheTasksPopover, QKeySequence(Qt::Key_Escape), {}, {},
            [&, this]() -> QString {
                if (!pill())
                    return QStringLiteral("no pill");
                if (pill()->detailPopup() && pill()->detailPopup()->isVisible())
                    return QStringLiteral("the popover stays");
                // Escape must close only the popover. A task that was cancelled along with it
                // fails the row, even though the popover is gone and the grid has the keyboard.
                return task && task->status() != ActivityTask::Status::cancelled ? gridHasTheKeyboard() : QStringLiteral("the task was cancelled");
            },
            endTheTask},
        // The ring is clicked in the toolbar; the keyboard reaches it by
        // Shift+Tab from the tab strip, as it reaches the toolbar's indicator.
        {QStringLiteral("Space on the tasks ring opens its popover"), QStringLiteral("a task under way, Shift+Tab from the selected tab to the ring"),
            [&, this] {
                inTheGrid(IndexSet{1}, {});
                task = std::make_shared<ActivityTask>("Exporting orders", 1, true);
                document->manager<DocumentActivityCenterManager>()->addTask(task);
                ringReached = false;
                ringShown = false;
                if (!processEventsUntil([&] { return pill() && pill()->progressCluster()->isVisible() && !pill()->isMoving(); }, 10000))
                    return;
                // The walk starts from the selected tab in the strip, since Tab and Shift+Tab
                // inside the grid move its cell and do not leave it.
                for (EditorTabView* each : window->findChildren<EditorTabView*>())
                    if (each->isVisible() && each->isSelected())
                        each->setFocus(Qt::TabFocusReason);
                settle();
                // Steps backwards until the ring has the keyboard, at most 40 times. Failing that,
                // the setup ends here, and the check says that Shift+Tab does not reach the ring.
                for (int step = 0; step < 40 && !ringReached; ++step)
                    ringReached = tabStep(false).to == pill()->progressCluster();
                if (!ringReached)
                    return;
                // Drawn focused: the toolbar just around it (not the ring
                // itself, which spins) reads otherwise without the keyboard.
                QWidget* ring = pill()->progressCluster();
                const auto around = [ring] {
                    QImage shot = shownAround(ring);
                    QPainter blank(&shot);
                    // Blacks out the ring in the picture, which has a border of 4 pixels on the
                    // left and top before it. For a ring of 16 by 16 this covers pixels 4 to 19
                    // both ways, so only the surroundings can differ between two pictures and the
                    // ring's turning does not count as focus.
                    blank.fillRect(QRect(QPoint(4, 4), ring->size()), Qt::black);
                    return shot;
                };
                const QImage focused = around();
                ring->clearFocus();
                settle(3);
                const QImage unfocused = around();
                // The keyboard goes back to the ring after the comparison picture, as the Space
                // under test is pressed next. The short settling on both sides lets the focus be
                // drawn, or go, before anything is read.
                ring->setFocus(Qt::TabFocusReason);
                settle(3);
                ringShown = clearlyDifferentPixels(focused, unfocused) >= 6;
                screenshot("5-tasks-ring-focused");
            },
            QKeySequence(Qt::Key_Space), {}, [&, this] {
                // The picture is taken here because the popover is surely open only now; the
                // cleanup closes it. If it does not open, there is no picture and the check
                // reports it.
                if (processEventsUntil([&] { return pill()->detailPopup() && pill()->detailPopup()->isVisible(); }, 5000))
                    screenshot("6-tasks-popover");
            },
            [&, this]() -> QString {
                // The setup's two findings are reported first. If the ring was not reached, the
                // missing popover is only a consequence, and the message should name the cause.
                if (!ringReached)
                    return QStringLiteral("Shift+Tab never reaches the ring");
                if (!ringShown)
                    return QStringLiteral("the ring shows no focus");
                return pill()->detailPopup() && pill()->detailPopup()->isVisible() ? QString() : QStringLiteral("no popover shows");
            },
            endTheTask},
        {QStringLiteral("Return on a failed frame's card presses Locate File..."), QStringLiteral("the frame's file gone, its card shown"), withTheFileGone,
            QKeySequence(Qt::Key_Return), {}, {},
            [&]() -> QString { return locateDialog() ? QString() : QStringLiteral("no file dialog shows (%1 has the keyboard)").arg(named(keyboard())); },
            fileBack},
    };
    EXPECT_EQ(lines(runKeyTable(rows, bar)), "");
    // The last row's cleanup has already put the file back, so the failure is brought about once
    // more for the picture. fileBack() then leaves the file and the frame as they were.
    withTheFileGone();
    screenshot("4-failed-frame");
    fileBack();
}

} // namespace
} // namespace vorn
