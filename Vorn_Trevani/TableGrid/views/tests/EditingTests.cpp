// In-place editing of a cell: opening, typing with the live preview of the
// other cells, committing and moving, cancelling, and date help per column.

#include "GridFixture.h"

#include "VornTrevani/TableGrid/TypedCellEntry.h"

#include <VornCore/Transforms/ColumnCastTransform.h>

#include <VornEditor/Views/DateInputField.h>

namespace vorn::test {
namespace {

class Editing : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        // Without this permission Return moves the selection instead of opening an editor.
        content().setAllowEditCellValue(true);
    }
    // Null while no cell is being edited, so the tests ask for it again after each key that may
    // open or close the editor.
    editor::DateInputField* editorField() { return content().cellEditor(); }
};

TEST_F(Editing, ReturnOpensTheEditorOnOneCellWithItsText)
{
    selectCell(2, 4);
    key(Qt::Key_Return);
    ASSERT_NE(editorField(), nullptr);
    EXPECT_EQ(editorField()->text(), *table.text(2, 4));
    EXPECT_EQ(content().editedColumn(), 2);
    EXPECT_EQ(content().editedRow(), 4);
    EXPECT_EQ(grid->selectedRowIndexes(), IndexSet{4}) << "starting an edit does not move the selection";
}

TEST_F(Editing, TypingPreviewsTheValueInTheColumnAndReturnCommitsAndMovesDown)
{
    // Rows 0 and 7 of the city column both read "Oslo".
    ASSERT_EQ(table.text(2, 0), table.text(2, 7));
    selectCell(2, 0);
    key(Qt::Key_Return);
    QTest::keyClicks(editorField(), "Porto");
    const auto& pending = content().pendingValueReplacement();
    ASSERT_TRUE(pending);
    // The preview names the column, the old text, the new text and whether it is committed. It
    // carries no row, as it applies to the other "Oslo" cells of the column too.
    EXPECT_EQ(*pending, (TableGridContentView::PendingValueReplacement{2, "Oslo", QString("Porto"), false}));
    QTest::keyClick(editorField(), Qt::Key_Return);
    ASSERT_EQ(table.edits.size(), 1u);
    EXPECT_EQ(table.edits[0].value.toString(), "Porto");
    EXPECT_EQ(table.edits[0].column, 2);
    EXPECT_EQ(table.edits[0].row, 0);
    // The preview outlives the editor: after the commit it is still there, now marked as
    // committed.
    EXPECT_TRUE(content().pendingValueReplacement()->isCommitted);
    EXPECT_EQ(content().cellEditor(), nullptr);
    EXPECT_EQ(grid->selectedRowIndexes(), IndexSet{1});
    EXPECT_TRUE(grid->hasFocus());
}

// The key is pressed while cell (3, 5) is being edited; column and row are where the selection
// must be afterwards.
struct MoveCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int64_t column;
    int64_t row;
};

// Lets GoogleTest print a case by its name in failure messages.
std::ostream& operator<<(std::ostream& out, const MoveCase& c) { return out << c.name; }

// Editing already brings in the test base class, so only the parameter interface is added.
class EditingMove : public Editing, public ::testing::WithParamInterface<MoveCase> { };

TEST_P(EditingMove, CommitsAndMovesTheSelection)
{
    selectCell(3, 5);
    key(Qt::Key_Return);
    ASSERT_NE(editorField(), nullptr);
    QTest::keyClick(editorField(), GetParam().key, GetParam().modifiers);
    // Nothing was typed, yet each of these keys still sends one edit.
    EXPECT_EQ(table.edits.size(), 1u);
    EXPECT_EQ(grid->selectedColumnIndexes(), IndexSet{GetParam().column});
    EXPECT_EQ(grid->selectedRowIndexes(), IndexSet{GetParam().row});
}

INSTANTIATE_TEST_SUITE_P(Keys, EditingMove,
    ::testing::Values(MoveCase{"Return", Qt::Key_Return, Qt::NoModifier, 3, 6},
        MoveCase{"ShiftReturn", Qt::Key_Return, Qt::ShiftModifier, 3, 4},
        MoveCase{"Tab", Qt::Key_Tab, Qt::NoModifier, 4, 5},
        MoveCase{"Backtab", Qt::Key_Backtab, Qt::ShiftModifier, 2, 5},
        MoveCase{"Up", Qt::Key_Up, Qt::NoModifier, 3, 4},
        MoveCase{"Down", Qt::Key_Down, Qt::NoModifier, 3, 6}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(Editing, EscapeRestoresTheCellAndSendsNothing)
{
    selectCell(2, 0);
    key(Qt::Key_Return);
    QTest::keyClicks(editorField(), "Porto");
    QTest::keyClick(editorField(), Qt::Key_Escape);
    EXPECT_TRUE(table.edits.empty());
    // The preview has to go along with the editor, or the other cells would keep showing "Porto".
    EXPECT_FALSE(content().pendingValueReplacement());
    EXPECT_EQ(content().cellEditor(), nullptr);
    EXPECT_EQ(grid->selectedRowIndexes(), IndexSet{0});
}

TEST_F(Editing, AnUnchangedCommitStillSendsTheValueButLeavesNoPreview)
{
    selectCell(1, 1);
    key(Qt::Key_Return);
    QTest::keyClick(editorField(), Qt::Key_Return);
    ASSERT_EQ(table.edits.size(), 1u);
    EXPECT_EQ(table.edits[0].value.toString(), *table.text(1, 1));
    // Old and new text are equal, so there is nothing to preview while the value is on its way.
    EXPECT_FALSE(content().pendingValueReplacement());
}

TEST_F(Editing, AClickElsewhereCommitsWithoutMoving)
{
    selectCell(1, 1);
    key(Qt::Key_Return);
    QTest::keyClicks(editorField(), "Zed");
    // Moving the focus stands in for the click. It ends the edit without touching the selection,
    // which therefore stays on row 1.
    grid->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(table.edits.size(), 1u);
    EXPECT_EQ(table.edits[0].value.toString(), "Zed");
    EXPECT_EQ(grid->selectedRowIndexes(), IndexSet{1});
}

TEST_F(Editing, ASecondClickOnTheSelectedCellEditsIt)
{
    QTest::mouseClick(&content(), Qt::LeftButton, Qt::NoModifier, cellPoint(2, 2));
    // The first click only selects; the cell has to be selected already for a click to edit it.
    EXPECT_EQ(editorField(), nullptr);
    QTest::mouseClick(&content(), Qt::LeftButton, Qt::NoModifier, cellPoint(2, 2));
    ASSERT_NE(editorField(), nullptr);
    EXPECT_EQ(content().editedColumn(), 2);
}

TEST_F(Editing, NoEditorWithoutPermissionWithoutASetterOrAgainstAVeto)
{
    selectCell(2, 2);
    content().setAllowEditCellValue(false);
    key(Qt::Key_Return);
    EXPECT_EQ(editorField(), nullptr);
    // Return moved from row 2 to row 3, and that is the cell the next check tries to edit.
    EXPECT_EQ(grid->selectedRowIndexes(), IndexSet{3}) << "Return moves instead";
    content().setAllowEditCellValue(true);
    table.editable = false;
    EXPECT_FALSE(content().editSelectedCell());
    table.editable = true;
    struct Veto : GeneratedTable {
        using GeneratedTable::GeneratedTable;
        // Permission is on again and this table refuses each cell, which tests the veto by itself.
        bool cellEditable(int64_t, int64_t) const override { return false; }
    };
    Veto veto(10, 4);
    veto.attach(*grid);
    grid->selectColumns(IndexSet{1}, false);
    grid->selectRows(IndexSet{1}, false);
    EXPECT_FALSE(content().editSelectedCell());
    EXPECT_EQ(content().editedColumn(), std::nullopt);
}

TEST_F(Editing, TheColumnsDateModeChoosesTheEditorsHelp)
{
    // The mode belongs to column 4 alone; column 1 has none, so its editor at the end offers no
    // suggestions.
    table.dateModes[4] = TableGridDateInputMode::time;
    selectCell(4, 0);
    key(Qt::Key_Return);
    ASSERT_NE(editorField(), nullptr);
    EXPECT_EQ(editorField()->mode(), editor::DateInputParser::Mode::time);
    EXPECT_TRUE(editorField()->isSuggestionsEnabled());
    editorField()->selectAll();
    QTest::keyClicks(editorField(), "7:05");
    EXPECT_TRUE(editorField()->isSuggestionPanelVisible());
    // Return first takes the suggestion, then commits.
    QTest::keyClick(editorField(), Qt::Key_Return);
    // The first Return turned "7:05" into "07:05:00" and sent nothing; only the second one
    // commits.
    EXPECT_EQ(editorField()->text(), "07:05:00");
    EXPECT_TRUE(table.edits.empty());
    QTest::keyClick(editorField(), Qt::Key_Return);
    ASSERT_EQ(table.edits.size(), 1u);
    EXPECT_EQ(table.edits[0].value.toString(), "07:05:00");

    selectCell(1, 0);
    key(Qt::Key_Return);
    EXPECT_FALSE(editorField()->isSuggestionsEnabled());
}

TEST_F(Editing, TabInSingleClickEditModeOpensTheNextCellShowingItsValue)
{
    grid->setSingleClickCellEdit(true);
    selectCell(1, 3);
    // Tab goes from column 1 to column 2 in the same row and opens the editor there without a
    // further key.
    key(Qt::Key_Tab);
    ASSERT_NE(editorField(), nullptr);
    EXPECT_EQ(content().editedColumn(), 2);
    EXPECT_EQ(editorField()->text(), *table.text(2, 3));
}

} // namespace
} // namespace vorn::test

namespace vorn::test {
namespace {

// An owner that turns each committed text into the steps of a typed edit of
// a TinyInt column, as the preview table does for its frame.
class TypedTable : public GeneratedTable {
public:
    using GeneratedTable::GeneratedTable;
    std::vector<TypedCellEdit> plans;
    void edited(TableGrid& grid, const QVariant& value, int64_t column, int64_t row) override
    {
        // The text still shown is the value before the edit, and it becomes the value to be
        // replaced in the plan. The table itself is not changed.
        const std::optional<QString> shown = grid.textValue(column, row);
        plans.push_back(planTypedCellEdit(grid.headerString(column).toStdString(), CastableType::TinyInt(),
            cellValue(shown, CastableType::TinyInt()), value.toString(), "en_US"));
    }
};

TEST_F(Editing, ATypedNumberBeyondTheColumnsRangeBecomesACastAndAReplacement)
{
    TypedTable typed(10, 3);
    typed.attach(*grid);
    grid->selectColumns(IndexSet{0}, false);
    grid->selectRows(IndexSet{4}, false);
    key(Qt::Key_Return);
    ASSERT_NE(editorField(), nullptr);
    editorField()->selectAll();
    QTest::keyClicks(editorField(), "300");
    QTest::keyClick(editorField(), Qt::Key_Return);
    ASSERT_EQ(typed.plans.size(), 1u);
    const std::vector<AnyTransform> steps = typed.plans[0].steps();
    // 300 does not fit a TinyInt, which ends at 127, so the column is first cast to SmallInt and
    // the value replaced after that.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(*steps[0].as<ColumnCastTransform>(), ColumnCastTransform("id_0", CastableType::SmallInt()));
    // Row 4 of the id column shows 5, so the replacement maps 5 to 300.
    EXPECT_EQ(typed.plans[0].mapping->fromValue, AnyDatabaseValue(int64_t(5)));
    EXPECT_EQ(typed.plans[0].mapping->toValue, AnyDatabaseValue(int64_t(300)));
}

} // namespace
} // namespace vorn::test
