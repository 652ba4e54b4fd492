#pragma once
// The undo manager of the model. Semantics that the editing operations rely on:
// - an action registered outside undo and redo becomes a new undo action and
//   clears the redo stack;
// - an action registered while an undo runs becomes the redo action;
// - an action registered while a redo runs becomes an undo action again;
// - actions registered inside an open group form one action, undone together
//   (in reverse order of registration);
// - an undo or redo whose handlers register nothing leaves nothing to redo or undo.
//
// Main thread only. Handlers must not assume their target still exists: they
// capture weak references where the target can go away.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

class UndoManager {
public:
    using Handler = std::function<void()>;

    // What the last change the change handler was told of did to the stacks:
    // a new undo action recorded (a registration outside undo, redo and open
    // groups, or a group closed with actions in it), an undo or a redo
    // performed, or anything else (an action named, actions removed). A
    // document counts its unsaved changes from the first three.
    enum class Change { recorded, undone, redone, other };

    // `target` identifies the object the action belongs to (for removeAllActions).
    void registerUndo(const void* target, Handler handler);

    void beginUndoGrouping();
    void endUndoGrouping();
    [[nodiscard]] int groupingLevel() const noexcept { return m_groupingLevel; }

    // Names the action that is being recorded (or was recorded last).
    void setActionName(const std::string& name);
    [[nodiscard]] std::string undoActionName() const;
    [[nodiscard]] std::string redoActionName() const;

    [[nodiscard]] bool canUndo() const noexcept { return !m_undoStack.empty(); }
    [[nodiscard]] bool canRedo() const noexcept { return !m_redoStack.empty(); }
    [[nodiscard]] bool isUndoing() const noexcept { return m_mode == Mode::undoing; }
    [[nodiscard]] bool isRedoing() const noexcept { return m_mode == Mode::redoing; }
    [[nodiscard]] size_t undoCount() const noexcept { return m_undoStack.size(); }
    [[nodiscard]] size_t redoCount() const noexcept { return m_redoStack.size(); }

    // Performs the newest undo (redo) action; does nothing when there is none.
    void undo();
    void redo();

    // While disabled, registrations are dropped.
    void disableUndoRegistration() { ++m_disabled; }
    void enableUndoRegistration()
    {
        if (m_disabled > 0)
            --m_disabled;
    }
    [[nodiscard]] bool isUndoRegistrationEnabled() const noexcept { return m_disabled == 0; }

    void removeAllActions();
    void removeAllActions(const void* target);

    // At most `levels` undo actions are kept (0: no limit, the default); a
    // new one beyond the limit drops the oldest.
    void setLevelsOfUndo(size_t levels);
    [[nodiscard]] size_t levelsOfUndo() const noexcept { return m_levels; }

    // Called after every change of the stacks or of an action's name (a
    // registration outside a group, a group closed, a name set, an undo or
    // redo performed, actions removed), so the owner can publish canUndo,
    // canRedo and the action names. Not called for registrations that are
    // only collected (inside an open group or a running undo/redo). One
    // handler; setting another replaces it.
    void setChangeHandler(Handler handler) { m_changed = std::move(handler); }
    // The change the handler is being (or was last) told of.
    [[nodiscard]] Change lastChange() const noexcept { return m_lastChange; }

private:
    struct Step {
        const void* target;
        Handler handler;
    };
    struct Action {
        std::vector<Step> steps;
        std::string name;
    };
    enum class Mode { normal, undoing, redoing };

    void perform(std::vector<Action>& from, Mode mode);
    void notifyChanged(Change change);
    void dropBeyondLevels();

    std::vector<Action> m_undoStack;
    std::vector<Action> m_redoStack;
    Action m_open; // the action collecting registrations while a group is open
    int m_groupingLevel = 0;
    int m_disabled = 0;
    Mode m_mode = Mode::normal;
    // Registrations made while an undo/redo runs go into one new action.
    Action* m_performing = nullptr;
    Handler m_changed;
    Change m_lastChange = Change::other;
    size_t m_levels = 0;
};

} // namespace vorn
