#pragma once
// What Copy, Paste, Duplicate and Delete and the chart's own keys do while
// the chart's elements are edited (the Structure scope). T switches the
// text tool on, B, L and R start drawing an annotation, Escape ends the text
// tool before it ends the selection. The Edit menu and the other keys act
// on the selected element, never on the background or on nothing, and only
// where the element allows the command (a text can be nudged, an axis
// cannot). The outline's keys act on the row they were pressed on, which
// offers only what its element allows.
//
// The edits are reached through the targets (each must be set). Main
// thread only.

#include "VornTrevani/Exploration/ElementInsertion.h"
#include "VornTrevani/Exploration/ExplorationElementSelection.h"

#include <ChartSpec/Chart/Chart.h>

#include <QtCore/qnamespace.h>

#include <functional>
#include <optional>
#include <string>

namespace vorn {

enum class ElementCommand { copy, paste, duplicate, delete_ };

class ExplorationElementCommands {
public:
    struct Targets {
        std::function<void(const std::string& id)> copy;
        std::function<void(const std::string& id)> duplicate;
        std::function<void(const std::string& id)> remove;
        std::function<void(const std::string& id, double deltaX, double deltaY)> nudge;
        std::function<void()> paste;
        std::function<bool()> canPaste;
        // The insertion's tools; the first two answer whether they started.
        std::function<bool()> activateTextTool;
        std::function<bool(ExplorationElementKind annotation)> startAnnotation;
        std::function<bool()> isTextToolActive;
        std::function<void()> endTextTool;
    };

    ExplorationElementCommands(ExplorationElementSelection& selection,
        std::function<const std::optional<chart::Chart>&()> liveChart, std::function<bool()> isEditing, Targets targets);

    // The element the Edit menu and the keys act on: the selection while the
    // elements are edited, unless it is the background or nothing.
    [[nodiscard]] std::optional<std::string> target() const;

    [[nodiscard]] bool canPerform(ElementCommand command) const;
    // On the target (Paste needs none).
    void perform(ElementCommand command);
    // On the element `id` names (an outline row); nothing without one,
    // except Paste.
    void performOn(ElementCommand command, const std::optional<std::string>& id);
    // A key pressed on the chart while its elements are edited: the tools'
    // keys, then Escape ends the selection; the arrows nudge, Delete and
    // Backspace delete, Ctrl+D duplicates the target where it allows that.
    // True when the key was used.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);

private:
    ExplorationElementSelection& m_selection;
    std::function<const std::optional<chart::Chart>&()> m_liveChart;
    std::function<bool()> m_isEditing;
    Targets m_targets;
};

} // namespace vorn
