#pragma once
// A page with an undo stack of its own (the change history): tables inside
// it record their edits there, not in the document's stack, so undoing on
// the page never reaches past it. Tables find the provider by walking up
// their parents.
//
// Main thread only.

namespace vorn {

class UndoManager;

class LocalUndoManagerProvider {
public:
    virtual ~LocalUndoManagerProvider() = default;
    // Owned by the page; none while the page has no stack.
    [[nodiscard]] virtual UndoManager* localUndoManager() const = 0;
};

} // namespace vorn
