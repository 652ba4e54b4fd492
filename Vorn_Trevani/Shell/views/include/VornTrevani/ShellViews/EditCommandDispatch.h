#pragma once
// Where an Edit menu command goes in a window: to the focused text field for
// the text commands (its own undo, cut, copy, paste, delete, select all), else
// to the first view from the focus up to the window that answers it
// (EditCommandResponder), else — for undo and redo — to the undo manager of
// what the window shows. None: the item is disabled.
//
// Main thread only.

#include "VornTrevani/Platform/EditCommandResponder.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace vorn {

class ObservableUndoManager;

class EditCommandDispatch {
public:
    // The undo manager of what `window` shows; none for a window without one.
    using UndoManagerOfWindow = std::function<ObservableUndoManager*(QWidget* window)>;

    explicit EditCommandDispatch(UndoManagerOfWindow undoManagerOfWindow);

    // Whether `command` would act now in `window` (focus: its focus widget).
    [[nodiscard]] bool canPerform(EditCommand command, QWidget* window) const;
    void perform(EditCommand command, QWidget* window) const;
    // "Undo <action>" / "Redo <action>" when the window's undo manager takes
    // the command, else "Undo" / "Redo".
    [[nodiscard]] QString title(EditCommand command, QWidget* window) const;

private:
    struct Target;
    [[nodiscard]] Target resolve(EditCommand command, QWidget* window) const;

    UndoManagerOfWindow m_undoManagerOfWindow;
};

} // namespace vorn
