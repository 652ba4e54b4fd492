#pragma once
// What a key press or a menu command asks of a table grid: the selection
// movements (TableGridSelectionCommands says what each does to a selection),
// the edit commands, scrolling, and the find commands the grid passes on.

namespace vorn {

enum class TableGridAction {
    moveUp,
    moveDown,
    moveLeft,
    moveRight,
    moveUpAndModifySelection,
    moveDownAndModifySelection,
    moveLeftAndModifySelection,
    moveRightAndModifySelection,
    moveToBeginningOfDocument,
    moveToEndOfDocument,
    moveToBeginningOfDocumentAndModifySelection,
    moveToEndOfDocumentAndModifySelection,
    moveToBeginningOfLine,
    moveToEndOfLine,
    moveToBeginningOfLineAndModifySelection,
    moveToEndOfLineAndModifySelection,
    insertTab,
    insertBacktab,
    insertNewline,
    deleteBackward,
    deleteSelection,
    deleteToBeginningOfLine,
    copy,
    paste,
    selectAll,
    scrollPageDown,
    scrollPageUp,
    scrollToBeginningOfDocument,
    scrollToEndOfDocument,
    showFindInterface,
    findNext,
    findPrevious,
    // The first chosen cell's text becomes what the find bar looks for.
    useSelectionForFind,
    hideFindInterface,
};

} // namespace vorn
