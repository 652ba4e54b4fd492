/*
 * Finds who should carry out an edit command in a window, and asks it whether it can, has it act,
 * or takes the menu title from it. All three go through resolve(), which walks from the widget
 * with the keyboard up to the window and stops at the first taker: a text field, or a responder
 * that knows the command. Undo and redo that nobody took fall to the window's undo manager.
 * Nothing is remembered between calls, so the answer follows the keyboard focus.
 */
#include "VornTrevani/ShellViews/EditCommandDispatch.h"

#include "VornTrevani/ControlsViews/KeyboardHelp.h"

#include "VornTrevani/Platform/ObservableUndoManager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace vorn {

// Who takes a command: at most one of these is set. With none set the command is unavailable, and
// performing it does nothing.
struct EditCommandDispatch::Target {
    QLineEdit* line = nullptr;
    QTextEdit* text = nullptr;
    QPlainTextEdit* plain = nullptr;
    EditCommandResponder* responder = nullptr;
    ObservableUndoManager* undoManager = nullptr;
};

namespace {

// The commands a text field takes for itself. Any other command passes it by and goes on to the
// responders around it.
bool isTextCommand(EditCommand command)
{
    switch (command) {
    case EditCommand::undo:
    case EditCommand::redo:
    case EditCommand::cut:
    case EditCommand::copy:
    case EditCommand::paste:
    case EditCommand::delete_:
    case EditCommand::selectAll:
        return true;
    default:
        return false;
    }
}

// The text commands of a text editor (QTextEdit and QPlainTextEdit share them).
template <class Editor>
bool canPerformOnText(const Editor& editor, EditCommand command)
{
    const bool hasSelection = editor.textCursor().hasSelection();
    const bool editable = !editor.isReadOnly();
    switch (command) {
    case EditCommand::undo: return editable && editor.document()->isUndoAvailable();
    case EditCommand::redo: return editable && editor.document()->isRedoAvailable();
    case EditCommand::cut:
    case EditCommand::delete_: return editable && hasSelection;
    case EditCommand::copy: return hasSelection;
    case EditCommand::paste: return editable && editor.canPaste();
    case EditCommand::selectAll: return true;
    default: return false;
    }
}

template <class Editor>
void performOnText(Editor& editor, EditCommand command)
{
    switch (command) {
    case EditCommand::undo: editor.undo(); break;
    case EditCommand::redo: editor.redo(); break;
    case EditCommand::cut: editor.cut(); break;
    case EditCommand::copy: editor.copy(); break;
    case EditCommand::paste: editor.paste(); break;
    // textCursor() returns a copy, but the copy edits the same document, so the selected text does
    // go.
    case EditCommand::delete_: editor.textCursor().removeSelectedText(); break;
    case EditCommand::selectAll: editor.selectAll(); break;
    default: break;
    }
}

bool canPerformOnLine(const QLineEdit& line, EditCommand command)
{
    const bool editable = !line.isReadOnly();
    switch (command) {
    case EditCommand::undo: return editable && line.isUndoAvailable();
    case EditCommand::redo: return editable && line.isRedoAvailable();
    case EditCommand::cut:
    // A field that hides its text (a password) offers no cut, copy or delete: QLineEdit copies
    // nothing from such a field, so a cut would lose the text without putting it on the clipboard.
    case EditCommand::delete_: return editable && line.hasSelectedText() && line.echoMode() == QLineEdit::Normal;
    case EditCommand::copy: return line.hasSelectedText() && line.echoMode() == QLineEdit::Normal;
    case EditCommand::paste: return editable;
    // An empty line has nothing to select, whereas the larger text editors offer this at all
    // times.
    case EditCommand::selectAll: return !line.text().isEmpty();
    default: return false;
    }
}

void performOnLine(QLineEdit& line, EditCommand command)
{
    switch (command) {
    case EditCommand::undo: line.undo(); break;
    case EditCommand::redo: line.redo(); break;
    case EditCommand::cut: line.cut(); break;
    case EditCommand::copy: line.copy(); break;
    case EditCommand::paste: line.paste(); break;
    // Without a selection del() would remove the character after the cursor; canPerformOnLine()
    // offers the command only with one.
    case EditCommand::delete_: line.del(); break;
    case EditCommand::selectAll: line.selectAll(); break;
    default: break;
    }
}

} // namespace

EditCommandDispatch::EditCommandDispatch(UndoManagerOfWindow undoManagerOfWindow)
    : m_undoManagerOfWindow(std::move(undoManagerOfWindow))
{
}

EditCommandDispatch::Target EditCommandDispatch::resolve(EditCommand command, QWidget* window) const
{
    Target target;
    if (!window)
        return target;
    QWidget* focus = keyboardHolder(window);
    // Without a keyboard holder the walk begins, and ends, at the window itself.
    for (QWidget* widget = focus ? focus : window; widget; widget = widget->parentWidget()) {
        // Text fields are tried before responders, so typing inside a panel that also handles copy
        // or undo keeps its own. A field takes the command even when it cannot perform it: paste
        // in a read-only line is disabled, not handed to the panel around it.
        if (isTextCommand(command)) {
            if ((target.line = qobject_cast<QLineEdit*>(widget)))
                return target;
            if ((target.text = qobject_cast<QTextEdit*>(widget)))
                return target;
            if ((target.plain = qobject_cast<QPlainTextEdit*>(widget)))
                return target;
        }
        if (auto* responder = qobject_cast<EditCommandResponder*>(widget); responder && responder->respondsTo(command)) {
            target.responder = responder;
            return target;
        }
        // The window itself has been asked by now. Going further would reach the parent of a
        // dialog and let the command act on the window behind it.
        if (widget == window)
            break;
    }
    // Last resort, so that undo in a text field takes back typing and not a change to the project.
    if ((command == EditCommand::undo || command == EditCommand::redo) && m_undoManagerOfWindow)
        target.undoManager = m_undoManagerOfWindow(window);
    return target;
}

bool EditCommandDispatch::canPerform(EditCommand command, QWidget* window) const
{
    const Target target = resolve(command, window);
    if (target.line)
        return canPerformOnLine(*target.line, command);
    if (target.text)
        return canPerformOnText(*target.text, command);
    if (target.plain)
        return canPerformOnText(*target.plain, command);
    if (target.responder)
        return target.responder->canPerform(command);
    // Only undo and redo get an undo manager from resolve(), so whatever is not undo here is redo.
    if (target.undoManager)
        return command == EditCommand::undo ? target.undoManager->canUndo() : target.undoManager->canRedo();
    return false;
}

void EditCommandDispatch::perform(EditCommand command, QWidget* window) const
{
    // Resolved afresh, as the keyboard may have moved since canPerform() was asked.
    const Target target = resolve(command, window);
    if (target.line)
        performOnLine(*target.line, command);
    else if (target.text)
        performOnText(*target.text, command);
    else if (target.plain)
        performOnText(*target.plain, command);
    else if (target.responder)
        target.responder->perform(command);
    else if (target.undoManager)
        command == EditCommand::undo ? target.undoManager->undo() : target.undoManager->redo();
}

QString EditCommandDispatch::title(EditCommand command, QWidget* window) const
{
    const QString plain = command == EditCommand::undo ? QCoreApplication::translate("vorn::EditCommandDispatch", "Undo")
                                                       : QCoreApplication::translate("vorn::EditCommandDispatch", "Redo");
    if (command != EditCommand::undo && command != EditCommand::redo)
        return plain;
    // Only the window's undo manager supplies a title of its own. While a text field or a
    // responder would take the command, the plain word shows.
    const Target target = resolve(command, window);
    if (!target.undoManager)
        return plain;
    return command == EditCommand::undo ? target.undoManager->undoMenuItemTitle() : target.undoManager->redoMenuItemTitle();
}

} // namespace vorn
