/*
 * Keeps stacks of undoable and redoable actions, each a named list of steps with handlers. A
 * registered step goes to the action being performed, to the open group, or onto the undo stack as
 * an action of its own. Undo and redo share perform, which runs an action's handlers and collects
 * what they register as the inverse for the opposite stack. Begin and end calls of a grouping must
 * be paired, and nested groups merge into the outermost one.
 */
#include "VornCore/Foundation/UndoManager.h"

#include <algorithm>
#include <utility>

namespace vorn {

void UndoManager::registerUndo(const void* target, Handler handler)
{
    if (m_disabled > 0 || !handler)
        return;
    Step step{target, std::move(handler)};
    // Tested before the grouping level, so steps registered by a running handler always go to the
    // inverse, even while a group is open.
    if (m_performing) {
        m_performing->steps.push_back(std::move(step));
        return;
    }
    if (m_groupingLevel > 0) {
        m_open.steps.push_back(std::move(step));
        return;
    }
    // A new edit invalidates the redo actions, which were recorded against the state before it.
    m_redoStack.clear();
    m_undoStack.push_back(Action{{std::move(step)}, {}});
    dropBeyondLevels();
    notifyChanged(Change::recorded);
}

void UndoManager::beginUndoGrouping()
{
    // Only the outermost begin starts a fresh action; inner ones just raise the level.
    if (m_groupingLevel++ == 0)
        m_open = Action{};
}

void UndoManager::endUndoGrouping()
{
    if (m_groupingLevel == 0)
        return;
    if (--m_groupingLevel > 0)
        return;
    Action action = std::exchange(m_open, Action{});
    // A group that recorded nothing leaves the redo stack as it was and sends no notification.
    if (action.steps.empty())
        return;
    m_redoStack.clear();
    m_undoStack.push_back(std::move(action));
    dropBeyondLevels();
    notifyChanged(Change::recorded);
}

void UndoManager::setActionName(const std::string& name)
{
    if (m_groupingLevel > 0) {
        m_open.name = name;
        return;
    }
    if (m_performing) {
        m_performing->name = name;
        return;
    }
    if (!m_undoStack.empty()) {
        m_undoStack.back().name = name;
        notifyChanged(Change::other);
    }
}

std::string UndoManager::undoActionName() const
{
    return m_undoStack.empty() ? std::string() : m_undoStack.back().name;
}

std::string UndoManager::redoActionName() const
{
    return m_redoStack.empty() ? std::string() : m_redoStack.back().name;
}

void UndoManager::perform(std::vector<Action>& from, Mode mode)
{
    // The mode test ignores an undo or redo called from within a handler, which would otherwise
    // replace m_performing in the middle of an action.
    if (from.empty() || m_mode != Mode::normal)
        return;
    // Taken off the stack before any handler runs, so a handler that changes the stacks cannot
    // invalidate the steps being iterated.
    Action action = std::move(from.back());
    from.pop_back();

    // The inverse starts with the same name, so redo shows what undo showed unless a handler sets
    // another one.
    Action inverse{{}, action.name};
    m_mode = mode;
    m_performing = &inverse;
    // The last registered step is undone first.
    for (auto it = action.steps.rbegin(); it != action.steps.rend(); ++it)
        it->handler();
    m_performing = nullptr;
    m_mode = Mode::normal;

    // The handlers registered their inverses in performing order; undoing
    // those must run them in reverse again, which the stored order gives.
    if (!inverse.steps.empty())
        (mode == Mode::undoing ? m_redoStack : m_undoStack).push_back(std::move(inverse));
    // A redo puts an action back on the undo stack, so the limit has to be applied here as well.
    dropBeyondLevels();
    notifyChanged(mode == Mode::undoing ? Change::undone : Change::redone);
}

void UndoManager::setLevelsOfUndo(size_t levels)
{
    m_levels = levels;
    dropBeyondLevels();
}

void UndoManager::dropBeyondLevels()
{
    // Zero levels means no limit. With 5 actions and 3 levels the 2 oldest, at the front, are
    // dropped.
    if (m_levels > 0 && m_undoStack.size() > m_levels)
        m_undoStack.erase(m_undoStack.begin(), m_undoStack.begin() + long(m_undoStack.size() - m_levels));
}

void UndoManager::notifyChanged(Change change)
{
    // Stored before the callback runs, so the callback can already read what kind of change it
    // was.
    m_lastChange = change;
    if (m_changed)
        m_changed();
}

void UndoManager::undo() { perform(m_undoStack, Mode::undoing); }
void UndoManager::redo() { perform(m_redoStack, Mode::redoing); }

void UndoManager::removeAllActions()
{
    m_undoStack.clear();
    m_redoStack.clear();
    // The grouping level is kept, so the end call of an open group still matches its begin.
    m_open = Action{};
    notifyChanged(Change::other);
}

// Removes the target's steps from both stacks and the open group. An action that mixes targets
// keeps its other steps, and one left empty is dropped so that undo never does nothing. The
// pointer is compared, never dereferenced.
void UndoManager::removeAllActions(const void* target)
{
    auto prune = [target](std::vector<Action>& stack) {
        for (auto& action : stack)
            std::erase_if(action.steps, [target](const Step& s) { return s.target == target; });
        std::erase_if(stack, [](const Action& a) { return a.steps.empty(); });
    };
    prune(m_undoStack);
    prune(m_redoStack);
    std::erase_if(m_open.steps, [target](const Step& s) { return s.target == target; });
    notifyChanged(Change::other);
}

} // namespace vorn
