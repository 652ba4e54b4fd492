/*
 * Routes copy, paste, duplicate, delete and key presses to the selected chart element. The
 * selection and the live chart are read afresh for each request, and the work itself is done by
 * the callbacks in Targets. Menu-like callers pair canPerform with perform, while handleKey makes
 * its own checks and reports whether the key was used.
 */
#include "VornTrevani/Exploration/ExplorationElementCommands.h"

#include "VornTrevani/Exploration/ChartElementEdits.h"
#include "VornTrevani/Exploration/ChartElementIds.h"
#include "VornTrevani/Exploration/ChartItemKeyCommand.h"

#include <variant>

namespace vorn {

ExplorationElementCommands::ExplorationElementCommands(ExplorationElementSelection& selection,
    std::function<const std::optional<chart::Chart>&()> liveChart, std::function<bool()> isEditing, Targets targets)
    : m_selection(selection)
    , m_liveChart(std::move(liveChart))
    , m_isEditing(std::move(isEditing))
    , m_targets(std::move(targets))
{
}

// Gives nullopt outside editing too, which turns off the commands that need an element even while
// something is selected.
std::optional<std::string> ExplorationElementCommands::target() const
{
    const auto& current = m_selection.current();
    // The chart's backdrop is selectable for its panel, but no element to edit.
    if (!m_isEditing() || !current || current->id == backgroundElementId)
        return std::nullopt;
    return current->id;
}

bool ExplorationElementCommands::canPerform(ElementCommand command) const
{
    // Paste needs no selected element, so it is answered before the target is looked up.
    if (command == ElementCommand::paste)
        return m_targets.canPaste();
    const auto id = target();
    const auto& live = m_liveChart();
    if (!id || !live)
        return false;
    // Copy has no test of its own and follows the rule for duplicate.
    return command == ElementCommand::delete_ ? canDeleteElement(*live, *id) : canDuplicateElement(*live, *id);
}

void ExplorationElementCommands::perform(ElementCommand command)
{
    performOn(command, target());
}

// A missing id is the one thing that stops a command here; whether the element permits it is for
// canPerform to answer.
void ExplorationElementCommands::performOn(ElementCommand command, const std::optional<std::string>& id)
{
    if (command == ElementCommand::paste) {
        m_targets.paste();
        return;
    }
    if (!id)
        return;
    switch (command) {
    case ElementCommand::copy: m_targets.copy(*id); break;
    case ElementCommand::duplicate: m_targets.duplicate(*id); break;
    case ElementCommand::delete_: m_targets.remove(*id); break;
    case ElementCommand::paste: break;
    }
}

// The order matters: tool and annotation keys work without a selection, so they come before the
// target is required. False leaves the key to the caller.
bool ExplorationElementCommands::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    const auto tool = chartToolKey(key, modifiers);
    if (tool == ChartToolKey::textTool)
        return m_targets.activateTextTool();
    // Ends the text tool first.
    if (const auto annotation = chartAnnotationKeyKind(key, modifiers))
        return m_targets.startAnnotation(*annotation);
    // Escape works in stages: the first press ends the text tool, the next the selection, and a
    // further one returns false.
    if (tool == ChartToolKey::escape && m_targets.isTextToolActive()) {
        m_targets.endTextTool();
        return true;
    }
    if (tool == ChartToolKey::escape) {
        // Asks the selection rather than target(), so Escape also drops a selected backdrop and
        // works outside editing.
        if (!m_selection.current())
            return false;
        m_selection.endSelection();
        return true;
    }
    const auto id = target();
    const auto command = chartItemKeyCommand(key, modifiers);
    const auto& live = m_liveChart();
    if (!id || !command || !live)
        return false;
    if (const auto* nudge = std::get_if<ChartItemNudge>(&*command)) {
        if (!canNudgeElement(*live, *id))
            return false;
        m_targets.nudge(*id, nudge->deltaX, nudge->deltaY);
        return true;
    }
    if (std::holds_alternative<ChartItemDelete>(*command)) {
        if (!canDeleteElement(*live, *id))
            return false;
        m_targets.remove(*id);
        return true;
    }
    // Nudge and delete have returned by now, so the command left over is treated as duplicate.
    if (!canDuplicateElement(*live, *id))
        return false;
    m_targets.duplicate(*id);
    return true;
}

} // namespace vorn
