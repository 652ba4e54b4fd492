// Several selections at once (Alt+J adds the next occurrence, Shift+Ctrl+
// click a caret, Left and Right collapse them) and shifting whole lines with
// Tab and Shift+Tab. Typing, Delete and Return act on every selection, as one
// undoable edit.

#include "VornEditor/Views/PillTextView.h"

#include "VornEditor/Editing/IndentationEditor.h"
#include "VornEditor/Views/PillTextStorage.h"

#include <QKeyEvent>

namespace vorn::editor {

namespace {

// QTextCursor gives the lower end as selectionStart, so the direction is lost: a selection dragged
// from 9 back to 4 becomes {4, 5}. A caret gives length 0.
TextRange rangeOf(const QTextCursor& cursor)
{
    return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

// The anchor goes to the start and the caret to the end, so a range that passes through here
// always has its caret on the right.
QTextCursor cursorOver(QTextDocument* document, TextRange range)
{
    QTextCursor cursor(document);
    cursor.setPosition(int(range.location));
    cursor.setPosition(int(range.end()), QTextCursor::KeepAnchor);
    return cursor;
}

} // namespace

// The result has been through MultipleSelections::sorted, so callers must not expect the text
// cursor's own range to be first.
SelectedRanges PillTextView::selectedRanges() const
{
    SelectedRanges ranges{rangeOf(textCursor())};
    for (const QTextCursor& extra : m_extraCursors)
        ranges.push_back(rangeOf(extra));
    return MultipleSelections::sorted(std::move(ranges));
}

// The first range becomes the text cursor and the others the extra cursors. After a round trip
// through selectedRanges() another selection may therefore be the primary one. An empty list
// changes nothing.
void PillTextView::setSelectedRanges(const SelectedRanges& ranges)
{
    if (ranges.empty())
        return;
    m_extraCursors.clear();
    for (size_t i = 1; i < ranges.size(); ++i)
        m_extraCursors.append(cursorOver(document(), ranges[i]));
    setTextCursor(cursorOver(document(), ranges.front()));
    // The widget's own repainting follows its one text cursor, so a change of the extra ones asks
    // for a repaint here.
    viewport()->update();
}

void PillTextView::clearExtraCursors()
{
    if (m_extraCursors.isEmpty())
        return;
    m_extraCursors.clear();
    viewport()->update();
}

bool PillTextView::selectNextOccurrence()
{
    if (hasSelectedPill())
        return false;
    if (const auto ranges = MultipleSelections::selectingNextOccurrence(selectedRanges(), m_storage->text()))
        setSelectedRanges(*ranges);
    // Also true when nothing further was found: only a selected pill makes this return false.
    return true;
}

bool PillTextView::addInsertionPoint(QPoint viewportPoint, Qt::KeyboardModifiers modifiers)
{
    // Both modifiers are required, but others may be held as well. Past this test the result is
    // true even if no caret was added.
    if (!(modifiers & Qt::ShiftModifier) || !(modifiers & Qt::ControlModifier))
        return false;
    const int position = cursorForPosition(viewportPoint).position();
    if (const auto ranges = MultipleSelections::addingInsertionPoint(selectedRanges(), position))
        setSelectedRanges(*ranges);
    return true;
}

bool PillTextView::moveLeftCollapsingSelections()
{
    // No result means there is nothing to collapse. handleMultiCursorKey relies on that false to
    // move each caret instead.
    const auto ranges = MultipleSelections::collapsing(selectedRanges(), true);
    if (!ranges)
        return false;
    setSelectedRanges(*ranges);
    return true;
}

bool PillTextView::moveRightCollapsingSelections()
{
    const auto ranges = MultipleSelections::collapsing(selectedRanges(), false);
    if (!ranges)
        return false;
    setSelectedRanges(*ranges);
    return true;
}

// True means the key was consumed here, false leaves it to the caller. The text cursor and the
// extra cursors are treated alike throughout.
bool PillTextView::handleMultiCursorKey(QKeyEvent* event)
{
    const int key = event->key();
    // Keypad keys carry this modifier, and so do the arrow keys on macOS. Left in, it would make
    // the comparisons with NoModifier fail.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::KeypadModifier);
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && modifiers == Qt::NoModifier) {
        if (key == Qt::Key_Left ? moveLeftCollapsingSelections() : moveRightCollapsingSelections())
            return true;
        // Carets only: each moves.
        QTextCursor primary = textCursor();
        const auto operation = key == Qt::Key_Left ? QTextCursor::Left : QTextCursor::Right;
        primary.movePosition(operation);
        for (QTextCursor& extra : m_extraCursors)
            extra.movePosition(operation);
        // textCursor() returned a copy, so the move takes effect only once it is set back.
        setTextCursor(primary);
        viewport()->update();
        return true;
    }
    // isPrint() keeps out the control characters that keys such as Backspace, Return and Tab carry
    // as text. Return and deletion are recognised by key below.
    const bool typed = !event->text().isEmpty() && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier
        && event->text().at(0).isPrint();
    const bool deleting = (key == Qt::Key_Backspace || key == Qt::Key_Delete) && modifiers == Qt::NoModifier;
    const bool newline = (key == Qt::Key_Return || key == Qt::Key_Enter) && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier;
    if (typed || deleting || newline) {
        QTextCursor primary = textCursor();
        primary.beginEditBlock();
        // Qt adjusts every cursor of a document on each edit, so the order of the cursors does not
        // matter: an "x" typed at 3 moves a caret waiting at 10 to 11. insertText replaces a
        // selection by itself, and the explicit format keeps the new text from taking over its
        // neighbour's.
        const auto edit = [&](QTextCursor& cursor) {
            if (deleting && !cursor.hasSelection())
                key == Qt::Key_Backspace ? cursor.deletePreviousChar() : cursor.deleteChar();
            else if (deleting)
                cursor.removeSelectedText();
            else
                cursor.insertText(newline ? QStringLiteral("\n") : event->text(), plainFormat());
        };
        edit(primary);
        // The edit block is the document's: every cursor's edit joins it.
        for (QTextCursor& extra : m_extraCursors)
            edit(extra);
        primary.endEditBlock();
        setTextCursor(primary);
        viewport()->update();
        return true;
    }
    // Consumed even when there are no extra cursors to drop.
    if (key == Qt::Key_Escape) {
        clearExtraCursors();
        return true;
    }
    // Anything else moves or acts on the text cursor alone.
    if (!(modifiers & Qt::ControlModifier))
        clearExtraCursors();
    // A key held with Control gets here with the extra cursors still in place.
    return false;
}

bool PillTextView::selectionSpansMultipleLines(TextRange range) const
{
    return IndentationEditor::spansMultipleLines(m_storage->text(), range);
}

// The shifted text is worked out first, but only to see whether anything changes and where the
// selection ends up. The document itself is edited change by change. False is returned only when a
// read-only view would have to change.
bool PillTextView::shiftSelectedLines(bool outdent)
{
    const QString text = m_storage->text();
    const TextRange selection = rangeOf(textCursor());
    const QString unit = QStringLiteral("\t");
    const IndentationEditor::Result result = outdent ? IndentationEditor::outdent(text, selection, unit)
                                                     : IndentationEditor::indent(text, selection, unit);
    if (result.text == text)
        return true;
    if (isReadOnly())
        return false;
    const auto changes = outdent ? IndentationEditor::outdentChanges(text, selection, unit)
                                 : IndentationEditor::indentChanges(text, selection, unit);
    // Only the indentation characters change, last line first, so every
    // pill keeps its character and one undo restores every line.
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    // The positions refer to the old text. With tabs due at 0 and 6, inserting at 6 first leaves 0
    // valid, while the other order would push the second place to 7.
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
        cursor.setPosition(int(it->position));
        if (outdent) {
            cursor.setPosition(int(it->position + it->length), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        } else {
            cursor.insertText(unit, plainFormat());
        }
    }
    cursor.endEditBlock();
    clearExtraCursors();
    // result.selection counts in the shifted text, so it can be set only after the edits.
    setTextCursor(cursorOver(document(), result.selection));
    return true;
}

} // namespace vorn::editor
