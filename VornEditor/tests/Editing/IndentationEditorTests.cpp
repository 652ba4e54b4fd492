// Tab and Shift-Tab over whole lines, and the selection kept over the same text.

#include "EditorTestSupport.h"

#include "VornEditor/Editing/IndentationEditor.h"

#include <gtest/gtest.h>

namespace vorn::editor {

// Sits beside IndentationEditor's namespace, not in the unnamed one, so that a failed comparison
// prints the text and selection readably.
void PrintTo(const IndentationEditor::Result& result, std::ostream* out)
{
    *out << '"' << result.text.toStdString() << "\" selection " << result.selection.location << "+"
         << result.selection.length;
}

namespace {

// The indent unit passed to every call here. Its length of 1 is what the expected selections count
// with.
const QString tab = QStringLiteral("\t");

struct ShiftCase {
    const char* name;
    QString text;
    TextRange selection;
    bool outdent;
    IndentationEditor::Result expected;
};

void PrintTo(const ShiftCase& row, std::ostream* out) { *out << row.name; }

class Shift : public testing::TestWithParam<ShiftCase> { };

TEST_P(Shift, MovesEveryTouchedLine)
{
    const ShiftCase& row = GetParam();
    // One table serves both directions; the flag picks the call.
    const auto result = row.outdent ? IndentationEditor::outdent(row.text, row.selection, tab)
                                    : IndentationEditor::indent(row.text, row.selection, tab);
    EXPECT_EQ(result, row.expected);
}

// A tab inserted at the very start of the selection falls inside it, so (0,3) over two lines
// becomes (0,5), and a caret in empty text becomes the selection (0,1). A start further into the
// line is pushed along instead: (1,3) becomes (2,4), one tab before it and one within. With a tab
// as unit, outdenting still takes a single leading space. The selection (1,99) is first cut to
// (1,2), which then gives (2,3).
INSTANTIATE_TEST_SUITE_P(Cases, Shift,
    testing::Values(
        ShiftCase {"TwoLinesIndented", QStringLiteral("a\nb"), {0, 3}, false, {QStringLiteral("\ta\n\tb"), {0, 5}}},
        ShiftCase {"SelectionInsideTheFirstLine", QStringLiteral("ab\ncd"), {1, 3}, false,
            {QStringLiteral("\tab\n\tcd"), {2, 4}}},
        ShiftCase {"EndRightAfterALineBreak", QStringLiteral("a\nb\nc"), {0, 2}, false,
            {QStringLiteral("\ta\nb\nc"), {0, 3}}},
        ShiftCase {"SpacesThenTab", QStringLiteral("  a\n\tb"), {0, 6}, true, {QStringLiteral(" a\nb"), {0, 4}}},
        ShiftCase {"CaretInAnIndentedLine", QStringLiteral("x\n\tabc"), {4, 0}, true, {QStringLiteral("x\nabc"), {3, 0}}},
        ShiftCase {"NothingToOutdent", QStringLiteral("abc"), {1, 0}, true, {QStringLiteral("abc"), {1, 0}}},
        ShiftCase {"OneLevelOnly", QStringLiteral("\t\ta"), {3, 0}, true, {QStringLiteral("\ta"), {2, 0}}},
        ShiftCase {"PillsStay", QStringLiteral("\uFFFC\n\uFFFC"), {0, 3}, false, {QStringLiteral("\t\uFFFC\n\t\uFFFC"), {0, 5}}},
        ShiftCase {"ClampedBeyondTheText", QStringLiteral("a\nb"), {1, 99}, false, {QStringLiteral("\ta\n\tb"), {2, 3}}},
        ShiftCase {"EmptyText", QString(), {0, 0}, false, {tab, {0, 1}}},
        ShiftCase {"EmptyTextOutdent", QString(), {0, 0}, true, {QString(), {0, 0}}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(IndentationEditor, LineStartsAndTheMultiLineTest)
{
    const QString text = QStringLiteral("ab\ncd\n");
    EXPECT_EQ(IndentationEditor::lineRange(text, {1, 3}), (TextRange {0, 6}));
    // The range ends at 6, right after the last line break, and the empty line there is not
    // counted. Empty text still has one line start, at 0.
    EXPECT_EQ(IndentationEditor::lineStartOffsets(text, {0, 6}), (std::vector<qsizetype> {0, 3}));
    EXPECT_TRUE(IndentationEditor::spansMultipleLines(text, {1, 3}));
    EXPECT_FALSE(IndentationEditor::spansMultipleLines(text, {0, 3})) << "ends right after the line break";
    EXPECT_FALSE(IndentationEditor::spansMultipleLines(text, {4, 0}));
    EXPECT_EQ(IndentationEditor::lineStartOffsets(QString(), {0, 0}), (std::vector<qsizetype> {0}));
}

TEST(IndentationEditor, ChangesAreSingleInsertionsAndRemovals)
{
    using Change = IndentationEditor::Change;
    // Offsets refer to the text before any change: the second line is at 2 although the first tab
    // will push it to 3. Applying the changes one by one from the front would need that shift
    // added.
    EXPECT_EQ(IndentationEditor::indentChanges(QStringLiteral("a\nb"), {0, 3}, tab),
        (std::vector<Change> {{0, 1}, {2, 1}}));
    // The middle line has no indentation and so contributes no change.
    EXPECT_EQ(IndentationEditor::outdentChanges(QStringLiteral(" a\nb\n\tc"), {0, 7}, tab),
        (std::vector<Change> {{0, 1}, {5, 1}}));
}

} // namespace
} // namespace vorn::editor
