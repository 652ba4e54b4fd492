// The sweep of the code editors' own keys, through the composed application
// on a virtual display (xvfb-run, QT_QPA_PLATFORM=xcb): a project of one CSV
// frame, one table per editor, each row put in its state, pressed where the
// keyboard is and read from what the editor then shows (its text, its
// selections, the pill drawn chosen, the completion list and its chosen
// row, the quick-help popover). See KeyboardSweep.h for how a row is read.
//
// The frame's SQL editor: Tab and Shift+Tab shift the lines a selection
// touches; Alt+J adds the next occurrence of the selection (Ctrl+D, the
// other platform's key, is Edit › Duplicate here) and Left and Right
// collapse several selections; on a chosen pill Return writes a
// placeholder out as its text (a frame's pill stays), Backspace removes it
// and Tab goes on to the next placeholder; in the completion list Up and
// Down move the choice and Return and Tab take it; Alt and a click on a
// function's name open its quick help; Ctrl and a click on another frame's
// pill open that frame's tab, and Shift+Ctrl and a click (also a right
// click, which then shows no menu) add a caret, keeping the selections
// (none where a caret already is).
//
// The insert-column pane's expression: Ctrl+K (the other hosts' "clear the
// results") does nothing there and types nothing; Tab shifts lines and
// Alt+J adds an occurrence as in the SQL editor; inside a quoted value
// Return and Tab take a value of the column compared, closing its quote,
// and a date typed there is offered as its readings (Down, Return).
//
// A date cell's editor: typed text lists its readings (3/4/2024 reads
// as the 4th of March or the 3rd of April); Down and Up move in
// the list, Return writes the chosen reading into the cell's editor and
// Escape closes the list, the editor staying open.

#include "KeyboardSweep.h"
#include "RoadFixture.h"
#include "WindowSystemInput.h"

#include "VornTrevani/ControlsViews/CollapsibleSplitView.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/Document/IndexSet.h"
#include "VornTrevani/DocumentActions/LocalFileSources.h"
#include "VornTrevani/FrameViewViews/DataFrameCollapsableArea.h"
#include "VornTrevani/FrameViewViews/DataFrameTable.h"
#include "VornTrevani/FrameViewViews/DataFrameView.h"
#include "VornTrevani/InsertColumn/CustomColumnEdit.h"
#include "VornTrevani/InsertColumnViews/InsertColumnEditor.h"
#include "VornTrevani/InsertColumnViews/InsertColumnFooter.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridContentView.h"
#include "VornTrevani/TableGridViews/TableGridHeaderView.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <VornEditor/Views/AutocompletePanel.h>
#include <VornEditor/Views/DateInputField.h>
#include <VornEditor/Views/DateSuggestionPanel.h>
#include <VornEditor/Views/PillTextView.h>
#include <VornEditor/Views/QuickHelpPopover.h>
#include <VornEditor/Views/VornEditorView.h>

#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;
using namespace vorn::test::sweep;

// The bound for waits on a frame's loading or on its column counts; waits on an editor, a list or
// a tab pass their own, between 2 and 10 seconds.
constexpr int timeoutMs = 60000;
// Both the number of lines written to orders.csv and the live row count loaded() waits for, so the
// grid counts as ready when the whole file is in it.
constexpr int64_t rowCount = 60;

// Holds the project the three tests share and the steps that put an editor in a given state. The
// helpers look widgets up afresh on each call and give null when none shows, so a step whose
// editor is missing mostly does nothing and the row's check then says what was absent.
class EditorKeys : public RoadFixture {
protected:
    // The string names this road to the base fixture.
    EditorKeys()
        : RoadFixture(QStringLiteral("editor-keys"))
    {
    }

    // Writes both CSV files, so their paths are known by the time openProject() and addCustomers()
    // use them.
    void setUpBeforeApplication() override
    {
        QString orders = QStringLiteral("id,city,qty,day\n");
        const QStringList cities{QStringLiteral("Paris"), QStringLiteral("Oslo"), QStringLiteral("Lima")};
        for (int i = 0; i < rowCount; ++i)
            orders += QStringLiteral("%1,%2,%3,2024-01-%4\n").arg(i).arg(cities[i % 3]).arg(i % 7).arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
        ordersPath = writeTestFile(home, QStringLiteral("orders.csv"), orders.toUtf8());
        customersPath = writeTestFile(home, QStringLiteral("customers.csv"), QByteArray("id,name\n1,Ann\n2,Bo\n"));
    }

    // A failed ASSERT leaves just the function it stands in, so the tests call this inside
    // ASSERT_NO_FATAL_FAILURE to stop as well. On return the document, the window and ordersId are
    // set and the grid shows its rows; the other helpers count on that.
    void openProject()
    {
        ASSERT_NO_FATAL_FAILURE(launchAndOpen(ordersPath, document, window));
        // The frame appears some time after the file is opened, so it is waited for by name; from
        // the next line on it is found by its id.
        ASSERT_TRUE(processEventsUntil([&] { return frameNamed(*document, "Orders") != nullptr; }, timeoutMs));
        ordersId = frameNamed(*document, "Orders")->id();
        ASSERT_NO_FATAL_FAILURE(activate(window));
        // Must come after ordersId is set: loaded() finds the frame through orders(), which looks
        // that id up.
        ASSERT_TRUE(processEventsUntil([&] { return loaded(); }, timeoutMs));
        drainEvents();
    }

    // Hides the base's overload, so that a test names just the stage and the main window is what
    // gets passed on.
    void screenshot(const char* stage) { RoadFixture::screenshot(window, stage, window); }

    // Null when the document has no item of that id or the item is not a DataFrame. loaded()
    // checks for that; inserting() and endTheInsert() do not, so they need a project that is open.
    std::shared_ptr<DataFrame> orders() const { return std::dynamic_pointer_cast<DataFrame>(document->item(ordersId)); }
    // The visible grid, whichever frame's tab it belongs to; with Customers' tab shown it would
    // not be Orders' grid, which is why ordersShown() comes before a wait on loaded().
    TableGrid* grid() const { return window ? visibleChild<TableGrid>(window) : nullptr; }
    bool loaded() const
    {
        // The frame's state and the grid are both asked: the shape can be known while the preview
        // is still loading, and the grid may not yet have its 60 rows. The order of the tests also
        // keeps a null frame or grid from being used.
        const auto frame = orders();
        return frame && frame->state()->shape.has_value() && !frame->state()->isLoadingPreview && grid()
            && grid()->liveRowCount() == rowCount;
    }
    // Null when no frame's view is visible.
    DataFrameView* frameView() const { return visibleChild<DataFrameView>(window); }
    void backInTheWindow()
    {
        // Keys go to the active window, so one that lost activation, say to a popover, is made
        // active again before a state is built. The result of the wait is dropped: a window that
        // stays inactive shows up as a failed check on the keyboard.
        if (!window->isActiveWindow()) {
            window->activateWindow();
            (void)QTest::qWaitForWindowActive(window, 10000);
        }
    }
    // The grid with the keyboard, `column` chosen, no editor or pane open.
    void inTheGrid(int64_t column, std::optional<int64_t> row = std::nullopt)
    {
        // An open menu is a popup and would take the keys meant for the grid, so menus go first.
        closeMenus();
        backInTheWindow();
        // The result is not tested here; if the grid is missing altogether the next lines return
        // with nothing chosen.
        processEventsUntil([&] { return loaded(); }, timeoutMs);
        TableGrid* shown = grid();
        if (!shown)
            return;
        // A cell's editor left open by the row before is ended by cancelling, before the focus and
        // the selections change. The date test tidies up through this line.
        if (shown->contentView()->cellEditor())
            shown->contentView()->finishEditing(false, TableGridContentView::EditMovement::cancel);
        shown->setFocus(Qt::OtherFocusReason);
        // Rows and columns are both emptied before the wanted column is chosen, so that the state
        // does not depend on what an earlier row of the table left selected.
        shown->selectRows(IndexSet{});
        shown->selectColumns(IndexSet{});
        shown->selectColumns(IndexSet{column});
        // The row is added last, to give one cell: inTheGrid(3, 2) means the column "day" in the
        // third row, whose date is 2024-01-03.
        if (row)
            shown->selectRows(IndexSet{*row});
        settle();
    }

    // --- What an editor shows.

    // The text as the editor holds it, each pill one U+FFFC.
    static QString shown(const editor::VornEditorView* view) { return view->textView()->toPlainText(); }
    // Writes selections as location+length for a failure message: "id" selected at 0 and a caret
    // at 10 read as 0+2 10+0.
    static QString selectionsOf(const editor::PillTextView* text)
    {
        QStringList each;
        for (const editor::TextRange& range : text->selectedRanges())
            each << QStringLiteral("%1+%2").arg(range.location).arg(range.length);
        return each.join(u' ');
    }
    // Empty when `view` shows `text` (\t for a tab) with exactly `ranges`
    // selected and the keyboard in it.
    static QString holds(const editor::VornEditorView* view, const QString& text, const editor::SelectedRanges& ranges)
    {
        // The first thing that differs is what gets reported, in the order text, selections,
        // keyboard. The ranges are offsets into the text, so comparing them means little until the
        // text agrees.
        if (!view)
            return QStringLiteral("no editor shows");
        // Read with a pill as one character, which is what the expected texts and offsets count;
        // the markup behind a pill is seen through rawText() instead.
        const QString now = shown(view);
        // The replacements work on a copy, as replace() changes the string it is called on. The
        // four strings are given to one arg() call, so a percent sign and digit inside the
        // editor's text is not itself filled in.
        if (now != text)
            return QStringLiteral("the text reads \"%1\"%2, selections %3, %4 with the keyboard")
                .arg(QString(now).replace(u'\t', QStringLiteral("\\t")).replace(u'\n', QStringLiteral("\\n")),
                    listOf(view) ? QStringLiteral(", the completion list open") : QString(), selectionsOf(view->textView()), named(keyboard()));
        // Compared as a list, so the order counts as well as the numbers, and a caret {0, 0}
        // differs from a selection {0, 2}.
        if (view->textView()->selectedRanges() != ranges)
            return QStringLiteral("the selections are %1").arg(selectionsOf(view->textView()));
        // The text view itself must have the focus; a completion panel or a popover that kept it
        // fails the row even when the text is right.
        return keyboard() == view->textView() ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
    }
    // `text` in the editor (frame references made pills), then `ranges` selected.
    static void write(editor::VornEditorView* view, const QString& text, const editor::SelectedRanges& ranges)
    {
        // With no editor there is nothing to write; the row goes on and its check reports that no
        // editor shows.
        if (!view)
            return;
        view->setText(text);
        // The ranges are set after the text is in place because they count each pill as one
        // character: in "SELECT * FROM " and a frame's pill, the pill is {14, 1}, however long its
        // reference is.
        processEventsUntil([&] { return view->rawText() == text; }, 5000);
        view->textView()->setFocus(Qt::OtherFocusReason);
        // Selections come after the focus, so that they are the last thing set before the key is
        // pressed.
        view->textView()->setSelectedRanges(ranges);
        settle();
    }
    // Types `text` at the end of what the editor holds, as a person types.
    static void typeAtTheEnd(editor::VornEditorView* view, const QString& text)
    {
        // textCursor() gives a copy, so moving it has no effect on the editor until it is set
        // back.
        QTextCursor end = view->textView()->textCursor();
        end.movePosition(QTextCursor::End);
        view->textView()->setTextCursor(end);
        // Goes in as key presses, unlike write(), since it is typing that the completion list is
        // expected to answer.
        type(view->textView(), text);
        settle();
    }
    // Null for a missing view, for a panel not made yet and for one that exists but is hidden, so
    // "not null" can be read as "the list is open".
    static editor::AutocompletePanelView* listOf(const editor::VornEditorView* view)
    {
        auto* panel = view ? view->findChild<editor::AutocompletePanel*>() : nullptr;
        return panel && panel->isVisible() ? panel->autocompleteView() : nullptr;
    }

    // --- The SQL editor

    DataFrameEditorBody* sqlBody() const
    {
        // The body may exist while the editor area is closed, so it counts only when visible;
        // inTheSqlEditor() and closeTheSqlEditor() both wait on this.
        DataFrameView* view = frameView();
        DataFrameEditorBody* body = view && view->editorArea() ? view->editorArea()->editorBody() : nullptr;
        return body && body->isVisible() ? body : nullptr;
    }
    // Null while the SQL editor is closed. Since the pointer is looked up again on each call, the
    // lambdas below keep `this` and not the view.
    editor::VornEditorView* sql() const { return sqlBody() ? sqlBody()->editor() : nullptr; }
    // The raw text behind the pill of Orders; rawText() gives it back in this form, while the
    // shown text has one U+FFFC for it.
    QString reference() const { return QStringLiteral("frame_reference('%1')").arg(QString::fromStdString(ordersId.toString())); }
    // The SQL editor open with the keyboard in it, `text` written there.
    void inTheSqlEditor(const QString& text, const editor::SelectedRanges& ranges)
    {
        // Ctrl+E closes the editor as well as opening it, as closeTheSqlEditor() shows, so it is
        // pressed just when no editor is visible. Rows that find the editor open go straight to
        // writing their text.
        if (!sqlBody()) {
            inTheGrid(1);
            pressKeys(QKeySequence(Qt::CTRL | Qt::Key_E));
            // Also waits for the sliding to end: a click is aimed at a point worked out from the
            // layout, and that moves while the area slides. sqlBody() is asked first, and when it
            // is not null frameView() is not either.
            processEventsUntil([&] { return sqlBody() && !frameView()->splitView()->isSliding(); }, 10000);
        }
        backInTheWindow();
        write(sql(), text, ranges);
    }
    // Placeholders written into the SQL editor at the end of `before`, the
    // `chosen`th of the pills in the text then chosen.
    void withPlaceholders(const QString& before, const QString& markup, int chosen)
    {
        // The caret is put at the end of `before`, since the markup goes in where the caret is.
        inTheSqlEditor(before, {{before.size(), 0}});
        editor::VornEditorView* view = sql();
        if (!view)
            return;
        // The pills come from this insertion: after "SELECT ", the markup of round() shows as
        // "SELECT round(", a pill at 13, a comma and a space, a pill at 16 and the closing
        // bracket.
        view->textView()->insertPillifiedText(markup);
        settle();
        int seen = 0;
        const QString text = shown(view);
        // `seen` goes up on pills alone, as the right side of && is reached just for them. With
        // `chosen` 1, the pill at 13 is counted as 0 and passed over, and the one at 16 is
        // selected. If the text has too few pills the caret stays where it was, and the row's
        // check fails.
        for (qsizetype at = 0; at < text.size(); ++at)
            if (text[at] == QChar(0xFFFC) && seen++ == chosen)
                view->textView()->setSelectedRanges({{at, 1}});
        settle();
    }
    // Does nothing to the editor if it is already closed; otherwise it leaves the text empty and
    // the area shut.
    void closeTheSqlEditor()
    {
        closeMenus();
        // The quick help goes before the text is emptied and the key pressed, so that it is not in
        // front when Ctrl+E is sent.
        if (editor::PillTextView* text = sql() ? sql()->textView() : nullptr; text && text->quickHelpPopover())
            text->quickHelpPopover()->close();
        if (sql()) {
            // Besides emptying the text this puts the keyboard in the editor, from where Ctrl+E
            // closes it.
            write(sql(), QString(), {{0, 0}});
            pressKeys(QKeySequence(Qt::CTRL | Qt::Key_E));
            processEventsUntil([&] { return sqlBody() == nullptr; }, 10000);
        }
    }

    // --- The insert-column pane

    InsertColumnEditor* insertEditor() const
    {
        // The pane may stay in existence after an insert ends, so visibility decides whether it is
        // open.
        DataFrameTable* table = window->findChild<DataFrameTable*>();
        InsertColumnEditor* pane = table ? table->insertColumnEditor() : nullptr;
        return pane && pane->isVisible() ? pane : nullptr;
    }
    // The expression's editor, null while the pane is closed; the steps that type into it rely on
    // inTheInsertPane() having opened it.
    editor::VornEditorView* expression() const { return insertEditor() ? insertEditor()->editor() : nullptr; }
    // Asks the frame's state, not the pane: stillInserting() wants both, so that a pane left
    // showing after the insert ended does not pass.
    bool inserting() const { return orders()->state()->customColumnIndex.has_value(); }
    // The pane open on "qty" (Ctrl+I), `text` written as the expression.
    void inTheInsertPane(const QString& text, const editor::SelectedRanges& ranges)
    {
        // Columns count from 0, so 2 is "qty". The wait is for the keyboard to be in the
        // expression, not just for the pane to show, as text written earlier could lose its
        // selection when the focus arrives.
        if (!insertEditor()) {
            inTheGrid(2);
            pressKeys(QKeySequence(Qt::CTRL | Qt::Key_I));
            processEventsUntil([&] { return expression() && keyboard() == expression()->textView(); }, 10000);
        }
        backInTheWindow();
        write(expression(), text, ranges);
    }
    // Brings the frame back to the four columns of its file, whether the row left the insert open
    // or had a column applied.
    void endTheInsert()
    {
        closeMenus();
        // Ended through the frame and not by a key, so tidying does not depend on the keys under
        // test.
        if (inserting())
            endCustomColumn(*orders());
        processEventsUntil([&] { return !insertEditor(); }, 5000);
        ObservableUndoManager* undo = document->observableUndoManager();
        // A column that was applied stands in the frame's transforms and is undone, or the next
        // row would start from another table. The loop ends as soon as the transforms are empty,
        // so with nothing applied it undoes nothing, and after four turns at the latest.
        for (int turn = 0; turn < 4 && !orders()->flowDataFrame()->transforms().empty() && undo->canUndo(); ++turn) {
            undo->undo();
            settle();
        }
        inTheGrid(1);
    }

    // --- A date cell's editor

    editor::DateInputField* cellEditor() const
    {
        // Null unless a cell is being edited and its field is visible.
        editor::DateInputField* field = grid() ? grid()->contentView()->cellEditor() : nullptr;
        return field && field->isVisible() ? field : nullptr;
    }
    // Null once the list has closed, even with the editor still open; the checks use that to tell
    // "the readings went" from "the cell's editor went".
    editor::DateSuggestionPanel* readings() const
    {
        editor::DateInputField* field = cellEditor();
        return field && field->isSuggestionPanelVisible() ? field->suggestionPanel() : nullptr;
    }
    // The cell of "day" in row 3 being edited, `typed` written over its date.
    void typingADate(const QString& typed)
    {
        // Return is pressed with one cell chosen, the third row's "day", which holds 2024-01-03.
        inTheGrid(3, 2);
        pressKeys(QKeySequence(Qt::Key_Return));
        // Without an editor there is nowhere to type, so the step stops and leaves the failure to
        // the row's check.
        if (!processEventsUntil([&] { return cellEditor() && keyboard() == cellEditor(); }, 5000))
            return;
        // With the old date selected, the first character typed replaces it, so the field holds
        // `typed` alone.
        cellEditor()->selectAll();
        type(cellEditor(), typed);
        // The readings appear after the typing; a row pressed before that would send Down or
        // Return to the field with no list open.
        processEventsUntil([&] { return readings() != nullptr; }, 5000);
    }

    // A second frame, Customers, for a pill to lead to; Orders' tab shown
    // again with its grid.
    void addCustomers()
    {
        // Orders is waited for before a second source goes in.
        ASSERT_NO_FATAL_FAILURE(waitForFrame(*document, "Orders"));
        addLocalFileSources(*document, {customersPath});
        // The lambda assigns as it tests: each turn looks the frame up again, and the last one
        // leaves it in `customers`, which the SQL editor's test reads for the reference.
        ASSERT_TRUE(processEventsUntil([&] { return (customers = frameNamed(*document, "Customers")) != nullptr; }, timeoutMs));
        ASSERT_TRUE(processEventsUntil([&] { return customers->state()->shape.has_value() && !customers->state()->isLoadingPreview; }, timeoutMs));
        // Adding a frame can bring its tab forward, so Orders' is shown again first; loaded()
        // needs the visible grid to be the one with 60 rows.
        ordersShown();
        ASSERT_TRUE(processEventsUntil([&] { return loaded(); }, timeoutMs));
    }
    DocumentTabBarManager* tabs() const { return tabBarManager(*document); }
    // False when there is no tab manager or no selected tab, as well as when another frame's tab
    // is chosen.
    bool showsTabOf(const Uuid& id) const
    {
        const DocumentTabBarItemPtr shown = tabs() ? tabs()->selectedTab() : nullptr;
        return shown && shown->id() == id;
    }
    void ordersShown()
    {
        // Nothing to do when Orders' tab is already chosen, so this can be called as tidying
        // without knowing where a row ended.
        if (!tabs() || showsTabOf(ordersId))
            return;
        tabs()->openTab(DocumentTabBarItem::frame(*orders()), false);
        // The tab alone is not enough: the grid must be visible too, since the helpers find their
        // widgets among the visible ones.
        processEventsUntil([&] { return showsTabOf(ordersId) && grid() && grid()->isVisible(); }, 10000);
    }

    QString ordersPath;
    QString customersPath;
    // Null until addCustomers() has run, which just the SQL editor's test does.
    std::shared_ptr<DataFrame> customers;
    // Set by launchAndOpen(), like `window`; null before that.
    Document* document = nullptr;
    // A QPointer turns null if the window is destroyed, which grid() tests for.
    QPointer<QMainWindow> window;
    // Kept in place of a pointer to the frame, so that orders() asks the document for the current
    // item each time.
    Uuid ordersId;
};

// ---------------------------------------------------------------------------
// The frame's SQL editor (Frame › Show SQL Editor).
TEST_F(EditorKeys, TheSqlEditorsKeys)
{
    // The project first, as addCustomers() needs the document and Orders' id.
    ASSERT_NO_FATAL_FAILURE(openProject());
    ASSERT_NO_FATAL_FAILURE(addCustomers());
    QMenuBar* bar = window->menuBar();
    const QChar pill(0xFFFC);
    // 15 characters with the line break (10, 1 and 4). A tab on both lines makes 17, which is why
    // {0, 15} becomes {0, 17} when the lines shift and goes back again.
    const QString twoLines = QStringLiteral("SELECT id,\ncity");
    const QString indented = QStringLiteral("\tSELECT id,\n\tcity");
    // Gives a function to run later, not a result: the table is built before the first row is
    // pressed. Text and ranges are captured by value, as the arguments are gone by then, and sql()
    // is looked up when the check runs.
    const auto editorHolds = [this](QString text, editor::SelectedRanges ranges) {
        return [this, text, ranges] { return holds(sql(), text, ranges); };
    };
    // The same for a row's state: nothing is written until the sweep reaches the row.
    const auto written = [this](QString text, editor::SelectedRanges ranges) {
        return [this, text, ranges] { inTheSqlEditor(text, ranges); };
    };
    // Empties the text and leaves the editor open, so the next row need not open it again and no
    // completion or selection carries over.
    const auto tidy = [this] {
        if (sql())
            write(sql(), QString(), {{0, 0}});
    };
    // The pill chosen, as the editor draws it.
    const auto pillChosenAt = [this](qsizetype at) -> QString {
        // Asks two things: that the editor itself takes a pill as chosen, and that the one
        // selection is that pill. A caret beside the pill fails the first, another pill the
        // second.
        editor::PillTextView* text = sql() ? sql()->textView() : nullptr;
        if (!text)
            return QStringLiteral("no editor shows");
        if (!text->hasSelectedPill())
            return QStringLiteral("no pill is chosen (selections %1)").arg(selectionsOf(text));
        return text->selectedRanges() == editor::SelectedRanges{{at, 1}} ? QString()
                                                                         : QStringLiteral("the selections are %1").arg(selectionsOf(text));
    };
    // Typed so that the list opens on "co" (the names that hold it), then
    // Down `downs` times.
    QString offered;
    // Builds the step for a given number of Downs: listOpen(0) leaves the first row chosen,
    // listOpen(1) the second. It must fill `offered` while the list is open, since after Return or
    // Tab there is no list to read the title from.
    const auto listOpen = [&, this](int downs) {
        return [&, this, downs] {
            inTheSqlEditor(QString(), {{0, 0}});
            typeAtTheEnd(sql(), QStringLiteral("SELECT co"));
            processEventsUntil([&] { return listOf(sql()) != nullptr; }, 5000);
            for (int down = 0; down < downs; ++down)
                pressKeys(QKeySequence(Qt::Key_Down));
            settle();
            editor::AutocompletePanelView* list = listOf(sql());
            // A selected row below 0 means none is chosen; it is ruled out before the cast to
            // size_t, where it would become a huge index.
            offered = list && list->selectedRow() >= 0 && size_t(list->selectedRow()) < list->suggestions().size()
                ? list->suggestions()[size_t(list->selectedRow())].title
                : QString();
        };
    };
    const auto listChoiceIs = [this](int row) {
        return [this, row]() -> QString {
            editor::AutocompletePanelView* list = listOf(sql());
            if (!list)
                return QStringLiteral("the list went");
            // Rows count from 0, so from the open list a Down is expected to give 1.
            if (list->selectedRow() != row)
                return QStringLiteral("row %1 is chosen").arg(list->selectedRow());
            // Moving the choice must leave what was typed alone; the row's title goes in when it
            // is taken, not before.
            return shown(sql()) == u"SELECT co" ? QString() : QStringLiteral("the text reads \"%1\"").arg(shown(sql()));
        };
    };
    // The chosen row written in place of "co", no tab or new line typed,
    // the list gone.
    const auto taken = [&, this]() -> QString {
        // Runs after the key, so it compares with the title `offered` kept from before.
        editor::VornEditorView* view = sql();
        if (!view)
            return QStringLiteral("no editor shows");
        // Without this an empty title would pass: the text starts with "SELECT " in any case.
        if (offered.isEmpty())
            return QStringLiteral("no row was chosen");
        if (listOf(view))
            return QStringLiteral("the list stays");
        const QString raw = view->rawText();
        // The title has to follow "SELECT " directly, which fails if it was added after "co" and
        // not in its place. Text after the title is allowed. A tab or line break means the key
        // also reached the text.
        if (!raw.startsWith(QStringLiteral("SELECT %1").arg(offered)) || raw.contains(u'\t') || raw.contains(u'\n'))
            return QStringLiteral("the text reads \"%1\" (%2 was chosen)").arg(raw, offered);
        return keyboard() == view->textView() ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
    };
    // Set by the row's click and read by its check, which runs later.
    bool helpShown = false;

    const QString placeholders = QStringLiteral("round(<P#value#>, <P#digits#>)");
    // 13: seven characters for "SELECT " and six for "round(".
    const qsizetype firstPill = QStringLiteral("SELECT round(").size();
    // 16: the first pill is one character, then come the comma and the space.
    const qsizetype secondPill = firstPill + 3;

    // A click on the editor at the text's `position` (the middle of the
    // character there), with `modifiers` held, as the pointer gives it.
    const auto clickAt = [this](qsizetype position, Qt::KeyboardModifiers modifiers, Qt::MouseButton button = Qt::LeftButton) {
        editor::PillTextView* text = sql() ? sql()->textView() : nullptr;
        if (!text)
            return;
        // A cursor of its own on the document, so measuring does not move the editor's caret or
        // selections.
        QTextCursor at(text->document());
        at.setPosition(int(position));
        const QRect before = text->cursorRect(at);
        // There must be a character at `position`, as its far edge is read from the next place.
        // The two edges must also be on one line for the middle to fall on the character.
        at.setPosition(int(position) + 1);
        const QPoint point((before.left() + text->cursorRect(at).left()) / 2, before.center().y());
        // The pointer is moved there first, so the press comes at a place it has already reached,
        // as with a real mouse.
        QTest::mouseMove(windowOf(text->viewport()), inWindow(text->viewport(), point));
        QTest::mouseClick(windowOf(text->viewport()), button, modifiers, inWindow(text->viewport(), point));
        settle();
    };
    // Needs addCustomers() to have succeeded, since it reads the frame's id.
    const QString customersReference = QStringLiteral("frame_reference('%1')").arg(QString::fromStdString(customers->id().toString()));
    // "id + id + id", the first "id" selected; a caret added before the third.
    const QString threeIds = QStringLiteral("id + id + id");

    // A row gives its title, its state in words, the step that makes the state, the key, or an
    // action in its place for the clicks, then the check and the tidying. Offsets are those after
    // the key: with the caret at 14 in the indented text, removing the tab at 12 leaves it at 13;
    // writing out "value" at 13 leaves the caret at 18. The lambdas hold `offered` and `helpShown`
    // by reference, so the table must run within this test.
    std::vector<KeyRow> rows{
        // --- Shifting lines
        {QStringLiteral("Tab indents every line of a selection"), QStringLiteral("two lines wholly selected"), written(twoLines, {{0, 15}}),
            QKeySequence(Qt::Key_Tab), {}, {}, editorHolds(indented, {{0, 17}}), tidy},
        {QStringLiteral("Shift+Tab outdents every line of a selection"), QStringLiteral("two indented lines wholly selected"),
            written(indented, {{0, 17}}), QKeySequence(Qt::SHIFT | Qt::Key_Backtab), {}, {}, editorHolds(twoLines, {{0, 15}}), tidy},
        {QStringLiteral("Shift+Tab outdents the caret's line"), QStringLiteral("two indented lines, the caret in the second"),
            written(indented, {{14, 0}}), QKeySequence(Qt::SHIFT | Qt::Key_Backtab), {}, {},
            editorHolds(QStringLiteral("\tSELECT id,\ncity"), {{13, 0}}), tidy},
        // The list typing opened goes once text is selected: Tab is the text's again.
        {QStringLiteral("Tab within one line types a tab over the selection"),
            QStringLiteral("\"SELECT id\" typed (the list open on \"id\"), then \"id\" selected with Shift+Left"),
            [this] {
                inTheSqlEditor(QString(), {{0, 0}});
                typeAtTheEnd(sql(), QStringLiteral("SELECT id"));
                // Waits for the list so that the selecting below has one to close. Should none
                // open in two seconds the row goes on, as its check is on the text.
                processEventsUntil([&] { return listOf(sql()) != nullptr; }, 2000);
                // From the end of "SELECT id" at 9, two steps back select {7, 2}; the tab then
                // takes the place of "id" and the caret is at 8.
                pressKeys(QKeySequence(Qt::SHIFT | Qt::Key_Left));
                pressKeys(QKeySequence(Qt::SHIFT | Qt::Key_Left));
            },
            QKeySequence(Qt::Key_Tab), {}, {}, editorHolds(QStringLiteral("SELECT \t"), {{8, 0}}), tidy},
        // --- Several selections (Ctrl+D is Edit › Duplicate here: Alt+J)
        {QStringLiteral("Alt+J adds the next occurrence of the selection"), QStringLiteral("the first \"id\" of three selected"),
            written(QStringLiteral("id + id + id"), {{0, 2}}), QKeySequence(Qt::ALT | Qt::Key_J), {}, {},
            editorHolds(QStringLiteral("id + id + id"), {{0, 2}, {5, 2}}), tidy},
        {QStringLiteral("Alt+J on the last occurrence wraps to one already selected"), QStringLiteral("all three \"id\" selected"),
            written(QStringLiteral("id + id + id"), {{0, 2}, {5, 2}, {10, 2}}), QKeySequence(Qt::ALT | Qt::Key_J), {}, {},
            editorHolds(QStringLiteral("id + id + id"), {{0, 2}, {5, 2}, {10, 2}}), tidy},
        {QStringLiteral("Alt+J with the caret in a word selects the word"), QStringLiteral("the caret inside \"city\""),
            written(QStringLiteral("SELECT city"), {{9, 0}}), QKeySequence(Qt::ALT | Qt::Key_J), {}, {},
            editorHolds(QStringLiteral("SELECT city"), {{7, 4}}), tidy},
        {QStringLiteral("Left collapses every selection to its start"), QStringLiteral("two \"id\" selected"),
            written(QStringLiteral("id + id + id"), {{0, 2}, {5, 2}}), QKeySequence(Qt::Key_Left), {}, {},
            editorHolds(QStringLiteral("id + id + id"), {{0, 0}, {5, 0}}), tidy},
        {QStringLiteral("Right collapses every selection to its end"), QStringLiteral("two \"id\" selected"),
            written(QStringLiteral("id + id + id"), {{0, 2}, {5, 2}}), QKeySequence(Qt::Key_Right), {}, {},
            editorHolds(QStringLiteral("id + id + id"), {{2, 0}, {7, 0}}), tidy},
        // --- A chosen pill
        {QStringLiteral("Return on a placeholder writes it out as its text"), QStringLiteral("\"round(value, digits)\", \"value\" chosen"),
            [&, this] { withPlaceholders(QStringLiteral("SELECT "), placeholders, 0); }, QKeySequence(Qt::Key_Return), {}, {},
            editorHolds(QStringLiteral("SELECT round(value, %1)").arg(pill), {{firstPill + 5, 0}}), tidy},
        {QStringLiteral("Return on a frame's pill leaves it"), QStringLiteral("\"SELECT * FROM\" and the frame's pill, the pill chosen"),
            written(QStringLiteral("SELECT * FROM %1").arg(reference()), {{14, 1}}), QKeySequence(Qt::Key_Return), {}, {},
            [&, this]() -> QString {
                // The raw text is compared because the shown one has the same U+FFFC for any pill;
                // this tells that it is still the reference to Orders.
                if (!sql() || sql()->rawText() != QStringLiteral("SELECT * FROM %1").arg(reference()))
                    return QStringLiteral("the text reads \"%1\"").arg(sql() ? sql()->rawText() : QString());
                // The pill must also still be chosen: a Return that dropped the selection but kept
                // the text fails here.
                return pillChosenAt(14);
            },
            tidy},
        {QStringLiteral("Backspace on a chosen pill removes it"), QStringLiteral("\"round(value, digits)\", \"digits\" chosen"),
            [&, this] { withPlaceholders(QStringLiteral("SELECT "), placeholders, 1); }, QKeySequence(Qt::Key_Backspace), {}, {},
            editorHolds(QStringLiteral("SELECT round(%1, )").arg(pill), {{secondPill, 0}}), tidy},
        {QStringLiteral("Backspace on a frame's pill removes it"), QStringLiteral("\"SELECT * FROM\" and the frame's pill, the pill chosen"),
            written(QStringLiteral("SELECT * FROM %1").arg(reference()), {{14, 1}}), QKeySequence(Qt::Key_Backspace), {}, {},
            editorHolds(QStringLiteral("SELECT * FROM "), {{14, 0}}), tidy},
        {QStringLiteral("Tab on a placeholder chooses the next one"), QStringLiteral("\"round(value, digits)\", \"value\" chosen"),
            [&, this] { withPlaceholders(QStringLiteral("SELECT "), placeholders, 0); }, QKeySequence(Qt::Key_Tab), {}, {},
            [&]() -> QString { return pillChosenAt(secondPill); }, tidy},
        {QStringLiteral("Tab on the last placeholder goes round to the first"), QStringLiteral("\"round(value, digits)\", \"digits\" chosen"),
            [&, this] { withPlaceholders(QStringLiteral("SELECT "), placeholders, 1); }, QKeySequence(Qt::Key_Tab), {}, {},
            [&]() -> QString { return pillChosenAt(firstPill); }, tidy},
        {QStringLiteral("Shift+Tab on a placeholder types nothing and keeps it chosen"), QStringLiteral("\"round(value, digits)\", \"digits\" chosen"),
            [&, this] { withPlaceholders(QStringLiteral("SELECT "), placeholders, 1); }, QKeySequence(Qt::SHIFT | Qt::Key_Backtab), {}, {},
            editorHolds(QStringLiteral("SELECT round(%1, %1)").arg(pill), {{secondPill, 1}}),
            tidy},
        // --- The completion list
        {QStringLiteral("completion: Down chooses the next row"), QStringLiteral("\"SELECT co\" typed, the list open"), listOpen(0),
            QKeySequence(Qt::Key_Down), {}, {}, listChoiceIs(1), tidy},
        {QStringLiteral("completion: Up chooses the row above"), QStringLiteral("\"SELECT co\" typed, the second row chosen"), listOpen(1),
            QKeySequence(Qt::Key_Up), {}, {}, listChoiceIs(0), tidy},
        {QStringLiteral("completion: Up on the first row keeps it"), QStringLiteral("\"SELECT co\" typed, the list open"), listOpen(0),
            QKeySequence(Qt::Key_Up), {}, {}, listChoiceIs(0), tidy},
        {QStringLiteral("completion: Return takes the chosen row"), QStringLiteral("\"SELECT co\" typed, the second row chosen"), listOpen(1),
            QKeySequence(Qt::Key_Return), {}, {}, taken, tidy},
        {QStringLiteral("completion: Tab takes the chosen row"), QStringLiteral("\"SELECT co\" typed, the list open"), listOpen(0),
            QKeySequence(Qt::Key_Tab), {}, {}, taken, tidy},
        // --- Quick help: Alt held, a click on a function's name
        {QStringLiteral("Alt+click on a function's name opens its quick help"), QStringLiteral("\"SELECT upper(city)\" written"),
            [&] {
                // The second pair of brackets runs the step that written() returns.
                written(QStringLiteral("SELECT upper(city)"), {{0, 0}})();
                // Cleared for this row, so a row whose click finds no editor cannot pass on an
                // older result.
                helpShown = false;
            },
            {}, {},
            [&, this] {
                editor::PillTextView* text = sql() ? sql()->textView() : nullptr;
                if (!text)
                    return;
                QTextCursor onUpper(text->document());
                // Place 9 is between the two p's of "upper", which begins at 7, so the point is
                // well inside the name.
                onUpper.setPosition(9);
                const QPoint point = text->cursorRect(onUpper).center();
                QTest::mouseMove(windowOf(text->viewport()), inWindow(text->viewport(), point));
                QTest::mouseClick(windowOf(text->viewport()), Qt::LeftButton, Qt::AltModifier, inWindow(text->viewport(), point));
                // The popover is waited for here and the outcome kept, since the check that
                // follows looks just once.
                helpShown = processEventsUntil([&] { return text->quickHelpPopover() && text->quickHelpPopover()->isVisible(); }, 5000);
                if (helpShown)
                    screenshot("2-quick-help");
            },
            [&, this]() -> QString {
                if (!helpShown)
                    return QStringLiteral("no quick help shows");
                // Opening the help must not change the text.
                return shown(sql()) == u"SELECT upper(city)" ? QString() : QStringLiteral("the text reads \"%1\"").arg(shown(sql()));
            },
            [&, this] {
                // Closed before the text is emptied, so that it does not stay in front for the
                // rows after this one.
                if (editor::PillTextView* text = sql() ? sql()->textView() : nullptr; text && text->quickHelpPopover())
                    text->quickHelpPopover()->close();
                tidy();
            }},
        // --- The pointer with a modifier (the other platform's Command is
        // Ctrl here; its Shift+Control is Shift+Ctrl)
        {QStringLiteral("Ctrl+click on a frame's pill opens that frame"), QStringLiteral("\"SELECT * FROM\" and Customers' pill in Orders' editor"),
            written(QStringLiteral("SELECT * FROM %1").arg(customersReference), {{0, 0}}), {}, {},
            [clickAt] { clickAt(14, Qt::ControlModifier); },
            [this]() -> QString {
                // The tab is recognised by the frame's id and not by its title.
                if (showsTabOf(customers->id()))
                    return QString();
                return QStringLiteral("%1 shows").arg(showsTabOf(ordersId) ? QStringLiteral("Orders' tab") : QStringLiteral("another tab"));
            },
            [this, tidy] {
                // Orders' tab has to come back first: sql() finds the editor of the visible frame,
                // so tidying before that would look in Customers' view.
                ordersShown();
                tidy();
            }},
        {QStringLiteral("Shift+Ctrl+click adds a caret, keeping the selection"), QStringLiteral("\"id + id + id\", the first \"id\" selected"),
            written(threeIds, {{0, 2}}), {}, {}, [clickAt] { clickAt(10, Qt::ShiftModifier | Qt::ControlModifier); },
            editorHolds(threeIds, {{0, 2}, {10, 0}}), tidy},
        {QStringLiteral("Shift+Ctrl+right-click adds a caret and shows no menu"), QStringLiteral("\"id + id + id\", the first \"id\" selected"),
            written(threeIds, {{0, 2}}), {}, {}, [clickAt] { clickAt(10, Qt::ShiftModifier | Qt::ControlModifier, Qt::RightButton); },
            [editorHolds, threeIds]() -> QString {
                // Looked at before the text, as an open menu is the more telling failure. The
                // result is null when no popup is open.
                if (QWidget* menu = QApplication::activePopupWidget())
                    return QStringLiteral("%1 shows").arg(named(menu));
                // Builds the usual check and runs it at once: the right button has to leave the
                // same caret at 10 as the left one.
                return editorHolds(threeIds, {{0, 2}, {10, 0}})();
            },
            tidy},
        {QStringLiteral("Shift+Ctrl+click on a caret already there changes nothing"), QStringLiteral("\"id + id + id\", the first \"id\" selected and a caret before the third"),
            written(threeIds, {{0, 2}, {10, 0}}), {}, {}, [clickAt] { clickAt(10, Qt::ShiftModifier | Qt::ControlModifier); },
            editorHolds(threeIds, {{0, 2}, {10, 0}}), tidy},
    };
    // EXPECT and not ASSERT, so that after a failed row the screenshot is still taken and the
    // editor closed.
    EXPECT_EQ(lines(runKeyTable(rows, bar)), "");
    // The last row's tidying left the editor empty, so the picture needs its state made again.
    withPlaceholders(QStringLiteral("SELECT "), placeholders, 0);
    screenshot("1-sql-editor-pill-chosen");
    closeTheSqlEditor();
}

// ---------------------------------------------------------------------------
// The insert-column pane's expression (Frame › Insert Column).
TEST_F(EditorKeys, TheInsertColumnExpressionsKeys)
{
    // Customers is not added here: the expressions name columns of Orders alone.
    ASSERT_NO_FATAL_FAILURE(openProject());
    QMenuBar* bar = window->menuBar();
    // As in the SQL editor's test, but opening the pane on "qty" when it is not open.
    const auto written = [this](QString text, editor::SelectedRanges ranges) {
        return [this, text, ranges] { inTheInsertPane(text, ranges); };
    };
    // Used where a key could end the insert as well as change the text: the insert must still be
    // going, no column applied, and the text, selections and keyboard as given.
    const auto stillInserting = [this](QString text, editor::SelectedRanges ranges) {
        return [this, text, ranges]() -> QString {
            if (!inserting() || !insertEditor())
                return QStringLiteral("the insert ended");
            // Told apart from an insert that was merely dropped: a transform means that the key
            // applied the expression.
            if (!orders()->flowDataFrame()->transforms().empty())
                return QStringLiteral("a column was applied");
            return holds(expression(), text, ranges);
        };
    };
    // Unlike the SQL editor, the pane is closed after each row, so each one starts from a new
    // insert on an unchanged frame.
    const auto tidy = [this] { endTheInsert(); };

    // The ranges count the line break: "qty *" and "2" on two lines are 7 characters, and a tab on
    // both makes 9. In "qty * qty" the second name begins at 6.
    std::vector<KeyRow> rows{
        {QStringLiteral("Ctrl+K does nothing and types nothing"), QStringLiteral("the pane open, \"qty * 2\" written"),
            written(QStringLiteral("qty * 2"), {{7, 0}}), QKeySequence(Qt::CTRL | Qt::Key_K), {}, {},
            stillInserting(QStringLiteral("qty * 2"), {{7, 0}}), tidy},
        {QStringLiteral("Tab indents every line of a selection"), QStringLiteral("the pane open, two lines wholly selected"),
            written(QStringLiteral("qty *\n2"), {{0, 7}}), QKeySequence(Qt::Key_Tab), {}, {},
            stillInserting(QStringLiteral("\tqty *\n\t2"), {{0, 9}}), tidy},
        {QStringLiteral("Shift+Tab outdents every line of a selection"), QStringLiteral("the pane open, two indented lines wholly selected"),
            written(QStringLiteral("\tqty *\n\t2"), {{0, 9}}), QKeySequence(Qt::SHIFT | Qt::Key_Backtab), {}, {},
            stillInserting(QStringLiteral("qty *\n2"), {{0, 7}}), tidy},
        {QStringLiteral("Alt+J adds the next occurrence of the selection"), QStringLiteral("the pane open, the first \"qty\" of two selected"),
            written(QStringLiteral("qty * qty"), {{0, 3}}), QKeySequence(Qt::ALT | Qt::Key_J), {}, {},
            stillInserting(QStringLiteral("qty * qty"), {{0, 3}, {6, 3}}), tidy},
    };
    // A value of the column compared, offered inside its quotes from the
    // frame's counts of "city".
    const auto valueTyped = [this] {
        // The caret goes to 9, the end of the text, so that the quote typed next opens the value
        // compared with "city".
        inTheInsertPane(QStringLiteral("\"city\" = "), {{9, 0}});
        // The values offered come from the frame's counts, which are worked out apart from the
        // preview; typing before they are there could open no list.
        processEventsUntil([&] { return orders()->state()->distributions->columns.has_value() && !orders()->state()->isLoadingDistributions; }, timeoutMs);
        // Typed by keys, the quote included, as the list answers typing; "Pa" fits just one of the
        // three cities.
        type(expression()->textView(), QStringLiteral("'Pa"));
        processEventsUntil([&] { return listOf(expression()) != nullptr; }, 5000);
    };
    // The caret at 16 is after the closing quote: 9 characters before the value and 7 for 'Paris'
    // with its quotes. A second quote, a tab or a line break makes the text differ.
    const auto valueTaken = [this, stillInserting]() -> QString {
        if (listOf(expression()))
            return QStringLiteral("the list stays");
        return stillInserting(QStringLiteral("\"city\" = 'Paris'"), {{16, 0}})();
    };
    // Return is the telling key here: it has to take the value without ending the insert or
    // applying the column, and stillInserting() reports either.
    rows.push_back({QStringLiteral("completion: Return takes a value of the column, closing its quote"),
        QStringLiteral("the pane open, \"city\" = 'Pa typed, the list of city's values open"), valueTyped, QKeySequence(Qt::Key_Return), {}, {},
        valueTaken, tidy});
    // The same state and check for Tab, which could otherwise leave a tab in the text.
    rows.push_back({QStringLiteral("completion: Tab takes a value of the column, closing its quote"),
        QStringLiteral("the pane open, \"city\" = 'Pa typed, the list of city's values open"), valueTyped, QKeySequence(Qt::Key_Tab), {}, {},
        valueTaken, tidy});
    // A date typed inside the quotes of a date column's comparison: its
    // readings lead the list (3/4/2024: the 4th of March, the 3rd of April).
    QString dateOffered;
    // Takes the second reading and not the first, so that the row shows Down to have had an effect
    // on what Return writes.
    rows.push_back({QStringLiteral("completion: Down then Return takes a reading of the typed date"),
        QStringLiteral("the pane open, \"day\" = '3/4/2024 typed, its readings listed"),
        [&, this] {
            // "day" in its quotes, then the equals sign and its spaces, are 8 characters, so the
            // caret is at the end.
            inTheInsertPane(QStringLiteral("\"day\" = "), {{8, 0}});
            processEventsUntil([&] { return orders()->state()->distributions->columns.has_value() && !orders()->state()->isLoadingDistributions; }, timeoutMs);
            type(expression()->textView(), QStringLiteral("'3/4/2024"));
            processEventsUntil([&] { return listOf(expression()) != nullptr; }, 5000);
            pressKeys(QKeySequence(Qt::Key_Down));
            settle();
            editor::AutocompletePanelView* list = listOf(expression());
            // Kept while the list is open, and just when the second row is both chosen and a
            // reading of a date; anything else leaves it empty, which the check reports.
            dateOffered = list && list->selectedRow() == 1 && list->suggestions().size() > 1
                    && list->suggestions()[1].type == editor::CompletionType::dateSuggestion
                ? list->suggestions()[1].title
                : QString();
        },
        QKeySequence(Qt::Key_Return), {}, {},
        [&, this]() -> QString {
            // Tested before the text, so a list in another order is told apart from a Return that
            // wrote the wrong thing.
            if (dateOffered != u"2024-04-03")
                return QStringLiteral("the second row was not the 3rd of April (\"%1\")").arg(dateOffered);
            if (listOf(expression()))
                return QStringLiteral("the list stays");
            // 8 characters before the value and 12 for the date with its quotes put the caret at
            // 20, after the closing quote.
            return stillInserting(QStringLiteral("\"day\" = '2024-04-03'"), {{20, 0}})();
        },
        tidy});
    EXPECT_EQ(lines(runKeyTable(rows, bar)), "");
    // The last row's tidying closed the pane, so this opens it again for the picture.
    inTheInsertPane(QStringLiteral("qty *\n2"), {{0, 7}});
    screenshot("3-insert-column");
    endTheInsert();
}

// ---------------------------------------------------------------------------
// A date cell's editor and the readings it lists.
TEST_F(EditorKeys, TheDateCellsReadings)
{
    // This test works in the grid's own cell editor, so neither the SQL editor nor the pane is
    // opened.
    ASSERT_NO_FATAL_FAILURE(openProject());
    QMenuBar* bar = window->menuBar();
    QString wanted;
    // Typing the date opens the list with its first reading chosen; `downs` moves on from there.
    // The step also fills `wanted`, which Return's check needs after the list is gone.
    const auto typed = [&, this](int downs) {
        return [&, this, downs] {
            typingADate(QStringLiteral("3/4/2024"));
            for (int down = 0; down < downs; ++down)
                pressKeys(QKeySequence(Qt::Key_Down));
            settle();
            editor::DateSuggestionPanel* panel = readings();
            // The value a reading stands for, not the words it is listed with, is what the field
            // should hold after Return. Empty when no reading is chosen.
            wanted = panel && panel->selectedRow() >= 0 ? panel->suggestions()[size_t(panel->selectedRow())].canonicalValue : QString();
        };
    };
    const auto readingChosen = [this](int row) {
        return [this, row]() -> QString {
            editor::DateSuggestionPanel* panel = readings();
            if (!panel)
                return QStringLiteral("the readings went");
            if (panel->selectedRow() != row)
                return QStringLiteral("row %1 is chosen").arg(panel->selectedRow());
            // With one reading there is nothing to move between, and "the first row is chosen"
            // would hold whatever Up did.
            if (panel->suggestions().size() < 2)
                return QStringLiteral("only %1 reading").arg(panel->suggestions().size());
            // Moving in the list leaves the field as typed. The field exists here, since
            // readings() gives a panel just when cellEditor() is there.
            return cellEditor()->text() == u"3/4/2024" ? QString() : QStringLiteral("the editor holds \"%1\"").arg(cellEditor()->text());
        };
    };
    // Cancels the cell's editor through inTheGrid(), so the date typed is not kept and the next
    // row edits the same cell from the same date.
    const auto tidy = [this] { inTheGrid(1); };

    std::vector<KeyRow> rows{
        {QStringLiteral("Down chooses the next reading"), QStringLiteral("\"3/4/2024\" typed in a date cell, its readings listed"), typed(0),
            QKeySequence(Qt::Key_Down), {}, {}, readingChosen(1), tidy},
        {QStringLiteral("Up chooses the reading above"), QStringLiteral("\"3/4/2024\" typed, the second reading chosen"), typed(1),
            QKeySequence(Qt::Key_Up), {}, {}, readingChosen(0), tidy},
        {QStringLiteral("Return writes the chosen reading into the editor"), QStringLiteral("\"3/4/2024\" typed, the second reading chosen"),
            typed(1), QKeySequence(Qt::Key_Return), {}, {},
            [&, this]() -> QString {
                // Return must stop at the field: if it also finished the edit, the field would be
                // gone.
                editor::DateInputField* field = cellEditor();
                if (!field)
                    return QStringLiteral("the cell's editor went");
                if (readings())
                    return QStringLiteral("the readings stay");
                // An empty `wanted` fails outright, as a field that was cleared would otherwise
                // match it.
                if (wanted.isEmpty() || field->text() != wanted)
                    return QStringLiteral("the editor holds \"%1\", not \"%2\"").arg(field->text(), wanted);
                // The keyboard stays in the field, so that a person can go on editing or press
                // Return again.
                return keyboard() == field ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            tidy},
        {QStringLiteral("Escape closes the readings, the editor staying"), QStringLiteral("\"3/4/2024\" typed, its readings listed"), typed(0),
            QKeySequence(Qt::Key_Escape), {}, {},
            [this]() -> QString {
                // Escape has two things it could close; the field is looked for first, so losing
                // the whole edit is reported as that.
                editor::DateInputField* field = cellEditor();
                if (!field)
                    return QStringLiteral("the cell's editor went");
                if (readings())
                    return QStringLiteral("the readings stay");
                // The text must still be what was typed: closing the list neither takes a reading
                // nor brings back the cell's old date.
                return field->text() == u"3/4/2024" && keyboard() == field ? QString() : QStringLiteral("the editor holds \"%1\"").arg(field->text());
            },
            tidy},
    };
    EXPECT_EQ(lines(runKeyTable(rows, bar)), "");
    // Builds the step and runs it, to have the list open with its second reading chosen in the
    // picture.
    typed(1)();
    screenshot("4-date-readings");
    // Cancels the edit opened for the picture, so the test ends with no editor open.
    inTheGrid(1);
}

} // namespace
} // namespace vorn
