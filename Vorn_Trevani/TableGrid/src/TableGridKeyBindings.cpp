/*
 * Maps key presses to grid actions through one constant table. tableGridKeyBindings hands out the
 * whole table for reading, and tableGridAction looks up a single press in it. Both use the same
 * array, so a changed entry shows up in the listing and in the lookup alike.
 */
#include "VornTrevani/TableGrid/TableGridKeyBindings.h"

#include <algorithm>
#include <array>

namespace vorn {

namespace {

using A = TableGridAction;
// Modifiers are compared for equality, so a binding has to name the complete set held down.
// Ctrl+Shift+C, for example, matches nothing, because C is bound with control alone.
constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers control = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers shiftControl = Qt::ShiftModifier | Qt::ControlModifier;

// Key, modifiers, action. Control stands where the Command key stands on
// desktops that have one.
constexpr std::array bindings = {
    TableGridKeyBinding{Qt::Key_Up, none, A::moveUp},
    TableGridKeyBinding{Qt::Key_Down, none, A::moveDown},
    TableGridKeyBinding{Qt::Key_Left, none, A::moveLeft},
    TableGridKeyBinding{Qt::Key_Right, none, A::moveRight},
    TableGridKeyBinding{Qt::Key_Up, shift, A::moveUpAndModifySelection},
    TableGridKeyBinding{Qt::Key_Down, shift, A::moveDownAndModifySelection},
    TableGridKeyBinding{Qt::Key_Left, shift, A::moveLeftAndModifySelection},
    TableGridKeyBinding{Qt::Key_Right, shift, A::moveRightAndModifySelection},
    TableGridKeyBinding{Qt::Key_Up, control, A::moveToBeginningOfDocument},
    TableGridKeyBinding{Qt::Key_Down, control, A::moveToEndOfDocument},
    TableGridKeyBinding{Qt::Key_Left, control, A::moveToBeginningOfLine},
    TableGridKeyBinding{Qt::Key_Right, control, A::moveToEndOfLine},
    TableGridKeyBinding{Qt::Key_Up, shiftControl, A::moveToBeginningOfDocumentAndModifySelection},
    TableGridKeyBinding{Qt::Key_Down, shiftControl, A::moveToEndOfDocumentAndModifySelection},
    TableGridKeyBinding{Qt::Key_Left, shiftControl, A::moveToBeginningOfLineAndModifySelection},
    TableGridKeyBinding{Qt::Key_Right, shiftControl, A::moveToEndOfLineAndModifySelection},
    TableGridKeyBinding{Qt::Key_Tab, none, A::insertTab},
    // Shift+Tab arrives as Backtab, with or without the Shift modifier.
    TableGridKeyBinding{Qt::Key_Backtab, none, A::insertBacktab},
    TableGridKeyBinding{Qt::Key_Backtab, shift, A::insertBacktab},
    // Return moves down, Shift+Return up (the grid reads Shift itself).
    TableGridKeyBinding{Qt::Key_Return, none, A::insertNewline},
    TableGridKeyBinding{Qt::Key_Return, shift, A::insertNewline},
    TableGridKeyBinding{Qt::Key_Enter, none, A::insertNewline},
    TableGridKeyBinding{Qt::Key_Enter, shift, A::insertNewline},
    TableGridKeyBinding{Qt::Key_Backspace, none, A::deleteBackward},
    // The Delete key is the Edit menu's Delete here.
    TableGridKeyBinding{Qt::Key_Delete, none, A::deleteSelection},
    TableGridKeyBinding{Qt::Key_Backspace, control, A::deleteToBeginningOfLine},
    TableGridKeyBinding{Qt::Key_C, control, A::copy},
    TableGridKeyBinding{Qt::Key_V, control, A::paste},
    TableGridKeyBinding{Qt::Key_A, control, A::selectAll},
    TableGridKeyBinding{Qt::Key_PageDown, none, A::scrollPageDown},
    TableGridKeyBinding{Qt::Key_PageUp, none, A::scrollPageUp},
    TableGridKeyBinding{Qt::Key_Home, none, A::scrollToBeginningOfDocument},
    TableGridKeyBinding{Qt::Key_End, none, A::scrollToEndOfDocument},
    TableGridKeyBinding{Qt::Key_F, control, A::showFindInterface},
    TableGridKeyBinding{Qt::Key_G, control, A::findNext},
    TableGridKeyBinding{Qt::Key_G, shiftControl, A::findPrevious},
};

} // namespace

std::span<const TableGridKeyBinding> tableGridKeyBindings()
{
    // The span points into a constant with static storage, so callers may keep it as long as the
    // program runs.
    return bindings;
}

// Finds the action for a press by a linear search over key and modifiers together.
std::optional<TableGridAction> tableGridAction(int key, Qt::KeyboardModifiers modifiers)
{
    // Qt marks keys from the numeric keypad with KeypadModifier. Left in, it would make the
    // equality test fail for keypad Enter, which is bound with no modifier or with Shift. The
    // other modifiers stay and must match.
    const Qt::KeyboardModifiers relevant = modifiers & ~Qt::KeypadModifier;
    // The first match wins, so a second entry with the same key and modifiers would never be
    // reached.
    const auto it = std::find_if(bindings.begin(), bindings.end(),
        [&](const TableGridKeyBinding& binding) { return binding.key == key && binding.modifiers == relevant; });
    // An unbound press, such as Ctrl+Tab, gives no action, which the caller can tell apart from a
    // bound one.
    if (it == bindings.end())
        return std::nullopt;
    return it->action;
}

} // namespace vorn
