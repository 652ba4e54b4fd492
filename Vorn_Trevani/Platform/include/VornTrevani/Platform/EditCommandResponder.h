#pragma once
// The Edit menu's commands are not sent to a fixed object: each goes to the
// view that has the keyboard focus, or to the first of its enclosing views
// (up to the window) that answers it — the canvas, a frame's container, the
// change-history page, the table grid. A view answers a command by
// implementing this interface next to QObject and declaring it with
// Q_INTERFACES(vorn::EditCommandResponder). Text fields answer the text
// commands by themselves, without it.
//
// Main thread only.

#include <QtPlugin>

namespace vorn {

enum class EditCommand {
    undo,
    redo,
    cut,
    copy,
    paste,
    delete_,
    selectAll,
    duplicate,
    // Find: show the find interface, next and previous match, take the
    // selection as the search string, hide the find interface.
    find,
    findNext,
    findPrevious,
    useSelectionForFind,
    hideFindBanner,
};

class EditCommandResponder {
public:
    virtual ~EditCommandResponder() = default;

    // Whether this view takes `command` at all: the first view that does
    // decides, the views around it are not asked.
    [[nodiscard]] virtual bool respondsTo(EditCommand command) const = 0;
    // Whether the command can act now (the menu item is enabled).
    [[nodiscard]] virtual bool canPerform(EditCommand command) const { return respondsTo(command); }
    virtual void perform(EditCommand command) = 0;
};

} // namespace vorn

#define VornTrevani_EditCommandResponder_iid "com.vorntrevani.EditCommandResponder"
Q_DECLARE_INTERFACE(vorn::EditCommandResponder, VornTrevani_EditCommandResponder_iid)
