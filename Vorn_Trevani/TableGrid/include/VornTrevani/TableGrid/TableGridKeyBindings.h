#pragma once
// The grid's keyboard: one explicit table from a key with its modifiers to
// a grid action. Nothing else decides what a key does, so the table is the
// whole keyboard contract and its tests cover every row.
//
// The Control key plays the role the Command key has on other desktops:
// Ctrl+Up goes to the first row, Ctrl+C copies. Keypad arrows and Enter act
// like their main-keyboard twins (the keypad modifier is ignored). A key
// with modifiers not in the table does nothing (the event goes on to the
// grid's parent). The space bar is not here: with exactly one whole column
// selected it toggles that column's quick look, and the grid checks that
// itself before consulting the table.
//
// Pure; any thread.

#include "VornTrevani/TableGrid/TableGridAction.h"

#include <QtCore/qnamespace.h>

#include <optional>
#include <span>

namespace vorn {

struct TableGridKeyBinding {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    TableGridAction action;
};

// Every binding, one row per key and modifier combination.
[[nodiscard]] std::span<const TableGridKeyBinding> tableGridKeyBindings();

// The action of a key press, or nothing.
[[nodiscard]] std::optional<TableGridAction> tableGridAction(int key, Qt::KeyboardModifiers modifiers);

} // namespace vorn
